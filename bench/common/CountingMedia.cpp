/*
 * Forwards each open to the wrapped media layer and returns its result unchanged; an open that
 * yields no device counts in both totals.
 */
#include "CountingMedia.h"

#include "backends/gst/GstMediaControl.h"

namespace bench {

CountingMedia::CountingMedia()
    : CountingMedia(platform::createGstMediaControl())
{ }

CountingMedia::CountingMedia(std::unique_ptr<platform::MediaControl> real)
    : m_real(std::move(real))
{ }

platform::MediaControl::OpenResult CountingMedia::open(const QString& path)
{
    ++opens;
    OpenResult opened = m_real->open(path);
    if (!opened.device)
        ++failedOpens;
    return opened;
}

} // namespace bench
