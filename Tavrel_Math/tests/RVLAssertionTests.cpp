/*
 * Checks that UnitName reduces a path to its last component without extension, for both slash
 * styles, a bare name and an empty string.
 */
#include "Tavrel_Math/Tavrel3DMath.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

TEST(UnitName, DropsFoldersAndExtension) {
  const struct {
    const char *file;
    const char *unit;
  } cases[] = {
      {"Tavrel_Math/RVLSplines.cpp", "RVLSplines"},
      {"/abs/path/Tavrel_Kernel/Tavrel_Filer/RVLFiler.cpp", "RVLFiler"},
      {"C:\\Tavrel\\RVLSplines.cpp", "RVLSplines"},
      {"RVLFiler", "RVLFiler"},
      {"", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(UnitName(c.file), c.unit);
  }
}

} // namespace
} // namespace RVL
