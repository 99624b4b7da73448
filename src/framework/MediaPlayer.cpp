#include "MediaPlayer.h"

#include "Exceptions.h"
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
    if (m_display && m_device->hasVideo())
        m_device->setVideoWindow(static_cast<quintptr>(m_display->winId()));
}

void TMediaPlayer::Close()
{
    if (m_device && m_device->close())
        m_device.reset();
}

void TMediaPlayer::Play()
{
    platform::MediaDevice& device = openDevice();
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
        if (!device.resume())
            device.play();
        break;
    default:
        break;
    }
}

platform::MediaMode TMediaPlayer::Mode()
{
    return m_device ? m_device->mode() : platform::MediaMode::NotReady;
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
