#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

namespace test {

// Drives the windows of an X server as a user would, through xdotool: finds windows by
// title, clicks at points inside them, types and presses keys.
class X11Driver
{
public:
    explicit X11Driver(QString display)
        : m_display(std::move(display))
    { }

    // The visible windows whose title is exactly `title`.
    QStringList visibleWindows(const QString& title) const;
    QRect geometry(const QString& window) const;
    void click(const QString& window, QPoint point) const;
    // Presses the first button at `from` and lets it go at `to`, as a drag does.
    void drag(const QString& window, QPoint from, QPoint to) const;
    void move(const QString& window, QPoint topLeft) const;
    // Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW).
    bool close(const QString& window) const;
    void key(const QString& window, const QString& keys) const;
    void type(const QString& window, const QString& text) const;

private:
    void focus(const QString& window) const;
    QString run(const QStringList& arguments) const;

    QString m_display;
};

// Runs xdotool on `display` with `arguments`, within a bound; what it printed.
QString runXdotool(const QString& display, const QStringList& arguments);

} // namespace test
