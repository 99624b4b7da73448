#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace platform {

// What the media layer reports an open medium to be doing.
enum class MediaMode { NotReady, Stopped, Playing, Paused, Seeking, Open };

// One open medium. Every call runs on the UI thread and returns within a bound:
// none waits for the length of playback. Times are whole milliseconds.
class MediaDevice
{
public:
    virtual ~MediaDevice() = default;

    // The medium's length. Known from the moment the medium is open.
    virtual qint64 lengthMs() = 0;
    // The play position, 0..lengthMs(). It equals lengthMs() exactly once playback has
    // reached the end, and never before that.
    virtual qint64 positionMs() = 0;
    // Stopped at the beginning after open, and stopped again once playback reached the end.
    virtual MediaMode mode() = 0;

    // Moves to the beginning and waits until it stands there. False when refused.
    virtual bool seekToStart() = 0;
    // Starts playing from the current position and returns at once. False when refused.
    virtual bool play() = 0;
    // Pauses playback and waits until it has paused. False when refused.
    virtual bool pause() = 0;
    // Resumes a paused medium from where it stands. False when refused.
    virtual bool resume() = 0;

    // Whether the medium carries pictures.
    virtual bool hasVideo() = 0;
    // Directs the pictures into the native window `window` (an X11 window id).
    virtual void setVideoWindow(quintptr window) = 0;

    // Closes the medium and waits, within a bound, until it is closed. False when refused;
    // the medium then stays open. A device that is destroyed without close() closes itself.
    virtual bool close() = 0;
};

// The media layer: opens files, choosing the decoder by the file's content.
class MediaControl
{
public:
    virtual ~MediaControl() = default;

    struct OpenResult
    {
        std::unique_ptr<MediaDevice> device; // null when the file could not be opened
        QString error; // the media layer's own text for the failure; empty when it has none
    };

    // Opens `path` for this player alone and waits, within a bound, until the medium is
    // open and stands stopped at its beginning.
    virtual OpenResult open(const QString& path) = 0;
};

} // namespace platform
