#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace desktop {

class FileInbox;

// The player's side of the hand-over: AddFiles(as items) on our own object queues the
// items in the inbox, to be appended as the command line's are, and brings the player
// window to the front. It answers at once, also while a box is up.
class HandOverService : public QObject
{
public:
    // Puts the object on `bus`; null when the bus is not connected or the object cannot
    // be registered. `raiseWindow` brings the player's window to the front.
    static std::unique_ptr<HandOverService> start(
        const QDBusConnection& bus, FileInbox& inbox, std::function<void()> raiseWindow);
    ~HandOverService() override;

    void addFiles(const QStringList& items);

private:
    HandOverService(const QDBusConnection& bus, FileInbox& inbox, std::function<void()> raise);

    QDBusConnection m_bus;
    FileInbox& m_inbox;
    std::function<void()> m_raiseWindow;
};

class HandOverAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.ezgivar.PlayList")

public:
    explicit HandOverAdaptor(HandOverService& service);

public Q_SLOTS:
    // Each item a local path or a file: URI; the launch has made relative paths absolute.
    void AddFiles(const QStringList& items);

private:
    HandOverService& m_service;
};

} // namespace desktop
