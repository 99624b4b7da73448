/*
 * Serves the player interface by translating bus traffic into reads of the player window and
 * clicks on its buttons. Property getters take a fresh snapshot on every read and keep nothing.
 * Transport commands go through runCommand, which answers the call, clicks and announces in that
 * order. OpenUri checks its argument first and then queues its work on the service.
 */
#include "MprisPlayerAdaptor.h"

#include "CommandCall.h"
#include "MprisService.h"
#include "OutsideItems.h"
#include "PlayerProperties.h"

#include "forms/Unit1.h"
#include "framework/MediaPlayer.h"

namespace desktop {

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService& service)
    : QDBusAbstractAdaptor(&service)
    , m_service(service)
{ }

QString MprisPlayerAdaptor::playbackStatus() const
{
    return playbackStatusName(readPlayer(m_service.form()).status);
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return metadataOf(readPlayer(m_service.form()));
}

qlonglong MprisPlayerAdaptor::position() const
{
    // The bus counts in microseconds: 1500 ms into a medium is reported as 1500000.
    return qlonglong(m_service.form().MediaPlayer1->Position() * 1000);
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return readPlayer(m_service.form()).canGoNext;
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return readPlayer(m_service.form()).canGoPrevious;
}

bool MprisPlayerAdaptor::canPlay() const
{
    return readPlayer(m_service.form()).canPlay;
}

bool MprisPlayerAdaptor::canPause() const
{
    return readPlayer(m_service.form()).canPause;
}

void MprisPlayerAdaptor::runCommand(const QDBusMessage& call, void (PlayerCommands::*command)())
{
    // False means the call was refused, so the command must not run.
    if (!answerCommandCall(m_service.bus(), call))
        return;
    (m_service.commands().*command)();
    // Announces the result now instead of at the next status tick; if nothing changed, no signal
    // goes out.
    m_service.announceChanges();
}

void MprisPlayerAdaptor::Play(const QDBusMessage& call)
{
    runCommand(call, &PlayerCommands::play);
}

void MprisPlayerAdaptor::Pause(const QDBusMessage& call)
{
    runCommand(call, &PlayerCommands::pause);
}

void MprisPlayerAdaptor::PlayPause(const QDBusMessage& call)
{
    runCommand(call, &PlayerCommands::playPause);
}

void MprisPlayerAdaptor::Stop(const QDBusMessage& call)
{
    runCommand(call, &PlayerCommands::stop);
}

void MprisPlayerAdaptor::Next(const QDBusMessage& call)
{
    runCommand(call, &PlayerCommands::next);
}

void MprisPlayerAdaptor::Previous(const QDBusMessage& call)
{
    runCommand(call, &PlayerCommands::previous);
}

void MprisPlayerAdaptor::Seek(qlonglong) { }

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath&, qlonglong) { }

void MprisPlayerAdaptor::OpenUri(const QString& uri, const QDBusMessage& call)
{
    const QString path = uri.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)
        ? localPathOf(uri)
        : QString();
    if (path.isEmpty() || !isRegularFile(path)) {
        // Marking the reply as delayed stops Qt from sending its own empty reply when the slot
        // returns, which would be a second answer beside the error.
        call.setDelayedReply(true);
        m_service.bus().send(
            call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                QStringLiteral("Bu bilgisayarda böyle bir dosya yok: ") + uri));
        return;
    }
    // The path is captured by value because the command runs after this slot has returned.
    if (answerCommandCall(m_service.bus(), call))
        m_service.runLater([this, path] { m_service.commands().openAndPlay(path); });
}

} // namespace desktop
