#pragma once

#include <QWidget>

namespace framework {

// The native window a medium's pictures are drawn into: a child that covers the inside of
// the control it shows the pictures on. It alone is native: its ancestors and their other
// children stay drawn by Qt, so transparent controls beside it keep repainting.
class TVideoSurface : public QWidget
{
public:
    explicit TVideoSurface(QWidget* display);

    // The id of its native window, for the media layer.
    quintptr windowId();

    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void cover();
};

} // namespace framework
