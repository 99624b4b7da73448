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
public:
    QFrame* Panel1 = nullptr;
    framework::TImage* ProgramIcon = nullptr;
    QPushButton* OKButton = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    const framework::FormLayout& Layout() const override;
};

extern TAboutBox* AboutBox;
