/*
 * Times the chosen widget's mouse releases by wrapping their delivery in notify(); percentile()
 * then sums up the times taken.
 */
#include "HandlerClock.h"

#include <QElapsedTimer>

#include <algorithm>

namespace bench {

HandlerClock::HandlerClock(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

void HandlerClock::time(QObject* widget)
{
    m_timed = widget;
    m_times.clear();
}

bool HandlerClock::notify(QObject* receiver, QEvent* event)
{
    // After time(nullptr), or once the widget is destroyed, m_timed is null and events pass
    // untimed.
    if (receiver != m_timed || event->type() != QEvent::MouseButtonRelease)
        return QApplication::notify(receiver, event);
    QElapsedTimer clock;
    clock.start();
    const bool handled = QApplication::notify(receiver, event);
    m_times.push_back(double(clock.nsecsElapsed()) / 1e6);
    return handled;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Of 1,000 values, share 0.5 picks index 500; share 1 would give 1,000 and is held to 999.
    return values.at(std::min(values.size() - 1, size_t(share * double(values.size()))));
}

} // namespace bench
