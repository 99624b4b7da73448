// A port that knows the window's formatting and a backend.
#include "backends/gst/MediaEngineLoader.h"
#include "forms/FormatPlayTime.h"
