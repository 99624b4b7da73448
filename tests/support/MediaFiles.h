#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test {

// Writes a 16-bit stereo 44.1 kHz WAV of a 440 Hz tone lasting `milliseconds`.
bool writeToneWave(const QString& path, int milliseconds);

// Media files of a test's own, in a temporary folder: written byte by byte where that is
// short, made by the encoders' command-line tools where it is not.
class MediaFiles
{
public:
    MediaFiles();

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Why a file could not be made; empty while all went well.
    QString failure() const { return m_failure; }

    // 16-bit stereo PCM at 44.1 kHz, a 440 Hz tone.
    QString writeWave(const QString& name, int durationMs);
    // A 440 Hz tone at half of full scale, 44.1 kHz, `channels` of it, in the sample
    // encoding `encoding` (sox's options: "-b", "32", "-e", "floating-point"), made by sox.
    QString writeSoxTone(
        const QString& name, int durationMs, int channels, const QStringList& encoding);
    QString writeBytes(const QString& name, const QByteArray& bytes);
    // `lame` with `options` on the wave file `wave`.
    QString encodeMp3(const QString& name, const QString& wave, const QStringList& options);
    // `bytes`, then a hole up to `size` bytes that takes no room on disk.
    QString writeSparse(const QString& name, const QByteArray& bytes, qint64 size);
    // Pictures and, unless `silent`, a tone, in an AVI file made by gst-launch-1.0.
    QString writeVideo(const QString& name, int durationMs, bool silent = false);
    // One picture of test colours, in the image format of the GStreamer encoder `encoder`
    // (pngenc, jpegenc).
    QString writePicture(const QString& name, const QString& encoder, int width, int height);
    // A named pipe.
    QString makeFifo(const QString& name);

private:
    QString run(const QString& program, const QStringList& arguments, const QString& output);

    QTemporaryDir m_dir;
    QString m_failure;
};

} // namespace test
