#include "X11Driver.h"

#include <QProcess>
#include <QRegularExpression>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace test {

QString runXdotool(const QString& display, const QStringList& arguments)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(u"xdotool"_s, arguments);
    if (!xdotool.waitForFinished(10'000))
        xdotool.kill();
    return QString::fromUtf8(xdotool.readAllStandardOutput());
}

QString X11Driver::run(const QStringList& arguments) const
{
    return runXdotool(m_display, arguments);
}

QStringList X11Driver::visibleWindows(const QString& title) const
{
    const QString found = run({ u"search"_s, u"--onlyvisible"_s, u"--name"_s,
        u"^"_s + QRegularExpression::escape(title) + u"$"_s });
    return found.split(u'\n', Qt::SkipEmptyParts);
}

QRect X11Driver::geometry(const QString& window) const
{
    const QString shell = run({ u"getwindowgeometry"_s, u"--shell"_s, window });
    QRect bounds;
    for (const QString& line : shell.split(u'\n', Qt::SkipEmptyParts)) {
        const QString value = line.section(u'=', 1);
        if (line.startsWith(u"X="_s))
            bounds.moveLeft(value.toInt());
        else if (line.startsWith(u"Y="_s))
            bounds.moveTop(value.toInt());
        else if (line.startsWith(u"WIDTH="_s))
            bounds.setWidth(value.toInt());
        else if (line.startsWith(u"HEIGHT="_s))
            bounds.setHeight(value.toInt());
    }
    return bounds;
}

void X11Driver::click(const QString& window, QPoint point) const
{
    run({ u"mousemove"_s, u"--window"_s, window, QString::number(point.x()),
        QString::number(point.y()), u"click"_s, u"1"_s });
}

void X11Driver::drag(const QString& window, QPoint from, QPoint to) const
{
    run({ u"mousemove"_s, u"--window"_s, window, QString::number(from.x()),
        QString::number(from.y()), u"mousedown"_s, u"1"_s });
    run({ u"mousemove"_s, u"--window"_s, window, QString::number(to.x()), QString::number(to.y()),
        u"mouseup"_s, u"1"_s });
}

void X11Driver::move(const QString& window, QPoint topLeft) const
{
    run({ u"windowmove"_s, window, QString::number(topLeft.x()), QString::number(topLeft.y()) });
}

bool X11Driver::close(const QString& window) const
{
    xcb_connection_t* connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, quint16(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window.toUInt();
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so that the reply's round trip proves the server took the request before the
    // connection goes: an unchecked send followed by a disconnect was seen to be dropped.
    xcb_generic_error_t* error = xcb_request_check(connection,
        xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char*>(&message)));
    const bool sent = error == nullptr;
    std::free(error);
    xcb_disconnect(connection);
    return sent;
}

// Keys go to the window a user would be typing into: it is given the keyboard as a window
// manager gives it to a window that has just opened. Without a window manager the keyboard
// would otherwise follow the pointer, and a box that is moved to the middle of the screen
// just after it is mapped can leave the pointer over the window below it on a slow machine.
void X11Driver::focus(const QString& window) const
{
    run({ u"mousemove"_s, u"--window"_s, window, u"4"_s, u"4"_s });
    run({ u"windowfocus"_s, u"--sync"_s, window });
}

void X11Driver::key(const QString& window, const QString& keys) const
{
    focus(window);
    run({ u"key"_s, u"--delay"_s, u"20"_s, keys });
}

void X11Driver::type(const QString& window, const QString& text) const
{
    focus(window);
    run({ u"type"_s, u"--delay"_s, u"10"_s, text });
}

} // namespace test
