/*
 * Builds a small file in memory and writes it in one go, returning true only when all 96 bytes
 * were accepted.
 */
#include "CraftedFiles.h"

#include <QDataStream>
#include <QFile>

namespace test {

bool writeHugeApeTagFile(const QString& path)
{
    // These 64 bytes stand before the 32-byte footer: 8 + 4 * 4 + 8.
    QByteArray bytes(64, '\0');
    QDataStream footer(&bytes, QIODevice::Append);
    footer.setByteOrder(QDataStream::LittleEndian);
    footer.writeRawData("APETAGEX", 8);
    const quint32 version = 2000;
    const quint32 tagSize = 0xFFFFFFF0; // the tag is said to take nearly 4 GiB
    const quint32 items = 1;
    const quint32 flags = 0;
    footer << version << tagSize << items << flags;
    footer.writeRawData("\0\0\0\0\0\0\0\0", 8);
    QFile file(path);
    return bytes.size() == 96 && file.open(QIODevice::WriteOnly) && file.write(bytes) == 96;
}

} // namespace test
