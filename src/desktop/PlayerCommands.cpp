/*
 * Turns player commands into runs of the transport buttons' own handlers, so a command from the
 * bus and a click share one code path. The medium's mode picks the button where the command
 * depends on it. Stop, next and previous run theirs in any mode.
 */
#include "PlayerCommands.h"

#include "forms/Unit1.h"
#include "framework/EventGuard.h"
#include "framework/ListBox.h"
#include "framework/MediaPlayer.h"
#include "framework/SpeedButton.h"

namespace desktop {

void PlayerCommands::click(framework::TSpeedButton* button)
{
    // Runs the handler directly, so a disabled button does not block the command.
    framework::dispatch(button->OnClick(), button);
}

void PlayerCommands::play()
{
    switch (m_form.MediaPlayer1->Mode()) {
    case framework::MediaMode::Playing:
        return;
    case framework::MediaMode::Paused:
        click(m_form.SpeedButton3);
        return;
    default:
        click(m_form.SpeedButton1);
        return;
    }
}

void PlayerCommands::pause()
{
    // The same button pauses and resumes, so without this test Pause would resume a paused medium.
    if (m_form.MediaPlayer1->Mode() == framework::MediaMode::Playing)
        click(m_form.SpeedButton3);
}

void PlayerCommands::playPause()
{
    switch (m_form.MediaPlayer1->Mode()) {
    case framework::MediaMode::Playing:
    case framework::MediaMode::Paused:
        click(m_form.SpeedButton3);
        return;
    // Any other mode starts playback from the play button.
    default:
        click(m_form.SpeedButton1);
        return;
    }
}

void PlayerCommands::stop()
{
    click(m_form.SpeedButton2);
}

void PlayerCommands::next()
{
    click(m_form.SpeedButton8);
}

void PlayerCommands::previous()
{
    click(m_form.SpeedButton5);
}

void PlayerCommands::openAndPlay(const QString& path)
{
    // One guard spans all three steps, with the play button as sender. Appending to a list of
    // three gives a count of 4, so index 3, the new item, is selected before play is clicked.
    framework::dispatch(
        [this, &path](QObject*) {
            m_form.AppendFiles({ path });
            // Selected even when no status tick has counted the items since the list last
            // changed, which the add command's rule needs.
            m_form.ListBox1->SetItemIndex(m_form.ListBox1->Count() - 1);
            m_form.SpeedButton1->Click();
        },
        m_form.SpeedButton1);
}

} // namespace desktop
