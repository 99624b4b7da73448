#include "Unit2.h"

#include "Fonts.h"

#include "framework/Layout.h"

using namespace Qt::StringLiterals;
using namespace framework::layout;
using framework::FormLayout;

TAboutBox* AboutBox = nullptr;

namespace {

FormLayout buildLayout()
{
    FormLayout layout;
    layout.window = { u"AboutBox"_s, u"Hakkımızda"_s, QRect(200, 108, 298, 213), Border::Dialog,
        true, windowFont(), {}, nullptr };

    const QColor menuText(0, 0, 0);
    const QColor skyBlue(166, 202, 240);
    layout.items = {
        Panel { field(&TAboutBox::Panel1), u"Panel1"_s, QRect(8, 8, 281, 161) },
        Image { field(&TAboutBox::ProgramIcon), u"ProgramIcon"_s, u"Panel1"_s, QRect(8, 8, 65, 57),
            u":/pictures/about.jpg"_s, true, nullptr },
        Button { field(&TAboutBox::OKButton), u"OKButton"_s, QRect(111, 180, 75, 25), u"OK"_s, true,
            framework::TForm::mrOk },
        Memo { field(&TAboutBox::Memo1), u"Memo1"_s, u"Panel1"_s, QRect(80, 8, 193, 145),
            {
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
            menuText, Font { sansSerif(), 11, false, false, skyBlue } },
    };
    // The text box is disabled, so the button has the focus whenever the box opens.
    layout.tabOrder = { u"OKButton"_s };
    return layout;
}

} // namespace

const FormLayout& TAboutBox::Layout() const
{
    static const FormLayout layout = buildLayout();
    return layout;
}
