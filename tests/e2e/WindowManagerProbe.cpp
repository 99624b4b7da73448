/*
 * Looks at windows as the window manager leaves them, over its own xcb connection, and sends the
 * requests a pager would. Window ids travel as decimal strings and become numbers at the xcb
 * calls. Property readers go through cardinals() and requests through sendToRoot(). New windows
 * are reported only after watchForNewWindows() has subscribed to them.
 */
#include "WindowManagerProbe.h"

#include "X11Driver.h"

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace test {
namespace {
// xcb allocates replies and errors with malloc, so they must go back through free(), not delete.
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template<class Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Text that is not a decimal number gives 0, which is no window.
xcb_window_t idOf(const QString& window)
{
    return window.toUInt();
}
} // namespace

WindowManagerProbe::WindowManagerProbe(const QString& display)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    // xcb_connect() returns an object even when it fails, so the error has to be asked for and the
    // object still released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    // The screen number comes from the display name: ":5.1" yields 1, so the loop steps once to
    // the second screen.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skip = 0; skip < screenNumber; ++skip)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_screenSize = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
}

WindowManagerProbe::~WindowManagerProbe()
{
    if (m_connection != nullptr)
        xcb_disconnect(m_connection);
}

// The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE here means that the
// request failed.
xcb_atom_t WindowManagerProbe::atom(const char* name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, quint16(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The length limit counts 32-bit units, so at most 4096 values are read. A missing property
// replies with format 0 and a type mismatch with no data; both give an empty list.
QList<quint32> WindowManagerProbe::cardinals(
    xcb_window_t window, const char* property, xcb_atom_t type)
{
    QList<quint32> values;
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, atom(property), type, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes are 4 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

QStringList WindowManagerProbe::atoms(const QString& window, const char* property)
{
    QStringList names;
    for (const quint32 value : cardinals(idOf(window), property, XCB_ATOM_ATOM)) {
        const ReplyPtr<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, value), nullptr));
        if (reply)
            names.append(QString::fromLatin1(
                xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get())));
    }
    return names;
}

QString WindowManagerProbe::windowIn(const QString& window, const char* property)
{
    const QList<quint32> values = cardinals(idOf(window), property, XCB_ATOM_WINDOW);
    return values.isEmpty() ? QString() : QString::number(values.constFirst());
}

// 0 is also the withdrawn state, so a window without the property and a withdrawn one read alike.
int WindowManagerProbe::wmState(const QString& window)
{
    const QList<quint32> values = cardinals(idOf(window), "WM_STATE", atom("WM_STATE"));
    return values.isEmpty() ? 0 : int(values.constFirst());
}

QMargins WindowManagerProbe::frameExtents(const QString& window)
{
    const QList<quint32> v = cardinals(idOf(window), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (v.size() != 4)
        return {};
    // The property's order is left, right, top, bottom, so the middle two change places: 1, 2, 20,
    // 3 becomes QMargins(1, 20, 2, 3).
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // left, top, right, bottom
}

QRect WindowManagerProbe::clientArea(const QString& window)
{
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
        m_connection, xcb_get_geometry(m_connection, idOf(window)), nullptr));
    // The geometry's own position is relative to the parent, which may be a window manager's
    // frame. Translating the window's (0, 0) to the root gives the place on the screen.
    const ReplyPtr<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(m_connection,
            xcb_translate_coordinates(m_connection, idOf(window), m_root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// The property holds four values for each desktop; the first desktop's are used. Without them the
// whole screen counts as the work area.
QRect WindowManagerProbe::workArea()
{
    const QList<quint32> v = cardinals(m_root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    if (v.size() < 4)
        return QRect(QPoint(), m_screenSize);
    return QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
}

QSize WindowManagerProbe::screenSize()
{
    return m_screenSize;
}

// Runs from the bottom window to the top one, the order the property is defined in.
QStringList WindowManagerProbe::stacking()
{
    QStringList windows;
    for (const quint32 window : cardinals(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW))
        windows.append(QString::number(window));
    return windows;
}

void WindowManagerProbe::watchForNewWindows()
{
    const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Waiting for the check means the server has the mask in place on return, so a window created
    // afterwards is reported.
    const ReplyPtr<xcb_generic_error_t> error(xcb_request_check(m_connection,
        xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask)));
    m_newWindows.clear();
}

// The list grows from call to call and holds everything since watchForNewWindows(), which empties
// it.
QStringList WindowManagerProbe::newWindows()
{
    // A round trip, so that every event the server has sent so far has arrived.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & 0x7f) == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            // Override-redirect windows, such as menus and tooltips, bypass the window manager and
            // are left out.
            if (created->parent == m_root && !created->override_redirect)
                m_newWindows.append(QString::number(created->window));
        }
        std::free(event);
    }
    return m_newWindows;
}

QImage WindowManagerProbe::grab(const QRect& area)
{
    // The area is in root coordinates. One that reaches beyond the screen makes the server refuse,
    // and the result is a null image.
    const ReplyPtr<xcb_get_image_reply_t> reply(xcb_get_image_reply(m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, qint16(area.x()),
            qint16(area.y()), quint16(area.width()), quint16(area.height()), ~0u),
        nullptr));
    if (!reply || reply->depth != 24)
        return {};
    // The row length is the data size over the height: 100 by 50 pixels at 4 bytes give 20000 / 50
    // = 400.
    const QImage view(xcb_get_image_data(reply.get()), area.width(), area.height(),
        xcb_get_image_data_length(reply.get()) / area.height(), QImage::Format_RGB32);
    // The view borrows the reply's memory, which is freed on return, so the pixels must be copied
    // out.
    return view.copy();
}

// A message holds five 32-bit values, so `data` may have no more; slots not given stay 0. The root
// with these two event masks is where window managers listen for requests.
void WindowManagerProbe::sendToRoot(
    const QString& window, const char* type, std::initializer_list<quint32> data)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = idOf(window);
    message.type = atom(type);
    int slot = 0;
    for (const quint32 value : data)
        message.data.data32[slot++] = value;
    // Checked: the round trip makes sure the server took the request.
    const ReplyPtr<xcb_generic_error_t> error(xcb_request_check(m_connection,
        xcb_send_event_checked(m_connection, 0, m_root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message))));
}

// The flags add up to 1024 + 2048 + 8192 + 1 = 11265. The bits for x and y are clear, so the two
// zeros do not move the window.
void WindowManagerProbe::requestSize(const QString& window, QSize size)
{
    // Width and height given, north-west gravity, from a pager: the user's own request.
    sendToRoot(window, "_NET_MOVERESIZE_WINDOW",
        { (1u << 10) | (1u << 11) | (2u << 12) | 1u, 0, 0, quint32(size.width()),
            quint32(size.height()) });
}

// Returning means the server took the message, not that the window is minimised yet; wmState()
// turns 3 once the window manager has acted.
void WindowManagerProbe::minimise(const QString& window)
{
    sendToRoot(window, "WM_CHANGE_STATE", { 3 }); // IconicState
}

void WindowManagerProbe::activate(const QString& window)
{
    sendToRoot(window, "_NET_ACTIVE_WINDOW", { 2, XCB_CURRENT_TIME, 0 }); // from a pager
}

// One xdotool run does it all, in order: move, press modifiers, click, release modifiers.
// Modifiers "ctrl" and "shift" are joined to "ctrl+shift" and held through all `count` clicks,
// which come 80 ms apart.
void Pointer::click(QPoint at, int button, int count, const QStringList& modifiers) const
{
    QStringList arguments { u"mousemove"_s, QString::number(at.x()), QString::number(at.y()) };
    if (!modifiers.isEmpty())
        arguments << u"keydown"_s << modifiers.join(u'+');
    arguments << u"click"_s << u"--repeat"_s << QString::number(count) << u"--delay"_s << u"80"_s
              << QString::number(button);
    if (!modifiers.isEmpty())
        arguments << u"keyup"_s << modifiers.join(u'+');
    runXdotool(m_display, arguments);
}

} // namespace test
