#include "CountingMedia.h"

#include "backends/gst/GstMediaControl.h"

namespace bench {

CountingMedia::CountingMedia()
    : m_real(platform::createGstMediaControl())
{ }

platform::MediaControl::OpenResult CountingMedia::open(const QString& path)
{
    ++opens;
    return m_real->open(path);
}

} // namespace bench
