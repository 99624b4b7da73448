#pragma once

#include <QProcess>
#include <QString>

namespace test {

// An X server of the test's own, on the first free display number. Started by the
// constructor, stopped by its pid in the destructor.
class PrivateXvfb
{
public:
    explicit PrivateXvfb(const QString& screen = QStringLiteral("1280x1024x24"));
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    bool isRunning() const { return m_server.state() == QProcess::Running; }
    // The value for DISPLAY, such as ":91".
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace test
