#pragma once

#include "platform/MediaControl.h"

#include <QHash>
#include <QStringList>

namespace test {

// What the fake media layer does with one file.
struct FakeMedium
{
    qint64 lengthMs = 3000;
    QString openError; // non-empty: opening fails with this text
    bool failsWithoutText = false; // opening fails with no text of its own
    bool hasVideo = false;
    bool refusesClose = false;
    bool refusesResume = false;
};

class FakeMediaDevice;

// A media layer that plays nothing: files are scripted by path, playback moves only when
// the test says so, and every call is logged as "open <path>", "play", "pause", ...
class FakeMediaControl final : public platform::MediaControl
{
public:
    // Files that were not scripted open as a 3-second medium.
    void script(const QString& path, FakeMedium medium) { m_media.insert(path, medium); }

    OpenResult open(const QString& path) override;

    // The device opened last, while it is open.
    FakeMediaDevice* current() const { return m_current; }
    QStringList log;

private:
    friend class FakeMediaDevice;
    QHash<QString, FakeMedium> m_media;
    FakeMediaDevice* m_current = nullptr;
};

class FakeMediaDevice final : public platform::MediaDevice
{
public:
    FakeMediaDevice(FakeMediaControl& control, QString path, FakeMedium medium);
    ~FakeMediaDevice() override;

    // Moves playback as the media layer would: `advanceBy` while playing, never past the
    // end; `finish` lets it reach the end, where it stays open and stopped.
    void advanceBy(qint64 milliseconds);
    void finish();

    const QString& path() const { return m_path; }
    quintptr videoWindow() const { return m_videoWindow; }

    qint64 lengthMs() override;
    qint64 positionMs() override;
    platform::MediaMode mode() override;
    bool seekToStart() override;
    bool play() override;
    bool pause() override;
    bool resume() override;
    bool hasVideo() override;
    void setVideoWindow(quintptr window) override;
    bool close() override;

private:
    FakeMediaControl& m_control;
    QString m_path;
    FakeMedium m_medium;
    qint64 m_position = 0;
    platform::MediaMode m_mode = platform::MediaMode::Stopped;
    quintptr m_videoWindow = 0;
};

} // namespace test
