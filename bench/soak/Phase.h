#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace bench {

// What the soak records of one phase after its warm-up: resident memory, descriptors and
// threads, sampled as the phase goes on.
class PhaseRecord
{
public:
    explicit PhaseRecord(QString name)
        : m_name(std::move(name))
    { }

    // One sample of the process, `minutes` into the phase.
    void sample(double minutes);
    // Prints the phase's figures, each name starting with the phase's.
    void print() const;

private:
    QString m_name;
    QList<QPointF> m_residentKb; // (minutes, kB)
    QList<QPointF> m_heapKb; // (minutes, kB)
    int m_fewestFds = 0, m_mostFds = 0, m_fewestThreads = 0, m_mostThreads = 0;
};

} // namespace bench
