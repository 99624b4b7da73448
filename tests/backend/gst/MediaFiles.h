#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace test {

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
    QString writeBytes(const QString& name, const QByteArray& bytes);
    // `lame` with `options` on the wave file `wave`.
    QString encodeMp3(const QString& name, const QString& wave, const QStringList& options);
    // Pictures and a tone, in an AVI file made by gst-launch-1.0.
    QString writeVideo(const QString& name, int durationMs);
    // A named pipe.
    QString makeFifo(const QString& name);

private:
    QString run(const QString& program, const QStringList& arguments, const QString& output);

    QTemporaryDir m_dir;
    QString m_failure;
};

} // namespace test
