#pragma once

#include <QString>
#include <QtGlobal>

class TForm1;

namespace desktop {

// What the player window shows of its playback at one moment, as the desktop is told it.
struct PlayerSnapshot
{
    enum class Status { Stopped, Playing, Paused };

    Status status = Status::Stopped;
    QString trackPath; // the open medium's file; empty when none is open
    qint64 lengthMs = 0; // the open medium's length
    // The transport buttons' enabled state.
    bool canPlay = false;
    bool canPause = false;
    bool canGoNext = false;
    bool canGoPrevious = false;

    bool operator==(const PlayerSnapshot&) const = default;
};

// Reads the player window without changing anything: its media player and its play,
// pause, next and previous buttons.
PlayerSnapshot readPlayer(TForm1& form);

} // namespace desktop
