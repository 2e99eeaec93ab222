// Media, scattering and interior: script, clamps, chunks byte for byte (loaded media clamped
// again), children and insertion, reports and copies.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLInterior.h"

#include "Tavrel_Kernel/tests/RVLBodyTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

PMedia *NewMedia(const std::string &Name = "M") { return Make<PMedia>(idMedia, Name); }
PScattering *NewScattering(const std::string &Name = "S") {
  return Make<PScattering>(idScattering, Name);
}
PInterior *NewInterior(const std::string &Name = "I") { return Make<PInterior>(idInterior, Name); }
// The body matters for the report tests: a density without one adds the message "no density
// given".
PDensity *NewDensityWithBody(const std::string &Name = "D") {
  PDensity *Density = Make<PDensity>(idDensity, Name);
  Density->SetDensityBody(NewDensityBody());
  return Density;
}

// A keyword padded on the right to Width.
std::string Field(const std::string &Keyword, std::size_t Width) {
  // The guard also protects the subtraction: the sizes are unsigned, so a keyword longer than
  // Width would wrap to a huge count. "method" at width 11 gets five spaces; "dispersion_samples"
  // at width 20 gets two.
  return Keyword.size() >= Width ? Keyword : Keyword + std::string(Width - Keyword.size(), ' ');
}

std::string MediaAt(const PItem &Item, int Level) {
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  return S.Text();
}

const std::string Black = "rgb <0.000,0.000,0.000>";

// The value lines of a new media at one indentation level.
std::string DefaultMediaLines(const std::string &In) {
  // The method is written as 3 but stored as 2, since the script counts from 1 and the chunk from
  // 0. Variance is 1/128 and needs seven decimals where the others have three. The two aa lines
  // are spelled out because they do not follow the 11 column padding.
  return In + Field("method", 11) + "3\n" + In + Field("intervals", 11) + "10\n" + In +
         Field("samples", 11) + "10, 10\n" + In + Field("confidence", 11) + "0.900\n" + In +
         Field("variance", 11) + "0.0078125\n" + In + Field("ratio", 11) + "0.900\n" + In +
         Field("absorption", 11) + Black + "\n" + In + Field("emission", 11) + Black + "\n" + In +
         "aa_threshold 0.100\n" + In + "aa_level    4\n";
}

TEST(MediaTest, ANewMediaWritesEveryValueLine) {
  std::unique_ptr<PMedia> Media(NewMedia());
  // A new media has no scattering, densities or transforms, so nothing stands between the last
  // value line and the closing brace.
  EXPECT_EQ(Script(*Media), "media {\n" + DefaultMediaLines("  ") + "}\n\n");
}

TEST(MediaTest, ScatteringKindsAndTheirScript) {
  const struct {
    PScattering::Scattering_Type Type;
    const char *Number;
    bool Eccentricity;
  } Rows[] = {{PScattering::stIsotropic, "1", false},
              {PScattering::stMieHaze, "2", false},
              {PScattering::stMieMurky, "3", false},
              {PScattering::stRayleigh, "4", false},
              {PScattering::stHenyeyGreenstein, "5", true}};
  for (const auto &Row : Rows) {
    // The trace adds the row's number to a failure, as all rows share the same checks.
    SCOPED_TRACE(Row.Number);
    std::unique_ptr<PScattering> Scattering(NewScattering());
    Scattering->SetScatteringType(Row.Type);
    // The last two colour components are 0.5 so that the test would notice them in the script:
    // only the first three may be written.
    Scattering->Color = PColor(0.25f, 0.5f, 1.0f, 0.5f, 0.5f);
    Scattering->SetExtinction(2.0f);
    // The eccentricity is set for each kind, but only Henyey-Greenstein, number 5, may write it.
    Scattering->SetEccentricity(0.5f);
    std::string Expected = "scattering {\n  " + std::string(Row.Number) +
                           ",rgb <0.250,0.500,1.000>\n  " + Field("extinction", 14) + "2.000\n";
    if (Row.Eccentricity)
      Expected += "  " + Field("eccentricity", 14) + "0.500\n";
    EXPECT_EQ(Script(*Scattering), Expected + "}\n");
  }
  std::unique_ptr<PScattering> Bad(NewScattering());
  // The number in the script is the enumerator plus one, so the enumerators end at 4 and 5 is the
  // first bad value.
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Bad->SetScatteringType(static_cast<PScattering::Scattering_Type>(5));
                       }),
                       "rhs >= stIsotropic && rhs <= stHenyeyGreenstein"));
  // The check fires before the assignment, so the scattering keeps the isotropic type it started
  // with.
  EXPECT_EQ(Bad->ScatteringType(), PScattering::stIsotropic);

  // The media writes its scattering in full, also while declaring, then its densities and
  // transforms.
  std::unique_ptr<PMedia> Media(NewMedia());
  PScattering *Scattering = NewScattering();
  Scattering->SetScatteringType(PScattering::stRayleigh);
  Media->SetScattering(Scattering);
  Media->AddDensity(NewDensityWithBody());
  auto *Transform = Make<PPatternTransform>(idPatternTransform, "T");
  Transform->Transform().Scaling().X()->SetValue(2.0, -1);
  Media->AddPatternTransform(Transform);
  PPovStream S;
  S.Declaring = true;
  // DoExportPov writes the media itself: even with Declaring set there is no #declare line, and
  // the text ends in one newline, not in the blank line that Script shows for a media.
  Media->DoExportPov(S);
  EXPECT_TRUE(S.Declaring);
  // The order is value lines, scattering, densities, transforms, each part one level deeper.
  EXPECT_EQ(S.Text(), "media {\n" + DefaultMediaLines("  ") + MediaAt(*Scattering, 1) +
                          MediaAt(*Media->Density(0), 1) + MediaAt(*Transform, 1) + "}\n");
  // An empty transform text would make the comparison above pass even if the media wrote no
  // transforms.
  EXPECT_NE(MediaAt(*Transform, 1), "");
}

TEST(MediaTest, SettersClamp) {
  std::unique_ptr<PMedia> Media(NewMedia());
  // The minimum may not exceed the maximum. Raising it to 50 pulls the maximum up from 10 to 50,
  // and a maximum of 5 set afterwards ends at 50 again.
  Media->SetSamplesMin(50);
  EXPECT_EQ(Media->SamplesMin(), 50);
  EXPECT_EQ(Media->SamplesMax(), 50);
  Media->SetSamplesMax(5);
  EXPECT_EQ(Media->SamplesMax(), 50);
  Media->SetSamplesMin(0);
  EXPECT_EQ(Media->SamplesMin(), 1);
  // The minimum is 1 at this point, so this meets the lower bound of the maximum, where the 5
  // above met the minimum.
  Media->SetSamplesMax(0);
  EXPECT_EQ(Media->SamplesMax(), 1);
  Media->SetSamplesMax(200000);
  EXPECT_EQ(Media->SamplesMax(), 100000);
  // Intervals are kept from 1 to 10000, and the antialiasing level below from 1 to 9.
  Media->SetIntervals(0);
  EXPECT_EQ(Media->Intervals(), 1);
  Media->SetIntervals(20000);
  EXPECT_EQ(Media->Intervals(), 10000);
  Media->SetAaLevel(12);
  EXPECT_EQ(Media->AaLevel(), 9);
  Media->SetAaLevel(0);
  EXPECT_EQ(Media->AaLevel(), 1);
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  Media->SetConfidence(2.0f);
  EXPECT_EQ(Media->Confidence(), 1.0f);
  Media->SetVariance(-1.0f);
  EXPECT_EQ(Media->Variance(), 0.0f);
  // Comparisons with NaN are false, so a plain test against both bounds would let it through. It
  // must end as 0, or it would reach the script and the file.
  Media->SetRatio(NaN);
  EXPECT_EQ(Media->Ratio(), 0.0f);
  Media->SetAaThreshold(0.25f);
  EXPECT_EQ(Media->AaThreshold(), 0.25f);
  // An enumerator out of range is a failed check, not clamped: 3 is one past smType3, and the
  // media keeps its method.
  EXPECT_TRUE(Mentions(
      FailedCheckText([&] { Media->SetSamplingMethod(static_cast<PMedia::Sampling_Method>(3)); }),
      "rhs >= smType1 && rhs <= smType3"));
  EXPECT_EQ(Media->SamplingMethod(), PMedia::smType3);

  std::unique_ptr<PScattering> Scattering(NewScattering());
  // A negative eccentricity scatters backwards: it keeps its sign, within the same bound.
  Scattering->SetEccentricity(-0.5f);
  EXPECT_EQ(Scattering->Eccentricity(), -0.5f);
  Scattering->SetEccentricity(-20000.0f);
  EXPECT_EQ(Scattering->Eccentricity(), -10000.0f);
  // The range here is -10000 to 10000, yet NaN becomes 0, not the lower bound. For the extinction,
  // which has no negative values, the two are the same.
  Scattering->SetEccentricity(NaN);
  EXPECT_EQ(Scattering->Eccentricity(), 0.0f);
  Scattering->SetExtinction(20000.0f);
  EXPECT_EQ(Scattering->Extinction(), 10000.0f);
  Scattering->SetExtinction(NaN);
  EXPECT_EQ(Scattering->Extinction(), 0.0f);
}

// The media's fields as its chunk holds them, after the name.
std::string MediaValues(int Method, int Intervals, int Min, int Max, int AaLevel) {
  // After the five integers come confidence, variance, ratio and antialiasing threshold at their
  // defaults, then absorption and emission. The emission has 0.5 as its first component, so a test
  // comparing a written chunk with this must set it on its media first.
  return Int(Method) + Int(Intervals) + Int(Min) + Int(Max) + Int(AaLevel) + Float(0.9f) +
         Float(1.0f / 128.0f) + Float(0.9f) + Float(0.1f) + ColorChunk(0, 0, 0, 0, 0) +
         ColorChunk(0.5f, 0, 0, 0, 0);
}

TEST(MediaTest, ChunksByteForByteAndClampedOnLoad) {
  std::unique_ptr<PMedia> Empty(NewMedia("E"));
  Empty->Emission = PColor(0.5f, 0, 0, 0, 0);
  // The two zeros at the end are the counts of densities and transforms. A missing scattering
  // leaves no bytes at all.
  EXPECT_EQ(Chunk(*Empty),
            Framed(idMedia, Text("E") + MediaValues(2, 10, 10, 10, 4) + Int(0) + Int(0)));

  std::unique_ptr<PMedia> Full(NewMedia("Full"));
  Full->Emission = PColor(0.5f, 0, 0, 0, 0);
  PScattering *Scattering = NewScattering("S");
  Scattering->SetScatteringType(PScattering::stHenyeyGreenstein);
  Scattering->SetEccentricity(0.25f);
  Full->SetScattering(Scattering);
  Full->AddDensity(NewDensityWithBody("D1"));
  Full->AddDensity(NewDensityWithBody("D2"));
  Full->AddPatternTransform(Make<PPatternTransform>(idPatternTransform, "T"));
  // The type is stored from 0, so Henyey-Greenstein is 4 here and 5 in the script. The extinction
  // is the default 1.
  const std::string ScatteringChunk = Framed(
      idScattering, Text("S") + Int(4) + Float(1.0f) + Float(0.25f) + ColorChunk(0, 0, 0, 0, 0));
  EXPECT_EQ(Chunk(*Scattering), ScatteringChunk);
  const std::string Expected =
      Framed(idMedia, Text("Full") + MediaValues(2, 10, 10, 10, 4) + ScatteringChunk + Int(2) +
                          Chunk(*Full->Density(0)) + Chunk(*Full->Density(1)) + Int(1) +
                          Chunk(*Full->PatternTransform(0)));
  EXPECT_EQ(Chunk(*Full), Expected);
  std::unique_ptr<PMedia> Loaded(NewMedia("X"));
  Load(*Loaded, Expected);
  // Writing the loaded media again must give the same bytes. The name X and the defaults it
  // started with are gone.
  EXPECT_EQ(Chunk(*Loaded), Expected);
  // Parents are not in the chunk, so the load has to set them on each part it makes.
  EXPECT_EQ(Loaded->Scattering()->Parent(), Loaded.get());
  EXPECT_EQ(Loaded->Density(1)->Parent(), Loaded.get());

  // Stored values go through the setters: intervals 0 and samples 20, 5 load as 1 and 20, 20.
  std::unique_ptr<PMedia> Clamped(NewMedia("X"));
  // The method 0 is the first type and stays; the antialiasing level 12 comes back as 9. Because
  // the minimum 20 stands before the maximum 5, the maximum is raised and not the minimum lowered.
  Load(*Clamped, Framed(idMedia, Text("C") + MediaValues(0, 0, 20, 5, 12) + Int(0) + Int(0)));
  EXPECT_EQ(Clamped->Intervals(), 1);
  EXPECT_EQ(Clamped->SamplesMin(), 20);
  EXPECT_EQ(Clamped->SamplesMax(), 20);
  EXPECT_EQ(Clamped->AaLevel(), 9);
  EXPECT_EQ(Clamped->SamplingMethod(), PMedia::smType1);
  // A scattering's stored extinction and eccentricity are clamped too.
  std::unique_ptr<PScattering> Odd(NewScattering("X"));
  // The stored type 1 is the second kind, Mie haze. The extinction -3 is raised to 0 and the
  // eccentricity 20000 lowered to 10000.
  Load(*Odd, Framed(idScattering, Text("S") + Int(1) + Float(-3.0f) + Float(20000.0f) +
                                      ColorChunk(0, 0, 0, 0, 0)));
  EXPECT_EQ(Odd->Extinction(), 0.0f);
  EXPECT_EQ(Odd->Eccentricity(), 10000.0f);
  EXPECT_EQ(Odd->ScatteringType(), PScattering::stMieHaze);

  // Counts that disagree with the chunks found.
  std::unique_ptr<PMedia> Short(NewMedia("X"));
  // Three densities are announced and one follows. The check comes after reading, so that one
  // density stays in the media.
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Load(*Short,
                              Framed(idMedia, Text("C") + MediaValues(2, 10, 10, 10, 4) + Int(3) +
                                                  Chunk(*Full->Density(0)) + Int(0)));
                       }),
                       "FDensityLayers.Count() == c"));
  EXPECT_EQ(Short->DensityCount(), 1);
  std::unique_ptr<PMedia> Long(NewMedia("X"));
  // The other way round: no transform is announced but one follows. The check catches too many
  // chunks as well as too few.
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Load(*Long,
                              Framed(idMedia, Text("C") + MediaValues(2, 10, 10, 10, 4) + Int(0) +
                                                  Int(0) + Chunk(*Full->PatternTransform(0))));
                       }),
                       "FTransforms.Count() == c"));
}

TEST(MediaTest, ChildrenInsertionVerbsAndReport) {
  std::unique_ptr<PMedia> Media(NewMedia());
  PMedia::PInterface &I = Media->Interface();
  std::unique_ptr<PDensity> First(NewDensityWithBody("D1"));
  // The answer is the index the density would really get; with no children the asked 5 becomes 0.
  EXPECT_EQ(I.CanInsertDensity(5, *First).Index, 0);
  First->Interface().InsertTo(0, I);
  PDensity *D1 = First.release();
  std::unique_ptr<PPatternTransform> T(Make<PPatternTransform>(idPatternTransform, "T"));
  // Transforms follow the densities, so with one density the asked 0 is raised to 1.
  EXPECT_EQ(I.CanInsertPatternTransform(0, *T).Index, 1);
  T->Interface().InsertTo(1, I);
  PPatternTransform *T1 = T.release();

  std::unique_ptr<PScattering> Scattering(NewScattering());
  EXPECT_EQ(I.CanInsertScattering(3, *Scattering).Result, irOk);
  EXPECT_EQ(I.CanInsertScattering(3, *Scattering).Index, 0);
  // The scattering has a fixed place in front: asked for 3 it becomes child 0, and the density and
  // the transform move on by one.
  Scattering->Interface().InsertTo(3, I);
  PScattering *S1 = Scattering.release();
  ASSERT_EQ(I.ChildCount(), 3);
  EXPECT_EQ(I.Children(0), S1);
  EXPECT_EQ(I.Children(1), D1);
  EXPECT_EQ(I.Children(2), T1);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(3); }), "index out of bounds"));

  // With a scattering the densities start at 1 and the transforms follow them.
  std::unique_ptr<PDensity> Second(NewDensityWithBody("D2"));
  EXPECT_EQ(I.CanInsertDensity(0, *Second).Index, 1);
  EXPECT_EQ(I.CanInsertDensity(9, *Second).Index, 2);
  // The index 1 counts all children. The scattering takes 0, so this is position 0 in the density
  // list and D2 lands before D1.
  Second->Interface().InsertTo(1, I);
  EXPECT_EQ(Media->Density(0), Second.release());
  std::unique_ptr<PPatternTransform> T2(Make<PPatternTransform>(idPatternTransform, "T2"));
  // The children are now the scattering, D2, D1 and T1. A transform can go to 3, before T1, or to
  // 4, after it, and other requests are moved to the nearer of the two.
  EXPECT_EQ(I.CanInsertPatternTransform(0, *T2).Index, 3);
  EXPECT_EQ(I.CanInsertPatternTransform(9, *T2).Index, 4);

  // A second scattering: occupied, and inserting it throws; the same one again changes nothing.
  std::unique_ptr<PScattering> Other(NewScattering("Other"));
  // Occupied means the place could take this part if it were empty, unlike the refusal for a
  // density in use further down, which comes with the index -1.
  EXPECT_EQ(I.CanInsertScattering(0, *Other).Result, irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertScattering(0, *Other); }), "modifier overwrite attempt"));
  EXPECT_EQ(Media->Scattering(), S1);
  I.InsertScattering(0, *S1);
  // SetScattering hands the old one back undeleted.
  Media->SetScattering(Other.get());
  // SetScattering replaces without asking, where InsertScattering throws. The old part has no
  // parent afterwards, so the test must own it.
  EXPECT_EQ(S1->Parent(), nullptr);
  std::unique_ptr<PScattering> Old(S1);
  EXPECT_EQ(Other->Parent(), Media.get());
  // The media owns Other since SetScattering; without the release it would be deleted twice.
  Other.release();

  // A density that others refer to may not come in.
  TestDoubles::TestScene Scene;
  PDensity *Named = NewDensityWithBody("Smoke");
  Scene.Attributes.Densities.Add(Named);
  TestDoubles::TestItem User;
  User.Refer(Named);
  // A density kept in the scene's collection and referred to by another item must stay there. The
  // answer depends on the reference, which is taken back again below.
  EXPECT_EQ(I.CanInsertDensity(0, *Named).Result, irNotAllowed);
  EXPECT_EQ(I.CanInsertDensity(0, *Named).Index, -1);
  User.Unrefer(Named);

  // Removal hands the part back; one not held is "bad modifier".
  Media->RemoveDensity(D1);
  std::unique_ptr<PDensity> Back(D1);
  EXPECT_EQ(D1->Parent(), nullptr);
  // D1 is alive through Back but no longer in the list. A null pointer is treated the same way
  // below: it is simply not found.
  EXPECT_TRUE(Mentions(ThrownText([&] { Media->RemoveDensity(D1); }), "bad modifier"));
  EXPECT_TRUE(
      Mentions(ThrownText([&] { Media->RemovePatternTransform(nullptr); }), "bad modifier"));
  // One density is left, so 5 is out of range. The check stops the call before the media takes D1,
  // which Back still owns.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Media->InsertDensity(5, D1); }),
                       "index >= 0 && index <= FDensityLayers.Count()"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Media->InsertPatternTransform(-1, T2.get()); }),
                       "index >= 0 && index <= FTransforms.Count()"));
  // Detaching through the transform removes it from the media's list just as
  // RemovePatternTransform would, and it also leaves the part to the caller.
  T1->Interface().DetachFromParent();
  std::unique_ptr<PPatternTransform> BackT(T1);
  EXPECT_EQ(Media->PatternTransformCount(), 0);

  // Verbs.
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  ASSERT_GE(Verbs.CustomAttributeVerbs.size(), 5u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "scattering");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Id, idScattering);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Name, "-");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Id, 0xFFFFFFFFu);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[2].Id, idDensity);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[4].Id, idPatternTransform);
  // There is room for one scattering and the media holds it, so the verb is off. Densities and
  // transforms are lists, so theirs stay on; one density is still held here.
  EXPECT_FALSE(I.GetVerbStatus("scattering"));
  EXPECT_TRUE(I.GetVerbStatus("density"));
  EXPECT_TRUE(I.GetVerbStatus("transform"));

  // The report asks every density: one without a body warns.
  Media->AddDensity(Make<PDensity>(idDensity, "Empty"));
  PScriptSanityCheckReport Report;
  I.LoadScriptReport(Report, false);
  // The media also holds D2, which has a body and adds nothing, so the single entry comes from the
  // new density.
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no density given");
}

// A jitter is written after the ratio and stored at the end of the media's chunk, only when
// there is one: media without it write and store what older files hold, and those load
// unjittered.
TEST(MediaTest, AJitterIsWrittenAndStoredLast) {
  std::unique_ptr<PMedia> Media(NewMedia("J"));
  Media->Emission = PColor(0.5f, 0, 0, 0, 0);
  const std::string Plain =
      Framed(idMedia, Text("J") + MediaValues(2, 10, 10, 10, 4) + Int(0) + Int(0));
  // While the jitter is 0 the chunk ends after the two counts, with no float behind them.
  EXPECT_EQ(Chunk(*Media), Plain);
  Media->SetJitter(0.25f);
  const std::string Jittered =
      Framed(idMedia, Text("J") + MediaValues(2, 10, 10, 10, 4) + Int(0) + Int(0) + Float(0.25f));
  EXPECT_EQ(Chunk(*Media), Jittered);
  // Searching for the jitter together with the lines around it fixes its place between ratio and
  // absorption.
  EXPECT_NE(Script(*Media).find("\n  " + Field("ratio", 11) + "0.900\n  " + Field("jitter", 11) +
                                "0.250\n  " + Field("absorption", 11)),
            std::string::npos)
      << Script(*Media);

  std::unique_ptr<PMedia> Loaded(NewMedia("X"));
  Load(*Loaded, Jittered);
  EXPECT_FLOAT_EQ(Loaded->Jitter(), 0.25f);
  EXPECT_EQ(Chunk(*Loaded), Jittered);
  // The same object is loaded again, now without a jitter. The load must reset the 0.25 from
  // before, since the chunk holds no value that would overwrite it.
  Load(*Loaded, Plain);
  EXPECT_EQ(Loaded->Jitter(), 0.0f);
  EXPECT_EQ(Script(*Loaded).find("jitter"), std::string::npos);
  std::unique_ptr<PMedia> Copy(Media->Clone());
  EXPECT_FLOAT_EQ(Copy->Jitter(), 0.25f);

  const float NaN = std::numeric_limits<float>::quiet_NaN();
  // Each pair is the value given and the value kept: the range is 0 to 10000, and NaN becomes 0.
  const std::pair<float, float> Clamps[] = {{-1.0f, 0.0f}, {NaN, 0.0f}, {20000.0f, 10000.0f}};
  for (const auto &[Given, Kept] : Clamps) {
    Media->SetJitter(Given);
    EXPECT_EQ(Media->Jitter(), Kept);
  }
}

TEST(MediaTest, CopiesAreDeep) {
  std::unique_ptr<PMedia> Media(NewMedia("M"));
  Media->SetScattering(NewScattering());
  Media->AddDensity(NewDensityWithBody());
  Media->AddPatternTransform(Make<PPatternTransform>(idPatternTransform, "T"));
  // Raising the minimum to 30 also moves the maximum off its default of 10, so a copy that left
  // out the values would show in the chunk comparison.
  Media->SetSamplesMin(30);
  Media->Absorption = PColor(0.5f, 0.25f, 0, 0, 0);
  std::unique_ptr<PMedia> Copy(Media->Clone());
  EXPECT_EQ(Chunk(*Copy), Chunk(*Media));
  // Equal chunks cannot show whether the parts are shared. Different pointers and the copy as
  // parent do.
  EXPECT_NE(Copy->Scattering(), Media->Scattering());
  EXPECT_EQ(Copy->Scattering()->Parent(), Copy.get());
  EXPECT_NE(Copy->Density(0), Media->Density(0));
  EXPECT_EQ(Copy->PatternTransform(0)->Parent(), Copy.get());
}

TEST(InteriorTest, ANewInteriorWritesEveryValueLine) {
  std::unique_ptr<PInterior> Interior(NewInterior());
  // The dispersion samples are written as 7.000 because they are held as a float, although the
  // setter and the getter work with whole numbers.
  EXPECT_EQ(Script(*Interior),
            "interior{\n  " + Field("ior", 20) + "1.000\n  " + Field("caustics", 20) + "0.000\n  " +
                Field("dispersion", 20) + "1.000\n  " + Field("dispersion_samples", 20) +
                "7.000\n  " + Field("fade_power", 20) + "0.000\n  " + Field("fade_distance", 20) +
                "0.000\n  " + Field("fade_color", 20) + Black + "\n}\n\n");

  // Media are written in full inside, even while declaring; the flag comes back.
  TestDoubles::TestScene Scene;
  PInterior *Named = NewInterior("Glass");
  Scene.Attributes.Interiors.Add(Named);
  Named->AddMedia(NewMedia("Inner"));
  // The last two components are 1 to show that the script leaves them out.
  Named->FadeColor = PColor(0.5f, 0.25f, 1.0f, 1.0f, 1.0f);
  PPovStream S;
  S.Declaring = true;
  Named->ExportPov(S);
  EXPECT_TRUE(S.Declaring);
  const std::string Text = S.Text();
  EXPECT_EQ(Text.rfind("#declare Glass =\ninterior{\n", 0), 0u);
  // The media follows the colour line directly, one level deeper. Its text was written alone
  // without Declaring, so a match means the interior cleared the flag for it.
  EXPECT_NE(Text.find(Field("fade_color", 20) + "rgb <0.500,0.250,1.000>\n" +
                      MediaAt(*Named->Media(0), 1) + "}\n\n"),
            std::string::npos);
  EXPECT_EQ(Text.find("#declare Inner"), std::string::npos);
}

TEST(InteriorTest, SettersClampAndFilesDoNot) {
  std::unique_ptr<PInterior> Interior(NewInterior());
  Interior->SetDispersionSamples(1);
  // Dispersion samples are kept from 2 to 150; both tries lie one step outside.
  EXPECT_EQ(Interior->DispersionSamples(), 2);
  Interior->SetDispersionSamples(151);
  EXPECT_EQ(Interior->DispersionSamples(), 150);
  Interior->SetDispersion(0);
  EXPECT_EQ(Interior->Dispersion(), 0.001f);
  Interior->SetDispersion(5000);
  EXPECT_EQ(Interior->Dispersion(), 1000.0f);
  Interior->SetDispersion(std::numeric_limits<float>::quiet_NaN());
  // NaN goes to the lower bound, which is 0.001 for the dispersion and not 0.
  EXPECT_EQ(Interior->Dispersion(), 0.001f);
  Interior->SetIor(-1);
  EXPECT_EQ(Interior->Ior(), 0.0f);
  Interior->SetCaustics(-1);
  Interior->SetFadePower(std::numeric_limits<float>::quiet_NaN());
  Interior->SetFadeDistance(-2);
  EXPECT_EQ(Interior->Caustics(), 0.0f);
  EXPECT_EQ(Interior->FadePower(), 0.0f);
  EXPECT_EQ(Interior->FadeDistance(), 0.0f);

  // A file's values are kept as they are; dispersion samples read back truncated.
  const std::string Stored =
      Framed(idInterior, Text("I") + Float(-1) + Float(2) + Float(3) + Float(4) + Float(0) +
                             Float(7.9f) + ColorChunk(0.5f, 0, 0, 0, 1) + Int(0));
  // In the chunk the dispersion and its samples come fifth and sixth, after four other values,
  // while the script writes them third and fourth. Here they are 0 and 7.9.
  std::unique_ptr<PInterior> Loaded(NewInterior("X"));
  Load(*Loaded, Stored);
  EXPECT_EQ(Loaded->Ior(), -1.0f);
  EXPECT_EQ(Loaded->Dispersion(), 0.0f);
  EXPECT_EQ(Loaded->DispersionSamples(), 7);
  // The getter gives 7, but the chunk and the script keep 7.9, so loading and saving a file does
  // not change it. The ior of -1 passes too, though its setter would make it 0.
  EXPECT_EQ(Chunk(*Loaded), Stored);
  EXPECT_NE(Script(*Loaded).find(Field("dispersion_samples", 20) + "7.900\n"), std::string::npos);
  // A stored sample count no int holds gives a bound instead of an undefined conversion.
  std::unique_ptr<PInterior> Huge(NewInterior("X"));
  Load(*Huge, Framed(idInterior, Text("I") + Float(1) + Float(0) + Float(0) + Float(0) + Float(1) +
                                     Float(1e30f) + ColorChunk(0, 0, 0, 0, 0) + Int(0)));
  EXPECT_EQ(Huge->DispersionSamples(), 150);
}

TEST(InteriorTest, ChunksByteForByte) {
  std::unique_ptr<PInterior> Interior(NewInterior("Water"));
  Interior->SetIor(1.33f);
  Interior->AddMedia(NewMedia("A"));
  Interior->AddMedia(NewMedia("B"));
  const std::string Expected =
      Framed(idInterior, Text("Water") + Float(1.33f) + Float(0) + Float(0) + Float(0) + Float(1) +
                             Float(7) + ColorChunk(0, 0, 0, 0, 0) + Int(2) +
                             Chunk(*Interior->Media(0)) + Chunk(*Interior->Media(1)));
  // After the six floats and the colour come the number of media and their chunks in list order.
  EXPECT_EQ(Chunk(*Interior), Expected);
  std::unique_ptr<PInterior> Loaded(NewInterior("X"));
  Load(*Loaded, Expected);
  EXPECT_EQ(Chunk(*Loaded), Expected);
  EXPECT_EQ(Loaded->Media(1)->Name(), "B");

  std::unique_ptr<PInterior> Wrong(NewInterior("X"));
  // Three media are announced and one follows. The check fails after reading, so that one media
  // stays in the interior.
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Load(*Wrong, Framed(idInterior, Text("W") + Float(1) + Float(0) +
                                                             Float(0) + Float(0) + Float(1) +
                                                             Float(7) + ColorChunk(0, 0, 0, 0, 0) +
                                                             Int(3) + Chunk(*Interior->Media(0))));
                       }),
                       "FMediaLayers.Count() == c"));
  EXPECT_EQ(Wrong->MediaCount(), 1);
}

TEST(InteriorTest, MediaListInterfaceAndCopies) {
  std::unique_ptr<PInterior> Interior(NewInterior());
  PInterior::PInterface &I = Interior->Interface();
  Interior->AddMedia(NewMedia("A"));
  Interior->AddMedia(NewMedia("B"));
  std::unique_ptr<PMedia> C(NewMedia("C"));
  EXPECT_EQ(I.CanInsertMedia(99, *C).Result, irOk);
  // Two media are held, so 99 is lowered to 2, the end, and -5 is raised to 0.
  EXPECT_EQ(I.CanInsertMedia(99, *C).Index, 2);
  EXPECT_EQ(I.CanInsertMedia(-5, *C).Index, 0);
  C->Interface().InsertTo(1, I);
  // C goes in at 1 and pushes B to 2. The release returns the pointer for the comparison and gives
  // up ownership, which the interior now has.
  EXPECT_EQ(Interior->Media(1), C.release());
  ASSERT_EQ(I.ChildCount(), 3);
  EXPECT_EQ(I.Children(2), Interior->Media(2));
  EXPECT_EQ(Interior->Media(2)->Name(), "B");
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(3); }), "index out of bounds"));
  // Three media allow the indexes 0 to 3. The index is checked first, so the null pointer is not
  // reached.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Interior->InsertMedia(4, nullptr); }),
                       "index >= 0 && index <= FMediaLayers.Count()"));

  // A media of another interior is not ours to remove.
  std::unique_ptr<PInterior> Other(NewInterior("Other"));
  PMedia *Foreign = NewMedia("F");
  Other->AddMedia(Foreign);
  // The media has a parent, but not this interior. It is not found in the list, so the call throws
  // and both lists keep their counts.
  EXPECT_TRUE(Mentions(ThrownText([&] { Interior->RemoveMedia(Foreign); }), "bad modifier"));
  EXPECT_EQ(Other->MediaCount(), 1);
  EXPECT_EQ(Interior->MediaCount(), 3);
  PMedia *A = Interior->Media(0);
  Interior->RemoveMedia(A);
  // Removing hands the media back undeleted, so the test has to own it. C and B are left in the
  // interior.
  std::unique_ptr<PMedia> Back(A);
  EXPECT_EQ(A->Parent(), nullptr);

  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  EXPECT_EQ(Verbs.GetCustomAttributeId("media"), idMedia);
  // The media are a list, so the verb stays on with two of them held.
  EXPECT_TRUE(I.GetVerbStatus("media"));
  EXPECT_FALSE(I.CanPreview());

  // The report asks each media, which asks each density.
  Interior->Media(0)->AddDensity(Make<PDensity>(idDensity, "Empty"));
  PScriptSanityCheckReport Report;
  I.LoadScriptReport(Report, false);
  ASSERT_EQ(Report.Count(), 1);
  // The entry names the interior as the outermost attribute, not the media or the density where
  // the body is missing.
  EXPECT_EQ(Report.Entries()[0].Attribute, Interior.get());

  std::unique_ptr<PInterior> Copy(Interior->Clone());
  // The empty density added above is part of both chunks, so the copy is compared three levels
  // deep.
  EXPECT_EQ(Chunk(*Copy), Chunk(*Interior));
  ASSERT_EQ(Copy->MediaCount(), 2);
  EXPECT_NE(Copy->Media(0), Interior->Media(0));
  EXPECT_EQ(Copy->Media(0)->Parent(), Copy.get());
}

} // namespace
} // namespace RVL
