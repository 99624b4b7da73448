#pragma once

#include "EventGuard.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace framework {

// A picture: drawn at its own size from the top-left corner, or stretched to fill the
// control; its file is read when it is first drawn. A click on it runs its click handler.
class TImage : public QWidget
{
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);

    void SetPicture(const QString& imagePath);
    void SetStretch(bool stretch);
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }
    bool IsClickable() const { return bool(m_onClick); }
    // Runs the click handler through the error guard, as a click with the mouse does.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_picturePath;
    std::optional<QPixmap> m_picture;
    bool m_stretch = false;
    bool m_pressed = false;
    TNotifyEvent m_onClick;
};

} // namespace framework
