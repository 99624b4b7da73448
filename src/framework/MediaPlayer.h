#pragma once

#include "Component.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace platform {
class MediaDevice;
}

namespace framework {

class TVideoSurface;

// What the media player's open medium is doing.
enum class MediaMode { NotReady, Stopped, Playing, Paused, Seeking, Open };

// The media player: at most one open medium at a time, opened for this player alone, the
// decoder picked by the media layer. Lengths and positions are milliseconds. A medium that
// stands at its end plays again from its beginning.
class TMediaPlayer : public TComponent
{
    Q_OBJECT
public:
    explicit TMediaPlayer(QObject* owner);
    // Closes a medium that is still open.
    ~TMediaPlayer() override;

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    // The control that shows the pictures of a medium with video, inside its frame, from
    // Open until the medium is closed.
    QWidget* Display() const { return m_display; }
    void SetDisplay(QWidget* display) { m_display = display; }

    // Closes the open medium, then opens FileName. Raises EMCIDeviceError with the media
    // layer's text, or "Unknown error code", when it cannot; no medium is open then.
    void Open();
    // Closes the open medium; does nothing without one and reports nothing.
    void Close();
    // Plays from the current position, from the beginning when the medium stands at its
    // end, and returns at once.
    void Play();
    // Pauses a playing medium, resumes a paused one, leaves any other alone.
    void Pause();
    qint64 Length();
    // Does not test for an open medium: without one it is 0.
    qint64 Position();

    bool IsOpen() const { return m_device != nullptr; }
    // What the open medium is doing; NotReady without one. Only reads.
    MediaMode Mode();

private:
    platform::MediaDevice& openDevice();

    QString m_fileName;
    QPointer<QWidget> m_display; // clears itself when the window goes
    QPointer<TVideoSurface> m_surface; // over the display while a medium with video is open
    std::unique_ptr<platform::MediaDevice> m_device;
};

} // namespace framework
