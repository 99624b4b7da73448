#include "Unit1.h"

#include "Fonts.h"

#include "framework/Layout.h"
#include "framework/MediaPlayer.h"
#include "framework/TrackBar.h"
#include "volumes/volumes.h"

using namespace Qt::StringLiterals;
using namespace framework::layout;
using framework::FormLayout;

namespace {

SpeedButton speedButton(framework::TSpeedButton* TForm1::*member, const QString& name,
    QPoint position, const QString& hint, const QString& glyph, void (TForm1::*onClick)(QObject*))
{
    return { field(member), name, position, hint, u":/glyphs/"_s + glyph + u".png"_s,
        handler(onClick) };
}

TrackBar volumeBar(framework::TTrackBar* TForm1::*member, const QString& name, int left,
    int position, const QString& accessibleName)
{
    return { field(member), name, u"GroupBox1"_s, QRect(left, 27, 45, 150), true, 255, position, 1,
        1, 2, accessibleName };
}

void bindVolumeBar(
    QObject* component, QObject* bar, void (TVolumeControl::*setter)(framework::TTrackBar*))
{
    (dynamic_cast<TVolumeControl&>(*component).*setter)(dynamic_cast<framework::TTrackBar*>(bar));
}

FormLayout buildLayout()
{
    FormLayout layout;
    layout.window
        = { u"Form1"_s, u"Ezgivar"_s, QRect(299, 139, 618, 443), Border::Fixed, false, windowFont(),
              { u":/icons/app-16.png"_s, u":/icons/app-32.png"_s }, handler(&TForm1::FormCreate) };

    const Font titleFont { serif(), 19, false, false, Qt::white };
    const Font timeFont { serif(), 21, true, false, QColor(0, 255, 255) };
    const Font headingFont { serif(), 16, true, true, {} };
    const Font columnsFont { sansSerif(), 13, true, false, {} };

    layout.items = {
        speedButton(&TForm1::SpeedButton1, u"SpeedButton1"_s, { 8, 104 }, u"Oynat"_s, u"play"_s,
            &TForm1::SpeedButton1Click),
        speedButton(&TForm1::SpeedButton2, u"SpeedButton2"_s, { 136, 104 }, u"Durdur"_s, u"stop"_s,
            &TForm1::SpeedButton2Click),
        speedButton(&TForm1::SpeedButton3, u"SpeedButton3"_s, { 40, 104 }, u"Bekle"_s, u"pause"_s,
            &TForm1::SpeedButton3Click),
        Label { field(&TForm1::Label6), u"Label6"_s, {}, { 424, 8 }, {}, u"Müzik Listesi"_s,
            headingFont, false, true },
        speedButton(&TForm1::SpeedButton4, u"SpeedButton4"_s, { 320, 368 }, u"Parça Ekle"_s,
            u"add"_s, &TForm1::SpeedButton4Click),
        // The previous button's hint is shipped as it has always read.
        speedButton(&TForm1::SpeedButton5, u"SpeedButton5"_s, { 72, 104 }, u"nceki Parça"_s,
            u"previous"_s, &TForm1::SpeedButton5Click),
        speedButton(&TForm1::SpeedButton8, u"SpeedButton8"_s, { 104, 104 }, u"Sonraki Parça"_s,
            u"next"_s, &TForm1::SpeedButton8Click),
        speedButton(&TForm1::SpeedButton6, u"SpeedButton6"_s, { 352, 368 }, u"Parça Çıkart"_s,
            u"remove"_s, &TForm1::SpeedButton6Click),
        speedButton(&TForm1::SpeedButton7, u"SpeedButton7"_s, { 384, 368 }, u"Hepsini Temizle"_s,
            u"clear"_s, &TForm1::SpeedButton7Click),
        speedButton(&TForm1::SpeedButton9, u"SpeedButton9"_s, { 200, 104 }, u"info"_s, u"info"_s,
            &TForm1::SpeedButton9Click),
        speedButton(&TForm1::SpeedButton10, u"SpeedButton10"_s, { 168, 104 }, u"Yardım Dosyası"_s,
            u"help"_s, &TForm1::SpeedButton10Click),
        speedButton(&TForm1::SpeedButton11, u"SpeedButton11"_s, { 232, 104 }, u"çıkış"_s, u"exit"_s,
            &TForm1::SpeedButton11Click),
        Image { field(&TForm1::Image1), u"Image1"_s, {}, QRect(0, 0, 313, 97),
            u":/pictures/display.png"_s, false, nullptr },
        Image { field(&TForm1::Image2), u"Image2"_s, {}, QRect(184, 176, 57, 57),
            u":/pictures/badge.png"_s, false, handler(&TForm1::Image2Click) },
        Label { field(&TForm1::Label3), u"Label3"_s, {}, { 24, 3 }, {}, u"00:00"_s, timeFont, true,
            true },
        Label { field(&TForm1::Label2), u"Label2"_s, {}, { 106, 5 }, { 198, 22 }, u"Dorvane"_s,
            titleFont, true, false },
        MediaPlayer { field(&TForm1::MediaPlayer1), u"MediaPlayer1"_s },
        GroupBox {
            field(&TForm1::GroupBox1), u"GroupBox1"_s, QRect(0, 144, 169, 217), u"Ses Kontrol"_s },
        Label { field(&TForm1::Label1), u"Label1"_s, u"GroupBox1"_s, { 8, 176 }, {},
            u"Synth   Line-in  Wave"_s, columnsFont, false, true },
        volumeBar(&TForm1::TrackBar1, u"TrackBar1"_s, 64, 116, u"Line-in"_s),
        volumeBar(&TForm1::TrackBar2, u"TrackBar2"_s, 8, 14, u"Synth"_s),
        volumeBar(&TForm1::TrackBar3, u"TrackBar3"_s, 116, 167, u"Wave"_s),
        StatusBar { field(&TForm1::StatusBar1), u"StatusBar1"_s },
        TrackBar { field(&TForm1::TrackBar4), u"TrackBar4"_s, {}, QRect(8, 40, 297, 25), false, 10,
            0, 0, 1, 2, u"Çalma konumu"_s },
        ListBox { field(&TForm1::ListBox1), u"ListBox1"_s, QRect(320, 32, 289, 329), 13,
            handler(&TForm1::ListBox1DblClick), handler(&TForm1::ListBox1DropFiles),
            u"Müzik Listesi"_s },
        Component { u"VolumeControl1"_s,
            [](framework::TForm& owner) -> framework::TComponent* {
                auto* volumes = new TVolumeControl(&owner);
                static_cast<TForm1&>(owner).VolumeControl1 = volumes;
                return volumes;
            } },
        Timer { field(&TForm1::Timer1), u"Timer1"_s, 500, handler(&TForm1::Timer1Timer) },
        Timer { field(&TForm1::Timer2), u"Timer2"_s, 1000, handler(&TForm1::Timer2Timer) },
        OpenDialog { field(&TForm1::OpenDialog1), u"OpenDialog1"_s,
            u"Tüm Müzik Parçaları|*.mp3;*.wav;*.rmi;*.midi"_s },
    };

    layout.references = {
        { u"MediaPlayer1"_s, u"ListBox1"_s,
            [](QObject* player, QObject* list) {
                dynamic_cast<framework::TMediaPlayer&>(*player).SetDisplay(
                    qobject_cast<QWidget*>(list));
            } },
        { u"VolumeControl1"_s, u"TrackBar1"_s,
            [](QObject* volumes, QObject* bar) {
                bindVolumeBar(volumes, bar, &TVolumeControl::SetCDTrackBar);
            } },
        { u"VolumeControl1"_s, u"TrackBar3"_s,
            [](QObject* volumes, QObject* bar) {
                bindVolumeBar(volumes, bar, &TVolumeControl::SetWaveTrackBar);
            } },
        { u"VolumeControl1"_s, u"TrackBar2"_s,
            [](QObject* volumes, QObject* bar) {
                bindVolumeBar(volumes, bar, &TVolumeControl::SetMidiTrackBar);
            } },
    };

    layout.tabOrder
        = { u"TrackBar4"_s, u"TrackBar1"_s, u"TrackBar2"_s, u"TrackBar3"_s, u"ListBox1"_s };
    return layout;
}

} // namespace

const FormLayout& TForm1::Layout() const
{
    static const FormLayout layout = buildLayout();
    return layout;
}
