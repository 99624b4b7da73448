/*
 * Runs openbox on a given X display with folders of its own, and waits until it has taken over the
 * screen. A started process is not yet a manager, so the constructor polls the root window through
 * short xcb connections and sets m_managing only when the check property is there. Its earlier
 * returns do not touch that flag.
 */
#include "PrivateWindowManager.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace test {
namespace {
// Whether the root window names a window manager's check window, as a compliant window
// manager sets it once it has taken over the screen.
bool managerAnnounced(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool announced = false;
    // xcb_connect() gives an object even on failure, so the error is asked for here and the
    // disconnect below runs in both cases.
    if (!xcb_connection_has_error(connection)) {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        // The 1 asks for an existing atom only: before any client has created the name, the answer
        // is XCB_ATOM_NONE. The length passed is 24, without the closing zero.
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(connection,
                xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            // One 32-bit window id is 4 bytes; a missing property has length 0.
            announced = property != nullptr && xcb_get_property_value_length(property) == 4;
            std::free(property);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return announced;
}
} // namespace

PrivateWindowManager::PrivateWindowManager(const QString& display)
{
    if (display.isEmpty() || !m_home.isValid())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, display);
    environment.insert(u"HOME"_s, m_home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, QDir(m_home.path()).filePath(u"config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, QDir(m_home.path()).filePath(u"cache"_s));
    m_manager.setProcessEnvironment(environment);
    m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_manager.start(u"openbox"_s, { u"--sm-disable"_s });
    if (!m_manager.waitForStarted(5000))
        return;
    const QDeadlineTimer deadline(15000);
    while (m_manager.state() == QProcess::Running && !deadline.hasExpired()) {
        if (managerAnnounced(display)) {
            m_managing = true;
            return;
        }
        QThread::msleep(20);
    }
}

PrivateWindowManager::~PrivateWindowManager()
{
    if (m_manager.state() != QProcess::Running)
        return;
    m_manager.terminate();
    if (!m_manager.waitForFinished(5000)) {
        m_manager.kill();
        m_manager.waitForFinished(5000);
    }
}

} // namespace test
