#pragma once

#include "PlayerCommands.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace desktop {

class MprisService;

// The desktop's player interface: the transport commands (see PlayerCommands for which
// button each one clicks) and what is playing. The Can* properties follow the transport
// buttons; the commands run whatever those say, as a click from code does. A command call
// is answered before its command runs, and refused while a modal box is up (see
// answerCommandCall). The player has no seeking, no rate and no volume of its own on this
// interface.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayerAdaptor(MprisService& service);

    static QString interfaceName() { return QStringLiteral("org.mpris.MediaPlayer2.Player"); }

    QString playbackStatus() const;
    QVariantMap metadata() const;
    // Microseconds into the open medium; 0 without one.
    qlonglong position() const;
    double rate() const { return 1.0; }
    double volume() const { return 1.0; }
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const { return false; }
    bool canControl() const { return true; }

public Q_SLOTS:
    // Each gets the call it answers (not part of the method on the bus).
    void Play(const QDBusMessage& call);
    void Pause(const QDBusMessage& call);
    void PlayPause(const QDBusMessage& call);
    void Stop(const QDBusMessage& call);
    void Next(const QDBusMessage& call);
    void Previous(const QDBusMessage& call);
    // CanSeek is false: these do nothing, as the interface asks of such a player.
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    // Appends the file of a file: URI as the add command appends a pick, selects it and
    // plays it. Refused with an error reply, changing nothing, for anything but a local
    // regular file (InvalidArgs) and while a modal box is up (as every command is).
    void OpenUri(const QString& uri, const QDBusMessage& call);

private:
    void runCommand(const QDBusMessage& call, void (PlayerCommands::*command)());

    MprisService& m_service;
};

} // namespace desktop
