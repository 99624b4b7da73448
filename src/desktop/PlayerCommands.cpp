#include "PlayerCommands.h"

#include "forms/Unit1.h"
#include "framework/EventGuard.h"
#include "framework/MediaPlayer.h"
#include "framework/SpeedButton.h"

namespace desktop {

void PlayerCommands::click(framework::TSpeedButton* button)
{
    framework::dispatch(button->OnClick(), button);
}

void PlayerCommands::play()
{
    switch (m_form.MediaPlayer1->Mode()) {
    case platform::MediaMode::Playing:
        return;
    case platform::MediaMode::Paused:
        click(m_form.SpeedButton3);
        return;
    default:
        click(m_form.SpeedButton1);
        return;
    }
}

void PlayerCommands::pause()
{
    if (m_form.MediaPlayer1->Mode() == platform::MediaMode::Playing)
        click(m_form.SpeedButton3);
}

void PlayerCommands::playPause()
{
    switch (m_form.MediaPlayer1->Mode()) {
    case platform::MediaMode::Playing:
    case platform::MediaMode::Paused:
        click(m_form.SpeedButton3);
        return;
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

} // namespace desktop
