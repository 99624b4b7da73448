/*
 * Translates player snapshots into the names and values the bus interface expects. The functions
 * work on the snapshots passed in and keep no state, so the caller must hold the earlier snapshot
 * for a comparison. The same metadata builder serves both property reads and change signals, which
 * keeps the two consistent.
 */
#include "PlayerProperties.h"

#include <QCryptographicHash>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace desktop {
namespace {

// Object paths allow only [A-Za-z0-9_]; a digest of the path is one such name per file.
QDBusObjectPath trackIdOf(const QString& path)
{
    if (path.isEmpty())
        return QDBusObjectPath(u"/org/mpris/MediaPlayer2/TrackList/NoTrack"_s);
    // The hex digest is 40 characters from 0-9 and a-f, all legal in an object path. The same path
    // gives the same id each time, so a file listed twice shares one id.
    const QByteArray digest
        = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDBusObjectPath(u"/ezgivar/track/"_s + QString::fromLatin1(digest));
}

} // namespace

QString playbackStatusName(PlayerSnapshot::Status status)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // newly added status.
    switch (status) {
    case PlayerSnapshot::Status::Playing:
        return u"Playing"_s;
    case PlayerSnapshot::Status::Paused:
        return u"Paused"_s;
    case PlayerSnapshot::Status::Stopped:
        break;
    }
    return u"Stopped"_s;
}

QVariantMap metadataOf(const PlayerSnapshot& snapshot)
{
    QVariantMap metadata { { u"mpris:trackid"_s,
        QVariant::fromValue(trackIdOf(snapshot.trackPath)) } };
    if (snapshot.trackPath.isEmpty())
        return metadata;
    const QFileInfo file(snapshot.trackPath);
    metadata.insert(
        u"xesam:url"_s, QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded));
    metadata.insert(u"xesam:title"_s, file.fileName());
    // Milliseconds to microseconds in 64 bits: a length of 215000 ms is sent as 215000000.
    metadata.insert(u"mpris:length"_s, qlonglong(snapshot.lengthMs * 1000));
    return metadata;
}

QVariantMap changedProperties(const PlayerSnapshot& before, const PlayerSnapshot& now)
{
    QVariantMap changed;
    if (before.status != now.status)
        changed.insert(u"PlaybackStatus"_s, playbackStatusName(now.status));
    // URL, title and track id all derive from the path, so path and length cover the whole map. It
    // is sent complete even if only the length changed.
    if (before.trackPath != now.trackPath || before.lengthMs != now.lengthMs)
        changed.insert(u"Metadata"_s, metadataOf(now));
    // Pairs each bus name with its snapshot field. A new flag needs a row here, or its changes are
    // not announced.
    const std::pair<const char16_t*, bool PlayerSnapshot::*> flags[] = {
        { u"CanPlay", &PlayerSnapshot::canPlay },
        { u"CanPause", &PlayerSnapshot::canPause },
        { u"CanGoNext", &PlayerSnapshot::canGoNext },
        { u"CanGoPrevious", &PlayerSnapshot::canGoPrevious },
    };
    for (const auto& [name, flag] : flags) {
        // If only canGoNext went from true to false, the result is the single entry CanGoNext =
        // false.
        if (before.*flag != now.*flag)
            changed.insert(QString::fromUtf16(name), now.*flag);
    }
    return changed;
}

} // namespace desktop
