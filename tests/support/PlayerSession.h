#pragma once

#include "PrivateSoundServer.h"
#include "PrivateXvfb.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace test {

// What a user's session gives the real program, private to one test: a sound server (the
// one startPrivateSoundServer() picks), an X server, and a home and a runtime folder of its
// own.
class PlayerSession
{
public:
    PlayerSession() = default;
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    // Why the session cannot run a player; empty when it can.
    QString failure() const;

    const PrivateSoundServer& pulse() const { return *m_pulse; }
    QString display() const { return m_xvfb.display(); }
    QString home() const { return m_home.path(); }
    // A file in the home folder, where the tests put the media the player opens.
    QString homeFile(const QString& name) const { return m_home.filePath(name); }
    QString runtime() const { return m_runtime.path(); }
    // The session bus the player joins; empty: whatever the test's own environment says.
    QString sessionBus() const { return m_sessionBus; }
    void setSessionBus(const QString& address) { m_sessionBus = address; }

    // Whether the player sends a stream to the session's sound server now (from its media
    // engine, a process of its own).
    bool playsIntoTheSink() const { return m_pulse->hasStreamOf(QStringLiteral("ezgivar-engine")); }

private:
    const std::unique_ptr<PrivateSoundServer> m_pulse = startPrivateSoundServer();
    PrivateXvfb m_xvfb;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime; // made private to its owner, as a session's runtime folder is
    QString m_sessionBus;
};

} // namespace test
