/*
 * Prints figures with three decimals, flushed so a piped reader gets each at once.
 */
#include "Figure.h"

#include <cstdio>

namespace bench {

void figure(const char* name, double value, const char* unit)
{
    std::printf("%s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace bench
