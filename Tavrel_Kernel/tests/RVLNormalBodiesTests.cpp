// The normal-list and blend-map normal bodies: script, chunks, limits of the list, the two
// exclusive maps, the referenced pigment, reports and the hand-over to the importer.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapNormalBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalListNormalBody.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

// What a body's pattern writes on its own.
template <class Pattern> std::string PatternScript(const Pattern &P) {
  PPovStream S;
  P.ExportPov(S);
  return S.Text();
}

// Gives each normal a depth of its own, so that its script can be told apart from the others. The
// cast relies on NewBody() creating a blend-map body.
PNormal *BumpyNormal(float Depth, const std::string &Name = "N") {
  auto *Normal = Make<PNormal>(idNormal, Name);
  PNormalBody *Body = NewBody();
  static_cast<PBlendMapNormalBody *>(Body)->Pattern().SetBumpDepth(Depth);
  Normal->SetNormalBody(Body);
  return Normal;
}

// Turns each entry into one string, "E " for an error and "W " for a warning, so that severity,
// wording and order are compared together.
std::vector<std::string> NormalReportOf(POptical::PInterface &I) {
  PScriptSanityCheckReport Report;
  I.LoadScriptReport(Report, false);
  std::vector<std::string> Texts;
  for (const PScriptSanityCheckReportEntry &Entry : Report)
    Texts.push_back(std::string(Entry.IsError ? "E " : "W ") + Entry.Message);
  return Texts;
}

// The custom attribute verbs in the order they are loaded, "-" entries included.
std::vector<std::string> VerbNames(const POptical::PInterface &I) {
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  std::vector<std::string> Names;
  for (const PVerb &V : Verbs.CustomAttributeVerbs)
    Names.push_back(V.Name);
  return Names;
}

// Normals is the number of normals added to the list, and Report holds the entries expected for
// it.
struct ListCase {
  const char *Name;
  PNormalListNormalBody::Pattern_Type Pattern;
  int Normals;
  std::vector<std::string> Report;
};

// Checker and brick use two normals, hexagon three. A list that is begun but too short is an
// error, while an empty list or one with too many is only a warning: hexagon of two fails, hexagon
// of none and checker of three warn.
TEST(NormalListNormalBodyTest, ScriptAndReportByPatternAndCount) {
  std::unique_ptr<PNormal> N1(BumpyNormal(0.1f)), N2(BumpyNormal(0.2f)), N3(BumpyNormal(0.3f));
  const std::string B1 = Script(*N1), B2 = Script(*N2), B3 = Script(*N3);
  const ListCase Cases[] = {
      {"new checker",
       PNormalListNormalBody::ptChecker,
       0,
       {"W pattern uses 2 normals but 0 normals provided"}},
      {"checker of one",
       PNormalListNormalBody::ptChecker,
       1,
       {"E pattern uses 2 normals but 1 normal provided"}},
      {"checker of three",
       PNormalListNormalBody::ptChecker,
       3,
       {"W pattern uses 2 normals but 3 normals provided"}},
      {"brick of two", PNormalListNormalBody::ptBrick, 2, {}},
      {"hexagon of two",
       PNormalListNormalBody::ptHexagon,
       2,
       {"E pattern uses 3 normals but 2 normals provided"}},
      {"hexagon of none",
       PNormalListNormalBody::ptHexagon,
       0,
       {"W pattern uses 3 normals but 0 normals provided"}},
      {"hexagon of three", PNormalListNormalBody::ptHexagon, 3, {}},
  };
  const std::string Blocks[] = {B1, B2, B3};
  for (const ListCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<PNormalListNormalBody> Body(
        Make<PNormalListNormalBody>(idNormalListNormalBody, "L"));
    Body->SetPatternType(C.Pattern);
    // The depths 0.1, 0.2 and 0.3 repeat those of N1 to N3, so B1 to B3 predict the text written
    // for each normal.
    for (int i = 0; i < C.Normals; ++i)
      Body->AddNormal(BumpyNormal(0.1f * (i + 1)));
    std::string Expected = C.Pattern == PNormalListNormalBody::ptBrick     ? "brick\n"
                           : C.Pattern == PNormalListNormalBody::ptChecker ? "checker\n"
                                                                           : "hexagon\n";
    const int Used = C.Pattern == PNormalListNormalBody::ptHexagon ? 3 : 2;
    // Normals beyond what the pattern uses are not written: checker of three yields two blocks.
    for (int i = 0; i < C.Normals && i < Used; ++i)
      Expected += Blocks[i];
    // The depth, 1 by default, follows the normals, and only brick adds its size and mortar after
    // it.
    Expected += "1.000";
    if (C.Pattern == PNormalListNormalBody::ptBrick)
      Expected += "brick_size < 8.000, 3.000, 4.500 >\nmortar 0.500\n";
    EXPECT_EQ(Script(*Body), Expected);
    EXPECT_EQ(NormalReportOf(Body->Interface()), C.Report);
  }
  std::unique_ptr<PNormalListNormalBody> Damaged(
      Make<PNormalListNormalBody>(idNormalListNormalBody));
  // A value outside the enumeration must neither write script nor report anything, even with a
  // normal in the list.
  Damaged->SetPatternType(static_cast<PNormalListNormalBody::Pattern_Type>(9));
  Damaged->AddNormal(BumpyNormal(0.1f));
  EXPECT_EQ(Script(*Damaged), "");
  EXPECT_TRUE(NormalReportOf(Damaged->Interface()).empty());
}

TEST(NormalListNormalBodyTest, DefaultsBoundsAndModifiersAfterTheDepth) {
  std::unique_ptr<PNormalListNormalBody> Body(
      Make<PNormalListNormalBody>(idNormalListNormalBody, "L"));
  EXPECT_EQ(Body->PatternType(), PNormalListNormalBody::ptChecker);
  EXPECT_FLOAT_EQ(Body->BrickSizeX(), 8);
  EXPECT_FLOAT_EQ(Body->BrickSizeY(), 3);
  EXPECT_FLOAT_EQ(Body->BrickSizeZ(), 4.5f);
  EXPECT_FLOAT_EQ(Body->Mortar(), 0.5f);
  EXPECT_FLOAT_EQ(Body->BumpDepth(), 1);
  // Brick sizes and mortar are kept at 0.001 or more. NaN needs care because every comparison with
  // it is false, yet it must end at the same floor. The bump depth has no such limit and may be
  // negative.
  Body->SetMortar(0);
  Body->SetBrickSizeY(std::numeric_limits<float>::quiet_NaN());
  Body->SetBumpDepth(-2);
  EXPECT_FLOAT_EQ(Body->Mortar(), 0.001f);
  EXPECT_FLOAT_EQ(Body->BrickSizeY(), 0.001f);
  EXPECT_FLOAT_EQ(Body->BumpDepth(), -2);
  auto *Modifier = Make<PNormalModifier>(idNormalModifier, "X");
  Body->SetNormalModifier(Modifier);
  PPovStream S;
  // The flag must be set again when the export returns, and the modifier must write the same text
  // as into a stream where the flag was never set.
  S.Declaring = true;
  S.IndentLevel = 1;
  Body->ExportPov(S);
  EXPECT_TRUE(S.Declaring);
  PPovStream M;
  M.IndentLevel = 1;
  Modifier->ExportPov(M);
  EXPECT_EQ(S.Text(), "  checker\n  -2.000" + M.Text());
}

// Children always appear as normals, then the normal modifier, then the wave modifier, whatever
// the order or position of insertion. The list holds at most three normals.
TEST(NormalListNormalBodyTest, ListLimitsChildrenAndVerbs) {
  std::unique_ptr<PNormalListNormalBody> Body(
      Make<PNormalListNormalBody>(idNormalListNormalBody, "L"));
  PNormalListNormalBody::PInterface &I = Body->Interface();
  EXPECT_EQ(VerbNames(I),
            (std::vector<std::string>{"normal", "-", "normal modifier", "wave modifier"}));
  PNormal *A = BumpyNormal(0.1f, "A");
  // A position past the end is cut back: 4 in an empty list becomes 0.
  EXPECT_EQ(I.CanInsertNormal(4, *A).Index, 0);
  A->Interface().InsertTo(4, I);
  auto *Wave = Make<PWaveModifier>(idWaveModifier, "W");
  // The requested 0 is ignored, since the wave modifier comes after the one normal.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 1);
  I.InsertWaveModifier(0, *Wave);
  auto *Modifier = Make<PNormalModifier>(idNormalModifier, "X");
  // The normal modifier belongs between the normals and the wave modifier, so it gets 1 and pushes
  // the wave modifier to 2.
  EXPECT_EQ(I.CanInsertNormalModifier(0, *Modifier).Index, 1);
  I.InsertNormalModifier(0, *Modifier);
  // Asked about the modifier it already holds, the body answers with its present place instead of
  // irOccupied.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 2);
  PNormal *B = BumpyNormal(0.2f, "B");
  // InsertNormal puts B in front of A, and AddNormal appends C, which gives B, A, C.
  I.InsertNormal(0, *B);
  PNormal *C = BumpyNormal(0.3f, "C");
  Body->AddNormal(C);
  ASSERT_EQ(I.ChildCount(), 5);
  EXPECT_EQ(I.Children(0), B);
  EXPECT_EQ(I.Children(1), A);
  EXPECT_EQ(I.Children(2), C);
  EXPECT_EQ(I.Children(3), Modifier);
  EXPECT_EQ(I.Children(4), Wave);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(5); }), "index out of bounds"));
  // With three normals and both modifiers present, there is no room for another child of any kind.
  for (const char *Verb : {"normal", "normal modifier", "wave modifier"})
    EXPECT_FALSE(I.GetVerbStatus(Verb)) << Verb;

  std::unique_ptr<PNormal> Fourth(BumpyNormal(0.4f, "D"));
  EXPECT_EQ(I.CanInsertNormal(0, *Fourth).Result, irOccupied);
  // A is already in the list, so the full list does not refuse it, unlike Fourth. Position 7 is
  // cut back to 3.
  EXPECT_EQ(I.CanInsertNormal(7, *A).Result, irOk);
  EXPECT_EQ(I.CanInsertNormal(7, *A).Index, 3);
  // The failed check must come before the list takes the normal, because the unique_ptr still owns
  // Fourth.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Body->AddNormal(Fourth.get()); }), "FNormals.Count() < 3"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Body->InsertNormal(1, Fourth.get()); }),
                       "index >= 0 && index <= FNormals.Count() && FNormals.Count() < 3"));
  std::unique_ptr<PNormalModifier> OtherModifier(Make<PNormalModifier>(idNormalModifier));
  EXPECT_EQ(I.CanInsertNormalModifier(0, *OtherModifier).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertNormalModifier(0, *OtherModifier); }),
                       "modifier overwrite attempt"));
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->RemoveNormal(Fourth.get()); }), "bad modifier"));
  // Removing a normal does not delete it, so from here on the test owns A.
  std::unique_ptr<PNormal> Taken(A);
  Body->RemoveNormal(A);
  EXPECT_EQ(A->Parent(), nullptr);
  EXPECT_TRUE(I.GetVerbStatus("normal"));
  // Detaching likewise leaves the modifier to the caller, and the body forgets it.
  std::unique_ptr<PNormalModifier> TakenModifier(Modifier);
  Modifier->Interface().DetachFromParent();
  EXPECT_EQ(Body->NormalModifier(), nullptr);
  // B and C remain and the normal modifier is gone, so the wave modifier moves from 4 to 2.
  EXPECT_EQ(I.Children(2), Wave);
}

TEST(NormalListNormalBodyTest, ChunkByteForByteAndLoad) {
  std::unique_ptr<PNormalListNormalBody> Body(
      Make<PNormalListNormalBody>(idNormalListNormalBody, "L"));
  Body->SetPatternType(PNormalListNormalBody::ptHexagon);
  Body->SetBumpDepth(0.75f);
  Body->AddNormal(BumpyNormal(0.1f));
  // Set before the normal modifier on purpose: the chunk must still store the normal modifier
  // first.
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  Body->SetNormalModifier(Make<PNormalModifier>(idNormalModifier, "X"));
  const std::string Saved = Chunk(*Body);
  // After the name come the pattern (2 for hexagon), the three brick sizes, the mortar, the depth,
  // the number of normals (1), the normals and then the modifiers. Brick values are stored for
  // every pattern.
  EXPECT_EQ(Saved, Framed(idNormalListNormalBody,
                          Text("L") + Int(2) + Float(8) + Float(3) + Float(4.5f) + Float(0.5f) +
                              Float(0.75f) + Int(1) + Chunk(*Body->Normal(0)) +
                              Chunk(*Body->NormalModifier()) + Chunk(*Body->WaveModifier())));
  std::unique_ptr<PNormalListNormalBody> Loaded(
      Make<PNormalListNormalBody>(idNormalListNormalBody));
  Load(*Loaded, Saved);
  EXPECT_EQ(Chunk(*Loaded), Saved);
  EXPECT_EQ(Script(*Loaded), Script(*Body));
  std::unique_ptr<PNormalListNormalBody> Copy(Body->Clone());
  EXPECT_EQ(Chunk(*Copy), Saved);
  // A clone has normals of its own; sharing them would have two bodies delete the same object.
  EXPECT_NE(Copy->Normal(0), Body->Normal(0));
  std::unique_ptr<PNormalListNormalBody> Bad(Make<PNormalListNormalBody>(idNormalListNormalBody));
  // A count of 4 is more than the list can hold, so loading must throw without keeping the normal
  // that follows.
  EXPECT_THROW(Load(*Bad, Framed(idNormalListNormalBody, Text("L") + Int(1) + Float(1) + Float(1) +
                                                             Float(1) + Float(1) + Float(1) +
                                                             Int(4) + Chunk(*Body->Normal(0)))),
               PFilerException);
  EXPECT_EQ(Bad->NormalCount(), 0);
}

// Each kind of body calls the parser method made for it. The normal passes the request to its
// body, the body passes itself to the parser, and the parser's answer comes back unchanged.
TEST(NormalBodiesTest, HandOverToTheParser) {
  const std::pair<std::uint32_t, const char *> Kinds[] = {
      {idNormalListNormalBody, "ParseNormalListNormalBody"},
      {idBlendMapNormalBody, "ParseBlendMapNormalBody"},
      {idBumpMapNormalBody, "ParseBumpMapNormalBody"}};
  for (const auto &Kind : Kinds) {
    SCOPED_TRACE(Kind.second);
    std::unique_ptr<PNormal> Normal(Make<PNormal>(idNormal, "N"));
    // The identifier selects the concrete class; the test handles it through the base class alone.
    auto *Body = Make<PNormalBody>(Kind.first, "B");
    Normal->SetNormalBody(Body);
    RecordingParser Parser;
    Parser.Answer = Normal.get();
    EXPECT_EQ(Normal->Interface().InvokeParserOnNormalBody(Parser), Normal.get());
    ASSERT_EQ(Parser.Calls.size(), 1u);
    EXPECT_EQ(Parser.Calls[0].Operation, Kind.second);
    EXPECT_EQ(Parser.Calls[0].Body, Body);
    // A body may be handed over only together with the normal that holds it, so a foreign parent
    // and a null one both fail a check.
    std::unique_ptr<PNormal> Foreign(Make<PNormal>(idNormal));
    EXPECT_TRUE(
        Mentions(FailedCheckText([&] { Body->Interface().InvokeParser(Foreign.get(), Parser); }),
                 "Owner().Parent() == Parent"));
    EXPECT_TRUE(Mentions(FailedCheckText([&] { Body->Interface().InvokeParser(nullptr, Parser); }),
                         "Parent != NULL"));
  }
}

// The caller owns the map until a body takes it; the same goes for Normals() below.
PSlopeMap *Slopes() {
  auto *Map = Make<PSlopeMap>(idSlopeMap, "S");
  Map->Entries.Add(PSlopeMap::PSlopeMapEntry(0, 0, 1));
  Map->Entries.Add(PSlopeMap::PSlopeMapEntry(1, 1, 0));
  return Map;
}

PNormalMap *Normals() {
  auto *Map = Make<PNormalMap>(idNormalMap, "M");
  Map->AddNormal(BumpyNormal(0.5f));
  return Map;
}

// The two maps share a single place in front of the modifiers, so at most one is present.
TEST(BlendMapNormalBodyTest, MapsExcludeEachOther) {
  std::unique_ptr<PBlendMapNormalBody> Body(Make<PBlendMapNormalBody>(idBlendMapNormalBody, "B"));
  PBlendMapNormalBody::PInterface &I = Body->Interface();
  EXPECT_EQ(VerbNames(I), (std::vector<std::string>{"slope_map", "normal_map", "-",
                                                    "normal modifier", "wave modifier"}));
  auto *Wave = Make<PWaveModifier>(idWaveModifier, "W");
  // The wave modifier is inserted first, at 0. The normal modifier and then the map each go in
  // front of it, which leaves it at 2.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 0);
  I.InsertWaveModifier(0, *Wave);
  auto *Modifier = Make<PNormalModifier>(idNormalModifier, "X");
  EXPECT_EQ(I.CanInsertNormalModifier(0, *Modifier).Index, 0);
  I.InsertNormalModifier(0, *Modifier);
  PNormalMap *Map = Normals();
  EXPECT_EQ(I.CanInsertNormalMap(0, *Map).Index, 0);
  Map->Interface().InsertTo(0, I);
  ASSERT_EQ(I.ChildCount(), 3);
  EXPECT_EQ(I.Children(0), Map);
  EXPECT_EQ(I.Children(1), Modifier);
  EXPECT_EQ(I.Children(2), Wave);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(3); }), "index out of bounds"));
  // One map of either kind fills the shared place, so both verbs are switched off.
  EXPECT_FALSE(I.GetVerbStatus("slope_map"));
  EXPECT_FALSE(I.GetVerbStatus("normal_map"));
  std::unique_ptr<PSlopeMap> Slope(Slopes());
  EXPECT_EQ(I.CanInsertSlopeMap(0, *Slope).Result, irOccupied);
  // A refused insertion must leave the map with its caller, since Slope still owns it.
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertSlopeMap(0, *Slope); }), "modifier overwrite attempt"));
  std::unique_ptr<PNormalModifier> OtherModifier(Make<PNormalModifier>(idNormalModifier));
  EXPECT_EQ(I.CanInsertNormalModifier(0, *OtherModifier).Result, irOccupied);

  // The slope map pushes the normal map out, which is not deleted.
  std::unique_ptr<PNormalMap> Dropped(Map);
  Body->SetSlopeMap(Slope.release());
  EXPECT_EQ(Body->NormalMap(), nullptr);
  EXPECT_EQ(Map->Parent(), nullptr);
  EXPECT_EQ(I.Children(0), Body->SlopeMap());
  // The new map and the normal modifier come first, so the wave modifier keeps index 2.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 2);
  // The same exchange in the other direction: the slope map now falls to the test.
  std::unique_ptr<PSlopeMap> DroppedSlope(Body->SlopeMap());
  Body->SetNormalMap(Dropped.release());
  EXPECT_EQ(Body->SlopeMap(), nullptr);
  EXPECT_EQ(DroppedSlope->Parent(), nullptr);
}

TEST(BlendMapNormalBodyTest, AveragePatternTakesNoSlopeMap) {
  std::unique_ptr<PBlendMapNormalBody> Body(Make<PBlendMapNormalBody>(idBlendMapNormalBody, "B"));
  PBlendMapNormalBody::PInterface &I = Body->Interface();
  Body->Pattern().SetPattern(PNormalPattern::ptAverage);
  std::unique_ptr<PSlopeMap> Slope(Slopes());
  // The place is empty, so the refusal comes from the pattern and not from a map already there.
  EXPECT_EQ(I.CanInsertSlopeMap(0, *Slope).Result, irNotAccepted);
  EXPECT_FALSE(I.GetVerbStatus("slope_map"));
  EXPECT_TRUE(I.GetVerbStatus("normal_map"));
  // The setter ignores the map under this pattern. Passing get() keeps ownership in the
  // unique_ptr, which a release() would have turned into a leak.
  Body->SetSlopeMap(Slope.get());
  EXPECT_EQ(Body->SlopeMap(), nullptr);
  EXPECT_EQ(NormalReportOf(I), std::vector<std::string>{"E average pattern must use a Normal map"});

  std::unique_ptr<PBlendMapNormalBody> Other(Make<PBlendMapNormalBody>(idBlendMapNormalBody, "O"));
  Other->SetSlopeMap(Slopes());
  // The rule also holds the other way round: with a slope map in place, the change to the average
  // pattern is ignored.
  Other->Pattern().SetPattern(PNormalPattern::ptAverage);
  EXPECT_EQ(Other->Pattern().Pattern(), PNormalPattern::ptAgate);

  // A slope map stored after an average pattern is read and freed; what follows is still read.
  std::unique_ptr<PNormalModifier> Modifier(Make<PNormalModifier>(idNormalModifier, "X"));
  Modifier->SetBumpSize(0.25f);
  // Put together by hand, because the setters never let a body hold an average pattern and a slope
  // map at once.
  const std::string Bytes =
      Framed(idBlendMapNormalBody,
             Text("B") + Chunk(Body->Pattern()) + Chunk(*Slope) + Chunk(*Modifier) + Text(""));
  std::unique_ptr<PBlendMapNormalBody> Loaded(Make<PBlendMapNormalBody>(idBlendMapNormalBody));
  Load(*Loaded, Bytes);
  EXPECT_EQ(Loaded->SlopeMap(), nullptr);
  ASSERT_NE(Loaded->NormalModifier(), nullptr);
  // The right bump size shows that the reader consumed the whole slope map and stayed in step.
  EXPECT_FLOAT_EQ(Loaded->NormalModifier()->BumpSize(), 0.25f);
}

// The body refers to a pigment of the scene without owning it. The chunk stores the pigment's
// name, loading looks the name up, and deleting the pigment clears every reference.
TEST(BlendMapNormalBodyTest, ChunkScriptAndReferencedPigment) {
  TestDoubles::TestScene Scene;
  auto *Marble = Make<PPigment>(idPigment, "Marble");
  Scene.Attributes.Pigments.Add(Marble);
  auto *Holder = Make<PNormal>(idNormal, "Veins");
  auto *Body = Make<PBlendMapNormalBody>(idBlendMapNormalBody, "B");
  Holder->SetNormalBody(Body);
  Scene.Attributes.Normals.Add(Holder);
  Body->Pattern().SetPattern(PNormalPattern::ptPigmentPattern);
  Body->Pattern().SetBumpDepth(0.3f);
  EXPECT_EQ(NormalReportOf(Body->Interface()),
            std::vector<std::string>{"E pigment pattern with no pigment given"});
  // The pigment pattern was an error without this; the script below then names the pigment instead
  // of writing it out.
  Body->SetPigment(Marble);
  Body->SetSlopeMap(Slopes());
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  EXPECT_EQ(Script(*Body), "pigment_pattern { Marble }, 0.300\n" + Script(*Body->SlopeMap()) +
                               Script(*Body->WaveModifier()));
  const std::string Saved = Chunk(*Body);
  EXPECT_EQ(Saved, Framed(idBlendMapNormalBody, Text("B") + Chunk(Body->Pattern()) +
                                                    Chunk(*Body->SlopeMap()) +
                                                    Chunk(*Body->WaveModifier()) + Text("Marble")));
  // The holder joins the scene before loading, so that the stored name can be matched with the
  // scene's pigment.
  auto *Second = Make<PNormal>(idNormal, "Second");
  auto *Loaded = Make<PBlendMapNormalBody>(idBlendMapNormalBody);
  Second->SetNormalBody(Loaded);
  Scene.Attributes.Normals.Add(Second);
  Load(*Loaded, Saved);
  EXPECT_EQ(Chunk(*Loaded), Saved);
  EXPECT_EQ(Loaded->Pigment(), Marble);
  // The clone shares the pigment, which belongs to the scene, but gets a slope map of its own.
  std::unique_ptr<PBlendMapNormalBody> Copy(Body->Clone());
  EXPECT_EQ(Copy->Pigment(), Marble);
  EXPECT_NE(Copy->SlopeMap(), Body->SlopeMap());

  std::string Unknown = Saved;
  Unknown.replace(Unknown.size() - 10, 6, "Marblf");
  auto *Third = Make<PBlendMapNormalBody>(idBlendMapNormalBody);
  auto *ThirdHolder = Make<PNormal>(idNormal, "Third");
  ThirdHolder->SetNormalBody(Third);
  Scene.Attributes.Normals.Add(ThirdHolder);
  // A name that the scene does not know fails a check instead of leaving the body silently without
  // its pigment.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Load(*Third, Unknown); }), "FPigment != NULL"));

  // Detached first, so that the scene no longer lists the pigment when it is deleted.
  Marble->Interface().DetachFromParent();
  delete Marble;
  EXPECT_EQ(Body->Pigment(), nullptr);
  EXPECT_EQ(Loaded->Pigment(), nullptr);
  // The clone is in no scene, yet it must be told of the deletion as well, or it would keep a
  // dangling pointer.
  EXPECT_EQ(Copy->Pigment(), nullptr);
  // Without a pigment the body writes the pattern's own text again, followed by the map and the
  // modifier.
  EXPECT_EQ(Script(*Body), PatternScript(Body->Pattern()) + Script(*Body->SlopeMap()) +
                               Script(*Body->WaveModifier()));
}

TEST(BlendMapNormalBodyTest, FileChecksWithAndWithoutAMap) {
  // A missing file must be reported in the same way whether or not the body has a map.
  for (bool WithMap : {false, true}) {
    SCOPED_TRACE(WithMap);
    std::unique_ptr<PBlendMapNormalBody> Body(Make<PBlendMapNormalBody>(idBlendMapNormalBody, "B"));
    if (WithMap)
      Body->SetNormalMap(Normals());
    Body->Pattern().SetPattern(PNormalPattern::ptImage);
    EXPECT_EQ(NormalReportOf(Body->Interface()),
              std::vector<std::string>{"E image pattern with no image file given"});
    Body->Pattern().SetImageFileName("relief.png");
    EXPECT_TRUE(NormalReportOf(Body->Interface()).empty());
    // The image name is still set but does not count here, since the density pattern needs a file
    // of its own.
    Body->Pattern().SetPattern(PNormalPattern::ptDensityFile);
    EXPECT_EQ(NormalReportOf(Body->Interface()),
              std::vector<std::string>{"E density pattern with no density file given"});
    Body->Pattern().SetDensityFileName("smoke.df3");
    PFileDependencyReport Files;
    Body->Interface().LoadFileDependencyReport(Files);
    ASSERT_GE(Files.Count(), 1);
    EXPECT_EQ(Files.Entries()[0].FileName, "smoke.df3");
    EXPECT_EQ(Files.Entries()[0].FileKind, "density data file");
    // Both names are set by now, so the current pattern alone decides which file is reported
    // first.
    Body->Pattern().SetPattern(PNormalPattern::ptImage);
    PFileDependencyReport Images;
    Body->Interface().LoadFileDependencyReport(Images);
    ASSERT_GE(Images.Count(), 1);
    EXPECT_EQ(Images.Entries()[0].FileName, "relief.png");
    EXPECT_EQ(Images.Entries()[0].FileKind, "image file");
  }
}

} // namespace
} // namespace RVL
