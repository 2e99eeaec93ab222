// The density attribute: script, chunks (the old blend-map body id included), children and
// insertion, verbs, reports and the hand-over to the importer.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensity.h"

#include "Tavrel_Kernel/tests/RVLBodyTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

// The result is a bare pointer, so each caller must wrap it in a unique_ptr or hand it to an
// owner.
PDensity *NewDensity(const std::string &Name = "D") { return Make<PDensity>(idDensity, Name); }

// Exports an item as if nested at the given level, so a child's text can be spliced into the text
// expected of its parent.
std::string DensityAt(const PItem &Item, int Level) {
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  return S.Text();
}

// Reads one chunk as a file of that version holds it.
void LoadVersion(PPersistent &Item, const std::string &Bytes, unsigned int Version) {
  std::istringstream In(Bytes, std::ios::binary);
  PFiler Filer;
  // The version has to be known before the read, because it decides which body ids a density
  // accepts.
  Filer.SetFileVersion(Version);
  Filer.SetInputStream(&In);
  try {
    Filer >> Item;
  } catch (...) {
    // The stream is detached on both ways out, and the rethrow lets the caller examine the
    // failure.
    Filer.SetInputStream(nullptr);
    throw;
  }
  Filer.SetInputStream(nullptr);
}

// A density with a body, a turbulence and two warps.
PDensity *FullDensity() {
  PDensity *Density = NewDensity("Full");
  Density->SetDensityBody(NewDensityBody());
  Density->SetTurbulence(Make<PTurbulence>(idTurbulence, "U"));
  // The order of the two calls fixes the indices the tests rely on: the repeat is modifier 0, the
  // black hole modifier 1.
  Density->AddPatternModifier(Make<PWarpRepeat>(idWarpRepeat, "R"));
  Density->AddPatternModifier(Make<PWarpBlackHole>(idWarpBlackHole, "H"));
  return Density;
}

TEST(DensityTest, ScriptAndReport) {
  std::unique_ptr<PDensity> Empty(NewDensity());
  EXPECT_EQ(Script(*Empty), "density {\n}\n\n");
  PScriptSanityCheckReport Report;
  Empty->Interface().LoadScriptReport(Report, false);
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no density given");
  // A missing body is reported as a warning, not an error: an empty density still exports as a
  // valid empty block.
  EXPECT_FALSE(Report.Entries()[0].IsError);
  EXPECT_EQ(Report.Entries()[0].Item, Empty.get());

  // Body, turbulence, then the modifiers, unlike the file's order.
  std::unique_ptr<PDensity> Full(FullDensity());
  // The children's texts come from exporting each alone at level 1, so this pins their order and
  // nesting while only the body's line is spelled out.
  EXPECT_EQ(Script(*Full), "density {\n  color rgbft <0.000,0.000,0.000,0.000,0.000>\n" +
                               DensityAt(*Full->Turbulence(), 1) +
                               DensityAt(*Full->PatternModifier(0), 1) +
                               DensityAt(*Full->PatternModifier(1), 1) + "}\n\n");
  PScriptSanityCheckReport Quiet;
  Full->Interface().LoadScriptReport(Quiet, false);
  EXPECT_EQ(Quiet.Count(), 0);

  // A named density is declared, without its name in the block.
  TestDoubles::TestScene Scene;
  PDensity *Named = NewDensity("Smoke");
  Scene.Attributes.Densities.Add(Named);
  PPovStream S;
  S.Declaring = true;
  Named->ExportPov(S);
  EXPECT_EQ(S.Text(), "#declare Smoke =\ndensity {\n}\n\n");
}

TEST(DensityTest, ChunksByteForByte) {
  std::unique_ptr<PDensity> Empty(NewDensity("E"));
  // An absent body or turbulence leaves no placeholder: after the name comes just the modifier
  // count, 0.
  EXPECT_EQ(Chunk(*Empty), Framed(idDensity, Text("E") + Int(0)));

  std::unique_ptr<PDensity> Full(FullDensity());
  // The bodies' own bytes: the name, then the colour; the blend map's pattern and pigment name.
  const std::string Solid = Framed(idSolidColorDensityBody, Text("B") + ColorChunk(0, 0, 0, 0, 0));
  std::unique_ptr<PBlendMapDensityBody> Blend(
      Make<PBlendMapDensityBody>(idBlendMapDensityBody, "B"));
  const std::string BlendBody = Chunk(*Blend);
  // Only the leading four bytes, the little-endian id, are swapped; the rest of the body chunk
  // stays as saved today.
  const std::string OldBlend = Le<std::uint32_t>(0x70340000) + BlendBody.substr(4);
  // File order is name, body, count, modifiers, turbulence. The count covers the modifiers alone,
  // so it is 2 although three chunks follow it.
  auto Expected = [&](const std::string &BodyChunk, int Count) {
    return Framed(idDensity, Text("Full") + BodyChunk + Int(Count) +
                                 Chunk(*Full->PatternModifier(0)) +
                                 Chunk(*Full->PatternModifier(1)) + Chunk(*Full->Turbulence()));
  };
  EXPECT_EQ(Chunk(*Full), Expected(Solid, 2));
  // The target starts with another name, so equal bytes after loading also prove that the stored
  // name replaced it.
  std::unique_ptr<PDensity> Loaded(NewDensity("X"));
  Load(*Loaded, Expected(Solid, 2));
  EXPECT_EQ(Chunk(*Loaded), Expected(Solid, 2));
  EXPECT_EQ(Loaded->DensityBody()->Parent(), Loaded.get());

  // Files before 10181 stored the blend-map density body under the id 0x70340000.
  std::unique_ptr<PDensity> Old(NewDensity("X"));
  LoadVersion(*Old, Expected(OldBlend, 2), 10180);
  ASSERT_NE(Old->DensityBody(), nullptr);
  EXPECT_EQ(Old->DensityBody()->Identifier(), idBlendMapDensityBody);
  // Saving again writes the current id, so an old file is converted by loading and saving it.
  EXPECT_EQ(Chunk(*Old), Expected(BlendBody, 2));
  // From 10181 on that id is no density body: the body is not read and the count check fails.
  std::unique_ptr<PDensity> New(NewDensity("X"));
  EXPECT_FALSE(Mentions(ThrownText([&] { LoadVersion(*New, Expected(OldBlend, 2), 10181); }),
                        "<nothing thrown>"));
  // The failed load leaves the density without a body rather than with a half-read one.
  EXPECT_EQ(New->DensityBody(), nullptr);

  // Three modifier chunks for a stored count of 2: all are read, then the check fails.
  std::unique_ptr<PDensity> Three(NewDensity("X"));
  const std::string Extra =
      Framed(idDensity, Text("Full") + Int(2) + Chunk(*Full->PatternModifier(0)) +
                            Chunk(*Full->PatternModifier(1)) + Chunk(*Full->PatternModifier(1)));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Load(*Three, Extra); }), "FModifiers.Count() == c"));
  // The failed check does not roll back: the modifiers already read stay in the density.
  EXPECT_EQ(Three->PatternModifierCount(), 3);
}

TEST(DensityTest, ChildrenInsertionVerbsAndCopy) {
  std::unique_ptr<PDensity> Density(FullDensity());
  PDensity::PInterface &I = Density->Interface();
  // Children are numbered body, turbulence, then modifiers, so with two modifiers the valid
  // indices are 0 to 3.
  ASSERT_EQ(I.ChildCount(), 4);
  EXPECT_EQ(I.Children(0), Density->DensityBody());
  EXPECT_EQ(I.Children(1), Density->Turbulence());
  EXPECT_EQ(I.Children(3), Density->PatternModifier(1));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(4); }), "index out of bounds"));
  std::unique_ptr<PPatternTransform> Transform(Make<PPatternTransform>(idPatternTransform, "T"));
  // A modifier cannot go before the body and turbulence, so 0 is raised to 2; 10 is lowered to 4,
  // the end of the list.
  EXPECT_EQ(I.CanInsertPatternTransform(0, *Transform).Index, 2);
  EXPECT_EQ(I.CanInsertPatternTransform(10, *Transform).Index, 4);
  Transform->Interface().InsertTo(3, I);
  // Child index 3 less the two leading children is modifier index 1. The density owns the
  // transform now, so the unique_ptr must let go of it.
  EXPECT_EQ(Density->PatternModifier(1), Transform.release());

  // Turbulence position with and without a body; a second body or turbulence is refused.
  std::unique_ptr<PDensity> Bare(NewDensity());
  std::unique_ptr<PTurbulence> Turbulence(Make<PTurbulence>(idTurbulence, "U"));
  EXPECT_EQ(Bare->Interface().CanInsertTurbulence(3, *Turbulence).Index, 0);
  // The turbulence already held is not refused as a second one; it gets its present place, 1,
  // after the body.
  EXPECT_EQ(I.CanInsertTurbulence(3, *Density->Turbulence()).Index, 1);
  EXPECT_EQ(I.CanInsertTurbulence(3, *Turbulence).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertTurbulence(0, *Turbulence); }),
                       "modifier overwrite attempt"));
  std::unique_ptr<PSolidColorDensityBody> Other(NewDensityBody());
  EXPECT_EQ(I.CanInsertDensityBody(0, *Other).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { Other->Interface().InsertTo(0, I); }),
                       "modifier overwrite attempt"));
  PDensityBody *Held = Density->DensityBody();
  // Inserting the body the density already holds changes nothing, whereas a different one throws.
  I.InsertDensityBody(0, *Held);
  EXPECT_EQ(Density->DensityBody(), Held);
  // Unlike insertion, the setter replaces a body. The old one is detached but not deleted, so it
  // is deleted here, and the new one is released to the density.
  Density->SetDensityBody(Other.get());
  EXPECT_EQ(Held->Parent(), nullptr);
  delete Held;
  Other.release();

  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  std::vector<std::string> Names;
  for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
    Names.push_back(Verb.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"solid color density", "list map density",
                                             "blend map density", "-", "classical turbulence", "-",
                                             "transform", "warp black hole", "warp mapping",
                                             "warp repeat", "warp turbulence"}));
  EXPECT_EQ(Verbs.GetCustomAttributeId("blend map density"), 0x70400000u);
  // Body and turbulence verbs go off once their single slot is filled; modifier verbs stay on, as
  // that list can grow.
  EXPECT_FALSE(I.GetVerbStatus("solid color density"));
  EXPECT_TRUE(Bare->Interface().GetVerbStatus("list map density"));
  EXPECT_FALSE(I.GetVerbStatus("classical turbulence"));
  EXPECT_TRUE(I.GetVerbStatus("warp mapping"));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.GetVerbStatus("pigment"); }), "unknown verb pigment"));

  PPatternModifier *First = Density->PatternModifier(0);
  // Removal detaches the modifier and leaves it to the caller, who deletes it only after the
  // second attempt below has used the pointer.
  Density->RemovePatternModifier(First);
  EXPECT_EQ(First->Parent(), nullptr);
  EXPECT_TRUE(Mentions(ThrownText([&] { Density->RemovePatternModifier(First); }), "bad modifier"));
  EXPECT_TRUE(
      Mentions(ThrownText([&] { Density->RemovePatternModifier(nullptr); }), "bad modifier"));
  delete First;

  std::unique_ptr<PDensity> Copy(Density->Clone());
  // The bytes are kept before the original is destroyed; finding them unchanged afterwards shows
  // that the copy does not depend on the original's children.
  const std::string Saved = Chunk(*Copy);
  EXPECT_EQ(Saved, Chunk(*Density));
  EXPECT_NE(Copy->DensityBody(), Density->DensityBody());
  Density.reset();
  EXPECT_EQ(Chunk(*Copy), Saved);

  RecordingParser Parser;
  Parser.Answer = Copy.get();
  // The interface passes on the parser's answer unchanged, having given it the body and the
  // density as parent. Without a body it fails a check instead.
  EXPECT_EQ(Copy->Interface().InvokeParserOnDensityBody(Parser), Copy.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  EXPECT_EQ(Parser.Calls[0].Body, Copy->DensityBody());
  EXPECT_EQ(Parser.Calls[0].Parent, Copy.get());
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Bare->Interface().InvokeParserOnDensityBody(Parser); }),
               "Owner().DensityBody() != NULL"));
}

} // namespace
} // namespace RVL
