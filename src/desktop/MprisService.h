#pragma once

#include "PlayerCommands.h"
#include "PlayerSnapshot.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>

class TForm1;

namespace desktop {

// The player on the session bus as org.mpris.MediaPlayer2.ezgivar, object
// /org/mpris/MediaPlayer2, with the desktop's media-player and player interfaces. The player
// window owns it; it leaves the bus when the window goes.
//
// A bus call is answered before the command it asks for runs, so an error box never holds
// up the caller. While a modal box is up, transport commands are refused at once and
// nothing is kept for later; Raise, Quit and the properties still answer. Changes of the
// announced properties are sent after each command and after every status tick, which is
// when the transport buttons and the playing item change on their own.
class MprisService : public QObject
{
public:
    // Puts the player on `bus`. Returns null and leaves everything as it was when the bus
    // is not connected or the object cannot be registered; takes the name
    // "org.mpris.MediaPlayer2.ezgivar.instance<pid>" when another player holds the plain one.
    static MprisService* start(TForm1& form, const QDBusConnection& bus);
    ~MprisService() override;

    TForm1& form() const { return m_form; }
    const QDBusConnection& bus() const { return m_bus; }
    PlayerCommands& commands() { return m_commands; }

    // Runs `command` from the event loop, then announces what it changed.
    void runLater(std::function<void()> command);
    // Sends PropertiesChanged for the announced properties that differ from what was sent
    // last; sends nothing when none does.
    void announceChanges();

private:
    MprisService(TForm1& form, const QDBusConnection& bus);
    bool registerOnBus();
    void followStatusTick();

    TForm1& m_form;
    QDBusConnection m_bus;
    QString m_name;
    PlayerCommands m_commands;
    PlayerSnapshot m_announced;
};

} // namespace desktop
