#pragma once

#include <gst/gst.h>

namespace platform::gst {

// Makes `pipeline` run on the system clock, which its audio sink then follows. The sound
// server's clock, which the sink would give the pipeline, now and then told a time far off
// after a pause and resume, more often the busier the machine, and the position stood at
// zero or still from then on while the sound played on.
inline void runOnSystemClock(GstElement* pipeline)
{
    GstClock* clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(pipeline), clock);
    gst_object_unref(clock);
}

} // namespace platform::gst
