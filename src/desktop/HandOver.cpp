#include "HandOver.h"

#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

using namespace Qt::StringLiterals;

namespace desktop {
namespace {

const QString ConnectionName = u"ezgivar-launch"_s;
constexpr int HandOverMs = 5000;
// The player has taken the name but not yet put its object on the bus.
constexpr int NotReadyRetryMs = 20;

bool playerNotReady(const QString& error)
{
    return error == u"org.freedesktop.DBus.Error.UnknownObject"_s
        || error == u"org.freedesktop.DBus.Error.UnknownInterface"_s
        || error == u"org.freedesktop.DBus.Error.UnknownMethod"_s;
}

// The player that held the name has just ended: the name may be ours now.
bool playerGone(const QString& error)
{
    return error == u"org.freedesktop.DBus.Error.ServiceUnknown"_s
        || error == u"org.freedesktop.DBus.Error.NameHasNoOwner"_s;
}

} // namespace

bool handOverToRunningPlayer(const QStringList& items)
{
    QDBusConnection bus
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, ConnectionName);
    if (!bus.isConnected())
        return false;
    const QDeadlineTimer deadline(HandOverMs);
    while (!deadline.hasExpired()) {
        if (bus.registerService(handover::Name) || items.isEmpty())
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(
            handover::Name, handover::ObjectPath, handover::Interface, u"AddFiles"_s);
        // Only a running player takes them; the bus starts none.
        call.setAutoStartService(false);
        call << items;
        const QDBusMessage reply
            = bus.call(call, QDBus::Block, int(qMax<qint64>(deadline.remainingTime(), 1)));
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        if (playerNotReady(reply.errorName()))
            QThread::msleep(NotReadyRetryMs);
        else if (!playerGone(reply.errorName()))
            return false;
    }
    return false;
}

QDBusConnection launchBus()
{
    return QDBusConnection(ConnectionName);
}

} // namespace desktop
