#pragma once

#include "Tavrel_Math/RVLAssertion.h"

// The main window's handlers are split over several units, but their failed checks name the
// main window's unit, "Main", as its other checks do.
#define RVL_MAIN_CHECK(condition, text)                                                            \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "Main", __LINE__);                                                    \
  } while (0)
