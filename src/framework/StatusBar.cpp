/*
 * A label that keeps itself on its parent's bottom edge by watching the parent's resize events.
 */
#include "StatusBar.h"

#include <QEvent>

namespace framework {
namespace {
constexpr int BarHeight = 19;
}

TStatusBar::TStatusBar(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setIndent(2);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The parent must not be null, as it is dereferenced here.
    parent->installEventFilter(this);
    dockToBottom();
}

void TStatusBar::SetSimpleText(const QString& text)
{
    if (text != this->text())
        setText(text);
}

bool TStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        dockToBottom();
    // The event is passed on, so the host still handles its own resize.
    return QLabel::eventFilter(watched, event);
}

void TStatusBar::dockToBottom()
{
    // In a host 300 high the bar starts at y 281.
    if (QWidget* host = parentWidget())
        setGeometry(0, host->height() - BarHeight, host->width(), BarHeight);
}

} // namespace framework
