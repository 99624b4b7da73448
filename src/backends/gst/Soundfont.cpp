/*
 * Lists fixed sound font paths in order of preference and picks from such a list the first that
 * can be read.
 */
#include "Soundfont.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace platform::gst {

QStringList standardSoundfontPaths()
{
    return {
        u"/usr/share/sounds/sf2/default-GM.sf2"_s,
        u"/usr/share/sounds/sf2/FluidR3_GM.sf2"_s,
        u"/usr/share/sounds/sf2/TimGM6mb.sf2"_s,
        u"/usr/share/soundfonts/default.sf2"_s,
        u"/usr/share/soundfonts/FluidR3_GM.sf2"_s,
    };
}

QString firstUsableSoundfont(const QStringList& candidates)
{
    for (const QString& path : candidates) {
        const QFileInfo file(path);
        // A link whose target is gone fails isFile() and is passed over; the path returned is the
        // target's, not the link's.
        if (file.isFile() && file.isReadable())
            return file.canonicalFilePath();
    }
    return {};
}

} // namespace platform::gst
