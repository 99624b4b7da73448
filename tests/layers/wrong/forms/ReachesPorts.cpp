// Windows that look services up past the framework, and a sibling that is not there.
#include "Missing.h"
#include "framework/Form.h"
#include "platform/Platform.h"
