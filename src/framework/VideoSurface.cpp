#include "VideoSurface.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>

using namespace Qt::StringLiterals;

namespace framework {

TVideoSurface::TVideoSurface(QWidget* display)
    : QWidget(display)
{
    setObjectName(u"VideoSurface"_s);
    // A native window of its own, and no other: Qt would make the siblings of a native widget
    // native, then their ancestors and those ancestors' siblings, up to the transparent labels
    // over the display picture, which stop repainting once they are native.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    // The media layer draws every pixel; Qt paints nothing over the pictures.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    display->installEventFilter(this);
    cover();
    show();
}

quintptr TVideoSurface::windowId()
{
    return static_cast<quintptr>(winId());
}

bool TVideoSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        cover();
    return QWidget::eventFilter(watched, event);
}

void TVideoSurface::paintEvent(QPaintEvent*) { }

void TVideoSurface::cover()
{
    const QWidget* display = parentWidget();
    const auto* framed = qobject_cast<const QFrame*>(display);
    setGeometry(framed != nullptr ? framed->contentsRect() : display->rect());
    raise();
}

} // namespace framework
