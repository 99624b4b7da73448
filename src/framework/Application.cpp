#include "Application.h"

#include "Form.h"

#include <QApplication>

namespace framework {
namespace {
QString& title()
{
    static QString text;
    return text;
}
} // namespace

TApplication::TApplication()
{
    // Only closing the main window ends the program, whatever other windows are shown.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    DestroyForms();
}

QString TApplication::Title()
{
    return title();
}

void TApplication::SetTitle(const QString& text)
{
    title() = text;
}

void TApplication::SetIcon(const QIcon& icon)
{
    QApplication::setWindowIcon(icon);
}

TForm* TApplication::adopt(std::unique_ptr<TForm> form)
{
    m_forms.push_back(std::move(form));
    TForm* created = m_forms.back().get();
    if (m_forms.size() == 1)
        created->setMainForm();
    return created;
}

TForm* TApplication::MainForm() const
{
    return m_forms.empty() ? nullptr : m_forms.front().get();
}

int TApplication::Run()
{
    if (TForm* main = MainForm())
        main->show();
    QApplication::exec();
    return 0;
}

void TApplication::Terminate()
{
    QCoreApplication::exit(0);
}

void TApplication::DestroyForms()
{
    while (!m_forms.empty())
        m_forms.pop_back();
}

} // namespace framework
