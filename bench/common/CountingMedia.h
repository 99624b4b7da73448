#pragma once

#include "platform/MediaControl.h"

#include <memory>

namespace bench {

// A media layer, GStreamer in-process unless another is given, counting the opens asked of it.
class CountingMedia final : public platform::MediaControl
{
public:
    CountingMedia();
    explicit CountingMedia(std::unique_ptr<platform::MediaControl> real);
    OpenResult open(const QString& path) override;

    int opens = 0;
    int failedOpens = 0;

private:
    std::unique_ptr<platform::MediaControl> m_real;
};

} // namespace bench
