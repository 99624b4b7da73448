#pragma once

namespace bench {

// Prints one figure a line, "name value unit", for the run's script to check.
void figure(const char* name, double value, const char* unit);

} // namespace bench
