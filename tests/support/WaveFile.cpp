/*
 * Writes a 44-byte WAV header field by field, then the tone with the same sample for both
 * channels. All sizes are worked out beforehand, so nothing has to be patched in afterwards.
 */
#include "WaveFile.h"

#include <QDataStream>
#include <QFile>

#include <cmath>
#include <numbers>

namespace test {

bool writeToneWave(const QString& path, int milliseconds)
{
    constexpr quint32 rate = 44'100;
    constexpr quint16 channels = 2;
    constexpr quint16 bytesPerSample = 2;
    // Multiplied in 64 bits, since 44100 times 50000 ms already passes the signed 32-bit range.
    // 1000 ms gives 44100 frames and 176400 data bytes.
    const quint32 frames = quint32(qint64(rate) * milliseconds / 1000);
    const quint32 dataBytes = frames * channels * bytesPerSample;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts what follows this field: 36 header bytes and the data, 176436 for one second.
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

} // namespace test
