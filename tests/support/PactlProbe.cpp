/*
 * Drives and reads the private sound server by running pactl commands and parsing the text they
 * print. Defaults and volumes are confirmed by asking the server again, not by the exit of the
 * command that set them. Device and stream volumes go through the same two parsers, and a stream
 * is found by searching the full sink-input list for a property. The indexes of loaded modules
 * collect in m_modules until restore() unloads them.
 */
#include "PactlProbe.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace test {
namespace {
QString noun(PulseDevice kind)
{
    return kind == PulseDevice::Sink ? u"sink"_s : u"source"_s;
}

// "Volume: front-left: 65535 / 100% / 0.00 dB,   front-right: ..." gives 65535, ...
QList<quint32> channelValues(const QString& volumeLine)
{
    // Takes the digits between a colon and a slash, so "front-left: 65535 / 100% / 0.00 dB" gives
    // 65535 alone: the percentage has no colon before it.
    static const QRegularExpression channel(u":\\s*(\\d+)\\s*/"_s);
    QList<quint32> values;
    for (const QRegularExpressionMatch& match : channel.globalMatch(volumeLine))
        values.append(match.captured(1).toUInt());
    return values;
}

QString firstVolumeLine(const QString& text)
{
    // Only white space may stand before "Volume:", which keeps a "Base Volume:" line from
    // matching. Without a match the captured text is empty, and channelValues() then gives an
    // empty list.
    static const QRegularExpression volumeLine(
        u"^\\s*Volume:(.*)$"_s, QRegularExpression::MultilineOption);
    return volumeLine.match(text).captured(1);
}
} // namespace

bool PactlProbe::load(const QString& moduleLine)
{
    // Each space-separated word becomes an argument of its own, so no value in the line may
    // contain a space. pactl prints the new module's index; an empty answer means the load failed.
    const QString index
        = m_pulse.pactl(QStringList { u"load-module"_s } + moduleLine.split(u' ')).trimmed();
    if (index.isEmpty())
        return false;
    m_modules.append(index);
    return true;
}

bool PactlProbe::loadSink(const QString& name, const QString& options)
{
    return load(u"module-null-sink norewinds=1 sink_name="_s + name
        + (options.isEmpty() ? QString() : u' ' + options));
}

bool PactlProbe::loadSource(const QString& name)
{
    if (m_pulse.kind() == PrivateSoundServer::Kind::PipeWire)
        return load(u"module-null-sink media.class=Audio/Source/Virtual "
                    "channel_map=front-left,front-right sink_name="_s
            + name);
    return load(u"module-null-source source_name="_s + name);
}

bool PactlProbe::makeDefault(PulseDevice kind, const QString& name)
{
    m_pulse.pactl({ u"set-default-"_s + noun(kind), name });
    return m_pulse.pactl({ u"get-default-"_s + noun(kind) }).trimmed() == name;
}

bool PactlProbe::setVolume(PulseDevice kind, const QString& name, const QStringList& channels)
{
    m_pulse.pactl(QStringList { u"set-"_s + noun(kind) + u"-volume"_s, name } + channels);
    // Compares counts, not values, so one value per channel is expected: a single "50%" for a
    // stereo device reads back as two volumes, 2 against 1, and gives false.
    return volume(kind, name).size() == channels.size();
}

QList<quint32> PactlProbe::volume(PulseDevice kind, const QString& name) const
{
    return channelValues(
        firstVolumeLine(m_pulse.pactl({ u"get-"_s + noun(kind) + u"-volume"_s, name })));
}

QList<quint32> PactlProbe::streamVolume(const QString& key, const QString& value) const
{
    return channelValues(firstVolumeLine(streamSection(key, value)));
}

bool PactlProbe::setStreamVolume(
    const QString& key, const QString& value, const QStringList& channels)
{
    // The section begins with the stream's index, the rest of the "Sink Input #7" line.
    const QString index = streamSection(key, value).section(u'\n', 0, 0).trimmed();
    if (index.isEmpty())
        return false;
    m_pulse.pactl(QStringList { u"set-sink-input-volume"_s, index } + channels);
    return streamVolume(key, value).size() == channels.size();
}

QList<QList<quint32>> PactlProbe::streamVolumes(const QString& key, const QString& value) const
{
    QList<QList<quint32>> result;
    for (const QString& stream : streamSections(key, value))
        result.append(channelValues(firstVolumeLine(stream)));
    return result;
}

QString PactlProbe::streamSection(const QString& key, const QString& value) const
{
    const QStringList streams = streamSections(key, value);
    return streams.isEmpty() ? QString() : streams.constFirst();
}

// pactl lists the streams by index, which the server never reuses: the oldest first.
QStringList PactlProbe::streamSections(const QString& key, const QString& value) const
{
    const QString property = key + u" = \""_s + value + u'"';
    // Each piece begins right after "Sink Input #", so with its index; the empty piece before the
    // first one is dropped.
    const QStringList streams = m_pulse.pactl({ u"list"_s, u"sink-inputs"_s })
                                    .split(u"Sink Input #"_s, Qt::SkipEmptyParts);
    QStringList result;
    for (const QString& stream : streams) {
        if (stream.contains(property))
            result.append(stream);
    }
    return result;
}

void PactlProbe::restore()
{
    // The defaults go back first, while modules that may carry the current ones are still loaded;
    // the modules then go newest first.
    m_pulse.pactl({ u"set-default-sink"_s, PrivateSoundServer::sinkName() });
    m_pulse.pactl({ u"set-default-source"_s, PrivateSoundServer::sourceName() });
    while (!m_modules.isEmpty())
        m_pulse.pactl({ u"unload-module"_s, m_modules.takeLast() });
}

} // namespace test
