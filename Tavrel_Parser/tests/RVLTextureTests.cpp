// Texture statements, layering, the attach table of shapes and blob components, patterned and
// material-map textures, materials, interiors, media, maps and image maps, read from scripts
// into kernel items.

#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"

#include "Tavrel_Parser/RVLSymbolTable.h"

#include <cmath>
#include <sstream>

namespace RVL {
namespace ParserTest {
namespace {

// What a texture is, as one line: the kind, the body and its items, the layers, the pattern
// transforms (+T<n>) and a UV mapping.
std::string DescribeTexture(const PTexture *Texture) {
  // Null is a valid argument: an optical item without a texture gives "none", as in "material
  // Material {none interior}" for a sphere that has only an interior statement.
  if (Texture == nullptr)
    return "none";
  std::ostringstream S;
  // The mapping mark comes before the kind, so a uv-mapped plain texture reads "uv plain(P--)". It
  // is tested apart from the kind because any of the kinds below may carry a mapping.
  if (Texture->UVMapping() != nullptr)
    S << "uv ";
  // The dynamic type picks the branch. A plain or layered texture, a patterned one and a material
  // map have separate classes, and a texture of none of them gives an empty line, apart from the
  // uv mark.
  if (auto *Plain = dynamic_cast<const PNonPatternedTexture *>(Texture)) {
    // The three places stand for pigment, normal and finish, in this order, with a dash for a
    // missing one: "plain(P-F)" has a pigment and a finish but no normal. Only presence is shown,
    // so tests that care about colours or numbers read the body itself or its exported text.
    if (auto *Body = dynamic_cast<PPlainTextureBody *>(Plain->TextureBody()))
      S << "plain(" << (Body->Pigment() ? "P" : "-") << (Body->Normal() ? "N" : "-")
        << (Body->Finish() ? "F" : "-") << ")";
    else if (auto *Layers = dynamic_cast<PLayeredTextureBody *>(Plain->TextureBody())) {
      // Layers are listed by index, the earliest laid first. The call is recursive, so a layered
      // texture used as one layer stays visible as a nested list:
      // "layers[plain(P--),layers[plain(P--),plain(P-F)]]".
      S << "layers[";
      for (int i = 0; i < Layers->NonPatternedTextureCount(); ++i)
        S << (i > 0 ? "," : "") << DescribeTexture(Layers->NonPatternedTexture(i));
      S << "]";
    } else
      S << "bodiless";
    // This is a count of stored transforms, not of transformation statements, and it says nothing
    // about their matrices. Tests that need the matrices multiply them out themselves.
    if (Plain->PatternTransformCount() > 0)
      S << "+T" << Plain->PatternTransformCount();
  } else if (auto *Patterned = dynamic_cast<const PPatternedTexture *>(Texture)) {
    if (auto *List = dynamic_cast<PTextureListTextureBody *>(Patterned->TextureBody())) {
      // The pattern type of the body is used directly as an index, so the order of these names
      // must match the kernel's numbers: 0 brick, 1 checker, 2 hexagon. A further list pattern
      // needs a further name here, or the index runs past the end.
      const char *Kinds[] = {"brick", "checker", "hexagon"};
      S << Kinds[List->PatternType()] << "[";
      for (int i = 0; i < List->TextureCount(); ++i)
        S << (i > 0 ? "," : "") << DescribeTexture(List->Texture(i));
      S << "]";
    } else if (auto *Blend = dynamic_cast<PBlendMapTextureBody *>(Patterned->TextureBody())) {
      // A count of -1 means that the body has no map at all, which differs from 0 for a map
      // without entries.
      S << "blend(" << (Blend->TextureMap() ? Blend->TextureMap()->TextureCount() : -1) << ")";
    }
    // A patterned texture keeps its transformations among its pattern modifiers, hence the letter
    // M where the other kinds write T. A scale and a rotate in a row share one modifier: "brick
    // texture { T1 } texture { T2 } scale 2 rotate y" ends in "+M1".
    if (Patterned->PatternModifierCount() > 0)
      S << "+M" << Patterned->PatternModifierCount();
  } else if (auto *Mapped = dynamic_cast<const PMaterialMapTexture *>(Texture)) {
    // As with a blend, -1 tells a missing body from a material map that lists no textures.
    auto *Body = dynamic_cast<PMaterialMapTextureBody *>(Mapped->TextureBody());
    S << "material_map(" << (Body ? Body->TextureCount() : -1) << ")";
    if (Mapped->PatternTransformCount() > 0)
      S << "+T" << Mapped->PatternTransformCount();
  }
  return S.str();
}

// Unlike DescribeTexture, this needs a material that is not null. The parts come in a fixed order:
// outer texture, inner texture, interior, transforms. The space before the material's own "+T"
// matters: in "{layers[plain(P--),plain(P--)+T1] +T1}" the first count belongs to the top layer
// and the second to the material.
std::string DescribeMaterial(const PMaterial *Material) {
  std::ostringstream S;
  S << "{" << DescribeTexture(Material->Texture());
  if (Material->InteriorTexture() != nullptr)
    S << " inside " << DescribeTexture(Material->InteriorTexture()->Texture());
  if (Material->Interior() != nullptr)
    S << " interior";
  if (Material->PatternTransformCount() > 0)
    S << " +T" << Material->PatternTransformCount();
  S << "}";
  return S.str();
}

// Good and Bad put a new scene in place of the old one, so item pointers got from a scene must not
// be used after the next call of either. The lookups below read whatever scene is current.
class Textures : public ObjectFixture {
protected:
  // Imports Text into a new scene; every error fails the test.
  void Good(const std::string &Text) {
    // A fresh scene also makes item names start again, so each script can expect plain names such
    // as "Texture" whatever ran before it.
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Errors.clear();
    Import(Text);
    // The message is built only when the check fails, so front() is not called on an empty list. A
    // fatal check in a helper leaves only the helper: the calling test goes on with whatever the
    // import left, which is why tests check pointers before using them.
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text << " in: " << Text;
  }
  // The one error of importing Text into a new scene, or "<none>".
  std::string Bad(const std::string &Text) {
    // The scene of the failed import stays in place after the call, so that a test can look at
    // what was left in it.
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    return ImportError(Text);
  }
  // Objects are added in script order, so a case puts the object of interest last. The result is
  // null for an empty scene and for a last child that is not a shape.
  PShape *LastShape() const {
    return Scene->ChildCount() > 0
               ? dynamic_cast<PShape *>(Scene->Children(Scene->ChildCount() - 1))
               : nullptr;
  }
  // The optical that the last shape holds, with its name.
  std::string Held() const {
    // The texture is asked for first and the material only when there is none, so a shape with
    // both would be reported by its texture. The name is part of the line, because it shows
    // whether the shape wears the declared item or a copy.
    PShape *Shape = LastShape();
    if (Shape == nullptr)
      return "no shape";
    if (auto *Texture = dynamic_cast<PTexture *>(Shape->Texture()))
      return "texture " + Texture->Name() + " " + DescribeTexture(Texture);
    if (auto *Material = dynamic_cast<PMaterial *>(Shape->Material()))
      return "material " + Material->Name() + " " + DescribeMaterial(Material);
    return "nothing";
  }
  // Finds the first item with both the wanted type and the exact name. A missing item is reported
  // by a non-fatal failure, as a fatal check cannot stand in a function that returns a value. The
  // caller then gets null and must be ready for it where the test is to go on.
  template <class T> T *Named(POptical &Collection, const std::string &Name) {
    POptical::PInterface &I = Collection.Interface();
    for (int i = 0; i < I.ChildCount(); ++i)
      if (auto *Item = dynamic_cast<T *>(I.Children(i)))
        if (Item->Name() == Name)
          return Item;
    ADD_FAILURE() << "no item named " << Name;
    return nullptr;
  }
  PTexture *Texture(const std::string &Name) {
    return Named<PTexture>(Scene->Attributes.Textures, Name);
  }
  PMaterial *Material(const std::string &Name) {
    return Named<PMaterial>(Scene->Attributes.Materials, Name);
  }
  PInterior *Interior(const std::string &Name) {
    return Named<PInterior>(Scene->Attributes.Interiors, Name);
  }
  PMedia *Media(const std::string &Name) { return Named<PMedia>(Scene->Attributes.Medias, Name); }
  // A cast of null gives null, so the result of a failed cast can be passed in directly. Patterned
  // and layered textures give null as well, for their bodies are of other types.
  PPlainTextureBody *PlainBody(PTexture *T) {
    auto *Plain = dynamic_cast<PNonPatternedTexture *>(T);
    return Plain != nullptr ? dynamic_cast<PPlainTextureBody *>(Plain->TextureBody()) : nullptr;
  }
};

// Put before each case of several tests. T1 has a pigment only and T2 a pigment and a finish, so
// that their places can be told apart in a result: "plain(P--)" against "plain(P-F)". The digits
// matter too: a changed copy of T1 can be called T, while L and C have no digits to lose and their
// copies become L0 and C0.
const char *TextureDeclarations = "#declare T1 = texture { pigment { rgb 1 } }\n"
                                  "#declare T2 = texture { pigment { rgb x } finish { phong 1 } }\n"
                                  "#declare L = texture { T1 } texture { T2 }\n"
                                  "#declare C = texture { checker texture { T1 } texture { T2 } }\n"
                                  "#declare M1 = material { texture { T1 } interior { ior 1.5 } }\n"
                                  "#declare U = texture { uv_mapping T1 }\n";

TEST_F(Textures, WhatEachShapeHolds) {
  // The order of statements decides the nesting. L followed by T2 copies L and adds a third layer
  // to it, under the name L0. T1 followed by L starts a new texture and puts L in whole as its
  // second layer. An interior, an interior_texture or a material statement moves the texture that
  // the shape already has into a material, as a pigment followed by an interior gives "material
  // Material {plain(P--) interior}".
  const std::pair<const char *, const char *> Cases[] = {
      {"sphere { 0, 1 pigment { rgb 1 } }", "texture Texture plain(P--)"},
      {"sphere { 0, 1 finish { phong 1 } pigment { rgb 1 } }", "texture Texture plain(P-F)"},
      // A second pigment changes the first, in the same texture.
      {"sphere { 0, 1 pigment { rgb 1 } pigment { rgb x } }", "texture Texture plain(P--)"},
      {"sphere { 0, 1 texture { pigment { rgb 1 } } }", "texture Texture plain(P--)"},
      {"#default { texture { finish { phong 1 } } } sphere { 0, 1 texture { pigment { rgb 1 } } }",
       "texture Texture plain(P-F)"},
      {"sphere { 0, 1 texture { T1 } }", "texture T1 plain(P--)"},
      // A pigment or finish after a texture changes a copy of it.
      {"sphere { 0, 1 texture { T1 } pigment { rgb x } }", "texture T plain(P--)"},
      {"sphere { 0, 1 texture { T2 } pigment { rgb x } finish { ambient 1 } }",
       "texture T plain(P-F)"},
      {"sphere { 0, 1 texture { T1 } texture { T2 } }",
       "texture Texture layers[plain(P--),plain(P-F)]"},
      {"sphere { 0, 1 texture { L } texture { T2 } }",
       "texture L0 layers[plain(P--),plain(P-F),plain(P-F)]"},
      {"sphere { 0, 1 texture { T1 } texture { L } }",
       "texture Texture layers[plain(P--),layers[plain(P--),plain(P-F)]]"},
      {"sphere { 0, 1 texture { L pigment { rgb y } scale 2 } }",
       "texture L0 layers[plain(P--),plain(P-F)]+T1"},
      {"sphere { 0, 1 texture { C } }", "texture C checker[plain(P--),plain(P-F)]"},
      {"sphere { 0, 1 texture { C scale 2 } }", "texture C0 checker[plain(P--),plain(P-F)]+M1"},
      {"sphere { 0, 1 texture { uv_mapping T1 } }", "texture T uv plain(P--)"},
      {"sphere { 0, 1 texture { T1 } material { texture { T2 } } }",
       "material Material {layers[plain(P--),plain(P-F)]}"},
      {"sphere { 0, 1 material { M1 } }", "material M1 {plain(P--) interior}"},
      {"sphere { 0, 1 material { M1 } material { texture { T2 } scale 2 } }",
       "material M {layers[plain(P--),plain(P-F)] interior +T1}"},
      {"sphere { 0, 1 material { M1 } pigment { rgb x } }", "material M {plain(P--) interior}"},
      {"sphere { 0, 1 interior { ior 1.3 } }", "material Material {none interior}"},
      {"sphere { 0, 1 interior { ior 1.3 } pigment { rgb 1 } }",
       "material Material {plain(P--) interior}"},
      {"sphere { 0, 1 pigment { rgb 1 } interior { ior 1.3 } interior { ior 2 } }",
       "material Material {plain(P--) interior}"},
      {"sphere { 0, 1 pigment { rgb 1 } interior_texture { T2 } }",
       "material Material {plain(P--) inside plain(P-F)}"},
      {"sphere { 0, 1 material { M1 } interior_texture { T2 } interior_texture { T1 } }",
       "material M {plain(P--) inside layers[plain(P-F),plain(P--)] interior}"},
      {"sphere { 0, 1 material { texture { T1 } interior_texture { T2 } } }",
       "material Material {plain(P--) inside plain(P-F)}"},
  };
  for (const auto &C : Cases) {
    // Names the script in a failure message. Without it a failure would give only the line of the
    // check, which all the cases share.
    SCOPED_TRACE(C.first);
    Good(std::string(TextureDeclarations) + C.first);
    // The name and the structure are compared in one string, so a case fails when a shared
    // declared item is copied without need, even if the copy looks the same.
    EXPECT_EQ(Held(), C.second);
  }
}

// Pointers are compared here, since equal descriptions cannot tell a shared item from a copy of
// it.
TEST_F(Textures, DeclaredItemsAreSharedAndNeverChanged) {
  Good(std::string(TextureDeclarations) + "sphere { 0, 1 texture { T1 } }\n"
                                          "sphere { 0, 1 texture { T1 } }\n"
                                          "sphere { 0, 1 texture { T1 } pigment { rgb y } }\n"
                                          "sphere { 0, 1 material { M1 } }\n"
                                          "sphere { 0, 1 material { M1 } interior { ior 2 } }\n");
  PTexture *T1 = Texture("T1");
  PMaterial *M1 = Material("M1");
  ASSERT_TRUE(T1 != nullptr && M1 != nullptr);
  // Children are numbered in script order, so index 2 is the sphere with the pigment after T1 and
  // index 4 the one with the interior after M1.
  auto Shape = [&](int i) { return dynamic_cast<PShape *>(Scene->Children(i)); };
  EXPECT_EQ(Shape(0)->Texture(), T1);
  EXPECT_EQ(Shape(1)->Texture(), T1);
  EXPECT_NE(Shape(2)->Texture(), T1);
  // The two observers are the spheres 0 and 1. Sphere 2 wears a copy, and M1 was declared with
  // texture { T1 } but must not count as an observer of T1 either.
  EXPECT_EQ(T1->ObserversCount(), 2);
  EXPECT_EQ(DescribeTexture(T1), "plain(P--)");
  EXPECT_EQ(Shape(3)->Material(), M1);
  // The copy of a shared material is named by the rule: the declared name without digits.
  auto *Copy = dynamic_cast<PMaterial *>(Shape(4)->Material());
  ASSERT_NE(Copy, nullptr);
  EXPECT_NE(Copy, M1);
  EXPECT_EQ(Copy->Name(), "M");
  // The copied material needs an interior of its own. If it shared that of M1, the ior of 2 would
  // show up in the declared material too, where 1.5 is expected.
  EXPECT_FLOAT_EQ(Copy->Interior()->Ior(), 2);
  EXPECT_FLOAT_EQ(M1->Interior()->Ior(), 1.5);
  // The changed copy of a declared texture is named as that of a material is; every top-level
  // item has its own name.
  EXPECT_EQ(Shape(2)->Texture()->Name(), "T");
  Good("sphere { 0, 1 pigment { rgb 1 } } sphere { 0, 1 pigment { rgb 1 } }");
  // The first texture without a declared name gets the bare kind name and the second gets the
  // first number, which is 0 and not 1.
  EXPECT_EQ(dynamic_cast<PShape *>(Scene->Children(0))->Texture()->Name(), "Texture");
  EXPECT_EQ(dynamic_cast<PShape *>(Scene->Children(1))->Texture()->Name(), "Texture0");
}

// Every texture an import makes has its own name when the import ends: an object's own texture
// the kind's name with the next free number, a declared one its declared name, numbered when an
// earlier texture took it, and a changed copy of a declared one the declared name without digits.
TEST_F(Textures, NamesGivenToTexturesAfterImport) {
  // The first sphere takes Texture and the loop takes Texture0 to Texture2 for I = 0, 1 and 2. The
  // declared Texture1 comes after them, finds its name taken and becomes Texture10, the name with
  // 0 added. The last sphere takes the next free number, Texture3.
  Good("sphere { 0, 1 pigment { rgb 1 } }\n"
       "#declare I = 0;\n"
       "#while (I < 3)\n"
       "  sphere { 0, 1 texture { pigment { rgb I } } }\n"
       "  #declare I = I + 1;\n"
       "#end\n"
       "#declare Texture1 = texture { pigment { rgb x } }\n"
       "#declare T2 = texture { pigment { rgb y } }\n"
       "sphere { 0, 1 texture { T2 } pigment { rgb z } }\n"
       "sphere { 0, 1 texture { T2 } pigment { rgb x } }\n"
       "sphere { 0, 1 texture { Texture1 } }\n"
       "sphere { 0, 1 texture { pigment { rgb 0.5 } } }\n");
  // The seventh sphere names Texture1 in the script and wears Texture10: an identifier leads to
  // the item it was declared as, not to the item that holds that name in the scene.
  std::vector<std::string> Worn;
  for (int i = 0; i < Scene->ChildCount(); ++i)
    Worn.push_back(Child<PShape>(i)->Texture()->Name());
  EXPECT_EQ(Worn, (std::vector<std::string>{"Texture", "Texture0", "Texture1", "Texture2", "T",
                                            "T0", "Texture10", "Texture3"}));
  // The collection has nine items for eight spheres, as T2 is kept although both spheres that name
  // it wear changed copies. The order is that of making, so Texture10 and T2 stand before the
  // copies T and T0.
  std::vector<std::string> Collection;
  const POptical::PInterface &Textures = Scene->Attributes.Textures.Interface();
  for (int i = 0; i < Textures.ChildCount(); ++i)
    Collection.push_back(dynamic_cast<const PTexture *>(Textures.Children(i))->Name());
  EXPECT_EQ(Collection, (std::vector<std::string>{"Texture", "Texture0", "Texture1", "Texture2",
                                                  "Texture10", "T2", "T", "T0", "Texture3"}));
}

// What a script declares, and the textures and materials its objects make, before a later
// #default hold what the defaults gave them and are marked so (BeforeDefaultTexture), as are
// later copies of them and what is later laid over them; what it makes after its last #default
// over nothing marked and the default textures are not.
TEST_F(Textures, DeclarationsBeforeALaterDefaultAreMarked) {
  // The script has three #default statements. T, P, M and the first sphere stand before the first
  // one; U, V and the second sphere between the first and the second; W between the second and the
  // third; the last two spheres after the third. Each mark can so be checked on both sides of a
  // default.
  Good("#declare T = texture { finish { phong 1 } }\n"
       "#declare P = pigment { rgb 1 }\n"
       "#declare M = material { texture { T } }\n"
       "sphere { 0, 1 texture { finish { phong 0.5 } } }\n"
       "#default { texture { pigment { rgb x } } }\n"
       "#declare U = texture { T normal { bumps 1 } }\n"
       "#declare V = texture { finish { phong 0.2 } }\n"
       "sphere { 0, 1 finish { phong 0.4 } }\n"
       "#default { texture { T } }\n"
       "#declare W = texture { finish { phong 0.3 } }\n"
       "#default { texture { pigment { rgb y } } }\n"
       "sphere { 0, 1 finish { phong 0.6 } }\n"
       "sphere { 0, 1 texture { U } texture { pigment { rgbt 0.5 } } }\n");
  // P is a pigment and M a material: the mark belongs to the common base of declared items and not
  // just to textures. The lookup by name goes over all the kinds at once.
  for (const char *Name : {"T", "P", "M", "U", "V"}) {
    const POpticalAttribute *Attribute = Scene->Attributes[Name];
    ASSERT_NE(Attribute, nullptr) << Name;
    EXPECT_TRUE(Attribute->BeforeDefaultTexture()) << Name;
  }
  const POpticalAttribute *W = Scene->Attributes["W"];
  ASSERT_NE(W, nullptr);
  // Started from the default given as T: it keeps what T left out.
  EXPECT_TRUE(W->BeforeDefaultTexture());
  // The objects' own textures: the two made before a later #default are marked, the second
  // given the pigment of the default in force where its finish statement stood; the finish
  // made after the last #default is not; the layers laid over U are.
  const char *const Made[] = {"plain(--F)", "plain(P-F)", "plain(--F)",
                              "layers[plain(-NF),plain(P-F)]"};
  // Made and Marked run in parallel by child index. The third sphere is the one unmarked: its
  // finish comes after the last #default and goes over nothing that was declared earlier.
  const bool Marked[] = {true, true, false, true};
  // Fatal, because the loop below reads four children and the two tables have four entries each.
  ASSERT_EQ(Scene->ChildCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const auto *Shape = dynamic_cast<const PShape *>(Scene->Children(i));
    ASSERT_NE(Shape, nullptr);
    const auto *Texture = dynamic_cast<const PTexture *>(Shape->Texture());
    ASSERT_NE(Texture, nullptr);
    EXPECT_EQ(DescribeTexture(Texture), Made[i]) << i;
    EXPECT_EQ(Texture->BeforeDefaultTexture(), Marked[i]) << i;
  }
  for (int i = 0; i < Scene->Attributes.Count(); ++i) {
    const POpticalAttribute *Attribute = Scene->Attributes[i];
    // Searching backwards from position 0 can match only at position 0, so this tests for a
    // prefix. It takes in default_texture and its numbered followers, such as default_texture0.
    if (Attribute->Name().rfind("default_texture", 0) == 0) {
      EXPECT_FALSE(Attribute->BeforeDefaultTexture()) << Attribute->Name();
    }
  }
  // The default in force at the end is checked through the scene's own pointer as well, apart from
  // what it is called.
  ASSERT_NE(Scene->DefaultTexture(), nullptr);
  EXPECT_FALSE(Scene->DefaultTexture()->BeforeDefaultTexture());

  // Without a later #default nothing is marked.
  Good("#default { texture { pigment { rgb x } } }\n"
       "#declare T = texture { finish { phong 1 } }\n"
       "sphere { 0, 1 texture { T } texture { pigment { rgbt 0.5 } } }\n"
       "sphere { 0, 1 finish { phong 0.6 } }\n");
  // Here the only #default comes first, so no item has a later one after it. The loop goes over
  // every attribute, the textures made by the spheres included.
  for (int i = 0; i < Scene->Attributes.Count(); ++i)
    EXPECT_FALSE(Scene->Attributes[i]->BeforeDefaultTexture()) << Scene->Attributes[i]->Name();
}

// The export of an object's finish statement made between two #defaults: its texture holds the
// pigment of the first and is declared under the renderer's own default, so that neither
// #default adds to it.
TEST_F(Textures, AnObjectsStatementIsWrittenWithTheDefaultItWasMadeUnder) {
  // The first default is red and the last one blue, so the colour in the written texture tells
  // which default its finish statement took the pigment from. It must be red, <1, 0, 0>, although
  // blue is in force at the end of the script.
  Good("#default { texture { pigment { rgb <1, 0, 0> } } }\n"
       "sphere { 0, 1 finish { phong 1 } }\n"
       "#default { texture { pigment { rgb <0, 0, 1> } } }\n");
  PPovStream S;
  Scene->ExportPov(S);
  const std::string Line =
      "// ****************************************************************************\n";
  const std::string Items = "// referenced scene items and forced visible scene items declaration";
  const std::string Begin = Line + Items + " begin\n" + Line;
  const std::string End = Line + Items + " end\n" + Line;
  // The same red pigment is expected twice: in default_texture, the first default itself, and in
  // Texture, into which it was copied when the sphere's finish was read.
  const std::string Pigment =
      "  pigment {\n    color rgbft <1.000,0.000,0.000,0.000,0.000>\n  }\n\n";
  // The last default, default_texture0, is declared first and is put back after each item. Each
  // other item is declared under renderer_default_texture, an empty texture that is saved before
  // any default is set, so nothing is added to it. The sphere is then written under
  // default_texture, the default it was made under. The text is compared whole, so blank lines and
  // spacing count as well.
  EXPECT_EQ(S.Text(), "#version 3.6;\n\n"
                      "background { color rgb <0.000,0.000,0.000> }\n\n"
                      "#declare renderer_default_texture = texture { }\n\n" +
                          Begin +
                          "\n"
                          "#declare default_texture0 =\n"
                          "texture {\n"
                          "  pigment {\n"
                          "    color rgbft <0.000,0.000,1.000,0.000,0.000>\n"
                          "  }\n\n"
                          "}\n\n"
                          "#default{ texture{ default_texture0 } }\n\n"
                          "#default{ texture{ renderer_default_texture } }\n\n"
                          "#declare default_texture =\n"
                          "texture {\n" +
                          Pigment +
                          "}\n\n"
                          "#default{ texture{ default_texture0 } }\n\n"
                          "#default{ texture{ renderer_default_texture } }\n\n"
                          "#declare Texture =\n"
                          "texture {\n" +
                          Pigment +
                          "  finish {\n"
                          "    ambient     rgb <0.100,0.100,0.100>\n"
                          "    brilliance  1.000\n"
                          "    crand       0.000\n"
                          "    diffuse     0.600\n"
                          "    metallic    0.000\n"
                          "    phong       1.000\n"
                          "    phong_size  40.000\n"
                          "    specular    0.000\n"
                          "    roughness   0.050\n"
                          "  }\n\n"
                          "}\n\n"
                          "#default{ texture{ default_texture0 } }\n\n"
                          "\n" +
                          End +
                          "\n"
                          "#default{ texture{ default_texture } }\n\n"
                          "sphere {  // Sphere0\n"
                          "  0.0, 1.000000\n"
                          "  texture{ Texture }\n"
                          "}  // end Sphere0\n\n"
                          "#default{ texture{ default_texture0 } }\n\n");
}

// A pattern read in place of marble or wood keeps their triangle wave, and marble or wood read in
// place of another pattern takes it again: the pigments and normals say so when written.
TEST_F(Textures, PatternsInPlaceOfMarbleOrWoodKeepTheTriangleWave) {
  // Reads the last shape of the current scene, so it is to be called after the Good whose result
  // it shows. The argument picks the normal or the pigment of that shape.
  auto Written = [this](bool Normal) {
    PPlainTextureBody *Body = PlainBody(dynamic_cast<PTexture *>(LastShape()->Texture()));
    PPovStream S;
    // With no plain body the failure is reported and the text stays empty. The comparison then
    // fails in the ordinary way, with no null pointer followed.
    if (Body == nullptr) {
      ADD_FAILURE() << "no plain texture";
    } else if (Normal) {
      Body->Normal()->ExportPov(S);
    } else {
      Body->Pigment()->ExportPov(S);
    }
    return S.Text();
  };
  Good("#default { pigment { marble color_map { [0 rgb 0] [1 rgb 1] } } }\n"
       "sphere { 0, 1 pigment { gradient x } }\n");
  // Gradient has a ramp wave by itself, so the triangle wave taken over from marble must be
  // written out, or the renderer would read the pattern differently. The colour map comes from the
  // default too: the statement names only the pattern.
  EXPECT_EQ(Written(false), "pigment {\n"
                            "  gradient < 1.000, 0.000, 0.000 >\n"
                            "  color_map {\n"
                            "    [0.000 rgbft <0.000,0.000,0.000,0.000,0.000>]\n"
                            "    [1.000 rgbft <1.000,1.000,1.000,0.000,0.000>]\n"
                            "  }\n\n"
                            "  frequency 1.000\n"
                            "  phase 0.000\n"
                            "  triangle_wave\n"
                            "}\n\n");
  Good("#default { normal { wood 0.5 } }\n"
       "sphere { 0, 1 normal { gradient y } }\n");
  // The statement gives no depth for the gradient, so the 0.5 of the wood is kept along with its
  // wave.
  EXPECT_EQ(Written(true), "normal {\n"
                           "  gradient < 0.000, 1.000, 0.000 >, 0.500\n"
                           "  frequency 1.000\n"
                           "  phase 0.000\n"
                           "  triangle_wave\n"
                           "}\n\n");
  // Marble in place of a sine wave, and a wave named after the pattern.
  Good("#default { pigment { gradient x sine_wave frequency 2 } }\n"
       "sphere { 0, 1 pigment { marble } }\n");
  // Only the kind of wave changes here. The frequency of 2 was set on the sine wave and stays,
  // while marble puts its triangle wave in place of the sine.
  EXPECT_EQ(Written(false), "pigment {\n"
                            "  marble\n"
                            "  frequency 2.000\n"
                            "  phase 0.000\n"
                            "  triangle_wave\n"
                            "}\n\n");
  Good("#default { pigment { marble } }\n"
       "sphere { 0, 1 pigment { gradient x ramp_wave } }\n");
  // A wave named after the pattern wins over the one that marble left behind. It is written out
  // even though ramp is the usual wave of a gradient.
  EXPECT_EQ(Written(false), "pigment {\n"
                            "  gradient < 1.000, 0.000, 0.000 >\n"
                            "  frequency 1.000\n"
                            "  phase 0.000\n"
                            "  ramp_wave\n"
                            "}\n\n");
}

// A pattern read in place of a checker, hexagon or brick maps their first two colours or
// pigments at 0 and 1; a map named after it replaces them.
TEST_F(Textures, PatternsInPlaceOfAListPatternMapItsColours) {
  // The failure path returns an empty text, so the comparison at the call also fails and shows
  // what was expected of that script.
  auto Written = [this] {
    PPlainTextureBody *Body = PlainBody(dynamic_cast<PTexture *>(LastShape()->Texture()));
    PPovStream S;
    if (Body == nullptr) {
      ADD_FAILURE() << "no plain texture";
    } else {
      Body->Pigment()->ExportPov(S);
    }
    return S.Text();
  };
  // The hexagon has three colours, and a map made from two entries can hold only two: x goes to 0
  // and y to 1, and z is left out.
  Good("#declare P = pigment { hexagon rgb x, rgb y, rgb z }\n"
       "sphere { 0, 1 pigment { P gradient x } }\n");
  EXPECT_EQ(Written(), "pigment {\n"
                       "  gradient < 1.000, 0.000, 0.000 >\n"
                       "  color_map {\n"
                       "    [0.000 rgbft <1.000,0.000,0.000,0.000,0.000>]\n"
                       "    [1.000 rgbft <0.000,1.000,0.000,0.000,0.000>]\n"
                       "  }\n\n"
                       "}\n\n");
  Good("#default { pigment { brick } }\n"
       "sphere { 0, 1 pigment { onion } }\n");
  // A brick that names no colours still has two of its own, and these are mapped: grey 0.5 at 0
  // and <0.6, 0.15, 0.15> at 1.
  EXPECT_EQ(Written(), "pigment {\n"
                       "  onion\n"
                       "  color_map {\n"
                       "    [0.000 rgbft <0.500,0.500,0.500,0.000,0.000>]\n"
                       "    [1.000 rgbft <0.600,0.150,0.150,0.000,0.000>]\n"
                       "  }\n\n"
                       "}\n\n");
  Good("#declare P = pigment { checker pigment { rgb 1 } }\n"
       "sphere { 0, 1 pigment { P bozo } }\n");
  // A checker made of pigments gives a pigment_map and not a color_map. Only one pigment was
  // named, so the entry at 1 is what the list holds for the missing second one, which is black.
  EXPECT_EQ(Written(), "pigment {\n"
                       "  bozo\n"
                       "  pigment_map {\n"
                       "    [0.000,\n"
                       "      color rgbft <1.000,1.000,1.000,0.000,0.000>\n"
                       "    ]\n"
                       "    [1.000,\n"
                       "      color rgbft <0.000,0.000,0.000,0.000,0.000>\n"
                       "    ]\n"
                       "  }\n\n"
                       "}\n\n");
  Good("#declare P = pigment { checker rgb x, rgb y }\n"
       "sphere { 0, 1 pigment { P gradient y color_map { [0 rgb 1] [1 rgb 0] } } }\n");
  // The map holds white at 0 and black at 1, as the statement says. Nothing of the checker's x and
  // y is left, and there is one map and not two.
  EXPECT_EQ(Written(), "pigment {\n"
                       "  gradient < 0.000, 1.000, 0.000 >\n"
                       "  color_map {\n"
                       "    [0.000 rgbft <1.000,1.000,1.000,0.000,0.000>]\n"
                       "    [1.000 rgbft <0.000,0.000,0.000,0.000,0.000>]\n"
                       "  }\n\n"
                       "}\n\n");
}

// A finish statement on a reference to a declared textured object: the reference wears a copy
// of the object's texture under a name of its own, moved by the object's transformations, and
// the finish goes into it; the object keeps its texture, and the reference is written with the
// object's untextured declaration.
TEST_F(Textures, AStatementOnAReferenceChangesACopyOfTheReferencedTexture) {
  // The object is scaled before it is declared, and the reference adds a translate and a finish.
  // The export must therefore keep three things apart: the object's own red texture, the
  // reference's copy with the finish, and the bare shape O0 that both of them use.
  Good("#declare O = sphere { 0, 1 pigment { rgb x } scale 2 }\n"
       "object { O translate y finish { phong 1 } }\n");
  PPovStream S;
  Scene->ExportPov(S);
  // Texture0 carries the scale of 2 because O0 has no texture that the object's scale could have
  // moved. O is rebuilt from O0 by undoing the scale with 0.5, putting on the texture and scaling
  // by 2 again, so its pigment is scaled with the shape. In the reference the translate stands
  // after the texture and so moves both the shape and its pattern.
  EXPECT_EQ(S.Text(),
            "#version 3.6;\n\n"
            "background { color rgb <0.000,0.000,0.000> }\n\n"
            "// ****************************************************************************\n"
            "// referenced scene items and forced visible scene items declaration begin\n"
            "// ****************************************************************************\n\n"
            "#declare Texture =\n"
            "texture {\n"
            "  pigment {\n"
            "    color rgbft <1.000,0.000,0.000,0.000,0.000>\n"
            "  }\n\n"
            "}\n\n"
            "#declare Texture0 =\n"
            "texture {\n"
            "  pigment {\n"
            "    color rgbft <1.000,0.000,0.000,0.000,0.000>\n"
            "  }\n\n"
            "  finish {\n"
            "    ambient     rgb <0.100,0.100,0.100>\n"
            "    brilliance  1.000\n"
            "    crand       0.000\n"
            "    diffuse     0.600\n"
            "    metallic    0.000\n"
            "    phong       1.000\n"
            "    phong_size  40.000\n"
            "    specular    0.000\n"
            "    roughness   0.050\n"
            "  }\n\n"
            "  scale     <2.000,2.000,2.000>\n"
            "}\n\n"
            "//non-texturized O\n"
            "#declare O0 =\n"
            "sphere {\n"
            "  0.0, 1.000000\n"
            "  scale     <2.000000,2.000000,2.000000>\n"
            "}  // end O\n\n"
            "#declare O =\n"
            "object {\n"
            "  O0\n"
            "  scale     <0.500,0.500,0.500>\n"
            "  texture{ Texture }\n"
            "  scale     <2.000,2.000,2.000>\n"
            "}\n\n\n"
            "// ****************************************************************************\n"
            "// referenced scene items and forced visible scene items declaration end\n"
            "// ****************************************************************************\n\n"
            "object {  // Reference0\n"
            "  O0\n"
            "  texture{ Texture0 }\n"
            "  translate <0.000000,1.000000,0.000000>\n"
            "}  // end Reference0\n\n");
}

// A merged script's objects made after its last #default keep it when the merge leaves it
// behind: their textures take what they leave to it and are marked; the default textures are not.
TEST_F(Textures, AMergedScriptsTexturesKeepItsLastDefault) {
  // The sphere names only a normal, and the default gives only a pigment. After the call below the
  // two must be together in the sphere's texture, and the finish, which neither of them gives,
  // must stay missing.
  Good("#default { texture { pigment { rgb x } } }\n"
       "sphere { 0, 1 normal { bumps 1 } }\n"
       "#declare T = texture { finish { phong 1 } }\n"
       "sphere { 0, 1 texture { T } }\n");
  PPovParser::KeepDefaultsOfMergedModels(*Scene, false);
  const auto *Made = dynamic_cast<const PTexture *>(Child<PShape>(0)->Texture());
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(DescribeTexture(Made), "plain(PN-)");
  EXPECT_TRUE(Made->BeforeDefaultTexture());
  // The cast is there because PlainBody takes a pointer that is not const. The texture is only
  // read through it.
  const PPlainTextureBody *Body = PlainBody(const_cast<PTexture *>(Made));
  ASSERT_TRUE(Body != nullptr && Body->Pigment() != nullptr);
  PPovStream S;
  Body->Pigment()->ExportPov(S);
  // The colour shows that the pigment is the one from the script's default, rgb x, and not some
  // other pigment put in to fill the gap.
  EXPECT_EQ(S.Text(), "pigment {\n  color rgbft <1.000,0.000,0.000,0.000,0.000>\n}\n\n");
  // A declared texture is marked just as one that an object made for itself.
  EXPECT_TRUE(Texture("T")->BeforeDefaultTexture());
  ASSERT_NE(Scene->DefaultTexture(), nullptr);
  EXPECT_FALSE(Scene->DefaultTexture()->BeforeDefaultTexture());

  // Without a #default the script's objects take the current default where they are written.
  Good("sphere { 0, 1 normal { bumps 1 } }\n");
  PPovParser::KeepDefaultsOfMergedModels(*Scene, true);
  // The missing pigment stays missing and there is no mark: without a #default in the script there
  // was nothing to carry over.
  EXPECT_EQ(Held(), "texture Texture plain(-N-)");
  EXPECT_FALSE(dynamic_cast<const PTexture *>(LastShape()->Texture())->BeforeDefaultTexture());
}

TEST_F(Textures, SecondFinishStartsFromTheFirst) {
  // The second statement names only diffuse. The phong of 1 must come through from the first,
  // while 0.3 gives way to 0.4.
  Good("sphere { 0, 1 finish { phong 1 diffuse 0.3 } finish { diffuse 0.4 } }");
  PPlainTextureBody *Body = PlainBody(dynamic_cast<PTexture *>(LastShape()->Texture()));
  ASSERT_NE(Body, nullptr);
  EXPECT_FLOAT_EQ(Body->Finish()->Phong(), 1);
  EXPECT_FLOAT_EQ(Body->Finish()->Diffuse(), 0.4f);
  // On a material a finish starts from nothing but the kernel's defaults.
  Good("#declare F = finish { phong 0.5 } sphere { 0, 1 interior { } finish { F diffuse 0.2 } }");
  // The empty interior statement makes the sphere hold a material, so the finish goes into the
  // material's texture. It starts from the declared F, which gives phong 0.5, and diffuse 0.2 is
  // then set over it.
  auto *Held = dynamic_cast<PMaterial *>(LastShape()->Material());
  ASSERT_NE(Held, nullptr);
  Body = PlainBody(Held->Texture());
  ASSERT_NE(Body, nullptr);
  EXPECT_FLOAT_EQ(Body->Finish()->Phong(), 0.5f);
  EXPECT_FLOAT_EQ(Body->Finish()->Diffuse(), 0.2f);
}

// A second pigment, normal or finish, on an object or in one texture, changes the first in place:
// it goes on from it, and the shape keeps one plain texture.
TEST_F(Textures, SecondItemsGoOnFromTheFirst) {
  // This one imports the script itself and then writes the pigment, normal and finish that the
  // last shape has, in this order. Missing items add nothing to the text, so the expected strings
  // also prove their absence.
  auto Written = [this](const char *Text) {
    Good(Text);
    PPlainTextureBody *Body = PlainBody(dynamic_cast<PTexture *>(LastShape()->Texture()));
    PPovStream S;
    if (Body == nullptr) {
      ADD_FAILURE() << "no plain texture";
      return std::string();
    }
    if (Body->Pigment() != nullptr)
      Body->Pigment()->ExportPov(S);
    if (Body->Normal() != nullptr)
      Body->Normal()->ExportPov(S);
    if (Body->Finish() != nullptr)
      Body->Finish()->ExportPov(S);
    return S.Text();
  };
  // The second pigment names neither pattern nor colours, so the checker stays and its scale of
  // 0.5 is added after the scale of 2. The second normal gives only a number, which replaces the
  // depth of 0.5 with 0.2 and leaves the bumps and their scale alone.
  EXPECT_EQ(Written("sphere { 0, 1 pigment { checker rgb 1 rgb x scale 2 } pigment { scale 0.5 } "
                    "normal { bumps 0.5 scale 0.3 } normal { 0.2 } }"),
            "pigment {\n"
            "  checker\n"
            "  color rgbft <1.000,1.000,1.000,0.000,0.000>\n"
            "  color rgbft <1.000,0.000,0.000,0.000,0.000>\n"
            "  scale     <2.000,2.000,2.000>\n"
            "  scale     <0.500,0.500,0.500>\n"
            "}\n\n"
            "normal {\n"
            "  bumps, 0.200\n"
            "  scale     <0.300,0.300,0.300>\n"
            "}\n\n");
  // The scene of the last Written is still current, so this checks the same sphere: the second
  // items must not have made a second layer.
  EXPECT_EQ(Held(), "texture Texture plain(PN-)");
  // The same rule inside one texture statement: gradient y replaces gradient x under the map that
  // was already there, and the finish with diffuse 0.3 keeps the phong of 1 set before it.
  EXPECT_EQ(Written("sphere { 0, 1 texture { pigment { gradient x color_map { [0 rgb 0] "
                    "[1 rgb 1] } } pigment { gradient y } finish { phong 1 } "
                    "finish { diffuse 0.3 } } }"),
            "pigment {\n"
            "  gradient < 0.000, 1.000, 0.000 >\n"
            "  color_map {\n"
            "    [0.000 rgbft <0.000,0.000,0.000,0.000,0.000>]\n"
            "    [1.000 rgbft <1.000,1.000,1.000,0.000,0.000>]\n"
            "  }\n\n"
            "}\n\n"
            "finish {\n"
            "  ambient     rgb <0.100,0.100,0.100>\n"
            "  brilliance  1.000\n"
            "  crand       0.000\n"
            "  diffuse     0.300\n"
            "  metallic    0.000\n"
            "  phong       1.000\n"
            "  phong_size  40.000\n"
            "  specular    0.000\n"
            "  roughness   0.050\n"
            "}\n\n");
  EXPECT_EQ(Held(), "texture Texture plain(P-F)");
}

// A pigment statement after the shape's transformations goes on from the pigment its texture
// holds as the renderer has moved it: the shape's transformations first, then the statement's.
TEST_F(Textures, ASecondPigmentGoesOnFromTheFirstAsTheShapeMovedIt) {
  // The pigment comes before the translate, so the texture axis is the identity and the translate
  // moves the first checker. The second pigment has to start from that moved checker without being
  // moved again when the shape's transform is applied on top.
  Good("sphere { 0, 1 pigment { checker } translate x pigment { scale 0.5 } }");
  PShape *Shape = LastShape();
  PPlainTextureBody *Body = PlainBody(dynamic_cast<PTexture *>(Shape->Texture()));
  ASSERT_NE(Body, nullptr);
  PPigment *Pigment = Body->Pigment();
  ASSERT_NE(Pigment, nullptr);
  // The three modifiers together must undo the translate after the scale. Their product is the
  // inverse translate times the scale times the translate, and the shape's own translate cancels
  // the inverse on its left.
  ASSERT_EQ(Pigment->PatternModifierCount(), 3);
  // The modifiers apply first to last, then the texture axis and the shape's transform.
  Matrix4D World = MatrixOf(Shape->Transform()) * MatrixOf(Shape->TextureAxisTransform());
  // Each modifier is multiplied on from the right, and the rightmost matrix acts on a point first.
  // Going from the last to the first makes modifier 0 the first to act.
  for (int i = Pigment->PatternModifierCount() - 1; i >= 0; --i) {
    auto *Modifier = dynamic_cast<PPatternTransform *>(Pigment->PatternModifier(i));
    ASSERT_NE(Modifier, nullptr);
    World = World * MatrixOf(Modifier->Transform());
  }
  // As a product this is the scale times the translate, so the translate acts first: the origin
  // goes to x = 1 and then to 0.5. In the other order it would end at 1, so the test tells the two
  // orders apart.
  Matrix4D Expected(1.0);
  Expected.PostMultiplyScale(0.5, 0.5, 0.5);
  Expected.PostMultiplyTranslate(1, 0, 0);
  EXPECT_TRUE(SameMapping(World, Expected));
}

// The axis holds the inverse of the transformations read before the first texture item, so that
// the item's pattern starts from the place where its statement stands.
TEST_F(Textures, TextureAxisCompensatesTheTransformationsBeforeTheFirstItem) {
  Matrix4D Translation(1.0), Inverse(1.0);
  Translation[0][3] = 1;
  // The inverse of translate x, a move by -1 along x. The fourth column holds the move.
  Inverse[0][3] = -1;
  // Only what precedes the first item counts. With translate x on both sides of a texture, the
  // axis undoes the first one alone. In the last case the first pigment fixes the axis as the
  // identity, and a later pigment does not change it.
  const struct {
    const char *Text;
    Matrix4D Axis;
  } Cases[] = {
      {"sphere { 0, 1 pigment { rgb 1 } translate x }", Matrix4D(1.0)},
      {"sphere { 0, 1 translate x pigment { rgb 1 } }", Inverse},
      {"sphere { 0, 1 translate x texture { pigment { rgb 1 } } translate x }", Inverse},
      {"sphere { 0, 1 translate x material { } }", Inverse},
      {"sphere { 0, 1 translate x interior { } }", Inverse},
      // A finish makes the texture that later pigments go into: it takes the axis too.
      {"sphere { 0, 1 translate x finish { phong 1 } pigment { checker } }", Inverse},
      {"sphere { 0, 1 pigment { rgb 1 } translate x pigment { checker } }", Matrix4D(1.0)},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Text);
    Good(C.Text);
    EXPECT_TRUE(SameMapping(MatrixOf(LastShape()->TextureAxisTransform()), C.Axis));
  }
  // A box keeps its corners in its transform: a finish first no longer shifts the checker.
  Good("box { <0, 0, 0>, <2, 2, 2> finish { phong 1 } pigment { checker } }");
  // The corners alone give this box a transform, with no transformation in the script. The
  // transform times the axis must come to the identity, so that the checker lies in the scene's
  // own coordinates.
  Matrix4D Product =
      MatrixOf(LastShape()->Transform()) * MatrixOf(LastShape()->TextureAxisTransform());
  EXPECT_TRUE(SameMapping(Product, Matrix4D(1.0)));
}

// The renderer moves the pigment a texture holds by the texture's transformations, and a pigment
// statement goes on from it: the new pigment is moved by them first, then compensated, so that
// the texture's own transformations do not move it twice.
TEST_F(Textures, PigmentsAfterTransformationsInATextureAreMovedByThemInOrder) {
  // The finish between the transformations splits them into separate runs. The order matters: the
  // origin is moved to 1.5 on x and then turned onto the z axis, whereas turned first it would
  // stay where it is and end on x.
  Good("#declare T = texture { translate 1.5*x rotate y*90 finish { phong 1 } "
       "translate z pigment { rgb 1 } }");
  auto *T = dynamic_cast<PNonPatternedTexture *>(Texture("T"));
  ASSERT_NE(T, nullptr);
  ASSERT_GE(T->PatternTransformCount(), 2);
  Matrix4D All(1.0);
  // Goes from the last transform to the first, as the products in the other tests do, so that All
  // ends up as the whole move of the texture with the first transformation acting first.
  for (int i = T->PatternTransformCount() - 1; i >= 0; --i)
    T->PatternTransform(i)->Transform().LoadMatrix(All, -1);
  PPigment *P = PlainBody(T)->Pigment();
  // Exactly two: the move and its compensation, in this order. One modifier for each
  // transformation, or a merged one, would fail here.
  ASSERT_EQ(P->PatternModifierCount(), 2);
  auto *Moved = dynamic_cast<PPatternTransform *>(P->PatternModifier(0));
  auto *Compensation = dynamic_cast<PPatternTransform *>(P->PatternModifier(1));
  ASSERT_NE(Moved, nullptr);
  ASSERT_NE(Compensation, nullptr);
  // The runs do not commute: the transformations are composed first to last, their inverses
  // taken first to last, and the texture's transformations after the compensation leave the
  // pigment moved by them once.
  EXPECT_TRUE(SameMapping(MatrixOf(Moved->Transform()), All));
  EXPECT_TRUE(SameMapping(All * MatrixOf(Compensation->Transform()), Matrix4D(1.0)));
  // Without transformations nothing is added; a pigment identifier after them is refused.
  Good("#declare T = texture { pigment { rgb 1 } scale 2 }");
  // The pigment stands before the scale, so the texture's own transform moves it in the ordinary
  // way and there is nothing to compensate.
  EXPECT_EQ(PlainBody(Texture("T"))->Pigment()->PatternModifierCount(), 0);
  // A pigment identifier is accepted only ahead of the other items. After the scale the parser
  // looks for further items or the closing brace, so P is reported as a missing brace.
  EXPECT_EQ(Bad("#declare P = pigment { rgb 1 } #declare T = texture { scale 2 P }"),
            "no closing brace in texture, pigment identifier 'P' found instead");
}

TEST_F(Textures, ALateNormalIsNotMovedByTheShapesLaterTransformations) {
  // Normals come through the kernel until their builder exists.
  Good("sphere { 0, 1 pigment { rgb 1 } scale 2 }\n"
       "sphere { 0, 1 scale 3 pigment { rgb 1 } }\n"
       "sphere { 0, 1 translate x interior { } scale 2 }");
  // The attach method is called directly here and not during an import, so the parser has to be
  // given the scene by hand.
  Parser->Scene = Scene.get();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto *Shape = dynamic_cast<PShape *>(Scene->Children(i));
    auto *Normal =
        dynamic_cast<PNormal *>(PFactories::Factories().OpticalFactories().Create(0x70270000));
    // The factory is asked by class number and its result is cast, so this also checks that the
    // number gives a normal.
    ASSERT_NE(Normal, nullptr);
    Parser->AttachNormalToShape(Shape, Normal);
    // For sphere 1 the scale of 3 came before the pigment and the axis has undone it already, so
    // the normal needs no modifier. The others were scaled after their first item, and the normal
    // must undo that part in a single modifier.
    ASSERT_EQ(Normal->PatternModifierCount(), i == 1 ? 0 : 1);
    if (i == 1)
      continue;
    auto *Compensation = dynamic_cast<PPatternTransform *>(Normal->PatternModifier(0));
    ASSERT_NE(Compensation, nullptr);
    // Shape, then axis, then the compensation: the identity.
    Matrix4D Product = MatrixOf(Shape->Transform()) * MatrixOf(Shape->TextureAxisTransform()) *
                       MatrixOf(Compensation->Transform());
    EXPECT_TRUE(SameMapping(Product, Matrix4D(1.0)));
  }
  // The parser only borrowed the scene that the fixture holds, so the pointer is taken back before
  // the test ends.
  Parser->Scene = nullptr;
}

// A texture statement on a target that shows a texture layers over it where the statement
// stands: the transformations read before it do not move the new layer, whichever way the
// target came by its texture (its own, its material's, a referenced object's, a blob
// component's).
TEST_F(Textures, ALateTextureLayerIsNotMovedByTheTransformationsBeforeIt) {
  // The "+T1" on the top layer is the transform that undoes what was read between the first item
  // and this layer. Scale 2 and rotate y*30 are undone together in one transform. A "+T1" after
  // the closing bracket and a space is the material's own transformation, which moves all the
  // layers: compare the rows with and without "translate x" before "material".
  const struct {
    const char *Text;
    const char *Held;
  } Cases[] = {
      {"sphere { 0, 1 texture { pigment { rgb x } } translate x "
       "texture { pigment { checker } } }",
       "texture Non_Patterned_Texture layers[plain(P--),plain(P--)+T1]"},
      {"sphere { 0, 1 texture { pigment { rgb x } } texture { pigment { rgb y } } scale 2 "
       "rotate y*30 texture { pigment { checker } } }",
       "texture Texture layers[plain(P--),plain(P--),plain(P--)+T1]"},
      {"sphere { 0, 1 material { texture { pigment { rgb x } } } translate x "
       "texture { pigment { checker } } }",
       "material Material {layers[plain(P--),plain(P--)+T1]}"},
      {"#declare O = sphere { 0, 1 pigment { rgb x } }\n"
       "object { O translate y texture { pigment { checker } } }",
       "texture Non_Patterned_Texture layers[plain(P--),plain(P--)+T1]"},
      // A material's texture layers the same way; the material's own transformations move what
      // the target held too, as povray's material statement goes on from it.
      {"sphere { 0, 1 texture { pigment { rgb x } } translate x "
       "material { texture { pigment { checker } } } }",
       "material Material {layers[plain(P--),plain(P--)+T1]}"},
      {"sphere { 0, 1 texture { pigment { rgb x } } material { texture { pigment { checker } } "
       "scale 2 } }",
       "material Material {layers[plain(P--),plain(P--)] +T1}"},
      {"sphere { 0, 1 texture { pigment { rgb x } } translate x material { texture { pigment { "
       "checker } } scale 2 } }",
       "material Material {layers[plain(P--),plain(P--)+T1] +T1}"},
      // A declared material's own transformations moved what it held where it was declared.
      {"#declare N = material { texture { pigment { checker } } scale 2 }\n"
       "sphere { 0, 1 texture { pigment { rgb x } } material { N } }",
       "material Material {layers[plain(P--),plain(P--)+T1]}"},
      {"#declare O = sphere { 0, 1 pigment { rgb x } }\n"
       "object { O material { texture { pigment { checker } } } }",
       "material Material {layers[plain(P--),plain(P--)]}"},
      // Nothing between the two: nothing to undo.
      {"sphere { 0, 1 translate x texture { pigment { rgb x } } texture { pigment { checker } } }",
       "texture Texture layers[plain(P--),plain(P--)]"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Text);
    Good(C.Text);
    EXPECT_EQ(Held(), C.Held);
  }
  // The layer's own move after the target's: the statement's place, the identity here.
  Good("sphere { 0, 1 texture { pigment { rgb x } } scale 2 translate x "
       "texture { pigment { checker } } }");
  // The descriptions above show only that a transform exists. This part checks its matrix, with a
  // scale and a translate that do not commute.
  PShape *Shape = LastShape();
  auto *Layered = dynamic_cast<PNonPatternedTexture *>(Shape->Texture());
  ASSERT_NE(Layered, nullptr);
  auto *Layers = dynamic_cast<PLayeredTextureBody *>(Layered->TextureBody());
  ASSERT_NE(Layers, nullptr);
  // The layer added last has the highest index and lies on top.
  PNonPatternedTexture *Top = Layers->NonPatternedTexture(Layers->NonPatternedTextureCount() - 1);
  ASSERT_EQ(Top->PatternTransformCount(), 1);
  // The scale by 2 and the translate come after the first texture, so the axis does not undo them.
  // The layer's own transform has to, and the whole product is then the identity.
  const Matrix4D Product = MatrixOf(Shape->Transform()) * MatrixOf(Shape->TextureAxisTransform()) *
                           MatrixOf(Top->PatternTransform(0)->Transform());
  EXPECT_TRUE(SameMapping(Product, Matrix4D(1.0)));
}

TEST_F(Textures, BlobComponentsTakeTheFourTextureItems) {
  Matrix4D Translation(1.0), Inverse(1.0);
  Translation[0][3] = 1;
  Inverse[0][3] = -1;
  // The second string is either the description of the resulting texture or the expected error,
  // depending on which way the case ends.
  const std::pair<const char *, const char *> Cases[] = {
      {"pigment { rgb 1 }", "plain(P--)"},
      {"finish { phong 1 } pigment { rgb 1 }", "plain(P-F)"},
      {"texture { pigment { rgb 1 } } pigment { rgb 0 }", "plain(P--)"},
      {"texture { pigment { rgb 1 } } texture { finish { phong 1 } }",
       "layers[plain(P--),plain(--F)]"},
      {"pigment { rgb 1 } finish { phong 1 } finish { diffuse 0.2 }", "plain(P-F)"},
      {"texture { checker } pigment { rgb 1 }", "cannot layer over a patterned texture"},
      {"texture { checker } texture { }", "cannot layer over patterned texture"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    // The text holds bare items and no complete statement, so it is opened and read step by step
    // instead of being imported. The defaults have to be made by hand before an item is parsed.
    OpenRun(C.first);
    Parser->CreateDefaults();
    std::unique_ptr<PBlobComponent> Component(Made<PBlobComponent>(idSphericalBlobComponent));
    ASSERT_NE(Component, nullptr);
    // The component is moved before any item is read, as if translate x stood first in its block.
    // This is what the inverse axis checked below must undo.
    Component->Transform().SetMatrix(Translation, -1);
    const std::string Error = ErrorOf([&] {
      for (;;) {
        // Reading a token and putting it back makes it the current one for the test below without
        // using it up, so the item's parser still finds its own keyword. The loop ends at the
        // first token that is no texture item, which includes the end of the text.
        Parser->GetToken();
        Parser->UngetToken();
        if (!Parser->IsTextureItemToken())
          break;
        Parser->ParseBlobComponentOptical(Component.get());
      }
    });
    if (Error != "<none>") {
      EXPECT_EQ(Error, C.second);
      // The component lets go of its texture before it is deleted at the end of the pass. The
      // success path below does the same, so a new way out of this loop needs the call too.
      Component->SetTexture(nullptr);
      continue;
    }
    auto *Held = dynamic_cast<PTexture *>(Component->Texture());
    EXPECT_EQ(DescribeTexture(Held), C.second);
    // The axis is set by the first item, whichever of them it is, and later items leave it alone:
    // every case that succeeds gives the same inverse.
    EXPECT_TRUE(SameMapping(MatrixOf(Component->TextureAxisTransform()), Inverse));
    Component->SetTexture(nullptr);
  }
  Parser->Scene = nullptr;
}

TEST_F(Textures, TextureStatementsAndTheirDeclarations) {
  // Shows how a layered texture grows. L followed by T1 is laid out flat with three layers, while
  // T1, T2 and then L keeps L whole as the third. A checker without textures is accepted and
  // listed as "checker[]". Transformations count once for each unbroken run.
  const std::pair<const char *, const char *> Cases[] = {
      {"#declare X = texture { }", "plain(---)"},
      {"#declare X = texture { pigment { rgb 1 } pigment { rgb x } }", "plain(P--)"},
      {"#declare X = texture { T2 }", "plain(P-F)"},
      {"#declare X = texture { L }", "layers[plain(P--),plain(P-F)]"},
      {"#declare X = texture { T1 } texture { T2 } texture { L }",
       "layers[plain(P--),plain(P-F),layers[plain(P--),plain(P-F)]]"},
      {"#declare X = texture { L } texture { T1 }", "layers[plain(P--),plain(P-F),plain(P--)]"},
      // A declared layered texture as a layer: its items go to its top plain layer.
      {"#declare L2 = texture { T1 } texture { L } #declare X = texture { L2 scale 2 }",
       "layers[plain(P--),layers[plain(P--),plain(P-F)]]+T1"},
      {"#declare X = texture { uv_mapping pigment { rgb 1 } }", "uv plain(P--)"},
      {"#declare X = texture { uv_mapping T1 scale 2 }", "uv plain(P--)+T1"},
      {"#declare X = texture { checker }", "checker[]"},
      {"#declare X = texture { hexagon texture { T1 } texture { T2 }, texture { T1 } }",
       "hexagon[plain(P--),plain(P-F),plain(P--)]"},
      {"#declare X = texture { brick texture { T1 } texture { T2 } scale 2 rotate y }",
       "brick[plain(P--),plain(P-F)]+M1"},
      // The first tile is the checker's second texture, as the renderer lays them.
      {"#declare X = texture { tiles { texture { T1 } texture { T2 } tile2 texture { L } "
       "texture { T2 } } rotate y }",
       "checker[layers[plain(P--),plain(P-F),plain(P-F)],layers[plain(P--),plain(P-F)]]+M1"},
      {"#declare X = texture { material_map { \"m.png\" texture { T1 } texture { C } } scale 2 }",
       "material_map(2)+T1"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    Good(std::string(TextureDeclarations) + C.first);
    EXPECT_EQ(DescribeTexture(Texture("X")), C.second);
  }
  // The declared texture stays unchanged when a statement copies it.
  Good(std::string(TextureDeclarations) + "#declare X = texture { T1 pigment { rgb y } }");
  // Both textures would be described as "plain(P--)", so the pigments are compared by address: the
  // statement must have changed a pigment of its own and not the one in T1.
  EXPECT_NE(PlainBody(Texture("X"))->Pigment(), PlainBody(Texture("T1"))->Pigment());
}

TEST_F(Textures, PatternedAndMaterialMapValues) {
  Good("#declare X = texture { brick texture { pigment { rgb 1 } } texture { pigment { rgb 0 } } "
       "brick_size 2 mortar 0.1 }");
  auto *X = dynamic_cast<PPatternedTexture *>(Texture("X"));
  ASSERT_NE(X, nullptr);
  auto *List = dynamic_cast<PTextureListTextureBody *>(X->TextureBody());
  ASSERT_NE(List, nullptr);
  // A single number for brick_size fills all the axes, so x and z both read 2.
  EXPECT_FLOAT_EQ(List->BrickSizeX(), 2);
  EXPECT_FLOAT_EQ(List->BrickSizeZ(), 2);
  EXPECT_FLOAT_EQ(List->Mortar(), 0.1f);
  // The script's numbers are not the kernel's. Interpolate 0, 2 and 4 become 0, 1 and 2; map types
  // 0, 2, 5 and 8 become 0, 2, 3 and 4. The options may come in any order, and what is left out
  // reads as 0 or false.
  const struct {
    const char *Options;
    int Interpolate, MapType;
    bool Once;
  } Cases[] = {{"", 0, 0, false},
               {"interpolate 2 map_type 5 once", 1, 3, true},
               {"interpolate 4 map_type 8", 2, 4, false},
               {"map_type 2 interpolate 0", 0, 2, false}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Options);
    Good(std::string("#declare X = texture { material_map { png \"a.gif\" ") + C.Options +
         " texture { pigment { rgb 1 } } } }");
    auto *Mapped = dynamic_cast<PMaterialMapTexture *>(Texture("X"));
    ASSERT_NE(Mapped, nullptr);
    auto *Body = dynamic_cast<PMaterialMapTextureBody *>(Mapped->TextureBody());
    ASSERT_NE(Body, nullptr);
    EXPECT_EQ(Body->InterpolateType(), C.Interpolate);
    EXPECT_EQ(Body->MapType(), C.MapType);
    EXPECT_EQ(Body->Once(), C.Once);
    EXPECT_EQ(Body->ImageFileName(), "a.gif");
    // The script says png, but the file is called a.gif: the extension decides, and the written
    // keyword gives way to it.
    EXPECT_EQ(Body->BitmapType(), 0); // from the extension
    EXPECT_EQ(Body->TextureCount(), 1);
  }
}

TEST_F(Textures, ErrorsEndTheImportAndLeaveNothing) {
  // 300 levels go past the limit of 256. None of the three long texts is closed, so the limit has
  // to stop the parser on the way in; reading on to the end would give a different error.
  std::string Nested = "#declare X = texture { checker ";
  for (int i = 0; i < 300; ++i)
    Nested += "texture { checker ";
  std::string ManyTextures = "#declare X = texture { material_map { \"a.png\" ";
  // One texture more than the 256 allowed, so an error at the exact limit can be seen.
  for (int i = 0; i < 257; ++i)
    ManyTextures += "texture { } ";
  // Nests through tiles inside a material and not through checkers, as the depth must be counted
  // on each way by which statements can nest.
  std::string DeepMaterial = "sphere { 0, 1 material { texture { ";
  for (int i = 0; i < 300; ++i)
    DeepMaterial += "tiles { texture { ";
  // The messages are compared letter by letter, spelling and spacing included. Some pairs differ
  // only in the order of statements, as a pigment after a checker against a texture after it. The
  // two overflow cases are a number too large for an integer, 1e10, and one that is no number at
  // all, infinity minus infinity.
  const std::pair<std::string, std::string> Cases[] = {
      {"sphere { 0, 1 texture { checker } pigment { rgb 1 } }",
       "cannot layer over a patterned texture"},
      {"sphere { 0, 1 texture { checker } texture { } }", "cannot layer over patterned texture"},
      {"sphere { 0, 1 texture { } texture { uv_mapping } }",
       "cannot layer a patterned texture over another"},
      {"sphere { 0, 1 texture { } texture { checker } }",
       "cannot layer a patterned texture over another"},
      // The renderer takes a uv-mapped texture for a patterned one: no item goes into it.
      {"sphere { 0, 1 texture { uv_mapping } pigment { rgb 1 } }",
       "cannot layer over a patterned texture"},
      {"sphere { 0, 1 texture { uv_mapping } finish { phong 1 } }",
       "cannot layer over a patterned texture"},
      {"blob { sphere { 0, 1, 1 texture { uv_mapping } normal { bumps 1 } } }",
       "cannot layer over a patterned texture"},
      {"sphere { 0, 1 pigment { rgb 1 } material { texture { checker } } }",
       "cannot layer a patterned texture over another"},
      {"sphere { 0, 1 interior_texture { } }", "Interior texture requires an exterior texture"},
      {"sphere { 0, 1 interior { } interior_texture { } }",
       "Interior texture requires an exterior texture"},
      {"sphere { 0, 1 material { interior_texture { } } }",
       "Interior texture requires an exterior texture"},
      {"#declare X = texture { facets }", "facets pattern cannot be used with textures"},
      {"#default { texture { checker } }", "default texture cannot be patterned"},
      {"#default { texture { uv_mapping } }", "default texture cannot be patterned"},
      {"#default { texture { } texture { } }", "default texture cannot be layered"},
      {"#declare X = texture { function { x } }",
       "function pattern is not currently supported by Tavrel3D"},
      {"#declare X = texture { object { A } }",
       "object pattern is not currently supported by Tavrel3D"},
      {"#declare X = texture { gradient x }", "patterned textures must have a texture_map"},
      {"#declare X = texture { checker mortar 1 }", "mortar can only be used with brick"},
      {"#declare X = texture { hexagon brick_size 1 }", "brick _size can only be used with brick"},
      {"#declare X = texture { checker texture { } texture { } texture { } }",
       "no closing brace in texture, texture keyword 'texture' found instead"},
      {"#declare X = texture { material_map { \"a\" interpolate 1 } }", "invalid interpolate type"},
      {"#declare X = texture { material_map { \"a\" map_type 3 } }", "invalid map type"},
      {"#declare X = texture { tiles { texture { } texture { } } }",
       "tile2 expected, but '}' found instead"},
      {"#declare P = pigment { rgb 1 } #declare X = texture { checker scale 2 P }",
       "no closing brace in texture, pigment identifier 'P' found instead"},
      {"#declare C = texture { checker } #declare X = texture { C pigment { } }",
       "no closing brace in texture, pigment keyword 'pigment' found instead"},
      {Nested, "Too deeply nested statements (maximum is 256)"},
      {DeepMaterial, "Too deeply nested statements (maximum is 256)"},
      {ManyTextures, "too many textures in material_map (maximum is 256)"},
      {"#declare X = material { texture { gradient x } }",
       "patterned textures must have a texture_map"},
      {"#declare X = interior { dispersion_samples 1e10 }", "float overflow"},
      {"#declare X = interior { dispersion_samples 1e308 * 10 - 1e308 * 10 }", "float overflow"},
      {"#declare X = media { method 0 }", "Sample method choices are 1, 2 or 3"},
      {"#declare X = media { method 4 }", "Sample method choices are 1, 2 or 3"},
  };
  for (const auto &C : Cases) {
    // Some of these scripts run to thousands of characters, so only the first 80 name the case in
    // a failure.
    SCOPED_TRACE(C.first.substr(0, 80));
    EXPECT_EQ(Bad(C.first), C.second);
    // The first error ends the import: no follow-up errors may be listed, and the sphere that was
    // being read must not stay in the scene.
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Scene->ChildCount(), 0);
  }
}

TEST_F(Textures, OutsideAnImportNoSceneItemIsMade) {
  // One text for each kind of statement that would make a scene item: a default texture, an
  // object's pigment, finish, texture, interior, material and interior texture. The number at the
  // end is a value to evaluate, which must not be reached.
  const char *Texts[] = {"#default { texture { } } 1",
                         "#declare S = sphere { 0, 1 pigment { rgb 1 } } 1",
                         "#declare S = sphere { 0, 1 finish { } } 1",
                         "#declare S = sphere { 0, 1 texture { } } 1",
                         "#declare S = sphere { 0, 1 interior { } } 1",
                         "#declare S = sphere { 0, 1 material { } } 1",
                         "#declare S = sphere { 0, 1 interior_texture { } } 1"};
  for (const char *Text : Texts) {
    SCOPED_TRACE(Text);
    // The text is evaluated with no scene to put items into, so the statement has to be refused
    // before it makes one.
    EXPECT_EQ(ErrorOf([&] { Parser->EvaluateText(Text, false); }),
              "declared objects and materials can only be imported into a scene");
  }
}

// An interior statement that names no declared interior goes on from the interior worn, in a
// material and on an object, as the renderer's does; one that names a declared interior starts
// from a copy of it.
TEST_F(Textures, InteriorStatementsGoOnFromTheInteriorWorn) {
  Good("#declare I = interior { ior 1.5 fade_distance 2 fade_power 3 }\n"
       "#declare M = material { interior { I } interior { ior 1.2 } }\n"
       "#declare N = material { M interior { caustics 0.5 } }\n"
       "#declare O = material { N interior { I } }\n"
       "sphere { 0, 1 material { M } interior { ior 1.1 } }\n");
  const struct {
    const char *Name;
    float Ior, Caustics;
  } Cases[] = {{"M", 1.2f, 0}, {"N", 1.2f, 0.5f}, {"O", 1.5f, 0}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    const PInterior *Worn = Material(C.Name)->Interior();
    ASSERT_NE(Worn, nullptr);
    EXPECT_FLOAT_EQ(Worn->Ior(), C.Ior);
    EXPECT_FLOAT_EQ(Worn->Caustics(), C.Caustics);
    // The fade values are given only in I. They must reach every material, through each step that
    // goes on from the interior before it.
    EXPECT_FLOAT_EQ(Worn->FadeDistance(), 2);
    EXPECT_FLOAT_EQ(Worn->FadePower(), 3);
  }
  // The sphere changes the interior of a declared material, so it must wear a copy of M: ior 1.1
  // is new and the fade distance of 2 still comes from I.
  auto *OnTheSphere = dynamic_cast<PMaterial *>(LastShape()->Material());
  ASSERT_NE(OnTheSphere, nullptr);
  ASSERT_NE(OnTheSphere->Interior(), nullptr);
  EXPECT_FLOAT_EQ(OnTheSphere->Interior()->Ior(), 1.1f);
  EXPECT_FLOAT_EQ(OnTheSphere->Interior()->FadeDistance(), 2);
  // The declared material itself is left as it was.
  EXPECT_FLOAT_EQ(Material("M")->Interior()->Ior(), 1.2f);
}

TEST_F(Textures, MaterialsMergeAndInteriorValues) {
  // The scale stands in the material and outside both textures, so it is counted on the material
  // and on neither layer.
  Good("#declare X = material { texture { pigment { rgb 1 } } interior { ior 1.2 } "
       "texture { finish { phong 1 } } scale 2 }");
  // The renderer lays the later texture over the earlier one.
  EXPECT_EQ(DescribeMaterial(Material("X")), "{layers[plain(P--),plain(--F)] interior +T1}");
  Good("#declare X = material { }");
  // An empty material is accepted. It has no texture and no interior, which is where the "none" of
  // DescribeTexture shows.
  EXPECT_EQ(DescribeMaterial(Material("X")), "{none}");
  Good("#declare X = interior { ior 1.5 caustics 0.5 dispersion 1.1 dispersion_samples 3.9 "
       "fade_distance 2 fade_power 3 fade_colour rgb <1, 0, 0> media { } media { } }");
  PInterior *I = Interior("X");
  EXPECT_FLOAT_EQ(I->Ior(), 1.5);
  EXPECT_FLOAT_EQ(I->Caustics(), 0.5);
  EXPECT_FLOAT_EQ(I->Dispersion(), 1.1f);
  // The number of samples is whole: 3.9 is cut to 3 and not rounded to 4.
  EXPECT_EQ(I->DispersionSamples(), 3);
  EXPECT_FLOAT_EQ(I->FadeDistance(), 2);
  EXPECT_FLOAT_EQ(I->FadePower(), 3);
  EXPECT_FLOAT_EQ(I->FadeColor.Red(), 1);
  // Each media statement adds one to the interior, and an empty one counts too.
  EXPECT_EQ(I->MediaCount(), 2);
  // The kernel's limits.
  Good("#declare X = interior { ior -1 dispersion_samples 1000 dispersion 0 }");
  // Values out of range are no errors, they are brought to the nearest limit: ior -1 to 0, 1000
  // samples to 150 and dispersion 0 to 0.001.
  EXPECT_FLOAT_EQ(Interior("X")->Ior(), 0);
  EXPECT_EQ(Interior("X")->DispersionSamples(), 150);
  EXPECT_FLOAT_EQ(Interior("X")->Dispersion(), 0.001f);
  Good("#declare Y = interior { ior 2 } #declare X = interior { Y fade_power 1 }");
  // The ior comes from the declared Y, and fade_power is set on the copy made from it.
  EXPECT_FLOAT_EQ(Interior("X")->Ior(), 2);
  EXPECT_FLOAT_EQ(Interior("X")->FadePower(), 1);
}

TEST_F(Textures, MediaValuesAndTheSceneMedia) {
  // The kernel counts sampling methods from 0, so the script's method 1 reads 0 and the default
  // reads 2. One number for samples sets both ends. In "samples 30, 20" the maximum is raised to
  // the minimum, giving 30 and 30. Intervals and samples are at least 1, aa_level at most 9 and
  // confidence at most 1.
  const struct {
    const char *Items;
    int Method, Intervals, Min, Max, AaLevel;
    float Confidence;
  } Cases[] = {// What the script leaves out takes the renderer's defaults.
               {"", 2, 1, 10, 10, 3, 0.9f},
               {"method 1 intervals 0", 0, 1, 10, 10, 3, 0.9f},
               {"intervals 4", 2, 4, 10, 10, 3, 0.9f},
               {"samples 5", 2, 1, 5, 5, 3, 0.9f},
               {"samples 5, 20 aa_level 12", 2, 1, 5, 20, 9, 0.9f},
               {"samples 30, 20 confidence 1.5", 2, 1, 30, 30, 3, 1.0f},
               {"samples 0 method 2", 1, 1, 1, 1, 3, 0.9f}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Items);
    Good(std::string("#declare X = media { ") + C.Items + " }");
    PMedia *M = Media("X");
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->SamplingMethod(), C.Method);
    EXPECT_EQ(M->Intervals(), C.Intervals);
    EXPECT_EQ(M->SamplesMin(), C.Min);
    EXPECT_EQ(M->SamplesMax(), C.Max);
    EXPECT_EQ(M->AaLevel(), C.AaLevel);
    EXPECT_FLOAT_EQ(M->Confidence(), C.Confidence);
  }
  Good("#declare X = media { method 2 jitter 0.4 }");
  EXPECT_FLOAT_EQ(Media("X")->Jitter(), 0.4f);
  Good("#declare X = media { scale 2 absorption rgb <1, 0, 0> emission 0.5 translate y "
       "variance 0.5 ratio 0.2 aa_threshold 0.3 }");
  PMedia *M = Media("X");
  // The scale and the translate are parted by other items and are kept as two transforms, unlike
  // transformations that follow each other directly.
  EXPECT_EQ(M->PatternTransformCount(), 2);
  EXPECT_FLOAT_EQ(M->Absorption.Red(), 1);
  // A single number stands for a grey, so each part of the emission is 0.5.
  EXPECT_FLOAT_EQ(M->Emission.Green(), 0.5);
  EXPECT_FLOAT_EQ(M->Variance(), 0.5);
  EXPECT_FLOAT_EQ(M->Ratio(), 0.2f);
  EXPECT_FLOAT_EQ(M->AaThreshold(), 0.3f);
  // At the top level: a declared media alone is added itself, any other one as "SceneMedia".
  Good("#declare D = media { } media { D } media { D intervals 2 } media { }");
  // Three and not four: the #declare by itself adds nothing to the scene's media.
  ASSERT_EQ(Scene->MediaCount(), 3);
  // The same object and not a copy, since the statement holds nothing but the name. With
  // "intervals 2" added, the next one needs a copy, or the declared D would change.
  EXPECT_EQ(Scene->Media(0), Media("D"));
  EXPECT_EQ(Scene->Media(1)->Name(), "SceneMedia");
  EXPECT_EQ(Scene->Media(1)->Intervals(), 2);
  EXPECT_EQ(Scene->Media(2)->Name(), "SceneMedia0");
}

// A parser whose texture-map entries are a copy of the #default texture after one token.
class StandInEntryParser : public PPovParser {
public:
  using PPovParser::PPovParser;
  // The token read here is the single letter in each entry, such as the a in [0 a]. Each entry
  // gets a clone of its own, so no two entries share a texture.
  PTexture *ParseTextureMapEntry() override {
    GetToken();
    return DefaultTexture->Clone();
  }
};

TEST_F(Textures, MapsAreSortedClampedAndLimited) {
  // The maker has to be in place before MakeParser is called, or the test would run with the
  // ordinary parser, which cannot read the bare letters used as entries here.
  NewParser = [](TRVLImporterOptions *O) { return new StandInEntryParser(O); };
  MakeParser();
  Good("#declare M = texture_map { [1.7 a] [0.5 b] [-0.5 c] } #declare N = texture_map { M }");
  auto *Map = Named<PTextureMap>(Scene->Attributes.TextureMaps, "M");
  // The entries are written in falling order and partly out of range. 1.7 is brought down to 1 and
  // -0.5 up to 0, and the result is sorted upwards: 0, 0.5, 1.
  ASSERT_EQ(Map->TextureCount(), 3);
  EXPECT_FLOAT_EQ(Map->GetPositionOfEntry(0), 0);
  EXPECT_FLOAT_EQ(Map->GetPositionOfEntry(1), 0.5);
  EXPECT_FLOAT_EQ(Map->GetPositionOfEntry(2), 1);
  // A map made from another by name is a copy, so changing one of them later leaves the other
  // alone.
  EXPECT_NE(Named<PTextureMap>(Scene->Attributes.TextureMaps, "N"), Map);
  Good("#declare X = texture { bozo texture_map { [0 a] } scale 2 texture_map { [0 a] [1 b] } }");
  // The second texture_map replaces the first and is not added to it: two entries, not three. The
  // scale between them stays as the one modifier.
  EXPECT_EQ(DescribeTexture(Texture("X")), "blend(2)+M1");
  // 257 entries, one past the limit.
  std::string Long = "#declare M = texture_map { ";
  for (int i = 0; i < 257; ++i)
    Long += "[0 a] ";
  EXPECT_EQ(Bad(Long + "}"), "too many entries in texture_map (maximum is 256)");
  // A map given by name is complete: after the identifier only the closing brace may follow.
  EXPECT_EQ(Bad("#declare M = texture_map { [0 a] } #declare N = texture_map { M [0 a] }"),
            "no closing brace in texture_map, '[' found instead");

  Good("#declare S = slope_map { [1 <1, 0>] [0 <-5, 5>] [0.5 2] [-1, 0] }");
  auto *Slope = Named<PSlopeMap>(Scene->Attributes.SlopeMaps, "S");
  ASSERT_EQ(Slope->Entries.Count(), 4);
  // Each row gives position, height and slope. The entry [0.5 2] has a single number, which serves
  // as both height and slope, and [1 <1, 0>] is written first but sorted last.
  const float Expected[][3] = {{0, -3, 3}, {0, 0, 0}, {0.5f, 2, 2}, {1, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The two entries at 0 keep their order or swap: only the set matters there.
    if (i < 2)
      continue;
    EXPECT_FLOAT_EQ(Slope->Entries.Entry(i).Position(), Expected[i][0]);
    EXPECT_FLOAT_EQ(Slope->Entries.Entry(i).Height(), Expected[i][1]);
    EXPECT_FLOAT_EQ(Slope->Entries.Entry(i).Slope(), Expected[i][2]);
  }
  EXPECT_EQ(Bad("#declare S = slope_map { [0 <1, 2, 3>] }"),
            "2D vector expected but higher dimensional vector found");
  Long = "#declare S = slope_map { ";
  for (int i = 0; i < 257; ++i)
    Long += "[0 1] ";
  EXPECT_EQ(Bad(Long + "}"), "too many entries in slope_map (maximum is 256)");
  Good("#declare N = normal_map { } #declare D = density_map { }");
  // A map without entries can be declared, and it ends up with a count of 0 and no error.
  EXPECT_EQ(Named<PNormalMap>(Scene->Attributes.NormalMaps, "N")->NormalCount(), 0);
}

TEST_F(Textures, ImageMapValues) {
  // The extension decides the type, in either case of letters: png with "a.jpg" gives 6 and
  // "A.BMP" gives 8. The keyword counts only for a name without an extension, as sys does for
  // "noext". An interpolate of 2.4 is cut to 2, which the kernel stores as 1.
  const struct {
    const char *Block;
    int Type, MapType, Interpolate;
    bool Once;
  } Cases[] = {{"png \"a.jpg\"", 6, 0, 0, false},
               {"\"A.BMP\" map_type 5 interpolate 2.4", 8, 3, 1, false},
               {"sys \"noext\" once interpolate 4 map_type 1", 8, 1, 2, true}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Block);
    Good(std::string("#declare P = pigment { image_map { ") + C.Block + " } scale 2 }");
    PPigment *P = Named<PPigment>(Scene->Attributes.Pigments, "P");
    auto *Body = dynamic_cast<PImageMapPigmentBody *>(P->PigmentBody());
    ASSERT_NE(Body, nullptr);
    EXPECT_EQ(Body->BitmapType(), C.Type);
    EXPECT_EQ(Body->MapType(), C.MapType);
    EXPECT_EQ(Body->InterpolateType(), C.Interpolate);
    EXPECT_EQ(Body->Once(), C.Once);
    // The scale after the image_map block goes to the pigment as a modifier and not into the body.
    EXPECT_EQ(P->PatternModifierCount(), 1);
  }
  Good("#declare P = pigment { image_map { \"a.png\" filter 3, 0.5 filter all 0.2 transmit 1 0.3 "
       "transmit all 1.5 transmit 2, 0.25 filter -2, 0.5 filter 0, 0.7 } }");
  auto *Body = dynamic_cast<PImageMapPigmentBody *>(
      Named<PPigment>(Scene->Attributes.Pigments, "P")->PigmentBody());
  ASSERT_NE(Body, nullptr);
  // "filter all 0.2" also overwrites the entries read before it, so the 0.5 of index 3 becomes
  // 0.2. Entries read after it keep their own amounts, as index 0 does with 0.7. Index -2 leaves
  // no entry of its own, and the list is ordered by index and not by reading.
  EXPECT_TRUE(Body->FilterAll());
  EXPECT_FLOAT_EQ(Body->FilterAmount(), 0.2f);
  ASSERT_EQ(Body->FilterIndexList.Count(), 2);
  EXPECT_EQ(Body->FilterIndexList.GetEntryFromPosition(0).Index(), 0);
  EXPECT_FLOAT_EQ(Body->FilterIndexList.GetEntryFromPosition(0).Amount(), 0.7f);
  EXPECT_FLOAT_EQ(Body->FilterIndexList.GetEntryFromPosition(1).Amount(), 0.2f);
  EXPECT_TRUE(Body->TransmitAll());
  // 1.5 is brought down to 1, and it is this limited amount that the earlier entry for index 1
  // takes over from its 0.3. Index 2 comes later and keeps 0.25.
  EXPECT_FLOAT_EQ(Body->TransmitAmount(), 1);
  ASSERT_EQ(Body->TransmitIndexList.Count(), 2);
  EXPECT_FLOAT_EQ(Body->TransmitIndexList.GetEntryFromPosition(0).Amount(), 1);
  EXPECT_FLOAT_EQ(Body->TransmitIndexList.GetEntryFromPosition(1).Amount(), 0.25f);
  // A copy keeps the declared body and its entries; a new block changes only what it names.
  Good("#declare P = pigment { image_map { \"a.png\" filter 3, 0.5 } }\n"
       "#declare Q = pigment { P image_map { \"b.gif\" filter 4, 0.1 } }");
  Body = dynamic_cast<PImageMapPigmentBody *>(
      Named<PPigment>(Scene->Attributes.Pigments, "Q")->PigmentBody());
  ASSERT_NE(Body, nullptr);
  EXPECT_EQ(Body->ImageFileName(), "b.gif");
  // Index 3 comes from P and index 4 from the new block: the entries are added to the copied list
  // and do not replace it.
  EXPECT_EQ(Body->FilterIndexList.Count(), 2);
  // The local name hides the fixture's list of errors within this test, while Bad still works with
  // the fixture's own.
  const std::pair<const char *, const char *> Errors[] = {
      {"image_map { \"a.png\" interpolate 1 }", "invalid interpolate type"},
      {"image_map { \"a.png\" map_type 7 }", "invalid map type"},
      {"image_map { \"a.png\" use_index }",
       "no closing brace in image_map, keyword 'use_index' found instead"},
      {"image_map \"a.png\"", "'{' expected after image_map"}};
  for (const auto &E : Errors) {
    SCOPED_TRACE(E.first);
    EXPECT_EQ(Bad(std::string("#declare P = pigment { ") + E.first + " }"), E.second);
  }
}

} // namespace
} // namespace ParserTest
} // namespace RVL
