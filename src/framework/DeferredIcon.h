#pragma once

#include <QIcon>

#include <functional>

namespace framework {

// An icon whose pictures `make` reads only when the icon is first drawn or asked about, so
// that a window's pictures cost nothing until the window is shown. Drawn, scaled and greyed
// exactly as the icon `make` returns.
QIcon deferredIcon(std::function<QIcon()> make);

} // namespace framework
