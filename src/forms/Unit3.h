#pragma once

#include "framework/Form.h"

namespace framework {
class TFileListBox;
class TWebBrowser;
} // namespace framework

// The help window: the help page below the start-up directory in an embedded browser.
class TForm3 : public framework::TForm
{
    Q_OBJECT
public:
    // The global Form3 names no window once its window is gone.
    ~TForm3() override;

    framework::TFileListBox* FileListBox1 = nullptr;
    framework::TWebBrowser* WebBrowser1 = nullptr;

    // Builds the help page's address once and starts loading it.
    void FormCreate(QObject* sender);

protected:
    const framework::FormLayout& Layout() const override;
};

extern TForm3* Form3;

// The help page's address below `directory`. The directory is joined with the page's path
// before it becomes a URL, so "/" gives the local file "/yardim/yardim.htm" (never a host
// named "yardim"), and "#", "?" or "%" in folder names stay part of the path.
QUrl HelpAddress(const QString& directory);
