/*
 * Checks the text parsing and the context bookkeeping of the OpenGL binding without creating a
 * window or a context, using tables of literal strings and one deliberately unbalanced
 * deactivation.
 */
#include "Tavrel3D_OpenGL_Controls/RVLOpenGLBinding.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

TEST(OpenGLBindingText, VersionNumbers) {
  struct Case {
    const char *Text;
    int Major;
    int Minor;
  };
  // The numbers are the digit runs touching the first dot, so "1.5.0 Vendor 7.2" gives 1 and 5,
  // and "OpenGL ES 3.2 Mesa" gives 3 and 2. If either run is missing, or the major number
  // overflows an int, both results are 0.
  const Case Cases[] = {
      {"1.1.0", 1, 1},
      {"1.5.0 Vendor 7.2", 1, 5},
      {"4.6.0", 4, 6},
      {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5},
      {"OpenGL ES 3.2 Mesa", 3, 2},
      {"12.34", 12, 34},
      {"2", 0, 0},
      {"", 0, 0},
      {".5", 0, 0},
      {"1.", 0, 0},
      {"v.1", 0, 0},
      {"1.x", 0, 0},
      {"99999999999.1", 0, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    // Starting at -1 shows that the parser writes both outputs even for text it rejects, since 0
    // is the expected failure value.
    int Major = -1;
    int Minor = -1;
    ParseOpenGLVersion(C.Text, Major, Minor);
    EXPECT_EQ(Major, C.Major);
    EXPECT_EQ(Minor, C.Minor);
  }
}

TEST(OpenGLBindingText, ExtensionNamesCountOnlyAtTheirFirstOccurrence) {
  struct Case {
    const char *Name;
    const char *Text;
    bool Present;
  };
  const Case Cases[] = {
      {"GL_ARB_multisample", "GL_ARB_imaging GL_ARB_multisample GL_EXT_bgra", true},
      {"GL_ARB_multisample", "GL_ARB_multisample", true},
      {"GL_ARB_multisample", "GL_ARB_imaging", false},
      // A longer name continued by a letter or an underscore hides a later exact occurrence.
      {"GL_EXT_texture", "GL_EXT_texture_object GL_EXT_texture", false},
      {"GL_EXT_texture", "GL_EXT_textureX GL_EXT_texture", false},
      // Continued by a digit it counts as present.
      {"GL_EXT_texture", "GL_EXT_texture3D", true},
      {"GL_SGIS_texture", "GL_SGIS_texture4D", true},
      {"GL_EXT_abgr", "GL_EXT_abgr GL_EXT_bgra", true},
      {"GL_EXT_abgr", "", false},
  };
  for (const Case &C : Cases) {
    // Names repeat between rows, so the trace gives the searched text too, quoted to keep an empty
    // one visible.
    SCOPED_TRACE(::testing::Message() << C.Name << " in \"" << C.Text << "\"");
    EXPECT_EQ(ExtensionInText(C.Name, C.Text), C.Present);
  }
}

TEST(OpenGLBindingText, RulesWithoutAnyContext) {
  EXPECT_FALSE(HasActiveContext());
  EXPECT_EQ(CurrentDC(), nullptr);
  try {
    DeactivateRenderingContext();
    FAIL() << "an unbalanced deactivation passed";
  } catch (const EAssertionFailed &Error) {
    // rfind with position 0 matches only at the start, which leaves the file extension and
    // whatever follows it unchecked.
    EXPECT_EQ(Error.Message().rfind(
                  "Debug Assertion Failed: 'Unbalanced deactivation.'. File: RVLOpenGLBinding.", 0),
              0u);
  }
  // The refused call must not leave a context counted as active.
  EXPECT_FALSE(HasActiveContext());
}

} // namespace
} // namespace RVL
