#pragma once

#include <QString>

namespace test {

// A session bus of the test's own: a dbus-daemon started by the constructor and stopped by
// its pid in the destructor. Nothing in the process environment is changed.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return m_pid > 0; }
    // Why the daemon could not be started; empty when it runs.
    QString failure() const { return m_failure; }
    // The bus address, for QDBusConnection::connectToBus and gdbus --address.
    QString address() const { return m_address; }

private:
    qint64 m_pid = 0;
    QString m_address;
    QString m_failure;
};

} // namespace test
