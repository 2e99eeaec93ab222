// The blend-map texture body: its pattern, map and wave modifier in script and chunks, the named
// pigment of a pigment pattern, the reports, insertion, verbs, copy and the importer's call.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapTextureBody.h"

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
using TestDoubles::TestScene;

// Ownership of the raw pointer goes to the caller. The tests either wrap it in a unique_ptr or
// pass it to SetTextureBody of a texture, never both.
PBlendMapTextureBody *NewBlendTexture(const std::string &Name = "B") {
  return Make<PBlendMapTextureBody>(idBlendMapTextureBody, Name);
}

// Builds the chain from the inside out: a solid colour body in a pigment, the pigment in a plain
// texture body, that body in the texture. Only the red component varies, so a colour read back
// later tells which texture it came from.
PNonPatternedTexture *Plain(float R, const std::string &Name) {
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

// The order matters to the colour check in the last test: "A" with red 1 comes first and "Z" with
// red 0 second.
PTextureMap *TwoEntryMap() {
  auto *Map = Make<PTextureMap>(idTextureMap, "M");
  Map->AddTexture(Plain(1, "A"));
  Map->AddTexture(Plain(0, "Z"));
  return Map;
}

// A named pigment of the scene, as a pigment pattern refers to it.
PPigment *NamedPigment(TestScene &Scene, const std::string &Name) {
  auto *Pigment = Make<PPigment>(idPigment, Name);
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Pigment->SetPigmentBody(Body);
  // Membership in this list is what makes the pigment usable by a pigment pattern: SetPigment
  // refuses one that was never added, and loading looks names up here.
  Scene.Attributes.Pigments.Add(Pigment);
  return Pigment;
}

TEST(BlendMapTextureBodyTest, ScriptOfPatternMapAndWave) {
  std::unique_ptr<PBlendMapTextureBody> Body(NewBlendTexture());
  // The script of a body with a pattern but no map is just the pattern line. Exporting does not
  // fail on the missing map; the report is where it shows up, as an error.
  Body->Pattern().SetPattern(PTexturePattern::ptBozo);
  EXPECT_EQ(Script(*Body), "bozo\n");
  PScriptSanityCheckReport Report;
  Body->Interface().LoadScriptReport(Report, true);
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "blend map textures must have a texture map");
  EXPECT_TRUE(Report.Entries()[0].IsError);

  // The map's textures are never declared nor interior textures; the flags come back.
  Body->SetTextureMap(TwoEntryMap());
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  // The expected text fixes the order pattern, map, wave modifier. It is put together from the
  // parts' own exports, so this test stays valid when the format of a map or a wave modifier
  // changes.
  const std::string Expected =
      "bozo\n" + Script(*Body->TextureMap()) + Script(*Body->WaveModifier());
  EXPECT_EQ(Script(*Body), Expected);
  // Since Expected comes from the same exporters, one literal piece is checked to prove that the
  // map really wrote something.
  EXPECT_TRUE(Mentions(Expected, "texture_map {"));
  PPovStream S;
  // Expected was built without setting either flag, so equal text shows that neither reaches the
  // map's textures. Both being true afterwards shows that the export restores them rather than
  // leaving them cleared.
  S.Declaring = true;
  S.InteriorTexture = true;
  Body->ExportPov(S);
  EXPECT_EQ(S.Text(), Expected);
  EXPECT_TRUE(S.Declaring);
  EXPECT_TRUE(S.InteriorTexture);
}

TEST(BlendMapTextureBodyTest, PigmentPatternRefersToANamedPigment) {
  TestScene Scene;
  PPigment *Marble = NamedPigment(Scene, "Marble_Pigment");
  PPatternedTexture *Texture = Make<PPatternedTexture>(idPatternedTexture, "Stone");
  Scene.Attributes.Textures.Add(Texture);
  PBlendMapTextureBody *Body = NewBlendTexture();
  Texture->SetTextureBody(Body);
  Body->Pattern().SetPattern(PTexturePattern::ptPigmentPattern);
  // With no pigment chosen the pattern writes nothing at all, not even its keyword.
  EXPECT_EQ(Script(*Body), "");
  Body->SetPigment(Marble);
  EXPECT_TRUE(Body->RefersTo(Marble));
  PPovStream S;
  // One indent level is two spaces, hence the two leading blanks in the expected line.
  S.IndentLevel = 1;
  Body->ExportPov(S);
  EXPECT_EQ(S.Text(), "  pigment_pattern { Marble_Pigment }\n");
  // The chunk stores the pigment's name, not the pigment itself, which is why reading it back
  // needs a scene.
  EXPECT_TRUE(Mentions(Chunk(*Body), Text("Marble_Pigment")));

  // A copy refers to the same pigment.
  std::unique_ptr<PBlendMapTextureBody> Copy(Body->Clone());
  EXPECT_EQ(Copy->Pigment(), Marble);
  Copy.reset();

  // Saved and read back by name, looked up in the scene's pigments.
  const std::string Saved = Chunk(*Body);
  PBlendMapTextureBody *Reread = NewBlendTexture("R");
  PPatternedTexture *Other = Make<PPatternedTexture>(idPatternedTexture, "Other");
  // The body is hung in a texture of the scene before Load, because the stored name can only be
  // resolved against the pigments of a scene.
  Scene.Attributes.Textures.Add(Other);
  Other->SetTextureBody(Reread);
  Load(*Reread, Saved);
  EXPECT_EQ(Reread->Pigment(), Marble);
  PBlendMapTextureBody *Lost = NewBlendTexture("L");
  PPatternedTexture *Third = Make<PPatternedTexture>(idPatternedTexture, "Third");
  Scene.Attributes.Textures.Add(Third);
  Third->SetTextureBody(Lost);
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         // A chunk made by hand: the body's name, the pattern chunk of the pigment
                         // kind, then a pigment name that the scene does not have. An unknown name
                         // stops the load with a failed check instead of leaving the pigment
                         // unset.
                         Load(*Lost, Framed(idBlendMapTextureBody,
                                            Text("L") + Chunk(Body->Pattern()) + Text("Gone")));
                       }),
                       "FPigment != NULL"));

  // An unnamed pigment cannot be referred to.
  std::unique_ptr<PPigment> Loose(Make<PPigment>(idPigment, "Loose"));
  // Loose has a name of its own but was not added to the scene's pigments, and that is the
  // difference from Marble that makes the call throw. The refused call must leave the earlier
  // reference to Marble in place.
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->SetPigment(Loose.get()); }),
                       "bad optical subject - Dependency violation"));
  EXPECT_EQ(Body->Pigment(), Marble);

  // The pigment deleted from the scene: the bodies let it go.
  Scene.Attributes.Pigments.RemoveCustomAttribute(Marble);
  // RemoveCustomAttribute only takes the pigment out of the list, so deleting it is left to the
  // test. The bodies must drop their pointers by now, or the exports below would read a dead
  // pigment.
  delete Marble;
  EXPECT_EQ(Body->Pigment(), nullptr);
  EXPECT_EQ(Reread->Pigment(), nullptr);
  EXPECT_EQ(Script(*Body), "");
  // The field for the pigment's name keeps its place in the chunk when no pigment is set.
  EXPECT_EQ(Chunk(*Body),
            Framed(idBlendMapTextureBody, Text("B") + Chunk(Body->Pattern()) + Text("")));
  PScriptSanityCheckReport Report;
  Body->Interface().LoadScriptReport(Report, true);
  // Entry 0 is the missing map, as this body never got one; entry 1 is the missing pigment, which
  // is a warning and not an error. It is attributed to the texture that holds the body.
  ASSERT_EQ(Report.Count(), 2);
  EXPECT_EQ(Report.Entries()[1].Message, "pigment pattern with no pigment given");
  EXPECT_FALSE(Report.Entries()[1].IsError);
  EXPECT_EQ(Report.Entries()[1].Attribute, Texture);
}

TEST(BlendMapTextureBodyTest, ChunksByteForByte) {
  std::unique_ptr<PBlendMapTextureBody> Empty(NewBlendTexture("E"));
  // Map and wave modifier are optional and leave no placeholder when absent: the name and the
  // pattern chunk are followed directly by the last text field.
  EXPECT_EQ(Chunk(*Empty),
            Framed(idBlendMapTextureBody, Text("E") + Chunk(Empty->Pattern()) + Text("")));
  // The class id is given as a literal so that a changed constant, which would make stored files
  // unreadable, fails here.
  EXPECT_EQ(Chunk(Empty->Pattern()).substr(0, 4), Le<std::uint32_t>(0x70330000));

  std::unique_ptr<PBlendMapTextureBody> Full(NewBlendTexture("F"));
  Full->Pattern().SetPattern(PTexturePattern::ptWood);
  Full->SetTextureMap(TwoEntryMap());
  Full->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  // The full layout: name, pattern, map, wave modifier, last text field. A reader depends on this
  // order.
  const std::string Expected = Framed(
      idBlendMapTextureBody, Text("F") + Chunk(Full->Pattern()) + Chunk(*Full->TextureMap()) +
                                 Chunk(*Full->WaveModifier()) + Text(""));
  EXPECT_EQ(Chunk(*Full), Expected);
  std::unique_ptr<PBlendMapTextureBody> Loaded(NewBlendTexture("X"));
  Load(*Loaded, Expected);
  // Saving again after the load must give the same bytes. That covers the name too: the body was
  // created as "X" and has to come back as "F".
  EXPECT_EQ(Chunk(*Loaded), Expected);
  EXPECT_EQ(Loaded->Pattern().Pattern(), PTexturePattern::ptWood);
  // The loaded map must point to the body that read it, not to the one that saved it.
  EXPECT_EQ(Loaded->TextureMap()->Parent(), Loaded.get());
  EXPECT_EQ(Loaded->TextureMap()->TextureCount(), 2);

  // A pattern chunk of another class is refused by the filer.
  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  // The pattern chunk is not optional. With a wave modifier chunk in its place, the load stops at
  // the id instead of skipping ahead.
  std::unique_ptr<PBlendMapTextureBody> Wrong(NewBlendTexture("X"));
  EXPECT_TRUE(Mentions(
      ThrownText([&] { Load(*Wrong, Framed(idBlendMapTextureBody, Text("X") + Chunk(*Wave))); }),
      "mismatched Identifier/id chunk"));
}

TEST(BlendMapTextureBodyTest, PatternChecksAndFileDependencies) {
  // The checks of the pattern kind run with and without a map.
  const struct {
    // A null Message means that the pattern check reports nothing, and a null File that no file
    // dependency is expected. The "without file" rows fill in the file name of the other kind, so
    // a check that reads the wrong field would be caught.
    const char *Name;
    PTexturePattern::Pattern_Type Kind;
    const char *Image;
    const char *DensityFile;
    const char *Message;
    const char *File;
    const char *FileKind;
  } Cases[] = {
      {"image without file", PTexturePattern::ptImage, "", "d.df3",
       "image pattern with no image file given", nullptr, nullptr},
      {"image with file", PTexturePattern::ptImage, "wood.png", "", nullptr, "wood.png",
       "image file"},
      {"density without file", PTexturePattern::ptDensityFile, "a.png", "",
       "density pattern with no density file given", nullptr, nullptr},
      {"density with file", PTexturePattern::ptDensityFile, "", "cloud.df3", nullptr, "cloud.df3",
       "density data file"},
      {"agate", PTexturePattern::ptAgate, "", "", nullptr, nullptr, nullptr},
  };
  for (bool WithMap : {false, true})
    for (const auto &C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (WithMap ? " with a map" : ""));
      std::unique_ptr<PPatternedTexture> Owner(Make<PPatternedTexture>(idPatternedTexture, "O"));
      PBlendMapTextureBody *Body = NewBlendTexture();
      Owner->SetTextureBody(Body);
      Body->Pattern().SetPattern(C.Kind);
      // Both names are set whatever the kind, so the result depends on the kind alone.
      Body->Pattern().SetImageFileName(C.Image);
      Body->Pattern().SetDensityFileName(C.DensityFile);
      if (WithMap)
        Body->SetTextureMap(TwoEntryMap());
      PScriptSanityCheckReport Report;
      Body->Interface().LoadScriptReport(Report, true);
      std::vector<std::string> Messages;
      for (const auto &Entry : Report.Entries()) {
        Messages.push_back(Entry.Message);
        // Each entry names both the body at fault and the texture that owns it.
        EXPECT_EQ(Entry.Item, Body);
        EXPECT_EQ(Entry.Attribute, Owner.get());
      }
      std::vector<std::string> Expected;
      // The missing map is reported first, then the pattern's own message. "image without file"
      // therefore gives two messages without a map and one with it.
      if (!WithMap)
        Expected.push_back("blend map textures must have a texture map");
      if (C.Message != nullptr)
        Expected.push_back(C.Message);
      EXPECT_EQ(Messages, Expected);

      PFileDependencyReport Files;
      Body->Interface().LoadFileDependencyReport(Files);
      if (C.File == nullptr) {
        EXPECT_EQ(Files.Count(), 0);
        // Leaves before Entries()[0] is read from an empty report.
        continue;
      }
      ASSERT_EQ(Files.Count(), 1);
      EXPECT_EQ(Files.Entries()[0].FileName, C.File);
      EXPECT_EQ(Files.Entries()[0].FileKind, C.FileKind);
      EXPECT_EQ(Files.Entries()[0].Item, Body);
      EXPECT_EQ(Files.Entries()[0].Attribute, Owner.get());
    }
}

TEST(BlendMapTextureBodyTest, InsertionChildrenVerbsCopyAndParser) {
  std::unique_ptr<PPatternedTexture> Owner(Make<PPatternedTexture>(idPatternedTexture, "O"));
  PBlendMapTextureBody *Body = NewBlendTexture();
  Owner->SetTextureBody(Body);
  PBlendMapTextureBody::PInterface &I = Body->Interface();
  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  // The wanted index is only a hint. In an empty body the wave modifier goes to 0 although 5 was
  // asked for; once a map is held it goes to 1 although 0 is asked for, as the map comes first.
  EXPECT_EQ(I.CanInsertWaveModifier(5, *Wave).Index, 0);
  std::unique_ptr<PTextureMap> Map(TwoEntryMap());
  EXPECT_EQ(I.CanInsertTextureMap(3, *Map).Result, irOk);
  Map->Interface().InsertTo(3, I);
  // Released only after the insertion, so the unique_ptr would still free the map if InsertTo
  // threw.
  PTextureMap *HeldMap = Map.release();
  EXPECT_EQ(Body->TextureMap(), HeldMap);
  // The map already held does not count as an obstacle to itself: inserting it again is accepted,
  // while a different map is refused as occupied.
  EXPECT_EQ(I.CanInsertTextureMap(3, *HeldMap).Result, irOk);
  EXPECT_EQ(I.CanInsertTextureMap(3, *HeldMap).Index, 0);
  I.InsertTextureMap(0, *HeldMap);
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 1);
  I.InsertWaveModifier(0, *Wave);
  PWaveModifier *HeldWave = Wave.release();

  std::unique_ptr<PTextureMap> Second(TwoEntryMap());
  EXPECT_EQ(I.CanInsertTextureMap(0, *Second).Result, irOccupied);
  // The refused map stays with its unique_ptr, since a throwing insertion takes no ownership.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertTextureMap(0, *Second); }),
                       "attempt to overwrite attribute modifier"));
  std::unique_ptr<PWaveModifier> OtherWave(Make<PWaveModifier>(idWaveModifier, "V"));
  EXPECT_EQ(I.CanInsertWaveModifier(0, *OtherWave).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertWaveModifier(0, *OtherWave); }),
                       "attempt to overwrite attribute modifier"));
  ASSERT_EQ(I.ChildCount(), 2);
  EXPECT_EQ(I.Children(0), HeldMap);
  EXPECT_EQ(I.Children(1), HeldWave);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(2); }), "index out of bounds"));

  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  std::vector<std::string> Names;
  for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
    Names.push_back(Verb.Name);
  // The "-" entry separates the two verbs. Both verbs are disabled here because both places are
  // taken; removing the map below enables its verb again.
  EXPECT_EQ(Names, (std::vector<std::string>{"texture_map", "-", "wave modifier"}));
  EXPECT_EQ(Verbs.GetCustomAttributeId("texture_map"), 0x70290000u);
  EXPECT_FALSE(I.GetVerbStatus("texture_map"));
  EXPECT_FALSE(I.GetVerbStatus("wave modifier"));

  // The colour is the map's.
  PModelColor Colour(0.5f);
  // Colour starts at 0.5, so a red of 1 must have come from the map, whose first texture has red
  // 1.
  EXPECT_TRUE(I.GetColor(Colour));
  EXPECT_EQ(Colour.Red(), 1.0f);

  // A copy owns its own map.
  std::unique_ptr<PBlendMapTextureBody> Copy(Body->Clone());
  // Saved before the original's map is deleted and compared afterwards, which shows that the copy
  // does not depend on that map.
  const std::string Saved = Chunk(*Copy);
  EXPECT_NE(Copy->TextureMap(), HeldMap);
  Body->RemoveCustomAttribute(HeldMap);
  delete HeldMap;
  EXPECT_EQ(Body->TextureMap(), nullptr);
  EXPECT_TRUE(I.GetVerbStatus("texture_map"));
  EXPECT_FALSE(I.GetColor(Colour));
  // With the map gone the wave modifier moves up from index 1 to 0, so child indexes must not be
  // kept across a removal.
  EXPECT_EQ(I.Children(0), HeldWave);
  EXPECT_EQ(Chunk(*Copy), Saved);

  RecordingParser Parser;
  Parser.Answer = Owner.get();
  // The texture passes itself as the parent, and the parser's answer comes back unchanged.
  EXPECT_EQ(Owner->Interface().InvokeParserOnTextureBody(Parser), Owner.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseBlendMapTextureBody");
  EXPECT_EQ(Parser.Calls[0].Body, Body);
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { I.InvokeParser(nullptr, Parser); }), "Parent != NULL"));
  // The copy was never put into Owner, so the body's check that the given parent is its real
  // parent fails.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Copy->Interface().InvokeParser(Owner.get(), Parser); }),
               "Owner().Parent() == Parent"));
}

} // namespace
} // namespace RVL
