#pragma once

#include "framework/Form.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace framework {
class TImage;
}

// The About box: the program's picture, the credit, version and contact lines, and OK.
class TAboutBox : public framework::TForm
{
    Q_OBJECT
public:
    // The global AboutBox names no window once its window is gone.
    ~TAboutBox() override;

    QFrame* Panel1 = nullptr;
    framework::TImage* ProgramIcon = nullptr;
    QPushButton* OKButton = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    const framework::FormLayout& Layout() const override;
};

extern TAboutBox* AboutBox;
