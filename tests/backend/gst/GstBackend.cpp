/*
 * Starts the media layer only once the sound server runs; a server failure is returned instead.
 */
#include "GstBackend.h"

namespace test {

QString GstBackend::start()
{
    m_server = startPrivateSoundServer();
    if (!m_server->isRunning())
        return m_server->failure();
    m_media = platform::createGstMediaControl();
    return m_files.failure();
}

void GstBackend::stop()
{
    m_media.reset();
    m_server.reset();
}

} // namespace test
