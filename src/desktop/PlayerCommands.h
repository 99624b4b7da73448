#pragma once

#include <QString>

class TForm1;

namespace framework {
class TSpeedButton;
}

namespace desktop {

// The player interface's transport commands as the player's own: each runs the handler
// bound to a transport button, enabled or not, through the same guard as a click, so an
// error shows in the same error box. Which button, by what the open medium is doing:
//
//   Play       paused: pause/resume (SpeedButton3); playing: nothing; else play (SpeedButton1)
//   Pause      playing: pause/resume (SpeedButton3); else nothing
//   PlayPause  playing or paused: pause/resume (SpeedButton3); else play (SpeedButton1)
//   Stop       stop (SpeedButton2)
//   Next       next item (SpeedButton8)
//   Previous   previous item (SpeedButton5)
//   OpenUri    append the file as the add command does, select it, play (SpeedButton1)
class PlayerCommands
{
public:
    explicit PlayerCommands(TForm1& form)
        : m_form(form)
    { }

    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void openAndPlay(const QString& path);

private:
    void click(framework::TSpeedButton* button);

    TForm1& m_form;
};

} // namespace desktop
