#pragma once

#include <QList>
#include <QPointF>

namespace bench {

// The least-squares slope of y over x; 0 for fewer than two distinct x.
double leastSquaresSlope(const QList<QPointF>& samples);

} // namespace bench
