/*
 * Exercises a label and a status bar on bare Qt windows, without the framework's application
 * object. The label tests set the auto-size flag first and the caption afterwards, then read the
 * geometry or compare rendered pixels, so text fitting, access keys and transparency are judged by
 * their visible outcome. The status bar tests check docking against the parent's size, and count
 * paint events to prove that repeating a text costs no repaint. Each test builds its own window
 * and shares no state with the others.
 */
#include "framework/Label.h"
#include "framework/StatusBar.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace test {
namespace {

// A status bar that counts how often it is painted.
class CountingStatusBar : public framework::TStatusBar
{
public:
    using TStatusBar::TStatusBar;
    // Counts paint events, not calls that set a text: Qt may merge several updates into one paint,
    // so tests compare it with an earlier value instead of expecting an exact number.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TStatusBar::paintEvent(event);
    }
};

// A window that is red all over, as a picture under a label is.
class RedWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Draws a widget and its children into an image without needing it on the screen. The image is
// filled first because a new QImage holds undefined pixels, which would make comparisons between
// two renderings unreliable.
QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

int autoSizedWidth(const QString& caption)
{
    // The window is declared before the label so that it is destroyed after it; the other way
    // round the parent would delete a child that lives on the stack.
    QWidget window;
    framework::TLabel label(&window);
    label.SetAutoSize(true);
    label.SetCaption(caption);
    return label.width();
}

} // namespace

class LabelStatusBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelShowsMarkupAsPlainText()
    {
        QWidget window;
        framework::TLabel label(&window);
        label.SetCaption(u"<b>kalın</b>"_s);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.Caption(), u"<b>kalın</b>"_s);
        // The tags take room of their own when they are shown as text.
        QVERIFY(autoSizedWidth(u"<b>kalın</b>"_s) > autoSizedWidth(u"kalın"_s));
    }

    void autoSizedLabelFollowsItsTextKeepingItsLeftEdge()
    {
        QWidget window;
        framework::TLabel label(&window);
        // The 10 by 10 size is a start value that fitting must replace, while the corner at (40,
        // 20) must survive each caption change.
        label.setGeometry(40, 20, 10, 10);
        label.SetAutoSize(true);

        label.SetCaption(u"Kısa"_s);
        const QRect shortText = label.geometry();
        label.SetCaption(u"Çok daha uzun bir başlık"_s);
        const QRect longText = label.geometry();
        label.SetCaption(u"Kısa"_s);

        QCOMPARE(shortText.topLeft(), QPoint(40, 20));
        QCOMPARE(longText.topLeft(), QPoint(40, 20));
        QVERIFY(longText.width() > shortText.width());
        // Going back to the short caption must shrink the label to exactly its former rectangle,
        // so fitting works in both directions.
        QCOMPARE(label.geometry(), shortText);
        QCOMPARE(shortText.height(), label.fontMetrics().height());
    }

    void fixedSizeLabelKeepsItsBounds()
    {
        QWidget window;
        framework::TLabel label(&window);
        label.setGeometry(40, 20, 60, 15);
        label.SetAutoSize(false);
        label.SetCaption(u"Çok daha uzun bir başlık, kutusundan taşar"_s);
        QCOMPARE(label.geometry(), QRect(40, 20, 60, 15));
    }

    void ampersandMarksAnAccessKey()
    {
        // "&" itself takes no room, "&&" shows one "&".
        QCOMPARE(autoSizedWidth(u"a&b"_s), autoSizedWidth(u"ab"_s));
        // "a&&b" shows the three characters "a&b", so it needs more room than the two of "ab".
        QVERIFY(autoSizedWidth(u"a&&b"_s) > autoSizedWidth(u"ab"_s));

        // The marked letter is underlined.
        QWidget window;
        framework::TLabel label(&window);
        // With a fixed size both renderings have the same dimensions, so a difference between the
        // images comes from the drawing and not from a changed width.
        label.SetAutoSize(false);
        label.setGeometry(0, 0, 60, 20);
        label.SetCaption(u"ab"_s);
        const QImage plain = rendered(label);
        label.SetCaption(u"a&b"_s);
        QVERIFY(rendered(label) != plain);
    }

    void transparentLabelLetsTheWindowShowThrough_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<QColor>("background");
        QTest::newRow("transparent") << true << QColor(Qt::red);
        QTest::newRow("opaque") << false << QColor(Qt::white);
    }
    void transparentLabelLetsTheWindowShowThrough()
    {
        QFETCH(bool, transparent);
        QFETCH(QColor, background);
        RedWindow window;
        window.resize(100, 40);
        framework::TLabel label(&window);
        QPalette palette = label.palette();
        // White differs from the window's red, so the sampled pixel tells whether the label filled
        // its own background.
        palette.setColor(QPalette::Window, Qt::white);
        label.setPalette(palette);
        label.SetTransparent(transparent);
        label.SetAutoSize(false);
        label.setGeometry(10, 10, 80, 20);
        label.SetCaption(u"x"_s);

        const QImage image = rendered(window);

        // Far right of the label: no text there.
        QCOMPARE(QColor(image.pixel(85, 25)), background);
        // The label covers x 10 to 89 and y 10 to 29. The pixel at (5, 5) lies outside it and must
        // be red in both rows, which proves that the window itself was painted.
        QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::red));
    }

    void statusBarIsDockedAtTheBottom_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown window") << true;
        QTest::newRow("window resized before it is shown") << false;
    }
    void statusBarIsDockedAtTheBottom()
    {
        QFETCH(bool, shown);
        QWidget window;
        window.resize(300, 200);
        framework::TStatusBar bar(&window);
        // The bar is 19 pixels high and ends at the bottom edge: 200 - 19 = 181. After the resize
        // below it is 250 - 19 = 231.
        QCOMPARE(bar.geometry(), QRect(0, 181, 300, 19));
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }

        window.resize(420, 250);
        if (!shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }

        // Retried because the resize may reach the bar only through the event loop.
        QTRY_COMPARE(bar.geometry(), QRect(0, 231, 420, 19));
    }

    void statusBarShowsPlainText()
    {
        QWidget window;
        framework::TStatusBar bar(&window);
        bar.SetSimpleText(u"<i>Çalıyor</i>"_s);
        QCOMPARE(bar.textFormat(), Qt::PlainText);
        QCOMPARE(bar.SimpleText(), u"<i>Çalıyor</i>"_s);
    }

    void statusBarRepaintsOnlyForNewText()
    {
        QWidget window;
        window.resize(300, 200);
        CountingStatusBar bar(&window);
        bar.SetSimpleText(u"00:01"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(bar.paints > 0);
        // Lets the paints caused by showing the window finish, so that they are not counted
        // against the repeated text below.
        QTest::qWait(50);
        const int paintsBefore = bar.paints;

        bar.SetSimpleText(u"00:01"_s);
        QTest::qWait(50);
        QCOMPARE(bar.paints, paintsBefore);

        bar.SetSimpleText(u"00:02"_s);
        QTRY_VERIFY(bar.paints > paintsBefore);
        QCOMPARE(bar.SimpleText(), u"00:02"_s);
    }
};

} // namespace test

QTEST_MAIN(test::LabelStatusBarTest)
#include "LabelStatusBarTest.moc"
