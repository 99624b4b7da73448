#pragma once

#include <QtGlobal>

namespace platform::gst {

// Turns the pipeline's raw play positions into the ones the player sees. GStreamer's last
// position is seldom the duration it announced (an MP3 stops 0.01 ms short of it, a
// header-less one runs past its estimate), yet the player finds the end of a track by
// position == length. So before the end of the stream the position stays below the
// length, and at the end both become the larger of the length and the last position,
// exactly. The length grows with a file that grows while it plays and never shrinks, but for
// a stream that broke off: it ends where it stood.
class EndOfTrackLatch
{
public:
    // The length the medium announced when it opened; negative when it did not tell one.
    explicit EndOfTrackLatch(qint64 announcedMs = -1)
        : m_announcedMs(announcedMs)
    { }

    // At least 1 ms before the end, so that a position can stand below it. A medium that
    // announced no length reports one just past the furthest position seen.
    qint64 lengthMs() const;
    // The position for a raw one read from the pipeline while the stream has not ended.
    qint64 positionMs(qint64 rawMs);
    bool atEnd() const { return m_atEnd; }

    // The stream ended with the pipeline standing at `finalRawMs`.
    void reachEnd(qint64 finalRawMs);
    // The stream broke off with the pipeline last seen at `lastRawMs`: the medium ends there,
    // its length becoming the position that the player last saw. Nothing changes at the end.
    void breakOff(qint64 lastRawMs);
    // The medium tells `lengthMs` while it plays, longer than before: its file has grown.
    // A shorter or unknown (negative) one changes nothing; nor does anything at the end.
    void extendTo(qint64 lengthMs);
    // Back to the beginning: the length found at the end stays.
    void rewind() { m_atEnd = false; }

private:
    qint64 m_announcedMs = -1;
    qint64 m_furthestMs = 0;
    bool m_atEnd = false;
};

} // namespace platform::gst
