#pragma once

#include "platform/MediaControl.h"

#include <memory>

namespace bench {

// The GStreamer media layer, counting the opens asked of it.
class CountingMedia final : public platform::MediaControl
{
public:
    CountingMedia();
    OpenResult open(const QString& path) override;

    int opens = 0;

private:
    std::unique_ptr<platform::MediaControl> m_real;
};

} // namespace bench
