#pragma once

#include "EventGuard.h"

#include <QWidget>

namespace framework {

// A picture: drawn at its own size from the top-left corner, or stretched to fill the
// control. A click on it runs its click handler.
class TImage : public QWidget
{
public:
    explicit TImage(QWidget* parent);

    void SetPicture(const QString& imagePath);
    void SetStretch(bool stretch);
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
    bool m_pressed = false;
    TNotifyEvent m_onClick;
};

} // namespace framework
