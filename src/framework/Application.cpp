#include "Application.h"

#include "Accessibility.h"
#include "Form.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace framework {
namespace {
// In the session's runtime folder when there is one, which is the user's alone and goes at
// log-out; else in the temporary folder.
QString runFolderTemplate()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString parent
        = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
    return QDir(parent).filePath(u"ezgivar-XXXXXX"_s);
}

QString& title()
{
    static QString text;
    return text;
}

// Set by Terminate(). A request that comes before the event loop runs (from the start-up
// message's own loop) would otherwise be forgotten when the loop starts.
bool terminating = false;
} // namespace

TApplication::TApplication()
    : m_settingsFolder(std::make_unique<QTemporaryDir>(runFolderTemplate()))
{
    terminating = false;
    // Only closing the main window ends the program, whatever other windows are shown.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's file dialog keeps its folder, history and view in the user's settings, so the
    // next run would open where this one left off. The program stores nothing between
    // runs: what the dialog remembers lives in a folder of the run's own and goes with it.
    if (m_settingsFolder->isValid()) {
        for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
            QSettings::setPath(format, QSettings::UserScope, m_settingsFolder->path());
    }
    installAccessibility();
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
    if (terminating)
        return 0;
    if (TForm* main = MainForm())
        main->show();
    QApplication::exec();
    return 0;
}

void TApplication::Terminate()
{
    terminating = true;
    // Ends every loop that runs, a modal box's included.
    QCoreApplication::exit(0);
}

void TApplication::DestroyForms()
{
    while (!m_forms.empty())
        m_forms.pop_back();
}

} // namespace framework
