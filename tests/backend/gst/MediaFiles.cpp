/*
 * Makes the media files of a test in its temporary folder, directly or through run(), which starts
 * an encoder and waits for it. Errors do not stop anything: they land in m_failure, where a later
 * one replaces an earlier one, and a path may be returned for a file that was not made. Callers
 * therefore check failure() before they use the files.
 */
#include "MediaFiles.h"

#include "support/WaveFile.h"

#include <QFile>
#include <QProcess>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace test {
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
    // audiotestsrc sends 1024 samples a buffer by default, so the tone lasts about as long as the
    // pictures: 4000 ms gives 60 pictures and 176,400 / 1024 = 172 buffers. The product fits an
    // int up to 48,695 ms.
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
    // The output must exist as well, so a tool that ends with 0 but writes nothing counts as
    // failed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0 || !QFile::exists(output))
        m_failure
            = program + u" failed: "_s + QString::fromLocal8Bit(process.readAllStandardError());
    return output;
}

} // namespace test
