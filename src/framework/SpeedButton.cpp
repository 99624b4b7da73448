/*
 * Holds one stored handler that is reached two ways: a user's click goes through dispatch, while
 * Click calls it directly; the glyph is loaded and keyed only when the deferred icon runs its
 * function.
 */
#include "SpeedButton.h"

#include "DeferredIcon.h"
#include "Picture.h"

#include <QIcon>
#include <QPixmap>

namespace framework {

TSpeedButton::TSpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    setFixedSize(30, 30);
    setIconSize(QSize(24, 24));
    setAutoRaise(false);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, [this] { dispatch(m_onClick, this); });
}

QImage glyphWithTransparentKey(QImage glyph)
{
    if (glyph.isNull())
        return glyph;
    // The scan line cast below needs exactly one QRgb per pixel, and clearing needs an alpha
    // channel.
    glyph = glyph.convertToFormat(QImage::Format_ARGB32);
    // Copied before the loop, which clears this pixel too. Matching is exact: with key 255,0,255 a
    // pixel of 254,0,255 stays.
    const QRgb key = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return glyph;
}

void TSpeedButton::SetGlyph(const QString& imagePath)
{
    setIcon(deferredIcon([imagePath] {
        return QIcon(QPixmap::fromImage(glyphWithTransparentKey(readPicture(imagePath))));
    }));
}

void TSpeedButton::SetHint(const QString& hint)
{
    setToolTip(hint);
    // The button shows no text, so screen readers announce its hint.
    setAccessibleName(hint);
}

void TSpeedButton::Click()
{
    if (m_onClick)
        m_onClick(this);
}

} // namespace framework
