/*
 * Plays scripted media without sound or pictures. The control looks up the script for a path and
 * either returns its error or hands the caller a device holding a copy of it. Devices write their
 * calls into the control's log, so one list shows the order across devices, and they must not
 * outlive the control.
 */
#include "FakeMediaControl.h"

using namespace Qt::StringLiterals;
using platform::MediaMode;

namespace test {

platform::MediaControl::OpenResult FakeMediaControl::open(const QString& path)
{
    log << u"open "_s + path;
    const FakeMedium medium = m_media.value(path);
    if (!medium.openError.isEmpty() || medium.failsWithoutText)
        return { nullptr, medium.openError };
    auto device = std::make_unique<FakeMediaDevice>(*this, path, medium);
    // Only a plain pointer is kept, as the caller owns the device; the device's destructor clears
    // it.
    m_current = device.get();
    return { std::move(device), {} };
}

FakeMediaDevice::FakeMediaDevice(FakeMediaControl& control, QString path, FakeMedium medium)
    : m_control(control)
    , m_path(std::move(path))
    , m_medium(medium)
{ }

// A device opened later may have taken over m_current, and destroying the older one must not clear
// that.
FakeMediaDevice::~FakeMediaDevice()
{
    if (m_control.m_current == this)
        m_control.m_current = nullptr;
}

// With a length of 3000, going 500 on from 2900 stops at 2999; a length of 0 stays at 0.
void FakeMediaDevice::advanceBy(qint64 milliseconds)
{
    if (m_mode != MediaMode::Playing)
        return;
    // Before the end the position never reaches the length.
    m_position = std::min(m_position + milliseconds, std::max<qint64>(m_medium.lengthMs - 1, 0));
}

void FakeMediaDevice::finish()
{
    m_position = m_medium.lengthMs;
    m_mode = MediaMode::Stopped;
}

qint64 FakeMediaDevice::lengthMs()
{
    return m_medium.lengthMs;
}

qint64 FakeMediaDevice::positionMs()
{
    return m_position;
}

MediaMode FakeMediaDevice::mode()
{
    return m_mode;
}

bool FakeMediaDevice::seekToStart()
{
    m_control.log << u"seek"_s;
    m_position = 0;
    return true;
}

bool FakeMediaDevice::play()
{
    m_control.log << u"play"_s;
    m_mode = MediaMode::Playing;
    return true;
}

bool FakeMediaDevice::pause()
{
    m_control.log << u"pause"_s;
    m_mode = MediaMode::Paused;
    return true;
}

bool FakeMediaDevice::resume()
{
    m_control.log << u"resume"_s;
    // A refused resume is still logged and leaves the mode unchanged.
    if (m_medium.refusesResume)
        return false;
    m_mode = MediaMode::Playing;
    return true;
}

bool FakeMediaDevice::hasVideo()
{
    return m_medium.hasVideo;
}

void FakeMediaDevice::setVideoWindow(quintptr window)
{
    m_control.log << u"video"_s;
    m_videoWindow = window;
}

bool FakeMediaDevice::close()
{
    m_control.log << u"close "_s + m_path;
    return !m_medium.refusesClose;
}

} // namespace test
