/*
 * Puts the player on the session bus and keeps its listeners up to date. The service holds the
 * object path, one bus name and the snapshot last announced, while two adaptors carry the
 * interfaces. Commands and the status timer both end in announceChanges, which compares a new
 * snapshot with the stored one and sends only the difference.
 */
#include "MprisService.h"

#include "MprisPlayerAdaptor.h"
#include "MprisRootAdaptor.h"
#include "PlayerProperties.h"

#include "forms/Unit1.h"
#include "framework/Timer.h"

#include <QCoreApplication>
#include <QDBusMessage>

#include <memory>

using namespace Qt::StringLiterals;

namespace desktop {
namespace {

const QString ObjectPath = u"/org/mpris/MediaPlayer2"_s;
const QString ServiceName = u"org.mpris.MediaPlayer2.ezgivar"_s;

} // namespace

MprisService::MprisService(TForm1& form, const QDBusConnection& bus)
    : m_form(form)
    , m_bus(bus)
    , m_commands(form)
    , m_announced(readPlayer(form))
{
    // Both adaptors are children of the service and must exist before registerObject exports them.
    new MprisRootAdaptor(*this);
    new MprisPlayerAdaptor(*this);
}

MprisService* MprisService::start(TForm1& form, const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return nullptr;
    std::unique_ptr<MprisService> service(new MprisService(form, bus));
    if (!service->registerOnBus())
        return nullptr;
    // Until here the unique_ptr deletes the service on failure; from now on the form owns it.
    service->setParent(&form);
    service->followStatusTick();
    return service.release();
}

MprisService::~MprisService()
{
    // Empty when no name was obtained, so there is none to release.
    if (!m_name.isEmpty())
        m_bus.unregisterService(m_name);
    m_bus.unregisterObject(ObjectPath);
}

bool MprisService::registerOnBus()
{
    // The object is registered before the name, so a client that sees the name appear already
    // finds the object behind it.
    if (!m_bus.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    const QString instanceName
        = ServiceName + u".instance"_s + QString::number(QCoreApplication::applicationPid());
    // The plain name is tried first. With process id 4321 the fallback is
    // "org.mpris.MediaPlayer2.ezgivar.instance4321"; the first name obtained is kept for the
    // destructor.
    for (const QString& name : { ServiceName, instanceName }) {
        if (m_bus.registerService(name)) {
            m_name = name;
            return true;
        }
    }
    m_bus.unregisterObject(ObjectPath);
    return false;
}

void MprisService::followStatusTick()
{
    connect(m_form.Timer1, &framework::TTimer::fired, this, &MprisService::announceChanges);
}

void MprisService::runLater(std::function<void()> command)
{
    // With this as context object, Qt discards the queued call if the service is destroyed before
    // it runs.
    QMetaObject::invokeMethod(
        this,
        [this, command = std::move(command)] {
            command();
            announceChanges();
        },
        Qt::QueuedConnection);
}

void MprisService::announceChanges()
{
    const PlayerSnapshot now = readPlayer(m_form);
    const QVariantMap changed = changedProperties(m_announced, now);
    // Stored before sending, so the next comparison starts from here and a change is announced
    // once.
    m_announced = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        ObjectPath, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
    // The last argument lists properties invalidated without a value; it is empty because each
    // change carries its value.
    signal << MprisPlayerAdaptor::interfaceName() << changed << QStringList();
    m_bus.send(signal);
}

} // namespace desktop
