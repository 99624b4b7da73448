#include "MprisPlayerAdaptor.h"

#include "MprisService.h"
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

void MprisPlayerAdaptor::Play()
{
    m_service.runLater([this] { m_service.commands().play(); });
}

void MprisPlayerAdaptor::Pause()
{
    m_service.runLater([this] { m_service.commands().pause(); });
}

void MprisPlayerAdaptor::PlayPause()
{
    m_service.runLater([this] { m_service.commands().playPause(); });
}

void MprisPlayerAdaptor::Stop()
{
    m_service.runLater([this] { m_service.commands().stop(); });
}

void MprisPlayerAdaptor::Next()
{
    m_service.runLater([this] { m_service.commands().next(); });
}

void MprisPlayerAdaptor::Previous()
{
    m_service.runLater([this] { m_service.commands().previous(); });
}

void MprisPlayerAdaptor::Seek(qlonglong) { }

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath&, qlonglong) { }

void MprisPlayerAdaptor::OpenUri(const QString&) { }

} // namespace desktop
