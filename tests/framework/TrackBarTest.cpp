#include "framework/TrackBar.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"

#include "ModalWatcher.h"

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
    QRect handleRect() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
};

// A bar from 0 to 10 at position 5 that counts its change events.
struct BarFixture
{
    BarFixture()
        : bar(nullptr)
    {
        bar.SetMax(10);
        bar.SetPosition(5);
        bar.SetOnChange([this](QObject* sender) {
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
        QTest::newRow("max below min ignored") << u"SetMax"_s << -1 << 0 << 10 << 5 << QList<int>();
        QTest::newRow("max below position pulls it down")
            << u"SetMax"_s << 3 << 0 << 3 << 3 << QList<int> { 3 };
        QTest::newRow("max at position") << u"SetMax"_s << 5 << 0 << 5 << 5 << QList<int>();
        QTest::newRow("max above position") << u"SetMax"_s << 20 << 0 << 20 << 5 << QList<int>();
        QTest::newRow("max equal to min") << u"SetMax"_s << 0 << 0 << 0 << 0 << QList<int> { 0 };
        QTest::newRow("min above max ignored") << u"SetMin"_s << 11 << 0 << 10 << 5 << QList<int>();
        QTest::newRow("min above position pushes it up")
            << u"SetMin"_s << 7 << 7 << 10 << 7 << QList<int> { 7 };
        QTest::newRow("position within range")
            << u"SetPosition"_s << 8 << 0 << 10 << 8 << QList<int> { 8 };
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
        bar.SetOnChange([](QObject*) { throw framework::Exception(u"Ses ayarlanamadı"_s); });

        QVERIFY_THROWS_EXCEPTION(framework::Exception, bar.SetPosition(3));
        QCOMPARE(bar.Position(), 3);
        QVERIFY_THROWS_EXCEPTION(framework::Exception, bar.SetMax(2));
        QCOMPARE(bar.Position(), 2);
        QVERIFY(boxes.seen.isEmpty());

        // After the error the bar tells code changes from user actions as before.
        try {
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
        QTest::newRow("page up") << 5 << int(QAbstractSlider::SliderPageStepAdd) << 7;
        QTest::newRow("to the end") << 5 << int(QAbstractSlider::SliderToMaximum) << 10;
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
        QTest::newRow("vertical, below the handle") << true << 0 << QPoint(15, 190) << 2;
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
        QVERIFY2(atZero.center().y() < bar.height() / 4,
            qPrintable(u"handle at 0 drawn at y=%1"_s.arg(atZero.center().y())));
        QVERIFY(atMax.center().y() > 3 * bar.height() / 4);
    }

    void aHorizontalBarHasZeroAtItsLeft()
    {
        InspectableTrackBar bar(nullptr);
        bar.SetVertical(true);
        bar.SetVertical(false);
        bar.SetMax(10);
        bar.resize(200, 30);
        bar.SetPosition(0);
        QVERIFY(bar.handleRect().center().x() < bar.width() / 4);
    }

private:
    framework::TApplication m_application;
};

} // namespace test

QTEST_MAIN(test::TrackBarTest)
#include "TrackBarTest.moc"
