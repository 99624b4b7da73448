#pragma once

#include <QString>

namespace framework {

// The informational message: modal, centred on the screen, the application title as
// caption, no icon, the text wrapped at half the screen's width and one "OK" button that
// is both the default and the cancel button. Returns when the user has closed it.
void ShowMessage(const QString& text);

} // namespace framework
