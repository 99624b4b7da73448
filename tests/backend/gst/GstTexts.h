#pragma once

#include <QString>

#include <glib.h>

namespace test {

// GStreamer's own text for an error of `domain` and `code`, as the layer passes it on.
QString gstText(GQuark domain, int code);

// What an element posts after the error that stopped its stream (GStreamer's flow error);
// never the reason to show.
QString flowErrorText();

} // namespace test
