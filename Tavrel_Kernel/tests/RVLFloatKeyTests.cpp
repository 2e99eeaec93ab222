/*
 * Checks animation keys on their own and in the sequences that hold them. Keys take their
 * interpolation kind from a process-wide default that is handed out by reference, so the fixture
 * puts the old default back after each test. Values pass through a limit on the way in, clones
 * start without a parent, and keys made by a batch are owned singly. Inserting a key through its
 * interface hands it to the sequence, which is why the tests then release their own pointer.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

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
  // Changing the default does not reach back to keys that already exist.
  EXPECT_NE(before.InterpolationKind(), PFloatKey::ikClamp);
}

TEST_F(FloatKeyTest, ValueIsLimited) {
  struct Case {
    double In, Stored;
  };
  // The range is -2e7 to 2e7 with both ends allowed: 3e7 is stored as 2e7, and infinity also ends
  // at the top. NaN lands on the lower end, so a rewritten clamp must keep that result for
  // unordered comparisons.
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
  // Integer keys have no such limit; even the smallest int comes back unchanged.
  PIntKey intKey;
  intKey.SetValue(std::numeric_limits<int>::min());
  EXPECT_EQ(intKey.Value(), std::numeric_limits<int>::min());
}

TEST_F(FloatKeyTest, OnlyTheThreeKindsAreAccepted) {
  PFloatKey key;
  key.SetInterpolationKind(PFloatKey::ikLinear);
  // ikFirst and ikLast are exclusive bounds around the usable kinds. A refused call must leave the
  // earlier kind in place.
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
  // The sequence owns the key from here on, so the smart pointer has to let go or the key would be
  // deleted twice.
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

// Keys made together by a batch are still single keys: each is deleted on its own, in any order,
// before or after the batch, and may join any sequence. The leak checker sees a block that stays.
TEST_F(FloatKeyTest, KeysOfABatchLiveAndGoOneByOne) {
  PFloatKey::DefaultInterpolation() = PFloatKey::ikLinear;
  std::vector<std::unique_ptr<PFloatKey>> keys;
  PFloatSequence sequence;
  {
    PFloatKey::PBatch batch(3);
    for (int i = 0; i < 4; ++i) // the fourth is made alone
      keys.emplace_back(batch.Make());
    // One key is deleted while the batch is still alive; the last two go after it, in reverse
    // order.
    keys[1].reset();
    keys[0]->SetValue(1.5);
    keys[0]->Interface()->InsertTo(10, *sequence.Interface());
    keys[0].release();
  }
  for (std::size_t i = 2; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i]->Value(), 0.0);
    EXPECT_FALSE(keys[i]->Blend());
    EXPECT_EQ(keys[i]->Parent(), nullptr);
    EXPECT_EQ(keys[i]->InterpolationKind(), PFloatKey::ikLinear);
    EXPECT_EQ(&keys[i]->Interface()->Owner(), keys[i].get());
  }
  keys[3].reset();
  keys[2].reset();
  // The key sits at frame 10, yet frame 0 reads 1.5 because a single key also serves earlier
  // frames.
  EXPECT_EQ(sequence.GetValue(0), 1.5);

  // The batch is a temporary that ends with this statement, so the key must outlive it.
  std::unique_ptr<PFloatKey> none(PFloatKey::PBatch(0).Make());
  EXPECT_EQ(none->Value(), 0.0);
}

} // namespace
} // namespace RVL
