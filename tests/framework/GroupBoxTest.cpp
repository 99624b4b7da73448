#include "framework/GroupBox.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace test {
namespace {

bool isInk(const QColor& colour)
{
    return colour.lightness() < 110;
}

// The first row from the top at column `x` that is not the window's colour.
int firstLineAt(const QImage& image, int x, const QColor& window)
{
    for (int y = 0; y < image.height(); ++y) {
        const QColor colour = image.pixelColor(x, y);
        if (qAbs(colour.lightness() - window.lightness()) > 12)
            return y;
    }
    return -1;
}

} // namespace

class GroupBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The caption stands in the frame's top line, a little in from the left corner, as the
    // volume group's "Ses Kontrol" does.
    void theCaptionStandsInTheFramesTopLine()
    {
        framework::TGroupBox box(u"Ses Kontrol"_s, nullptr);
        box.resize(169, 217);
        const QImage image = box.grab().toImage();
        const QColor window = box.palette().color(QPalette::Window);

        QRect ink;
        for (int y = 0; y < image.height() / 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (isInk(image.pixelColor(x, y)))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(!ink.isEmpty(), "no caption drawn");
        const int line = firstLineAt(image, 3, window);

        QVERIFY2(ink.top() < line && line < ink.bottom(),
            qPrintable(u"caption rows %1..%2, frame line at %3"_s.arg(ink.top())
                           .arg(ink.bottom())
                           .arg(line)));
        QVERIFY2(ink.left() >= 6, qPrintable(u"caption starts at x=%1"_s.arg(ink.left())));
        // The line is broken where the caption stands.
        QVERIFY(firstLineAt(image, box.captionRect().left() + 1, window) > line);
    }
};

} // namespace test

QTEST_MAIN(test::GroupBoxTest)
#include "GroupBoxTest.moc"
