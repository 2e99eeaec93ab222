/*
 * These tests drive a float track through its whole life: attachment to a parameter, the sequence
 * it carries, its keys, cloning and storage as chunks. Many of them begin with a helper that
 * builds an animated parameter, while others put tracks and sequences on the stack to reach the
 * refusals. Ownership runs through all of it: a successful insertion hands the object to its new
 * parent, so a stack object must be detached before its scope ends and a detached heap object goes
 * back into a unique_ptr. Refusals are recognised either by a failed check's condition text or by
 * an exception's message.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace RVL {
namespace {

using namespace AnimationTest;
constexpr auto FloatTrackShape = PParameter::PInterface::pkShape;

// A parameter animated the way the program animates one: the track is inserted through the
// interfaces, given a new sequence, and the sequence gets its first key.
PFloatTrack *Animate(PFloatParameter &parameter, int frame) {
  auto *track = new PFloatTrack(TrackInfo());
  PTrack::PInterface &face = track->Interface();
  EXPECT_EQ(face.CanInsertTo(parameter.Interface().Caption(), parameter.Interface()), irOk);
  face.InsertTo(parameter.Interface().Caption(), parameter.Interface());
  // The unique_ptr covers the stretch in which nothing else owns the new sequence, so an exception
  // from the insertion does not leak it. It lets go only after InsertTo has succeeded, because the
  // track holds the sequence from then on.
  std::unique_ptr<PSequence> sequence(face.CreateSequence());
  auto *floatSequence = static_cast<PFloatSequence *>(sequence.get());
  EXPECT_EQ(floatSequence->Interface()->CanInsertTo(face), irOk);
  floatSequence->Interface()->InsertTo(face);
  sequence.release();
  // This comes last because InitSequence demands a parent and a sequence, and takes the first
  // key's value from the parameter.
  face.InitSequence(frame);
  return track;
}

TEST(FloatTrackTest, InitSequenceStartsFromThePlainValue) {
  PFloatParameter parameter("radius", 4.0, FloatTrackShape);
  PFloatTrack *track = Animate(parameter, 10);
  EXPECT_EQ(parameter.Track(), track);
  EXPECT_EQ(track->Parent(), &parameter);
  EXPECT_EQ(track->Interface().Parent(), &parameter);
  ASSERT_EQ(track->Sequence()->Count(), 1);
  EXPECT_EQ(static_cast<PFloatKey *>(track->Sequence()->GetKey(10))->Value(), 4.0);
  // A single key holds its value in both directions, so frames before it (0) and after it (99)
  // read the same 4.0.
  for (int frame : {0, 10, 99})
    EXPECT_EQ(parameter.Value(frame), 4.0);
  EXPECT_EQ(track->Interface().HighestFrame(), 10);
  EXPECT_EQ(parameter.Interface().HighestFrame(), 10);

  // A sequence that already has a key is refused, even when the requested frame (3) is free.
  EXPECT_TRUE(FailsCheck([&] { track->Interface().InitSequence(3); },
                         "FOwner.Sequence()->IsEmpty()", "RVLFloatTrack"));
}

// Each call meets one more precondition than the one before, which shows the order of the checks:
// frame, then parent, then sequence. The first call also lacks a parent, yet it is the negative
// frame that gets reported.
TEST(FloatTrackTest, InitSequenceChecks) {
  PFloatTrack track(TrackInfo());
  EXPECT_TRUE(
      FailsCheck([&] { track.Interface().InitSequence(-1); }, "Frame >= 0", "RVLFloatTrack"));
  EXPECT_TRUE(FailsCheck([&] { track.Interface().InitSequence(1); }, "FOwner.Parent() != NULL",
                         "RVLFloatTrack"));
  PFloatParameter parameter("radius", FloatTrackShape);
  parameter.SetTrack(&track);
  EXPECT_TRUE(FailsCheck([&] { track.Interface().InitSequence(1); }, "FOwner.Sequence() != NULL",
                         "RVLFloatTrack"));
  // The track lives on the stack, so the parameter has to let go of it before the scope ends.
  parameter.SetTrack(nullptr);
  // With no sequence there is no frame to report, and the answer is -1 rather than 0, which is a
  // valid frame.
  EXPECT_EQ(track.Interface().HighestFrame(), -1);
}

TEST(FloatTrackTest, CopyValuesBetweenParameterAndKeys) {
  PFloatParameter parameter("radius", 1.0, FloatTrackShape);
  PFloatTrack *track = Animate(parameter, 0);
  // SetKey takes the value first and the frame second: this is 10.0 at frame 4.
  track->Sequence()->SetKey(10.0, 4);
  // Copying to a key needs an existing key at exactly that frame; it does not create one.
  EXPECT_TRUE(FailsCheck([&] { track->Interface().CopyParamValueToKey(5); }, "MyKey != NULL",
                         "RVLFloatTrack"));
  // Frame -1 addresses the plain value even while a track is attached, so no key changes until the
  // copy below.
  parameter.SetValue(7.0, -1);
  track->Interface().CopyParamValueToKey(4);
  EXPECT_EQ(static_cast<PFloatKey *>(track->Sequence()->GetKey(4))->Value(), 7.0);
  EXPECT_EQ(parameter.Value(-1), 7.0);

  // The kind set on the key at frame 0 governs the stretch up to the next key. With 1.0 at frame 0
  // and 7.0 at frame 4, frame 2 gives 1 + (7 - 1) * 2 / 4 = 4.0.
  static_cast<PFloatKey *>(track->Sequence()->GetKey(0))->SetInterpolationKind(PFloatKey::ikLinear);
  track->Interface().CopyInterpolatedValueToParam(2);
  EXPECT_EQ(parameter.Value(-1), 4.0);
  // Reading between two keys adds no key of its own.
  EXPECT_EQ(track->Sequence()->Count(), 2);
}

TEST(FloatTrackTest, SequenceInsertion) {
  PFloatTrack track(TrackInfo());
  auto *own = new PFloatSequence();
  track.Interface().InsertFloatSequence(*own);
  EXPECT_EQ(track.Sequence(), own);
  EXPECT_EQ(own->Parent(), &track);
  // Only a different sequence counts as occupying the track; inserting the one already held is
  // accepted and changes nothing.
  EXPECT_EQ(track.Interface().CanInsertFloatSequence(*own), irOk);
  track.Interface().InsertFloatSequence(*own);
  EXPECT_EQ(track.Sequence(), own);

  PFloatSequence other;
  EXPECT_EQ(track.Interface().CanInsertFloatSequence(other), irOccupied);
  EXPECT_EQ(ExceptionMessage([&] { track.Interface().InsertFloatSequence(other); }),
            "sequence overwrite");
  // A refused insertion must leave the sequence without a parent, as it is a stack object and the
  // track must not keep it.
  EXPECT_EQ(other.Parent(), nullptr);

  PIntSequence intSequence;
  EXPECT_EQ(intSequence.Interface()->CanInsertTo(track.Interface()), irNotAccepted);
  EXPECT_EQ(ExceptionMessage([&] { intSequence.Interface()->InsertTo(track.Interface()); }),
            "unknown sequence");

  // The sequence still belongs to the first track, so the second must refuse it and stay without
  // one instead of sharing it.
  PFloatTrack second(TrackInfo());
  EXPECT_EQ(ExceptionMessage([&] { second.SetSequence(own); }),
            "registration failed - owned subject");
  EXPECT_EQ(second.Sequence(), nullptr);

  // Detaching through the sequence's interface hands the sequence to the caller.
  own->Interface()->DetachFromParent();
  std::unique_ptr<PFloatSequence> detached(own);
  EXPECT_EQ(track.Sequence(), nullptr);
  EXPECT_EQ(detached->Parent(), nullptr);
  EXPECT_TRUE(track.IsEmpty());
  // Detaching a sequence that has no parent is allowed and does nothing.
  detached->Interface()->DetachFromParent();
}

TEST(FloatTrackTest, AttachingToParameters) {
  PFloatParameter parameter("length.x", FloatTrackShape);
  auto track = std::make_unique<PFloatTrack>(TrackInfo());
  PTrack::PInterface &face = track->Interface();
  // Captions are compared with regard to case: "Length.x" does not match "length.x".
  EXPECT_EQ(face.CanInsertTo("Length.x", parameter.Interface()), irCaptionMismatch);
  EXPECT_EQ(ExceptionMessage([&] { face.InsertTo("Length.x", parameter.Interface()); }),
            "bad track - mismatched caption");
  // The caption matches here, so the refusal can only come from the parameter's type.
  PIntParameter count("length.x", FloatTrackShape);
  EXPECT_EQ(face.CanInsertTo("length.x", count.Interface()), irNotAccepted);
  EXPECT_EQ(ExceptionMessage([&] { face.InsertTo("length.x", count.Interface()); }),
            "mismatched parameter track");

  face.InsertTo("length.x", parameter.Interface());
  PFloatTrack *attached = track.release();
  PFloatTrack other(TrackInfo());
  EXPECT_EQ(other.Interface().CanInsertTo("length.x", parameter.Interface()), irOccupied);
  EXPECT_EQ(
      ExceptionMessage([&] { other.Interface().InsertTo("length.x", parameter.Interface()); }),
      "track overwrite");
  // The parameter is occupied and the caption is wrong; the message shows that the caption is
  // judged first.
  EXPECT_EQ(ExceptionMessage([&] { other.Interface().InsertTo("x", parameter.Interface()); }),
            "bad track - mismatched caption");
  EXPECT_EQ(parameter.Track(), attached);

  // Detaching leaves the track to the caller and the parameter reading its plain value.
  attached->SetSequence(new PFloatSequence());
  // With a sequence in place, writing at frame 4 makes a key and leaves the plain value alone.
  // That is why the same frame reads 0.0 once the track is gone.
  parameter.SetValue(3.0, 4);
  EXPECT_EQ(parameter.Value(4), 3.0);
  attached->Interface().DetachFromParent();
  std::unique_ptr<PFloatTrack> owned(attached);
  EXPECT_EQ(parameter.Track(), nullptr);
  EXPECT_EQ(owned->Parent(), nullptr);
  EXPECT_EQ(parameter.Value(4), 0.0);
  owned->Interface().DetachFromParent();
}

// SetTrack joins both sides, whereas UnregisterTrack and RegisterTrack change only the track's
// link to its parent. Neither may be repeated: a track without this parent cannot be unregistered,
// and one that has a parent cannot be registered, even with the same parameter.
TEST(FloatTrackTest, RegistrationHalves) {
  PFloatParameter parameter("radius", FloatTrackShape);
  PFloatTrack track(TrackInfo());
  parameter.SetTrack(&track);
  parameter.UnregisterTrack(&track);
  EXPECT_EQ(ExceptionMessage([&] { parameter.UnregisterTrack(&track); }),
            "unregistration failed - not owned subject");
  EXPECT_EQ(track.Parent(), nullptr);
  parameter.RegisterTrack(&track);
  EXPECT_EQ(ExceptionMessage([&] { parameter.RegisterTrack(&track); }),
            "registration failed - owned subject");
  EXPECT_TRUE(
      FailsCheck([&] { parameter.RegisterTrack(nullptr); }, "rhs != NULL", "RVLFloatParameter"));
  // The parameter holds the track by its own pointer; release it without deleting.
  parameter.SetTrack(nullptr);
  EXPECT_EQ(track.Parent(), nullptr);
}

TEST(FloatTrackTest, CloneAndChunks) {
  PFloatParameter parameter("radius", 2.0, FloatTrackShape);
  PFloatTrack *track = Animate(parameter, 1);
  track->Sequence()->SetKey(6.0, 5);
  std::unique_ptr<PFloatTrack> clone(track->Clone());
  EXPECT_EQ(clone->Parent(), nullptr);
  EXPECT_EQ(&clone->Interface().Info(), &TrackInfo());
  // The clone must own a copy of the sequence. Setting 9.0 at frame 5 in the clone leaves the
  // original's 6.0 untouched.
  ASSERT_NE(clone->Sequence(), track->Sequence());
  clone->Sequence()->SetKey(9.0, 5);
  EXPECT_EQ(parameter.Value(5), 6.0);

  PFloatTrack bare(TrackInfo());
  // A track without a sequence writes an empty body, and loading that leaves the sequence null
  // instead of creating an empty one.
  EXPECT_EQ(SaveBody(bare), "");
  PFloatTrack loadedBare(TrackInfo());
  LoadChunk(SaveChunk(bare), loadedBare, 10331);
  EXPECT_EQ(loadedBare.Sequence(), nullptr);

  const std::string chunk = SaveChunk(*track);
  EXPECT_EQ(chunk.substr(0, 4), Le<std::uint32_t>(0xB0000000));
  // The track adds no fields of its own: its body is exactly the chunk of its sequence.
  EXPECT_EQ(SaveBody(*track), SaveChunk(*track->Sequence()));
  PFloatTrack loaded(TrackInfo());
  LoadChunk(chunk, loaded, 10331);
  ASSERT_NE(loaded.Sequence(), nullptr);
  EXPECT_EQ(loaded.Sequence()->Parent(), &loaded);
  EXPECT_EQ(SaveChunk(loaded), chunk);
  // Loading does not replace a sequence, so a second load into the same track fails.
  EXPECT_TRUE(
      FailsCheck([&] { LoadChunk(chunk, loaded, 10331); }, "FSequence == NULL", "RVLFloatTrack"));
}

// A destructor is noexcept by default, and an exception leaving such a destructor ends the
// program. The trait reads the declaration without building an object, so it also catches a class
// whose destructor loses its noexcept(false).
TEST(FloatTrackTest, OwnershipChecksInDestructorsThrowRatherThanTerminate) {
  // Deleting a track still attached, a sequence or a key still owned fails a check; the check
  // must reach the caller as an exception.
  EXPECT_FALSE(std::is_nothrow_destructible<PFloatTrack>::value);
  EXPECT_FALSE(std::is_nothrow_destructible<PIntTrack>::value);
  EXPECT_FALSE(std::is_nothrow_destructible<PBooleanTrack>::value);
  EXPECT_FALSE(std::is_nothrow_destructible<PFloatSequence>::value);
  EXPECT_FALSE(std::is_nothrow_destructible<PIntSequence>::value);
  EXPECT_FALSE(std::is_nothrow_destructible<PBooleanSequence>::value);
  EXPECT_FALSE(std::is_nothrow_destructible<PFloatKey>::value);
  EXPECT_FALSE(std::is_nothrow_destructible<PIntKey>::value);
  EXPECT_FALSE(std::is_nothrow_destructible<PBooleanKey>::value);
}

} // namespace
} // namespace RVL
