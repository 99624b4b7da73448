#pragma once

#include "ProcessCounts.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace bench {

// What the soak records of one process in one phase after its warm-up: resident memory, the
// C heap where it is known (of the driver's own process), descriptors and threads, sampled
// as the phase goes on.
class PhaseRecord
{
public:
    // `heapKnown`: the record is of the driver's own process, whose C heap can be read.
    explicit PhaseRecord(QString name, bool heapKnown = true)
        : m_name(std::move(name))
        , m_heapKnown(heapKnown)
    { }

    // One sample, `minutes` into the phase.
    void sample(double minutes, const ProcessCounts& counts);
    // Prints the figures, each name starting with the record's.
    void print() const;

private:
    QString m_name;
    bool m_heapKnown;
    QList<QPointF> m_residentKb; // (minutes, kB)
    QList<QPointF> m_heapKb; // (minutes, kB)
    int m_fewestFds = 0, m_mostFds = 0, m_fewestThreads = 0, m_mostThreads = 0;
};

} // namespace bench
