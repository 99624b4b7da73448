#pragma once

#include "Component.h"
#include "EventGuard.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QEventLoop;

namespace framework {

struct FormLayout;

// A top-level window of the program. It owns the components its layout creates and tells
// them when one of them goes. Secondary windows hide when closed; closing the main window
// ends the program.
class TForm : public QWidget
{
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

    // The creation steps: the layout is loaded, then the creation handler runs. An error in
    // the creation handler is reported and the window is still created.
    void Create();

    // Shows the window, un-minimised, above the others, with the keyboard: what a user who
    // asks for it again expects of a window that may be hidden, minimised or covered.
    void ShowInFront();

    // Shows the window modally and returns its modal result once it is closed.
    int ShowModal();
    void SetModalResult(int result);
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // Makes `component` one of this window's components.
    void InsertComponent(QObject* component);

    // The first window the application created; closing it ends the program.
    bool IsMainForm() const { return m_isMainForm; }

protected:
    // The window's layout data.
    virtual const FormLayout& Layout() const = 0;

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TApplication;
    friend class LayoutLoader;
    void setMainForm() { m_isMainForm = true; }
    void removeNotice(QObject* component);
    // A window with a fixed border keeps `size` but for the maximised or full-screen state.
    void setFixedBorder(QSize size);
    void keepFixedSize();

    bool m_isMainForm = false;
    QSize m_fixedSize; // invalid: the border is sizeable
    TNotifyEvent m_onCreate;
    std::vector<QPointer<TComponent>> m_components;
    QEventLoop* m_modalLoop = nullptr;
    int m_modalResult = 0;
};

} // namespace framework
