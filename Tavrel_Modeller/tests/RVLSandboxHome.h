#pragma once

#include <string>

namespace RVL {
namespace TestSupport {

// Points HOME and the XDG folders at a fresh temporary folder (settings store, user data, the
// render link's named objects) and returns it.
std::string SandboxHome();

} // namespace TestSupport
} // namespace RVL
