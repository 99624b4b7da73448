#pragma once

#include "EventGuard.h"

#include <QToolButton>

namespace framework {

// A raised 30 x 30 button with one glyph and a tooltip hint. It never takes the keyboard
// focus; its disabled look is derived from the glyph.
class TSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent);

    // The glyph image, read when the button is first drawn; every pixel of the colour of its
    // lower-left pixel is transparent.
    void SetGlyph(const QString& imagePath);
    void SetHint(const QString& hint);
    const TNotifyEvent& OnClick() const { return m_onClick; }
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

    // A click from code: runs the click handler with this button as sender, enabled or not,
    // and lets its error propagate to the caller.
    void Click();

private:
    TNotifyEvent m_onClick;
};

// The glyph with the colour of its lower-left pixel made transparent.
QImage glyphWithTransparentKey(QImage glyph);

} // namespace framework
