#pragma once

// Bodies for the tests that only go through PPatternedTextureBody and PDensityBody: the
// texture-list and solid-colour bodies, as their factories make them.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <string>

namespace RVL {
namespace OpticalTest {

// A new texture-list body: a checker without textures, which writes the line "checker".
inline PTextureListTextureBody *NewPatternedBody(const std::string &Name = "B") {
  return Make<PTextureListTextureBody>(idTextureListTextureBody, Name);
}

// A new solid-colour density body, black unless Color is changed.
inline PSolidColorDensityBody *NewDensityBody(const std::string &Name = "B") {
  return Make<PSolidColorDensityBody>(idSolidColorDensityBody, Name);
}

} // namespace OpticalTest
} // namespace RVL
