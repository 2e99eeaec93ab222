// The density-list density body: script per pattern, chunks without a name, the count report
// (errors and the left-over third density's warning), insertion, verbs, copy and importer call.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityListDensityBody.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

PDensityListDensityBody *NewList(const std::string &Name = "L") {
  return Make<PDensityListDensityBody>(idDensityListDensityBody, Name);
}

// A density of one solid value.
PDensity *ConstantDensity(float Value, const std::string &Name = "D") {
  // The colour constructor with one value sets the five components alike, so 0.25 exports as rgbft
  // with five times 0.250. That makes the densities of a list easy to tell apart.
  auto *Body = Make<PSolidColorDensityBody>(idSolidColorDensityBody, "S");
  Body->Color = PColor(Value);
  auto *Density = Make<PDensity>(idDensity, Name);
  Density->SetDensityBody(Body);
  return Density;
}

// Densities get the values 0.25, 0.5 and 0.75 in order, so a swapped or dropped one shows in text
// and chunks. Counts up to 3 are valid, since the list refuses a fourth. The caller takes charge
// of the returned list.
PDensityListDensityBody *Filled(int Count) {
  PDensityListDensityBody *List = NewList();
  for (int i = 0; i < Count; ++i)
    List->AddDensity(ConstantDensity(0.25f * (i + 1)));
  return List;
}

// The indent level is a parameter so that a density can be exported by itself just as it appears
// within the list's text.
std::string DensityListDensityBodyAt(const PItem &Item, int Level) {
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  return S.Text();
}

TEST(DensityListDensityBodyTest, ScriptOfEachPattern) {
  // Count is the number of densities held and Written the number expected in the script. A checker
  // with three holds them all but writes two, and a pattern value outside the enumeration writes
  // nothing. The tail is filled for brick alone, which adds its size and mortar after the
  // densities.
  const struct {
    const char *Name;
    PDensityListDensityBody::Pattern_Type Pattern;
    int Count;
    int Written;
    const char *Head;
    const char *Tail;
  } Cases[] = {
      {"new checker", PDensityListDensityBody::ptChecker, 0, 0, "checker\n", ""},
      {"brick", PDensityListDensityBody::ptBrick, 2, 2, "brick\n",
       "brick_size < 8.000, 3.000, 4.500 >\nmortar 0.500\n"},
      {"checker with a third", PDensityListDensityBody::ptChecker, 3, 2, "checker\n", ""},
      {"hexagon", PDensityListDensityBody::ptHexagon, 3, 3, "hexagon\n", ""},
      {"unknown pattern", static_cast<PDensityListDensityBody::Pattern_Type>(3), 2, 0, "", ""},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<PDensityListDensityBody> List(Filled(C.Count));
    List->SetPatternType(C.Pattern);
    std::string Expected = C.Head;
    for (int i = 0; i < C.Written; ++i)
      Expected += DensityListDensityBodyAt(*List->Density(i), 0);
    // The expected text is put together from the densities' own exports, so this checks order and
    // number and not the form of a density.
    EXPECT_EQ(Script(*List), Expected + C.Tail);
    PPovStream S;
    S.Declaring = true;
    List->ExportPov(S);
    EXPECT_EQ(S.Text(), Expected + C.Tail);
    // The declaring flag must be back on after the export, although the densities inside were
    // written without declarations.
    EXPECT_TRUE(S.Declaring);
  }
  // A density written inside the list is never a declaration, even of a named-looking one.
  std::unique_ptr<PDensityListDensityBody> Pair(Filled(2));
  EXPECT_TRUE(Mentions(Script(*Pair), "density {\n  color rgbft <0.250,0.250,0.250,0.250,0.250>"));
  // The wave modifier comes after the densities in the script, as it does in the chunk.
  Pair->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  EXPECT_EQ(Script(*Pair), "checker\n" + DensityListDensityBodyAt(*Pair->Density(0), 0) +
                               DensityListDensityBodyAt(*Pair->Density(1), 0) +
                               Script(*Pair->WaveModifier()));
}

TEST(DensityListDensityBodyTest, ChunksHoldNoName) {
  std::unique_ptr<PDensityListDensityBody> Empty(NewList("L"));
  // The fixed part of the body: the pattern, three brick sizes and the mortar. It is written for a
  // checker too, and the density count follows it.
  const std::string Defaults = Int(1) + Float(8) + Float(3) + Float(4.5f) + Float(0.5f);
  EXPECT_EQ(Chunk(*Empty), Framed(idDensityListDensityBody, Defaults + Int(0)));

  std::unique_ptr<PDensityListDensityBody> Full(Filled(3));
  Full->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  // The new list is a checker, which writes two densities in the script, yet the chunk holds all
  // three, so the left-over one is not lost on saving.
  const std::string Expected =
      Framed(idDensityListDensityBody, Defaults + Int(3) + Chunk(*Full->Density(0)) +
                                           Chunk(*Full->Density(1)) + Chunk(*Full->Density(2)) +
                                           Chunk(*Full->WaveModifier()));
  EXPECT_EQ(Chunk(*Full), Expected);
  std::unique_ptr<PDensityListDensityBody> Loaded(NewList("X"));
  Load(*Loaded, Expected);
  EXPECT_EQ(Chunk(*Loaded), Expected);
  // Loaded densities must be given the list as their parent, just like those added by hand.
  EXPECT_EQ(Loaded->Density(2)->Parent(), Loaded.get());

  // Stored values are taken as they stand; a fourth density fails its check, keeping three.
  std::unique_ptr<PDensityListDensityBody> Raw(NewList("X"));
  Load(*Raw, Framed(idDensityListDensityBody,
                    Int(0) + Float(0) + Float(1) + Float(1) + Float(0) + Int(0)));
  EXPECT_EQ(Raw->BrickSizeX(), 0.0f);
  EXPECT_EQ(Raw->Mortar(), 0.0f);
  // The setters raise values that are too small to 0.001, here 0 and -2, whereas loading kept the
  // zeros above.
  Raw->SetBrickSizeX(0);
  Raw->SetMortar(-2);
  EXPECT_EQ(Raw->BrickSizeX(), 0.001f);
  EXPECT_EQ(Raw->Mortar(), 0.001f);
  std::unique_ptr<PDensity> One(ConstantDensity(1));
  std::unique_ptr<PDensityListDensityBody> Four(NewList("X"));
  // The failure text quotes the checked condition, so changing that condition in the list breaks
  // this expectation.
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Load(*Four, Framed(idDensityListDensityBody,
                                            Defaults + Int(4) + Chunk(*One) + Chunk(*One) +
                                                Chunk(*One) + Chunk(*One)));
                       }),
                       "FDensities.Count() < 3"));
  // The first three densities were added before the fourth failed: loading is not rolled back.
  EXPECT_EQ(Four->DensityCount(), 3);
}

TEST(DensityListDensityBodyTest, CountReport) {
  // Too few densities is an error, too many a mere warning, and a null message means that no entry
  // is expected. The wording follows the number: "1 density" but "0 densities".
  const struct {
    PDensityListDensityBody::Pattern_Type Pattern;
    int Count;
    const char *Message;
    bool IsError;
  } Cases[] = {
      {PDensityListDensityBody::ptChecker, 0, "pattern uses 2 densities but 0 densities provided",
       true},
      {PDensityListDensityBody::ptChecker, 1, "pattern uses 2 densities but 1 density provided",
       true},
      {PDensityListDensityBody::ptBrick, 2, nullptr, false},
      {PDensityListDensityBody::ptChecker, 3, "pattern uses 2 densities but 3 densities provided",
       false},
      {PDensityListDensityBody::ptHexagon, 2, "pattern uses 3 densities but 2 densities provided",
       true},
      {PDensityListDensityBody::ptHexagon, 3, nullptr, false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Pattern) + "/" + std::to_string(C.Count));
    std::unique_ptr<PDensity> Owner(Make<PDensity>(idDensity, "O"));
    // The plain pointer is fine here because the owner takes the list over on the next line, and
    // the list is still needed to set the pattern and compare entries.
    PDensityListDensityBody *List = Filled(C.Count);
    Owner->SetDensityBody(List);
    List->SetPatternType(C.Pattern);
    PScriptSanityCheckReport Report;
    Owner->Interface().LoadScriptReport(Report, true);
    if (C.Message == nullptr) {
      EXPECT_EQ(Report.Count(), 0);
      continue;
    }
    // The entry is read by index below, so the test stops here if it is absent.
    ASSERT_EQ(Report.Count(), 1);
    EXPECT_EQ(Report.Entries()[0].Message, C.Message);
    EXPECT_EQ(Report.Entries()[0].IsError, C.IsError);
    // The entry names the list as the item at fault and the density that owns it as the attribute.
    EXPECT_EQ(Report.Entries()[0].Item, List);
    EXPECT_EQ(Report.Entries()[0].Attribute, Owner.get());
  }
  // Then each density reports: one without a body warns.
  std::unique_ptr<PDensity> Owner(Make<PDensity>(idDensity, "O"));
  PDensityListDensityBody *List = Filled(1);
  Owner->SetDensityBody(List);
  // This second density completes the checker's pair, so the count check is silent and the single
  // entry comes from the density without a body.
  List->AddDensity(Make<PDensity>(idDensity, "Empty"));
  PScriptSanityCheckReport Report;
  List->Interface().LoadScriptReport(Report, true);
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no density given");
}

TEST(DensityListDensityBodyTest, InsertionChildrenVerbsCopyAndParser) {
  std::unique_ptr<PDensity> Owner(Make<PDensity>(idDensity, "O"));
  PDensityListDensityBody *List = Filled(2);
  Owner->SetDensityBody(List);
  PDensityListDensityBody::PInterface &I = List->Interface();
  std::unique_ptr<PDensity> Third(ConstantDensity(0.5f, "Third"));
  // A wished index is brought into range: with two densities 9 becomes 2, the end, and -1 becomes
  // 0.
  EXPECT_EQ(I.CanInsertDensity(9, *Third).Index, 2);
  EXPECT_EQ(I.CanInsertDensity(-1, *Third).Index, 0);
  Third->Interface().InsertTo(1, I);
  // The list now holds the third density, so the smart pointer gives it up; otherwise it would be
  // deleted twice.
  EXPECT_EQ(List->Density(1), Third.release());
  std::unique_ptr<PDensity> Foreign(ConstantDensity(1, "F"));
  // With three densities a foreign one is refused, but one that is already in the list is
  // accepted, since moving it does not raise the count.
  EXPECT_EQ(I.CanInsertDensity(0, *Foreign).Result, irOccupied);
  EXPECT_EQ(I.CanInsertDensity(0, *List->Density(2)).Result, irOk);
  EXPECT_TRUE(Mentions(FailedCheckText([&] { List->AddDensity(Foreign.get()); }),
                       "FDensities.Count() < 3"));
  // Both ways of adding are refused by a check, so the foreign density stays with its smart
  // pointer. The index 0 is valid here, so the full list is what fails the condition.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { List->InsertDensity(0, Foreign.get()); }),
                       "index >= 0 && index <= FDensities.Count() && FDensities.Count() < 3"));

  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  // The wave modifier's place is after the densities: asked for 0, it is offered 3.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 3);
  I.InsertWaveModifier(0, *Wave);
  // Released only after the insertion has succeeded; a throw before that would still leave the
  // smart pointer in charge.
  PWaveModifier *Held = Wave.release();
  std::unique_ptr<PWaveModifier> Second(Make<PWaveModifier>(idWaveModifier, "V"));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertWaveModifier(0, *Second); }),
                       "modifier overwrite attempt"));
  // Three densities plus the wave modifier make four children, with valid indices 0 to 3.
  ASSERT_EQ(I.ChildCount(), 4);
  EXPECT_EQ(I.Children(3), Held);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(4); }), "index out of bounds"));

  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  std::vector<std::string> Names;
  for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
    Names.push_back(Verb.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"density", "-", "wave modifier"}));
  EXPECT_EQ(Verbs.GetCustomAttributeId("density"), 0x70250000u);
  // Both verbs are off because the three density places and the single modifier place are taken.
  EXPECT_FALSE(I.GetVerbStatus("density"));
  EXPECT_FALSE(I.GetVerbStatus("wave modifier"));

  std::unique_ptr<PDensityListDensityBody> Copy(List->Clone());
  // The saved bytes are kept as a snapshot, to be compared again after the original has lost a
  // density.
  const std::string Saved = Chunk(*Copy);
  EXPECT_EQ(Saved, Chunk(*List));
  EXPECT_NE(Copy->Density(0), List->Density(0));

  PDensity *First = List->Density(0);
  List->RemoveDensity(First);
  EXPECT_EQ(First->Parent(), nullptr);
  // The density has already left the list, so removing it again throws, and a null pointer gets
  // the same answer.
  EXPECT_TRUE(Mentions(ThrownText([&] { List->RemoveDensity(First); }), "bad modifier"));
  EXPECT_TRUE(Mentions(ThrownText([&] { List->RemoveDensity(nullptr); }), "bad modifier"));
  // Removal hands the density back without deleting it, so it is deleted here, after the last use
  // of its pointer.
  delete First;
  // Going from three densities to two frees a place and turns the verb on again.
  EXPECT_TRUE(I.GetVerbStatus("density"));
  EXPECT_EQ(Chunk(*Copy), Saved);

  RecordingParser Parser;
  Parser.Answer = Owner.get();
  // The call starts at the owning density, which passes itself on as parent; the body then picks
  // the parser operation for its own type. The parser's answer must come back unchanged.
  EXPECT_EQ(Owner->Interface().InvokeParserOnDensityBody(Parser), Owner.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseDensityListDensityBody");
  EXPECT_EQ(Parser.Calls[0].Body, List);
  // Called directly on the body, the parent has to be given; null fails the check.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { I.InvokeParser(nullptr, Parser); }), "Parent != NULL"));
}

} // namespace
} // namespace RVL
