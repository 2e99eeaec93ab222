/*
 * Checks float parameters, which hold a plain value and may own a track whose sequence supplies
 * keyed values. Frame -1 addresses the plain value; other frames go to the keys once there is a
 * sequence to write to. Bounds apply to plain values when they are set, and again to whatever is
 * read, so keys and loaded data may hold numbers outside them. Further tests follow the ownership
 * of tracks through setting, replacing, copying and destruction, and pin the saved bytes that
 * older and newer data depend on.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using FloatParameterKind = PParameter::PInterface::Parameter_Kind;
constexpr FloatParameterKind FloatParameterShape = PParameter::PInterface::pkShape;

// The plain value as stored, read back from the chunk body (Value(-1) would validate it).
double Stored(const PFloatParameter &parameter) {
  double value = 0;
  // The body starts with the value as a double, so its first eight bytes are enough whether or not
  // a track follows.
  std::memcpy(&value, SaveBody(parameter).data(), sizeof value);
  return value;
}

// The parameter owns the new track; the returned pointer is borrowed and stays good until the
// track is replaced or the parameter dies. Without a sequence the track is attached but has
// nowhere to put keys.
PFloatTrack *AttachTrack(PFloatParameter &parameter, bool withSequence) {
  auto *track = new PFloatTrack(TrackInfo());
  parameter.SetTrack(track);
  if (withSequence)
    track->SetSequence(new PFloatSequence());
  return track;
}

// The parameters of a colour, a light's colour and a vector are written one chunk each, in
// order, whether they go one by one or a run of plain ones in one piece: a keyed one at each
// place among plain ones is written with its track in its place.
TEST(FloatParameterTest, AKeyedParameterAmongPlainOnesIsWrittenInItsPlace) {
  RegisterTrackFactories();
  // Parts point into the object that Whole owns, so they are valid as long as Whole is. Moving a
  // TOwner into the vector moves the pointer, not the object, and leaves them intact.
  struct TOwner {
    std::unique_ptr<PPersistent> Whole;
    std::vector<PFloatParameter *> Parts;
  };
  // Builds a fresh set on each call, because keying a parameter would otherwise carry over into
  // the next round.
  auto Owners = [] {
    std::vector<TOwner> Made;
    auto *Color = new PColorParameter("color", 0.1f, 0.2f, 0.3f, 0.4f, 0.5f);
    Made.push_back(
        {std::unique_ptr<PPersistent>(Color),
         {&Color->Red(), &Color->Green(), &Color->Blue(), &Color->Filter(), &Color->Transmit()}});
    auto *Light = new PLightColorParameter("light", 0.25f, 0.5f, 0.75f);
    Made.push_back(
        {std::unique_ptr<PPersistent>(Light), {&Light->Red(), &Light->Green(), &Light->Blue()}});
    auto *Vector = new PVectorParameter("vector", 1.5, -2, 3.25, FloatParameterShape);
    Made.push_back(
        {std::unique_ptr<PPersistent>(Vector), {&Vector->X(), &Vector->Y(), &Vector->Z()}});
    return Made;
  };
  // Round -1 keys nothing; rounds 0 to 4 key one part each, enough for the five parts of the
  // colour.
  for (int Keyed = -1; Keyed < 5; ++Keyed)
    for (TOwner &Owner : Owners()) {
      // The cast matters: compared as unsigned, -1 would become a huge number and the all-plain
      // round would be skipped. Owners with three parts sit out rounds 3 and 4.
      if (Keyed >= static_cast<int>(Owner.Parts.size()))
        continue;
      SCOPED_TRACE(std::to_string(Owner.Parts.size()) + " parameters, keyed " +
                   std::to_string(Keyed));
      if (Keyed >= 0)
        AnimateKeys(*Owner.Parts[static_cast<std::size_t>(Keyed)], new PFloatTrack(TrackInfo()),
                    {{0, 0.125}, {10, 0.875}});
      // The expected body is just the parts' own chunks end to end, so anything extra or out of
      // order in the whole would show.
      std::string Body;
      for (const PFloatParameter *Part : Owner.Parts)
        Body += SaveChunk(*Part);
      EXPECT_EQ(SaveBody(*Owner.Whole), Body);
    }
}

TEST(FloatParameterTest, PlainValuesAreClampedWhenStored) {
  struct Case {
    const char *Name;
    std::function<PFloatParameter *()> Make;
    double In, Stored;
  };
  const auto plain = [] { return new PFloatParameter("radius", FloatParameterShape); };
  // The arguments run maximum, minimum, starting value: 0.5 is raised to 1 and 500 is cut to 179.
  const auto fovx = [] {
    return new PConstrainedFloatParameter("fovx", 179, 1, 67.38, FloatParameterShape);
  };
  // This kind sets its own lower limit but keeps the general upper one, so 2e7 still becomes 1e7.
  const auto radius = [] {
    return new PLowerLimitedParameter("radius", 1e-06, 1, FloatParameterShape);
  };
  const std::vector<Case> cases = {
      {"float", plain, 1e7, 1e7},
      {"float", plain, -1e7, -1e7},
      {"float", plain, -1.5e7, -1e7},
      {"float", plain, 2e7, 1e7},
      {"float", plain, 12.5, 12.5},
      {"constrained", fovx, 0.5, 1},
      {"constrained", fovx, 179, 179},
      {"constrained", fovx, 500, 179},
      {"constrained", fovx, 90, 90},
      {"lower-limited", radius, 0, 1e-06},
      {"lower-limited", radius, -3, 1e-06},
      {"lower-limited", radius, 2e7, 1e7},
      {"lower-limited", radius, 1e-06, 1e-06},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Name << " " << c.In);
    std::unique_ptr<PFloatParameter> parameter(c.Make());
    parameter->SetValue(c.In, -1);
    // Reading through Value clamps as well, so the saved bytes are checked first to prove that the
    // clamp happened on storing.
    EXPECT_EQ(Stored(*parameter), c.Stored);
    EXPECT_EQ(parameter->Value(-1), c.Stored);
    // Without a track every frame addresses the plain value.
    parameter->SetValue(c.In, 7);
    EXPECT_EQ(parameter->Value(3), c.Stored);
  }
}

TEST(FloatParameterTest, ConstructionAndBounds) {
  PConstrainedFloatParameter fovx("fovx", 179, 1, 67.38, FloatParameterShape);
  EXPECT_EQ(fovx.Value(-1), 67.38);
  EXPECT_EQ(fovx.Interface().Caption(), "fovx");
  EXPECT_EQ(fovx.Interface().ParameterKind(), FloatParameterShape);
  // With no starting value given, the parameter starts at its minimum, here 2.
  PConstrainedFloatParameter atMinimum("angle", 10, 2, FloatParameterShape);
  EXPECT_EQ(atMinimum.Value(-1), 2);
  // The starting value is clamped too: 1.2 becomes 1.
  PConstrainedFloatParameter clampedAtStart("red", 1, 0, 1.2, PParameter::PInterface::pkColor);
  EXPECT_EQ(clampedAtStart.Value(-1), 1);
  // With one number, the limit doubles as the starting value.
  PLowerLimitedParameter limit("threshold", 0.001, FloatParameterShape);
  EXPECT_EQ(limit.Value(-1), 0.001);
  limit.SetValue(0, -1);
  EXPECT_EQ(limit.Value(-1), 0.001);
  PFloatParameter big("x", 5e7, FloatParameterShape);
  EXPECT_EQ(big.Value(-1), 1e7);

  // The two constructors spell their check differently, so the texts are cut at 36 and 34
  // characters to fit each. Equal bounds are refused just as reversed ones are.
  EXPECT_EQ(
      FailureText([] { PConstrainedFloatParameter("a", 1, 1, FloatParameterShape); }).substr(0, 36),
      "Debug Assertion Failed: 'Min < Max'.");
  EXPECT_EQ(FailureText([] {
              PConstrainedFloatParameter("a", 0, 1, 0.5, FloatParameterShape);
            }).substr(0, 34),
            "Debug Assertion Failed: 'Min<Max'.");
  // Both ends of the kind range are allowed, and 5 and -1 fall just outside it.
  EXPECT_TRUE(FailsCheck([] { PFloatParameter("a", static_cast<FloatParameterKind>(5)); },
                         "AKind >= pkRenderControl && AKind <= pkGeometric", "RVLParameter"));
  EXPECT_TRUE(FailsCheck([] { PFloatParameter("a", static_cast<FloatParameterKind>(-1)); },
                         "AKind >= pkRenderControl && AKind <= pkGeometric", "RVLParameter"));
}

TEST(FloatParameterTest, AnimatedValuesComeFromTheKeys) {
  PFloatParameter parameter("radius", 2.0, FloatParameterShape);
  PFloatTrack *track = AttachTrack(parameter, true);

  // A sequence without keys reads the plain value but writes keys.
  EXPECT_EQ(parameter.Value(5), 2.0);
  parameter.SetValue(8.0, 5);
  EXPECT_EQ(track->Sequence()->Count(), 1);
  EXPECT_EQ(parameter.Value(5), 8.0);
  // Frame 0 lies before the single key at frame 5 and takes that key's value, while frame -1 still
  // gives the untouched plain value.
  EXPECT_EQ(parameter.Value(0), 8.0);
  EXPECT_EQ(parameter.Value(-1), 2.0);

  parameter.SetValue(3.0, -1);
  EXPECT_EQ(parameter.Value(-1), 3.0);
  EXPECT_EQ(parameter.Value(5), 8.0);

  parameter.SetValue(1.0, 12);
  EXPECT_TRUE(track->Sequence()->HasKey(12));
  EXPECT_EQ(parameter.Value(-1), 3.0);
  // Writing to a frame that already has a key changes that key, so the count stays at two, for
  // frames 5 and 12.
  parameter.SetValue(4.0, 12);
  EXPECT_EQ(track->Sequence()->Count(), 2);
  EXPECT_EQ(parameter.Value(12), 4.0);

  // Keys take values beyond the parameter's limit; reading clamps them.
  parameter.SetValue(1.5e7, 3);
  EXPECT_EQ(static_cast<PFloatKey *>(track->Sequence()->GetKey(3))->Value(), 1.5e7);
  EXPECT_EQ(parameter.Value(3), 1e7);

  PConstrainedFloatParameter bounded("fovx", 179, 1, 67.38, FloatParameterShape);
  PFloatTrack *boundedTrack = AttachTrack(bounded, true);
  bounded.SetValue(500, 0);
  // The key knows nothing of the parameter's bounds: it holds 500, and reading frame 0 gives 179.
  EXPECT_EQ(static_cast<PFloatKey *>(boundedTrack->Sequence()->GetKey(0))->Value(), 500);
  EXPECT_EQ(bounded.Value(0), 179);
}

TEST(FloatParameterTest, TrackWithoutSequenceLeavesThePlainValue) {
  PFloatParameter parameter("radius", 2.0, FloatParameterShape);
  AttachTrack(parameter, false);
  // With no sequence to take a key, a write to frame 4 falls through to the plain value, which
  // frame -1 then shows.
  parameter.SetValue(6.0, 4);
  EXPECT_EQ(parameter.Value(4), 6.0);
  EXPECT_EQ(parameter.Value(-1), 6.0);
  // -1 is the answer when there are no keys, with a track or without one.
  EXPECT_EQ(parameter.Interface().HighestFrame(), -1);
  PFloatParameter bare("radius", FloatParameterShape);
  EXPECT_EQ(bare.Interface().HighestFrame(), -1);
}

TEST(FloatParameterTest, CopiesAreDeep) {
  PFloatParameter source("radius", 1.0, FloatParameterShape);
  AttachTrack(source, true);
  source.SetValue(5.0, 10);
  PFloatParameter copy(source);
  ASSERT_NE(copy.Track(), nullptr);
  // The copy has a track of its own, and both the track and the interface must name the copy as
  // their owner, not the source.
  EXPECT_NE(copy.Track(), source.Track());
  EXPECT_EQ(copy.Track()->Parent(), &copy);
  EXPECT_EQ(&copy.Interface().Owner(), &copy);
  EXPECT_EQ(copy.Interface().Caption(), "radius");
  // Writing the same frame in the copy would change the source as well if the two shared keys.
  copy.SetValue(9.0, 10);
  EXPECT_EQ(source.Value(10), 5.0);
  EXPECT_EQ(copy.Value(10), 9.0);

  PConstrainedFloatParameter bounded("fovx", 179, 1, 67.38, FloatParameterShape);
  PConstrainedFloatParameter boundedCopy(bounded);
  // The bounds travel with the copy: 500 is still cut to 179.
  boundedCopy.SetValue(500, -1);
  EXPECT_EQ(boundedCopy.Value(-1), 179);
}

// A derived parameter may answer with an interface kept apart from itself (one that refuses
// what its own would take): that interface, and a copy of it made for a copied parameter, stand
// for the parameter that holds them, and a track inserted through it goes to that parameter.
TEST(FloatParameterTest, InterfaceKeptApartStandsForItsParameter) {
  class Apart : public PFloatParameter {
  public:
    Apart()
        : PFloatParameter("radius", FloatParameterShape),
          FApart(*this, "radius", FloatParameterShape) {}
    // The interface is built again with the new object as owner; otherwise the copy's interface
    // would answer for the source.
    Apart(const Apart &rhs) : PFloatParameter(rhs), FApart(*this, rhs.FApart) {}
    PInterface &Interface() override { return FApart; }

  private:
    PInterface FApart;
  };
  Apart source;
  Apart copy(source);
  for (Apart *parameter : {&source, &copy}) {
    PParameter::PInterface &apart = parameter->Interface();
    EXPECT_EQ(&apart.Owner(), parameter);
    EXPECT_EQ(apart.Caption(), "radius");
    EXPECT_EQ(apart.ParameterKind(), FloatParameterShape);
    auto *track = new PFloatTrack(TrackInfo());
    // Asking does not insert anything. The same question after the insertion gives irOccupied,
    // since a parameter holds one track at a time.
    EXPECT_EQ(apart.CanInsertFloatTrack("radius", *track), irOk);
    apart.InsertFloatTrack("radius", *track);
    EXPECT_EQ(parameter->Track(), track);
    EXPECT_EQ(apart.CanInsertFloatTrack("radius", *track), irOccupied);
  }
}

TEST(FloatParameterTest, SetTrackRegistersBeforeReleasing) {
  PFloatParameter first("a", FloatParameterShape);
  PFloatParameter second("b", FloatParameterShape);
  PFloatTrack *track = AttachTrack(first, false);
  auto *spare = new PFloatTrack(TrackInfo());
  second.SetTrack(spare);
  // The track still belongs to first, so registration throws. That has to happen before second
  // gives up its spare, or a refused call would leave second with no track.
  EXPECT_EQ(ExceptionMessage([&] { second.SetTrack(track); }),
            "registration failed - owned subject");
  EXPECT_EQ(second.Track(), spare);
  EXPECT_EQ(spare->Parent(), &second);

  // Setting the track that is already held must be accepted and must not detach or delete it.
  first.SetTrack(track);
  // Replacing hands the old track to the caller.
  auto *replacement = new PFloatTrack(TrackInfo());
  first.SetTrack(replacement);
  // The replaced track has no parent any more, so the caller has to delete it.
  std::unique_ptr<PFloatTrack> released(track);
  EXPECT_EQ(released->Parent(), nullptr);
  EXPECT_EQ(replacement->Parent(), &first);
}

// A save passes over the walk of every parameter for keys while no parameter of the process
// holds a track: the count follows every way a parameter takes a track and lets it go.
TEST(FloatParameterTest, ParametersHoldingATrackAreCounted) {
  // The count covers the whole process, so the test measures the difference from its starting
  // point rather than an absolute number.
  const std::size_t Before = PParameter::HoldingTrack();
  auto Held = [Before] { return PParameter::HoldingTrack() - Before; };
  {
    PFloatParameter first("a", 1.0, FloatParameterShape);
    EXPECT_EQ(Held(), 0u);
    PFloatTrack *track = AttachTrack(first, true);
    first.SetValue(2.0, 40);
    EXPECT_EQ(Held(), 1u);
    // A replacement keeps the parameter counted once.
    auto *replacement = new PFloatTrack(TrackInfo());
    first.SetTrack(replacement);
    std::unique_ptr<PFloatTrack> released(track);
    EXPECT_EQ(Held(), 1u);
    // A refused track leaves the count as it was.
    PFloatParameter other("b", FloatParameterShape);
    EXPECT_EQ(ExceptionMessage([&] { other.SetTrack(replacement); }),
              "registration failed - owned subject");
    EXPECT_EQ(Held(), 1u);
    {
      PFloatParameter copy(first);
      // The copy brings its own track and counts as a second holder until its scope ends.
      EXPECT_EQ(Held(), 2u);
    }
    EXPECT_EQ(Held(), 1u);
    first.SetTrack(nullptr);
    // The first track is deleted here and the detached replacement takes its place, so neither one
    // leaks.
    released.reset(replacement);
    EXPECT_EQ(Held(), 0u);
    // A track without a sequence counts as well; what matters is holding a track, not having keys.
    AttachTrack(first, false);
    EXPECT_EQ(Held(), 1u);
  }
  // The destructor lets its track go.
  EXPECT_EQ(Held(), 0u);
}

TEST(FloatParameterTest, ChunkBytesAndVersions) {
  PFloatParameter parameter("radius", 2.5, FloatParameterShape);
  const std::string chunk = SaveChunk(parameter);
  // The length of 12 is the 8-byte value plus the 4-byte marker written where a track's chunk
  // would otherwise stand.
  EXPECT_EQ(chunk, Le<std::uint32_t>(0xE0150000) + Le<std::uint32_t>(12) + Le<double>(2.5) +
                       Le<std::uint32_t>(0xFFFFFFFF));

  PFloatTrack *track = AttachTrack(parameter, true);
  parameter.SetValue(4.0, 6);
  EXPECT_EQ(SaveBody(parameter), Le<double>(2.5) + SaveChunk(*track));

  PFloatParameter loaded("radius", FloatParameterShape);
  LoadChunk(SaveChunk(parameter), loaded, 10331);
  ASSERT_NE(loaded.Track(), nullptr);
  EXPECT_EQ(loaded.Track()->Parent(), &loaded);
  EXPECT_EQ(loaded.Value(6), 4.0);
  EXPECT_EQ(loaded.Value(-1), 2.5);
  // Saving the loaded parameter must give the same bytes again, keys included.
  EXPECT_EQ(SaveChunk(loaded), SaveChunk(parameter));
  // Loading does not replace a track: a parameter that already has one fails the check.
  EXPECT_TRUE(FailsCheck([&] { LoadChunk(SaveChunk(parameter), loaded, 10331); }, "FTrack == NULL",
                         "RVLFloatParameter"));

  struct Case {
    unsigned int Version;
    std::string Body;
  };
  // Version 10120 holds the value as a 4-byte float, 10121 as an 8-byte double, and neither body
  // has anything after it. 0.75 is exact in both, so it can be compared for equality.
  const std::vector<Case> cases = {{10120, Le<float>(0.75f)}, {10121, Le<double>(0.75)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Version);
    PFloatParameter old("radius", FloatParameterShape);
    LoadChunk(MakeChunk(0xE0150000, [&](PFiler &f) { f.Write(c.Body.data(), c.Body.size()); }), old,
              c.Version);
    EXPECT_EQ(old.Value(-1), 0.75);
    EXPECT_EQ(old.Track(), nullptr);
  }

  // A value out of bounds is loaded as it is and clamped when read.
  PConstrainedFloatParameter bounded("fovx", 179, 1, 67.38, FloatParameterShape);
  LoadChunk(MakeChunk(0xE0150000, [](PFiler &f) { f << 500.0; }), bounded, 10331);
  // Loading skips the clamp that SetValue applies, so saving again writes 500 back unchanged while
  // readers see 179.
  EXPECT_EQ(Stored(bounded), 500.0);
  EXPECT_EQ(bounded.Value(-1), 179.0);
}

} // namespace
} // namespace RVL
