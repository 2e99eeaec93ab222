#pragma once

// The checks of the main window's handlers: every unit of the window reports its failed checks
// under the window's own name.

#include "Tavrel_Math/RVLAssertion.h"

#define RVL_MAIN_CHECK(condition, text)                                                            \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "Main", __LINE__);                                                    \
  } while (0)
