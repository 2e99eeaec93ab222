#pragma once

#include "Tavrel_Math/RVLAssertion.h"

// The material editor's handlers are split over several units, but their failed checks name the
// editor's unit, "Form_MaterialEditor", as its other checks do.
#define RVL_EDITOR_CHECK(condition, text)                                                          \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "Form_MaterialEditor", __LINE__);                                     \
  } while (0)
