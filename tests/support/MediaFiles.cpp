/*
 * Makes test media in a temporary folder: simple formats are written directly, the others go
 * through run(), which starts a command-line tool and waits for it. A failure is kept in
 * m_failure, and a later success does not clear it. Except for writeWave, the writers return the
 * path even on failure, so a caller has to look at failure() before using the file.
 */
#include "MediaFiles.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>

#include <cmath>
#include <numbers>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace test {

bool writeToneWave(const QString& path, int milliseconds)
{
    constexpr quint32 rate = 44'100;
    constexpr quint16 channels = 2;
    constexpr quint16 bytesPerSample = 2;
    // The product is taken in 64 bits, since 44100 * milliseconds passes the range of int at about
    // 48.7 seconds.
    const quint32 frames = quint32(qint64(rate) * milliseconds / 1000);
    const quint32 dataBytes = frames * channels * bytesPerSample;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // RIFF numbers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << channels << rate
        << quint32(rate * channels * bytesPerSample) << quint16(channels * bytesPerSample)
        << quint16(8 * bytesPerSample);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 frame = 0; frame < frames; ++frame) {
        const auto sample
            = qint16(8000 * std::sin(2 * std::numbers::pi * 440 * double(frame) / rate));
        out << sample << sample;
    }
    return out.status() == QDataStream::Ok;
}

MediaFiles::MediaFiles()
{
    if (!m_dir.isValid())
        m_failure = u"no temporary folder"_s;
}

QString MediaFiles::writeWave(const QString& name, int durationMs)
{
    if (!writeToneWave(path(name), durationMs)) {
        m_failure = u"cannot write "_s + name;
        return {};
    }
    return path(name);
}

QString MediaFiles::writeSoxTone(
    const QString& name, int durationMs, int channels, const QStringList& encoding)
{
    const QStringList arguments
        = QStringList { u"-n"_s, u"-r"_s, u"44100"_s, u"-c"_s, QString::number(channels) }
        + encoding
        + QStringList { path(name), u"synth"_s, QString::number(durationMs / 1000.0), u"sine"_s,
              u"440"_s, u"vol"_s, u"0.5"_s };
    return run(u"sox"_s, arguments, path(name));
}

QString MediaFiles::writeBytes(const QString& name, const QByteArray& bytes)
{
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        m_failure = u"cannot write "_s + file.fileName();
    return file.fileName();
}

QString MediaFiles::encodeMp3(const QString& name, const QString& wave, const QStringList& options)
{
    return run(u"lame"_s, QStringList { u"--quiet"_s } + options + QStringList { wave, path(name) },
        path(name));
}

QString MediaFiles::writeSparse(const QString& name, const QByteArray& bytes, qint64 size)
{
    QFile file(path(name));
    // The resize comes after the write: growing the file past its bytes is what makes the hole,
    // whereas a `size` below bytes.size() would cut them off.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.resize(size))
        m_failure = u"cannot write "_s + file.fileName();
    return file.fileName();
}

QString MediaFiles::writeVideo(const QString& name, int durationMs, bool silent)
{
    // The length is set by counting buffers: 2000 ms gives 30 pictures at 15 a second, and 88200
    // samples / 1024 = 86 tone buffers, rounded down.
    const int pictures = durationMs * 15 / 1000;
    const int toneBuffers = durationMs * 44100 / 1000 / 1024;
    QString pipeline = u"videotestsrc num-buffers=%1 ! video/x-raw,width=160,height=120,"
                       "framerate=15/1 ! jpegenc ! queue ! mux. "_s.arg(pictures);
    if (!silent)
        pipeline
            += u"audiotestsrc num-buffers=%1 ! audioconvert ! queue ! mux. "_s.arg(toneBuffers);
    pipeline += u"avimux name=mux ! filesink location=%1"_s.arg(path(name));
    // Each space separates two arguments, as a shell would split them, so neither the folder nor
    // `name` may hold one.
    return run(u"gst-launch-1.0"_s, QStringList { u"-q"_s } + pipeline.split(u' '), path(name));
}

QString MediaFiles::writePicture(const QString& name, const QString& encoder, int width, int height)
{
    const QString pipeline
        = u"videotestsrc num-buffers=1 ! video/x-raw,width=%1,height=%2 ! %3 ! filesink location=%4"_s
              .arg(width)
              .arg(height)
              .arg(encoder, path(name));
    return run(u"gst-launch-1.0"_s, QStringList { u"-q"_s } + pipeline.split(u' '), path(name));
}

QString MediaFiles::makeFifo(const QString& name)
{
    if (mkfifo(QFile::encodeName(path(name)).constData(), 0600) != 0)
        m_failure = u"cannot make the pipe "_s + path(name);
    return path(name);
}

QString MediaFiles::run(const QString& program, const QStringList& arguments, const QString& output)
{
    QProcess process;
    process.start(program, arguments);
    // A tool can exit with 0 and yet leave no file, so the output is checked as well. A tool that
    // can't be started fails here too, as waitForFinished then returns false.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0 || !QFile::exists(output))
        m_failure
            = program + u" failed: "_s + QString::fromLocal8Bit(process.readAllStandardError());
    return output;
}

} // namespace test
