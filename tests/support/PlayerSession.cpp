/*
 * Tests the sound server, the X server and the folders in that order and names only the first that
 * is missing.
 */
#include "PlayerSession.h"

namespace test {

QString PlayerSession::failure() const
{
    if (!m_pulse->isRunning())
        return QStringLiteral("no sound server: ") + m_pulse->failure();
    if (!m_xvfb.isRunning())
        return QStringLiteral("no X server");
    if (!m_home.isValid() || !m_runtime.isValid())
        return QStringLiteral("no home or runtime folder");
    return {};
}

} // namespace test
