// The non-patterned texture with its plain and layered bodies: script of every form, chunks,
// the default-texture and layer rules for UV mappings and layered bodies, insertion, verbs,
// reports, display colour and the hand-over to the importer.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;
using TestDoubles::TestScene;

// The exact line expected after the layers of a declaration, newline included. It holds no
// indentation, so each expected text puts two spaces in front of it.
const std::string Semicolon = ";// the semicolon is necessary or POV-Ray will not figure out "
                              "that the declarations has ended\n";

// Returns a raw pointer with no owner yet. The caller attaches it to a body or scene, or wraps it
// in a unique_ptr.
PNonPatternedTexture *NewTexture(const std::string &Name = "T") {
  return Make<PNonPatternedTexture>(idNonPatternedTexture, Name);
}

// Builds the mapping through the property factories, which must be registered before Create can
// find the id. Registration is repeated on each call, so it has to tolerate that. The cast yields
// null if the factory returns another type.
PUVMapping *NewUVMapping() {
  TestSupport::RegisterOpticalFactories();
  return dynamic_cast<PUVMapping *>(
      PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping));
}

// Only X is set, so transforms made with different values write different script, and a swapped
// order shows up in a comparison.
PPatternTransform *Translation(double X) {
  auto *Transform = Make<PPatternTransform>(idPatternTransform, "M");
  Transform->Transform().Translation().X()->SetValue(X, -1);
  return Transform;
}

// The body is handed to the pigment, so the caller has one pointer left to place: the pigment
// itself.
PPigment *SolidPigment(float R, float G, float B) {
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(R, G, B, 0, 0);
  auto *Pigment = Make<PPigment>(idPigment, "P");
  Pigment->SetPigmentBody(Body);
  return Pigment;
}

// A texture with a plain body holding a pigment of that colour.
PNonPatternedTexture *PlainTexture(float R, float G, float B, const std::string &Name = "T") {
  PNonPatternedTexture *Texture = NewTexture(Name);
  auto *Body = Make<PPlainTextureBody>(idPlainTextureBody, "B");
  Body->SetPigment(SolidPigment(R, G, B));
  // From here the texture holds the body, which in turn holds the pigment. Callers manage only the
  // texture.
  Texture->SetTextureBody(Body);
  return Texture;
}

// Keeps the order of the list, and an empty list gives a body without layers. Layers enter through
// AddNonPatternedTexture, so one with a UV mapping throws here.
PLayeredTextureBody *Layers(std::initializer_list<PNonPatternedTexture *> Textures) {
  auto *Body = Make<PLayeredTextureBody>(idLayeredTextureBody, "L");
  for (PNonPatternedTexture *Layer : Textures)
    Body->AddNonPatternedTexture(Layer);
  return Body;
}

// What the item writes at that indentation level.
std::string TextureAt(const PItem &Item, int Level) {
  // A fresh stream with default flags. Expected texts are assembled from these pieces, so the
  // script tests check frames, order and indentation around a part, not the part's own wording.
  // One level is two spaces: level 3 starts lines at column six.
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  return S.Text();
}

// An unchecked cast. Use it only on a texture known to hold a plain body; a null or layered body
// must not get here.
PPlainTextureBody &Plain(const PNonPatternedTexture &Texture) {
  return *static_cast<PPlainTextureBody *>(Texture.TextureBody());
}

// The plain and layered forms, with UV mappings, transforms, nesting and the stream's flags.
TEST(TextureTest, ScriptOfEveryForm) {
  struct TextureCase {
    const char *Name;
    // Filling the texture and computing the expected text happen in one call because the text is
    // put together from the very parts the call creates.
    std::function<std::string(PNonPatternedTexture &)> Build; // returns the expected text
    bool InteriorTexture;
  };
  // Without a body only a newline is written. A framed texture ends with its brace line and then
  // that same newline, hence the two line ends after the closing brace in the other cases.
  const TextureCase Cases[] = {
      {"no body writes nothing", [](PNonPatternedTexture &) { return std::string("\n"); }, false},
      {"empty plain body",
       [](PNonPatternedTexture &T) {
         T.SetTextureBody(Make<PPlainTextureBody>(idPlainTextureBody));
         return std::string("texture {\n}\n\n");
       },
       false},
      {"plain: uv mapping, pigment, normal, finish, transforms",
       [](PNonPatternedTexture &T) {
         auto *Body = Make<PPlainTextureBody>(idPlainTextureBody);
         // Set in another order than written.
         Body->SetFinish(Make<PFinish>(idFinish, "F"));
         Body->SetNormal(Make<PNormal>(idNormal, "N"));
         Body->SetPigment(SolidPigment(1, 0, 0));
         T.SetTextureBody(Body);
         T.AddPatternTransform(Translation(1));
         T.AddPatternTransform(Translation(2));
         T.SetUVMapping(NewUVMapping());
         // The written order is fixed: uv_mapping, pigment, normal, finish, then the transforms in
         // the order they were added. Parts sit at level 1 because the texture's frame is at level
         // 0.
         return "texture {\n  uv_mapping\n" + TextureAt(*Body->Pigment(), 1) +
                TextureAt(*Body->Normal(), 1) + TextureAt(*Body->Finish(), 1) +
                TextureAt(*T.PatternTransform(0), 1) + TextureAt(*T.PatternTransform(1), 1) +
                "}\n\n";
       },
       false},
      {"plain inside an interior texture",
       [](PNonPatternedTexture &T) {
         auto *Body = Make<PPlainTextureBody>(idPlainTextureBody);
         Body->SetPigment(SolidPigment(0, 1, 0));
         T.SetTextureBody(Body);
         // Only the opening keyword differs from the ordinary form; the content and its
         // indentation stay the same.
         return "interior_texture {\n" + TextureAt(*Body->Pigment(), 1) + "}\n\n";
       },
       true},
      {"layered: two plain layers, the texture's transform after the identifier",
       [](PNonPatternedTexture &T) {
         PNonPatternedTexture *A = PlainTexture(1, 0, 0, "A");
         A->AddPatternTransform(Translation(5));
         PNonPatternedTexture *B = PlainTexture(0, 0, 1, "B");
         T.SetTextureBody(Layers({A, B}));
         T.AddPatternTransform(Translation(1));
         T.SetUVMapping(NewUVMapping());
         // The layers' frames sit at level 2, so their content is at level 3. A's own transform
         // (5) stays inside A's frame, while the outer transform (1) follows the identifier and so
         // acts on all layers together. The outer uv_mapping comes before the identifier.
         return "texture {\n  #declare temp =\n    texture {\n" +
                TextureAt(*Plain(*A).Pigment(), 3) + TextureAt(*A->PatternTransform(0), 3) +
                "    }\n    texture {\n" + TextureAt(*Plain(*B).Pigment(), 3) + "    }\n  " +
                Semicolon + "  uv_mapping\n  temp\n" + TextureAt(*T.PatternTransform(0), 1) +
                "}\n\n";
       },
       false},
      {"layered inside an interior texture: the layers stay textures",
       [](PNonPatternedTexture &T) {
         PNonPatternedTexture *A = PlainTexture(1, 0, 0, "A");
         T.SetTextureBody(Layers({A}));
         // Only the outer frame becomes interior_texture. The layers go into a declared texture,
         // so the stream's interior flag must not reach them.
         return "interior_texture {\n  #declare temp =\n    texture {\n" +
                TextureAt(*Plain(*A).Pigment(), 3) + "    }\n  " + Semicolon + "  temp\n}\n\n";
       },
       true},
      {"nested layered layer: no frame of its own, its transforms follow each of its layers",
       [](PNonPatternedTexture &T) {
         PNonPatternedTexture *A = PlainTexture(1, 0, 0, "A");
         PNonPatternedTexture *C = PlainTexture(0, 1, 0, "C");
         C->AddPatternTransform(Translation(3));
         PNonPatternedTexture *D = PlainTexture(0, 0, 1, "D");
         PNonPatternedTexture *Nested = NewTexture("Nested");
         Nested->SetTextureBody(Layers({C, D}));
         Nested->AddPatternTransform(Translation(4));
         T.SetTextureBody(Layers({A, Nested}));
         T.AddPatternTransform(Translation(1));
         // The nested texture's transform is written once for each of its layers, after that
         // layer's own. C therefore ends with 3 and then 4, D with 4 alone, and the two outer
         // layers come out as three texture frames.
         const std::string U = TextureAt(*Nested->PatternTransform(0), 3);
         return "texture {\n  #declare temp =\n    texture {\n" +
                TextureAt(*Plain(*A).Pigment(), 3) + "    }\n    texture {\n" +
                TextureAt(*Plain(*C).Pigment(), 3) + TextureAt(*C->PatternTransform(0), 3) + U +
                "    }\n    texture {\n" + TextureAt(*Plain(*D).Pigment(), 3) + U + "    }\n  " +
                Semicolon + "  temp\n" + TextureAt(*T.PatternTransform(0), 1) + "}\n\n";
       },
       false},
      {"layered without layers: an empty declaration",
       [](PNonPatternedTexture &T) {
         T.SetTextureBody(Layers({}));
         // The identifier is declared with nothing assigned to it. The export does not refuse this
         // state; the sanity report is where it shows up as an error.
         return "texture {\n  #declare temp =\n  " + Semicolon + "  temp\n}\n\n";
       },
       false},
      {"a layer without body writes nothing",
       [](PNonPatternedTexture &T) {
         PNonPatternedTexture *A = PlainTexture(1, 0, 0, "A");
         // The empty layer comes first, so this also shows that it leaves neither a frame nor a
         // stray newline before A.
         T.SetTextureBody(Layers({NewTexture("Empty"), A}));
         return "texture {\n  #declare temp =\n    texture {\n" +
                TextureAt(*Plain(*A).Pigment(), 3) + "    }\n  " + Semicolon + "  temp\n}\n\n";
       },
       false},
  };
  for (const TextureCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    // A fresh texture for each case, so nothing attached by an earlier one remains. It also owns
    // all that Build attaches.
    std::unique_ptr<PNonPatternedTexture> Texture(NewTexture());
    // Build has to run before the export, as it is what fills the texture.
    const std::string Expected = C.Build(*Texture);
    PPovStream S;
    S.InteriorTexture = C.InteriorTexture;
    Texture->ExportPov(S);
    EXPECT_EQ(S.Text(), Expected);
    // The export may switch the flags while it writes layers, but has to leave them as it found
    // them, or the next item on the same stream would be written in the wrong form.
    EXPECT_EQ(S.InteriorTexture, C.InteriorTexture);
    EXPECT_FALSE(S.Declaring);
    // A copy writes the same.
    std::unique_ptr<PNonPatternedTexture> Copy(Texture->Clone());
    // The copy needs its own stream, as S already holds the first text.
    PPovStream Again;
    Again.InteriorTexture = C.InteriorTexture;
    Copy->ExportPov(Again);
    EXPECT_EQ(Again.Text(), Expected);
  }
}

// The identifier of the inner declaration must not clash with a name in the scene. With "temp"
// taken by the texture itself, the export moves on to "temp0".
TEST(TextureTest, DeclaredInTheSceneWithAFreeTemporaryIdentifier) {
  TestScene Scene;
  // The texture's own name takes the stream's temporary identifier.
  PNonPatternedTexture *Texture = NewTexture("temp");
  PNonPatternedTexture *Layer = PlainTexture(1, 1, 1, "A");
  Texture->SetTextureBody(Layers({Layer}));
  // Joining the scene registers the name "temp". Without this step the inner declaration would
  // have no clash to avoid.
  Scene.Attributes.Textures.Add(Texture);
  PPovStream S;
  S.Declaring = true;
  Texture->ExportPov(S);
  // Two declarations are nested here: the texture under its own name, and inside its frame the
  // layers under the free identifier, which is also the one referred to afterwards.
  EXPECT_EQ(S.Text(), "#declare temp =\ntexture {\n  #declare temp0 =\n    texture {\n" +
                          TextureAt(*Plain(*Layer).Pigment(), 3) + "    }\n  " + Semicolon +
                          "  temp0\n}\n\n");
  EXPECT_TRUE(S.Declaring);
  // The temporary identifier is reserved only during the export. If it stayed in use, a second
  // export would have to pick another one and the script would change from run to run.
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("temp0"));

  // Declaring and interior_texture do not go together.
  PPovStream Interior;
  Interior.Declaring = true;
  Interior.InteriorTexture = true;
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Texture->ExportPov(Interior); }), "S.Declaring == false"));

  // The preview line names the texture, whatever its body.
  PPovStream Preview;
  Preview.IndentLevel = 1;
  Texture->Interface().ExportForPreview(Preview);
  EXPECT_EQ(Preview.Text(), "  texture { temp }\n");
  EXPECT_TRUE(Texture->Interface().CanPreview());
}

// DoExportPov writes a texture as a layer, a form that has no place for a declaration, the
// interior keyword or a UV mapping. Each precondition is broken on its own, with a new stream, so
// that the failing check is known.
TEST(TextureTest, LayerFormChecksTheStream) {
  std::unique_ptr<PNonPatternedTexture> Texture(PlainTexture(1, 0, 0));
  std::vector<PPatternTransform *> None;
  PPovStream Declaring;
  Declaring.Declaring = true;
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Texture->DoExportPov(Declaring, None); }),
                       "S.Declaring == false"));
  PPovStream Interior;
  Interior.InteriorTexture = true;
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Texture->DoExportPov(Interior, None); }),
                       "S.InteriorTexture == false"));
  // Set only now, so that the two flag checks above ran on a texture with nothing else to object
  // to.
  Texture->SetUVMapping(NewUVMapping());
  // This local hides the helper function Plain for the rest of the test.
  PPovStream Plain;
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Texture->DoExportPov(Plain, None); }), "FUVMapping == NULL"));
  // The check fires before any output, so a refused layer leaves no half-written text behind.
  EXPECT_EQ(Plain.Text(), "");
}

// Chunks as the filer writes them, read back into new opticals.
TEST(TextureTest, ChunksByteForByte) {
  // A texture without a thumbnail still stores the chunk, holding just a false flag.
  const std::string NoThumbnail = Framed(idThumbnail, Bool(false));

  std::unique_ptr<PNonPatternedTexture> Empty(NewTexture("Bare"));
  // A missing UV mapping or body leaves no trace in the chunk, whereas the transform count is
  // written even when it is 0.
  EXPECT_EQ(Chunk(*Empty), Framed(idNonPatternedTexture, Text("Bare") + NoThumbnail + Int(0)));

  // A plain body with only a finish.
  auto *FinishOnly = Make<PPlainTextureBody>(idPlainTextureBody, "Body");
  FinishOnly->SetFinish(Make<PFinish>(idFinish, "F"));
  std::unique_ptr<PNonPatternedTexture> Texture(NewTexture("Full"));
  // The texture takes over the body here; FinishOnly stays usable below only because Texture lives
  // on.
  Texture->SetTextureBody(FinishOnly);
  Texture->SetUVMapping(NewUVMapping());
  Texture->AddPatternTransform(Translation(1));
  Texture->AddPatternTransform(Translation(2));
  const std::string BodyChunk =
      Framed(idPlainTextureBody, Text("Body") + Chunk(*FinishOnly->Finish()));
  // Count is just the stored number; two transform chunks follow whatever it says. Passing 2 gives
  // a valid chunk, and passing 3 gives the mismatch used further down.
  auto FullWithCount = [&](int Count) {
    return Framed(idNonPatternedTexture, Text("Full") + NoThumbnail + Chunk(*Texture->UVMapping()) +
                                             BodyChunk + Int(Count) +
                                             Chunk(*Texture->PatternTransform(0)) +
                                             Chunk(*Texture->PatternTransform(1)));
  };
  const std::string Full = FullWithCount(2);
  EXPECT_EQ(Chunk(*Texture), Full);
  // Starts under another name, so equal bytes after loading prove that the name was read as well.
  std::unique_ptr<PNonPatternedTexture> Loaded(NewTexture("Other"));
  Load(*Loaded, Full);
  EXPECT_EQ(Chunk(*Loaded), Full);
  EXPECT_NE(Loaded->UVMapping(), nullptr);
  ASSERT_NE(Loaded->TextureBody(), nullptr);
  EXPECT_EQ(Plain(*Loaded).Pigment(), nullptr);
  EXPECT_EQ(Plain(*Loaded).Normal(), nullptr);
  EXPECT_NE(Plain(*Loaded).Finish(), nullptr);
  // The body and two transforms make three. The UV mapping is a property and is not counted.
  EXPECT_EQ(Loaded->Interface().ChildCount(), 3);

  // A plain body holds pigment, normal and finish in that order, whatever the order set.
  auto *Three = Make<PPlainTextureBody>(idPlainTextureBody, "Three");
  Three->SetFinish(Make<PFinish>(idFinish, "F"));
  Three->SetNormal(Make<PNormal>(idNormal, "N"));
  Three->SetPigment(SolidPigment(0, 0, 1));
  // This body never joins a texture, so the test has to own it.
  std::unique_ptr<PPlainTextureBody> Owner(Three);
  EXPECT_EQ(Chunk(*Three),
            Framed(idPlainTextureBody, Text("Three") + Chunk(*Three->Pigment()) +
                                           Chunk(*Three->Normal()) + Chunk(*Three->Finish())));

  // A layered body: the count, then each layer.
  std::unique_ptr<PNonPatternedTexture> Layered(NewTexture("Layered"));
  // Layer B has no body. It is skipped in script, yet in the chunk it is stored and counted like
  // any other layer.
  Layered->SetTextureBody(Layers({PlainTexture(1, 0, 0, "A"), NewTexture("B")}));
  auto &Body = static_cast<PLayeredTextureBody &>(*Layered->TextureBody());
  const std::string LayeredChunk = Framed(
      idNonPatternedTexture,
      Text("Layered") + NoThumbnail +
          Framed(idLayeredTextureBody, Text("L") + Int(2) + Chunk(*Body.NonPatternedTexture(0)) +
                                           Chunk(*Body.NonPatternedTexture(1))) +
          Int(0));
  EXPECT_EQ(Chunk(*Layered), LayeredChunk);
  std::unique_ptr<PNonPatternedTexture> LoadedLayers(NewTexture("X"));
  Load(*LoadedLayers, LayeredChunk);
  EXPECT_EQ(Chunk(*LoadedLayers), LayeredChunk);
  // Equal bytes show that the data came back; equal script shows that the loaded layers also
  // behave the same.
  EXPECT_EQ(Script(*LoadedLayers), Script(*Layered));

  // Stored counts that disagree with the chunks found.
  const std::string WrongTransforms = FullWithCount(3);
  std::unique_ptr<PNonPatternedTexture> Bad(NewTexture("Bad"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Load(*Bad, WrongTransforms); }), "FTransforms.Count() == c"));
  const std::string WrongLayers =
      Framed(idLayeredTextureBody, Text("L") + Int(1) + Chunk(*Body.NonPatternedTexture(0)) +
                                       Chunk(*Body.NonPatternedTexture(1)));
  std::unique_ptr<PLayeredTextureBody> BadLayers(Layers({}));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Load(*BadLayers, WrongLayers); }),
                       "FNonPatternedTextureLayers.Count() == c"));
  // A layer chunk that holds a UV mapping is refused while loading: the layer is attached first.
  std::unique_ptr<PNonPatternedTexture> Mapped(NewTexture("M"));
  Mapped->SetUVMapping(NewUVMapping());
  const std::string MappedLayer = Framed(idLayeredTextureBody, Text("L") + Int(1) + Chunk(*Mapped));
  std::unique_ptr<PLayeredTextureBody> Refusing(Layers({}));
  // The message is the one from SetUVMapping on a layer, not the "registration failed" of adding a
  // mapped texture. That tells the two guards apart: the layer was still unmapped when it was
  // added.
  EXPECT_TRUE(Mentions(ThrownText([&] { Load(*Refusing, MappedLayer); }),
                       "error - can't assign uv_mapping to a texture layer"));
}

// The rules that keep the scene's default texture free of a UV mapping and a layered body.
TEST(TextureTest, DefaultTextureRules) {
  TestScene Scene;
  PNonPatternedTexture *Texture = NewTexture("Stone");
  Scene.Attributes.Textures.Add(Texture);
  PNonPatternedTexture *Mapped = NewTexture("Mapped");
  Mapped->SetUVMapping(NewUVMapping());
  Scene.Attributes.Textures.Add(Mapped);
  // Tried once with no default and again below with one in place. A refused change must leave the
  // current default as it was, whether null or Texture.
  EXPECT_TRUE(Mentions(ThrownText([&] { Scene.SetDefaultTexture(Mapped); }),
                       "cannot use an uv mapped texture as default texture"));
  EXPECT_EQ(Scene.DefaultTexture(), nullptr);
  Scene.SetDefaultTexture(Texture);
  EXPECT_EQ(Scene.DefaultTexture(), Texture);
  EXPECT_TRUE(Mentions(ThrownText([&] { Scene.SetDefaultTexture(Mapped); }),
                       "cannot use an uv mapped texture as default texture"));
  EXPECT_EQ(Scene.DefaultTexture(), Texture);

  PNonPatternedTexture::PInterface &I = Texture->Interface();
  // Every attempt to attach this mapping is refused, so ownership stays with the test.
  std::unique_ptr<PUVMapping> UV(NewUVMapping());
  EXPECT_EQ(I.CanInsertUVMapping(*UV), irForbidden);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertUVMapping(*UV); }),
                       "attempt to add uv_mapping to the default texture"));
  // The setter guards itself and has its own message, so code that bypasses the interface is
  // stopped too.
  EXPECT_TRUE(Mentions(ThrownText([&] { Texture->SetUVMapping(UV.get()); }),
                       "error - can't assign uv_mapping to the scene default texture"));
  // Even null is refused: the guard looks at the texture being the default, not at the value
  // passed in.
  EXPECT_TRUE(Mentions(ThrownText([&] { Texture->SetUVMapping(nullptr); }),
                       "error - can't assign uv_mapping to the scene default texture"));
  EXPECT_EQ(Texture->UVMapping(), nullptr);
  // The verbs follow the same rules as the insertions, so a menu built from them does not offer
  // what would then throw.
  EXPECT_FALSE(I.GetVerbStatus("uv_mapping"));
  EXPECT_FALSE(I.GetVerbStatus("layered texture"));
  EXPECT_TRUE(I.GetVerbStatus("plain texture"));

  std::unique_ptr<PLayeredTextureBody> Layered(Layers({}));
  const InsertResult Refused = I.CanInsertNonPatternedTextureBody(0, *Layered);
  EXPECT_EQ(Refused.Result, irForbidden);
  // A refused insertion has no position, which is reported as -1.
  EXPECT_EQ(Refused.Index, -1);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertNonPatternedTextureBody(0, *Layered); }),
                       "attempt to add layered texture body to default texture"));
  EXPECT_EQ(Texture->TextureBody(), nullptr);
  // A plain body is still welcome.
  auto *Body = Make<PPlainTextureBody>(idPlainTextureBody);
  EXPECT_EQ(I.CanInsertNonPatternedTextureBody(0, *Body).Result, irOk);
  // The insertion may also start from the item, which inserts itself into the target interface.
  // The result is the same as a direct insertion.
  Body->Interface().InsertTo(0, I);
  EXPECT_EQ(Texture->TextureBody(), Body);
  // With a body in place the answer changes from irForbidden to irOccupied, so occupancy is
  // decided before the default-texture rule. The exception text changes with it.
  EXPECT_EQ(I.CanInsertNonPatternedTextureBody(0, *Layered).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertNonPatternedTextureBody(0, *Layered); }),
                       "modifier overwrite attempt"));

  // Another texture of the scene takes a UV mapping.
  PNonPatternedTexture::PInterface &Other = Mapped->Interface();
  // Mapped is not the default, so it is refused only because it already has a mapping, not because
  // mappings are forbidden to it.
  EXPECT_EQ(Other.CanInsertUVMapping(*UV), irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { Other.InsertUVMapping(*UV); }), "property overwrite attempt"));
  Scene.SetDefaultTexture(nullptr);
}

// A layer never carries a UV mapping, whichever way it would come in.
TEST(TextureTest, LayersRefuseUVMappings) {
  std::unique_ptr<PNonPatternedTexture> Texture(NewTexture("Outer"));
  PLayeredTextureBody *Body = Layers({});
  Texture->SetTextureBody(Body);
  // Held by the test throughout, since each way in throws and nothing takes the texture over.
  std::unique_ptr<PNonPatternedTexture> Mapped(NewTexture("Mapped"));
  Mapped->SetUVMapping(NewUVMapping());
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->AddNonPatternedTexture(Mapped.get()); }),
                       "registration failed - uv_mapped subject"));
  // The insertion at an index refuses it the same way, so no export can fail on it later.
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->InsertNonPatternedTexture(0, Mapped.get()); }),
                       "registration failed - uv_mapped subject"));
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->Interface().InsertNonPatternedTexture(0, *Mapped); }),
                       "registration failed - uv_mapped subject"));
  // The refusals come before any change: no layer was added and the texture has no parent, so it
  // can still be used elsewhere.
  EXPECT_EQ(Body->NonPatternedTextureCount(), 0);
  EXPECT_EQ(Mapped->Parent(), nullptr);
  // The query answers where the insertion throws, so a caller can ask first and avoid the
  // exception.
  EXPECT_EQ(Body->Interface().CanInsertNonPatternedTexture(0, *Mapped).Result, irForbidden);

  for (const char *Name : {"A", "B", "C"})
    Body->AddNonPatternedTexture(PlainTexture(1, 0, 0, Name));
  // The middle layer, B. Being a layer is what forbids the mapping; the texture itself has none
  // yet.
  PNonPatternedTexture *Layer = Body->NonPatternedTexture(1);
  std::unique_ptr<PUVMapping> UV(NewUVMapping());
  EXPECT_TRUE(Mentions(ThrownText([&] { Layer->SetUVMapping(UV.get()); }),
                       "error - can't assign uv_mapping to a texture layer"));
  EXPECT_EQ(Layer->Interface().CanInsertUVMapping(*UV), irForbidden);
  EXPECT_TRUE(Mentions(ThrownText([&] { Layer->Interface().InsertUVMapping(*UV); }),
                       "property overwrite a layer in a layered texture"));
  EXPECT_FALSE(Layer->Interface().GetVerbStatus("uv_mapping"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Body->OkToChildHaveUvMapping(nullptr); }), "AChild != NULL"));

  // Positions, moves in and out, and the index check.
  std::unique_ptr<PNonPatternedTexture> Free(PlainTexture(0, 1, 0, "Free"));
  // The interface clamps positions to the valid range. With three layers, -5 becomes 0 and 9
  // becomes 3, the place after the last one.
  EXPECT_EQ(Body->Interface().CanInsertNonPatternedTexture(-5, *Free).Index, 0);
  EXPECT_EQ(Body->Interface().CanInsertNonPatternedTexture(9, *Free).Index, 3);
  // The body's own method does not clamp but checks. With three layers 3 would append, and 4 is
  // the first index out of range.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Body->InsertNonPatternedTexture(4, Free.get()); }),
                       "index >= 0 && index <= FNonPatternedTextureLayers.Count()"));
  // Body and the unique_ptr both point to Free until it is removed below. That removal has to
  // happen before the test ends, or the texture would be deleted twice.
  Body->Interface().InsertNonPatternedTexture(1, *Free);
  EXPECT_EQ(Body->NonPatternedTexture(1), Free.get());
  EXPECT_EQ(Body->Interface().Children(1), Free.get());
  Body->RemoveNonPatternedTexture(Free.get());
  EXPECT_EQ(Free->Parent(), nullptr);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { Body->RemoveNonPatternedTexture(Free.get()); }), "bad modifier"));
  // After the removal three layers are left, so 2 is the last valid index.
  EXPECT_TRUE(Mentions(ThrownText([&] { Body->Interface().Children(3); }), "index out of bounds"));
  // A free texture accepts a UV mapping through its interface, but offers no verb for it.
  EXPECT_EQ(Free->Interface().CanInsertUVMapping(*UV), irOk);
  EXPECT_FALSE(Free->Interface().GetVerbStatus("uv_mapping"));
}

// An interface position counts all children with the body first, while a transform index counts
// transforms alone. The two differ by one as soon as a body is present, and the positions below
// rest on that.
TEST(TextureTest, ChildrenPositionsAndVerbs) {
  std::unique_ptr<PNonPatternedTexture> Texture(NewTexture());
  PNonPatternedTexture::PInterface &I = Texture->Interface();
  std::unique_ptr<PPatternTransform> Transform(Translation(1));
  // With neither body nor transforms there is just one place, so 7 is clamped to 0.
  EXPECT_EQ(I.CanInsertPatternTransform(7, *Transform).Index, 0);
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  EXPECT_EQ(Verbs.GetPropertyId("uv_mapping"), idUVMapping);
  // The separator "-" takes an entry of its own, so four entries stand for three real verbs.
  ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 4u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "plain texture");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Name, "layered texture");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[2].Name, "-");
  EXPECT_EQ(Verbs.GetCustomAttributeId("layered texture"), idLayeredTextureBody);
  EXPECT_EQ(Verbs.GetCustomAttributeId("transform"), idPatternTransform);
  EXPECT_TRUE(I.GetVerbStatus("layered texture"));

  auto *Body = Make<PPlainTextureBody>(idPlainTextureBody);
  Texture->SetTextureBody(Body);
  Texture->AddPatternTransform(Translation(2));
  Texture->AddPatternTransform(Translation(3));
  // The body is a single slot, so its verb goes off once it is filled. Transforms may be added
  // repeatedly, so theirs stays on.
  EXPECT_FALSE(I.GetVerbStatus("plain texture"));
  EXPECT_TRUE(I.GetVerbStatus("transform"));
  ASSERT_EQ(I.ChildCount(), 3);
  EXPECT_EQ(I.Children(0), Body);
  EXPECT_EQ(I.Children(2), Texture->PatternTransform(1));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(3); }), "index out of bounds"));
  // Position 0 belongs to the body, so a transform asking for 0 gets 1. Asking for 9 gives 3,
  // right after the body and the two transforms.
  EXPECT_EQ(I.CanInsertPatternTransform(0, *Transform).Index, 1);
  EXPECT_EQ(I.CanInsertPatternTransform(9, *Transform).Index, 3);
  // Position 1 is the first place after the body and therefore transform index 0.
  I.InsertPatternTransform(1, *Transform);
  EXPECT_EQ(Texture->PatternTransform(0), Transform.get());
  Texture->RemovePatternTransform(Transform.get());
  EXPECT_TRUE(Mentions(ThrownText([&] { Texture->RemovePatternTransform(Transform.get()); }),
                       "bad modifier"));
  // Direct access counts transforms only. Two are left after the removal, so 2 would append and 3
  // is refused.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Texture->InsertPatternTransform(3, Transform.get()); }),
               "index >= 0 && index <= FTransforms.Count()"));

  // The UV mapping is a property, not a child; taking it away goes through the setter.
  PUVMapping *UV = NewUVMapping();
  I.InsertUVMapping(*UV);
  std::vector<POpticalProperty *> Properties;
  I.GetProperties(Properties);
  EXPECT_EQ(Properties, std::vector<POpticalProperty *>{UV});
  EXPECT_EQ(I.ChildCount(), 3);
  // Removal detaches the mapping without deleting it, which is why the test deletes it afterwards.
  Texture->RemoveProperty(UV);
  EXPECT_EQ(Texture->UVMapping(), nullptr);
  delete UV;
  // The body leaves alive.
  Texture->RemoveCustomAttribute(Body);
  EXPECT_EQ(Texture->TextureBody(), nullptr);
  EXPECT_EQ(Body->Parent(), nullptr);
  // Body no longer has an owner after the removal. Taking it over here keeps it usable below and
  // frees it at the end.
  std::unique_ptr<PPlainTextureBody> Left(Body);

  // The plain body's places and verbs.
  PPlainTextureBody::PInterface &B = Body->Interface();
  std::unique_ptr<PFinish> Finish(Make<PFinish>(idFinish));
  EXPECT_EQ(B.CanInsertFinish(0, *Finish).Index, 0);
  Body->SetPigment(SolidPigment(1, 0, 0));
  Body->SetNormal(Make<PNormal>(idNormal));
  EXPECT_EQ(B.CanInsertFinish(0, *Finish).Result, irOk);
  // The requested position is ignored in favour of the fixed order: the finish comes after the
  // pigment and normal present, so 0 becomes 2. In the empty body above it was 0.
  EXPECT_EQ(B.CanInsertFinish(0, *Finish).Index, 2);
  std::unique_ptr<PNormal> Normal(Make<PNormal>(idNormal));
  EXPECT_EQ(B.CanInsertNormal(0, *Normal).Result, irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { B.InsertNormal(0, *Normal); }), "modifier overwrite attempt"));
  // Inserting the pigment that is already there passes without an exception, unlike the foreign
  // normal above. Occupied means held by another object.
  B.InsertPigment(0, *Body->Pigment());
  EXPECT_FALSE(B.GetVerbStatus("pigment"));
  EXPECT_TRUE(B.GetVerbStatus("finish"));
  // The body takes the finish over, so the unique_ptr must let go of it.
  B.InsertFinish(0, *Finish.release());
  ASSERT_EQ(B.ChildCount(), 3);
  EXPECT_EQ(B.Children(2), Body->Finish());
  POpticalVerbs BodyVerbs;
  B.LoadVerbs(BodyVerbs);
  ASSERT_EQ(BodyVerbs.CustomAttributeVerbs.size(), 5u);
  EXPECT_EQ(BodyVerbs.GetCustomAttributeId("normal"), idNormal);
  EXPECT_EQ(BodyVerbs.CustomAttributeVerbs[1].Name, "-");
}

// A copy owns copies of every part.
TEST(TextureTest, CopiesAreDeep) {
  std::unique_ptr<PNonPatternedTexture> Texture(PlainTexture(1, 0, 0, "Source"));
  Texture->AddPatternTransform(Translation(1));
  Texture->SetUVMapping(NewUVMapping());
  // Any non-empty buffer will do. It makes the source count as evaluated and brings thumbnail data
  // into the chunk comparison.
  Texture->Thumbnail().SetBuffer(reinterpret_cast<const tagRGBTRIPLE *>("abc"), 3);
  std::unique_ptr<PNonPatternedTexture> Copy(Texture->Clone());
  EXPECT_TRUE(Copy->Interface().Evaluated());
  EXPECT_NE(Copy->TextureBody(), Texture->TextureBody());
  EXPECT_NE(Copy->UVMapping(), Texture->UVMapping());
  EXPECT_NE(Copy->PatternTransform(0), Texture->PatternTransform(0));
  // The pointers differ but the bytes agree, so the copy is separate and complete. The changes
  // below then show that neither side follows the other.
  EXPECT_EQ(Chunk(*Copy), Chunk(*Texture));
  Plain(*Copy).SetFinish(Make<PFinish>(idFinish));
  EXPECT_EQ(Plain(*Texture).Finish(), nullptr);
  // Clearing the copy's thumbnail must not touch the source, which would happen if they shared the
  // buffer.
  Copy->Interface().Unevaluate();
  EXPECT_FALSE(Copy->Interface().Evaluated());
  EXPECT_TRUE(Texture->Interface().Evaluated());
  EXPECT_EQ(Copy->Interface().Thumbnail(), &Copy->Thumbnail());
}

TEST(TextureTest, ReportsColourAndParser) {
  TestScene Scene;
  // A named texture without a body would declare nothing: an error.
  PNonPatternedTexture *Bare = NewTexture("Bare");
  Scene.Attributes.Textures.Add(Bare);
  PScriptSanityCheckReport Report;
  Scene.Interface().LoadScriptReport(Report, false);
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no texture body given");
  EXPECT_TRUE(Report.Entries()[0].IsError);
  EXPECT_EQ(Report.Entries()[0].Item, Bare);
  // An unnamed one writes nothing at all and is no error.
  std::unique_ptr<PNonPatternedTexture> Free(NewTexture());
  PScriptSanityCheckReport Quiet;
  Free->Interface().LoadScriptReport(Quiet, true);
  EXPECT_EQ(Quiet.Count(), 0);

  // A layered body with no layers would declare nothing as well; an empty plain layer warns.
  PLayeredTextureBody *Body = Layers({});
  Bare->SetTextureBody(Body);
  PScriptSanityCheckReport Empty;
  Bare->Interface().LoadScriptReport(Empty, true);
  ASSERT_EQ(Empty.Count(), 1);
  EXPECT_EQ(Empty.Entries()[0].Message, "no texture layer given");
  EXPECT_TRUE(Empty.Entries()[0].IsError);
  // Item names the part at fault and Attribute the texture under which it was reported.
  EXPECT_EQ(Empty.Entries()[0].Item, Body);
  EXPECT_EQ(Empty.Entries()[0].Attribute, Bare);
  PNonPatternedTexture *NoPigment = NewTexture("NoPigment");
  auto *PlainBody = Make<PPlainTextureBody>(idPlainTextureBody);
  NoPigment->SetTextureBody(PlainBody);
  Body->AddNonPatternedTexture(NoPigment);
  Body->AddNonPatternedTexture(PlainTexture(0.5f, 0.25f, 1, "Blue"));
  PScriptSanityCheckReport Layered;
  Bare->Interface().LoadScriptReport(Layered, true);
  // One entry in all: the layer with a pigment adds nothing, and a missing pigment is a warning,
  // not an error.
  ASSERT_EQ(Layered.Count(), 1);
  EXPECT_EQ(Layered.Entries()[0].Message, "no pigment given");
  EXPECT_FALSE(Layered.Entries()[0].IsError);
  EXPECT_EQ(Layered.Entries()[0].Item, PlainBody);
  // The attribute is the outer texture on which the report was started, not the layer NoPigment
  // that holds the body.
  EXPECT_EQ(Layered.Entries()[0].Attribute, Bare);

  // The colour of the first layer that has one.
  PModelColor Color(0.0f);
  // The first layer has no pigment and so no colour; the search goes on to "Blue" and returns its
  // 0.5 and 0.25. A texture without a body gives false.
  EXPECT_TRUE(Bare->Interface().GetColor(Color));
  EXPECT_FLOAT_EQ(Color.Red(), 0.5f);
  EXPECT_FLOAT_EQ(Color.Green(), 0.25f);
  EXPECT_FALSE(Free->Interface().GetColor(Color));

  // The importer's call-back, through the texture to the body of each kind.
  RecordingParser Parser;
  // The parser returns this texture for each call, so getting Bare back from NoPigment shows that
  // the parser's answer is passed on unchanged.
  Parser.Answer = Bare;
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Free->Interface().InvokeParserOnTextureBody(Parser); }),
               "Owner().TextureBody() != NULL"));
  EXPECT_EQ(Bare->Interface().InvokeParserOnTextureBody(Parser), Bare);
  EXPECT_EQ(NoPigment->Interface().InvokeParserOnTextureBody(Parser), Bare);
  // The failed call on Free is not recorded, as its check stops it before the parser is reached.
  ASSERT_EQ(Parser.Calls.size(), 2u);
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseLayeredTextureBody");
  EXPECT_EQ(Parser.Calls[0].Parent, Bare);
  EXPECT_EQ(Parser.Calls[0].Body, Body);
  EXPECT_EQ(Parser.Calls[1].Operation, "ParsePlainTextureBody");
  EXPECT_EQ(Parser.Calls[1].Body, PlainBody);
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { PlainBody->Interface().InvokeParser(nullptr, Parser); }),
               "Parent != NULL"));
  // The parent handed in must be the body's real one. Body belongs to Bare, so NoPigment is
  // refused.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Body->Interface().InvokeParser(NoPigment, Parser); }),
                       "Owner().Parent() == Parent"));
  EXPECT_EQ(Parser.Calls.size(), 2u);
}

// The texture collection files a texture by the kind it came in as, and names it freely.
TEST(TextureTest, CollectionTakesNonPatternedTextures) {
  TestScene Scene;
  PTextureCollection &Textures = Scene.Attributes.Textures;
  std::unique_ptr<PNonPatternedTexture> Wood(NewTexture("Wood"));
  // Clamped as in the bodies: -3 becomes 0, the only place in an empty collection.
  EXPECT_EQ(Wood->Interface().CanInsertTo(-3, Textures.Interface()).Index, 0);
  Wood->Interface().InsertTo(0, Textures.Interface());
  EXPECT_EQ(Textures.NonPatternedTextures()["Wood"], Wood.get());
  std::unique_ptr<PNonPatternedTexture> Again(NewTexture("Wood"));
  Textures.Interface().InsertNonPatternedTexture(1, *Again);
  // The name is taken, so the newcomer is renamed, not refused, and both textures stay in the
  // list.
  EXPECT_NE(Again->Name(), "Wood");
  EXPECT_EQ(Textures.NonPatternedTextures().Count(), 2);
  // Both textures must leave the collection before the test ends, because the unique_ptrs delete
  // them while Scene still exists.
  Textures.RemoveCustomAttribute(Again.get());
  Textures.RemoveCustomAttribute(Wood.get());
  EXPECT_EQ(Textures.NonPatternedTextures().Count(), 0);
  // Removal also frees the name in the scene, so a later texture can be called "Wood" again.
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("Wood"));
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
