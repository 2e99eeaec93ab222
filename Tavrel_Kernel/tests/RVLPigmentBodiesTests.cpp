// The pigment-list and blend-map pigment bodies: script, chunks, limits of the list, the two
// exclusive maps, the referenced pigment, reports and the hand-over to the importer.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentListPigmentBody.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

// What a body's pattern writes on its own.
template <class Pattern> std::string PatternScript(const Pattern &P) {
  // The stream is new for each call, so the text holds just what the pattern wrote. Comparing with
  // this keeps the body tests free of the pattern's own syntax.
  PPovStream S;
  P.ExportPov(S);
  return S.Text();
}

// The caller gets an unowned raw pointer and must hand it to a list, map or scene, or wrap it in a
// unique_ptr. The last two zeros of the colour are the f and t of the rgbft vector in the script.
PPigment *SolidPigment(float R, float G, float B, const std::string &Name = "P") {
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(R, G, B, 0, 0);
  auto *Pigment = Make<PPigment>(idPigment, Name);
  Pigment->SetPigmentBody(Body);
  return Pigment;
}

// The exact text of a SolidPigment inside a body. Its name "P" does not appear, and the block ends
// with a blank line that counts in the string comparisons.
const char *const RedBlock = "pigment {\n  color rgbft <1.000,0.000,0.000,0.000,0.000>\n}\n\n";
const char *const GreenBlock = "pigment {\n  color rgbft <0.000,1.000,0.000,0.000,0.000>\n}\n\n";
const char *const BlueBlock = "pigment {\n  color rgbft <0.000,0.000,1.000,0.000,0.000>\n}\n\n";

// The prefix puts the severity into the text, so a warning that turns into an error fails the
// comparison even when its wording stays the same.
std::vector<std::string> Messages(const PScriptSanityCheckReport &Report) {
  std::vector<std::string> Texts;
  for (const PScriptSanityCheckReportEntry &Entry : Report)
    Texts.push_back(std::string(Entry.IsError ? "E " : "W ") + Entry.Message);
  return Texts;
}

// Builds a new report for each call, so messages of an earlier call cannot mix in. Callers compare
// the whole vector, which fixes the number and order of the messages too.
std::vector<std::string> ReportOf(POptical::PInterface &I) {
  PScriptSanityCheckReport Report;
  I.LoadScriptReport(Report, false);
  return Messages(Report);
}

// One row of the table below. Pigments may be 0 to 3, because the loop takes its colours from an
// array of three rows.
struct ListCase {
  const char *Name;
  PPigmentListPigmentBody::Pattern_Type Pattern;
  int Pigments;
  std::string Script;
  std::vector<std::string> Report;
};

// Checker and brick write at most their first two pigments and hexagon three. A shorter list is
// written as far as it goes, and a count that differs from what the pattern uses is a warning, not
// an error.
TEST(PigmentListPigmentBodyTest, ScriptAndReportByPatternAndCount) {
  // The brick numbers are the values of a new body, since the test sets none. They follow the
  // pigments in the script.
  const std::string Brick = std::string("brick\n") + RedBlock + GreenBlock +
                            "brick_size < 8.000, 3.000, 4.500 >\nmortar 0.500\n";
  // The rows also fix the wording: "1 pigment" is singular, "0 pigments" plural. The last row
  // casts 7, a value outside the named patterns: with two pigments in the list the body still
  // writes nothing and reports nothing.
  const ListCase Cases[] = {
      {"new checker",
       PPigmentListPigmentBody::ptChecker,
       0,
       "checker\n",
       {"W pattern uses 2 pigments but 0 pigments provided"}},
      {"checker of two",
       PPigmentListPigmentBody::ptChecker,
       2,
       std::string("checker\n") + RedBlock + GreenBlock,
       {}},
      {"checker of three writes two",
       PPigmentListPigmentBody::ptChecker,
       3,
       std::string("checker\n") + RedBlock + GreenBlock,
       {"W pattern uses 2 pigments but 3 pigments provided"}},
      {"brick of three",
       PPigmentListPigmentBody::ptBrick,
       3,
       Brick,
       {"W pattern uses 2 pigments but 3 pigments provided"}},
      {"hexagon of one",
       PPigmentListPigmentBody::ptHexagon,
       1,
       std::string("hexagon\n") + RedBlock,
       {"W pattern uses 3 pigments but 1 pigment provided"}},
      {"hexagon of three",
       PPigmentListPigmentBody::ptHexagon,
       3,
       std::string("hexagon\n") + RedBlock + GreenBlock + BlueBlock,
       {}},
      {"damaged pattern", static_cast<PPigmentListPigmentBody::Pattern_Type>(7), 2, "", {}},
  };
  for (const ListCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<PPigmentListPigmentBody> Body(
        Make<PPigmentListPigmentBody>(idPigmentListPigmentBody, "L"));
    Body->SetPatternType(C.Pattern);
    // The rows follow the order of RedBlock, GreenBlock and BlueBlock. With Pigments = 2 the list
    // holds red and green, so the expected script is those two blocks in that order.
    const float Colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < C.Pigments; ++i)
      Body->AddPigment(SolidPigment(Colours[i][0], Colours[i][1], Colours[i][2]));
    EXPECT_EQ(Script(*Body), C.Script);
    EXPECT_EQ(ReportOf(Body->Interface()), C.Report);
  }
}

// A body exported within a declaration must write its pigments as plain blocks. The flag is
// therefore off while the children are written and on again afterwards, because the caller's
// stream is still declaring.
TEST(PigmentListPigmentBodyTest, DeclaringIsClearedForThePigments) {
  std::unique_ptr<PPigmentListPigmentBody> Body(
      Make<PPigmentListPigmentBody>(idPigmentListPigmentBody, "L"));
  Body->AddPigment(SolidPigment(1, 0, 0));
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  PPovStream S;
  S.Declaring = true;
  Body->ExportPov(S);
  EXPECT_TRUE(S.Declaring);
  // RedBlock carries no name, which shows that the flag was off for the pigment. The wave modifier
  // comes last, after the pigments.
  EXPECT_EQ(S.Text(), std::string("checker\n") + RedBlock + Script(*Body->WaveModifier()));
}

// The steps share one list and build on each other: the indices expected further down depend on
// the insertions made before them.
TEST(PigmentListPigmentBodyTest, ListLimitsAndInsertion) {
  std::unique_ptr<PPigmentListPigmentBody> Body(
      Make<PPigmentListPigmentBody>(idPigmentListPigmentBody, "L"));
  PPigmentListPigmentBody::PInterface &I = Body->Interface();
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  // An assertion that stops the test, because the next lines index into the vector.
  ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 3u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "pigment");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Id, idPigment);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Name, "-");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[2].Id, idWaveModifier);

  PPigment *First = SolidPigment(1, 0, 0, "A");
  // An index past the end is brought down to the number of pigments, so 5 becomes 0 in an empty
  // list.
  EXPECT_EQ(I.CanInsertPigment(5, *First).Index, 0);
  First->Interface().InsertTo(5, I);
  auto *Wave = Make<PWaveModifier>(idWaveModifier, "W");
  // The wave modifier sits behind the pigments in the child order. Asked for 0 with one pigment
  // present, it gets index 1.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 1);
  Wave->Interface().InsertTo(0, I);
  PPigment *Second = SolidPigment(0, 1, 0, "B");
  // A negative index is raised to 0.
  EXPECT_EQ(I.CanInsertPigment(-3, *Second).Index, 0);
  I.InsertPigment(0, *Second);
  PPigment *Third = SolidPigment(0, 0, 1, "C");
  // The order after each insertion is A, then B A, then B C A: index 1 places C between the other
  // two and pushes A to 2.
  Body->InsertPigment(1, Third);
  EXPECT_EQ(Body->Pigment(0), Second);
  EXPECT_EQ(Body->Pigment(1), Third);
  EXPECT_EQ(Body->Pigment(2), First);
  // Three pigments and the wave make four children, so index 3 is the wave and 4 is the first
  // index out of range.
  ASSERT_EQ(I.ChildCount(), 4);
  EXPECT_EQ(I.Children(3), Wave);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(4); }), "index out of bounds"));
  // Both verbs are off because nothing more can be added: the list holds its limit of three and
  // the place of the wave is taken.
  EXPECT_FALSE(I.GetVerbStatus("pigment"));
  EXPECT_FALSE(I.GetVerbStatus("wave modifier"));

  // Full: a fourth is refused, a move of one of its own is not.
  std::unique_ptr<PPigment> Fourth(SolidPigment(1, 1, 1, "D"));
  EXPECT_EQ(I.CanInsertPigment(0, *Fourth).Result, irOccupied);
  EXPECT_EQ(I.CanInsertPigment(9, *First).Result, irOk);
  // A already stands at index 2, yet the answer is 3. The limit is the count with A still in the
  // list, not the count after taking it out.
  EXPECT_EQ(I.CanInsertPigment(9, *First).Index, 3);
  // The query above answers with a result code, while the body's own methods fail a check. The
  // expected texts are the check conditions themselves, so rewording a condition breaks these
  // lines.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Body->AddPigment(Fourth.get()); }), "FPigments.Count() < 3"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Body->InsertPigment(0, Fourth.get()); }),
                       "index >= 0 && index <= FPigments.Count() && FPigments.Count() < 3"));
  // The refused calls must not have set a parent, as the unique_ptr still owns the pigment.
  EXPECT_EQ(Fourth->Parent(), nullptr);
  // A pigment that holds the body cannot go into it.
  std::unique_ptr<PPigment> Holder(Make<PPigment>(idPigment, "H"));
  std::unique_ptr<PPigmentListPigmentBody> Inner(
      Make<PPigmentListPigmentBody>(idPigmentListPigmentBody, "I"));
  Holder->SetPigmentBody(Inner.get());
  // Inner is empty, so room is not the reason for the refusal. The result differs from irOccupied
  // because the insertion would close a cycle.
  EXPECT_EQ(Inner->Interface().CanInsertPigment(0, *Holder).Result, irNotAllowed);
  // Takes the body out again, so that Inner's unique_ptr is its one owner when both objects are
  // destroyed.
  Holder->SetPigmentBody(nullptr);

  // Removal hands the pigment back without deleting it.
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->RemovePigment(Fourth.get()); }), "bad modifier"));
  // A null pointer is answered like a pigment that is not in the list, with the same exception.
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->RemovePigment(nullptr); }), "bad modifier"));
  // Taken becomes the owner before the detaching, since the list gives the pigment up without
  // deleting it.
  std::unique_ptr<PPigment> Taken(Third);
  Third->Interface().DetachFromParent();
  EXPECT_EQ(Third->Parent(), nullptr);
  EXPECT_EQ(Body->PigmentCount(), 2);
  // With two pigments left there is room again, and the verb comes back.
  EXPECT_TRUE(I.GetVerbStatus("pigment"));
  Body->RemovePigment(Second);
  std::unique_ptr<PPigment> Kept(Second);
  EXPECT_EQ(Body->PigmentCount(), 1);

  // The colour of the first pigment that has one.
  PModelColor Colour(0.5f);
  // A, the red one, is the pigment left in the list. The starting 0.5 differs from the expected
  // 1.0, so an untouched colour would be noticed.
  EXPECT_TRUE(I.GetColor(Colour));
  EXPECT_FLOAT_EQ(Colour.Red(), 1.0f);
  std::unique_ptr<PPigmentListPigmentBody> Empty(
      Make<PPigmentListPigmentBody>(idPigmentListPigmentBody));
  EXPECT_FALSE(Empty->Interface().GetColor(Colour));
  // This pigment has no body and thus no colour. The search must go past it to the blue one behind
  // it.
  Empty->AddPigment(Make<PPigment>(idPigment, "E"));
  Empty->AddPigment(SolidPigment(0, 0, 1));
  EXPECT_TRUE(Empty->Interface().GetColor(Colour));
  EXPECT_FLOAT_EQ(Colour.Blue(), 1.0f);
}

TEST(PigmentListPigmentBodyTest, ChunkByteForByteAndLoad) {
  std::unique_ptr<PPigmentListPigmentBody> Body(
      Make<PPigmentListPigmentBody>(idPigmentListPigmentBody, "L"));
  Body->SetPatternType(PPigmentListPigmentBody::ptBrick);
  // Zero is not stored: the size is raised to 0.001, which is the first float in the expected
  // bytes below.
  Body->SetBrickSizeX(0);
  Body->SetMortar(0.25f);
  Body->AddPigment(SolidPigment(1, 0, 0));
  Body->AddPigment(SolidPigment(0, 1, 0));
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  const std::string Saved = Chunk(*Body);
  // The order is name, pattern, three brick sizes, mortar, pigment count, the pigments, then the
  // wave modifier. Brick is stored as 0, so renumbering the patterns would change the file format.
  EXPECT_EQ(Saved, Framed(idPigmentListPigmentBody,
                          Text("L") + Int(0) + Float(0.001f) + Float(3) + Float(4.5f) +
                              Float(0.25f) + Int(2) + Chunk(*Body->Pigment(0)) +
                              Chunk(*Body->Pigment(1)) + Chunk(*Body->WaveModifier())));
  std::unique_ptr<PPigmentListPigmentBody> Loaded(
      Make<PPigmentListPigmentBody>(idPigmentListPigmentBody));
  Load(*Loaded, Saved);
  EXPECT_EQ(Chunk(*Loaded), Saved);
  EXPECT_EQ(Script(*Loaded), Script(*Body));
  // Loading must also set the parent of the pigments it makes, which the byte comparison cannot
  // show.
  EXPECT_EQ(Loaded->Pigment(1)->Parent(), Loaded.get());
  std::unique_ptr<PPigmentListPigmentBody> Copy(Body->Clone());
  EXPECT_EQ(Chunk(*Copy), Saved);
  // Equal bytes but different addresses: the copy owns pigments of its own.
  EXPECT_NE(Copy->Pigment(0), Body->Pigment(0));

  // A count the list cannot hold is refused before anything is made.
  for (int Count : {4, -1}) {
    SCOPED_TRACE(Count);
    std::unique_ptr<PPigmentListPigmentBody> Bad(
        Make<PPigmentListPigmentBody>(idPigmentListPigmentBody));
    // The other fields are plain valid values, so the count alone causes the failure. One whole
    // pigment follows it, and the list must still be empty after the exception.
    const std::string Bytes =
        Framed(idPigmentListPigmentBody, Text("L") + Int(1) + Float(1) + Float(1) + Float(1) +
                                             Float(1) + Int(Count) + Chunk(*Body->Pigment(0)));
    EXPECT_THROW(Load(*Bad, Bytes), PFilerException);
    EXPECT_EQ(Bad->PigmentCount(), 0);
  }
}

TEST(PigmentBodiesTest, HandOverToTheParser) {
  // Both kinds of body are made from their ids and used through the base class. The id then
  // selects the parser operation that is expected.
  for (std::uint32_t Id : {idPigmentListPigmentBody, idBlendMapPigmentBody}) {
    SCOPED_TRACE(Id);
    std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment, "P"));
    auto *Body = Make<PPigmentBody>(Id, "B");
    Pigment->SetPigmentBody(Body);
    RecordingParser Parser;
    // The recording parser returns this pointer, so the next check shows that the parser's answer
    // is passed back to the caller.
    Parser.Answer = Pigment.get();
    EXPECT_EQ(Pigment->Interface().InvokeParserOnPigmentBody(Parser), Pigment.get());
    ASSERT_EQ(Parser.Calls.size(), 1u);
    EXPECT_EQ(Parser.Calls[0].Operation, Id == idPigmentListPigmentBody
                                             ? "ParsePigmentListPigmentBody"
                                             : "ParseBlendMapPigmentBody");
    EXPECT_EQ(Parser.Calls[0].Body, Body);
    // A body may be handed over only with the pigment that holds it as parent. A foreign pigment
    // and a null pointer fail two separate checks.
    std::unique_ptr<PPigment> Foreign(Make<PPigment>(idPigment));
    EXPECT_TRUE(
        Mentions(FailedCheckText([&] { Body->Interface().InvokeParser(Foreign.get(), Parser); }),
                 "Owner().Parent() == Parent"));
    EXPECT_TRUE(Mentions(FailedCheckText([&] { Body->Interface().InvokeParser(nullptr, Parser); }),
                         "Parent != NULL"));
  }
}

// The first colour has red 0.5, which differs from the 0.25 the tests start with, so a colour
// taken from the map can be told apart. The caller takes ownership.
PColorMap *TwoColours() {
  auto *Map = Make<PColorMap>(idColorMap, "C");
  Map->Entries.Add(PColorMap::PColorMapEntry(0, PColor(0.5f, 0, 0, 0, 0)));
  Map->Entries.Add(PColorMap::PColorMapEntry(1, PColor(0, 0, 1, 0, 0)));
  return Map;
}

PPigmentMap *OnePigmentMap() {
  auto *Map = Make<PPigmentMap>(idPigmentMap, "M");
  Map->AddPigment(SolidPigment(0, 1, 0));
  return Map;
}

// The two kinds of map share one place in the body. Inserting through the interface refuses to
// fill it twice, whereas the setters replace what is there.
TEST(BlendMapPigmentBodyTest, MapsExcludeEachOther) {
  std::unique_ptr<PBlendMapPigmentBody> Body(
      Make<PBlendMapPigmentBody>(idBlendMapPigmentBody, "B"));
  PBlendMapPigmentBody::PInterface &I = Body->Interface();
  EXPECT_EQ(Script(*Body), PatternScript(Body->Pattern()));
  EXPECT_EQ(I.ChildCount(), 0);
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  std::vector<std::string> Names;
  for (const PVerb &V : Verbs.CustomAttributeVerbs)
    Names.push_back(V.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"color_map", "pigment_map", "-", "wave modifier"}));
  PModelColor Colour(0.25f);
  EXPECT_FALSE(I.GetColor(Colour));

  auto *Wave = Make<PWaveModifier>(idWaveModifier, "W");
  // Without a map the wave is child 0. Once the colour map is in, the map takes index 0 and the
  // wave moves to 1.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 0);
  I.InsertWaveModifier(0, *Wave);
  PColorMap *Colours = TwoColours();
  EXPECT_EQ(I.CanInsertColorMap(0, *Colours).Index, 0);
  Colours->Interface().InsertTo(0, I);
  EXPECT_EQ(Body->ColorMap(), Colours);
  ASSERT_EQ(I.ChildCount(), 2);
  EXPECT_EQ(I.Children(0), Colours);
  EXPECT_EQ(I.Children(1), Wave);
  // Either map blocks both verbs, since a colour map also keeps a pigment map out.
  EXPECT_FALSE(I.GetVerbStatus("pigment_map"));
  EXPECT_FALSE(I.GetVerbStatus("color_map"));
  EXPECT_TRUE(I.GetColor(Colour));
  EXPECT_FLOAT_EQ(Colour.Red(), 0.5f);
  std::unique_ptr<PWaveModifier> OtherWave(Make<PWaveModifier>(idWaveModifier));
  EXPECT_EQ(I.CanInsertWaveModifier(0, *OtherWave).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertWaveModifier(0, *OtherWave); }),
                       "attempt to overwrite attribute modifier"));

  // Another map while one is held: refused.
  std::unique_ptr<PPigmentMap> Pigments(OnePigmentMap());
  std::unique_ptr<PColorMap> OtherColours(TwoColours());
  EXPECT_EQ(I.CanInsertPigmentMap(0, *Pigments).Result, irOccupied);
  EXPECT_EQ(I.CanInsertColorMap(0, *OtherColours).Result, irOccupied);
  // Asking again for the map the body already holds is allowed, unlike any other map.
  EXPECT_EQ(I.CanInsertColorMap(0, *Colours).Result, irOk);
  // The texts tell the cases apart: a map of the other kind gives this one, a second map of the
  // same kind the one below.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertPigmentMap(0, *Pigments); }),
                       "modifier overwrite attempt"));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertColorMap(0, *OtherColours); }),
                       "attempt to overwrite attribute modifier"));

  // The setter swaps the kind of map: the colour map leaves, not deleted.
  std::unique_ptr<PColorMap> DroppedColours(Colours);
  // From here until the colour map returns, the body and the unique_ptr both point to the pigment
  // map. The setter below takes it out of the body again without deleting it.
  Body->SetPigmentMap(Pigments.get());
  EXPECT_EQ(Body->ColorMap(), nullptr);
  EXPECT_EQ(Colours->Parent(), nullptr);
  EXPECT_EQ(I.Children(0), Pigments.get());
  EXPECT_TRUE(I.GetColor(Colour));
  EXPECT_FLOAT_EQ(Colour.Green(), 1.0f);
  Body->SetColorMap(Colours);
  // The body owns the colour map again, so the guard must let go of it or it would be deleted
  // twice.
  DroppedColours.release();
  EXPECT_EQ(Body->PigmentMap(), nullptr);
  EXPECT_EQ(Pigments->Parent(), nullptr);

  // Taken out through the tree.
  std::unique_ptr<PColorMap> Taken(Colours);
  Colours->Interface().DetachFromParent();
  EXPECT_EQ(Body->ColorMap(), nullptr);
  EXPECT_EQ(I.ChildCount(), 1);
  EXPECT_EQ(I.Children(0), Wave);
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 0);
  I.InsertPigmentMap(0, *Pigments);
  // Compares and passes ownership in one step: after the insertion the body owns the map.
  EXPECT_EQ(Body->PigmentMap(), Pigments.release());
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 1);
}

TEST(BlendMapPigmentBodyTest, AveragePatternTakesNoColourMap) {
  std::unique_ptr<PBlendMapPigmentBody> Body(
      Make<PBlendMapPigmentBody>(idBlendMapPigmentBody, "B"));
  PBlendMapPigmentBody::PInterface &I = Body->Interface();
  Body->Pattern().SetPattern(PPigmentPattern::ptAverage);
  std::unique_ptr<PColorMap> Colours(TwoColours());
  EXPECT_EQ(I.CanInsertColorMap(0, *Colours).Result, irNotAccepted);
  EXPECT_FALSE(I.GetVerbStatus("color_map"));
  EXPECT_TRUE(I.GetVerbStatus("pigment_map"));
  // The setter ignores the map without an exception. It gets no parent, so the unique_ptr must
  // keep it, and get() is used here instead of release().
  Body->SetColorMap(Colours.get());
  EXPECT_EQ(Body->ColorMap(), nullptr);
  EXPECT_EQ(Colours->Parent(), nullptr);
  EXPECT_EQ(ReportOf(I), std::vector<std::string>{"E average pattern must use a Pigment map"});

  // The other way round: a body with a colour map keeps its kind.
  std::unique_ptr<PBlendMapPigmentBody> Other(
      Make<PBlendMapPigmentBody>(idBlendMapPigmentBody, "O"));
  Other->SetColorMap(Colours.release());
  Other->Pattern().SetPattern(PPigmentPattern::ptAverage);
  // Agate is the pattern of a new body. The change to average is dropped without an error while a
  // colour map is held, but bozo is accepted.
  EXPECT_EQ(Other->Pattern().Pattern(), PPigmentPattern::ptAgate);
  Other->Pattern().SetPattern(PPigmentPattern::ptBozo);
  EXPECT_EQ(Other->Pattern().Pattern(), PPigmentPattern::ptBozo);

  // A file that holds a colour map after an average pattern: the map is read and freed, and what
  // follows it is still read.
  std::unique_ptr<PBlendMapPigmentBody> Source(
      Make<PBlendMapPigmentBody>(idBlendMapPigmentBody, "B"));
  Source->Pattern().SetPattern(PPigmentPattern::ptAverage);
  std::unique_ptr<PColorMap> Stray(TwoColours());
  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  Wave->SetWaveForm(PWaveModifier::wfSineWave);
  // Puts together a file that the setters would not allow. The pattern stands before the map, so
  // the body is already average when the colour map is read. The empty text at the end is the name
  // of the referenced pigment.
  const std::string Bytes =
      Framed(idBlendMapPigmentBody,
             Text("B") + Chunk(Source->Pattern()) + Chunk(*Stray) + Chunk(*Wave) + Text(""));
  std::unique_ptr<PBlendMapPigmentBody> Loaded(Make<PBlendMapPigmentBody>(idBlendMapPigmentBody));
  Load(*Loaded, Bytes);
  EXPECT_EQ(Loaded->ColorMap(), nullptr);
  // The wave lies behind the dropped map in the file. Finding it with its sine form shows that the
  // reading went on at the right position.
  ASSERT_NE(Loaded->WaveModifier(), nullptr);
  EXPECT_EQ(Loaded->WaveModifier()->WaveForm(), PWaveModifier::wfSineWave);
}

TEST(BlendMapPigmentBodyTest, ChunkByteForByteAndScript) {
  std::unique_ptr<PBlendMapPigmentBody> Body(
      Make<PBlendMapPigmentBody>(idBlendMapPigmentBody, "B"));
  Body->Pattern().SetPattern(PPigmentPattern::ptBozo);
  Body->SetColorMap(TwoColours());
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  const std::string Saved = Chunk(*Body);
  // The order is name, pattern, map, wave modifier and the name of the referenced pigment, which
  // is empty when there is none.
  EXPECT_EQ(Saved, Framed(idBlendMapPigmentBody, Text("B") + Chunk(Body->Pattern()) +
                                                     Chunk(*Body->ColorMap()) +
                                                     Chunk(*Body->WaveModifier()) + Text("")));
  PPovStream S;
  S.Declaring = true;
  Body->ExportPov(S);
  EXPECT_TRUE(S.Declaring);
  EXPECT_EQ(S.Text(), "bozo\n" + Script(*Body->ColorMap()) + Script(*Body->WaveModifier()));
  EXPECT_EQ(Script(*Body->ColorMap()),
            "color_map {\n  [0.000 rgbft <0.500,0.000,0.000,0.000,0.000>]\n"
            "  [1.000 rgbft <0.000,0.000,1.000,0.000,0.000>]\n}\n\n");
  std::unique_ptr<PBlendMapPigmentBody> Loaded(Make<PBlendMapPigmentBody>(idBlendMapPigmentBody));
  Load(*Loaded, Saved);
  EXPECT_EQ(Chunk(*Loaded), Saved);
  // The pattern is part of the body and refers back to it. After loading or cloning, that
  // reference must name the new body, not the source.
  EXPECT_EQ(&Loaded->Pattern().Owner(), Loaded.get());

  // A pigment map instead, and the copy keeps it deep.
  std::unique_ptr<PColorMap> Dropped(Body->ColorMap());
  // Dropped already holds the colour map, because the setter pushes it out without deleting it.
  Body->SetPigmentMap(OnePigmentMap());
  EXPECT_EQ(Body->ColorMap(), nullptr);
  std::unique_ptr<PBlendMapPigmentBody> Copy(Body->Clone());
  EXPECT_NE(Copy->PigmentMap(), Body->PigmentMap());
  EXPECT_EQ(&Copy->Pattern().Owner(), Copy.get());
  EXPECT_EQ(Chunk(*Copy), Chunk(*Body));
  EXPECT_EQ(Chunk(*Body), Framed(idBlendMapPigmentBody,
                                 Text("B") + Chunk(Body->Pattern()) + Chunk(*Body->PigmentMap()) +
                                     Chunk(*Body->WaveModifier()) + Text("")));
  std::unique_ptr<PBlendMapPigmentBody> Reloaded(Make<PBlendMapPigmentBody>(idBlendMapPigmentBody));
  Load(*Reloaded, Chunk(*Body));
  EXPECT_NE(Reloaded->PigmentMap(), nullptr);
  EXPECT_EQ(Chunk(*Reloaded), Chunk(*Body));
}

// The reference is saved as a name and looked up in the scene on loading. The pigments are
// therefore added to the scene, and a body is put into a pigment there before it is loaded.
TEST(BlendMapPigmentBodyTest, PigmentPatternRefersToANamedPigment) {
  TestDoubles::TestScene Scene;
  PPigment *Marble = SolidPigment(1, 1, 1, "Marble");
  Scene.Attributes.Pigments.Add(Marble);
  PPigment *Holder = Make<PPigment>(idPigment, "Veined");
  auto *Body = Make<PBlendMapPigmentBody>(idBlendMapPigmentBody, "B");
  Holder->SetPigmentBody(Body);
  Scene.Attributes.Pigments.Add(Holder);
  Body->Pattern().SetPattern(PPigmentPattern::ptPigmentPattern);
  EXPECT_EQ(ReportOf(Body->Interface()),
            std::vector<std::string>{"W pigment pattern with no pigment given"});
  Body->SetPigment(Marble);
  // The holder answers for its body's reference. This is what lets the dependency check further
  // down find the cycle.
  EXPECT_TRUE(Holder->RefersTo(Marble));
  EXPECT_TRUE(ReportOf(Body->Interface()).empty());
  Body->SetColorMap(TwoColours());
  EXPECT_EQ(Script(*Body), "pigment_pattern { Marble }\n" + Script(*Body->ColorMap()));
  const std::string Saved = Chunk(*Body);
  // The last 14 bytes are a length of 4 bytes, the 6 letters of "Marble" and the 4 closing bytes
  // of the chunk.
  EXPECT_EQ(Saved.substr(Saved.size() - 14), Text("Marble") + "\xFF\xFF\xFF\xFF");

  // A pigment that refers to the holder cannot become its pattern's pigment.
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->SetPigment(Holder); }),
                       "bad optical subject - Dependency violation"));
  EXPECT_EQ(Body->Pigment(), Marble);

  // Read back into a body of the same scene; a name the scene lacks fails.
  PPigment *Second = Make<PPigment>(idPigment, "Second");
  auto *Loaded = Make<PBlendMapPigmentBody>(idBlendMapPigmentBody);
  Second->SetPigmentBody(Loaded);
  Scene.Attributes.Pigments.Add(Second);
  Load(*Loaded, Saved);
  EXPECT_EQ(Loaded->Pigment(), Marble);
  std::string Unknown = Saved;
  // The name starts 4 + 6 = 10 bytes before the end. The new name also has six letters, so the
  // stored lengths stay right and the lookup alone fails.
  Unknown.replace(Unknown.size() - 4 - 6, 6, "Marblf");
  auto *Third = Make<PBlendMapPigmentBody>(idBlendMapPigmentBody);
  PPigment *ThirdHolder = Make<PPigment>(idPigment, "ThirdHolder");
  ThirdHolder->SetPigmentBody(Third);
  Scene.Attributes.Pigments.Add(ThirdHolder);
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Load(*Third, Unknown); }), "FPigment != NULL"));

  // Deleting the pigment clears every reference; the pattern then writes itself.
  std::unique_ptr<PBlendMapPigmentBody> Copy(Body->Clone());
  // The copy belongs to no pigment and is not in the scene, yet it takes over the reference and
  // must be told of the deletion too.
  EXPECT_EQ(Copy->Pigment(), Marble);
  // Taken out of the scene's list first, so that the scene does not keep a pointer to the deleted
  // pigment.
  Marble->Interface().DetachFromParent();
  delete Marble;
  EXPECT_EQ(Body->Pigment(), nullptr);
  EXPECT_EQ(Loaded->Pigment(), nullptr);
  EXPECT_EQ(Copy->Pigment(), nullptr);
  EXPECT_EQ(Script(*Body), PatternScript(Body->Pattern()) + Script(*Body->ColorMap()));
  // The name is now empty: 4 bytes for its length and 4 closing bytes make the 8 compared.
  EXPECT_EQ(Chunk(*Body).substr(Chunk(*Body).size() - 8), Text("") + "\xFF\xFF\xFF\xFF");
}

// A pattern that needs a file but has no name for it is an error, with or without a map. The
// dependency list names a file only if the current pattern uses it.
TEST(BlendMapPigmentBodyTest, FileChecksWithAndWithoutAMap) {
  struct FileCase {
    const char *Name;
    PPigmentPattern::Pattern_Type Kind;
    std::string ImageFile, DensityFile;
    bool WithMap;
    std::vector<std::string> Report;
    std::vector<std::string> Files;
  };
  // The density row without a map has an empty report, so a missing map is not reported here. The
  // bozo row has both names set and must list neither.
  const FileCase Cases[] = {
      {"image without name",
       PPigmentPattern::ptImage,
       "",
       "",
       false,
       {"E image pattern with no image file given"},
       {}},
      {"image without name, with a map",
       PPigmentPattern::ptImage,
       "",
       "",
       true,
       {"E image pattern with no image file given"},
       {}},
      {"image with a map",
       PPigmentPattern::ptImage,
       "tiles.png",
       "",
       true,
       {},
       {"image file tiles.png"}},
      {"density file without name, with a map",
       PPigmentPattern::ptDensityFile,
       "",
       "",
       true,
       {"E density pattern with no density file given"},
       {}},
      {"density file",
       PPigmentPattern::ptDensityFile,
       "",
       "cloud.df3",
       false,
       {},
       {"density data file cloud.df3"}},
      {"other kinds name no file",
       PPigmentPattern::ptBozo,
       "tiles.png",
       "cloud.df3",
       false,
       {},
       {}},
  };
  for (const FileCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<PBlendMapPigmentBody> Body(
        Make<PBlendMapPigmentBody>(idBlendMapPigmentBody, "B"));
    Body->Pattern().SetPattern(C.Kind);
    // Both names are set whatever the kind, so the body has to choose by its pattern and not by
    // which name is filled.
    Body->Pattern().SetImageFileName(C.ImageFile);
    Body->Pattern().SetDensityFileName(C.DensityFile);
    if (C.WithMap)
      Body->SetColorMap(TwoColours());
    EXPECT_EQ(ReportOf(Body->Interface()), C.Report);
    PFileDependencyReport Files;
    Body->Interface().LoadFileDependencyReport(Files);
    std::vector<std::string> Listed;
    for (const PFileDependencyReportEntry &Entry : Files) {
      Listed.push_back(Entry.FileKind + " " + Entry.FileName);
      // The entry points to the body, not to the pattern inside it that holds the file name.
      EXPECT_EQ(Entry.Item, Body.get());
    }
    EXPECT_EQ(Listed, C.Files);
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
