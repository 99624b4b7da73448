/*
 * Publishes the object through which later launches pass their files to this player. A bus call
 * arrives at the adaptor, which forwards it to the service, and the service fills the inbox and
 * then raises the window.
 */
#include "HandOverService.h"

#include "FileInbox.h"
#include "HandOver.h"

namespace desktop {

HandOverService::HandOverService(
    const QDBusConnection& bus, FileInbox& inbox, std::function<void()> raise)
    : m_bus(bus)
    , m_inbox(inbox)
    , m_raiseWindow(std::move(raise))
{
    // Owned by the service as its QObject child, so no pointer is kept.
    new HandOverAdaptor(*this);
}

std::unique_ptr<HandOverService> HandOverService::start(
    const QDBusConnection& bus, FileInbox& inbox, std::function<void()> raiseWindow)
{
    if (!bus.isConnected())
        return nullptr;
    std::unique_ptr<HandOverService> service(
        new HandOverService(bus, inbox, std::move(raiseWindow)));
    // ExportAdaptors puts only the adaptor's slots on the bus. On failure the service is destroyed
    // here, and its destructor also gives up the name.
    if (!service->m_bus.registerObject(
            handover::ObjectPath, service.get(), QDBusConnection::ExportAdaptors))
        return nullptr;
    return service;
}

HandOverService::~HandOverService()
{
    // The object goes before the name: a launch calling in between gets UnknownObject, waits and
    // tries the name again.
    m_bus.unregisterObject(handover::ObjectPath);
    m_bus.unregisterService(handover::Name);
}

void HandOverService::addFiles(const QStringList& items)
{
    m_inbox.take(items);
    // Calling an empty std::function would throw.
    if (m_raiseWindow)
        m_raiseWindow();
}

HandOverAdaptor::HandOverAdaptor(HandOverService& service)
    : QDBusAbstractAdaptor(&service)
    , m_service(service)
{ }

void HandOverAdaptor::AddFiles(const QStringList& items)
{
    m_service.addFiles(items);
}

} // namespace desktop
