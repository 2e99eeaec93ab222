#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"

#include "RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace RVL {
namespace {

using namespace AnimationTest;

class FloatKeyTest : public ::testing::Test {
protected:
  void SetUp() override { FSaved = PFloatKey::DefaultInterpolation(); }
  void TearDown() override { PFloatKey::DefaultInterpolation() = FSaved; }

private:
  PFloatKey::Interpolation_Kind FSaved = PFloatKey::ikCatmullRom;
};

TEST_F(FloatKeyTest, NewKeysTakeTheDefaultKindInForce) {
  PFloatKey before;
  EXPECT_EQ(before.Value(), 0.0);
  EXPECT_FALSE(before.Blend());
  EXPECT_EQ(before.Parent(), nullptr);
  EXPECT_EQ(before.InterpolationKind(), PFloatKey::DefaultInterpolation());

  PFloatKey::DefaultInterpolation() = PFloatKey::ikClamp;
  PFloatKey after;
  EXPECT_EQ(after.InterpolationKind(), PFloatKey::ikClamp);
  EXPECT_NE(before.InterpolationKind(), PFloatKey::ikClamp);
}

TEST_F(FloatKeyTest, ValueIsLimited) {
  struct Case {
    double In, Stored;
  };
  const Case cases[] = {{3e7, 2e7},
                        {2e7, 2e7},
                        {-2e7, -2e7},
                        {-2.5e7, -2e7},
                        {std::numeric_limits<double>::quiet_NaN(), -2e7},
                        {std::numeric_limits<double>::infinity(), 2e7},
                        {-1.5, -1.5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.In);
    PFloatKey key;
    key.SetValue(c.In);
    EXPECT_EQ(key.Value(), c.Stored);
  }
  PIntKey intKey;
  intKey.SetValue(std::numeric_limits<int>::min());
  EXPECT_EQ(intKey.Value(), std::numeric_limits<int>::min());
}

TEST_F(FloatKeyTest, OnlyTheThreeKindsAreAccepted) {
  PFloatKey key;
  key.SetInterpolationKind(PFloatKey::ikLinear);
  for (PFloatKey::Interpolation_Kind kind : {PFloatKey::ikFirst, PFloatKey::ikLast}) {
    SCOPED_TRACE(int(kind));
    EXPECT_EQ(FailureText([&] { key.SetInterpolationKind(kind); }),
              CheckText("rhs > ikFirst && rhs < ikLast", "RVLFloatKey", 53));
    EXPECT_EQ(key.InterpolationKind(), PFloatKey::ikLinear);
  }
}

TEST_F(FloatKeyTest, CloneCopiesValuesButNotTheSequence) {
  PFloatSequence first;
  first.SetKey(4.5, 3);
  auto *key = static_cast<PFloatKey *>(first.GetKey(3));
  key->SetBlend(true);
  key->SetInterpolationKind(PFloatKey::ikClamp);
  std::unique_ptr<PFloatKey> clone(key->Clone());
  EXPECT_EQ(clone->Parent(), nullptr);
  EXPECT_EQ(clone->Value(), 4.5);
  EXPECT_TRUE(clone->Blend());
  EXPECT_EQ(clone->InterpolationKind(), PFloatKey::ikClamp);
  EXPECT_EQ(&clone->Interface()->Owner(), clone.get());

  PFloatSequence second;
  clone->Interface()->InsertTo(3, *second.Interface());
  EXPECT_EQ(clone.release()->Parent(), &second);
  EXPECT_EQ(first.GetKey(3), key);
  EXPECT_EQ(key->Parent(), &first);

  std::unique_ptr<PIntKey> intClone(PIntKey().Clone());
  EXPECT_EQ(intClone->Value(), 0);
  PBooleanKey trueKey;
  trueKey.SetValue(true);
  std::unique_ptr<PBooleanKey> booleanClone(trueKey.Clone());
  EXPECT_TRUE(booleanClone->Value());
}

} // namespace
} // namespace RVL
