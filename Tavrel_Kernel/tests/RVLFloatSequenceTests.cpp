/*
 * Exercises a float sequence from end to end: curve values, key insertion and removal, ownership,
 * cloning, moving, extremes and the chunk format. Small tables of cases check fixed numbers, while
 * the later tests compare GetValue bit for bit with ReferenceValue, which works the curve out from
 * the keys without any lookup structure. Ownership runs through it all: a key belongs to the
 * sequence once inserted and to the caller once removed, so tests wrap a key in a unique_ptr
 * around its removal. The fixture puts back the default interpolation kind, which new keys and
 * older chunks take on.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using FloatSequenceKind = PFloatKey::Interpolation_Kind;

struct KeyData {
  int Frame;
  double Value;
  FloatSequenceKind Kind_;
};

// Adds to whatever the sequence already holds, so tests can call it repeatedly to build up keys. A
// frame that is already taken makes InsertKey throw.
void FloatSequenceFill(PFloatSequence &sequence, const std::vector<KeyData> &keys) {
  for (const KeyData &data : keys) {
    auto *key = new PFloatKey();
    key->SetValue(data.Value);
    key->SetInterpolationKind(data.Kind_);
    sequence.InsertKey(key, data.Frame);
  }
}

// Restores the process-wide default kind that a test changes.
class FloatSequenceTest : public ::testing::Test {
protected:
  // The default is reached through a reference that tests assign to, so it is saved before the
  // test body and put back even when an assertion ends the body early.
  void SetUp() override { FSaved = PFloatKey::DefaultInterpolation(); }
  void TearDown() override { PFloatKey::DefaultInterpolation() = FSaved; }

private:
  FloatSequenceKind FSaved = PFloatKey::ikCatmullRom;
};

TEST_F(FloatSequenceTest, ValueAtFrameFollowsTheKindOfTheSegmentsFirstKey) {
  const FloatSequenceKind L = PFloatKey::ikLinear, C = PFloatKey::ikCatmullRom,
                          K = PFloatKey::ikClamp;
  struct Case {
    std::vector<KeyData> Keys;
    int Frame;
    double Expected;
  };
  // With keys 0, 10, 0 at frames 0, 10, 20, frame 5 has t = 0.5. The missing key before the first
  // is replaced by the first, so the Catmull-Rom terms are 2.5 + 5 - 1.875 = 5.625. Frame 15
  // mirrors this.
  const std::vector<Case> cases = {
      {{{0, 0, L}, {10, 10, L}}, 2, 2.0},
      {{{0, 0, K}, {10, 10, L}}, 2, 0.0},
      {{{0, 0, C}, {10, 10, L}}, 1, 0.64},
      {{{0, 0, C}, {10, 10, L}}, 2, 1.52},
      {{{0, 0, C}, {10, 10, L}}, 3, 2.58},
      {{{0, 0, C}, {10, 10, L}}, 4, 3.76},
      {{{0, 0, C}, {10, 10, L}}, 5, 5.0},
      {{{0, 0, C}, {10, 10, L}}, 6, 6.24},
      {{{0, 0, C}, {10, 10, L}}, 7, 7.42},
      {{{0, 0, C}, {10, 10, L}}, 8, 8.48},
      {{{0, 0, C}, {10, 10, L}}, 9, 9.36},
      // The second key's kind plays no part in the segment it ends.
      {{{0, 0, L}, {10, 10, K}}, 2, 2.0},
      {{{0, 0, C}, {10, 10, K}}, 2, 1.52},
      // Before the first key, at a key and after the last key, whatever the kinds.
      {{{0, 0, L}, {10, 10, C}}, -5, 0.0},
      {{{0, 0, K}, {10, 10, C}}, 10, 10.0},
      {{{0, 0, C}, {10, 10, K}}, 25, 10.0},
      // The outer keys shape a Catmull-Rom segment.
      {{{0, 0, C}, {10, 10, C}, {20, 0, C}}, 5, 5.625},
      {{{0, 0, C}, {10, 10, C}, {20, 0, C}}, 15, 5.625},
      // One key is a constant.
      {{{3, 7.5, L}}, -100, 7.5},
      {{{3, 7.5, K}}, 3, 7.5},
      {{{3, 7.5, C}}, 1000, 7.5},
      // Frames far apart do not overflow the frame difference.
      {{{std::numeric_limits<int>::min(), 0, L}, {std::numeric_limits<int>::max(), 1, L}}, 0, 0.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "frame " << c.Frame << ", first kind " << int(c.Keys.front().Kind_));
    PFloatSequence sequence;
    FloatSequenceFill(sequence, c.Keys);
    // The tolerance also covers the extreme frames: there t is 2147483648 / 4294967295, about
    // 1.2e-10 above one half, so an exact comparison with 0.5 would fail.
    EXPECT_NEAR(sequence.GetValue(c.Frame), c.Expected, 1e-9);
  }
}

TEST_F(FloatSequenceTest, ValuesDoNotDependOnTheOrderOfTheQuestions) {
  // Linear keys on the line v = 2 f, one frame in three: every frame reads 2 f, whatever frame was
  // asked before and however the keys changed in between.
  PFloatKey::DefaultInterpolation() = PFloatKey::ikLinear;
  PFloatSequence sequence;
  for (int frame = 0; frame <= 60; frame += 3)
    FloatSequenceFill(sequence, {{frame, 2.0 * frame, PFloatKey::ikLinear}});
  const auto expectLine = [&](int first, int last, int step) {
    // The sign of step picks the end test, so one loop walks the frames forwards or backwards.
    for (int frame = first; step > 0 ? frame <= last : frame >= last; frame += step) {
      SCOPED_TRACE(frame);
      ASSERT_NEAR(sequence.GetValue(frame), 2.0 * frame, 1e-9);
    }
  };
  expectLine(0, 60, 1);
  expectLine(60, 0, -1);
  // Strides of 29 and 19 ask for frames 1, 30, 59 and then 57, 38, 19, 0, skipping whole segments,
  // so a lookup that only tries the segment next to the previous answer would fail.
  expectLine(1, 59, 29);
  expectLine(57, 0, -19);
  // Removing the keys near the end leaves a stale starting point behind.
  for (int frame = 60; frame > 30; frame -= 3) {
    // Removal hands the key over without deleting it, so the unique_ptr frees it at the end of the
    // round, after the sequence has let go.
    std::unique_ptr<PKey> key(sequence.GetKey(frame));
    sequence.RemoveKeyFromFrame(frame);
  }
  // The last key left is frame 30 with value 60, which holds for the frames after it.
  EXPECT_EQ(sequence.GetValue(45), 60.0);
  expectLine(30, 0, -1);
  // Frame 25 lies between keys 24 and 27, so this adds a key, which takes the linear default set
  // above. Frame 26 is then halfway between 50 and 54. With a Catmull-Rom key the unevenly spaced
  // neighbours 48 and 60 would give 51.75 instead of 52.
  sequence.SetKey(50.0, 25);
  EXPECT_EQ(sequence.GetValue(25), 50.0);
  EXPECT_EQ(sequence.GetValue(26), 52.0);
}

TEST_F(FloatSequenceTest, ValueWithoutKeysFailsTheCheck) {
  PFloatSequence sequence;
  // An empty sequence has no value to fall back on, so the question itself fails instead of
  // returning a number.
  EXPECT_EQ(FailureText([&] { sequence.GetValue(0); }),
            CheckText("FKeys != NULL", "RVLFloatSequence", 139));
}

TEST_F(FloatSequenceTest, KeyFramesAndExtremesOfFrames) {
  PFloatSequence sequence;
  // An empty sequence answers -1, but a key may also sit at frame -1, so IsEmpty or Count is the
  // way to tell the two apart.
  EXPECT_EQ(sequence.HighestFrame(), -1);
  EXPECT_EQ(sequence.LowestFrame(), -1);
  FloatSequenceFill(
      sequence,
      {{3, 1, PFloatKey::ikLinear}, {7, 2, PFloatKey::ikLinear}, {12, 3, PFloatKey::ikLinear}});
  EXPECT_EQ(sequence.HighestFrame(), 12);
  EXPECT_EQ(sequence.LowestFrame(), 3);
  EXPECT_EQ(sequence.Count(), 3);

  struct Case {
    int First, Last;
    std::vector<int> Appended;
  };
  const std::vector<Case> cases = {{3, 7, {3, 7}},
                                   {4, 11, {7}},
                                   {13, 20, {}},
                                   {-100, 100, {3, 7, 12}},
                                   // Reversed bounds name no frame.
                                   {12, 3, {}},
                                   {20, -20, {}},
                                   {7, 6, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.First << " .. " << c.Last);
    // The 99 put in first must survive: GetKeys appends to the vector and does not clear it. Both
    // bounds are inclusive, so 3 to 7 yields both keys and 4 to 11 only the 7.
    std::vector<int> frames = {99};
    sequence.GetKeys(frames, c.First, c.Last);
    std::vector<int> expected = {99};
    expected.insert(expected.end(), c.Appended.begin(), c.Appended.end());
    EXPECT_EQ(frames, expected);
  }
  std::vector<int> all = {-1};
  sequence.GetKeys(all);
  EXPECT_EQ(all, (std::vector<int>{-1, 3, 7, 12}));
}

TEST_F(FloatSequenceTest, SetKeyChangesOnlyTheValueOfAnExistingKey) {
  PFloatKey::DefaultInterpolation() = PFloatKey::ikClamp;
  PFloatSequence sequence;
  FloatSequenceFill(sequence, {{4, 1, PFloatKey::ikLinear}});
  static_cast<PFloatKey *>(sequence.GetKey(4))->SetBlend(true);
  // The key limits its value, so 3e7 is stored as 2e7. The clamp default set above differs from
  // the key's linear kind, which shows that the key is edited in place and not replaced.
  sequence.SetKey(3e7, 4);
  const auto *key = static_cast<PFloatKey *>(sequence.GetKey(4));
  EXPECT_EQ(key->Value(), 2e7);
  EXPECT_EQ(key->InterpolationKind(), PFloatKey::ikLinear);
  EXPECT_TRUE(key->Blend());

  // Frame 9 is free, so SetKey creates a key there, with the default kind and no blend.
  sequence.SetKey(-1.5, 9);
  const auto *added = static_cast<PFloatKey *>(sequence.GetKey(9));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Value(), -1.5);
  EXPECT_EQ(added->InterpolationKind(), PFloatKey::ikClamp);
  EXPECT_FALSE(added->Blend());
  EXPECT_EQ(added->Parent(), &sequence);
}

TEST_F(FloatSequenceTest, InsertionRefusalsChangeNothing) {
  PFloatSequence sequence;
  FloatSequenceFill(sequence, {{5, 1, PFloatKey::ikLinear}});
  auto free = std::make_unique<PFloatKey>();
  free->SetValue(8);
  // A refused key must stay without a parent, because the unique_ptr still owns it and will delete
  // it.
  EXPECT_EQ(FailureText([&] { sequence.InsertKey(free.get(), 5); }),
            ExceptionText("key overwrite", "RVLFloatSequence", 104));
  EXPECT_EQ(free->Parent(), nullptr);
  EXPECT_EQ(sequence.Count(), 1);
  EXPECT_EQ(static_cast<PFloatKey *>(sequence.GetKey(5))->Value(), 1);

  PFloatSequence other;
  FloatSequenceFill(other, {{1, 2, PFloatKey::ikLinear}});
  // Frame 6 is free in the target, so only the existing owner can be the reason for this refusal.
  // A key has to leave its sequence before it can enter another.
  PKey *owned = other.GetKey(1);
  EXPECT_EQ(FailureText([&] { sequence.InsertKey(static_cast<PFloatKey *>(owned), 6); }),
            ExceptionText("registration failed - owned subject", "RVLSequence", 44));
  EXPECT_EQ(owned->Parent(), &other);
  EXPECT_FALSE(sequence.HasKey(6));

  EXPECT_EQ(FailureText([&] { sequence.InsertKey(nullptr, 6); }),
            CheckText("rhs != NULL", "RVLSequence", 37));
}

TEST_F(FloatSequenceTest, RemovingKeysHandsThemToTheCaller) {
  PFloatSequence sequence;
  FloatSequenceFill(sequence, {{2, 1, PFloatKey::ikLinear}});
  // For a moment both the unique_ptr and the sequence own the key. The removal has to follow
  // before either is destroyed, or the key would be deleted twice.
  std::unique_ptr<PKey> key(sequence.GetKey(2));
  sequence.RemoveKey(key.get());
  EXPECT_EQ(key->Parent(), nullptr);
  EXPECT_EQ(sequence.Count(), 0);
  EXPECT_TRUE(sequence.IsEmpty());
  EXPECT_EQ(sequence.HighestFrame(), -1);

  // The pointer keeps hold of the key while it is back in the sequence, which works only because
  // the next statement takes it out again.
  sequence.InsertKey(static_cast<PFloatKey *>(key.get()), 8);
  sequence.RemoveKeyFromFrame(8);
  EXPECT_EQ(key->Parent(), nullptr);
  EXPECT_TRUE(sequence.IsEmpty());

  // With no keys left the check on FKeys fails first. Once frame 1 holds a key, the same call gets
  // as far as the lookup of frame 8 and fails there, so the two messages differ.
  EXPECT_EQ(FailureText([&] { sequence.RemoveKeyFromFrame(8); }),
            CheckText("FKeys != NULL", "RVLFloatSequence", 81));
  FloatSequenceFill(sequence, {{1, 1, PFloatKey::ikLinear}});
  EXPECT_EQ(FailureText([&] { sequence.RemoveKeyFromFrame(8); }),
            CheckText("It != FKeys->end()", "RVLFloatSequence", 84));
  // The key was taken out earlier and has no parent, so it does not pass as a key of this
  // sequence.
  EXPECT_EQ(FailureText([&] { sequence.RemoveKey(key.get()); }),
            CheckText("rhs->Parent() == this", "RVLSequence", 30));

  // Through the key's interface: detaching a key in a sequence frees it, a free key stays free.
  PKey *inner = sequence.GetKey(1);
  // Detaching has the same effect as RemoveKey: the key survives, loses its parent and becomes the
  // caller's to delete, hence the unique_ptr on the next line.
  inner->Interface()->DetachFromParent();
  std::unique_ptr<PKey> detached(inner);
  EXPECT_EQ(detached->Parent(), nullptr);
  EXPECT_FALSE(sequence.HasKey(1));
  detached->Interface()->DetachFromParent();
  EXPECT_EQ(detached->Parent(), nullptr);
}

TEST_F(FloatSequenceTest, CloneIsIndependentAndHasNoTrack) {
  PFloatSequence source;
  FloatSequenceFill(source, {{0, 1, PFloatKey::ikLinear}, {10, 5, PFloatKey::ikClamp}});
  // The expanded flag is interface state and not key data; it is set here to show that a clone
  // carries it over.
  source.Interface()->SetExpanded(true);
  std::unique_ptr<PFloatSequence> clone(source.Clone());
  EXPECT_EQ(clone->Parent(), nullptr);
  EXPECT_TRUE(clone->Interface()->Expanded());
  ASSERT_EQ(clone->Count(), 2);
  // The clone holds its own key objects with itself as parent, so later edits on one side cannot
  // reach the other.
  EXPECT_NE(clone->GetKey(0), source.GetKey(0));
  EXPECT_EQ(clone->GetKey(0)->Parent(), clone.get());
  EXPECT_EQ(static_cast<PFloatKey *>(clone->GetKey(10))->InterpolationKind(), PFloatKey::ikClamp);
  clone->SetKey(42, 0);
  // The key removed from the clone is the caller's.
  std::unique_ptr<PKey> removed(clone->GetKey(10));
  clone->RemoveKeyFromFrame(10);
  EXPECT_EQ(static_cast<PFloatKey *>(source.GetKey(0))->Value(), 1);
  EXPECT_TRUE(source.HasKey(10));
  EXPECT_EQ(clone->Count(), 1);
}

TEST_F(FloatSequenceTest, CanMoveKeys) {
  PFloatSequence sequence;
  FloatSequenceFill(
      sequence,
      {{2, 0, PFloatKey::ikLinear}, {3, 0, PFloatKey::ikLinear}, {5, 0, PFloatKey::ikLinear}});
  PSequence::PInterface &face = *sequence.Interface();
  struct Case {
    std::set<int> Frames;
    int Offset;
    bool Expected;
  };
  // Keys sit at 2, 3 and 5. Moving {2, 3} by 1 lands on 3 and 4, which is allowed because 3 moves
  // away too; by 2 it hits the key at 5, which stays. By -3 it goes below 0, and by 7 it reaches
  // 10, one past the last allowed frame, while 6 just fits. An empty set can move anywhere, and an
  // offset that would overflow is refused.
  const std::vector<Case> cases = {
      {{2, 3}, 1, true},  {{2, 3}, 2, false}, {{2, 3}, -3, false},
      {{2, 3}, 7, false}, {{}, 100, true},    {{2, 3}, 6, true},
      {{5}, 4, true},     {{5}, -5, true},    {{5}, std::numeric_limits<int>::max(), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.Offset);
    // The length 10 admits target frames 0 to 9. The call only answers the question and moves
    // nothing.
    EXPECT_EQ(face.CanMoveKeys(c.Frames, 10, c.Offset), c.Expected);
  }
}

TEST_F(FloatSequenceTest, ExtremesOfTheCurve) {
  PFloatSequence sequence;
  double maximum = 3, minimum = 3;
  // Without keys the call returns false and leaves both arguments as they were.
  EXPECT_FALSE(sequence.GetMaxAndMinValues(maximum, minimum));
  EXPECT_EQ(maximum, 3);
  EXPECT_EQ(minimum, 3);

  const FloatSequenceKind C = PFloatKey::ikCatmullRom;
  FloatSequenceFill(sequence, {{0, 0, C}, {10, 10, C}, {20, 10, C}});
  maximum = minimum = 0;
  EXPECT_TRUE(sequence.GetMaxAndMinValues(maximum, minimum));
  // On the second segment the curve is 10 + 5t - 10t^2 + 5t^3, whose slope is zero at t = 1/3,
  // giving 10 + 20/27 = 290/27. That lies between frames 13 and 14, so sampling whole frames would
  // miss it at this tolerance.
  EXPECT_NEAR(maximum, 290.0 / 27.0, 1e-12);
  EXPECT_EQ(minimum, 0);

  PFloatSequence clamped;
  FloatSequenceFill(clamped,
                    {{0, 4, PFloatKey::ikClamp}, {10, -6, PFloatKey::ikLinear}, {20, 2, C}});
  maximum = minimum = 1;
  EXPECT_TRUE(clamped.GetMaxAndMinValues(maximum, minimum));
  // Clamp and linear segments stay within the values of their end keys, so the extremes are key
  // values and can be compared exactly.
  EXPECT_EQ(maximum, 4);
  EXPECT_EQ(minimum, -6);
}

TEST_F(FloatSequenceTest, InterpolatedKeyKeepsTheCurvesValue) {
  PFloatKey::DefaultInterpolation() = PFloatKey::ikClamp;
  PFloatSequence sequence;
  PSequence::PInterface &face = *sequence.Interface();
  // There is no curve to sample before the first key, so this is refused with its own message.
  EXPECT_EQ(FailureText([&] { face.InsertInterpolatedKey(3); }),
            ExceptionText("unitialized sequence", "RVLFloatSequence", 528));
  FloatSequenceFill(sequence, {{0, 0, PFloatKey::ikLinear}, {10, 10, PFloatKey::ikLinear}});
  // The value is read off the line, 5 at the midpoint, but the kind comes from the default. As a
  // clamp key it now holds 5 up to frame 10, so the rest of the old line is not preserved.
  face.InsertInterpolatedKey(5);
  const auto *key = static_cast<PFloatKey *>(sequence.GetKey(5));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Value(), 5);
  EXPECT_EQ(key->InterpolationKind(), PFloatKey::ikClamp);
  EXPECT_EQ(FailureText([&] { face.InsertInterpolatedKey(0); }),
            ExceptionText("key overwrite", "RVLFloatSequence", 524));
}

TEST_F(FloatSequenceTest, InterfaceInsertsOnlyFloatKeys) {
  PFloatSequence sequence;
  FloatSequenceFill(sequence, {{4, 1, PFloatKey::ikLinear}});
  auto key = std::make_unique<PFloatKey>();
  // CanInsertTo only reports: Index is the frame when the key would be accepted and -1 otherwise.
  InsertResult taken = key->Interface()->CanInsertTo(4, *sequence.Interface());
  EXPECT_EQ(taken.Result, irOccupied);
  EXPECT_EQ(taken.Index, -1);
  InsertResult free = key->Interface()->CanInsertTo(6, *sequence.Interface());
  EXPECT_EQ(free.Result, irOk);
  EXPECT_EQ(free.Index, 6);
  // InsertTo passes ownership to the sequence, so the unique_ptr must release the key straight
  // afterwards.
  key->Interface()->InsertTo(6, *sequence.Interface());
  EXPECT_EQ(key.release()->Parent(), &sequence);

  // These keys live on the stack, which works because the sequence refuses them; a key it accepted
  // would be deleted by it.
  PIntKey intKey;
  InsertResult refused = intKey.Interface()->CanInsertTo(7, *sequence.Interface());
  EXPECT_EQ(refused.Result, irNotAccepted);
  EXPECT_EQ(refused.Index, -1);
  EXPECT_EQ(FailureText([&] { intKey.Interface()->InsertTo(7, *sequence.Interface()); }),
            ExceptionText("unknown key", "RVLSequence", 117));
  PBooleanKey booleanKey;
  EXPECT_EQ(FailureText([&] { booleanKey.Interface()->InsertTo(7, *sequence.Interface()); }),
            ExceptionText("unknown key", "RVLSequence", 127));

  // CreateKey gives a free key of the kind this sequence accepts. The count stays at 2, for frames
  // 4 and 6, because the key is not inserted.
  std::unique_ptr<PKey> created(sequence.Interface()->CreateKey());
  EXPECT_NE(dynamic_cast<PFloatKey *>(created.get()), nullptr);
  EXPECT_EQ(sequence.Count(), 2);
}

TEST_F(FloatSequenceTest, ChunkBytes) {
  PFloatSequence empty;
  EXPECT_EQ(SaveBody(empty), Le<std::uint32_t>(0));

  PFloatSequence sequence;
  FloatSequenceFill(sequence, {{7, -2.5, PFloatKey::ikClamp}, {-3, 1.25, PFloatKey::ikLinear}});
  static_cast<PFloatKey *>(sequence.GetKey(7))->SetBlend(true);
  // Frame 7 went in first, yet -3 is written first, because keys are saved in frame order. A
  // record is frame, value, blend flag and kind, with 1 for linear and 3 for clamp.
  const std::string expected = Le<std::uint32_t>(2) + Le<std::int32_t>(-3) + Le<double>(1.25) +
                               LeBool(false) + Le<std::int32_t>(1) + Le<std::int32_t>(7) +
                               Le<double>(-2.5) + LeBool(true) + Le<std::int32_t>(3);
  const std::string chunk = SaveChunk(sequence);
  EXPECT_EQ(chunk.substr(0, 4), Le<std::uint32_t>(0xB0030000));
  EXPECT_EQ(SaveBody(sequence), expected);

  PFloatSequence loaded;
  LoadChunk(chunk, loaded, 10331);
  std::vector<int> frames;
  loaded.GetKeys(frames);
  EXPECT_EQ(frames, (std::vector<int>{-3, 7}));
  const auto *key = static_cast<PFloatKey *>(loaded.GetKey(7));
  EXPECT_EQ(key->Value(), -2.5);
  EXPECT_TRUE(key->Blend());
  EXPECT_EQ(key->InterpolationKind(), PFloatKey::ikClamp);
  EXPECT_EQ(SaveBody(loaded), expected);

  // Loading neither merges nor replaces: a sequence that already has keys fails the check.
  EXPECT_EQ(FailureText([&] { LoadChunk(chunk, loaded, 10331); }),
            CheckText("FKeys == NULL", "RVLFloatSequence", 453));
}

// However many keys a sequence holds, each is written in its place, its frame, value, blend
// flag and kind: counts about those the writer gathers in one piece.
TEST_F(FloatSequenceTest, ManyKeysAreWrittenEachInItsPlace) {
  for (const int Count : {1, 15, 16, 17, 33}) {
    SCOPED_TRACE(std::to_string(Count) + " keys");
    PFloatSequence sequence;
    std::string expected = Le<std::uint32_t>(static_cast<std::uint32_t>(Count));
    for (int i = 0; i < Count; ++i) {
      auto *key = new PFloatKey();
      key->SetValue(0.5 * i - 3);
      key->SetBlend(i % 3 == 0);
      key->SetInterpolationKind(i % 2 == 0 ? PFloatKey::ikLinear : PFloatKey::ikClamp);
      // Frames rise with i, so the expected bytes can be built in step with the insertions. For i
      // = 4 the record is frame 3, value -1, no blend, kind 1.
      sequence.InsertKey(key, 2 * i - 5);
      expected += Le<std::int32_t>(2 * i - 5) + Le<double>(0.5 * i - 3) + LeBool(i % 3 == 0) +
                  Le<std::int32_t>(i % 2 == 0 ? 1 : 3);
    }
    EXPECT_EQ(SaveBody(sequence), expected);
  }
}

// The keys of a sequence read from a file are taken out, deleted and moved one by one as any key:
// the last of them to go, wherever it went, takes their memory along.
TEST_F(FloatSequenceTest, LoadedKeysLeaveOneByOne) {
  PFloatSequence saved;
  FloatSequenceFill(saved, {{0, 1.0, PFloatKey::ikLinear},
                            {10, 2.0, PFloatKey::ikClamp},
                            {20, 3.0, PFloatKey::ikLinear}});
  auto loaded = std::make_unique<PFloatSequence>();
  LoadChunk(SaveChunk(saved), *loaded, 10331);
  // The clone is taken while all three keys are present and must keep them when the loaded
  // sequence is emptied and destroyed.
  std::unique_ptr<PFloatSequence> copy(loaded->Clone());

  std::unique_ptr<PKey> middle(loaded->GetKey(10));
  loaded->RemoveKeyFromFrame(10);
  PFloatSequence other;
  // The middle key moves to another sequence and must outlive the one it was loaded with, which is
  // destroyed two statements later along with its remaining keys.
  middle->Interface()->InsertTo(5, *other.Interface());
  middle.release();
  loaded.reset();
  // A sequence with one key is constant, so this reads the moved key's value after its first owner
  // is gone.
  EXPECT_EQ(other.GetValue(5), 2.0);
  EXPECT_EQ(SaveBody(*copy), SaveBody(saved));
}

TEST_F(FloatSequenceTest, OlderFilesHoldFewerFieldsPerKey) {
  PFloatKey::DefaultInterpolation() = PFloatKey::ikLinear;
  struct Case {
    unsigned int Version;
    std::function<void(PFiler &)> Write;
  };
  // Version 10120 stores the value as a float, 10121 and 10180 as a double. None of them has a
  // blend flag or kind, so those come out as false and the process-wide default.
  const std::vector<Case> cases = {
      {10120, [](PFiler &f) { f << 1u << 4 << 3e7f; }},
      {10121, [](PFiler &f) { f << 1u << 4 << 3e7; }},
      {10180, [](PFiler &f) { f << 1u << 4 << 3e7; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Version);
    PFloatSequence sequence;
    LoadChunk(MakeChunk(0xB0030000, c.Write), sequence, c.Version);
    const auto *key = static_cast<PFloatKey *>(sequence.GetKey(4));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Value(), 2e7); // limited by the key
    EXPECT_FALSE(key->Blend());
    EXPECT_EQ(key->InterpolationKind(), PFloatKey::ikLinear);
  }
}

TEST_F(FloatSequenceTest, DamagedChunksFailPartWay) {
  PFloatSequence twice;
  EXPECT_EQ(FailureText([&] {
              LoadChunk(MakeChunk(0xB0030000,
                                  [](PFiler &f) {
                                    // Two records for frame 1: the second is refused as a
                                    // duplicate.
                                    f << 2u << 1 << 1.0 << false << 1 << 1 << 2.0 << false << 1;
                                  }),
                        twice, 10331);
            }),
            ExceptionText("key overwrite", "RVLFloatSequence", 104));
  // The first key stays, so a failed load is not rolled back and the caller is left with the part
  // read so far.
  EXPECT_EQ(twice.Count(), 1);

  // 0 and 4 lie just outside the accepted kinds 1 to 3. 257 would turn into 1 if it were cut down
  // to a byte, so the check has to see the whole number.
  for (int kind : {0, 4, 257, -1}) {
    SCOPED_TRACE(kind);
    PFloatSequence sequence;
    EXPECT_EQ(FailureText([&] {
                LoadChunk(MakeChunk(0xB0030000,
                                    [kind](PFiler &f) { f << 1u << 1 << 1.0 << false << kind; }),
                          sequence, 10331);
              }),
              CheckText("rhs > ikFirst && rhs < ikLast", "RVLFloatKey", 53));
    // The kind is refused before the key joins the sequence, so nothing is left behind.
    EXPECT_TRUE(sequence.IsEmpty());
  }

  // The count promises a million keys, but the data ends within the first. Only the fact of
  // failure is checked, not its wording.
  PFloatSequence truncated;
  EXPECT_FALSE(FailureText([&] {
                 LoadChunk(MakeChunk(0xB0030000, [](PFiler &f) { f << 1000000u << 1 << 1.0; }),
                           truncated, 10331);
               }).empty());
}

// The keys of a sequence in frame order, read once for many reference values.
struct ReferenceKeys {
  // Both vectors run in parallel. The key pointers are borrowed from the sequence, so the snapshot
  // must be taken again after keys are added or removed.
  std::vector<int> frames;
  std::vector<const PFloatKey *> keys;
};

ReferenceKeys KeysOf(PFloatSequence &sequence) {
  ReferenceKeys all;
  sequence.GetKeys(all.frames);
  for (int f : all.frames)
    all.keys.push_back(static_cast<const PFloatKey *>(sequence.GetKey(f)));
  return all;
}

// The curve's value at the frame worked out afresh from the keys, one step at a time.
double ReferenceValue(const ReferenceKeys &all, int frame) {
  // Needs at least one key, since a frame past the end reads the last one.
  const std::vector<int> &frames = all.frames;
  const std::vector<const PFloatKey *> &keys = all.keys;
  std::size_t b = 0;
  // Stops at the first key at or after the frame, so b ends the segment and b - 1 starts it.
  while (b < frames.size() && frames[b] < frame)
    ++b;
  if (b == frames.size())
    return keys.back()->Value();
  if (b == 0 || frames[b] == frame)
    return keys[b]->Value();
  const std::size_t a = b - 1;
  // The differences are taken in long long because keys at both ends of the int range are further
  // apart than an int can hold.
  const double t = static_cast<double>(static_cast<long long>(frame) - frames[a]) /
                   static_cast<double>(static_cast<long long>(frames[b]) - frames[a]);
  const double p1 = keys[a]->Value();
  const double p2 = keys[b]->Value();
  // The key that starts the segment decides its kind; the key that ends it supplies only a value.
  switch (keys[a]->InterpolationKind()) {
  case PFloatKey::ikLinear:
    return p1 + (p2 - p1) * t;
  case PFloatKey::ikClamp:
    return p1;
  default: {
    // At either end of the sequence the missing outer neighbour is replaced by the nearer end of
    // the segment.
    const double p0 = a == 0 ? p1 : keys[a - 1]->Value();
    const double p3 = b + 1 == keys.size() ? p2 : keys[b + 1]->Value();
    // For keys 0 and 10 at frames 0 and 10, frame 1 gives t = 0.1 and 0.5 + 0.15 - 0.01 = 0.64.
    // Callers compare the result bit for bit, so regrouping these terms may change the last digit
    // and fail the tests.
    return p1 + 0.5 * t * (p2 - p0) + 0.5 * t * t * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) +
           0.5 * t * t * t * (3.0 * p1 - p0 - 3.0 * p2 + p3);
  }
  }
}

double ReferenceValue(PFloatSequence &sequence, int frame) {
  return ReferenceValue(KeysOf(sequence), frame);
}

// Comparing bits is stricter than comparing doubles: 0.0 and -0.0 are equal as doubles but differ
// here.
std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The frames worth asking about: each key's frame and its neighbours, the middle and quarters of
// each segment, and beyond both ends.
std::vector<int> ProbeFrames(PFloatSequence &sequence) {
  std::vector<int> frames;
  sequence.GetKeys(frames);
  std::vector<int> probes;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Held in long long so that stepping two frames past either end of the int range does not
    // overflow before the limits are applied.
    const long long f = frames[i];
    for (long long d = -2; d <= 2; ++d)
      probes.push_back(static_cast<int>(
          std::max<long long>(std::numeric_limits<int>::min(),
                              std::min<long long>(std::numeric_limits<int>::max(), f + d))));
    // Keys at 10 and 18 add probes at 12, 14 and 16. In very short segments the quarters fall on
    // frames already listed, which only repeats a question.
    if (i + 1 < frames.size())
      for (int q = 1; q < 4; ++q)
        probes.push_back(static_cast<int>(f + (frames[i + 1] - f) * q / 4));
  }
  return probes;
}

// Every probe frame gives exactly the reference value, bit for bit.
void ExpectReferenceValues(PFloatSequence &sequence) {
  // The keys are read once up front, so no key may change while the probes run.
  const ReferenceKeys all = KeysOf(sequence);
  for (int frame : ProbeFrames(sequence)) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    const double value = sequence.GetValue(frame);
    const double expected = ReferenceValue(all, frame);
    ASSERT_EQ(Bits(value), Bits(expected)) << value << " instead of " << expected;
  }
}

TEST_F(FloatSequenceTest, ValuesFollowEveryChangeOfTheKeys) {
  const FloatSequenceKind L = PFloatKey::ikLinear, C = PFloatKey::ikCatmullRom,
                          K = PFloatKey::ikClamp;
  PFloatKey::DefaultInterpolation() = C;
  PFloatSequence sequence;
  // Keys the steps take out and hand back; the sequence owns the others.
  std::vector<std::unique_ptr<PFloatKey>> held;
  const auto key = [&](int frame) { return static_cast<PFloatKey *>(sequence.GetKey(frame)); };
  // Takes ownership while the key is still in the sequence, so the step that calls it must remove
  // that key next.
  const auto take = [&](PKey *k) { held.emplace_back(static_cast<PFloatKey *>(k)); };
  struct Step {
    std::string Name;
    std::function<void()> Change;
  };
  // The steps build on one another: frames, held keys and their positions in the vector depend on
  // what earlier steps left, so they cannot be reordered or dropped singly.
  const std::vector<Step> steps = {
      {"keys inserted out of order",
       [&] {
         FloatSequenceFill(sequence,
                           {{30, 4, C}, {0, 1, L}, {10, -3, C}, {25, 8, K}, {12, 0.5, C}});
       }},
      {"value set at a key", [&] { sequence.SetKey(-7.25, 10); }},
      {"value set at a free frame", [&] { sequence.SetKey(2.5, 18); }},
      {"value set on the key", [&] { key(12)->SetValue(9.5); }},
      {"value limited on the key", [&] { key(25)->SetValue(-1e9); }},
      {"kind set on the key", [&] { key(0)->SetInterpolationKind(C); }},
      {"kind set on the key before a Catmull-Rom", [&] { key(10)->SetInterpolationKind(L); }},
      {"blend set on the key", [&] { key(18)->SetBlend(true); }},
      {"keys edited after other keys were looked up",
       [&] {
         // Both pointers are fetched before the edits, with another lookup in between, so a change
         // made through an older pointer must still reach the curve.
         PFloatKey *first = key(0);
         PFloatKey *last = key(30);
         first->SetValue(-2);
         last->SetInterpolationKind(L);
         key(25);
         last->SetValue(6.5);
       }},
      {"key removed by frame",
       [&] {
         take(sequence.GetKey(12));
         sequence.RemoveKeyFromFrame(12);
       }},
      {"removed key edited while free", [&] { held.back()->SetValue(100); }},
      {"key removed by key",
       [&] {
         take(sequence.GetKey(25));
         sequence.RemoveKey(held.back().get());
       }},
      {"key detached through its interface",
       [&] {
         take(sequence.GetKey(30));
         held.back()->Interface()->DetachFromParent();
       }},
      {"free key inserted through its interface",
       [&] { held.back().release()->Interface()->InsertTo(40, *sequence.Interface()); }},
      {"free key inserted back", [&] { sequence.InsertKey(held.front().release(), 5); }},
      {"inserted key edited", [&] { key(5)->SetValue(11); }},
      {"interpolated key", [&] { sequence.Interface()->InsertInterpolatedKey(22); }},
      {"keys moved by the caller",
       [&] {
         // CanMoveKeys only approves the move. Both keys are taken out before either goes back,
         // and 18 and 22 end up at 21 and 25.
         ASSERT_TRUE(sequence.Interface()->CanMoveKeys({18, 22}, 100, 3));
         for (int frame : {18, 22}) {
           take(sequence.GetKey(frame));
           sequence.RemoveKey(held.back().get());
         }
         // The last two entries are the keys just taken, in the order 18, 22. Released entries
         // stay in the vector as null pointers, so positions do not shift.
         sequence.InsertKey(held[held.size() - 2].release(), 21);
         sequence.InsertKey(held.back().release(), 25);
       }},
      {"refused insertion",
       [&] {
         // Frame 21 was filled by the previous step. The refused key stays with its unique_ptr,
         // and the curve must be unchanged afterwards.
         auto extra = std::make_unique<PFloatKey>();
         EXPECT_THROW(sequence.InsertKey(extra.get(), 21), PException);
       }},
      {"refused kind",
       [&] { EXPECT_THROW(key(21)->SetInterpolationKind(PFloatKey::ikLast), EAssertionFailed); }},
      {"all keys removed and one added",
       [&] {
         // The frames are copied out first, so the loop does not walk the sequence while removing
         // from it.
         std::vector<int> frames;
         sequence.GetKeys(frames);
         for (int frame : frames) {
           take(sequence.GetKey(frame));
           sequence.RemoveKeyFromFrame(frame);
         }
         sequence.SetKey(3, 7);
       }},
      {"keys bunched together and one far away",
       [&] {
         // This gives frames -58 to 59 in steps of 3, which miss the key left at frame 7. The
         // remainder of a negative number is negative in C++, so values run from -6 to 2.
         for (int frame = -20; frame < 20; ++frame)
           FloatSequenceFill(sequence,
                             {{frame * 3 + 2, (frame * 7) % 5 - 2.0, frame % 3 == 0 ? L : C}});
         FloatSequenceFill(sequence, {{1000000, 50, C}});
       }},
      {"keys at both ends of the frames",
       [&] {
         // The whole int range is now in use, so differences between neighbouring keys no longer
         // fit in an int.
         FloatSequenceFill(sequence, {{std::numeric_limits<int>::min(), -4, C},
                                      {std::numeric_limits<int>::max(), 6, L},
                                      {-5000000, 1, C}});
       }},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.Name);
    step.Change();
    ExpectReferenceValues(sequence);
    // A fatal assertion leaves only the helper or the step it is in, so the loop has to stop by
    // itself before later steps run on a wrong state.
    if (::testing::Test::HasFatalFailure())
      return;
  }

  // A clone and a reloaded copy follow their own keys only.
  std::unique_ptr<PFloatSequence> clone(sequence.Clone());
  PFloatSequence loaded;
  LoadChunk(SaveChunk(sequence), loaded, 10331);
  // One copy gets a different value and the other a different kind, so anything shared between the
  // three sequences would show up in the checks below.
  static_cast<PFloatKey *>(clone->GetKey(1000000))->SetValue(-50);
  static_cast<PFloatKey *>(loaded.GetKey(-5000000))->SetInterpolationKind(K);
  for (PFloatSequence *copy : {&sequence, clone.get(), &loaded})
    ExpectReferenceValues(*copy);
  EXPECT_EQ(sequence.GetValue(1000000), 50);
  EXPECT_EQ(clone->GetValue(1000000), -50);
}

TEST_F(FloatSequenceTest, ValuesWhereManyKeysCrowdAFewFramesAmongSparseOnes) {
  // A run of keys one frame apart, far more of them than fill the frame table's other buckets,
  // the rest of the keys spread thinly or one of them far away.
  struct Layout {
    const char *Name;
    int Dense;
    int Sparse;
    int SparseStep;
  };
  const Layout layouts[] = {
      {"a run over a few buckets", 300, 300, 100},
      {"a run inside one bucket", 300, 1, 10000000},
  };
  for (const Layout &layout : layouts) {
    SCOPED_TRACE(layout.Name);
    PFloatSequence sequence;
    for (int i = 0; i < layout.Dense + layout.Sparse; ++i) {
      // The run fills frames 0 to 299. The sparse keys follow from 400 to 30300 in the first
      // layout, and a single one sits at 10000300 in the second.
      const int frame =
          i < layout.Dense ? i : layout.Dense + (i - layout.Dense + 1) * layout.SparseStep;
      // 1 + i % 3 cycles through the three valid kinds, so linear, Catmull-Rom and clamp segments
      // alternate inside the run.
      FloatSequenceFill(sequence,
                        {{frame, (i * 29) % 23 - 11.0, static_cast<FloatSequenceKind>(1 + i % 3)}});
    }
    ExpectReferenceValues(sequence);
  }
}

TEST_F(FloatSequenceTest, ValuesReadOnSeveralThreadsAfterAChange) {
  PFloatSequence sequence;
  for (int frame = 0; frame < 700; frame += 7)
    FloatSequenceFill(sequence, {{frame, (frame * 13) % 17 - 8.0,
                                  static_cast<FloatSequenceKind>(1 + frame % 3)}});
  // Frame 350 is a multiple of 7, so this changes an existing key just before the readers start.
  sequence.SetKey(100, 350);
  std::vector<double> expected;
  // The reference uses only GetKeys and GetKey, so the threads are the first to call GetValue
  // after the change, and whatever that first call prepares is done under contention.
  for (int frame = 0; frame < 700; ++frame)
    expected.push_back(ReferenceValue(sequence, frame));
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> readers;
  for (int reader = 0; reader < 4; ++reader)
    readers.emplace_back([&, reader] {
      for (int frame = 0; frame < 700; ++frame)
        if (Bits(sequence.GetValue(frame)) != Bits(expected[frame]))
          ++mismatches[reader];
    });
  for (std::thread &thread : readers)
    thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

} // namespace
} // namespace RVL
