/*
 * Runs the player window through its button handlers and two timers, which share the globals
 * below. Double-click, previous, next and the end of a track lead to the play handler, which opens
 * whatever row is selected, so the selection has to be set before it runs. The status tick records
 * selection and item count, and the list commands work from those recorded values rather than
 * asking the list again. The now-playing tick starts with the first play command and turns the
 * title.
 */
#include "Unit1.h"

#include "FormatPlayTime.h"
#include "Marquee.h"
#include "StatusLine.h"
#include "Unit2.h"
#include "Unit3.h"

#include "framework/Application.h"
#include "framework/DateTime.h"
#include "framework/Label.h"
#include "framework/ListBox.h"
#include "framework/MediaPlayer.h"
#include "framework/MessageDialog.h"
#include "framework/OpenDialog.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"

#include <QEvent>

#include <limits>

using namespace Qt::StringLiterals;

TForm1* Form1 = nullptr;

TForm1::~TForm1()
{
    // A window that Form1 does not name leaves the pointer alone.
    if (Form1 == this)
        Form1 = nullptr;
}

QChar PlayState = u'e';
QString MarqueeText;
int ItemCount = 0;
int CurrentIndex = 0;

const QString StartMessage = u"Başlatmak İçin Şarkı Listesine Şarkı Ekleyiniz"_s;

namespace {

// The position bar counts whole seconds in an int; a longer medium pins it at the end.
int wholeSeconds(qint64 milliseconds)
{
    // Clamps before narrowing, so the cast to int cannot overflow.
    return int(std::min<qint64>(milliseconds / 1000, std::numeric_limits<int>::max()));
}

} // namespace

void TForm1::FormCreate(QObject*)
{
    readRegionalSettings();
    PlayState = u'e';
    Timer2->SetEnabled(false);
    framework::ShowMessage(StartMessage);
}

void TForm1::SpeedButton1Click(QObject*)
{
    // Set before the medium opens, so it stays "h" when opening fails; the ticks therefore test
    // IsOpen() as well.
    PlayState = u'h';
    const QString path = ListBox1->Item(ListBox1->ItemIndex());
    MarqueeText = path;
    MediaPlayer1->SetFileName(path);
    MediaPlayer1->Open();
    MediaPlayer1->Play();
    Timer2->SetEnabled(true);
    // The dash marks the seam between the end of the path and its start as the title goes round.
    MarqueeText += u'-';
}

void TForm1::ListBox1DblClick(QObject* sender)
{
    SpeedButton1Click(sender);
}

void TForm1::SpeedButton2Click(QObject*)
{
    MediaPlayer1->Close();
    // Leaving "h" keeps the status tick from taking the closed medium for a finished track and
    // going on to the next one.
    PlayState = u'e';
}

void TForm1::SpeedButton3Click(QObject*)
{
    MediaPlayer1->Pause();
}

void TForm1::SpeedButton5Click(QObject*)
{
    CurrentIndex -= 1;
    if (CurrentIndex < 0) {
        // Undoes the step at the first row, so the index still matches the selection.
        CurrentIndex += 1;
        return;
    }
    ListBox1->SetItemIndex(CurrentIndex);
    SpeedButton1->Click();
}

void TForm1::SpeedButton8Click(QObject*)
{
    CurrentIndex += 1;
    if (CurrentIndex >= ListBox1->Count()) {
        CurrentIndex -= 1;
        return;
    }
    ListBox1->SetItemIndex(CurrentIndex);
    SpeedButton1->Click();
}

void TForm1::SpeedButton4Click(QObject*)
{
    if (OpenDialog1->Execute())
        ListBox1->Add(OpenDialog1->FileName());
    // The count was recorded before the file was added: with 3 rows counted, the new row has index
    // 3.
    ListBox1->SetItemIndex(ItemCount);
}

void TForm1::ListBox1DropFiles(QObject*, const QStringList& paths)
{
    AppendFiles(paths);
}

void TForm1::AppendFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        ListBox1->Add(path);
        // ItemCount does not change inside the loop: with 3 rows counted and two paths, both
        // passes select row 3, the first new one.
        ListBox1->SetItemIndex(ItemCount);
    }
}

void TForm1::SpeedButton6Click(QObject*)
{
    ListBox1->DeleteSelected();
    // CurrentIndex still holds the row from before the removal: with 3 recorded, row 2 is
    // selected.
    ListBox1->SetItemIndex(CurrentIndex - 1);
}

void TForm1::SpeedButton7Click(QObject*)
{
    ListBox1->Clear();
    framework::ShowMessage(StartMessage);
}

void TForm1::SpeedButton10Click(QObject*)
{
    Form3->ShowInFront();
}

void TForm1::SpeedButton9Click(QObject*)
{
    AboutBox->ShowModal();
}

void TForm1::Image2Click(QObject*)
{
    AboutBox->ShowModal();
}

void TForm1::SpeedButton11Click(QObject*)
{
    framework::TApplication::Terminate();
}

void TForm1::Timer1Timer(QObject*)
{
    const bool hasItems = ListBox1->Count() > 0;
    for (framework::TSpeedButton* button :
        { SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton5, SpeedButton8 }) {
        if (button->isEnabled() != hasItems)
            button->setEnabled(hasItems);
    }

    StatusBar1->SetSimpleText(FormatStatusLine(framework::Now(), m_longTimeFormat));

    // Refreshed before the advance below, which therefore goes on from the row selected now, even
    // if the user has moved away from the playing one.
    CurrentIndex = ListBox1->ItemIndex();
    ItemCount = ListBox1->Count();

    // A play command that failed has been reported once already; until the next one opens
    // a medium, there is nothing to follow. A list emptied while the last track played
    // has nothing to go on to: the finished track waits at its end until items come back.
    if (PlayState != u'h' || !MediaPlayer1->IsOpen() || ItemCount == 0)
        return;
    const qint64 length = MediaPlayer1->Length();
    const qint64 position = MediaPlayer1->Position();
    if (length != position)
        return;
    // Of 4 items, index 3 wraps to 0 and index 1 goes to 2; a list of one item repeats it.
    if (ItemCount - 1 == CurrentIndex)
        ListBox1->SetItemIndex(0);
    else
        ListBox1->SetItemIndex(CurrentIndex + 1);
    SpeedButton1->Click();
}

void TForm1::Timer2Timer(QObject*)
{
    // Comes before the state check, so the title keeps turning after a stop while bar and time
    // hold their last values.
    Label2->SetCaption(RotateMarquee(MarqueeText));
    if (PlayState != u'h' || !MediaPlayer1->IsOpen())
        return;
    const qint64 length = MediaPlayer1->Length();
    const qint64 position = MediaPlayer1->Position();
    // The range goes first, so the position is set against this track's length, not the previous
    // one's.
    TrackBar4->SetMax(wholeSeconds(length));
    TrackBar4->SetPosition(wholeSeconds(position));
    Label3->SetCaption(FormatPlayTime(position));
}

void TForm1::readRegionalSettings()
{
    m_longTimeFormat = framework::CurrentLongTimeFormat();
}

void TForm1::changeEvent(QEvent* event)
{
    // The format is cached for the status tick and has to be read again when the locale changes.
    if (event->type() == QEvent::LocaleChange)
        readRegionalSettings();
    TForm::changeEvent(event);
}
