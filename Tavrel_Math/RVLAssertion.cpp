/*
 * Builds the text of a failed check and throws it as an EAssertionFailed. The header's macros call
 * the three Fail functions with __FILE__ and a line number, and UnitName cuts the path down so
 * that the text does not depend on the build folder. The exception owns its text, so the pointer
 * from what() lives as long as the exception object.
 */
#include "Tavrel_Math/RVLAssertion.h"

#include <cstring>
#include <utility>

namespace RVL {

EAssertionFailed::EAssertionFailed(std::string message) : FMessage(std::move(message)) {}

EAssertionFailed::~EAssertionFailed() = default;

const char *EAssertionFailed::what() const noexcept { return FMessage.c_str(); }

std::string UnitName(const char *file) {
  std::string name(file ? file : "");
  const std::string::size_type separator = name.find_last_of("/\\:");
  // The folder part goes first, so a dot in a folder name is not taken for an extension:
  // "lib.d/unit" gives "unit".
  if (separator != std::string::npos)
    name.erase(0, separator + 1);
  const std::string::size_type dot = name.find_last_of('.');
  // A leading dot is part of the name: ".cfg" stays whole, while "a.b.cpp" gives "a.b".
  if (dot != std::string::npos && dot != 0)
    name.erase(dot);
  return name;
}

void FailCheck(const char *condition, const char *file, int line) {
  throw EAssertionFailed(std::string("Debug Assertion Failed: '") + condition +
                         "'. File: " + UnitName(file) + ". Line: " + std::to_string(line));
}

void FailPrecondition(const char *condition, const char *file, int line) {
  throw EAssertionFailed(std::string("Precondition Check Failed: '") + condition +
                         "'. File: " + UnitName(file) + ". Line: " + std::to_string(line));
}

void FailAllCasesHandled(const char *file, int line) {
  throw EAssertionFailed("All Cases Handled Check Failed. File: " + UnitName(file) +
                         ". Line: " + std::to_string(line));
}

} // namespace RVL
