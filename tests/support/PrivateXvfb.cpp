/*
 * Starts Xvfb on a display number from 90 to 189, skipping numbers whose socket or lock file
 * exists. A server counts as up once its process runs and its socket is there; only then is the
 * display string set. The destructor asks a running server to end and kills it after five seconds.
 */
#include "PrivateXvfb.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace test {
namespace {
QString socketOf(int number)
{
    return u"/tmp/.X11-unix/X%1"_s.arg(number);
}
QString lockOf(int number)
{
    return u"/tmp/.X%1-lock"_s.arg(number);
}
} // namespace

PrivateXvfb::PrivateXvfb(const QString& screen)
{
    for (int number = 90; number < 190 && !isRunning(); ++number) {
        if (QFileInfo::exists(socketOf(number)) || QFileInfo::exists(lockOf(number)))
            continue;
        m_server.start(u"Xvfb"_s,
            { u":%1"_s.arg(number), u"-screen"_s, u"0"_s, screen, u"-nolisten"_s, u"tcp"_s,
                u"-noreset"_s });
        // An Xvfb that cannot be launched would fail for the next number too, so the search ends
        // with an empty display string.
        if (!m_server.waitForStarted(5000))
            return;
        const QDeadlineTimer deadline(10000);
        while (isRunning() && !QFileInfo::exists(socketOf(number)) && !deadline.hasExpired())
            QThread::msleep(10);
        if (isRunning() && QFileInfo::exists(socketOf(number))) {
            m_display = u":%1"_s.arg(number);
        } else {
            // The same QProcess is started again for the next number, so the failed server has to
            // be gone first.
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
}

PrivateXvfb::~PrivateXvfb()
{
    if (!isRunning())
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

} // namespace test
