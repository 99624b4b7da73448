/*
 * Shows the local help page in an embedded browser. When the form is created, the file list box
 * supplies the directory, the page's address is built from it, and the browser is sent there. The
 * layout has to connect both components before that handler runs, as it uses them unchecked.
 */
#include "Unit3.h"

#include "Fonts.h"

#include "framework/FileListBox.h"
#include "framework/Layout.h"
#include "framework/WebBrowser.h"

#include <QDir>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace framework::layout;
using framework::FormLayout;

TForm3* Form3 = nullptr;

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

QUrl HelpAddress(const QString& directory)
{
    // For "/" the joined text is "//yardim/yardim.htm"; cleanPath reduces the double slash to one
    // before the URL is made.
    return QUrl::fromLocalFile(QDir::cleanPath(directory + u"/yardim/yardim.htm"_s));
}

void TForm3::FormCreate(QObject*)
{
    WebBrowser1->Navigate(HelpAddress(FileListBox1->Directory()));
}

namespace {

FormLayout buildLayout()
{
    FormLayout layout;
    // 974 x 640 outside, so 966 x 613 inside at the designed frame.
    layout.window = { .name = u"Form3"_s,
        .caption = u"Yardım"_s,
        .bounds = QRect(37, 55, 966, 613),
        .border = Border::Sizeable,
        .font = windowFont(),
        .icons = { u":/icons/help-16.png"_s, u":/icons/help-32.png"_s },
        .onCreate = handler(&TForm3::FormCreate) };
    layout.items = {
        FileListBox { .field = field(&TForm3::FileListBox1),
            .name = u"FileListBox1"_s,
            .bounds = QRect(8, 432, 145, 17) },
        WebBrowser { .field = field(&TForm3::WebBrowser1), .name = u"WebBrowser1"_s },
    };
    layout.tabOrder = { u"WebBrowser1"_s };
    return layout;
}

} // namespace

const FormLayout& TForm3::Layout() const
{
    // Kept after the first call, because callers get a reference, not a copy.
    static const FormLayout layout = buildLayout();
    return layout;
}
