#include "BoxOwner.h"

#include "Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace framework {
namespace {
TForm* formOf(QWidget* widget)
{
    return widget != nullptr ? dynamic_cast<TForm*>(widget->window()) : nullptr;
}

QRect availableArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void centreFrame(QWidget& window)
{
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(availableArea().center());
    window.move(frame.topLeft());
}

// Centres its window when it is shown, and again whenever the size of its frame turns out
// other than the one it was centred with: a window manager frames a window only once it is
// mapped, and Qt learns of the frame without telling the window, so the frame is looked at
// on the window's next events and, for ten seconds at most, on a timer. A place the window
// is given afterwards, by the user or by the program, is never taken from it.
class FirstShowCentring : public QObject
{
public:
    explicit FirstShowCentring(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
        m_look.setInterval(40);
        connect(&m_look, &QTimer::timeout, this, &FirstShowCentring::lookAtTheFrame);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            centre();
            m_shown.start();
            m_look.start();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            lookAtTheFrame();
            break;
        case QEvent::Hide:
            if (m_shown.isValid())
                finish();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void lookAtTheFrame()
    {
        if (!m_shown.isValid() || m_centring)
            return;
        if (m_window.frameGeometry().size() != m_centredWith)
            centre();
        if (m_shown.hasExpired(10000))
            finish();
    }

    // Done for good: a later showing keeps whatever place the window has.
    void finish()
    {
        m_window.removeEventFilter(this);
        m_look.stop();
        deleteLater();
    }

    void centre()
    {
        m_centring = true;
        m_centredWith = m_window.frameGeometry().size();
        centreFrame(m_window);
        m_centring = false;
    }

    QWidget& m_window;
    bool m_centring = false;
    QSize m_centredWith;
    QTimer m_look;
    QElapsedTimer m_shown;
};
} // namespace

QWidget* boxOwner()
{
    if (TForm* active = formOf(QApplication::activeWindow()); active && active->isVisible())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = dynamic_cast<TForm*>(window);
        if (form != nullptr && form->IsMainForm())
            return form->isVisible() ? form : nullptr;
    }
    return nullptr;
}

void setTransientOwner(QWidget& box, QWidget* owner)
{
    box.winId();
    if (QWindow* handle = box.windowHandle())
        handle->setTransientParent(owner != nullptr ? owner->window()->windowHandle() : nullptr);
}

void centreWhenFirstShown(QWidget& window)
{
    new FirstShowCentring(window);
}

} // namespace framework
