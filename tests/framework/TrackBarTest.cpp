/*
 * Checks a track bar's range rules, its change events, its answer to keys, clicks and scroll
 * actions, and how it is painted. BarFixture supplies a bar at 5 in a range of 0 to 10 and logs
 * the position at each change event; tests that adjust it further clear the log before the action
 * under test. InspectableTrackBar asks the style where the groove and the handle lie, and the
 * painting tests use those rectangles to choose the pixels they look at. An error in the change
 * handler has two routes: to the caller when code moved the bar, to an error box when a user
 * action did.
 */
#include "framework/TrackBar.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"

#include "support/ModalWatcher.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using namespace Qt::StringLiterals;

namespace test {
namespace {

// A track bar that also tells where its handle is drawn.
class InspectableTrackBar : public framework::TTrackBar
{
public:
    using TTrackBar::TTrackBar;
    QRect handleRect() const { return partRect(QStyle::SC_SliderHandle); }
    QRect grooveRect() const { return partRect(QStyle::SC_SliderGroove); }

private:
    // Fills the option from the bar's present state, so the result follows its range, position,
    // direction and size at the time of the call. initStyleOption is protected, which is why this
    // takes a subclass. The rectangle is in the bar's own coordinates, which match the pixels of a
    // grabbed image at a device pixel ratio of 1.
    QRect partRect(QStyle::SubControl part) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, part, this);
    }
};

// Whether the pixel at `point` has the highlight's blue rather than the groove's grey.
bool isFilled(const QImage& image, QPoint point)
{
    const QColor colour = image.pixelColor(point);
    // A grey has nearly equal red and blue, so the difference is about 0 whatever its brightness;
    // a blue such as (0, 120, 215) gives 215. Comparing channels avoids tying the test to one
    // exact shade.
    return colour.blue() - colour.red() > 60;
}

// A vertical volume bar, 0 to 255 with a mark at every step, as the player window has them.
void makeVolumeBar(framework::TTrackBar& bar)
{
    bar.SetVertical(true);
    bar.SetMax(255);
    bar.SetTickFrequency(1);
    bar.resize(45, 150);
}

// A bar from 0 to 10 at position 5 that counts its change events.
struct BarFixture
{
    BarFixture()
        : bar(nullptr)
    {
        bar.SetMax(10);
        bar.SetPosition(5);
        // Installed after the range and the position are set, so the move to 5 is not logged and
        // the list starts empty. The handler holds `this`, so the fixture has to stay where it was
        // built.
        bar.SetOnChange([this](QObject* sender) {
            // A mismatch returns from this lambda only: the test is marked as failed, and that
            // position is not logged.
            QCOMPARE(sender, &bar);
            positionsSeen << bar.Position();
        });
    }
    InspectableTrackBar bar;
    QList<int> positionsSeen;
};

} // namespace

class TrackBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_application.SetTitle(u"Ezgivar"_s); }

    void rangeAndPositionRules_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("changes");
        // Every row starts from the fixture's 0 to 10 at 5; min, max and position are the expected
        // results. Here -1 lies below the minimum, and the call is dropped as a whole, not clamped
        // to 0.
        QTest::newRow("max below min ignored") << u"SetMax"_s << -1 << 0 << 10 << 5 << QList<int>();
        // The new maximum of 3 is below the position of 5, so the position drops to 3 and that
        // raises one change.
        QTest::newRow("max below position pulls it down")
            << u"SetMax"_s << 3 << 0 << 3 << 3 << QList<int> { 3 };
        QTest::newRow("max at position") << u"SetMax"_s << 5 << 0 << 5 << 5 << QList<int>();
        QTest::newRow("max above position") << u"SetMax"_s << 20 << 0 << 20 << 5 << QList<int>();
        // An empty span is allowed: the range becomes 0 to 0 and the position falls from 5 to 0.
        QTest::newRow("max equal to min") << u"SetMax"_s << 0 << 0 << 0 << 0 << QList<int> { 0 };
        QTest::newRow("min above max ignored") << u"SetMin"_s << 11 << 0 << 10 << 5 << QList<int>();
        QTest::newRow("min above position pushes it up")
            << u"SetMin"_s << 7 << 7 << 10 << 7 << QList<int> { 7 };
        QTest::newRow("position within range")
            << u"SetPosition"_s << 8 << 0 << 10 << 8 << QList<int> { 8 };
        // The handler reads the position back from the bar, so the log holds the clamped 10 and
        // not the 99 asked for.
        QTest::newRow("position above max clamped")
            << u"SetPosition"_s << 99 << 0 << 10 << 10 << QList<int> { 10 };
        QTest::newRow("position below min clamped")
            << u"SetPosition"_s << -3 << 0 << 10 << 0 << QList<int> { 0 };
        QTest::newRow("same position calls nothing")
            << u"SetPosition"_s << 5 << 0 << 10 << 5 << QList<int>();
    }
    void rangeAndPositionRules()
    {
        QFETCH(QString, call);
        QFETCH(int, value);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, position);
        QFETCH(QList<int>, changes);
        BarFixture fixture;
        framework::TTrackBar& bar = fixture.bar;

        if (call == u"SetMax"_s)
            bar.SetMax(value);
        else if (call == u"SetMin"_s)
            bar.SetMin(value);
        else
            bar.SetPosition(value);

        QCOMPARE(bar.Min(), min);
        QCOMPARE(bar.Max(), max);
        QCOMPARE(bar.Position(), position);
        QCOMPARE(fixture.positionsSeen, changes);
    }

    void aChangeByCodeRaisesItsErrorInTheCaller()
    {
        ModalWatcher boxes;
        BarFixture fixture;
        framework::TTrackBar& bar = fixture.bar;
        // Takes the place of the fixture's logging handler, so positionsSeen plays no part in this
        // test.
        bar.SetOnChange([](QObject*) { throw framework::Exception(u"Ses ayarlanamadı"_s); });

        QVERIFY_THROWS_EXCEPTION(framework::Exception, bar.SetPosition(3));
        // The new position is in place before the handler runs, and an error there does not take
        // it back.
        QCOMPARE(bar.Position(), 3);
        // A maximum of 2 is below the position of 3, so the range change moves the bar and meets
        // the same handler error.
        QVERIFY_THROWS_EXCEPTION(framework::Exception, bar.SetMax(2));
        QCOMPARE(bar.Position(), 2);
        QVERIFY(boxes.seen.isEmpty());

        // After the error the bar tells code changes from user actions as before.
        try {
            // triggerAction takes the path of a user action, so the same handler error must now
            // end in a box and not reach this call.
            bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
        } catch (...) {
            QFAIL("the error of a user action escaped the guard");
        }
        QCOMPARE(boxes.seen, QStringList { u"ErrorBox: Ses ayarlanamadı."_s });
    }

    void everyUserScrollActionRaisesOneChange_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("position");
        QTest::newRow("line up") << 5 << int(QAbstractSlider::SliderSingleStepAdd) << 6;
        QTest::newRow("line down") << 5 << int(QAbstractSlider::SliderSingleStepSub) << 4;
        // A page is two steps: 5 + 2 = 7.
        QTest::newRow("page up") << 5 << int(QAbstractSlider::SliderPageStepAdd) << 7;
        QTest::newRow("to the end") << 5 << int(QAbstractSlider::SliderToMaximum) << 10;
        // At a limit the position cannot move, yet the user action still raises its one change,
        // unlike SetPosition with the present value, which raises none.
        QTest::newRow("line up at the max")
            << 10 << int(QAbstractSlider::SliderSingleStepAdd) << 10;
        QTest::newRow("line down at the min")
            << 0 << int(QAbstractSlider::SliderSingleStepSub) << 0;
        QTest::newRow("page down at the min") << 0 << int(QAbstractSlider::SliderPageStepSub) << 0;
        QTest::newRow("to the end at the max") << 10 << int(QAbstractSlider::SliderToMaximum) << 10;
    }
    void everyUserScrollActionRaisesOneChange()
    {
        QFETCH(int, start);
        QFETCH(int, action);
        QFETCH(int, position);
        BarFixture fixture;
        fixture.bar.SetPosition(start);
        // Moving from 5 to the start value can raise a change of its own, as with a start of 10;
        // only the action's change may remain in the log.
        fixture.positionsSeen.clear();

        fixture.bar.triggerAction(QAbstractSlider::SliderAction(action));

        QCOMPARE(fixture.bar.Position(), position);
        QCOMPARE(fixture.positionsSeen, QList<int> { position });
    }

    void keysMoveAVerticalBarDownwardsFromZero_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        QTest::newRow("horizontal right") << false << int(Qt::Key_Right) << 6;
        QTest::newRow("horizontal left") << false << int(Qt::Key_Left) << 4;
        // Zero is at the top of a vertical bar, so Down moves away from zero and adds: 5 becomes
        // 6. Page Down likewise gives 7.
        QTest::newRow("vertical down") << true << int(Qt::Key_Down) << 6;
        QTest::newRow("vertical up") << true << int(Qt::Key_Up) << 4;
        QTest::newRow("vertical page down") << true << int(Qt::Key_PageDown) << 7;
        QTest::newRow("vertical page up") << true << int(Qt::Key_PageUp) << 3;
    }
    void keysMoveAVerticalBarDownwardsFromZero()
    {
        QFETCH(bool, vertical);
        QFETCH(int, key);
        QFETCH(int, position);
        BarFixture fixture;
        fixture.bar.SetVertical(vertical);
        fixture.positionsSeen.clear();

        QTest::keyClick(&fixture.bar, Qt::Key(key));

        QCOMPARE(fixture.bar.Position(), position);
        QCOMPARE(fixture.positionsSeen, QList<int> { position });
    }

    void clickingTheGrooveStepsTowardsTheClick_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("start");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<int>("position");
        // The bar is 30 by 200 here. At 0 the handle is at the top, so a click at y = 190 is below
        // it and adds one page: 0 + 2 = 2.
        QTest::newRow("vertical, below the handle") << true << 0 << QPoint(15, 190) << 2;
        // At 10 the handle is at the bottom, so a click near the top takes one page off: 10 - 2 =
        // 8.
        QTest::newRow("vertical, above the handle") << true << 10 << QPoint(15, 10) << 8;
        QTest::newRow("horizontal, right of the handle") << false << 0 << QPoint(190, 15) << 2;
    }
    void clickingTheGrooveStepsTowardsTheClick()
    {
        QFETCH(bool, vertical);
        QFETCH(int, start);
        QFETCH(QPoint, click);
        QFETCH(int, position);
        BarFixture fixture;
        framework::TTrackBar& bar = fixture.bar;
        bar.SetVertical(vertical);
        bar.resize(vertical ? QSize(30, 200) : QSize(200, 30));
        bar.SetPosition(start);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        fixture.positionsSeen.clear();

        QTest::mouseClick(&bar, Qt::LeftButton, {}, click);

        // One click moves the bar by one page towards the pointer; it does not jump to the place
        // clicked.
        QCOMPARE(bar.Position(), position);
        QCOMPARE(fixture.positionsSeen, QList<int> { position });
    }

    void aVerticalBarHasZeroAtItsTop()
    {
        InspectableTrackBar bar(nullptr);
        bar.SetVertical(true);
        bar.SetMax(10);
        bar.resize(30, 200);

        bar.SetPosition(0);
        const QRect atZero = bar.handleRect();
        bar.SetPosition(10);
        const QRect atMax = bar.handleRect();

        QVERIFY(bar.IsVertical());
        // The handle has a height of its own, so its centre cannot reach the very edge. On a bar
        // 200 high the centre must lie above y = 50 at zero and below y = 150 at the maximum.
        QVERIFY2(atZero.center().y() < bar.height() / 4,
            qPrintable(u"handle at 0 drawn at y=%1"_s.arg(atZero.center().y())));
        QVERIFY(atMax.center().y() > 3 * bar.height() / 4);
    }

    void aHorizontalBarHasZeroAtItsLeft()
    {
        InspectableTrackBar bar(nullptr);
        bar.SetVertical(true);
        // Turning the bar there and back shows that the horizontal direction is restored, which a
        // bar that was never vertical could not show.
        bar.SetVertical(false);
        bar.SetMax(10);
        bar.resize(200, 30);
        bar.SetPosition(0);
        QVERIFY(bar.handleRect().center().x() < bar.width() / 4);
    }

    // The groove is filled from the bottom up to the thumb: all of it at the top position,
    // the loudest, none of it at the bottom.
    void aVerticalGrooveFillsFromTheBottomToTheThumb_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("top") << 0;
        // About halfway along 0 to 255, so there is groove on both sides of the thumb and both
        // checks below apply.
        QTest::newRow("middle") << 128;
        QTest::newRow("bottom") << 255;
    }
    void aVerticalGrooveFillsFromTheBottomToTheThumb()
    {
        QFETCH(int, position);
        InspectableTrackBar bar(nullptr);
        makeVolumeBar(bar);
        bar.SetPosition(position);
        const QImage image = bar.grab().toImage();
        const QRect groove = bar.grooveRect();
        const QRect thumb = bar.handleRect();
        const int x = groove.center().x();
        constexpr int shortest = 8; // a part shorter than this is hidden by the rounding
        // Each side is sampled halfway between the thumb and the end of the groove. With the thumb
        // at an end, the part on that side is too short to sample and its check is skipped.
        if (thumb.top() - groove.top() > shortest)
            QVERIFY2(!isFilled(image, { x, (groove.top() + thumb.top()) / 2 }),
                "the groove above the thumb is filled");
        if (groove.bottom() - thumb.bottom() > shortest)
            QVERIFY2(isFilled(image, { x, (thumb.bottom() + groove.bottom()) / 2 }),
                "the groove below the thumb is empty");
    }

    // The marks beside the groove look the same before and after the keyboard gave the bar
    // the focus.
    void tickMarksLookTheSameWithTheFocus()
    {
        QWidget window;
        window.resize(120, 160);
        // A second widget to hold the focus, so the bar can be grabbed without it. It is created
        // before the bar because the default tab order follows creation, and Tab must lead from
        // here to the bar.
        QWidget first(&window);
        first.setFocusPolicy(Qt::StrongFocus);
        first.setGeometry(0, 0, 10, 10);
        InspectableTrackBar bar(&window);
        makeVolumeBar(bar);
        bar.move(20, 0);
        bar.SetPosition(128);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        first.setFocus();
        QVERIFY(!bar.hasFocus());
        // The strip to the right of the handle, leaving out the handle itself, whose look may
        // change with the focus. With a handle ending at x = 20 on a bar 45 wide, it starts at 22
        // and is 45 - 20 - 2 = 23 wide, up to the last column.
        const QRect marks(bar.handleRect().right() + 2, 0,
            bar.width() - bar.handleRect().right() - 2, bar.height());
        const QImage unfocused = bar.grab().toImage().copy(marks);

        // A real Tab press gives the focus with a keyboard reason, which styles may draw
        // differently from a focus set by code.
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(bar.hasFocus());
        const QImage focused = bar.grab().toImage().copy(marks);

        // An empty strip would make the comparison below meaningless.
        QVERIFY(!marks.isEmpty());
        QCOMPARE(focused, unfocused);
    }

private:
    framework::TApplication m_application;
};

} // namespace test

QTEST_MAIN(test::TrackBarTest)
#include "TrackBarTest.moc"
