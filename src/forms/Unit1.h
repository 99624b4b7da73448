#pragma once

#include "framework/DateTime.h"
#include "framework/Form.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class TVolumeControl;

namespace framework {
class TImage;
class TLabel;
class TListBox;
class TMediaPlayer;
class TOpenDialog;
class TSpeedButton;
class TStatusBar;
class TTimer;
class TTrackBar;
} // namespace framework

// The player window: the play list, the transport buttons, the now-playing display, the
// volume sliders and the status line.
class TForm1 : public framework::TForm
{
    Q_OBJECT
public:
    // The global Form1 names no window once its window is gone.
    ~TForm1() override;

    framework::TSpeedButton* SpeedButton1 = nullptr;
    framework::TSpeedButton* SpeedButton2 = nullptr;
    framework::TSpeedButton* SpeedButton3 = nullptr;
    framework::TLabel* Label6 = nullptr;
    framework::TSpeedButton* SpeedButton4 = nullptr;
    framework::TSpeedButton* SpeedButton5 = nullptr;
    framework::TSpeedButton* SpeedButton8 = nullptr;
    framework::TSpeedButton* SpeedButton6 = nullptr;
    framework::TSpeedButton* SpeedButton7 = nullptr;
    framework::TSpeedButton* SpeedButton9 = nullptr;
    framework::TSpeedButton* SpeedButton10 = nullptr;
    framework::TSpeedButton* SpeedButton11 = nullptr;
    framework::TImage* Image1 = nullptr;
    framework::TImage* Image2 = nullptr;
    framework::TLabel* Label3 = nullptr;
    framework::TLabel* Label2 = nullptr;
    framework::TMediaPlayer* MediaPlayer1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    framework::TLabel* Label1 = nullptr;
    framework::TTrackBar* TrackBar1 = nullptr;
    framework::TTrackBar* TrackBar2 = nullptr;
    framework::TTrackBar* TrackBar3 = nullptr;
    framework::TStatusBar* StatusBar1 = nullptr;
    framework::TTrackBar* TrackBar4 = nullptr;
    framework::TListBox* ListBox1 = nullptr;
    TVolumeControl* VolumeControl1 = nullptr;
    framework::TTimer* Timer1 = nullptr;
    framework::TTimer* Timer2 = nullptr;
    framework::TOpenDialog* OpenDialog1 = nullptr;

    void FormCreate(QObject* sender);

    // Playback commands.
    void SpeedButton1Click(QObject* sender); // play
    void ListBox1DblClick(QObject* sender); // play the item double-clicked
    void SpeedButton2Click(QObject* sender); // stop
    void SpeedButton3Click(QObject* sender); // pause and resume
    void SpeedButton5Click(QObject* sender); // previous item
    void SpeedButton8Click(QObject* sender); // next item

    // Play-list commands.
    void SpeedButton4Click(QObject* sender); // add
    void SpeedButton6Click(QObject* sender); // remove
    void SpeedButton7Click(QObject* sender); // clear
    // Files dropped onto the play list, appended as AppendFiles appends them.
    void ListBox1DropFiles(QObject* sender, const QStringList& paths);
    // Appends each path as the add command appends a pick: after the last item, then the
    // selection set to the item count the last status tick recorded. Used for files from
    // outside the window too (a drop, the command line, another launch).
    void AppendFiles(const QStringList& paths);

    // Other windows and the way out.
    void SpeedButton10Click(QObject* sender); // help window
    void SpeedButton9Click(QObject* sender); // About box
    void Image2Click(QObject* sender); // About box
    void SpeedButton11Click(QObject* sender); // exit

    // The status tick, every 500 ms: transport buttons, status line, recorded selection and
    // item count, and the advance at the end of a track.
    void Timer1Timer(QObject* sender);
    // The now-playing tick, every second once playback has started: scrolling title,
    // position bar and elapsed time.
    void Timer2Timer(QObject* sender);

protected:
    const framework::FormLayout& Layout() const override;
    void changeEvent(QEvent* event) override;

private:
    void readRegionalSettings();

    framework::LongTimeFormat m_longTimeFormat;
};

extern TForm1* Form1;

// State the player window's handlers share; one set for the process.
// "h" from any play command until the next stop command, "e" at start and after a stop.
extern QChar PlayState;
// The scrolling title: the playing path followed by "-", rotated by the now-playing tick.
extern QString MarqueeText;
// The play list's item count and selection index as the last status tick found them.
extern int ItemCount;
extern int CurrentIndex;

// The informational message shown at start-up and after the play list is cleared.
extern const QString StartMessage;
