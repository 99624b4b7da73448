// The player on the desktop's media-player interface, over a private session bus: commands
// sent with gdbus, as a media-key daemon sends them, and properties read with QtDBus.
#include "PlayerFixture.h"
#include "support/PrivateSessionBus.h"

#include "desktop/CommandCall.h"
#include "desktop/MprisService.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "framework/EventGuard.h"
#include "framework/ListBox.h"
#include "framework/MessageDialog.h"
#include "framework/SpeedButton.h"
#include "framework/Timer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString ServiceName = u"org.mpris.MediaPlayer2.ezgivar"_s;
const QString ObjectPath = u"/org/mpris/MediaPlayer2"_s;
const QString PlayerInterface = u"org.mpris.MediaPlayer2.Player"_s;
const QString RootInterface = u"org.mpris.MediaPlayer2"_s;
// With three entries the second item has a neighbour on either side, so Next and Previous both
// have somewhere to go from it. The names hold Turkish letters, which shows up as percent-encoding
// in the metadata test.
const QStringList ThreeTracks { u"/müzik/bir.mp3"_s, u"/müzik/iki.wav"_s, u"/müzik/üç.mid"_s };

// A bus value as plain Qt values: variants unwrapped, nested maps out of their bus arguments.
QVariant plain(const QVariant& value)
{
    // Calls itself on the unwrapped value, so a variant inside a variant, or a map inside a
    // variant, is taken down to its plain content as well.
    if (value.canConvert<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    // A map can arrive in two forms: still marshalled as a QDBusArgument, or already a
    // QVariantMap. Both end up in the same variable so that the loop below treats them alike; any
    // other type goes back as it came.
    QVariantMap map;
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        map = qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    else if (value.userType() == QMetaType::QVariantMap)
        map = value.toMap();
    else
        return value;
    // Entries are replaced in place through the reference. In a PropertiesChanged map, for
    // example, the Metadata entry is itself a map, and this recursion is what lets a test read
    // xesam:title from it with a plain toMap().
    for (QVariant& entry : map)
        entry = plain(entry);
    return map;
}

// Records the PropertiesChanged signals of the player interface.
class PropertiesChangedRecorder : public QObject
{
    Q_OBJECT
public:
    // One entry for each signal, in the order of arrival. Tests remove an entry with takeFirst()
    // once they have checked it, so a size of 1 at the next check means exactly one new signal.
    QList<QVariantMap> changes;

public Q_SLOTS:
    // PropertiesChanged is one signal shared by the object's interfaces, with the interface name
    // as its first argument, hence the filter. The parameter types must agree with the SLOT() text
    // in the connect call, which is matched as a string at run time. The list of invalidated names
    // is not recorded.
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        if (interface == PlayerInterface)
            changes << plain(properties).toMap();
    }
};

// The player's windows on fake services, put on the bus as the program puts them.
struct PlayerOnBus
{
    explicit PlayerOnBus(const QDBusConnection& bus)
        : service(desktop::MprisService::start(*Form1, bus))
    { }
    // The status tick as its timer runs it, with whatever follows it.
    void timedStatusTick() { Form1->Timer1->Fire(); }

    // Declared before the service so that it is constructed first: the service's initialiser
    // dereferences Form1, which has to point to a live window by then. Members go in reverse
    // order, so the fixture is destroyed after the pointer below.
    test::PlayerFixture player;
    // Not deleted here. The first test checks that the name leaves the bus once this struct has
    // gone out of scope. It is null when the service could not start.
    desktop::MprisService* service;
};

} // namespace

class MprisTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The order matters: the bus must be running before its address can be used. The player
        // and the client get a connection each, so the calls and signals between them travel over
        // the bus although both live in this process.
        m_bus = std::make_unique<test::PrivateSessionBus>();
        QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->failure()));
        m_playerBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus->address(), u"ezgivar-player"_s));
        m_clientBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus->address(), u"ezgivar-client"_s));
        QVERIFY(m_playerBus->isConnected());
        QVERIFY(m_clientBus->isConnected());
    }

    void cleanupTestCase()
    {
        // The QDBusConnection objects go first, because Qt keeps a connection open for as long as
        // an object still refers to it. The named connections are then closed, and the bus they
        // were attached to is stopped last.
        m_playerBus.reset();
        m_clientBus.reset();
        QDBusConnection::disconnectFromBus(u"ezgivar-player"_s);
        QDBusConnection::disconnectFromBus(u"ezgivar-client"_s);
        m_bus.reset();
    }

    void thePlayerIsOnTheBusUnderItsNameWhileItsWindowLives()
    {
        {
            PlayerOnBus onBus(*m_playerBus);
            QVERIFY(onBus.service);
            QVERIFY(isOnBus(ServiceName));
            QCOMPARE(property(RootInterface, u"Identity"_s), QVariant(u"Ezgivar"_s));
            QCOMPARE(property(RootInterface, u"DesktopEntry"_s), QVariant(u"ezgivar"_s));
            QCOMPARE(property(PlayerInterface, u"CanControl"_s), QVariant(true));
        }
        // Giving up the name involves the bus daemon, so the check is retried for a while instead
        // of being made once.
        QTRY_VERIFY(!isOnBus(ServiceName));
    }

    void aSecondPlayerTakesAnInstanceName()
    {
        // The client holds the usual name before the player starts, so the player finds it taken.
        QVERIFY(m_clientBus->registerService(ServiceName));
        {
            PlayerOnBus onBus(*m_playerBus);
            QVERIFY(onBus.service);
            // The player runs inside the test process, so the process id in its name is this
            // process's own. With id 4242 the name would end in ".instance4242".
            QVERIFY(isOnBus(ServiceName + u".instance"_s
                + QString::number(QCoreApplication::applicationPid())));
        }
        // Handed back so that the players of the following tests find the usual name free again.
        QVERIFY(m_clientBus->unregisterService(ServiceName));
    }

    void withoutASessionBusThePlayerStaysOff()
    {
        test::PlayerFixture player;
        // From here on a warning of any text fails the test, so start() has to return null
        // quietly. The fixture is built before this line, and its own construction is not covered.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        // Constructing a QDBusConnection from a name that was never connected gives a disconnected
        // object, which stands for a desktop with no session bus.
        QVERIFY(!desktop::MprisService::start(*Form1, QDBusConnection(u"no-such-bus"_s)));
    }

    // Each row names a starting state, the method to call and the exact entries the fake media log
    // must gain from it. An empty list means the command must leave playback as it is.
    void transportCommandsRunThePlayersOwnCommands_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("log");
        // Going to another item is three steps in a fixed order: the open medium is closed, the
        // new one is opened, and then it plays. From a stopped player the close is missing, as the
        // PlayPause and Play rows show.
        const QStringList playSecond { u"close /müzik/bir.mp3"_s, u"open /müzik/iki.wav"_s,
            u"play"_s };
        QTest::newRow("Next on a three-item list plays the second item")
            << u"playing the first"_s << u"Next"_s << playSecond;
        QTest::newRow("Previous plays the item before")
            << u"playing the second"_s << u"Previous"_s
            << QStringList { u"close /müzik/iki.wav"_s, u"open /müzik/bir.mp3"_s, u"play"_s };
        QTest::newRow("PlayPause while stopped plays the selected item")
            << u"first selected"_s << u"PlayPause"_s
            << QStringList { u"open /müzik/bir.mp3"_s, u"play"_s };
        QTest::newRow("PlayPause while playing pauses")
            << u"playing the first"_s << u"PlayPause"_s << QStringList { u"pause"_s };
        QTest::newRow("PlayPause while paused resumes")
            << u"paused"_s << u"PlayPause"_s << QStringList { u"resume"_s };
        QTest::newRow("Play while stopped plays the selected item")
            << u"first selected"_s << u"Play"_s
            << QStringList { u"open /müzik/bir.mp3"_s, u"play"_s };
        QTest::newRow("Play while paused resumes")
            << u"paused"_s << u"Play"_s << QStringList { u"resume"_s };
        // Play and Pause are not toggles, unlike PlayPause: Play on a playing medium and Pause on
        // a paused one leave the log empty.
        QTest::newRow("Play while playing leaves it playing")
            << u"playing the first"_s << u"Play"_s << QStringList {};
        QTest::newRow("Pause while playing pauses")
            << u"playing the first"_s << u"Pause"_s << QStringList { u"pause"_s };
        QTest::newRow("Pause while paused leaves it paused")
            << u"paused"_s << u"Pause"_s << QStringList {};
        QTest::newRow("Stop closes the medium")
            << u"playing the first"_s << u"Stop"_s << QStringList { u"close /müzik/bir.mp3"_s };
    }
    void transportCommandsRunThePlayersOwnCommands()
    {
        QFETCH(QString, state);
        QFETCH(QString, method);
        QFETCH(QStringList, log);
        PlayerOnBus onBus(*m_playerBus);
        test::PlayerFixture& player = onBus.player;
        player.addItems(ThreeTracks);
        // Selecting an item without playing it gives the stopped state with something to play. The
        // paused state is reached from the playing one through the pause button's own handler.
        if (state == u"first selected"_s) {
            Form1->ListBox1->SetItemIndex(0);
        } else if (state == u"playing the second"_s) {
            player.play(1);
        } else {
            player.play(0);
            if (state == u"paused"_s)
                player.click(&TForm1::SpeedButton3Click);
        }
        // Drops the entries made while setting up the state, so that the comparison sees the
        // command's own entries and no others.
        player.media.log.clear();

        QVERIFY(callOverGdbus(PlayerInterface + u'.' + method));
        // An empty expected log would match at once, before a late command had a chance to run.
        // The wait gives such a command time to show itself.
        if (log.isEmpty())
            QTest::qWait(200);
        // Retried, so the test does not depend on the command having finished by the time gdbus
        // has its answer.
        QTRY_COMPARE(player.media.log, log);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    void playPauseOnAnEmptyListShowsTheListIndexErrorOnce()
    {
        PlayerOnBus onBus(*m_playerBus);
        onBus.player.statusTick();
        QVERIFY(callOverGdbus(PlayerInterface + u".PlayPause"_s));
        QStringList errors;
        // QTRY_VERIFY evaluates its condition repeatedly, and takeErrors() hands an error out
        // once. The errors are therefore gathered in a list that outlives the single attempt;
        // otherwise the text would be lost before the comparison.
        const auto collect = [&] {
            errors += onBus.player.modals.takeErrors();
            return !errors.isEmpty();
        };
        QTRY_VERIFY(collect());
        // With an empty list nothing is selected, and the index reported is the -1 that stands for
        // no selection.
        QCOMPARE(errors, QStringList { u"List index out of bounds (-1)"_s });
        // Leaves time for a second box. The error has already been taken, so whatever takeErrors()
        // returns after this wait would be a repeat.
        QTest::qWait(200);
        QVERIFY(onBus.player.modals.takeErrors().isEmpty());
        QVERIFY(onBus.player.media.log.isEmpty());
    }

    void statusAndMetadataDescribeTheOpenMedium()
    {
        PlayerOnBus onBus(*m_playerBus);
        test::PlayerFixture& player = onBus.player;
        player.addItems(ThreeTracks);
        QCOMPARE(property(PlayerInterface, u"PlaybackStatus"_s), QVariant(u"Stopped"_s));
        QCOMPARE(metadata(), noTrack());

        player.play(2);
        player.media.current()->advanceBy(1250);
        QCOMPARE(property(PlayerInterface, u"PlaybackStatus"_s), QVariant(u"Playing"_s));
        const QVariantMap playing = metadata();
        // The path is percent-encoded as UTF-8: ü becomes %C3%BC and ç becomes %C3%A7, so "üç.mid"
        // ends the address as "%C3%BC%C3%A7.mid". The title keeps the plain letters.
        QCOMPARE(playing.value(u"xesam:url"_s), QVariant(u"file:///m%C3%BCzik/%C3%BC%C3%A7.mid"_s));
        QCOMPARE(playing.value(u"xesam:title"_s), QVariant(u"üç.mid"_s));
        QCOMPARE(playing.value(u"mpris:length"_s), QVariant(qlonglong(3'000'000)));
        const QString trackId = playing.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path();
        QVERIFY2(trackId.startsWith(u"/ezgivar/track/"_s), qPrintable(trackId));
        // MPRIS counts time in microseconds. The fake medium was advanced by 1250 milliseconds,
        // and 1250 × 1000 gives 1,250,000. The length of 3,000,000 above is likewise three
        // seconds.
        QCOMPARE(property(PlayerInterface, u"Position"_s), QVariant(qlonglong(1'250'000)));

        player.click(&TForm1::SpeedButton3Click);
        QCOMPARE(property(PlayerInterface, u"PlaybackStatus"_s), QVariant(u"Paused"_s));
        // Compares the whole map with the one read while playing, track id included: pausing must
        // not make clients think a different track is open.
        QCOMPARE(metadata(), playing);

        player.click(&TForm1::SpeedButton2Click);
        QCOMPARE(property(PlayerInterface, u"PlaybackStatus"_s), QVariant(u"Stopped"_s));
        QCOMPARE(metadata(), noTrack());
    }

    void abilitiesFollowTheTransportButtons()
    {
        PlayerOnBus onBus(*m_playerBus);
        onBus.player.statusTick();
        // All four abilities are read in both halves, first on the empty list and then with three
        // items in it, so one that stayed fixed at either value would fail.
        for (const QString& name :
            { u"CanGoNext"_s, u"CanGoPrevious"_s, u"CanPlay"_s, u"CanPause"_s })
            QCOMPARE(property(PlayerInterface, name), QVariant(false));
        onBus.player.addItems(ThreeTracks);
        for (const QString& name :
            { u"CanGoNext"_s, u"CanGoPrevious"_s, u"CanPlay"_s, u"CanPause"_s })
            QCOMPARE(property(PlayerInterface, name), QVariant(true));
    }

    void changesAreAnnouncedAfterACommandAndAfterTheStatusTick()
    {
        PlayerOnBus onBus(*m_playerBus);
        test::PlayerFixture& player = onBus.player;
        // Declared after the player, so it is destroyed first; Qt drops the signal connection when
        // the receiver goes.
        PropertiesChangedRecorder recorder;
        QVERIFY(m_clientBus->connect(ServiceName, ObjectPath, u"org.freedesktop.DBus.Properties"_s,
            u"PropertiesChanged"_s, &recorder, SLOT(changed(QString, QVariantMap, QStringList))));
        onBus.timedStatusTick();
        QTRY_COMPARE(recorder.changes.size(), 1);
        // The comparison covers the whole map: the first announcement holds the four abilities and
        // nothing else, since playback status and metadata have not changed from the stopped,
        // empty state.
        QCOMPARE(recorder.changes.takeFirst(),
            (QVariantMap { { u"CanPlay"_s, false }, { u"CanPause"_s, false },
                { u"CanGoNext"_s, false }, { u"CanGoPrevious"_s, false } }));

        player.addItems(ThreeTracks);
        Form1->ListBox1->SetItemIndex(0);
        QVERIFY(callOverGdbus(PlayerInterface + u".PlayPause"_s));
        // One command gives one signal. The new status, the new metadata and the abilities gained
        // by filling the list arrive together instead of one by one.
        QTRY_COMPARE(recorder.changes.size(), 1);
        QVariantMap changed = recorder.changes.takeFirst();
        QCOMPARE(changed.value(u"PlaybackStatus"_s), QVariant(u"Playing"_s));
        QCOMPARE(
            changed.value(u"Metadata"_s).toMap().value(u"xesam:title"_s), QVariant(u"bir.mp3"_s));
        QCOMPARE(changed.value(u"CanGoNext"_s), QVariant(true));

        // The status tick goes on to the next item at the end of a track.
        player.media.current()->finish();
        onBus.timedStatusTick();
        QTRY_COMPARE(recorder.changes.size(), 1);
        changed = recorder.changes.takeFirst();
        // The player is still playing and its abilities are the same as before, so moving from the
        // first item to the second announces Metadata alone.
        QCOMPARE(changed.keys(), QStringList { u"Metadata"_s });
        QCOMPARE(
            changed.value(u"Metadata"_s).toMap().value(u"xesam:title"_s), QVariant(u"iki.wav"_s));

        // Nothing changed: nothing is sent.
        onBus.timedStatusTick();
        QTest::qWait(200);
        QVERIFY(recorder.changes.isEmpty());
    }

    void commandsAreRefusedWhileABoxIsUpAndNothingRunsLater_data()
    {
        // Each method would change what plays: the second item plays, or is paused.
        QTest::addColumn<QString>("method");
        // Chosen for each row so that the method would have an effect. Play does nothing while
        // playing, so its row starts paused; Pause does nothing while paused, so its row starts
        // playing. Without this an empty log would not prove a refusal.
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("box");
        QTest::newRow("Play over a message") << u"Play"_s << true << u"message"_s;
        QTest::newRow("PlayPause over an error box") << u"PlayPause"_s << false << u"error"_s;
        QTest::newRow("Pause over the About box") << u"Pause"_s << false << u"about"_s;
        QTest::newRow("Stop over the open dialog") << u"Stop"_s << false << u"open"_s;
        QTest::newRow("Next over an error box") << u"Next"_s << true << u"error"_s;
        QTest::newRow("Previous over a message") << u"Previous"_s << false << u"message"_s;
    }
    void commandsAreRefusedWhileABoxIsUpAndNothingRunsLater()
    {
        QFETCH(QString, method);
        QFETCH(bool, paused);
        QFETCH(QString, box);
        PlayerOnBus onBus(*m_playerBus);
        test::PlayerFixture& player = onBus.player;
        player.addItems(ThreeTracks);
        player.play(1);
        if (paused)
            player.click(&TForm1::SpeedButton3Click);
        player.media.log.clear();
        QDBusMessage answer;
        QStringList boxesSeen;
        // Runs while the box is on screen, inside the box's own event loop. callOverBus() keeps
        // events flowing as it waits, which lets the player, on this same thread, receive the call
        // and answer it with the box still up.
        player.modals.answer = [&](QWidget* shown) {
            boxesSeen << shown->objectName();
            answer = callOverBus(PlayerInterface, method);
            return false;
        };

        // Returns once the box has been answered.
        if (box == u"message"_s)
            framework::ShowMessage(u"Bir ileti"_s);
        else if (box == u"error"_s)
            framework::showErrorBox(u"Bir hata"_s);
        else if (box == u"about"_s)
            player.click(&TForm1::SpeedButton9Click);
        else
            player.click(&TForm1::SpeedButton4Click);

        // Exactly one box was seen: the one opened above did appear, and the refused command did
        // not add another.
        QCOMPARE(boxesSeen.size(), 1);
        QCOMPARE(answer.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(answer.errorName(), desktop::BusyErrorName);
        QVERIFY(!answer.errorMessage().isEmpty());
        // Refused, not postponed: nothing runs once the box has gone.
        QTest::qWait(200);
        QCOMPARE(player.media.log, QStringList());
        // Once it has gone, the same call runs its command.
        QCOMPARE(callOverBus(PlayerInterface, method).type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(!player.media.log.isEmpty());
    }

    void raiseAndReadingsAnswerWhileABoxIsUp()
    {
        PlayerOnBus onBus(*m_playerBus);
        test::PlayerFixture& player = onBus.player;
        player.addItems(ThreeTracks);
        player.play(2);
        // Minimised first so that Raise has a visible effect to check afterwards.
        Form1->showMinimized();
        QDBusMessage raised;
        QVariant status;
        QVariantMap playing;
        player.modals.answer = [&](QWidget*) {
            // Unlike the transport commands, Raise and property readings are answered while a box
            // is up. The results are kept in outer variables and checked after the box has gone.
            raised = callOverBus(RootInterface, u"Raise"_s);
            status = property(PlayerInterface, u"PlaybackStatus"_s);
            playing = metadata();
            return false;
        };

        framework::showErrorBox(u"Bir hata"_s);

        QCOMPARE(raised.type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(Form1->isVisible() && !Form1->isMinimized());
        QCOMPARE(status, QVariant(u"Playing"_s));
        QCOMPARE(playing.value(u"xesam:title"_s), QVariant(u"üç.mid"_s));
    }

    void aFloodOfPlayCallsOnAnEmptyListShowsOneBox()
    {
        PlayerOnBus onBus(*m_playerBus);
        test::PlayerFixture& player = onBus.player;
        player.statusTick();
        Form1->show();
        // The window has to be on screen for the mouse click at the end of the test.
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        constexpr int Calls = 10'000;
        std::vector<QDBusPendingCall> calls;
        calls.reserve(Calls);
        // A pending call counts as finished with an error answer too, so refused calls are
        // included.
        const auto allAnswered = [&] {
            return std::all_of(calls.cbegin(), calls.cend(),
                [](const QDBusPendingCall& call) { return call.isFinished(); });
        };
        // The box stays up until every call has had its answer.
        player.modals.answer = [&](QWidget*) {
            [[maybe_unused]] const bool answered = QTest::qWaitFor(allAnswered, 120'000);
            return false;
        };

        const QDBusMessage play
            = QDBusMessage::createMethodCall(ServiceName, ObjectPath, PlayerInterface, u"Play"_s);
        // Nothing in this loop runs the event loop, and the player answers from this thread. The
        // calls therefore pile up first and are handled once the wait below begins. The first one
        // opens the error box, and the others arrive while it is up.
        for (int call = 0; call < Calls; ++call)
            calls.push_back(m_clientBus->asyncCall(play));
        QVERIFY(QTest::qWaitFor(allAnswered, 120'000));
        // The answers can all be in before the box has closed, so its disappearance is awaited
        // separately; a modal box would keep the click below from the window.
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QCOMPARE(player.modals.takeErrors(), QStringList { u"List index out of bounds (-1)"_s });
        QStringList answers;
        // Reduces the answers to their distinct kinds, in the order they first appear among the
        // calls. A call that timed out would add a third name and fail the comparison.
        for (const QDBusPendingCall& call : calls) {
            const QString name = call.isError() ? call.error().name() : u"reply"_s;
            if (!answers.contains(name))
                answers << name;
        }
        QCOMPARE(answers, (QStringList { u"reply"_s, desktop::BusyErrorName }));
        QVERIFY(calls.front().isValid() && !calls.front().isError());
        QTest::qWait(200);
        QVERIFY(player.modals.takeErrors().isEmpty());
        // The window takes a click: the help button shows the help window.
        QTest::mouseClick(Form1->SpeedButton10, Qt::LeftButton);
        QTRY_VERIFY(Form3->isVisible());
    }

    void openUriAppendsTheFileSelectsItAndPlaysIt()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The name holds a space and Turkish letters, so the player has to turn the address back
        // into the exact file path, which the media log and the list are compared with.
        const QString file = dir.filePath(u"dört şarkı.mp3"_s);
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        PlayerOnBus onBus(*m_playerBus);
        onBus.player.addItems(ThreeTracks);
        Form1->ListBox1->SetItemIndex(0);
        onBus.player.media.log.clear();

        const QDBusMessage reply
            = callOverBus(PlayerInterface, u"OpenUri"_s, { QUrl::fromLocalFile(file).toString() });
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // There is no close entry because the first item was selected but never played.
        QTRY_COMPARE(onBus.player.media.log, QStringList({ u"open "_s + file, u"play"_s }));
        // Three items and the new one make four, so the appended file sits at index 3, which must
        // also be the selected one.
        QCOMPARE(Form1->ListBox1->Count(), 4);
        QCOMPARE(Form1->ListBox1->Item(3), file);
        QCOMPARE(Form1->ListBox1->ItemIndex(), 3);
        QVERIFY(onBus.player.modals.takeErrors().isEmpty());
    }

    void openUriIsRefusedWhileABoxIsUp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(u"bir.mp3"_s);
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        PlayerOnBus onBus(*m_playerBus);
        onBus.player.media.log.clear();
        QDBusMessage whileUp;
        onBus.player.modals.answer = [&](QWidget*) {
            whileUp = callOverBus(
                PlayerInterface, u"OpenUri"_s, { QUrl::fromLocalFile(file).toString() });
            return false;
        };
        Form1->SpeedButton9Click(nullptr); // the About box, closed once the call is answered
        QCOMPARE(whileUp.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(whileUp.errorName(), desktop::BusyErrorName);
        QTest::qWait(100);
        QCOMPARE(Form1->ListBox1->Count(), 0);
        QVERIFY(onBus.player.media.log.isEmpty());
    }

    void openUriTakesTheSchemeAndTheTypesOfTheDesktopEntry()
    {
        PlayerOnBus onBus(*m_playerBus);
        QFile entry(QStringLiteral(EZGIVAR_SOURCE_DIR "/desktop/ezgivar.desktop.in"));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList entryTypes;
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
            // "MimeType=" is nine characters long, so mid(9) starts at the first type. An entry
            // ending in a semicolon would leave an empty last part, which SkipEmptyParts drops.
            if (line.startsWith(u"MimeType="_s))
                entryTypes = line.mid(9).split(u';', Qt::SkipEmptyParts);
        }
        QVERIFY(!entryTypes.isEmpty());
        QStringList offered = property(RootInterface, u"SupportedMimeTypes"_s).toStringList();
        // Both lists are sorted because the types must be the same in both places, while their
        // order does not matter.
        entryTypes.sort();
        offered.sort();
        QCOMPARE(offered, entryTypes);
        QCOMPARE(property(RootInterface, u"SupportedUriSchemes"_s).toStringList(),
            QStringList { u"file"_s });
    }

    void raiseShowsTheMainWindowInFront()
    {
        PlayerOnBus onBus(*m_playerBus);
        Form1->showMinimized();
        QVERIFY(callOverGdbus(RootInterface + u".Raise"_s));
        QTRY_VERIFY(Form1->isVisible() && !Form1->isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), Form1);
    }

    // Quit ends the event loop's run, after which no modal loop runs: it comes last.
    void quitLeavesAsClosingTheMainWindowDoes()
    {
        PlayerOnBus onBus(*m_playerBus);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QVERIFY(callOverGdbus(RootInterface + u".Quit"_s));
        QTRY_VERIFY(!Form1->isVisible());
    }

private:
    // Calls a method of the player with gdbus; true once gdbus has the answer.
    bool callOverGdbus(const QString& method)
    {
        // Runs gdbus as a separate process, pointed at the private bus by its address so that it
        // does not use the desktop's own session bus. It gives false after ten seconds without an
        // end, or when gdbus reports a failure.
        QProcess gdbus;
        gdbus.start(u"gdbus"_s,
            { u"call"_s, u"--address"_s, m_bus->address(), u"--dest"_s, ServiceName,
                u"--object-path"_s, ObjectPath, u"--method"_s, method });
        // The player answers from this thread's event loop: wait while letting it run.
        if (!QTest::qWaitFor([&] { return gdbus.state() == QProcess::NotRunning; }, 10000))
            return false;
        // gdbus ends with a non-zero code when the method answers with an error, so a refused
        // command counts as a failure here. Its own message goes to the test output.
        if (gdbus.exitStatus() != QProcess::NormalExit || gdbus.exitCode() != 0) {
            qWarning("gdbus: %s", gdbus.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    // Calls a method of the player with QtDBus and returns its answer once it is in.
    QDBusMessage callOverBus(
        const QString& interface, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(ServiceName, ObjectPath, interface, method);
        message.setArguments(arguments);
        // Sent without blocking: the player answers from this same thread, so a blocking call
        // would hold up the very answer it waits for. After ten seconds an empty message is
        // returned, whose type is neither a reply nor an error, so checks on either type fail.
        QDBusPendingCall call = m_clientBus->asyncCall(message);
        if (!QTest::qWaitFor([&] { return call.isFinished(); }, 10000))
            return {};
        return call.reply();
    }

    QVariant property(const QString& interface, const QString& name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            ServiceName, ObjectPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << interface << name;
        QDBusPendingCall call = m_clientBus->asyncCall(get);
        // A failed or late reading gives an invalid variant, which is different from false or an
        // empty text, so it cannot pass for a real value.
        if (!QTest::qWaitFor([&] { return call.isFinished(); }, 10000) || call.isError())
            return {};
        return plain(call.reply().arguments().value(0));
    }

    QVariantMap metadata() { return property(PlayerInterface, u"Metadata"_s).toMap(); }

    static QVariantMap noTrack()
    {
        // The object path that MPRIS reserves for "no track"; it is the single entry expected
        // while no medium is open.
        return { { u"mpris:trackid"_s,
            QVariant::fromValue(
                QDBusObjectPath(u"/org/mpris/MediaPlayer2/TrackList/NoTrack"_s)) } };
    }

    bool isOnBus(const QString& name)
    {
        // Asks the bus daemon itself, not the player, so it also works for a name that nobody
        // holds.
        QDBusMessage ask = QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s,
            u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"NameHasOwner"_s);
        ask << name;
        QDBusPendingReply<bool> reply = m_clientBus->asyncCall(ask);
        return QTest::qWaitFor([&] { return reply.isFinished(); }, 10000) && reply.isValid()
            && reply.value();
    }

    // Held by pointers because the connections can be made only once the bus is running and its
    // address is known, which is in initTestCase().
    std::unique_ptr<test::PrivateSessionBus> m_bus;
    std::unique_ptr<QDBusConnection> m_playerBus;
    std::unique_ptr<QDBusConnection> m_clientBus;
};

QTEST_MAIN(MprisTest)
#include "MprisTest.moc"
