#include "GstBackend.h"

namespace test {

QString GstBackend::start()
{
    m_pulse = std::make_unique<PrivatePulse>();
    if (!m_pulse->isRunning())
        return m_pulse->failure();
    m_media = platform::createGstMediaControl();
    return m_files.failure();
}

void GstBackend::stop()
{
    m_media.reset();
    m_pulse.reset();
}

} // namespace test
