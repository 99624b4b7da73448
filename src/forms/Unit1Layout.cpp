/*
 * Describes the player window as data: its frame, its components, the links between them and the
 * tab order. Member pointers tie each described field or handler to TForm1, so the description
 * holds no window instance and can be shared. Components refer to one another by name, as parent,
 * link target or tab stop, and those strings must match the names given in the item list. Small
 * helpers fill in what the buttons and the volume bars have in common. The finished layout is
 * built at the first request and kept.
 */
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

// Takes pointers to members, not to objects: which window's button is filled and whose handler
// runs is settled when the layout is applied to a window.
SpeedButton speedButton(framework::TSpeedButton* TForm1::*member, const QString& name,
    QPoint position, const QString& hint, const QString& glyph, void (TForm1::*onClick)(QObject*))
{
    // The glyph is a bare name: "play" becomes ":/glyphs/play.png", so a new button needs a
    // picture in that resource folder.
    return { .field = field(member),
        .name = name,
        .position = position,
        .hint = hint,
        .glyph = u":/glyphs/"_s + glyph + u".png"_s,
        .onClick = handler(onClick) };
}

// The three volume bars differ in place, starting position and spoken name. Range, steps and size
// are set here once, so a change reaches all three; starting positions have to lie within the
// maximum of 255.
TrackBar volumeBar(framework::TTrackBar* TForm1::*member, const QString& name, int left,
    int position, const QString& accessibleName)
{
    return { .field = field(member),
        .name = name,
        .parent = u"GroupBox1"_s,
        .bounds = QRect(left, 27, 45, 150),
        .vertical = true,
        .max = 255,
        .position = position,
        .tickFrequency = 1,
        .lineSize = 1,
        .pageSize = 2,
        .accessibleName = accessibleName };
}

// Turns the untyped pair from a link into a setter call. The component is cast as a reference, so
// a wrong type throws std::bad_cast; the bar is cast as a pointer, so a wrong type reaches the
// setter as null.
void bindVolumeBar(
    QObject* component, QObject* bar, void (TVolumeControl::*setter)(framework::TTrackBar*))
{
    (dynamic_cast<TVolumeControl&>(*component).*setter)(dynamic_cast<framework::TTrackBar*>(bar));
}

// Lies in the unnamed namespace, so the same function name in the other forms' sources does not
// clash.
FormLayout buildLayout()
{
    FormLayout layout;
    // Designated initialisers must follow the order in which the struct declares its members, here
    // and in the items below; a member left out takes its default.
    layout.window = { .name = u"Form1"_s,
        .caption = u"Ezgivar"_s,
        .bounds = QRect(299, 139, 618, 443),
        .border = Border::Fixed,
        .font = windowFont(),
        .icons = { u":/icons/app-16.png"_s, u":/icons/app-32.png"_s },
        .onCreate = handler(&TForm1::FormCreate) };

    // Colour, weight or slant not named here stays at the Font type's default; the items below
    // copy these objects.
    const Font titleFont { .families = serif(), .pixelHeight = 19, .color = Qt::white };
    const Font timeFont {
        .families = serif(), .pixelHeight = 21, .bold = true, .color = QColor(0, 255, 255)
    };
    const Font headingFont { .families = serif(), .pixelHeight = 16, .bold = true, .italic = true };
    const Font columnsFont { .families = sansSerif(), .pixelHeight = 13, .bold = true };

    // Entries do not follow the order on screen. The buttons at y 104 stand 32 apart, from x 8 to
    // 232: play, pause, previous, next, stop, help, info, exit. Label1 and the volume bars name
    // GroupBox1 as their parent and have to fit its 169 by 217 area: the rightmost bar starts at
    // 116, is 45 wide and so ends at 161.
    layout.items = {
        speedButton(&TForm1::SpeedButton1, u"SpeedButton1"_s, { 8, 104 }, u"Oynat"_s, u"play"_s,
            &TForm1::SpeedButton1Click),
        speedButton(&TForm1::SpeedButton2, u"SpeedButton2"_s, { 136, 104 }, u"Durdur"_s, u"stop"_s,
            &TForm1::SpeedButton2Click),
        speedButton(&TForm1::SpeedButton3, u"SpeedButton3"_s, { 40, 104 }, u"Bekle"_s, u"pause"_s,
            &TForm1::SpeedButton3Click),
        Label { .field = field(&TForm1::Label6),
            .name = u"Label6"_s,
            .position = { 424, 8 },
            .caption = u"Müzik Listesi"_s,
            .font = headingFont },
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
        Image { .field = field(&TForm1::Image1),
            .name = u"Image1"_s,
            .bounds = QRect(0, 0, 313, 97),
            .picture = u":/pictures/display.png"_s },
        Image { .field = field(&TForm1::Image2),
            .name = u"Image2"_s,
            .bounds = QRect(184, 176, 57, 57),
            .picture = u":/pictures/badge.png"_s,
            .onClick = handler(&TForm1::Image2Click),
            .accessibleName = u"Hakkımızda"_s },
        Label { .field = field(&TForm1::Label3),
            .name = u"Label3"_s,
            .position = { 24, 3 },
            .caption = u"00:00"_s,
            .font = timeFont,
            .transparent = true },
        Label { .field = field(&TForm1::Label2),
            .name = u"Label2"_s,
            .position = { 106, 5 },
            .size = { 198, 22 },
            .caption = u"Dorvane"_s,
            .font = titleFont,
            .transparent = true,
            .autoSize = false },
        MediaPlayer { .field = field(&TForm1::MediaPlayer1), .name = u"MediaPlayer1"_s },
        GroupBox { .field = field(&TForm1::GroupBox1),
            .name = u"GroupBox1"_s,
            .bounds = QRect(0, 144, 169, 217),
            .caption = u"Ses Kontrol"_s },
        Label { .field = field(&TForm1::Label1),
            .name = u"Label1"_s,
            .parent = u"GroupBox1"_s,
            .position = { 8, 176 },
            .caption = u"Synth   Line-in  Wave"_s,
            .font = columnsFont },
        volumeBar(&TForm1::TrackBar1, u"TrackBar1"_s, 64, 116, u"Line-in"_s),
        volumeBar(&TForm1::TrackBar2, u"TrackBar2"_s, 8, 14, u"Synth"_s),
        volumeBar(&TForm1::TrackBar3, u"TrackBar3"_s, 116, 167, u"Wave"_s),
        StatusBar { .field = field(&TForm1::StatusBar1), .name = u"StatusBar1"_s },
        TrackBar { .field = field(&TForm1::TrackBar4),
            .name = u"TrackBar4"_s,
            .bounds = QRect(8, 40, 297, 25),
            .max = 10,
            .position = 0,
            .tickFrequency = 0,
            .lineSize = 1,
            .pageSize = 2,
            .accessibleName = u"Çalma konumu"_s },
        ListBox { .field = field(&TForm1::ListBox1),
            .name = u"ListBox1"_s,
            .bounds = QRect(320, 32, 289, 329),
            .itemHeight = 13,
            .onDblClick = handler(&TForm1::ListBox1DblClick),
            .onDropFiles = handler(&TForm1::ListBox1DropFiles),
            .accessibleName = u"Müzik Listesi"_s,
            // The keyboard's way to the same commands: Return plays as a double-click does,
            // Delete removes as the remove button does.
            .onReturnKey = handler(&TForm1::ListBox1DblClick),
            .onDeleteKey = handler(&TForm1::SpeedButton6Click) },
        Component { .name = u"VolumeControl1"_s,
            .create = [](framework::TForm& owner) -> framework::TComponent* {
                // This component is made by its own factory instead of a ready-made item kind, and
                // the form is passed to it as owner.
                auto* volumes = new TVolumeControl(&owner);
                // The entry has no field member, so the factory stores the pointer itself. The
                // unchecked cast holds because this layout is returned by TForm1 alone.
                static_cast<TForm1&>(owner).VolumeControl1 = volumes;
                return volumes;
            } },
        Timer { .field = field(&TForm1::Timer1),
            .name = u"Timer1"_s,
            .interval = 500,
            .onTimer = handler(&TForm1::Timer1Timer) },
        Timer { .field = field(&TForm1::Timer2),
            .name = u"Timer2"_s,
            .interval = 1000,
            .onTimer = handler(&TForm1::Timer2Timer) },
        OpenDialog { .field = field(&TForm1::OpenDialog1),
            .name = u"OpenDialog1"_s,
            .filter = u"Tüm Müzik Parçaları|*.mp3;*.wav;*.rmi;*.midi"_s },
    };

    // Each link names a component and a target, and its function gets the two in that order as
    // plain QObject pointers. Names are used because no component exists yet while the layout is
    // being built. TrackBar1, with the spoken name "Line-in", goes to the CD setter.
    layout.references = {
        { .component = u"MediaPlayer1"_s,
            .target = u"ListBox1"_s,
            .resolve =
                [](QObject* player, QObject* list) {
                    // The list box becomes the player's display. A player of the wrong type
                    // throws, while a target that is no widget arrives as null.
                    dynamic_cast<framework::TMediaPlayer&>(*player).SetDisplay(
                        qobject_cast<QWidget*>(list));
                } },
        { .component = u"VolumeControl1"_s,
            .target = u"TrackBar1"_s,
            .resolve
            = [](QObject* volumes,
                  QObject* bar) { bindVolumeBar(volumes, bar, &TVolumeControl::SetCDTrackBar); } },
        { .component = u"VolumeControl1"_s,
            .target = u"TrackBar3"_s,
            .resolve =
                [](QObject* volumes, QObject* bar) {
                    // TrackBar3 is the bar with the spoken name "Wave".
                    bindVolumeBar(volumes, bar, &TVolumeControl::SetWaveTrackBar);
                } },
        { .component = u"VolumeControl1"_s,
            .target = u"TrackBar2"_s,
            .resolve =
                [](QObject* volumes, QObject* bar) {
                    // TrackBar2, with the spoken name "Synth", drives the MIDI volume.
                    bindVolumeBar(volumes, bar, &TVolumeControl::SetMidiTrackBar);
                } },
    };

    // The volume bars come in the order of their names, not from left to right: TrackBar1 at x 64
    // precedes TrackBar2 at x 8. The speed buttons are not listed.
    layout.tabOrder
        = { u"TrackBar4"_s, u"TrackBar1"_s, u"TrackBar2"_s, u"TrackBar3"_s, u"ListBox1"_s };
    return layout;
}

} // namespace

const FormLayout& TForm1::Layout() const
{
    // A local static is initialised once, at the first call, even when threads compete. Later
    // calls and further windows get the same object, so the returned reference stays valid while
    // the program runs.
    static const FormLayout layout = buildLayout();
    return layout;
}
