/*
 * Paints a one-line caption with the same flags that measure it, and resizes to the text when
 * auto-sized. Caption and auto-size changes go through fitToText(), which may leave the measuring
 * to CreationDeferral.
 */
#include "Label.h"

#include "CreationDeferral.h"

#include <QPainter>

namespace framework {
namespace {
constexpr int TextFlags = Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop;
}

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
    fitToText();
}

void TLabel::SetTransparent(bool transparent)
{
    setAutoFillBackground(!transparent);
    setAttribute(Qt::WA_TranslucentBackground, transparent);
}

void TLabel::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToText();
}

QSize TLabel::sizeHint() const
{
    return fontMetrics().size(TextFlags, text());
}

void TLabel::fitToText()
{
    update();
    if (!m_autoSize || m_fitWaits)
        return;
    // The text's size needs its typeface read: that waits while the window is created
    // until the first window is on the screen.
    m_fitWaits = true;
    // The flag is set before this call because run() may do the work at once; set afterwards, it
    // would stay true and block later fits.
    CreationDeferral::run(this, [this] {
        m_fitWaits = false;
        // Checked again because auto-sizing may have been turned off meanwhile; sizeHint() reads
        // the current text, so one waiting fit covers several caption changes.
        if (m_autoSize)
            resize(sizeHint());
    });
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), TextFlags, text());
}

} // namespace framework
