// Material and interior texture: script, chunks byte for byte, children and insertion, verbs,
// reports and copies; and the naming of new items by the material, interior, media and density
// collections.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterial.h"

#include "Tavrel_Kernel/tests/RVLBodyTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

// The caller owns the returned pointer and must wrap it in a unique_ptr or hand it to a parent or
// a collection.
PMaterial *NewMaterial(const std::string &Name = "M") { return Make<PMaterial>(idMaterial, Name); }
PInteriorTexture *NewInteriorTexture() { return Make<PInteriorTexture>(idInteriorTexture); }
// A plain texture with a pigment of one colour.
PNonPatternedTexture *NewPlainTexture(const std::string &Name = "T") {
  // The texture is built from the inside out: each Set call gives the part to the item around it,
  // so the outermost texture is the one pointer left to own.
  auto *Texture = Make<PNonPatternedTexture>(idNonPatternedTexture, Name);
  auto *Body = Make<PPlainTextureBody>(idPlainTextureBody);
  auto *Pigment = Make<PPigment>(idPigment);
  auto *Color = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Color->Color = PColor(1, 0.5f, 0, 0, 0);
  Pigment->SetPigmentBody(Color);
  Body->SetPigment(Pigment);
  Texture->SetTextureBody(Body);
  return Texture;
}

// The tests build their expected texts from what the parts write themselves at the same level.
// They therefore check order, nesting and opening lines, and don't break when the format of a part
// changes.
std::string MaterialAt(const PItem &Item, int Level) {
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  return S.Text();
}

// A material with every part: a texture, an interior texture, an interior and a transform.
PMaterial *FullMaterial(const std::string &Name = "Full") {
  // Other tests rely on these parts: the names Outer, Inner, Glass and Haze stay distinct, and
  // Haze is looked up again after a load. The order of the Set calls is not the order of the
  // script, which is texture, interior texture, interior, transforms.
  PMaterial *Material = NewMaterial(Name);
  Material->SetTexture(NewPlainTexture("Outer"));
  PInteriorTexture *Inside = NewInteriorTexture();
  Inside->SetTexture(NewPlainTexture("Inner"));
  Material->SetInteriorTexture(Inside);
  auto *Interior = Make<PInterior>(idInterior, "Glass");
  Interior->SetIor(1.5f);
  Interior->AddMedia(Make<PMedia>(idMedia, "Haze"));
  Material->SetInterior(Interior);
  auto *Transform = Make<PPatternTransform>(idPatternTransform, "Turn");
  // The factor 2 makes the transform differ from the identity, so that it has text to write. The
  // Script test checks that this text is not empty, since an empty one would make the comparison
  // there prove nothing about transforms.
  Transform->Transform().Scaling().X()->SetValue(2.0, -1);
  Material->AddPatternTransform(Transform);
  return Material;
}

TEST(MaterialTest, Script) {
  std::unique_ptr<PMaterial> Empty(NewMaterial());
  EXPECT_EQ(Script(*Empty), "material{\n}\n\n");

  std::unique_ptr<PMaterial> Full(FullMaterial());
  const std::string Texture = MaterialAt(*Full->Texture(), 1);
  const std::string Inside = MaterialAt(*Full->InteriorTexture(), 1);
  // With a start position of 0, rfind can match only at index 0, so this asks whether the text
  // begins with the given line.
  EXPECT_EQ(Texture.rfind("  texture {", 0), 0u);
  // The same texture inside the interior texture opens with interior_texture.
  EXPECT_EQ(Inside.rfind("  interior_texture {", 0), 0u);
  // Everything after the opening line must be equal. The newline position is taken from the outer
  // texture's text, which fits because both textures open with the same "  texture {" line.
  EXPECT_EQ(Inside.substr(Inside.find('\n')),
            MaterialAt(*Full->InteriorTexture()->Texture(), 1).substr(Texture.find('\n')));
  EXPECT_EQ(Script(*Full), "material{\n" + Texture + Inside + MaterialAt(*Full->Interior(), 1) +
                               MaterialAt(*Full->PatternTransform(0), 1) + "}\n\n");
  EXPECT_NE(MaterialAt(*Full->PatternTransform(0), 1), "");

  // Declared from its collection; its parts are never declared, and the flags come back.
  TestDoubles::TestScene Scene;
  // The collection takes the material over on Add, so there is no unique_ptr here and the raw
  // pointer stays usable as long as Scene lives.
  PMaterial *Named = FullMaterial("Chrome");
  Scene.Attributes.Materials.Add(Named);
  PPovStream S;
  S.Declaring = true;
  Named->ExportPov(S);
  EXPECT_TRUE(S.Declaring);
  EXPECT_FALSE(S.InteriorTexture);
  // With Declaring still set while the parts are written, each part could put its own #declare
  // inside the braces. The exact comparison with the undeclared script shows that the material
  // clears the flag for them, and the two checks above that it restores it.
  EXPECT_EQ(S.Text(), "#declare Chrome =\n" + Script(*Named));

  // The preview line names the material, whatever its parts.
  for (PMaterial *Material : {Empty.get(), Named}) {
    // The empty material gives "  material { M }" and the full one "  material { Chrome }": a
    // reference by name, which needs the declaration elsewhere in the scene.
    PPovStream P;
    P.IndentLevel = 1;
    Material->Interface().ExportForPreview(P);
    EXPECT_EQ(P.Text(), "  material { " + Material->Name() + " }\n");
  }
  EXPECT_TRUE(Named->Interface().CanPreview());
}

TEST(InteriorTextureTest, ScriptAndTheReplacedTextureGoesBack) {
  std::unique_ptr<PInteriorTexture> Empty(NewInteriorTexture());
  EXPECT_EQ(MaterialAt(*Empty, 1), "  interior_texture {\n  }\n");
  PScriptSanityCheckReport Report;
  Empty->Interface().LoadScriptReport(Report, false);
  // For an interior texture the missing texture is an error, while a material without a texture
  // gets the same message as a warning only.
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no texture given");
  EXPECT_TRUE(Report.Entries()[0].IsError);

  // The wrapped texture is written as an interior texture without a declaration, and the
  // stream's flags come back.
  std::unique_ptr<PInteriorTexture> Inside(NewInteriorTexture());
  PNonPatternedTexture *First = NewPlainTexture("First");
  // The text is taken while the texture stands alone and so opens with "texture {". Further down
  // those nine characters are swapped for "interior_texture {" and the rest must match unchanged.
  const std::string Outside = Script(*First);
  Inside->SetTexture(First);
  PPovStream S;
  S.Declaring = true;
  Inside->ExportPov(S);
  EXPECT_TRUE(S.Declaring);
  EXPECT_FALSE(S.InteriorTexture);
  EXPECT_EQ(S.Text(), "interior_texture {" + Outside.substr(std::string("texture {").size()));

  // Inserting through InsertTexture replaces the held texture and hands it back alive.
  PInteriorTexture::PInterface &I = Inside->Interface();
  std::unique_ptr<PNonPatternedTexture> Second(NewPlainTexture("Second"));
  // The place counts as occupied for another texture but not for the one it already holds, so
  // inserting the held texture again is accepted.
  EXPECT_EQ(I.CanInsertTexture(0, *Second).Result, irOccupied);
  EXPECT_EQ(I.CanInsertTexture(0, *First).Result, irOk);
  // The insert for one texture kind refuses to overwrite and leaves First in place. InsertTexture
  // below is the call that replaces, and its result must be taken over, since nothing else owns
  // the old texture then.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertNonPatternedTexture(0, *Second); }),
                       "modifier overwrite attempt"));
  EXPECT_EQ(Inside->Texture(), First);
  std::unique_ptr<PTexture> Old(I.InsertTexture(0, *Second));
  EXPECT_EQ(Old.get(), First);
  EXPECT_EQ(First->Parent(), nullptr);
  EXPECT_EQ(Inside->Texture(), Second.get());
  EXPECT_EQ(Second->Parent(), Inside.get());
  // Inside owns the second texture from the insertion on. The unique_ptr has to let go, or the
  // texture would be deleted twice.
  Second.release();
  // Inserting the held texture again returns null: nothing was replaced, so the caller has nothing
  // to delete.
  EXPECT_EQ(I.InsertTexture(0, *Inside->Texture()), nullptr);
  ASSERT_EQ(I.ChildCount(), 1);
  EXPECT_EQ(I.Children(0), Inside->Texture());
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(1); }), "index out of bounds"));

  // Detaching empties it; then any texture kind goes in through its own pair.
  PTexture *Held = Inside->Texture();
  // The pointer is fetched before detaching because Inside no longer knows the texture afterwards.
  // Detaching deletes nothing, so the test has to take ownership.
  Held->Interface().DetachFromParent();
  std::unique_ptr<PTexture> Detached(Held);
  EXPECT_EQ(I.ChildCount(), 0);
  std::unique_ptr<PPatternedTexture> Checks(Make<PPatternedTexture>(idPatternedTexture, "Checks"));
  EXPECT_EQ(I.CanInsertCustomPatternedTexture(0, *Checks).Result, irOk);
  // InsertTo lets the texture choose the insert method for its own kind, so the caller does not
  // have to know which kind it holds.
  Checks->Interface().InsertTo(0, I);
  EXPECT_EQ(Inside->Texture(), Checks.release());

  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  ASSERT_GE(Verbs.CustomAttributeVerbs.size(), 3u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "new non-patterned texture");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Id, idPatternedTexture);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[2].Id, idMaterialMapTexture);
  // Inside holds a texture, so the verbs for a new one are off. Empty holds none and still offers
  // them.
  EXPECT_FALSE(I.GetVerbStatus("new patterned texture"));
  EXPECT_TRUE(Empty->Interface().GetVerbStatus("new material_map texture"));
}

TEST(MaterialTest, ChunksByteForByte) {
  // An interior texture keeps no name: an empty one is an empty chunk.
  std::unique_ptr<PInteriorTexture> Empty(NewInteriorTexture());
  EXPECT_EQ(Chunk(*Empty), Framed(idInteriorTexture, ""));

  std::unique_ptr<PMaterial> Full(FullMaterial());
  // A filled thumbnail makes the comparison after the load cover its data too, not just an empty
  // buffer.
  Full->Thumbnail().SetBuffer(reinterpret_cast<const tagRGBTRIPLE *>("abcdef"), 6);
  const std::string InsideChunk =
      Framed(idInteriorTexture, Chunk(*Full->InteriorTexture()->Texture()));
  EXPECT_EQ(Chunk(*Full->InteriorTexture()), InsideChunk);
  // The layout is name, thumbnail, texture, interior texture, interior, then the transforms behind
  // their count. The single parts have no count or flag: a missing one leaves no bytes, as the
  // bare material below shows, and the chunk ids alone tell which are there.
  const std::string Expected = Framed(
      idMaterial, Text("Full") + Chunk(Full->Thumbnail()) + Chunk(*Full->Texture()) + InsideChunk +
                      Chunk(*Full->Interior()) + Int(1) + Chunk(*Full->PatternTransform(0)));
  EXPECT_EQ(Chunk(*Full), Expected);
  std::unique_ptr<PMaterial> Loaded(NewMaterial("X"));
  Load(*Loaded, Expected);
  EXPECT_EQ(Chunk(*Loaded), Expected);
  // A load must also set the parents, which the chunk does not hold and the byte comparison cannot
  // show.
  EXPECT_EQ(Loaded->InteriorTexture()->Texture()->Parent(), Loaded->InteriorTexture());
  EXPECT_EQ(Loaded->Interior()->Media(0)->Name(), "Haze");

  std::unique_ptr<PMaterial> Bare(NewMaterial("B"));
  const std::string BareChunk = Framed(idMaterial, Text("B") + Chunk(Bare->Thumbnail()) + Int(0));
  EXPECT_EQ(Chunk(*Bare), BareChunk);
  std::unique_ptr<PMaterial> Wrong(NewMaterial("X"));
  // The count says 2 but one transform chunk follows, so the check at the end of the load fails.
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Load(*Wrong, Framed(idMaterial, Text("W") + Chunk(Bare->Thumbnail()) +
                                                             Chunk(*Full->Interior()) + Int(2) +
                                                             Chunk(*Full->PatternTransform(0))));
                       }),
                       "FTransforms.Count() == c"));
  // A failed load is not rolled back: the interior and the one transform read before the check
  // stay in the material.
  EXPECT_NE(Wrong->Interior(), nullptr);
  EXPECT_EQ(Wrong->PatternTransformCount(), 1);

  // Copies are deep.
  std::unique_ptr<PMaterial> Copy(Full->Clone());
  // Equal chunks show equal contents; the different pointers and the new parents show that no part
  // is shared with the source.
  EXPECT_EQ(Chunk(*Copy), Chunk(*Full));
  EXPECT_NE(Copy->Texture(), Full->Texture());
  EXPECT_EQ(Copy->InteriorTexture()->Parent(), Copy.get());
  EXPECT_EQ(Copy->Interior()->Parent(), Copy.get());
}

TEST(MaterialTest, ChildrenInsertionAndVerbs) {
  std::unique_ptr<PMaterial> Material(NewMaterial());
  PMaterial::PInterface &I = Material->Interface();
  std::unique_ptr<PInterior> Interior(Make<PInterior>(idInterior, "In"));
  // CanInsert returns the index the part would really get and inserts nothing. In an empty
  // material the asked 5 becomes 0.
  EXPECT_EQ(I.CanInsertInterior(5, *Interior).Index, 0);
  std::unique_ptr<PInteriorTexture> Inside(NewInteriorTexture());
  EXPECT_EQ(I.CanInsertInteriorTexture(5, *Inside).Index, 0);
  std::unique_ptr<PNonPatternedTexture> Texture(NewPlainTexture());
  // A single place ignores the asked index: 7 is far beyond the end, yet the texture becomes child
  // 0.
  Texture->Interface().InsertTo(7, I);
  PNonPatternedTexture *T = Texture.release();
  // The texture now takes index 0, so the interior texture moves to 1. The fixed order is texture,
  // interior texture, interior, transforms, and each missing part lets the later ones move up.
  EXPECT_EQ(I.CanInsertInteriorTexture(5, *Inside).Index, 1);
  Inside->Interface().InsertTo(0, I);
  PInteriorTexture *IT = Inside.release();
  std::unique_ptr<PPatternTransform> Turn(Make<PPatternTransform>(idPatternTransform, "Turn"));
  EXPECT_EQ(I.CanInsertInterior(0, *Interior).Result, irOk);
  EXPECT_EQ(I.CanInsertInterior(0, *Interior).Index, 2);
  EXPECT_EQ(I.CanInsertPatternTransform(0, *Turn).Index, 2);
  Interior->Interface().InsertTo(0, I);
  PInterior *In = Interior.release();
  // With three single parts in place the transforms start at 3, so the asked 0 is raised to 3 and
  // the asked 9 is lowered to 3.
  EXPECT_EQ(I.CanInsertPatternTransform(0, *Turn).Index, 3);
  EXPECT_EQ(I.CanInsertPatternTransform(9, *Turn).Index, 3);
  // This index counts all children, so 3 means the first transform. InsertPatternTransform on the
  // material itself, used further down, counts from 0 within the transform list.
  Turn->Interface().InsertTo(3, I);
  PPatternTransform *Tr = Turn.release();
  ASSERT_EQ(I.ChildCount(), 4);
  EXPECT_EQ(I.Children(0), T);
  EXPECT_EQ(I.Children(1), IT);
  EXPECT_EQ(I.Children(2), In);
  EXPECT_EQ(I.Children(3), Tr);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(4); }), "index out of bounds"));

  // Each single place takes one: another is occupied and throws, the same one changes nothing.
  std::unique_ptr<PPatternedTexture> Checks(Make<PPatternedTexture>(idPatternedTexture, "C"));
  std::unique_ptr<PInteriorTexture> OtherInside(NewInteriorTexture());
  std::unique_ptr<PInterior> OtherInterior(Make<PInterior>(idInterior, "Other"));
  // The texture kinds share one place, so a patterned texture is refused while a plain one is
  // held.
  EXPECT_EQ(I.CanInsertCustomPatternedTexture(0, *Checks).Result, irOccupied);
  EXPECT_EQ(I.CanInsertInteriorTexture(0, *OtherInside).Result, irOccupied);
  EXPECT_EQ(I.CanInsertInterior(0, *OtherInterior).Result, irOccupied);
  EXPECT_EQ(I.CanInsertNonPatternedTexture(0, *T).Result, irOk);
  for (const std::function<void()> &Insert :
       std::vector<std::function<void()>>{[&] { I.InsertCustomPatternedTexture(0, *Checks); },
                                          [&] { I.InsertInteriorTexture(0, *OtherInside); },
                                          [&] { I.InsertInterior(0, *OtherInterior); }})
    EXPECT_TRUE(Mentions(ThrownText(Insert), "modifier overwrite attempt"));
  // The insert methods must accept the part that is already held without throwing; the pointers
  // checked next show that it stays in place.
  I.InsertNonPatternedTexture(0, *T);
  I.InsertInterior(0, *In);
  EXPECT_EQ(Material->Texture(), T);
  EXPECT_EQ(Material->Interior(), In);

  // Parts leave undeleted.
  Material->SetInterior(nullptr);
  // The setter gives the old interior back instead of deleting it, so the test must take it over
  // or it would leak.
  std::unique_ptr<PInterior> Back(In);
  EXPECT_EQ(In->Parent(), nullptr);
  Material->RemovePatternTransform(Tr);
  std::unique_ptr<PPatternTransform> BackTr(Tr);
  // The transform is still alive through BackTr but no longer in the list, so a second removal
  // throws instead of passing silently.
  EXPECT_TRUE(Mentions(ThrownText([&] { Material->RemovePatternTransform(Tr); }), "bad modifier"));
  // The list is empty now, so 0 is the one index allowed. The check stops the insertion before the
  // material takes Tr, which BackTr still owns.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Material->InsertPatternTransform(1, Tr); }),
                       "index >= 0 && index <= FTransforms.Count()"));
  IT->Interface().DetachFromParent();
  std::unique_ptr<PInteriorTexture> BackIT(IT);
  EXPECT_EQ(Material->InteriorTexture(), nullptr);

  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  const std::vector<std::pair<std::string, std::uint32_t>> Expected{
      {"non-patterned texture", idNonPatternedTexture},
      {"patterned texture", idPatternedTexture},
      {"material_map texture", idMaterialMapTexture},
      {"-", 0xFFFFFFFF},
      {"interior texture", idInteriorTexture},
      {"-", 0xFFFFFFFF},
      {"Interior", idInterior},
      {"-", 0xFFFFFFFF},
      {"transform", idPatternTransform}};
  ASSERT_GE(Verbs.CustomAttributeVerbs.size(), Expected.size());
  // The entries named "-" with the id 0xFFFFFFFF separate the groups and create nothing. Entries
  // after the expected ones are allowed and not looked at.
  for (std::size_t i = 0; i < Expected.size(); ++i) {
    EXPECT_EQ(Verbs.CustomAttributeVerbs[i].Name, Expected[i].first);
    EXPECT_EQ(Verbs.CustomAttributeVerbs[i].Id, Expected[i].second);
  }
  // The material still holds its texture, so that verb is off. The other three parts were taken
  // out above, so their verbs are on again.
  EXPECT_FALSE(I.GetVerbStatus("patterned texture"));
  EXPECT_TRUE(I.GetVerbStatus("interior texture"));
  EXPECT_TRUE(I.GetVerbStatus("Interior"));
  EXPECT_TRUE(I.GetVerbStatus("transform"));

  // The colour is the texture's.
  PModelColor Color(0.0f);
  // The material passes the question on to its texture; the bare one has none to ask and returns
  // false.
  EXPECT_TRUE(I.GetColor(Color));
  std::unique_ptr<PMaterial> Bare(NewMaterial());
  EXPECT_FALSE(Bare->Interface().GetColor(Color));
}

TEST(MaterialTest, Report) {
  // Only an interior texture: a warning for the missing texture and an error for the pair.
  std::unique_ptr<PMaterial> Material(NewMaterial());
  PInteriorTexture *Inside = NewInteriorTexture();
  Inside->SetTexture(NewPlainTexture());
  Material->SetInteriorTexture(Inside);
  PScriptSanityCheckReport Report;
  Material->Interface().LoadScriptReport(Report, false);
  ASSERT_EQ(Report.Count(), 2);
  EXPECT_EQ(Report.Entries()[0].Message, "no texture given");
  // A missing texture alone is a warning here. The error comes from the second entry, because an
  // interior texture is given without a texture.
  EXPECT_FALSE(Report.Entries()[0].IsError);
  EXPECT_EQ(Report.Entries()[0].Item, Material.get());
  EXPECT_EQ(Report.Entries()[1].Message, "material with interior texture must have also a texture");
  EXPECT_TRUE(Report.Entries()[1].IsError);

  // A full material reports what its parts report: here the interior's media's empty density.
  std::unique_ptr<PMaterial> Full(FullMaterial());
  PScriptSanityCheckReport Quiet;
  Full->Interface().LoadScriptReport(Quiet, false);
  // The media Haze has no density at all and that is not reported; only a density without a body
  // is, as the next step shows.
  EXPECT_EQ(Quiet.Count(), 0);
  Full->Interior()->Media(0)->AddDensity(Make<PDensity>(idDensity, "Empty"));
  PScriptSanityCheckReport One;
  Full->Interface().LoadScriptReport(One, false);
  ASSERT_EQ(One.Count(), 1);
  EXPECT_EQ(One.Entries()[0].Message, "no density given");
  // The entry names the outermost attribute, the material, although the fault lies in a density
  // three levels down: material, interior, media, density.
  EXPECT_EQ(One.Entries()[0].Attribute, Full.get());
}

// The four collections of this family name what they take in the same way.
TEST(OpticalCollectionsTest, InsertionNamesEveryItem) {
  TestDoubles::TestScene Scene;
  PAttributesCollection &A = Scene.Attributes;
  // Inserts a new item of the kind named Name through the double dispatch; its final name.
  auto Insert = [&](POptical::PInterface &Collection, std::uint32_t Id, const std::string &Name) {
    // The item is made from its id alone, so the same lambda serves interiors, media, materials
    // and densities. The collection owns it after the insertion.
    auto *Item = Make<POpticalAttribute>(Id);
    if (!Name.empty())
      Item->SetName(Name);
    // The asked 99 lies beyond the end of these collections; the insertion must use the index that
    // comes back.
    const InsertResult Where = Item->Interface().CanInsertTo(99, Collection);
    EXPECT_EQ(Where.Result, irOk);
    Item->Interface().InsertTo(Where.Index, Collection);
    EXPECT_TRUE(Item->IsParentCollection());
    return Item->Name();
  };
  // A free name is kept, digits included. For a taken one the digits at the end are cut off and a
  // number is added: a second "Glass5" becomes "Glass" and then "Glass0", not "Glass50".
  EXPECT_EQ(Insert(A.Interiors.Interface(), idInterior, "autonamed"), "autonamed");
  EXPECT_EQ(Insert(A.Interiors.Interface(), idInterior, "autonamed"), "autonamed0");
  EXPECT_EQ(Insert(A.Interiors.Interface(), idInterior, "Glass5"), "Glass5");
  EXPECT_EQ(Insert(A.Interiors.Interface(), idInterior, "Glass5"), "Glass0");
  EXPECT_EQ(Insert(A.Medias.Interface(), idMedia, "Fog"), "Fog");
  EXPECT_EQ(Insert(A.Materials.Interface(), idMaterial, "Chrome"), "Chrome");
  for (const char *Name : {"D", "E", "F"})
    Insert(A.Densities.Interface(), idDensity, Name);
  std::unique_ptr<PDensity> Density(Make<PDensity>(idDensity, "G"));
  // Three densities are held, so 50 is lowered to 3, the end, and -2 is raised to 0.
  EXPECT_EQ(A.Densities.Interface().CanInsertDensity(50, *Density).Index, 3);
  EXPECT_EQ(A.Densities.Interface().CanInsertDensity(-2, *Density).Index, 0);
  EXPECT_EQ(A.Interiors.Count(), 4);
  EXPECT_EQ(A.Medias[0]->Name(), "Fog");
  EXPECT_EQ(A.Materials["Chrome"], A.Materials[0]);

  // A collection takes nothing of another kind, and one with a parent is refused.
  std::unique_ptr<PMedia> Media(Make<PMedia>(idMedia, "Stray"));
  EXPECT_EQ(Media->Interface().CanInsertTo(0, A.Interiors.Interface()).Result, irNotAccepted);
  // The interior owns the media from here on, while the unique_ptr still points to it for the
  // check below. It must be released before the scope ends, or the media would be deleted twice.
  A.Interiors[0]->AddMedia(Media.get());
  EXPECT_TRUE(Mentions(FailedCheckText([&] { A.Medias.Interface().InsertMedia(0, *Media); }),
                       "rhs.Parent() == NULL"));
  Media.release();
  POpticalVerbs Verbs;
  A.Materials.Interface().LoadVerbs(Verbs);
  EXPECT_EQ(Verbs.GetCustomAttributeId("new material"), idMaterial);
  EXPECT_TRUE(A.Materials.Interface().GetVerbStatus("new material"));
}

} // namespace
} // namespace RVL
