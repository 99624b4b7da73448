/*
 * Describes the About box as data and clears its global pointer when the window goes. The picture
 * and the text sit in a panel, and the OK button lies below it on the window itself. OK is the
 * default button and carries the modal result that ends the box.
 */
#include "Unit2.h"

#include "Fonts.h"

#include "framework/Layout.h"

using namespace Qt::StringLiterals;
using namespace framework::layout;
using framework::FormLayout;

TAboutBox* AboutBox = nullptr;

TAboutBox::~TAboutBox()
{
    // A second box going away does not clear a pointer that names another one.
    if (AboutBox == this)
        AboutBox = nullptr;
}

namespace {

// The panel ends at y 169 and the button starts at 180, within the window's height of 213; a
// taller panel needs both moved.
FormLayout buildLayout()
{
    FormLayout layout;
    layout.window = { .name = u"AboutBox"_s,
        .caption = u"Hakkımızda"_s,
        .bounds = QRect(200, 108, 298, 213),
        .border = Border::Dialog,
        .centreWhenFirstShown = true,
        .font = windowFont() };

    // Despite its name this black is the text box's background; the letters are sky blue.
    const QColor menuText(0, 0, 0);
    const QColor skyBlue(166, 202, 240);
    layout.items = {
        Panel {
            .field = field(&TAboutBox::Panel1), .name = u"Panel1"_s, .bounds = QRect(8, 8, 281, 161) },
        Image { .field = field(&TAboutBox::ProgramIcon),
            .name = u"ProgramIcon"_s,
            .parent = u"Panel1"_s,
            .bounds = QRect(8, 8, 65, 57),
            .picture = u":/pictures/about.jpg"_s,
            .stretch = true },
        Button { .field = field(&TAboutBox::OKButton),
            .name = u"OKButton"_s,
            .bounds = QRect(111, 180, 75, 25),
            .caption = u"OK"_s,
            .isDefault = true,
            .modalResult = framework::TForm::mrOk },
        Memo { .field = field(&TAboutBox::Memo1),
            .name = u"Memo1"_s,
            .parent = u"Panel1"_s,
            .bounds = QRect(80, 8, 193, 145),
            .lines = {
                // The team signs the credit; no personal contact data is published.
                u"Bu Program Ezgivar ekibi "_s,
                u"tarafından yapılmıştır."_s,
                u"Dorvane"_s,
                u"Sürüm : 1.0.0.1"_s,
                u"Product Versiyon : 2.0.0.0"_s,
                u"Web   \t: "_s,
                QString(),
                u"mail     \t: "_s,
                u"icq\t: "_s,
                u"msn\t:  "_s,
                u" "_s,
            },
            .background = menuText,
            .font = Font { .families = sansSerif(), .pixelHeight = 11, .color = skyBlue } },
    };
    // The text box is disabled, so the button has the focus whenever the box opens.
    layout.tabOrder = { u"OKButton"_s };
    return layout;
}

} // namespace

const FormLayout& TAboutBox::Layout() const
{
    // Built at the first call and shared by later ones, so the lines are put together once.
    static const FormLayout layout = buildLayout();
    return layout;
}
