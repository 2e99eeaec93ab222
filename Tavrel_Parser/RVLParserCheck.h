#pragma once

#include "Tavrel_Math/RVLAssertion.h"

// The parser's methods are spread over several sources; their checks all name the parser's unit.
#define RVL_PARSER_CHECK(condition, text)                                                          \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLParser", __LINE__);                                               \
  } while (0)
