// The framework reaching up to a window it should not know.
#include "forms/Unit1.h"
#include "platform/Clock.h"
