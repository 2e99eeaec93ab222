#include "Tavrel_Kernel/Tavrel_Utils/RVLHeapPages.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace RVL {

namespace {

const char *const TunablesVariable = "GLIBC_TUNABLES";
const char *const LargePagesTunable = "glibc.malloc.hugetlb=1";
// Set in the environment of the process started again, so that it knows it is the second one.
const char *const StartedAgainVariable = "TAVREL_LARGE_HEAP_PAGES";

bool AddressSanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

// Whether the system gives large pages to memory that asks for them, and only to that.
bool LargePagesOnRequest() {
  std::ifstream Mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string Line;
  return std::getline(Mode, Line) && Line.find("[madvise]") != std::string::npos;
}

} // namespace

void RVLUseLargeHeapPages(char **argv) {
  if (std::getenv(StartedAgainVariable) != nullptr) {
    ::unsetenv(StartedAgainVariable);
    ::unsetenv(TunablesVariable);
    return;
  }
  if (AddressSanitized() || argv == nullptr || argv[0] == nullptr ||
      std::getenv(TunablesVariable) != nullptr || !LargePagesOnRequest())
    return;
  if (::setenv(TunablesVariable, LargePagesTunable, 1) != 0 ||
      ::setenv(StartedAgainVariable, "1", 1) != 0) {
    ::unsetenv(TunablesVariable);
    ::unsetenv(StartedAgainVariable);
    return;
  }
  ::execv("/proc/self/exe", argv);
  // Not started again: this process goes on as it is.
  ::unsetenv(TunablesVariable);
  ::unsetenv(StartedAgainVariable);
}

} // namespace RVL
