/*
 * Checks that a float sequence ends up with the same keys and curve whatever order its keys arrive
 * in, by insertion or from a chunk. ShapeOf reduces a sequence to its frames, values and sampled
 * curve, so that two sequences compare with one equality. The other tests cover the refusal of an
 * occupied frame and compare the curve with LinearCurve while keys are added at the end and then
 * removed from it.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

struct KeyAt {
  int Frame;
  double Value;
};

// The frames, values and curve of a sequence, for comparing sequences filled in different orders.
struct FloatSequenceKeyOrderShape {
  std::vector<int> Frames;
  std::vector<double> Values;
  std::vector<double> Curve;
  bool operator==(const FloatSequenceKeyOrderShape &rhs) const {
    return Frames == rhs.Frames && Values == rhs.Values && Curve == rhs.Curve;
  }
};

FloatSequenceKeyOrderShape ShapeOf(const PFloatSequence &sequence) {
  FloatSequenceKeyOrderShape shape;
  sequence.GetKeys(shape.Frames);
  for (int frame : shape.Frames)
    shape.Values.push_back(static_cast<PFloatKey *>(sequence.GetKey(frame))->Value());
  // Keys in the order test span frames 0 to 40, so sampling from -2 to 42 also covers the constant
  // stretches outside them.
  for (int frame = -2; frame <= 42; ++frame)
    shape.Curve.push_back(sequence.GetValue(frame));
  return shape;
}

TEST(FloatSequenceKeyOrderTest, InsertedAndLoadedKeysGiveOneSequenceInAnyOrder) {
  const std::vector<std::vector<KeyAt>> orders = {
      {{0, 1}, {10, 4}, {20, -2}, {40, 3}},
      {{40, 3}, {20, -2}, {10, 4}, {0, 1}},
      {{10, 4}, {40, 3}, {0, 1}, {20, -2}},
      {{20, -2}, {0, 1}, {40, 3}, {10, 4}},
  };
  PFloatSequence reference;
  for (const KeyAt &k : orders[0]) {
    auto *key = new PFloatKey();
    key->SetValue(k.Value);
    reference.InsertKey(key, k.Frame);
  }
  const FloatSequenceKeyOrderShape expected = ShapeOf(reference);
  for (const auto &order : orders) {
    SCOPED_TRACE(order.front().Frame);
    PFloatSequence inserted;
    for (const KeyAt &k : order) {
      auto *key = new PFloatKey();
      key->SetValue(k.Value);
      inserted.InsertKey(key, k.Frame);
    }
    EXPECT_TRUE(ShapeOf(inserted) == expected);

    PFloatSequence loaded;
    LoadChunk(MakeChunk(0xB0030000,
                        [&order](PFiler &f) {
                          // The body is a key count, then frame, value, blend flag and kind per
                          // key. The default kind is written because the inserted keys had no kind
                          // set, and the curves match only if both sets agree.
                          f << static_cast<unsigned int>(order.size());
                          for (const KeyAt &k : order)
                            f << k.Frame << k.Value << false
                              << static_cast<int>(PFloatKey::DefaultInterpolation());
                        }),
              loaded, 10331);
    EXPECT_TRUE(ShapeOf(loaded) == expected);
  }
}

TEST(FloatSequenceKeyOrderTest, TakenFramesAreRefusedBeforeAndAfterTheLastKey) {
  for (int frame : {0, 10, 20}) {
    SCOPED_TRACE(frame);
    PFloatSequence sequence;
    for (int f : {0, 10, 20}) {
      auto *key = new PFloatKey();
      key->SetValue(f);
      sequence.InsertKey(key, f);
    }
    auto free = std::make_unique<PFloatKey>();
    EXPECT_EQ(FailureText([&] { sequence.InsertKey(free.get(), frame); }),
              ExceptionText("key overwrite", "RVLFloatSequence", 104));
    if (free->Parent() != nullptr)
      free.release(); // wrongly taken: the sequence owns it now
    // The pointer is null only if the branch above released it, so this tells whether the refused
    // key stayed with the test.
    EXPECT_NE(free, nullptr);
    EXPECT_EQ(sequence.Count(), 3);
  }
}

// The linear curve through the keys, found by walking them.
double LinearCurve(const std::vector<KeyAt> &keys, int frame) {
  // Needs at least one key, in ascending frame order. The two end checks also ensure that the walk
  // below stops at a key inside the vector.
  if (frame <= keys.front().Frame)
    return keys.front().Value;
  if (frame >= keys.back().Frame)
    return keys.back().Value;
  std::size_t b = 1;
  while (keys[b].Frame < frame)
    ++b;
  const KeyAt &a = keys[b - 1];
  if (keys[b].Frame == frame)
    return keys[b].Value;
  // In the keys built below, frame 1 holds 0 and frame 14 holds 2, so frame 2 gives t = 1/13 and
  // the value 2/13. Results are compared exactly, so rearranging this arithmetic can break the
  // test.
  const double t =
      static_cast<double>(frame - a.Frame) / static_cast<double>(keys[b].Frame - a.Frame);
  return a.Value + (keys[b].Value - a.Value) * t;
}

TEST(FloatSequenceKeyOrderTest, CurvesOfFewAndManyKeysAsKeysComeAndGo) {
  // Counts around the point where the curve starts to use a table by frame, keys bunched and
  // spread.
  for (std::size_t count : {1u, 2u, 7u, 8u, 9u, 10u, 17u, 64u}) {
    SCOPED_TRACE(count);
    std::vector<KeyAt> keys;
    int frame = 0;
    for (std::size_t i = 0; i < count; ++i) {
      keys.push_back({frame, static_cast<double>((i * 7) % 5) - 2.0});
      // Gaps run 1, 13, 13 and repeat, giving frames 0, 1, 14, 27, 28.
      frame += i % 3 == 0 ? 1 : 13;
    }
    PFloatSequence sequence;
    std::vector<KeyAt> present;
    // Reads present at call time and needs it non-empty, which is why the removal loop stops at
    // one key.
    const auto expectCurve = [&] {
      for (int f = -3; f <= frame + 3; ++f)
        ASSERT_EQ(sequence.GetValue(f), LinearCurve(present, f)) << "frame " << f;
    };
    for (const KeyAt &k : keys) {
      auto *key = new PFloatKey();
      key->SetValue(k.Value);
      key->SetInterpolationKind(PFloatKey::ikLinear);
      sequence.InsertKey(key, k.Frame);
      present.push_back(k);
      expectCurve();
    }
    while (present.size() > 1) {
      const KeyAt gone = present.back();
      present.pop_back();
      std::unique_ptr<PKey> removed(sequence.GetKey(gone.Frame));
      sequence.RemoveKeyFromFrame(gone.Frame);
      expectCurve();
    }
  }
}

} // namespace
} // namespace RVL
