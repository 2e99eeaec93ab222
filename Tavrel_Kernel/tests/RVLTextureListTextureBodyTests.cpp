// The texture-list texture body: script for each pattern, chunks (and what a damaged chunk may
// not do), the count report, insertion, verbs, colour, copy and the hand-over to the importer.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureListTextureBody.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

// Returns a list without an owner; the caller puts it into a unique_ptr or hands it to a texture.
PTextureListTextureBody *NewList(const std::string &Name = "L") {
  return Make<PTextureListTextureBody>(idTextureListTextureBody, Name);
}

// A plain texture of one solid colour.
PNonPatternedTexture *Plain(float R, const std::string &Name) {
  // Built from the inside out: colour body, pigment, plain texture body, texture. Each object is
  // handed to the next, so the caller has just the outermost one to take care of. R is the red
  // part and the other parts are zero.
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(R, 0, 0, 0, 0);
  auto *Pigment = Make<PPigment>(idPigment, "P");
  Pigment->SetPigmentBody(Body);
  auto *PlainBody = Make<PPlainTextureBody>(idPlainTextureBody, "B");
  PlainBody->SetPigment(Pigment);
  auto *Texture = Make<PNonPatternedTexture>(idNonPatternedTexture, Name);
  Texture->SetTextureBody(PlainBody);
  return Texture;
}

// Exports at a given indent level, so that a nested texture's expected lines can be made with its
// own export.
std::string TextureListTextureBodyAt(const PItem &Item, int Level) {
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  return S.Text();
}

// A list of Count textures of different kinds: plain, patterned, plain.
PTextureListTextureBody *Filled(int Count) {
  PTextureListTextureBody *List = NewList();
  for (int i = 0; i < Count; ++i) {
    // The patterned texture stands in the middle, and the plain ones differ in name and in red,
    // 0.25 for the first and 0.75 for the third. A changed order or a mixed-up class therefore
    // shows in scripts and chunks.
    if (i == 1)
      List->AddTexture(Make<PPatternedTexture>(idPatternedTexture, "Inner"));
    else
      List->AddTexture(Plain(0.25f * (i + 1), "T" + std::to_string(i)));
  }
  return List;
}

// A new list's brick size and mortar, written with three decimals.
const std::string BrickLines = "brick_size < 8.000, 3.000, 4.500 >\nmortar 0.500\n";

TEST(TextureListTextureBodyTest, ScriptOfEachPattern) {
  // Only as many textures as the pattern uses, each a whole texture block; the wave last.
  const struct {
    // Count textures are in the list and Written of them are expected in the script. Checker and
    // brick write at most two and hexagon at most three; a list that is short writes what it has.
    // An unknown pattern writes nothing at all, not even its textures.
    const char *Name;
    PTextureListTextureBody::Pattern_Type Pattern;
    int Count;
    int Written;
    const char *Head;
    std::string Tail;
  } Cases[] = {
      {"new checker", PTextureListTextureBody::ptChecker, 0, 0, "checker\n", ""},
      {"brick", PTextureListTextureBody::ptBrick, 2, 2, "brick\n", BrickLines},
      {"checker with a third", PTextureListTextureBody::ptChecker, 3, 2, "checker\n", ""},
      {"hexagon", PTextureListTextureBody::ptHexagon, 3, 3, "hexagon\n", ""},
      {"hexagon short of one", PTextureListTextureBody::ptHexagon, 2, 2, "hexagon\n", ""},
      {"unknown pattern", static_cast<PTextureListTextureBody::Pattern_Type>(7), 2, 0, "", ""},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<PTextureListTextureBody> List(Filled(C.Count));
    List->SetPatternType(C.Pattern);
    std::string Expected = C.Head;
    for (int i = 0; i < C.Written; ++i)
      Expected += TextureListTextureBodyAt(*List->Texture(i), 0);
    EXPECT_EQ(Script(*List), Expected + C.Tail);
    // Nested textures are never declared nor interior textures; the flags come back.
    PPovStream S;
    // Both flags are set although the expected text was made without them, so the script matches
    // only if they are off while the nested textures are written.
    S.Declaring = true;
    S.InteriorTexture = true;
    List->ExportPov(S);
    EXPECT_EQ(S.Text(), Expected + C.Tail);
    // The caller's stream must come back unchanged, since whatever is exported after the list
    // still relies on the flags.
    EXPECT_TRUE(S.Declaring);
    EXPECT_TRUE(S.InteriorTexture);
  }
  std::unique_ptr<PTextureListTextureBody> Waved(Filled(2));
  Waved->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  EXPECT_EQ(Script(*Waved), "checker\n" + TextureListTextureBodyAt(*Waved->Texture(0), 0) +
                                TextureListTextureBodyAt(*Waved->Texture(1), 0) +
                                Script(*Waved->WaveModifier()));
  // An empty wave script would let the comparison above pass without the wave being written.
  EXPECT_NE(Script(*Waved->WaveModifier()), "");
  const std::string Indented = TextureListTextureBodyAt(*Waved, 1);
  // One level indents by two blanks, so the first line is 10 characters long with its line break.
  EXPECT_EQ(Indented.substr(0, 10), "  checker\n");
}

TEST(TextureListTextureBodyTest, BrickGeometryIsClampedBySettersOnly) {
  std::unique_ptr<PTextureListTextureBody> List(NewList());
  List->SetMortar(0);
  List->SetBrickSizeX(-5);
  List->SetBrickSizeY(0.5f);
  // NaN is less than nothing, so a plain "below the minimum" test would let it through; it has to
  // end at 0.001 like zero and negative values.
  List->SetBrickSizeZ(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(List->Mortar(), 0.001f);
  EXPECT_EQ(List->BrickSizeX(), 0.001f);
  EXPECT_EQ(List->BrickSizeY(), 0.5f);
  EXPECT_EQ(List->BrickSizeZ(), 0.001f);
  // A chunk's values are taken as they stand.
  std::unique_ptr<PTextureListTextureBody> Loaded(NewList("X"));
  // After the name come the pattern, the X, Y and Z sizes, the mortar and the texture count. Zero
  // for the mortar and -1 for Y are both values the setters would raise to 0.001.
  Load(*Loaded, Framed(idTextureListTextureBody,
                       Text("L") + Int(0) + Float(0) + Float(-1) + Float(2) + Float(0) + Int(0)));
  EXPECT_EQ(Loaded->PatternType(), PTextureListTextureBody::ptBrick);
  EXPECT_EQ(Loaded->Mortar(), 0.0f);
  EXPECT_EQ(Loaded->BrickSizeY(), -1.0f);
}

TEST(TextureListTextureBodyTest, ChunksByteForByte) {
  std::unique_ptr<PTextureListTextureBody> Empty(NewList("L"));
  // The name, the checker pattern, then brick size and mortar. A new list adds a texture count of
  // 0 and nothing for the absent wave modifier.
  const std::string Defaults = Text("L") + Int(1) + Float(8) + Float(3) + Float(4.5f) + Float(0.5f);
  EXPECT_EQ(Chunk(*Empty), Framed(idTextureListTextureBody, Defaults + Int(0)));

  // Three textures of two classes and a wave modifier come back as they were.
  std::unique_ptr<PTextureListTextureBody> Full(Filled(3));
  Full->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  // The count covers the textures alone. The wave modifier follows them as one more chunk, without
  // a count or flag of its own.
  const std::string Expected =
      Framed(idTextureListTextureBody, Defaults + Int(3) + Chunk(*Full->Texture(0)) +
                                           Chunk(*Full->Texture(1)) + Chunk(*Full->Texture(2)) +
                                           Chunk(*Full->WaveModifier()));
  EXPECT_EQ(Chunk(*Full), Expected);
  // Starts under another name, so equal bytes after loading also prove that the name was replaced.
  std::unique_ptr<PTextureListTextureBody> Loaded(NewList("X"));
  Load(*Loaded, Expected);
  EXPECT_EQ(Chunk(*Loaded), Expected);
  ASSERT_EQ(Loaded->TextureCount(), 3);
  EXPECT_EQ(Loaded->Texture(1)->Identifier(), idPatternedTexture);
  // Loaded children must point back to the list that loaded them, as they do when added by hand.
  EXPECT_EQ(Loaded->Texture(2)->Parent(), Loaded.get());
  EXPECT_EQ(Loaded->WaveModifier()->Parent(), Loaded.get());
}

TEST(TextureListTextureBodyTest, DamagedChunksAreRefusedAsFileErrors) {
  std::unique_ptr<PNonPatternedTexture> Texture(Plain(1, "T"));
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment, "P"));
  // Valid up to the texture count, so each case goes wrong at the count or just after it.
  const std::string Head = Text("L") + Int(1) + Float(8) + Float(3) + Float(4.5f) + Float(0.5f);
  // A list holds at most three textures. In the first case all four chunks are sound and the
  // number alone is wrong, so the count has to be judged before the first texture is read.
  const struct {
    const char *Name;
    std::string Bytes;
  } Cases[] = {
      {"four textures",
       Head + Int(4) + Chunk(*Texture) + Chunk(*Texture) + Chunk(*Texture) + Chunk(*Texture)},
      {"a negative count", Head + Int(-1)},
      {"a pigment where a texture stands", Head + Int(1) + Chunk(*Pigment)},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<PTextureListTextureBody> Loaded(NewList("X"));
    bool Refused = false;
    // Only the file exception counts as a refusal. A failed internal check would pass this handler
    // and fail the test.
    try {
      Load(*Loaded, Framed(idTextureListTextureBody, C.Bytes));
    } catch (const PFilerException &) {
      Refused = true;
    }
    EXPECT_TRUE(Refused);
    // Nothing was created before the refusal.
    EXPECT_EQ(Loaded->TextureCount(), 0);
  }
}

TEST(TextureListTextureBodyTest, CountReport) {
  // A null Message means that the count fits and nothing is reported. Checker and brick use two
  // textures, hexagon three; too many is reported as well as too few, and one texture takes the
  // singular.
  const struct {
    PTextureListTextureBody::Pattern_Type Pattern;
    int Count;
    const char *Message;
  } Cases[] = {
      {PTextureListTextureBody::ptChecker, 0, "pattern uses 2 textures but 0 textures provided"},
      {PTextureListTextureBody::ptChecker, 1, "pattern uses 2 textures but 1 texture provided"},
      {PTextureListTextureBody::ptBrick, 2, nullptr},
      {PTextureListTextureBody::ptChecker, 3, "pattern uses 2 textures but 3 textures provided"},
      {PTextureListTextureBody::ptHexagon, 3, nullptr},
      {PTextureListTextureBody::ptHexagon, 2, "pattern uses 3 textures but 2 textures provided"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Pattern) + "/" + std::to_string(C.Count));
    std::unique_ptr<PPatternedTexture> Owner(Make<PPatternedTexture>(idPatternedTexture, "O"));
    PTextureListTextureBody *List = Filled(C.Count);
    // The owner takes over the list. It has to be in place before the report is loaded, because
    // the entry names the owning texture as its attribute.
    Owner->SetTextureBody(List);
    List->SetPatternType(C.Pattern);
    PScriptSanityCheckReport Report;
    List->Interface().LoadScriptReport(Report, true);
    if (C.Message == nullptr) {
      EXPECT_EQ(Report.Count(), 0);
      continue;
    }
    ASSERT_EQ(Report.Count(), 1);
    EXPECT_EQ(Report.Entries()[0].Message, C.Message);
    // A wrong count is a warning: the list can still be exported with the textures it has.
    EXPECT_FALSE(Report.Entries()[0].IsError);
    EXPECT_EQ(Report.Entries()[0].Item, List);
    EXPECT_EQ(Report.Entries()[0].Attribute, Owner.get());
  }
}

TEST(TextureListTextureBodyTest, InsertionChildrenAndVerbs) {
  std::unique_ptr<PTextureListTextureBody> List(Filled(2));
  PTextureListTextureBody::PInterface &I = List->Interface();
  std::unique_ptr<PNonPatternedTexture> Third(Plain(0.5f, "Third"));
  // The wished index is brought into the range from 0 to the count. With two textures, 9 becomes 2
  // and -4 becomes 0.
  EXPECT_EQ(I.CanInsertNonPatternedTexture(9, *Third).Index, 2);
  EXPECT_EQ(I.CanInsertNonPatternedTexture(-4, *Third).Index, 0);
  Third->Interface().InsertTo(1, I);
  // The list owns the texture once the insertion has gone through, so the unique_ptr lets go of it
  // here and not before.
  EXPECT_EQ(List->Texture(1), Third.release());

  // Full: a foreign texture is refused, one of its own may move.
  std::unique_ptr<PMaterialMapTexture> Foreign(
      Make<PMaterialMapTexture>(idMaterialMapTexture, "M"));
  EXPECT_EQ(I.CanInsertCustomPatternedTexture(0, *Foreign).Result, irOccupied);
  // Moving one of its own textures does not raise the count, so a full list allows it. The index 7
  // is brought down to 3, the end.
  EXPECT_EQ(I.CanInsertTexture(7, *List->Texture(0)).Result, irOk);
  EXPECT_EQ(I.CanInsertTexture(7, *List->Texture(0)).Index, 3);
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { List->AddTexture(Foreign.get()); }), "FTextures.Count() < 3"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { List->InsertTexture(0, Foreign.get()); }),
                       "index >= 0 && index <= FTextures.Count() && FTextures.Count() < 3"));
  // Both calls failed before taking the texture, so it has no parent and is still the unique_ptr's
  // to delete.
  EXPECT_EQ(Foreign->Parent(), nullptr);

  // The wave modifier stands after the textures.
  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  // The index asked for is ignored: with three textures the wave modifier is child 3.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 3);
  Wave->Interface().InsertTo(0, I);
  PWaveModifier *Held = Wave.release();
  std::unique_ptr<PWaveModifier> Second(Make<PWaveModifier>(idWaveModifier, "V"));
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Second).Result, irOccupied);
  // A second modifier does not replace the first, which would lose the one already held; the
  // attempt throws.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertWaveModifier(0, *Second); }),
                       "modifier overwrite attempt"));
  // Inserting the modifier that is already held is accepted and changes nothing, as the four
  // children below show.
  I.InsertWaveModifier(0, *Held);
  ASSERT_EQ(I.ChildCount(), 4);
  EXPECT_EQ(I.Children(2), List->Texture(2));
  EXPECT_EQ(I.Children(3), Held);
  // With three textures and the modifier the valid indexes are 0 to 3.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(4); }), "index out of bounds"));

  // Verbs while full and with a wave modifier.
  POpticalVerbs Verbs;
  // The verbs are listed even when they cannot be used at the moment; GetVerbStatus tells whether
  // they can. The "-" entry parts the textures from the wave modifier.
  I.LoadVerbs(Verbs);
  std::vector<std::string> Names;
  for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
    Names.push_back(Verb.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"new patterned texture", "new non-patterned texture",
                                             "new material map texture", "-", "wave modifier"}));
  EXPECT_EQ(Verbs.GetCustomAttributeId("new material map texture"), 0x70510000u);
  // Refused because three textures are in place. The same limit holds for the non-patterned verb,
  // which becomes available again below once a texture is removed.
  EXPECT_FALSE(I.GetVerbStatus("new patterned texture"));
  EXPECT_FALSE(I.GetVerbStatus("wave modifier"));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.GetVerbStatus("pigment"); }), "unknown verb pigment"));

  // Removal gives the child back to the caller.
  PTexture *First = List->Texture(0);
  List->RemoveTexture(First);
  EXPECT_EQ(First->Parent(), nullptr);
  // The list knows its textures by pointer: one that has already left it is refused in the same
  // way as null.
  EXPECT_TRUE(Mentions(ThrownText([&] { List->RemoveTexture(First); }), "bad modifier"));
  EXPECT_TRUE(Mentions(ThrownText([&] { List->RemoveTexture(nullptr); }), "bad modifier"));
  // After removal the list no longer deletes the texture, so the test has to.
  delete First;
  EXPECT_TRUE(I.GetVerbStatus("new non-patterned texture"));
  List->RemoveCustomAttribute(Held);
  EXPECT_EQ(List->WaveModifier(), nullptr);
  delete Held;
}

TEST(TextureListTextureBodyTest, ColourCopyAndParser) {
  std::unique_ptr<PPatternedTexture> Owner(Make<PPatternedTexture>(idPatternedTexture, "O"));
  PTextureListTextureBody *List = NewList();
  Owner->SetTextureBody(List);
  // Starts with a red of 0, so the 1 found below can only come from the texture.
  PModelColor Colour(0.0f);
  // With no texture to ask, there is no colour and the call says so.
  EXPECT_FALSE(List->Interface().GetColor(Colour));
  // The first texture that answers gives the colour: a bare patterned texture does not.
  List->AddTexture(Make<PPatternedTexture>(idPatternedTexture, "Bare"));
  List->AddTexture(Plain(1, "Red"));
  EXPECT_TRUE(List->Interface().GetColor(Colour));
  EXPECT_EQ(Colour.Red(), 1.0f);

  List->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  std::unique_ptr<PTextureListTextureBody> Copy(List->Clone());
  const std::string Saved = Chunk(*Copy);
  EXPECT_EQ(Saved, Chunk(*List));
  // The copy needs textures of its own, with the copy as their parent; shared ones would be
  // deleted twice.
  EXPECT_NE(Copy->Texture(1), List->Texture(1));
  EXPECT_EQ(Copy->Texture(1)->Parent(), Copy.get());
  EXPECT_NE(Copy->WaveModifier(), List->WaveModifier());
  // Deletes the original list along with its owner. The copy must then still save the same bytes,
  // which it could not do reliably with children borrowed from the original.
  Owner.reset();
  EXPECT_EQ(Chunk(*Copy), Saved);

  std::unique_ptr<PPatternedTexture> Holder(Make<PPatternedTexture>(idPatternedTexture, "H"));
  PTextureListTextureBody *Held = NewList();
  Holder->SetTextureBody(Held);
  RecordingParser Parser;
  // The parser double returns this answer, so getting Holder back shows that the result passes
  // unchanged through the texture and its body.
  Parser.Answer = Holder.get();
  EXPECT_EQ(Holder->Interface().InvokeParserOnTextureBody(Parser), Holder.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseTextureListTextureBody");
  EXPECT_EQ(Parser.Calls[0].Body, Held);
  // The body checks the parent it is given before it turns to the parser: null fails, and so does
  // a texture that does not own this body.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Held->Interface().InvokeParser(nullptr, Parser); }),
                       "Parent != NULL"));
  std::unique_ptr<PPatternedTexture> Stranger(Make<PPatternedTexture>(idPatternedTexture, "S"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Held->Interface().InvokeParser(Stranger.get(), Parser); }),
               "Owner().Parent() == Parent"));
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
