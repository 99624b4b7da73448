#pragma once

#include "PlayerSnapshot.h"

#include <QVariantMap>

namespace desktop {

// The player interface's value of PlaybackStatus: "Playing", "Paused" or "Stopped".
QString playbackStatusName(PlayerSnapshot::Status status);

// The player interface's Metadata of the open medium: mpris:trackid (one object path per
// file), xesam:url (its file URL), xesam:title (its file name) and mpris:length
// (microseconds). Without a medium only mpris:trackid, as the interface's "no track".
QVariantMap metadataOf(const PlayerSnapshot& snapshot);

// The properties the player announces in PropertiesChanged, each with its value in `now`,
// for those whose value differs from `before`.
QVariantMap changedProperties(const PlayerSnapshot& before, const PlayerSnapshot& now);

} // namespace desktop
