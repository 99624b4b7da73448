/*
 * Gathers samples in time order and turns them into figures at the end. Memory is kept as points,
 * because slope and growth need its course over time; descriptors and threads keep just their
 * extremes. Heap points are stored and printed under one flag, so an unknown heap yields no
 * figures rather than zeros.
 */
#include "Phase.h"

#include "Figure.h"
#include "Slope.h"

namespace bench {

void PhaseRecord::sample(double minutes, const ProcessCounts& counts)
{
    // The first sample sets both extremes, so this must come before the append. Starting from 0,
    // counts of 40 to 43 would give a range of 43, not 3.
    if (m_residentKb.isEmpty()) {
        m_fewestFds = m_mostFds = counts.fileDescriptors;
        m_fewestThreads = m_mostThreads = counts.threads;
    }
    m_residentKb << QPointF(minutes, double(counts.residentKb));
    if (m_heapKnown)
        m_heapKb << QPointF(minutes, double(counts.heapInUseKb));
    m_fewestFds = std::min(m_fewestFds, counts.fileDescriptors);
    m_mostFds = std::max(m_mostFds, counts.fileDescriptors);
    m_fewestThreads = std::min(m_fewestThreads, counts.threads);
    m_mostThreads = std::max(m_mostThreads, counts.threads);
}

void PhaseRecord::print() const
{
    const auto name
        = [this](const char* what) { return (m_name + u'_' + QLatin1StringView(what)).toUtf8(); };
    const auto growth = [](const QList<QPointF>& samples) {
        return samples.isEmpty() ? 0 : samples.constLast().y() - samples.constFirst().y();
    };
    figure(name("samples").constData(), double(m_residentKb.size()), "");
    // Time is in minutes, so 2 kB a minute prints as 120 kB/h.
    figure(name("rss_slope").constData(), leastSquaresSlope(m_residentKb) * 60, "kB/h");
    figure(name("rss_growth_after_warmup").constData(), growth(m_residentKb), "kB");
    if (m_heapKnown) {
        figure(name("heap_slope").constData(), leastSquaresSlope(m_heapKb) * 60, "kB/h");
        figure(name("heap_growth_after_warmup").constData(), growth(m_heapKb), "kB");
    }
    figure(name("rss_at_end").constData(),
        m_residentKb.isEmpty() ? 0 : m_residentKb.constLast().y() / 1024, "MB");
    figure(name("fds_range").constData(), m_mostFds - m_fewestFds, "fds");
    figure(name("threads_range").constData(), m_mostThreads - m_fewestThreads, "threads");
}

} // namespace bench
