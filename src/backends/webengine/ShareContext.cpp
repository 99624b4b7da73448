#include "ShareContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt's own hook for a share context made after the application object, which the engine
// used to call itself; QtGui exports it without a public declaration.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace platform {

void provideShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Owned by the application, so it goes after every view that shares it.
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace platform
