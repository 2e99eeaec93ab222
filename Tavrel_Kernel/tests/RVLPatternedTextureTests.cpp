// The patterned texture and the material-map texture with its body: script, chunks, children and
// insertion, verbs, reports and the hand-over to the importer.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterialMapTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternedTexture.h"

#include "Tavrel_Kernel/tests/RVLBodyTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;
using TestDoubles::TestScene;

// Expected texture chunks carry this record directly after the name: a framed flag that is false.
// It has to stay in that place, since chunks are compared byte for byte.
const std::string NoThumbnail = Framed(idThumbnail, Bool(false));

// The pointer comes back unowned. A test either wraps it in a unique_ptr or hands it to a scene or
// a parent item.
PPatternedTexture *NewPatterned(const std::string &Name = "P") {
  return Make<PPatternedTexture>(idPatternedTexture, Name);
}

PMaterialMapTexture *NewMaterialMap(const std::string &Name = "M") {
  return Make<PMaterialMapTexture>(idMaterialMapTexture, Name);
}

PMaterialMapTextureBody *NewMaterialMapBody(const std::string &Name = "MB") {
  return Make<PMaterialMapTextureBody>(idMaterialMapTextureBody, Name);
}

PUVMapping *NewUVMapping() {
  // The optical factories are registered before the identifier is looked up. The cast yields null
  // if the created property is not a PUVMapping.
  TestSupport::RegisterOpticalFactories();
  return dynamic_cast<PUVMapping *>(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping));
}

PPatternTransform *Translation(double X) {
  // Only X is set, so transforms made with different X values can be told apart by their script
  // and chunk.
  auto *Transform = Make<PPatternTransform>(idPatternTransform, "M");
  Transform->Transform().Translation().X()->SetValue(X, -1);
  return Transform;
}

// A plain texture of one solid colour.
PNonPatternedTexture *PlainTexture(float R, const std::string &Name = "T") {
  // The texture is built from the inside out: pigment body, pigment, plain body, texture. Each
  // setter hands the child to its parent, so the caller looks after the returned texture alone.
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(R, 0, 0, 0, 0);
  auto *Pigment = Make<PPigment>(idPigment, "P");
  Pigment->SetPigmentBody(Body);
  auto *Plain = Make<PPlainTextureBody>(idPlainTextureBody, "B");
  Plain->SetPigment(Pigment);
  auto *Texture = Make<PNonPatternedTexture>(idNonPatternedTexture, Name);
  Texture->SetTextureBody(Plain);
  return Texture;
}

// What the item writes at that indentation level.
std::string PatternedTextureAt(const PItem &Item, int Level) {
  // A fresh stream with a preset indent gives the text that a child should contribute to its
  // parent's block. Tests that use it check the placement and order of children, not the wording
  // of each child.
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  return S.Text();
}

// A patterned texture with a UV mapping, a body, a transform, a warp and a turbulence.
PPatternedTexture *FullPatterned() {
  PPatternedTexture *Texture = NewPatterned("Full");
  // The translation and the warp share one modifier list, as entries 0 and 1. The turbulence has
  // its own slot and does not count as a modifier, which matters for the stored count and for
  // child positions.
  Texture->SetUVMapping(NewUVMapping());
  Texture->SetTextureBody(NewPatternedBody());
  Texture->AddPatternModifier(Translation(2));
  Texture->AddPatternModifier(Make<PWarpRepeat>(idWarpRepeat, "R"));
  Texture->SetTurbulence(Make<PTurbulence>(idTurbulence, "U"));
  return Texture;
}

TEST(PatternedTextureTest, Script) {
  // An empty patterned texture still writes its block. A material-map texture without a body
  // differs here: it writes just a line break.
  std::unique_ptr<PPatternedTexture> Empty(NewPatterned());
  EXPECT_EQ(Script(*Empty), "texture {\n}\n\n");

  std::unique_ptr<PPatternedTexture> Full(FullPatterned());
  // The body contributes only the "checker" line because its texture list is empty. The script
  // order is UV mapping, body, modifiers, turbulence, whereas the child order puts the turbulence
  // before the modifiers.
  const std::string Inside = PatternedTextureAt(*Full->UVMapping(), 1) + "  checker\n" +
                             PatternedTextureAt(*Full->PatternModifier(0), 1) +
                             PatternedTextureAt(*Full->PatternModifier(1), 1) +
                             PatternedTextureAt(*Full->Turbulence(), 1);
  EXPECT_EQ(Script(*Full), "texture {\n" + Inside + "}\n\n");
  EXPECT_TRUE(Mentions(Inside, "uv_mapping"));

  // As an interior texture, never while declaring; the preview names the texture.
  PPovStream S;
  // The flag changes the opening keyword and nothing else, so the same Inside text must come back.
  S.InteriorTexture = true;
  Full->ExportPov(S);
  EXPECT_EQ(S.Text(), "interior_texture {\n" + Inside + "}\n\n");
  // The stream still has InteriorTexture set, and the two flags together trip the check. Declaring
  // with a fresh stream, as done further down, works.
  S.Declaring = true;
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Full->ExportPov(S); }), "S.Declaring == false"));
  PPovStream Preview;
  Full->Interface().ExportForPreview(Preview);
  EXPECT_EQ(Preview.Text(), "texture { Full }\n");

  // Named in the scene, declared by name.
  TestScene Scene;
  PPatternedTexture *Named = NewPatterned("Checks");
  Scene.Attributes.Textures.Add(Named);
  PPovStream Declared;
  Declared.Declaring = true;
  Named->ExportPov(Declared);
  EXPECT_EQ(Declared.Text(), "#declare Checks =\ntexture {\n}\n\n");
}

TEST(PatternedTextureTest, ChunksByteForByte) {
  std::unique_ptr<PPatternedTexture> Empty(NewPatterned("Bare"));
  // An absent UV mapping, body or turbulence leaves no trace in the chunk. The modifier count is
  // written even when it is zero.
  EXPECT_EQ(Chunk(*Empty), Framed(idPatternedTexture, Text("Bare") + NoThumbnail + Int(0)));

  std::unique_ptr<PPatternedTexture> Full(FullPatterned());
  // Count can be made to disagree with the two modifier chunks that follow it: Expected(2) is a
  // valid chunk, Expected(3) a damaged one. The turbulence chunk comes after the modifiers and is
  // not counted.
  auto Expected = [&](int Count) {
    return Framed(idPatternedTexture,
                  Text("Full") + NoThumbnail + Chunk(*Full->UVMapping()) +
                      Framed(idTextureListTextureBody, Text("B") + Int(1) + Float(8) + Float(3) +
                                                           Float(4.5f) + Float(0.5f) + Int(0)) +
                      Int(Count) + Chunk(*Full->PatternModifier(0)) +
                      Chunk(*Full->PatternModifier(1)) + Chunk(*Full->Turbulence()));
  };
  EXPECT_EQ(Chunk(*Full), Expected(2));
  // The target starts with another name, so equal bytes afterwards also show that the stored name
  // replaced it.
  std::unique_ptr<PPatternedTexture> Loaded(NewPatterned("X"));
  Load(*Loaded, Expected(2));
  EXPECT_EQ(Chunk(*Loaded), Expected(2));
  // The chunk holds no parent link, so comparing bytes cannot show whether loading set it.
  EXPECT_EQ(Loaded->TextureBody()->Parent(), Loaded.get());
  EXPECT_EQ(Loaded->PatternModifier(1)->Identifier(), idWarpRepeat);

  // A stored count that the modifier chunks do not match.
  std::unique_ptr<PPatternedTexture> Short(NewPatterned("X"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Load(*Short, Expected(3)); }), "FModifiers.Count() == c"));
  // The count is compared after the chunks have been read, so the two modifiers loaded before the
  // failure remain in the texture.
  EXPECT_EQ(Short->PatternModifierCount(), 2);
  // A wave modifier's chunk after the count stops the modifier loop; the count then decides.
  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  // The wave chunk adds nothing to the list, leaving 0 modifiers against a stored count of 1.
  std::unique_ptr<PPatternedTexture> Waved(NewPatterned("X"));
  EXPECT_TRUE(Mentions(ThrownText([&] {
                         Load(*Waved, Framed(idPatternedTexture,
                                             Text("W") + NoThumbnail + Int(1) + Chunk(*Wave)));
                       }),
                       "FModifiers.Count() == c"));
}

TEST(PatternedTextureTest, ChildrenInsertionAndVerbs) {
  std::unique_ptr<PPatternedTexture> Texture(NewPatterned());
  PPatternedTexture::PInterface &I = Texture->Interface();
  std::unique_ptr<PTurbulence> Turbulence(Make<PTurbulence>(idTurbulence, "U"));
  // The texture has no children yet, so the requested index 5 is answered with the one possible
  // position, 0.
  EXPECT_EQ(I.CanInsertTurbulence(5, *Turbulence).Index, 0);
  Turbulence->Interface().InsertTo(5, I);
  // The insertion made the texture the owner, so the unique_ptr has to let go. Held stays usable
  // as a plain pointer for the comparisons below.
  PTurbulence *Held = Turbulence.release();
  PTextureListTextureBody *Body = NewPatternedBody();
  EXPECT_EQ(I.CanInsertPatternedTextureBody(3, *Body).Result, irOk);
  EXPECT_EQ(I.CanInsertPatternedTextureBody(3, *Body).Index, 0);
  Body->Interface().InsertTo(3, I);
  EXPECT_EQ(Texture->TextureBody(), Body);
  // With a body in place the turbulence belongs at position 1, whatever index is asked for.
  // Inserting the turbulence that is already held is accepted and changes nothing, while a
  // different one is refused further down.
  EXPECT_EQ(I.CanInsertTurbulence(0, *Held).Index, 1);
  I.InsertTurbulence(0, *Held);
  EXPECT_EQ(Texture->Turbulence(), Held);
  for (double X : {1.0, 2.0, 3.0})
    Texture->AddPatternModifier(Translation(X));

  // Body, turbulence, modifiers; the UV mapping is a property, not a child.
  ASSERT_EQ(I.ChildCount(), 5);
  EXPECT_EQ(I.Children(0), Body);
  EXPECT_EQ(I.Children(1), Held);
  EXPECT_EQ(I.Children(4), Texture->PatternModifier(2));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(5); }), "index out of bounds"));

  std::unique_ptr<PPatternTransform> Transform(Translation(9));
  // Body and turbulence take positions 0 and 1, so a modifier's position is limited to 2 through
  // 5: 0 becomes 2, 9 becomes 5, and 3 stays as it is.
  const struct { int Index, Position; } Positions[] = {{0, 2}, {9, 5}, {3, 3}};
  for (const auto &Case : Positions) {
    SCOPED_TRACE(Case.Index);
    EXPECT_EQ(I.CanInsertPatternTransform(Case.Index, *Transform).Index, Case.Position);
  }
  Transform->Interface().InsertTo(3, I);
  // Child position 3 less the two fixed children in front gives modifier index 1. The release both
  // yields the pointer to compare and ends the unique_ptr's ownership, now that the texture holds
  // the transform.
  EXPECT_EQ(Texture->PatternModifier(1), Transform.release());
  std::unique_ptr<PWarpBlackHole> Hole(Make<PWarpBlackHole>(idWarpBlackHole, "H"));
  // Index 0 is moved up to 2, the first modifier position, so the black hole ends up in front of
  // all the transforms.
  EXPECT_EQ(I.CanInsertWarpBlackHole(0, *Hole).Index, 2);
  I.InsertWarpBlackHole(0, *Hole);
  EXPECT_EQ(Texture->PatternModifier(0), Hole.release());

  // Occupied places.
  std::unique_ptr<PTextureListTextureBody> Other(NewPatternedBody());
  // Asking first gives irOccupied, while inserting regardless throws. The refused body stays with
  // its unique_ptr and is used again below as a replacement.
  EXPECT_EQ(I.CanInsertPatternedTextureBody(0, *Other).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertPatternedTextureBody(0, *Other); }),
                       "modifier overwrite attempt"));
  // Inserting the body that is already in place is no overwrite and passes without an exception.
  I.InsertPatternedTextureBody(0, *Body);
  std::unique_ptr<PTurbulence> Second(Make<PTurbulence>(idTurbulence, "V"));
  EXPECT_EQ(I.CanInsertTurbulence(0, *Second).Result, irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertTurbulence(0, *Second); }), "modifier overwrite attempt"));
  std::unique_ptr<PUVMapping> Mapping(NewUVMapping());
  EXPECT_EQ(I.CanInsertUVMapping(*Mapping), irOk);
  I.InsertUVMapping(*Mapping);
  std::vector<POpticalProperty *> Properties;
  I.GetProperties(Properties);
  // This must be an ASSERT because calling back() on an empty vector is undefined. The mapping is
  // expected as the last of the listed properties.
  ASSERT_FALSE(Properties.empty());
  EXPECT_EQ(Properties.back(), Mapping.release());
  std::unique_ptr<PUVMapping> SecondMapping(NewUVMapping());
  EXPECT_EQ(I.CanInsertUVMapping(*SecondMapping), irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertUVMapping(*SecondMapping); }),
                       "attempt to overwrite property"));

  // Removing leaves the child alive with the caller.
  PPatternModifier *First = Texture->PatternModifier(0);
  Texture->RemovePatternModifier(First);
  EXPECT_EQ(First->Parent(), nullptr);
  EXPECT_TRUE(Mentions(ThrownText([&] { Texture->RemovePatternModifier(First); }), "bad modifier"));
  delete First;
  // Unlike the insertion through the interface, this setter replaces a body that is present. The
  // old body is detached but not destroyed, so the test deletes it, and Other gives up ownership
  // because the texture has taken it.
  Texture->SetTextureBody(Other.get());
  EXPECT_EQ(Body->Parent(), nullptr);
  delete Body;
  Other.release();

  // Verbs and their status.
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  std::vector<std::string> Names;
  for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
    Names.push_back(Verb.Name);
  // The groups follow the order of the children: body kinds, then turbulence, then modifiers, with
  // "-" between groups. The UV mapping is missing here because it is looked up among the
  // properties.
  EXPECT_EQ(Names,
            (std::vector<std::string>{"blend map texture", "list map texture", "-",
                                      "classical turbulence", "-", "transform", "warp black hole",
                                      "warp mapping", "warp repeat", "warp turbulence"}));
  EXPECT_EQ(Verbs.GetCustomAttributeId("list map texture"), 0x70190000u);
  EXPECT_EQ(Verbs.GetPropertyId("uv_mapping"), 0x70450000u);
  // A verb is off when its place is taken. The held body is a list map, yet "blend map texture" is
  // off as well, because both kinds compete for the single body slot. Modifiers have no such slot,
  // so "warp repeat" stays on.
  EXPECT_FALSE(I.GetVerbStatus("blend map texture"));
  EXPECT_FALSE(I.GetVerbStatus("classical turbulence"));
  EXPECT_FALSE(I.GetVerbStatus("uv_mapping"));
  EXPECT_TRUE(I.GetVerbStatus("warp repeat"));
  // An unknown name throws instead of giving false, so a misspelt verb cannot pass for a disabled
  // one.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.GetVerbStatus("pigment"); }), "unknown verb pigment"));
}

TEST(PatternedTextureTest, CopyColourAndParser) {
  std::unique_ptr<PPatternedTexture> Source(FullPatterned());
  std::unique_ptr<PPatternedTexture> Copy(Source->Clone());
  // The bytes are taken while the source still exists and compared again after its deletion. A
  // child shared between source and copy would show up there.
  const std::string Before = Chunk(*Copy);
  EXPECT_NE(Copy->TextureBody(), Source->TextureBody());
  EXPECT_EQ(Copy->TextureBody()->Parent(), Copy.get());
  Source.reset();
  EXPECT_EQ(Chunk(*Copy), Before);

  PModelColor Color(0.0f);
  // A list without textures gives no colour; one with a coloured texture gives its colour.
  EXPECT_FALSE(Copy->Interface().GetColor(Color));
  // The cast is valid because FullPatterned takes its body from NewPatternedBody, which gives a
  // PTextureListTextureBody.
  static_cast<PTextureListTextureBody *>(Copy->TextureBody())->AddTexture(PlainTexture(1, "Red"));
  EXPECT_TRUE(Copy->Interface().GetColor(Color));
  std::unique_ptr<PPatternedTexture> Bare(NewPatterned());
  EXPECT_FALSE(Bare->Interface().GetColor(Color));

  RecordingParser Parser;
  // The recorder returns a preset answer, so the test can see that the answer is passed back
  // unchanged and that the texture names itself as the parent. Without a body this call fails a
  // check, whereas GetColor merely returns false.
  Parser.Answer = Copy.get();
  EXPECT_EQ(Copy->Interface().InvokeParserOnTextureBody(Parser), Copy.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  EXPECT_EQ(Parser.Calls[0].Parent, Copy.get());
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Bare->Interface().InvokeParserOnTextureBody(Parser); }),
               "Owner().TextureBody() != NULL"));
}

// A body with its settings; the textures given are added in order.
PMaterialMapTextureBody *MaterialMapBody(const std::string &File,
                                         std::initializer_list<PTexture *> Textures) {
  PMaterialMapTextureBody *Body = NewMaterialMapBody();
  // Setting the name also picks the bitmap type from its extension, so callers get a matching type
  // without SetBitmapType.
  Body->SetImageFileName(File);
  for (PTexture *Texture : Textures)
    Body->AddTexture(Texture);
  return Body;
}

TEST(MaterialMapTextureTest, BitmapTypeFromTheFileName) {
  std::unique_ptr<PMaterialMapTextureBody> Body(NewMaterialMapBody());
  // Only the part after the last dot counts, and case is ignored: "a.b.gif" gives btGif and
  // "a.PNG" gives btPng. A name without an extension falls back to btSys.
  const struct {
    const char *Name;
    PMaterialMapTextureBody::Bitmap_Type Type;
  } Cases[] = {
      {"a.PNG", PMaterialMapTextureBody::btPng},   {"a.b.gif", PMaterialMapTextureBody::btGif},
      {"x.jfif", PMaterialMapTextureBody::btJpeg}, {"x.TIF", PMaterialMapTextureBody::btTiff},
      {"x.tga", PMaterialMapTextureBody::btTga},   {"x.bmp", PMaterialMapTextureBody::btSys},
      {"noext", PMaterialMapTextureBody::btSys},   {"x.pgm", PMaterialMapTextureBody::btPgm}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Body->SetImageFileName(Case.Name);
    EXPECT_EQ(Body->BitmapType(), Case.Type);
  }
  // The setters check the enumerator's own value, not the number used in the script. 5 is refused
  // here, although the script writes "map_type 5" for mtToroidal.
  EXPECT_TRUE(Mentions(
      FailedCheckText([&] { Body->SetMapType(static_cast<PMaterialMapTextureBody::Map_Type>(5)); }),
      "rhs >= mtPlanar && rhs <= mtParametric"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Body->SetInterpolateType(
                             static_cast<PMaterialMapTextureBody::Interpolate_Type>(3));
                       }),
                       "rhs >= itNone && rhs <= itNormalized"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Body->SetBitmapType(static_cast<PMaterialMapTextureBody::Bitmap_Type>(9));
                       }),
                       "rhs >= btGif && rhs <= btSys"));
  // The refused value was not stored; the map type is still the initial one.
  EXPECT_EQ(Body->MapType(), PMaterialMapTextureBody::mtPlanar);
}

TEST(MaterialMapTextureTest, Script) {
  std::unique_ptr<PMaterialMapTexture> Texture(NewMaterialMap());
  EXPECT_EQ(Script(*Texture), "\n");

  PMaterialMapTextureBody *Body = MaterialMapBody("map.bmp", {});
  Texture->SetTextureBody(Body);
  // With the initial settings the interpolate and once lines are left out, but map_type is written
  // even when it is 0. The btSys type that "map.bmp" gives appears as the keyword "bmp".
  EXPECT_EQ(Script(*Texture), "texture {\n"
                              "  material_map{\n"
                              "    bmp \"map.bmp\"\n"
                              "    map_type 0\n"
                              "  }\n"
                              "}\n\n");

  Body->SetImageFileName("map.png");
  Body->SetInterpolateType(PMaterialMapTextureBody::itNormalized);
  Body->SetMapType(PMaterialMapTextureBody::mtToroidal);
  Body->SetOnce(true);
  Body->AddTexture(PlainTexture(1, "Red"));
  Texture->SetUVMapping(NewUVMapping());
  Texture->AddPatternTransform(Translation(1));
  // The layer sits inside both the texture block and the material_map block, hence level 2. The 13
  // characters checked next are four spaces plus the nine of "texture {".
  const std::string Layer = PatternedTextureAt(*Body->Texture(0), 2);
  EXPECT_EQ(Layer.substr(0, 13), "    texture {");
  // Script numbers are not the stored enumerator values: itNormalized is written as 4, and
  // itBilinear as 2 although its chunk value is 1. The space after the interpolate number is part
  // of the expected text.
  const std::string Expected = "texture {\n" + PatternedTextureAt(*Texture->UVMapping(), 1) +
                               "  material_map{\n"
                               "    png \"map.png\"\n"
                               "    interpolate 4 \n"
                               "    map_type 5\n"
                               "    once\n" +
                               Layer + "  }\n" +
                               PatternedTextureAt(*Texture->PatternTransform(0), 1) + "}\n\n";
  EXPECT_EQ(Script(*Texture), Expected);
  Body->SetInterpolateType(PMaterialMapTextureBody::itBilinear);
  EXPECT_TRUE(Mentions(Script(*Body), "interpolate 2 \n"));
  // The earlier setting is restored because the interior test below compares with Expected again.
  Body->SetInterpolateType(PMaterialMapTextureBody::itNormalized);

  // Inside an interior texture only the texture itself changes its keyword.
  PPovStream Interior;
  Interior.InteriorTexture = true;
  Texture->ExportPov(Interior);
  // Just the outermost keyword gains the prefix; the layer inside material_map must still open
  // with "texture {". The flag therefore may not reach the body's export, yet it has to be set
  // again when the call returns.
  EXPECT_EQ(Interior.Text(), "interior_" + Expected);
  EXPECT_TRUE(Interior.InteriorTexture);
}

TEST(MaterialMapTextureTest, ChunksByteForByte) {
  std::unique_ptr<PMaterialMapTexture> Texture(NewMaterialMap("Map"));
  EXPECT_EQ(Chunk(*Texture), Framed(idMaterialMapTexture, Text("Map") + NoThumbnail + Int(0)));

  // One texture of each kind, including a nested material map, makes the loader create each child
  // from its chunk identifier.
  PMaterialMapTextureBody *Body =
      MaterialMapBody("img.tga", {PlainTexture(0.1f, "A"), NewPatterned("B"), NewMaterialMap("C")});
  Body->SetMapType(PMaterialMapTextureBody::mtCylindrical);
  Body->SetInterpolateType(PMaterialMapTextureBody::itBilinear);
  Body->SetOnce(true);
  Texture->SetTextureBody(Body);
  Texture->AddPatternTransform(Translation(3));
  // The integers are map type, bitmap type and interpolation, followed by the once flag, the file
  // name and the texture count. For this body they are 2 for cylindrical, 1 for tga and 1 for
  // bilinear.
  auto BodyChunk = [&](int Count) {
    return Framed(idMaterialMapTextureBody,
                  Text("MB") + Int(2) + Int(1) + Int(1) + Bool(true) + Text("img.tga") +
                      Int(Count) + Chunk(*Body->Texture(0)) + Chunk(*Body->Texture(1)) +
                      Chunk(*Body->Texture(2)));
  };
  const std::string Full =
      Framed(idMaterialMapTexture, Text("Map") + NoThumbnail + BodyChunk(3) + Int(1) +
                                       Chunk(*Texture->PatternTransform(0)));
  EXPECT_EQ(Chunk(*Texture), Full);
  std::unique_ptr<PMaterialMapTexture> Loaded(NewMaterialMap("X"));
  Load(*Loaded, Full);
  EXPECT_EQ(Chunk(*Loaded), Full);
  ASSERT_EQ(Loaded->TextureBody()->TextureCount(), 3);
  EXPECT_EQ(Loaded->TextureBody()->Texture(2)->Identifier(), idMaterialMapTexture);
  EXPECT_EQ(Loaded->TextureBody()->Texture(0)->Parent(), Loaded->TextureBody());

  // Stored settings are taken as they are, the bitmap type too.
  std::unique_ptr<PMaterialMapTextureBody> Raw(NewMaterialMapBody());
  // Bitmap type 3 stays btPpm although the name ends in ".png". Loading must not derive the type
  // from the name as SetImageFileName does, or a type chosen by hand would be lost.
  Load(*Raw, Framed(idMaterialMapTextureBody,
                    Text("R") + Int(4) + Int(3) + Int(0) + Bool(false) + Text("x.png") + Int(0)));
  EXPECT_EQ(Raw->MapType(), PMaterialMapTextureBody::mtParametric);
  EXPECT_EQ(Raw->BitmapType(), PMaterialMapTextureBody::btPpm);
  // Three texture chunks follow a stored count of 2, so a surplus is refused just as a shortage
  // would be.
  std::unique_ptr<PMaterialMapTextureBody> Short(NewMaterialMapBody());
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Load(*Short, BodyChunk(2)); }), "FTextures.Count() == temp"));
  // A damaged type is only noticed where the script needs it.
  std::unique_ptr<PMaterialMapTextureBody> Damaged(NewMaterialMapBody());
  // The second integer, 12, is a bitmap type that SetBitmapType would refuse. Loading accepts it,
  // and the export fails when it finds no keyword for it.
  Load(*Damaged, Framed(idMaterialMapTextureBody,
                        Text("R") + Int(0) + Int(12) + Int(0) + Bool(false) + Text("x") + Int(0)));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Script(*Damaged); }), "not here"));
}

TEST(MaterialMapTextureTest, InsertionLimitsAndVerbs) {
  std::unique_ptr<PMaterialMapTexture> Texture(NewMaterialMap());
  PMaterialMapTexture::PInterface &I = Texture->Interface();
  PMaterialMapTextureBody *Body = NewMaterialMapBody();
  EXPECT_EQ(I.CanInsertMaterialMapTextureBody(4, *Body).Index, 0);
  Body->Interface().InsertTo(4, I);
  EXPECT_EQ(Texture->TextureBody(), Body);
  std::unique_ptr<PMaterialMapTextureBody> Other(NewMaterialMapBody());
  EXPECT_EQ(I.CanInsertMaterialMapTextureBody(0, *Other).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertMaterialMapTextureBody(0, *Other); }),
                       "modifier overwrite attempt"));
  std::unique_ptr<PPatternTransform> Transform(Translation(1));
  // The body holds position 0 and there are no transforms yet, so both 0 and 7 lead to position 1.
  EXPECT_EQ(I.CanInsertPatternTransform(0, *Transform).Index, 1);
  EXPECT_EQ(I.CanInsertPatternTransform(7, *Transform).Index, 1);
  I.InsertPatternTransform(7, *Transform);
  EXPECT_EQ(I.Children(1), Transform.release());
  EXPECT_EQ(I.ChildCount(), 2);

  // Every texture kind goes into the body, up to 256.
  PMaterialMapTextureBody::PInterface &B = Body->Interface();
  std::unique_ptr<PNonPatternedTexture> Plain(PlainTexture(1));
  // Positions are limited at both ends: -4 becomes 0 in the empty list, and 9 becomes 1 once a
  // single texture is present.
  EXPECT_EQ(Plain->Interface().CanInsertTo(-4, B).Index, 0);
  Plain->Interface().InsertTo(0, B);
  std::unique_ptr<PPatternedTexture> Patterned(NewPatterned());
  EXPECT_EQ(Patterned->Interface().CanInsertTo(9, B).Index, 1);
  Patterned->Interface().InsertTo(0, B);
  // The patterned texture went in at 0 and pushed the plain one to 1. Each release follows its
  // insertion, when the body already owns the texture.
  EXPECT_EQ(B.Children(0), Patterned.release());
  EXPECT_EQ(B.Children(1), Plain.release());
  POpticalVerbs Verbs;
  B.LoadVerbs(Verbs);
  ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 3u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[2].Name, "new material_map texture");
  EXPECT_EQ(Verbs.GetCustomAttributeId("new non-patterned texture"), 0x70220000u);
  // Two textures are present, so the loop adds 254. A full list answers irForbidden instead of
  // irOccupied, since no single occupied place is in the way.
  while (Body->TextureCount() < 256)
    Body->AddTexture(NewPatterned());
  std::unique_ptr<PMaterialMapTexture> Extra(NewMaterialMap());
  EXPECT_EQ(Extra->Interface().CanInsertTo(0, B).Result, irForbidden);
  EXPECT_FALSE(B.GetVerbStatus("new patterned texture"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Body->AddTexture(Extra.get()); }), "FTextures.Count() < 256"));
  // The limit is checked before the texture is adopted. Extra has no parent after the failure and
  // still belongs to its unique_ptr.
  EXPECT_EQ(Extra->Parent(), nullptr);
  PTexture *Last = Body->Texture(255);
  Body->RemoveTexture(Last);
  EXPECT_EQ(Last->Parent(), nullptr);
  EXPECT_TRUE(B.GetVerbStatus("new patterned texture"));
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->RemoveTexture(Last); }), "bad modifier"));
  delete Last;

  // The texture's verbs: the UV mapping only under a parent that allows one.
  POpticalVerbs TextureVerbs;
  I.LoadVerbs(TextureVerbs);
  ASSERT_EQ(TextureVerbs.CustomAttributeVerbs.size(), 3u);
  EXPECT_EQ(TextureVerbs.CustomAttributeVerbs[0].Name, "material map_texture body");
  EXPECT_FALSE(I.GetVerbStatus("material map_texture body"));
  EXPECT_TRUE(I.GetVerbStatus("transform"));
  // This texture has no mapping, yet the verb is off because it has no parent. The same verb is on
  // for Named, which sits in the scene's texture list.
  EXPECT_FALSE(I.GetVerbStatus("uv_mapping"));
  TestScene Scene;
  PMaterialMapTexture *Named = NewMaterialMap("Named");
  Scene.Attributes.Textures.Add(Named);
  EXPECT_TRUE(Named->Interface().GetVerbStatus("uv_mapping"));
  std::unique_ptr<PUVMapping> Mapping(NewUVMapping());
  Texture->SetUVMapping(Mapping.release());
  EXPECT_FALSE(I.GetVerbStatus("uv_mapping"));
  std::unique_ptr<PUVMapping> Second(NewUVMapping());
  EXPECT_EQ(I.CanInsertUVMapping(*Second), irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertUVMapping(*Second); }), "attempt to overwrite property"));

  // A material map gives no colour; the importer reaches the body.
  PModelColor Color(0.0f);
  // The body still holds the red plain texture at this point, so the missing colour is not due to
  // an empty list.
  EXPECT_FALSE(I.GetColor(Color));
  RecordingParser Parser;
  Parser.Answer = Texture.get();
  EXPECT_EQ(I.InvokeParserOnTextureBody(Parser), Texture.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseMaterialMapTextureBody");
  EXPECT_EQ(Parser.Calls[0].Body, Body);
  // The body accepts only its actual parent. Named is another texture and therefore fails the
  // check.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { B.InvokeParser(Named, Parser); }),
                       "Owner().Parent() == Parent"));
}

TEST(MaterialMapTextureTest, ReportsFindTheImageWhereTheRendererLooks) {
  // The process id in the folder name keeps test runs going on at the same time apart.
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                       ("tavrel_material_map_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  // The temporary stream is destroyed at the end of the statement, so the file is closed before
  // any check. Its content is not an image, which suffices because the report only needs to locate
  // the file.
  std::ofstream(Folder / "tiles.png") << "x";

  TestScene Scene;
  PMaterialMapTexture *Texture = NewMaterialMap("Tiles");
  Scene.Attributes.Textures.Add(Texture);
  PMaterialMapTextureBody *Body = MaterialMapBody("", {});
  Texture->SetTextureBody(Body);
  // Each call builds a new report, so messages of earlier states cannot carry over. The entries
  // must name the body as the item at fault and the scene's texture as the attribute it belongs
  // to.
  auto Messages = [&] {
    PScriptSanityCheckReport Report;
    Texture->Interface().LoadScriptReport(Report, true);
    std::vector<std::string> Found;
    for (const PScriptSanityCheckReportEntry &Entry : Report) {
      EXPECT_TRUE(Entry.IsError);
      EXPECT_EQ(Entry.Item, Body);
      EXPECT_EQ(Entry.Attribute, Texture);
      Found.push_back(Entry.Message);
    }
    return Found;
  };
  EXPECT_EQ(Messages(), (std::vector<std::string>{"no image file given", "texture list is empty"}));
  Body->AddTexture(PlainTexture(1));
  Body->SetImageFileName("tiles.png");
  // No file folder is set for the scene yet, so the bare name cannot lead to the temporary folder.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"could not locate image file"}));
  // A relative name is found in the folder of the scene's file.
  Scene.SetFileFolder(Folder.string());
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  Body->SetImageFileName((Folder / "tiles.png").string());
  // The folder is cleared again so that the absolute name has to be found on its own.
  Scene.SetFileFolder("");
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  PFileDependencyReport Files;
  Texture->Interface().LoadFileDependencyReport(Files);
  // This is an ASSERT because entry 0 is read next.
  ASSERT_GE(Files.Count(), 1);
  EXPECT_EQ(Files.Entries()[0].FileName, (Folder / "tiles.png").string());
  EXPECT_EQ(Files.Entries()[0].FileKind, "image file");
  EXPECT_EQ(Files.Entries()[0].Item, Body);
  std::filesystem::remove_all(Folder);
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
