#pragma once

#include <QApplication>
#include <QPointer>

#include <vector>

namespace bench {

// The application object of the load driver. It times how long each mouse release on one
// chosen widget takes to be delivered: a speed button runs its command inside that, so this
// is the command's own time on the UI thread, whatever the command waits for.
class HandlerClock final : public QApplication
{
public:
    HandlerClock(int& argc, char** argv);

    // Starts timing the releases on `widget`, forgetting the times taken so far.
    void time(QObject* widget);
    // The milliseconds each release took since time(), in order.
    const std::vector<double>& times() const { return m_times; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QPointer<QObject> m_timed;
    std::vector<double> m_times;
};

// The value below which `share` of `values` lie; 0 for none.
double percentile(std::vector<double> values, double share);

} // namespace bench
