/*
 * Reads the player window into one plain value that property reads and change detection both use.
 */
#include "PlayerSnapshot.h"

#include "forms/Unit1.h"
#include "framework/MediaPlayer.h"
#include "framework/SpeedButton.h"

namespace desktop {
namespace {

PlayerSnapshot::Status statusOf(framework::MediaMode mode)
{
    switch (mode) {
    case framework::MediaMode::Playing:
        return PlayerSnapshot::Status::Playing;
    case framework::MediaMode::Paused:
        return PlayerSnapshot::Status::Paused;
    // Every mode other than playing and paused is reported as stopped, since the bus interface
    // knows just three states.
    default:
        break;
    }
    return PlayerSnapshot::Status::Stopped;
}

} // namespace

PlayerSnapshot readPlayer(TForm1& form)
{
    PlayerSnapshot snapshot;
    framework::TMediaPlayer& player = *form.MediaPlayer1;
    // With no medium open the defaults stand: stopped, empty path, length 0. A medium that is open
    // but stopped still reports its path and length.
    if (player.IsOpen()) {
        snapshot.status = statusOf(player.Mode());
        snapshot.trackPath = player.FileName();
        snapshot.lengthMs = player.Length();
    }
    // Read whether or not a medium is open, because the buttons carry their own enabled state.
    snapshot.canPlay = form.SpeedButton1->isEnabled();
    snapshot.canPause = form.SpeedButton3->isEnabled();
    snapshot.canGoNext = form.SpeedButton8->isEnabled();
    snapshot.canGoPrevious = form.SpeedButton5->isEnabled();
    return snapshot;
}

} // namespace desktop
