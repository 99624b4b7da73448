#pragma once

#include <QString>

// A play position as minutes and seconds, "MM:SS"; minutes have no upper bound, so from
// 100 minutes on they take three digits or more. A negative position counts as 0.
QString FormatPlayTime(qint64 milliseconds);
