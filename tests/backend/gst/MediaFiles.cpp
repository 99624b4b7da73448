#include "MediaFiles.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace test {
namespace {
void appendLittleEndian32(QByteArray& bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

void appendLittleEndian16(QByteArray& bytes, quint16 value)
{
    char half[2];
    qToLittleEndian(value, half);
    bytes.append(half, 2);
}
} // namespace

MediaFiles::MediaFiles()
{
    if (!m_dir.isValid())
        m_failure = u"no temporary folder"_s;
}

QString MediaFiles::writeWave(const QString& name, int durationMs)
{
    constexpr int rate = 44100;
    constexpr int channels = 2;
    const qint64 frames = qint64(rate) * durationMs / 1000;
    QByteArray samples;
    samples.reserve(frames * channels * 2);
    for (qint64 frame = 0; frame < frames; ++frame) {
        const double phase = 2 * std::numbers::pi * 440 * double(frame) / rate;
        const auto sample = qint16(std::lround(8000 * std::sin(phase)));
        for (int channel = 0; channel < channels; ++channel)
            appendLittleEndian16(samples, quint16(sample));
    }
    QByteArray wave("RIFF");
    appendLittleEndian32(wave, quint32(36 + samples.size()));
    wave += "WAVEfmt ";
    appendLittleEndian32(wave, 16);
    appendLittleEndian16(wave, 1); // PCM
    appendLittleEndian16(wave, channels);
    appendLittleEndian32(wave, rate);
    appendLittleEndian32(wave, rate * channels * 2);
    appendLittleEndian16(wave, channels * 2);
    appendLittleEndian16(wave, 16);
    wave += "data";
    appendLittleEndian32(wave, quint32(samples.size()));
    return writeBytes(name, wave + samples);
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

QString MediaFiles::writeVideo(const QString& name, int durationMs)
{
    const int pictures = durationMs * 15 / 1000;
    const int toneBuffers = durationMs * 44100 / 1000 / 1024;
    const QString pipeline = u"videotestsrc num-buffers=%1 ! video/x-raw,width=160,height=120,"
                             "framerate=15/1 ! jpegenc ! queue ! mux. "
                             "audiotestsrc num-buffers=%2 ! audioconvert ! queue ! mux. "
                             "avimux name=mux ! filesink location=%3"_s.arg(pictures)
                                 .arg(toneBuffers)
                                 .arg(path(name));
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
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0 || !QFile::exists(output))
        m_failure
            = program + u" failed: "_s + QString::fromLocal8Bit(process.readAllStandardError());
    return output;
}

} // namespace test
