/*
 * Relies on Qt's own record of modal widgets, so boxes need not register themselves.
 */
#include "ModalBox.h"

#include <QApplication>

namespace desktop {

bool aModalBoxIsUp()
{
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace desktop
