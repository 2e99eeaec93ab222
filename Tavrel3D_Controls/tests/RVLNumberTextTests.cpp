/*
 * Checks FormatFloat, which writes a double by a digit pattern, and TryStrToFloat, which reads
 * plain numbers. Both tests run tables of cases and put the input in the trace, so a failing row
 * can be found. Bad patterns and non-finite values must throw, while unusable text is an ordinary
 * false result.
 */
#include "Tavrel3D_Controls/Tavrel3DControls.h"

#include "Tavrel_Math/Tavrel3DMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace RVL {
namespace {

TEST(NumberText, FormatFloat) {
  // Behind the point a 0 is a digit that must appear and a # one that goes when only zeros follow:
  // 1.5 gives "1.50" under 0.00 but "1.5" under 0.###. Halves round away from zero, so 2.5 gives 3
  // and -2.5 gives -3. The minus is dropped when the rounded digits are all zero.
  const struct {
    const char *Pattern;
    double Value;
    const char *Text;
  } Cases[] = {
      {"0.0##", 0.0, "0.0"},
      {"0.0##", 1.0, "1.0"},
      {"0.0##", 1.2346, "1.235"},
      {"0.0##", 1.00001, "1.0"},
      {"0.0##", 1.0005, "1.001"},
      {"0.0##", -1.0005, "-1.001"},
      {"0.0##", 0.0004, "0.0"},
      {"0.0##", -0.0004, "0.0"},
      {"0.0##", -0.0, "0.0"},
      {"0.0##", 9.9996, "10.0"},
      {"0.0##", 2.675, "2.675"},
      {"0.0##", 1e20, "100000000000000000000.0"},
      {"0.0##", 1e-300, "0.0"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 2.4999, "2"},
      {"0", -0.4, "0"},
      {"0", 999.5, "1000"},
      {"0.00", 1.5, "1.50"},
      {"0.0#########", 0.1 + 0.2, "0.3"},
      {"0.0#########", 1.0 / 3.0, "0.3333333333"},
      {"0.0#########", 123456.75, "123456.75"},
      {"0.###", 1.0, "1"},
      {"0.###", -2.0, "-2"},
      {"0.###", 0.0, "0"},
      {"0.###", -0.0001, "0"},
      {"0.###", 1.5, "1.5"},
      {"0.###", 12.3456, "12.346"},
      {"0.###", 0.9996, "1"},
      {"0.###", -0.0005, "-0.001"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Pattern) + " " + std::to_string(Case.Value));
    EXPECT_EQ(FormatFloat(Case.Pattern, Case.Value), Case.Text);
  }
  // The largest double is about 1.8e308: 309 digits, with no exponent.
  EXPECT_EQ(FormatFloat("0", std::numeric_limits<double>::max()).size(), 309U);
  for (const char *Pattern : {"", "0.", "#", "0.#0", "0.0#0", "00", "0,0", "0.0##x"}) {
    SCOPED_TRACE(Pattern);
    EXPECT_THROW(FormatFloat(Pattern, 1.0), EAssertionFailed);
  }
  EXPECT_THROW(FormatFloat("0.0", std::nan("")), EAssertionFailed);
  EXPECT_THROW(FormatFloat("0.0", HUGE_VAL), EAssertionFailed);
}

TEST(NumberText, PlainNumbers) {
  const struct {
    const char *Text;
    bool Taken;
    double Value;
  } Cases[] = {
      {"2", true, 2},      {"  -2.5 ", true, -2.5}, {"+3", true, 3},         {"\t.5", true, 0.5},
      {"5.", true, 5},     {"1e3", true, 1000},     {"1.5E-2", true, 0.015}, {"-0", true, 0},
      {"1e-400", true, 0}, {"1e400", false, 0},     {"", false, 0},          {"   ", false, 0},
      {"-", false, 0},     {".", false, 0},         {"1e", false, 0},        {"1e+", false, 0},
      {"e5", false, 0},    {"inf", false, 0},       {"nan", false, 0},       {"0x10", false, 0},
      {"1,5", false, 0},   {"1 2", false, 0},       {"2*3", false, 0},       {"--2", false, 0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    // The 42 shows that refused text leaves the output untouched. Underflow is taken as 0,
    // overflow is refused.
    double Value = 42.0;
    EXPECT_EQ(TryStrToFloat(Case.Text, Value), Case.Taken);
    EXPECT_EQ(Value, Case.Taken ? Case.Value : 42.0);
  }
}

} // namespace
} // namespace RVL
