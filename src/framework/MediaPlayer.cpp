/*
 * Plays a media file through a platform device. Open closes the previous device, requests a new
 * one and, for video with a display, gives it a surface to draw on. Play, Pause and Length raise
 * EMCIDeviceError without a device, while Mode and Position answer NotReady and 0.
 */
#include "MediaPlayer.h"

#include "Exceptions.h"
#include "VideoSurface.h"
#include "platform/Platform.h"

using namespace Qt::StringLiterals;

namespace framework {

TMediaPlayer::TMediaPlayer(QObject* owner)
    : TComponent(owner)
{ }

TMediaPlayer::~TMediaPlayer()
{
    Close();
}

platform::MediaDevice& TMediaPlayer::openDevice()
{
    if (!m_device)
        throw EMCIDeviceError(u"No MCI device open"_s);
    return *m_device;
}

void TMediaPlayer::Open()
{
    Close();
    platform::MediaControl* media = platform::media();
    if (!media)
        throw EMCIDeviceError(u"Unknown error code"_s);
    platform::MediaControl::OpenResult opened = media->open(m_fileName);
    if (!opened.device)
        throw EMCIDeviceError(opened.error.isEmpty() ? u"Unknown error code"_s : opened.error);
    m_device = std::move(opened.device);
    if (m_display && m_device->hasVideo()) {
        m_surface = new TVideoSurface(m_display);
        m_device->setVideoWindow(m_surface->windowId());
    }
}

void TMediaPlayer::Close()
{
    // A device that reports it could not close is kept, together with its surface.
    if (!m_device || !m_device->close())
        return;
    // The device goes before the surface, so it cannot draw into a deleted window.
    m_device.reset();
    // The medium no longer draws: the display shows its own content again.
    delete m_surface.data();
}

void TMediaPlayer::Play()
{
    platform::MediaDevice& device = openDevice();
    // At the end nothing is left to play, so playback restarts: 180000 of 180000 ms goes back to
    // the start.
    if (device.positionMs() == device.lengthMs())
        device.seekToStart();
    device.play();
}

void TMediaPlayer::Pause()
{
    platform::MediaDevice& device = openDevice();
    switch (device.mode()) {
    case platform::MediaMode::Playing:
        device.pause();
        break;
    case platform::MediaMode::Paused:
        // Pausing again continues playback; a device that cannot resume is told to play instead.
        if (!device.resume())
            device.play();
        break;
    default:
        break;
    }
}

MediaMode TMediaPlayer::Mode()
{
    if (!m_device)
        return MediaMode::NotReady;
    switch (m_device->mode()) {
    case platform::MediaMode::NotReady:
        return MediaMode::NotReady;
    case platform::MediaMode::Stopped:
        return MediaMode::Stopped;
    case platform::MediaMode::Playing:
        return MediaMode::Playing;
    case platform::MediaMode::Paused:
        return MediaMode::Paused;
    case platform::MediaMode::Seeking:
        return MediaMode::Seeking;
    case platform::MediaMode::Open:
        return MediaMode::Open;
    }
    return MediaMode::NotReady;
}

qint64 TMediaPlayer::Length()
{
    return openDevice().lengthMs();
}

qint64 TMediaPlayer::Position()
{
    return m_device ? m_device->positionMs() : 0;
}

} // namespace framework
