#pragma once

#include <QString>

namespace platform {

// Installs Qt's own translation `catalogue` ("qtbase", "qtwebengine") for the user's locale,
// from the folder where Qt keeps its translations. The platform's texts (Qt's dialogs and
// standard buttons, the browser's menus) then follow the desktop's language, while the
// program's own texts stay Turkish in every locale. False, and Qt's English kept, when
// there is no such translation for the locale.
bool installQtTranslation(const QString& catalogue);

} // namespace platform
