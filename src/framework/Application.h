#pragma once

#include <QIcon>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace framework {

class TForm;

// The application object: its title, the windows it owns, the main window and the way out.
class TApplication
{
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The caption of the framework's message boxes.
    static QString Title();
    void SetTitle(const QString& title);
    void SetIcon(const QIcon& icon);

    // Creates a window of class Form: the reference is set before the window's creation
    // steps run (layout, creation handler). The first window created is the main window.
    template<class Form> void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        adopt(std::move(form))->Create();
    }

    TForm* MainForm() const;

    // Shows the main window and runs the event loop until the main window is closed or
    // Terminate() is called. Returns the exit code.
    int Run();
    // Ends the event loop from inside a handler, also from inside a modal box or before Run()
    // has started the loop; Run() then returns 0.
    static void Terminate();

    // Destroys the windows, the last created first.
    void DestroyForms();

private:
    TForm* adopt(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> m_forms;
    // Where Qt keeps what its own dialogs remember, for this run only.
    std::unique_ptr<QTemporaryDir> m_settingsFolder;
};

} // namespace framework
