/*
 * Fits the line in two passes: the means first, then the sums of deviations from them.
 */
#include "Slope.h"

namespace bench {

double leastSquaresSlope(const QList<QPointF>& samples)
{
    double meanX = 0, meanY = 0;
    for (const QPointF& sample : samples) {
        meanX += sample.x() / double(samples.size());
        meanY += sample.y() / double(samples.size());
    }
    double covariance = 0, variance = 0;
    for (const QPointF& sample : samples) {
        covariance += (sample.x() - meanX) * (sample.y() - meanY);
        variance += (sample.x() - meanX) * (sample.x() - meanX);
    }
    // (0, 1), (1, 3), (2, 5) give 4 / 2 = 2; an empty list gives 0.
    return variance > 0 ? covariance / variance : 0;
}

} // namespace bench
