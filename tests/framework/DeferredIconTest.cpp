// An icon read on first use must look exactly like the icon it defers, at every size, screen
// pixel ratio and mode, and must not read its pictures before anything asks for them.
#include "framework/DeferredIcon.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <utility>

namespace test {
namespace {

// A 24 x 24 and a 48 x 48 picture of different colours, so the chosen size shows.
QIcon twoSizes()
{
    QIcon icon;
    for (const auto& [side, colour] : { std::pair { 24, Qt::red }, std::pair { 48, Qt::blue } }) {
        QPixmap pixmap(side, side);
        pixmap.fill(colour);
        QPainter(&pixmap).fillRect(side / 4, side / 4, side / 2, side / 2, Qt::white);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

class DeferredIconTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void readsItsPicturesOnlyWhenFirstAsked()
    {
        int made = 0;
        const QIcon icon = framework::deferredIcon([&made] {
            ++made;
            return twoSizes();
        });
        const QIcon copy = icon;
        QCOMPARE(made, 0);

        QVERIFY(!copy.pixmap(QSize(24, 24)).isNull());
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes().size(), 2);
        QCOMPARE(made, 1);
    }

    void looksExactlyAsTheIconItDefers_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::newRow("exact size") << QSize(24, 24) << 1.0 << QIcon::Normal;
        QTest::newRow("between sizes") << QSize(32, 32) << 1.0 << QIcon::Normal;
        QTest::newRow("smaller than all") << QSize(16, 16) << 1.0 << QIcon::Normal;
        QTest::newRow("not square") << QSize(40, 20) << 1.0 << QIcon::Normal;
        QTest::newRow("high-density screen") << QSize(24, 24) << 2.0 << QIcon::Normal;
        QTest::newRow("fractional ratio") << QSize(24, 24) << 1.5 << QIcon::Normal;
        QTest::newRow("disabled") << QSize(24, 24) << 1.0 << QIcon::Disabled;
        QTest::newRow("disabled, high density") << QSize(24, 24) << 2.0 << QIcon::Disabled;
        QTest::newRow("selected") << QSize(24, 24) << 1.0 << QIcon::Selected;
    }
    void looksExactlyAsTheIconItDefers()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(QIcon::Mode, mode);
        const QIcon direct = twoSizes();
        const QIcon deferred = framework::deferredIcon(twoSizes);

        const QPixmap expected = direct.pixmap(size, ratio, mode);
        const QPixmap shown = deferred.pixmap(size, ratio, mode);

        QCOMPARE(shown.size(), expected.size());
        QCOMPARE(shown.devicePixelRatio(), expected.devicePixelRatio());
        QCOMPARE(shown.toImage(), expected.toImage());
        QCOMPARE(deferred.actualSize(size, mode), direct.actualSize(size, mode));

        // Painted into a rectangle, as a button draws it.
        QImage canvas(size * 2, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QImage directCanvas = canvas;
        const QRect target(QPoint(3, 2), size);
        {
            QPainter painter(&canvas);
            deferred.paint(&painter, target, Qt::AlignCenter, mode);
        }
        {
            QPainter painter(&directCanvas);
            direct.paint(&painter, target, Qt::AlignCenter, mode);
        }
        QCOMPARE(canvas, directCanvas);
    }
};

} // namespace test

// On a screen of twice the density, so that a ratio applied twice would show.
int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    test::DeferredIconTest suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "DeferredIconTest.moc"
