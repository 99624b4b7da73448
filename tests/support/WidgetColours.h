#pragma once

#include <QtGlobal>

class QWidget;

namespace test {

// How many colours `widget` shows now, read from every fourth pixel of every fourth row:
// a blank view shows one, a page with text and pictures many.
qsizetype coloursShown(QWidget* widget);

} // namespace test
