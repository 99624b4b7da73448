/*
 * Checks framework::TSpeedButton in two respects: how clicks reach its handler, and how its glyph
 * is made transparent. A click from code and a click of the mouse take different routes: the first
 * ignores the enabled state and lets errors out to the caller, the second respects it and turns
 * errors into a message box, which ModalWatcher records. The glyph tests build small pictures in
 * memory and read single pixels of the result, whose key colour is taken from the lower-left
 * corner.
 */
#include "framework/SpeedButton.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"

#include "support/ModalWatcher.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace test {
namespace {

constexpr QRgb Key = qRgb(255, 0, 255);
constexpr QRgb Ink = qRgb(0, 0, 128);
// One step of red away from Key, to show that near matches are kept.
constexpr QRgb NearKey = qRgb(254, 0, 255);

// A glyph-sized picture of `background` with one stroke of ink across its middle.
QImage glyph(QRgb background, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(24, 24, format);
    image.fill(background);
    // The stroke covers x 4 to 19 in row 12 and leaves the corners in the background colour; the
    // pixel positions in the tests rely on this.
    for (int x = 4; x < 20; ++x)
        image.setPixel(x, 12, Ink);
    return image;
}

} // namespace

class SpeedButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_application.SetTitle(u"Ezgivar"_s); }

    void clickFromCodeRunsTheHandlerEnabledOrNot_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    // Click() runs the handler even on a disabled button. Comparing the whole list also proves
    // that it ran exactly once, with the button as sender.
    void clickFromCodeRunsTheHandlerEnabledOrNot()
    {
        QFETCH(bool, enabled);
        framework::TSpeedButton button(nullptr);
        button.setEnabled(enabled);
        QList<QObject*> senders;
        button.SetOnClick([&](QObject* sender) { senders << sender; });

        button.Click();

        QCOMPARE(senders, QList<QObject*> { &button });
    }

    void clickFromCodeLetsTheErrorReachTheCaller_data()
    {
        // Borrows the other table, so a change to its rows or its `enabled` column affects both
        // tests.
        clickFromCodeRunsTheHandlerEnabledOrNot_data();
    }
    // The caller of Click() gets the handler's error itself, with its type kept, and no message
    // box appears.
    void clickFromCodeLetsTheErrorReachTheCaller()
    {
        QFETCH(bool, enabled);
        ModalWatcher boxes;
        framework::TSpeedButton button(nullptr);
        button.setEnabled(enabled);
        button.SetOnClick(
            [](QObject*) { throw framework::EMCIDeviceError(u"No MCI device open"_s); });

        QVERIFY_THROWS_EXCEPTION(framework::EMCIDeviceError, button.Click());
        QVERIFY(boxes.seen.isEmpty());
    }

    void mouseClickEntersThroughTheGuard_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QStringList>("boxes");
        // The handler throws the text without a full stop, but the recorded box has one, so it is
        // added on the way.
        QTest::newRow("enabled") << true << 1 << QStringList { u"ErrorBox: Çalınamadı."_s };
        QTest::newRow("disabled") << false << 0 << QStringList();
    }
    void mouseClickEntersThroughTheGuard()
    {
        QFETCH(bool, enabled);
        QFETCH(int, runs);
        QFETCH(QStringList, boxes);
        ModalWatcher watcher;
        QWidget window;
        window.resize(100, 100);
        framework::TSpeedButton button(&window);
        button.setEnabled(enabled);
        QList<QObject*> senders;
        button.SetOnClick([&](QObject* sender) {
            // Recorded before the throw, so a run is counted although the handler never finishes.
            senders << sender;
            throw framework::Exception(u"Çalınamadı"_s);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Exceptions must not travel through Qt's event delivery, so one that gets out of the
        // click is reported as a failure here.
        try {
            QTest::mouseClick(&button, Qt::LeftButton);
        } catch (...) {
            QFAIL("an error escaped a click of the mouse");
        }

        QCOMPARE(senders.size(), runs);
        // constFirst() must not be called on an empty list, which is what the disabled row leaves.
        if (runs > 0)
            QCOMPARE(senders.constFirst(), &button);
        QCOMPARE(watcher.seen, boxes);
    }

    void keyColourBecomesTransparent_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QPoint>("keyPixel");
        QTest::addColumn<QPoint>("inkPixel");
        QTest::newRow("opaque format") << glyph(Key) << QPoint(0, 23) << QPoint(10, 12);
        QTest::newRow("alpha format")
            << glyph(Key, QImage::Format_ARGB32) << QPoint(23, 0) << QPoint(4, 12);
        // The upper-left pixel is ink here. A key taken from that corner would erase the ink and
        // keep the background.
        QImage cornerDiffers = glyph(Key);
        cornerDiffers.setPixel(0, 0, Ink);
        QTest::newRow("only the lower-left corner is the key")
            << cornerDiffers << QPoint(23, 23) << QPoint(0, 0);
        // Here the corner turns the roles round: the ink stroke at (10, 12) becomes transparent
        // and the Key-coloured background at (5, 5) stays opaque.
        QImage inkCorner = glyph(Key);
        inkCorner.setPixel(0, 23, Ink);
        QTest::newRow("ink in the lower-left corner is the key")
            << inkCorner << QPoint(10, 12) << QPoint(5, 5);
    }
    void keyColourBecomesTransparent()
    {
        QFETCH(QImage, picture);
        QFETCH(QPoint, keyPixel);
        QFETCH(QPoint, inkPixel);
        const QImage result = framework::glyphWithTransparentKey(picture);
        QCOMPARE(result.size(), picture.size());
        QCOMPARE(qAlpha(result.pixel(0, 23)), 0);
        QCOMPARE(qAlpha(result.pixel(keyPixel)), 0);
        // Kept pixels must have their colour unchanged and full alpha, so the alpha bits are set
        // on the expected value.
        QCOMPARE(result.pixel(inkPixel), picture.pixel(inkPixel) | 0xff000000u);
    }

    // The match has no tolerance: with (255, 0, 255) as key, a pixel of (254, 0, 255) stays as it
    // was.
    void onlyTheExactKeyColourBecomesTransparent()
    {
        QImage picture = glyph(Key);
        picture.setPixel(3, 3, NearKey);
        const QImage result = framework::glyphWithTransparentKey(picture);
        QCOMPARE(result.pixel(3, 3), NearKey);
        QCOMPARE(qAlpha(result.pixel(4, 12)), 255);
    }

    // A null image has no corner pixel to take a key from, so the result is null too.
    void aMissingPictureGivesNoGlyph()
    {
        QVERIFY(framework::glyphWithTransparentKey(QImage()).isNull());
    }

    void glyphLoadedFromFileShowsThroughAtTheKeyColour()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"glyph.bmp"_s);
        QVERIFY(glyph(Key).save(path));
        framework::TSpeedButton button(nullptr);

        button.SetGlyph(path);

        // The picture is as large as the requested size, so no scaling blends the pixels and exact
        // colours can be compared.
        const QImage shown = button.icon().pixmap(QSize(24, 24)).toImage();
        QCOMPARE(shown.size(), QSize(24, 24));
        QCOMPARE(qAlpha(shown.pixel(0, 23)), 0);
        QCOMPARE(qAlpha(shown.pixel(23, 0)), 0);
        QCOMPARE(shown.pixel(10, 12), Ink);
    }

    void looksAndBehavesAsASpeedButton()
    {
        framework::TSpeedButton button(nullptr);
        button.SetHint(u"Çal"_s);
        // Equal minimum and maximum sizes fix the button at 30 by 30, which leaves 3 pixels around
        // the 24-pixel icon on each side.
        QCOMPARE(button.minimumSize(), QSize(30, 30));
        QCOMPARE(button.maximumSize(), QSize(30, 30));
        QCOMPARE(button.iconSize(), QSize(24, 24));
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        QVERIFY(!button.autoRaise());
        QCOMPARE(button.toolTip(), u"Çal"_s);
        // One call to SetHint fills both the tool tip and the name read by assistive tools.
        QCOMPARE(button.accessibleName(), u"Çal"_s);
    }

private:
    // A member, so it is created after the QApplication that QTEST_MAIN sets up and lives through
    // all the tests.
    framework::TApplication m_application;
};

} // namespace test

QTEST_MAIN(test::SpeedButtonTest)
#include "SpeedButtonTest.moc"
