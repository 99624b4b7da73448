/*
 * Checks a list box built on Qt's list widget for the selection behaviour of a native list: at
 * most one item, never lost by a click, and found by typing its first letters under Turkish case
 * rules. The folding, prefix search and typing buffer are first tested as plain functions with
 * given times, then together through key events sent to the widget. Handlers that throw are used
 * to show that errors end in a message box and do not escape through Qt's event delivery. The
 * tests use fresh list fixtures but share one application object, a member of the test class.
 */
#include "framework/ListBox.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/TypeAhead.h"

#include "support/ModalWatcher.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace test {
namespace {

// The positions are part of the tests, which expect fixed indexes: ılgaz is 1, İstanbul 2, Izmit 3
// and izmir 4. The four forms of the letter i are mixed on purpose, so a new entry belongs at the
// end.
const QStringList Cities { u"Ankara"_s, u"ılgaz"_s, u"İstanbul"_s, u"Izmit"_s, u"izmir"_s,
    u"Şile"_s, u"şarköy"_s };

// A shown list box holding `items`, nothing selected.
struct ListFixture
{
    // The list has no parent and so is a window of its own. At 120 pixels high it shows a few rows
    // only, which the scrolling test relies on, yet leaves blank space below two or three items.
    explicit ListFixture(const QStringList& items)
        : list(nullptr)
    {
        list.resize(200, 120);
        for (const QString& item : items)
            list.Add(item);
        list.show();
    }
    framework::TListBox list;
};

// Types `text` into `widget` one key at a time, as a keyboard with Turkish letters does.
void typeInto(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        // The key code cannot tell "i" from "ı", as `toUpper()` gives "I" for both. The difference
        // travels in the event's text, which is why the character is passed separately.
        const auto key = Qt::Key(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(character), Qt::NoModifier);
    }
}

// One mouse action on a list: a click or a double-click with a button and modifiers, on an
// item or on the blank area below the last item (target -1).
struct MouseAction
{
    // The defaults describe a plain left click on the blank area.
    bool doubleClick = false;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers = {};
    int target = -1;
};

// Gives a point in viewport coordinates, so the mouse event must be sent to the viewport. For the
// blank area it lies 20 pixels below the last row; this needs at least one item and that much free
// space.
QPoint pointOf(const framework::TListBox& list, int target)
{
    if (target >= 0)
        return list.visualItemRect(list.item(target)).center();
    const QRect last = list.visualItemRect(list.item(list.count() - 1));
    return { last.center().x(), last.bottom() + 20 };
}

} // namespace
} // namespace test

// Has to stand outside the `test` namespace and before the type is used as a data column.
Q_DECLARE_METATYPE(test::MouseAction)

namespace test {

class ListBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_application.SetTitle(u"Ezgivar"_s); }

    void itemIndexRules_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("selectionChanges");
        // With three items the valid requests are -1 for nothing and 0 to 2. Anything else is
        // refused and leaves the earlier selection as it was, without a signal.
        QTest::newRow("same item") << 1 << 1 << 1 << false;
        QTest::newRow("nothing again") << -1 << -1 << -1 << false;
        QTest::newRow("-1 clears") << 1 << -1 << -1 << true;
        QTest::newRow("selects from nothing") << -1 << 2 << 2 << true;
        QTest::newRow("first item") << 2 << 0 << 0 << true;
        QTest::newRow("last item") << 0 << 2 << 2 << true;
        QTest::newRow("-2 refused") << 1 << -2 << 1 << false;
        QTest::newRow("count refused") << 1 << 3 << 1 << false;
        QTest::newRow("far beyond refused") << -1 << 1000 << -1 << false;
    }
    void itemIndexRules()
    {
        QFETCH(int, before);
        QFETCH(int, requested);
        QFETCH(int, after);
        QFETCH(bool, selectionChanges);
        ListFixture fixture({ u"a"_s, u"b"_s, u"c"_s });
        framework::TListBox& list = fixture.list;
        list.SetItemIndex(before);
        QCOMPARE(list.ItemIndex(), before);
        // Created after the starting index is set, so the change that sets up the row is not
        // counted.
        QSignalSpy changes(&list, &QListWidget::itemSelectionChanged);

        list.SetItemIndex(requested);

        QCOMPARE(list.ItemIndex(), after);
        QCOMPARE(changes.isEmpty(), !selectionChanges);
        // The current item and the selection are separate in Qt; this makes sure that the two
        // agree.
        QCOMPARE(list.selectedItems().size(), after < 0 ? 0 : 1);
    }

    void selectingANewItemScrollsItIntoView()
    {
        QStringList many;
        for (int i = 0; i < 200; ++i)
            many << u"Parça %1"_s.arg(i);
        ListFixture fixture(many);
        framework::TListBox& list = fixture.list;

        list.SetItemIndex(150);
        QVERIFY(list.viewport()->rect().contains(list.visualItemRect(list.item(150))));

        // Asking for the item that is already selected does nothing, scrolling included.
        list.scrollToTop();
        list.SetItemIndex(150);
        // Row 150 must still be out of sight. A setter that scrolled without comparing the index
        // first would have brought it back.
        QVERIFY(!list.viewport()->rect().intersects(list.visualItemRect(list.item(150))));
    }

    void rowsHaveTheItemHeight()
    {
        ListFixture fixture({ u"a"_s, u"b"_s });
        fixture.list.SetItemHeight(13);
        // Qt postpones item layout, so it is forced here before the rectangles are read.
        fixture.list.doItemsLayout();
        QCOMPARE(fixture.list.visualItemRect(fixture.list.item(0)).height(), 13);
        // The second row starts at 13, exactly where the first one ends, so no spacing is added
        // between rows.
        QCOMPARE(fixture.list.visualItemRect(fixture.list.item(1)).top(), 13);
    }

    void readingAMissingItemRaisesTheListIndexError_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << QStringList { u"a"_s, u"b"_s } << -1;
        // The index equal to the count is the first one past the end: 2 for two items, and 0 for
        // the empty list.
        QTest::newRow("count") << QStringList { u"a"_s, u"b"_s } << 2;
        QTest::newRow("empty list") << QStringList() << 0;
    }
    void readingAMissingItemRaisesTheListIndexError()
    {
        QFETCH(QStringList, items);
        QFETCH(int, index);
        ListFixture fixture(items);
        try {
            // Must throw. The next line is reached only when it returns, and the message has to
            // contain the index that was asked for.
            fixture.list.Item(index);
            QFAIL("no error raised");
        } catch (const framework::EStringListError& error) {
            QCOMPARE(error.Message(), u"List index out of bounds (%1)"_s.arg(index));
        }
    }

    void readsItemTexts()
    {
        ListFixture fixture(Cities);
        for (int i = 0; i < Cities.size(); ++i)
            QCOMPARE(fixture.list.Item(i), Cities.at(i));
        QCOMPARE(fixture.list.Count(), Cities.size());
    }

    void addingKeepsTheSelection_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::newRow("to an empty list") << QStringList() << -1;
        QTest::newRow("nothing selected") << QStringList { u"a"_s, u"b"_s } << -1;
        QTest::newRow("first selected") << QStringList { u"a"_s, u"b"_s } << 0;
        QTest::newRow("last selected") << QStringList { u"a"_s, u"b"_s } << 1;
    }
    void addingKeepsTheSelection()
    {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        ListFixture fixture(items);
        framework::TListBox& list = fixture.list;
        list.SetItemIndex(selected);

        // The new item goes to the end, so no existing index shifts and the selected number stays
        // valid.
        list.Add(u"yeni.mp3"_s);

        QCOMPARE(list.Count(), items.size() + 1);
        QCOMPARE(list.Item(list.Count() - 1), u"yeni.mp3"_s);
        QCOMPARE(list.ItemIndex(), selected);
    }

    void deletingTheSelectedItemLeavesNothingSelected_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("first") << 0 << QStringList { u"b"_s, u"c"_s };
        QTest::newRow("middle") << 1 << QStringList { u"a"_s, u"c"_s };
        QTest::newRow("last") << 2 << QStringList { u"a"_s, u"b"_s };
        // Deleting with nothing selected must leave the list unchanged.
        QTest::newRow("none selected") << -1 << QStringList { u"a"_s, u"b"_s, u"c"_s };
    }
    void deletingTheSelectedItemLeavesNothingSelected()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, remaining);
        ListFixture fixture({ u"a"_s, u"b"_s, u"c"_s });
        framework::TListBox& list = fixture.list;
        list.SetItemIndex(selected);

        list.DeleteSelected();

        QStringList texts;
        for (int i = 0; i < list.Count(); ++i)
            texts << list.Item(i);
        QCOMPARE(texts, remaining);
        // Qt's view would make a neighbouring item current when the current one is removed, so the
        // list has to clear that itself.
        QCOMPARE(list.ItemIndex(), -1);
        QVERIFY(list.selectedItems().isEmpty());
    }

    void clearingRemovesEverything()
    {
        ListFixture fixture({ u"a"_s, u"b"_s });
        fixture.list.SetItemIndex(1);
        fixture.list.Clear();
        QCOMPARE(fixture.list.Count(), 0);
        QCOMPARE(fixture.list.ItemIndex(), -1);
    }

    void foldsCaseTheTurkishWay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("dotted capital I") << u"İ"_s << u"i"_s;
        QTest::newRow("dotless capital I") << u"I"_s << u"ı"_s;
        QTest::newRow("small i stays") << u"i"_s << u"i"_s;
        QTest::newRow("small dotless i stays") << u"ı"_s << u"ı"_s;
        QTest::newRow("other Turkish capitals") << u"ŞĞÜÖÇ"_s << u"şğüöç"_s;
        QTest::newRow("a word") << u"IŞIK İÇİN"_s << u"ışık için"_s;
        QTest::newRow("Latin") << u"ABC xyz"_s << u"abc xyz"_s;
    }
    void foldsCaseTheTurkishWay()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(framework::foldCaseTurkish(text), folded);
    }

    void findsTheFirstItemStartingWithTheText_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<qsizetype>("found");
        // The numbers are positions in `Cities`, and -1 means no match.
        QTest::newRow("small letter finds capital") << u"a"_s << qsizetype(0);
        QTest::newRow("capital finds capital") << u"ANK"_s << qsizetype(0);
        QTest::newRow("dotless small finds dotless") << u"ıl"_s << qsizetype(1);
        QTest::newRow("dotless capital finds dotless small") << u"IL"_s << qsizetype(1);
        // "Iz" folds to "ız". That passes over ılgaz at 1 and matches Izmit, which folds to
        // "ızmit", at 3.
        QTest::newRow("dotless capital finds dotless capital") << u"Iz"_s << qsizetype(3);
        QTest::newRow("small i finds dotted capital") << u"ist"_s << qsizetype(2);
        // "izm" must not stop at Izmit, whose first letter folds to ı, and so goes on to izmir at
        // 4.
        QTest::newRow("small i skips dotless capital") << u"izm"_s << qsizetype(4);
        QTest::newRow("dotted capital finds small i") << u"İZMİR"_s << qsizetype(4);
        // Both Şile at 5 and şarköy at 6 start with ş; the lower position wins.
        QTest::newRow("first of several, not the next") << u"ş"_s << qsizetype(5);
        QTest::newRow("capital Ş") << u"ŞA"_s << qsizetype(6);
        QTest::newRow("nothing starts so") << u"x"_s << qsizetype(-1);
        QTest::newRow("longer than any item") << u"ankaralı"_s << qsizetype(-1);
        QTest::newRow("inside an item is no match") << u"kara"_s << qsizetype(-1);
    }
    void findsTheFirstItemStartingWithTheText()
    {
        QFETCH(QString, prefix);
        QFETCH(qsizetype, found);
        QCOMPARE(framework::firstItemStartingWith(Cities, prefix), found);
    }

    void typedCharactersAddUpUntilAPause_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QStringList>("searches");
        QTest::newRow("quick typing adds up")
            << QStringList { u"i"_s, u"z"_s, u"m"_s } << QList<qint64> { 1000, 1100, 1200 }
            << QStringList { u"i"_s, u"iz"_s, u"izm"_s };
        // A gap of 499 ms still extends the text, while the next row's gap of 500 ms starts a new
        // one.
        QTest::newRow("just under the pause still adds") << QStringList { u"a"_s,
            u"n"_s } << QList<qint64> { 1000, 1499 } << QStringList { u"a"_s, u"an"_s };
        QTest::newRow("the pause starts anew")
            << QStringList { u"a"_s, u"n"_s } << QList<qint64> { 1000, 1500 }
            << QStringList { u"a"_s, u"n"_s };
        // The "k" comes 800 ms after the first letter but 400 ms after the previous one, so it is
        // added. The last gap is 600 ms, which drops "ank" and begins with "ş".
        QTest::newRow("the pause counts from the last character")
            << QStringList { u"a"_s, u"n"_s, u"k"_s, u"ş"_s }
            << QList<qint64> { 1000, 1400, 1800, 2400 }
            << QStringList { u"a"_s, u"an"_s, u"ank"_s, u"ş"_s };
        // A repeated letter does not step to the next item with that initial, as some lists do; it
        // makes the two-letter search "şş".
        QTest::newRow("the same letter twice is one search") << QStringList { u"ş"_s,
            u"ş"_s } << QList<qint64> { 0, 50 } << QStringList { u"ş"_s, u"şş"_s };
    }
    void typedCharactersAddUpUntilAPause()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<qint64>, times);
        QFETCH(QStringList, searches);
        framework::TypeAheadBuffer buffer;
        QStringList seen;
        // The times are handed in, so pauses are tested without waiting.
        for (qsizetype i = 0; i < typed.size(); ++i)
            seen << buffer.type(typed.at(i), times.at(i));
        QCOMPARE(seen, searches);
    }

    void typingSelectsTheFirstMatchingItem_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("after");
        QTest::newRow("from nothing") << -1 << u"ist"_s << 2;
        // The search starts at the top and not behind the current item: with şarköy at 6 selected,
        // "ş" goes back to Şile at 5.
        QTest::newRow("before the current item") << 6 << u"ş"_s << 5;
        QTest::newRow("the current item itself") << 5 << u"ş"_s << 5;
        // Each letter searches at once: "İ" selects İstanbul at 2, and "İz" then moves on to izmir
        // at 4.
        QTest::newRow("capital dotted I") << -1 << u"İz"_s << 4;
        // "I" first selects ılgaz at 1, and "Iz" then selects Izmit at 3.
        QTest::newRow("capital dotless I") << 0 << u"Iz"_s << 3;
        QTest::newRow("no match keeps the selection") << 1 << u"xy"_s << 1;
    }
    void typingSelectsTheFirstMatchingItem()
    {
        QFETCH(int, selected);
        QFETCH(QString, keys);
        QFETCH(int, after);
        ListFixture fixture(Cities);
        fixture.list.SetItemIndex(selected);
        // The keys follow each other without a pause, so they are expected to add up to one search
        // text.
        typeInto(&fixture.list, keys);
        QCOMPARE(fixture.list.ItemIndex(), after);
    }

    void doubleClickRaisesOnDblClickThroughTheGuard()
    {
        ModalWatcher boxes;
        ListFixture fixture({ u"a"_s, u"b"_s });
        framework::TListBox& list = fixture.list;
        QList<QObject*> senders;
        // The handler throws after noting its sender, so the test sees both that it ran and what
        // became of its error.
        list.SetOnDblClick([&](QObject* sender) {
            senders << sender;
            throw framework::EMCIDeviceError(u"Dosya açılamadı"_s);
        });
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // Qt does not support exceptions passing through its event handlers. The list must
        // therefore catch the error before it returns to Qt.
        try {
            QTest::mouseDClick(
                list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        } catch (...) {
            QFAIL("an error escaped a double-click");
        }

        QCOMPARE(senders, QList<QObject*> { &list });
        QCOMPARE(boxes.seen, QStringList { u"ErrorBox: Dosya açılamadı."_s });
        // The double-clicked item is the selected one even though its handler failed.
        QCOMPARE(list.ItemIndex(), 1);
    }

    // Return and Delete run their handlers, with the list as sender and through the guard;
    // every other key keeps its work, the type-ahead search among them.
    void keysRunTheirHandlers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("ran");
        QTest::addColumn<int>("selectedAfter");
        const int none = Qt::NoModifier;
        QTest::newRow("return") << int(Qt::Key_Return) << none << QStringList { u"return"_s } << 1;
        QTest::newRow("keypad enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringList { u"return"_s } << 1;
        QTest::newRow("delete") << int(Qt::Key_Delete) << none << QStringList { u"delete"_s } << 1;
        // Only the bare Delete key counts; with Shift held the handler must not run.
        QTest::newRow("shift+delete is not delete")
            << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << QStringList {} << 1;
        QTest::newRow("down still moves") << int(Qt::Key_Down) << none << QStringList {} << 2;
    }
    void keysRunTheirHandlers()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, ran);
        QFETCH(int, selectedAfter);
        ModalWatcher boxes;
        ListFixture fixture(Cities);
        framework::TListBox& list = fixture.list;
        list.SetItemIndex(1);
        QStringList handled;
        // This handler throws and the one for Delete does not, so the error box is expected in the
        // two rows that run "return" and in no other.
        list.SetOnReturnKey([&](QObject* sender) {
            QCOMPARE(sender, &list);
            handled << u"return"_s;
            throw framework::EMCIDeviceError(u"Dosya açılamadı"_s);
        });
        list.SetOnDeleteKey([&](QObject* sender) {
            QCOMPARE(sender, &list);
            handled << u"delete"_s;
        });
        try {
            QTest::keyClick(&list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } catch (...) {
            QFAIL("an error escaped a key press");
        }
        QCOMPARE(handled, ran);
        QCOMPARE(boxes.seen,
            ran == QStringList { u"return"_s } ? QStringList { u"ErrorBox: Dosya açılamadı."_s }
                                               : QStringList {});
        QCOMPARE(list.ItemIndex(), selectedAfter);

        // Typing must still search after the earlier key: "ş" selects 5 and "şa" then selects 6,
        // whichever row was selected before.
        typeInto(&list, u"şa"_s);
        QCOMPARE(list.ItemIndex(), 6);
    }

    // The list box of the platform never loses its selection by a click and answers only
    // the left button: Qt's item view would clear, toggle or move it.
    void mouseActions_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<MouseAction>("action");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("doubleClicks");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        QTest::newRow("click selects")
            << 0 << MouseAction { false, Qt::LeftButton, {}, 2 } << 2 << 0;
        QTest::newRow("click on the selected item keeps it")
            << 1 << MouseAction { false, Qt::LeftButton, {}, 1 } << 1 << 0;
        QTest::newRow("click in the blank area keeps the selection")
            << 1 << MouseAction { false, Qt::LeftButton, {}, -1 } << 1 << 0;
        QTest::newRow("click in the blank area selects nothing")
            << -1 << MouseAction { false, Qt::LeftButton, {}, -1 } << -1 << 0;
        // In Qt, Ctrl with a click on a selected item can toggle it off; here the modifier must
        // make no difference.
        QTest::newRow("ctrl+click on the selected item keeps it")
            << 1 << MouseAction { false, Qt::LeftButton, ctrl, 1 } << 1 << 0;
        QTest::newRow("ctrl+click on another item selects it")
            << 1 << MouseAction { false, Qt::LeftButton, ctrl, 2 } << 2 << 0;
        // Shift must not extend a range from item 0 to item 2; the selection check below expects
        // the clicked item alone to be current.
        QTest::newRow("shift+click selects one item")
            << 0 << MouseAction { false, Qt::LeftButton, shift, 2 } << 2 << 0;
        QTest::newRow("right click selects nothing")
            << 0 << MouseAction { false, Qt::RightButton, {}, 2 } << 0 << 0;
        QTest::newRow("middle click selects nothing")
            << -1 << MouseAction { false, Qt::MiddleButton, {}, 1 } << -1 << 0;
        QTest::newRow("double-click selects and runs the handler")
            << 0 << MouseAction { true, Qt::LeftButton, {}, 1 } << 1 << 1;
        // The blank area has no item of its own, so the handler runs once for item 2, which stays
        // selected.
        QTest::newRow("double-click in the blank area runs it on the selection")
            << 2 << MouseAction { true, Qt::LeftButton, {}, -1 } << 2 << 1;
        QTest::newRow("ctrl+double-click on the selected item keeps it")
            << 1 << MouseAction { true, Qt::LeftButton, ctrl, 1 } << 1 << 1;
        // The right button neither moves the selection from 0 nor runs the handler, even though
        // the pointer is on item 1.
        QTest::newRow("right double-click does nothing")
            << 0 << MouseAction { true, Qt::RightButton, {}, 1 } << 0 << 0;
    }

    void mouseActions()
    {
        QFETCH(int, before);
        QFETCH(MouseAction, action);
        QFETCH(int, after);
        QFETCH(int, doubleClicks);
        ListFixture fixture({ u"a"_s, u"b"_s, u"c"_s });
        framework::TListBox& list = fixture.list;
        // The list must be laid out on the screen before item rectangles are turned into mouse
        // positions.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.SetItemIndex(before);
        int runs = 0;
        // Counts the runs, so a double-click that raised the handler twice would fail as well.
        list.SetOnDblClick([&](QObject*) { ++runs; });

        const QPoint point = pointOf(list, action.target);
        if (action.doubleClick)
            QTest::mouseDClick(list.viewport(), action.button, action.modifiers, point);
        else
            QTest::mouseClick(list.viewport(), action.button, action.modifiers, point);

        QCOMPARE(list.ItemIndex(), after);
        QCOMPARE(runs, doubleClicks);
    }

    void longTextsAreCutAtTheEdgeAndShownInFullAsTooltip()
    {
        // The 300 letters in the middle make the text far wider than the fixture's 200 pixels.
        const QString deep = u"/home/kullanıcı/Müzik/"_s + QString(300, u'a') + u"/parça.wav"_s;
        ListFixture fixture({ deep });
        framework::TListBox& list = fixture.list;
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // A text that does not fit must not bring up a horizontal scroll bar; the full path is
        // available from the tooltip instead.
        QVERIFY(!list.horizontalScrollBar()->isVisible());
        QCOMPARE(list.item(0)->toolTip(), deep);
    }

private:
    // A member, so it outlives the fixtures, which are local to their tests. The title given in
    // `initTestCase()` therefore holds for the whole run.
    framework::TApplication m_application;
};

} // namespace test

// Creates the QApplication before the test object, which is needed because the object's
// application member and the widgets are built on it.
QTEST_MAIN(test::ListBoxTest)
#include "ListBoxTest.moc"
