#include "RVLCommandsTestSupport.h"
