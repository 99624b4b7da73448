// The framework talking to the media engine's library itself.
#include <QWidget>
#include <gst/gst.h>
