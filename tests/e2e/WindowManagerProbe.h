#pragma once

#include <QImage>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <initializer_list>

namespace test {

// Reads what a window manager says about the windows of an X server, asks it for what a
// user asks through it, and drives the pointer with buttons and keys held, through XTest.
// Window ids are the decimal texts that X11Driver uses.
class WindowManagerProbe
{
public:
    explicit WindowManagerProbe(const QString& display);
    ~WindowManagerProbe();
    WindowManagerProbe(const WindowManagerProbe&) = delete;
    WindowManagerProbe& operator=(const WindowManagerProbe&) = delete;

    bool isConnected() const { return m_connection != nullptr; }

    // The names of the atoms in an atom-list property, such as _NET_WM_ALLOWED_ACTIONS.
    QStringList atoms(const QString& window, const char* property);
    // The window an ICCCM window property names (WM_TRANSIENT_FOR); empty when there is none.
    QString windowIn(const QString& window, const char* property);
    // The window's ICCCM state: 1 normal, 3 iconic, 0 when it has none.
    int wmState(const QString& window);
    // The frame the window manager draws around the window.
    QMargins frameExtents(const QString& window);
    // The window's client area in root coordinates.
    QRect clientArea(const QString& window);
    // The screen's work area and size.
    QRect workArea();
    QSize screenSize();
    // The managed windows from the bottom of the stack to its top.
    QStringList stacking();

    // From now on, notes every window made on the screen's root other than pop-ups (tooltips
    // and menus bypass the window manager); newWindows() returns those noted so far.
    void watchForNewWindows();
    QStringList newWindows();

    // The pixels of the screen inside `area`.
    QImage grab(const QRect& area);

    // Asks the window manager to give the window this client size, as a pager does.
    void requestSize(const QString& window, QSize size);
    // Asks it to minimise the window, as its minimise button does (ICCCM WM_CHANGE_STATE).
    void minimise(const QString& window);
    // Asks it to bring the window back and activate it, as a task bar does.
    void activate(const QString& window);

private:
    void sendToRoot(const QString& window, const char* type, std::initializer_list<quint32> data);
    xcb_atom_t atom(const char* name);
    QList<quint32> cardinals(xcb_window_t window, const char* property, xcb_atom_t type);

    QStringList m_newWindows;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QSize m_screenSize;
};

// Pointer actions with XTest at root coordinates, as a user's mouse makes them.
class Pointer
{
public:
    explicit Pointer(QString display)
        : m_display(std::move(display))
    { }
    // `count` clicks of `button` (1 left, 2 middle, 3 right) with `modifiers` held
    // (xdotool key names such as "ctrl"), in quick succession.
    void click(QPoint at, int button = 1, int count = 1, const QStringList& modifiers = {}) const;

private:
    QString m_display;
};

} // namespace test
