#include "Tavrel_Commands/RVLCommandRelease.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <cstdio>

namespace RVL {

void ReportFailedCheck(const char *Condition, const char *File, int Line) {
  try {
    FailCheck(Condition, File, Line);
  } catch (const EAssertionFailed &Error) {
    ReportException(Error);
  }
}

void ReportException(const std::exception &Error) { std::fprintf(stderr, "%s\n", Error.what()); }

} // namespace RVL
