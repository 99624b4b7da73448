/*
 * Renders the widget to an image and counts the distinct pixel values on a four-pixel grid; an
 * empty image gives 0.
 */
#include "WidgetColours.h"

#include <QImage>
#include <QSet>
#include <QWidget>

namespace test {

qsizetype coloursShown(QWidget* widget)
{
    const QImage shot = widget->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, y));
    }
    return colours.size();
}

} // namespace test
