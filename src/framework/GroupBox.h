#pragma once

#include <QGroupBox>

namespace framework {

// A group box: an etched frame with its caption standing in the frame's top line, a little
// in from the left corner. Controls inside are placed by their own coordinates.
class TGroupBox : public QGroupBox
{
public:
    TGroupBox(const QString& caption, QWidget* parent);

    // Where the caption is drawn, in the box's coordinates.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace framework
