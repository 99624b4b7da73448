// The real program under a real window manager on a private X server, with a real mouse:
// what the window manager makes of its windows and boxes, and what clicks do.
#include "PlayerLaunch.h"
#include "WindowManagerProbe.h"
#include "X11Driver.h"
#include "support/MediaFiles.h"
#include "support/PlayerSession.h"
#include "support/PrivateWindowManager.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Title = test::playerTitle();
const QString AboutTitle = u"Hakkımızda"_s;
const QString HelpTitle = u"Yardım"_s;

// The centre of a speed button whose top-left corner is at `left`, `top`.
QPoint button(int left, int top)
{
    return { left + 15, top + 15 };
}

bool hasMaximise(const QStringList& actions)
{
    return actions.contains(u"_NET_WM_ACTION_MAXIMIZE_HORZ"_s)
        || actions.contains(u"_NET_WM_ACTION_MAXIMIZE_VERT"_s);
}

// How far the centre of `frame` lies from the centre of `screen`, in pixels on either axis.
int offCentre(const QRect& frame, QSize screen)
{
    const QPoint off = frame.center() - QRect(QPoint(), screen).center();
    return std::max(std::abs(off.x()), std::abs(off.y()));
}

// A picture of `area` has mostly this colour: every sampled pixel within a margin of it.
bool isMostly(const QImage& picture, QColor colour)
{
    if (picture.isNull())
        return false;
    int matching = 0;
    int sampled = 0;
    for (int y = 4; y < picture.height() - 4; y += 8) {
        for (int x = 4; x < picture.width() - 4; x += 8) {
            const QColor pixel = picture.pixelColor(x, y);
            ++sampled;
            if (std::abs(pixel.red() - colour.red()) < 60
                && std::abs(pixel.green() - colour.green()) < 60
                && std::abs(pixel.blue() - colour.blue()) < 60)
                ++matching;
        }
    }
    return sampled > 0 && matching * 10 >= sampled * 9;
}

} // namespace

class WindowManagerSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_session.failure().isEmpty(), qPrintable(m_session.failure()));
        QVERIFY(m_manager.isManaging());
        QVERIFY(m_probe.isConnected());
        QVERIFY(test::writeToneWave(m_session.homeFile(u"ton.wav"_s), 20'000));
    }

    void cleanup()
    {
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished(10'000);
        }
    }

    // Before any window exists the start-up message is a dialog of its own, centred on the
    // screen with its frame, that cannot be maximised or resized.
    void theStartUpMessageIsACentredDialog()
    {
        const QString message = startAndFindTheMessage();
        QVERIFY(!message.isEmpty());
        QVERIFY(m_probe.atoms(message, "_NET_WM_WINDOW_TYPE")
                    .startsWith(u"_NET_WM_WINDOW_TYPE_DIALOG"_s));
        const QStringList actions = m_probe.atoms(message, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY(!hasMaximise(actions));
        QVERIFY(!actions.contains(u"_NET_WM_ACTION_RESIZE"_s));
        QTRY_VERIFY(!m_probe.frameExtents(message).isNull());
        QTRY_VERIFY2(offCentre(framed(message), m_probe.screenSize()) <= 1,
            qPrintable(describe(framed(message))));
        m_x.key(message, u"Return"_s);
        QVERIFY(playerWindowShown());
    }

    // A modal box is a dialog of the window it was opened from: it goes when that window is
    // minimised, even by the box's own minimise button, and comes back on top with it.
    void aBoxGoesAndComesWithThePlayerWindow()
    {
        QVERIFY(startAndDismissTheMessage());
        const QRect client = m_probe.clientArea(m_window);
        m_pointer.click(client.topLeft() + QPoint(184 + 28, 176 + 28)); // the About picture
        QTRY_COMPARE_WITH_TIMEOUT(m_x.visibleWindows(AboutTitle).size(), 1, 10'000);
        const QString about = m_x.visibleWindows(AboutTitle).constFirst();

        QCOMPARE(m_probe.windowIn(about, "WM_TRANSIENT_FOR"), m_window);
        QVERIFY(m_probe.atoms(about, "_NET_WM_WINDOW_TYPE")
                    .startsWith(u"_NET_WM_WINDOW_TYPE_DIALOG"_s));
        const QStringList actions = m_probe.atoms(about, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY(!hasMaximise(actions));
        QVERIFY(!actions.contains(u"_NET_WM_ACTION_RESIZE"_s));
        QTRY_VERIFY2(offCentre(framed(about), m_probe.screenSize()) <= 1,
            qPrintable(describe(framed(about))));

        m_probe.minimise(about);
        QTRY_COMPARE_WITH_TIMEOUT(m_probe.wmState(about), 3, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(m_probe.wmState(m_window), 3, 10'000);
        m_probe.activate(m_window);
        QTRY_COMPARE_WITH_TIMEOUT(m_probe.wmState(m_window), 1, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(m_probe.wmState(about), 1, 10'000);
        const QStringList stack = m_probe.stacking();
        QVERIFY(stack.indexOf(about) > stack.indexOf(m_window));

        // Moved, closed and opened again, it keeps the place it was moved to.
        m_x.move(about, QPoint(40, 60));
        QTRY_COMPARE_WITH_TIMEOUT(m_probe.clientArea(about).topLeft(), QPoint(40, 60), 10'000);
        const QRect moved = m_probe.clientArea(about);
        m_x.key(about, u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_x.visibleWindows(AboutTitle).isEmpty(), 10'000);
        m_pointer.click(client.topLeft() + QPoint(184 + 28, 176 + 28));
        QTRY_COMPARE_WITH_TIMEOUT(m_x.visibleWindows(AboutTitle).size(), 1, 10'000);
        QCOMPARE(m_probe.clientArea(m_x.visibleWindows(AboutTitle).constFirst()), moved);
        m_x.key(m_x.visibleWindows(AboutTitle).constFirst(), u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_x.visibleWindows(AboutTitle).isEmpty(), 10'000);

        // An error box too: a double-click in the empty play list.
        m_pointer.click(client.topLeft() + QPoint(460, 200), 1, 2);
        QTRY_COMPARE_WITH_TIMEOUT(test::boxesOver(m_x, m_window).size(), 1, 10'000);
        const QString error = test::boxesOver(m_x, m_window).constFirst();
        QCOMPARE(m_probe.windowIn(error, "WM_TRANSIENT_FOR"), m_window);
        QVERIFY(m_probe.atoms(error, "_NET_WM_WINDOW_TYPE")
                    .startsWith(u"_NET_WM_WINDOW_TYPE_DIALOG"_s));
        QVERIFY(!hasMaximise(m_probe.atoms(error, "_NET_WM_ALLOWED_ACTIONS")));
        m_x.key(error, u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(test::boxesOver(m_x, m_window).isEmpty(), 10'000);
    }

    // The fixed border: maximise gives the work area, restore the designed size at its
    // place, and a resize of the border is undone, where the help window's is not.
    void maximiseWorksButTheBorderIsFixed()
    {
        QVERIFY(startAndDismissTheMessage());
        QVERIFY(hasMaximise(m_probe.atoms(m_window, "_NET_WM_ALLOWED_ACTIONS")));
        const QRect normal = m_probe.clientArea(m_window);
        QCOMPARE(normal.size(), test::PlayerClientSize);

        // A double-click on the title bar, the window manager's maximise.
        const QMargins frame = m_probe.frameExtents(m_window);
        m_pointer.click(normal.topLeft() + QPoint(normal.width() / 2, -frame.top() / 2), 1, 2);
        const QRect workArea = m_probe.workArea();
        QTRY_COMPARE_WITH_TIMEOUT(framed(m_window), workArea, 10'000);
        QTest::qWait(500); // an undone drag would shrink it back from the event loop
        QCOMPARE(framed(m_window), workArea);
        QVERIFY(
            m_probe.atoms(m_window, "_NET_WM_STATE").contains(u"_NET_WM_STATE_MAXIMIZED_VERT"_s));
        // The status bar along the new bottom edge; the play list where it was.
        const QRect maximised = m_probe.clientArea(m_window);
        const QImage bottom = m_probe.grab(
            QRect(maximised.left() + 2, maximised.bottom() - 16, maximised.width() - 4, 14));
        QVERIFY(!isMostly(bottom, QColor(0, 0, 0)));
        QVERIFY(
            isMostly(m_probe.grab(QRect(maximised.topLeft() + QPoint(330, 60), QSize(260, 200))),
                QColor(255, 255, 255)));

        const QRect titleBar(
            maximised.topLeft() - QPoint(0, frame.top()), QSize(maximised.width(), frame.top()));
        m_pointer.click(titleBar.center(), 1, 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_probe.clientArea(m_window), normal, 10'000);

        m_probe.requestSize(m_window, QSize(800, 600));
        QTest::qWait(500);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_probe.clientArea(m_window).size(), test::PlayerClientSize, 10'000);

        m_pointer.click(normal.topLeft() + button(168, 104));
        QTRY_COMPARE_WITH_TIMEOUT(m_x.visibleWindows(HelpTitle).size(), 1, 30'000);
        const QString help = m_x.visibleWindows(HelpTitle).constFirst();
        m_probe.requestSize(help, QSize(800, 600));
        QTRY_COMPARE_WITH_TIMEOUT(m_probe.clientArea(help).size(), QSize(800, 600), 10'000);
    }

    // Real clicks on the play list: the blank area, Ctrl and the right button leave the
    // selection as it is, so the selected track plays and no error box comes.
    void thePlayListAnswersOnlyTheLeftButton()
    {
        QVERIFY(startAndDismissTheMessage());
        QVERIFY(test::addThroughOpenDialog(m_x, m_window, m_session.homeFile(u"ton.wav"_s)));
        // The next status tick enables the transport buttons, Stop among them: the track may
        // start playing (the media engine is up) before it has.
        QTest::qWait(800);
        const QPoint list = m_probe.clientArea(m_window).topLeft() + QPoint(320, 32);
        const QPoint item = list + QPoint(100, 8);
        const QPoint blank = list + QPoint(100, 200);

        m_pointer.click(blank);
        m_pointer.click(blank, 1, 2);
        QTRY_VERIFY_WITH_TIMEOUT(plays(), 10'000);
        QVERIFY(test::boxesOver(m_x, m_window).isEmpty());
        stop();

        // Each click a second after the one before, so that no two make a double-click.
        m_pointer.click(item, 3, 2);
        QTest::qWait(1'000);
        QVERIFY2(!plays(), "a right double-click played");
        m_pointer.click(item, 1, 1, { u"ctrl"_s });
        QTest::qWait(1'000);
        m_pointer.click(item, 1, 1, { u"shift"_s });
        QTest::qWait(1'000);
        QVERIFY(!plays());
        QVERIFY(test::boxesOver(m_x, m_window).isEmpty());
        m_pointer.click(m_probe.clientArea(m_window).topLeft() + button(8, 104)); // play
        QTRY_VERIFY_WITH_TIMEOUT(plays(), 10'000);
        QVERIFY(test::boxesOver(m_x, m_window).isEmpty());
    }

    // A video draws inside the play list, the list shows again once it stops, and the
    // elapsed time and the title go on repainting for the track after it.
    void videoStaysInsideTheListAndTheDisplayGoesOn()
    {
        const QString film = m_session.homeFile(u"klip.avi"_s);
        // Ten seconds of red pictures with a tone, so that the picture is easy to find.
        const QString pipeline = u"videotestsrc pattern=red num-buffers=250 ! "
                                 "video/x-raw,width=160,height=120,framerate=25/1 ! jpegenc ! "
                                 "queue ! mux. audiotestsrc num-buffers=430 ! audioconvert ! "
                                 "queue ! mux. avimux name=mux ! filesink location="_s
            + film;
        QProcess encoder;
        encoder.start(u"gst-launch-1.0"_s, QStringList { u"-q"_s } + pipeline.split(u' '));
        QVERIFY(encoder.waitForFinished(30'000));
        QCOMPARE(encoder.exitCode(), 0);

        QVERIFY(startAndDismissTheMessage());
        QVERIFY(test::addThroughOpenDialog(m_x, m_window, film));
        const QPoint origin = m_probe.clientArea(m_window).topLeft();
        // The middle of the list, where the picture lies whatever its aspect ratio.
        const QRect listInside(origin + QPoint(340, 150), QSize(240, 90));
        QTest::qWait(800); // the status tick enables the play button
        m_probe.watchForNewWindows();
        m_pointer.click(origin + button(8, 104));
        QTRY_VERIFY_WITH_TIMEOUT(isMostly(m_probe.grab(listInside), QColor(255, 0, 0)), 10'000);
        // Nothing of the video outside the list, and no window of its own, not even for a
        // moment before the pictures found the list.
        QVERIFY(!isMostly(
            m_probe.grab(QRect(origin + QPoint(10, 150), QSize(150, 200))), QColor(255, 0, 0)));
        QCOMPARE(m_probe.newWindows(), QStringList());

        stop();
        QTRY_VERIFY_WITH_TIMEOUT(isMostly(m_probe.grab(listInside), QColor(255, 255, 255)), 10'000);

        // A sound track after it: the elapsed time and the title change on the screen.
        QVERIFY(test::addThroughOpenDialog(m_x, m_window, m_session.homeFile(u"ton.wav"_s)));
        QTest::qWait(800);
        m_pointer.click(origin + button(8, 104));
        QTRY_VERIFY_WITH_TIMEOUT(plays(), 10'000);
        const QRect elapsed(origin + QPoint(24, 3), QSize(60, 24));
        const QRect title(origin + QPoint(106, 5), QSize(198, 22));
        for (const QRect& label : { elapsed, title }) {
            const QImage first = m_probe.grab(label);
            QTRY_VERIFY_WITH_TIMEOUT(m_probe.grab(label) != first, 5'000);
            const QImage second = m_probe.grab(label);
            QTRY_VERIFY_WITH_TIMEOUT(m_probe.grab(label) != second, 5'000);
        }
    }

private:
    QString startAndFindTheMessage()
    {
        if (!test::startPlayer(m_player, m_session))
            return {};
        if (!QTest::qWaitFor([this] { return m_x.visibleWindows(Title).size() == 1; }, 20'000))
            return {};
        return m_x.visibleWindows(Title).constFirst();
    }

    bool startAndDismissTheMessage()
    {
        const QString message = startAndFindTheMessage();
        if (message.isEmpty())
            return false;
        if (!QTest::qWaitFor([&] { return !m_probe.frameExtents(message).isNull(); }, 10'000))
            return false;
        m_x.key(message, u"Return"_s);
        return playerWindowShown();
    }

    bool playerWindowShown()
    {
        return QTest::qWaitFor([this] { return test::findPlayerWindow(m_x, m_window); }, 10'000)
            && QTest::qWaitFor([this] { return !m_probe.frameExtents(m_window).isNull(); }, 10'000);
    }

    static QString describe(const QRect& frame)
    {
        return u"frame at %1,%2 sized %3x%4"_s.arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height());
    }

    QRect framed(const QString& window)
    {
        return m_probe.clientArea(window).marginsAdded(m_probe.frameExtents(window));
    }

    void stop()
    {
        m_pointer.click(m_probe.clientArea(m_window).topLeft() + button(136, 104));
        QTRY_VERIFY_WITH_TIMEOUT(!plays(), 10'000);
    }

    bool plays() const { return m_session.playsIntoTheSink(); }

    test::PlayerSession m_session;
    test::PrivateWindowManager m_manager { m_session.display() };
    test::WindowManagerProbe m_probe { m_session.display() };
    test::X11Driver m_x { m_session.display() };
    test::Pointer m_pointer { m_session.display() };
    QProcess m_player;
    QString m_window;
};

QTEST_GUILESS_MAIN(WindowManagerSessionTest)
#include "WindowManagerSessionTest.moc"
