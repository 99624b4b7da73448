/*
 * Runs parec on the sink's monitor for the given time, gathers its raw bytes and then works out
 * the level from the interleaved samples. The rms stays in raw sample units, up to 32768, while
 * the peaks are scaled to 0 to 1. If parec does not start, the result is all zeros.
 */
#include "SinkLevel.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QtEndian>

#include <cmath>

using namespace Qt::StringLiterals;

namespace test {

SinkLevel recordSinkLevel(const QString& server, const QString& sink, int milliseconds)
{
    QProcess recorder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PULSE_SERVER"_s, server);
    recorder.setProcessEnvironment(environment);
    // A short latency hands the samples over as they come, not in one late block.
    recorder.start(u"parec"_s,
        { u"-d"_s, sink + u".monitor"_s, u"--raw"_s, u"--format=s16le"_s, u"--channels=2"_s,
            u"--rate=44100"_s, u"--latency-msec=20"_s });
    if (!recorder.waitForStarted())
        return {};
    QByteArray recorded;
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        // Returns early when data comes, so the deadline is checked again after each piece.
        recorder.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)));
        recorded += recorder.readAllStandardOutput();
    }
    recorder.terminate();
    if (!recorder.waitForFinished(2000))
        recorder.kill();

    SinkLevel level;
    // Two bytes make a sample; an odd last byte is dropped.
    level.samples = recorded.size() / 2;
    double sumOfSquares = 0;
    for (qint64 i = 0; i < level.samples; ++i) {
        const double sample = qFromLittleEndian<qint16>(recorded.constData() + 2 * i);
        sumOfSquares += sample * sample;
        // Even indexes are the left channel, odd ones the right. A sample of -32768 gives exactly
        // 1.0.
        double& peak = level.peak[i % 2];
        peak = qMax(peak, std::abs(sample) / 32768.0);
    }
    if (level.samples > 0)
        level.rms = std::sqrt(sumOfSquares / double(level.samples));
    return level;
}

} // namespace test
