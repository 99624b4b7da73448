#include "GroupBox.h"

#include "CreationDeferral.h"

#include <QPainter>
#include <QStyle>

namespace framework {
namespace {
// The caption's distance from the frame's left edge, and the gap kept clear of the line on
// either side of its text.
constexpr int captionInset = 8;
constexpr int captionGap = 2;
} // namespace

TGroupBox::TGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(parent)
{
    // A caption makes the style measure it, which reads its typeface: that waits while the
    // window is created, until the first window is on the screen.
    CreationDeferral::run(this, [this, caption] { setTitle(caption); });
}

QRect TGroupBox::captionRect() const
{
    if (title().isEmpty())
        return {};
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, title());
    return { captionInset, 0, text.width() + 2 * captionGap, text.height() };
}

void TGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame's top line runs through the middle of the caption.
    const int top = fontMetrics().height() / 2;
    const QRect frame = rect().adjusted(0, top, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));

    const QRect caption = captionRect();
    if (caption.isEmpty())
        return;
    painter.fillRect(caption, palette().window());
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
        isEnabled(), title(), QPalette::WindowText);
}

} // namespace framework
