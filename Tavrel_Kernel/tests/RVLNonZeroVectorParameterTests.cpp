/*
 * Tests a vector parameter that must not become the null vector. When x and y are zero, a z close
 * to zero is replaced by a tiny value of the same sign, on writing and again on reading. The tests
 * therefore compare the stored value with the value read.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLNonZeroVectorParameter.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace RVL {
namespace {

using namespace AnimationTest;
constexpr auto NonZeroVectorParameterKind = PParameter::PInterface::pkShape;
// The float 1e-6 widened to double. It differs from the double 1e-6, so the exact comparisons need
// these digits.
constexpr double Epsilon = 9.999999974752427e-07;

// The plain value as stored, read back from the chunk body (Value(-1) would validate it).
double StoredPlainValue(const PFloatParameter &parameter) {
  double value = 0;
  // The plain value opens the body. It is copied out because the bytes need not be aligned for a
  // double.
  std::memcpy(&value, SaveBody(parameter).data(), sizeof value);
  return value;
}

TEST(NonZeroVectorParameterTest, OnlyANearZeroZIsCorrected) {
  PNonZeroVectorParameter up("up", 0, 0, 0, NonZeroVectorParameterKind);
  EXPECT_EQ(StoredPlainValue(up.Z()), 0.0);
  EXPECT_EQ(up.Z().Value(-1), Epsilon);
  EXPECT_EQ(up.X().Value(-1), 0.0);
  PPovStream stream;
  stream.Precision(7);
  up.ExportPov(stream);
  EXPECT_EQ(stream.Text(), "< 0.0000000, 0.0000000, 0.0000010 >");

  PNonZeroVectorParameter ones("direction", 1, 1, 1, NonZeroVectorParameterKind);
  ones.X().SetValue(0, -1);
  ones.Y().SetValue(0, -1);
  // X and Y are already zero, so this write is corrected before it is stored.
  ones.Z().SetValue(0, -1);
  EXPECT_EQ(StoredPlainValue(ones.Z()), Epsilon);

  PNonZeroVectorParameter zFirst("direction", 1, 1, 1, NonZeroVectorParameterKind);
  // X and Y are still 1, so zero is stored as given. Clearing them afterwards does not touch Z,
  // and the correction comes on reading.
  zFirst.Z().SetValue(0, -1);
  zFirst.X().SetValue(0, -1);
  zFirst.Y().SetValue(0, -1);
  EXPECT_EQ(StoredPlainValue(zFirst.Z()), 0.0);
  EXPECT_EQ(zFirst.Z().Value(-1), Epsilon);
  zFirst.Z().SetValue(-0.0005, -1);
  EXPECT_EQ(StoredPlainValue(zFirst.Z()), -Epsilon);

  PNonZeroVectorParameter xOnly("direction", 1, 0, 0, NonZeroVectorParameterKind);
  xOnly.Z().SetValue(0, -1);
  EXPECT_EQ(StoredPlainValue(xOnly.Z()), 0.0);
  EXPECT_EQ(xOnly.Z().Value(-1), 0.0);

  EXPECT_EQ(FailureText([&] { up.Validate(0, -1, nullptr); }).substr(0, 41),
            "Debug Assertion Failed: 'Sender != NULL'.");
}

TEST(NonZeroVectorParameterTest, AnimatedVectorsThroughTheOriginReadEpsilon) {
  PNonZeroVectorParameter up("up", 0, 0, 1, NonZeroVectorParameterKind);
  auto *track = new PFloatTrack(TrackInfo());
  up.Z().SetTrack(track);
  track->SetSequence(new PFloatSequence());
  up.Z().SetValue(-1.0, 0);
  up.Z().SetValue(0.0, 10);
  // The key keeps its zero; only the value read at 10 is corrected.
  EXPECT_EQ(static_cast<PFloatKey *>(track->Sequence()->GetKey(10))->Value(), 0.0);
  EXPECT_EQ(up.Z().Value(10), Epsilon);
  EXPECT_EQ(up.Z().Value(-1), 1.0);

  PNonZeroVectorParameter copy(up);
  EXPECT_EQ(copy.Z().Value(10), Epsilon);
}

} // namespace
} // namespace RVL
