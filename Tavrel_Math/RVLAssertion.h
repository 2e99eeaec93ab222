#pragma once

#include "Tavrel_Math/RVLMathExport.h"

#include <exception>
#include <string>

namespace RVL {

// The exception of a failed check. Checks guard conditions the code requires to hold (a stream is
// attached, an index is in range); they are part of the released code and never compiled out.
// Shared by the math library and the kernel so that one handler catches the checks of both.
class TAVREL3D_MATH_API EAssertionFailed : public std::exception {
public:
  explicit EAssertionFailed(std::string message);
  EAssertionFailed(const EAssertionFailed &) = default;
  EAssertionFailed &operator=(const EAssertionFailed &) = default;
  ~EAssertionFailed() override;

  const char *what() const noexcept override;
  const std::string &Message() const { return FMessage; }

private:
  std::string FMessage;
};

// The unit name of a source path: the part after the last folder separator ('/', '\\' or ':'),
// without its extension. "Tavrel_Math/RVLSplines.cpp" gives "RVLSplines".
TAVREL3D_MATH_API std::string UnitName(const char *file);

// Throw EAssertionFailed with the texts of the three check forms. `file` may be a path: only
// its unit name goes into the text.
[[noreturn]] TAVREL3D_MATH_API void FailCheck(const char *condition, const char *file, int line);
[[noreturn]] TAVREL3D_MATH_API void FailPrecondition(const char *condition, const char *file,
                                                     int line);
[[noreturn]] TAVREL3D_MATH_API void FailAllCasesHandled(const char *file, int line);

} // namespace RVL

// "Debug Assertion Failed: '<condition>'. File: <unit>. Line: <line>"
#define RVL_CHECK(condition) RVL_CHECK_TEXT(condition, #condition)
// The same with the condition quoted as `text`, for checks whose text is fixed elsewhere.
#define RVL_CHECK_TEXT(condition, text)                                                            \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, __FILE__, __LINE__);                                                  \
  } while (0)
// The same with a pinned line number in the text.
#define RVL_CHECK_AT(condition, text, line)                                                        \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, __FILE__, line);                                                      \
  } while (0)
// "Precondition Check Failed: '<condition>'. File: <unit>. Line: <line>"
#define RVL_PRECONDITION(condition)                                                                \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailPrecondition(#condition, __FILE__, __LINE__);                                     \
  } while (0)
// "All Cases Handled Check Failed. File: <unit>. Line: <line>": place after a switch over an
// enumeration that has no default, so the compiler still warns of a new enumerator.
#define RVL_ALL_CASES_HANDLED() ::RVL::FailAllCasesHandled(__FILE__, __LINE__)
// A branch or operation that must never be reached (the check "false").
#define RVL_UNREACHABLE() ::RVL::FailCheck("false", __FILE__, __LINE__)
