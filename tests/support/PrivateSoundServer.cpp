/*
 * Picks the server kind and holds what both kinds share: queries through pactl, each run as a
 * process of its own.
 */
#include "PrivateSoundServer.h"

#include "PrivatePipeWire.h"
#include "PrivatePulse.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace test {

std::unique_ptr<PrivateSoundServer> startPrivateSoundServer()
{
    // Either constructor has already tried to start its server, so a caller asks isRunning() next.
    if (qEnvironmentVariable("EZGIVAR_TEST_SOUND_SERVER") == u"pipewire"_s)
        return std::make_unique<PrivatePipeWire>();
    return std::make_unique<PrivatePulse>();
}

QString nameOf(PrivateSoundServer::Kind kind)
{
    return kind == PrivateSoundServer::Kind::PipeWire ? u"PipeWire"_s : u"PulseAudio"_s;
}

bool PrivateSoundServer::hasStreamOf(const QString& binary) const
{
    // The short list has one line per stream, so any output means one plays; a failed pactl counts
    // as none.
    if (binary.isEmpty())
        return !pactl({ u"list"_s, u"short"_s, u"sink-inputs"_s }).isEmpty();
    return pactl({ u"list"_s, u"sink-inputs"_s })
        .contains(u"application.process.binary = \"%1\""_s.arg(binary));
}

QString PrivateSoundServer::pactl(const QStringList& arguments) const
{
    QProcess process;
    // -s names the server outright, whatever PULSE_SERVER says.
    process.start(u"pactl"_s, QStringList { u"-s"_s, serverAddress() } + arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace test
