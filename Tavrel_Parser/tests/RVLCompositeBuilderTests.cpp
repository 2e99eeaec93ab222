// CSG, height fields, text and blobs: operations and children with their names, the height
// field's type and keywords, the text's font, string and warning, and blob components with their
// placement, strengths and refusals.
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// The helpers start each statement in a new scene, so the object it makes is child 0 and nothing
// from an earlier case is counted. The scene owns the objects: a pointer from one call is gone
// after the next.
class Composites : public ObjectFixture {
protected:
  // Imports Text and returns the single object it made. The checks do not stop the test, so a
  // wrong type or a failed import comes back as null and the caller has to look before it goes on.
  template <class T> T *Only(const std::string &Text) {
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Warnings.clear();
    const std::string Error = ImportError(Text);
    EXPECT_EQ(Error, "<none>") << Text;
    EXPECT_EQ(Scene->ChildCount(), 1) << Text;
    T *Made = Child<T>(0);
    EXPECT_NE(Made, nullptr) << Text;
    return Made;
  }
  std::string FreshError(const std::string &Text) {
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Warnings.clear();
    return ImportError(Text);
  }
  static std::vector<std::string> ChildNames(const PModel &Parent) {
    std::vector<std::string> Names;
    for (int i = 0; i < Parent.ChildCount(); ++i)
      Names.push_back(Parent.Children(i)->Name());
    return Names;
  }
  static bool StartsWithDefaultName(PModel &Model) {
    const std::string Default = Model.Interface().Info().DefaultName;
    // An empty default name would match every name at position 0, so it is excluded first.
    return !Default.empty() && Model.Name().rfind(Default, 0) == 0 && Model.Name() != "autonamed";
  }
  static Matrix4D Translation(double X, double Y, double Z) {
    Matrix4D M(1.0);
    M.PreMultiplyTranslate(X, Y, Z);
    return M;
  }
};

// ---- CSG

TEST_F(Composites, CSGOperationsAndChildren) {
  const std::pair<const char *, PCSG::Boolean_Operation> Cases[] = {
      {"union { sphere { 0, 1 } box { 0, 1 } }", PCSG::boUnion},
      {"merge { sphere { 0, 1 } box { 0, 1 } }", PCSG::boMerge},
      {"difference { sphere { 0, 1 } box { 0, 1 } }", PCSG::boDifference},
      {"intersection { sphere { 0, 1 } box { 0, 1 } }", PCSG::boIntersection},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    PCSG *CSG = Only<PCSG>(C.first);
    ASSERT_NE(CSG, nullptr);
    EXPECT_EQ(CSG->Operation(), C.second);
    ASSERT_EQ(CSG->ChildCount(), 2);
    EXPECT_NE(dynamic_cast<PSphere *>(CSG->Children(0)), nullptr);
    EXPECT_NE(dynamic_cast<PBox *>(CSG->Children(1)), nullptr);
    EXPECT_TRUE(CSG->Children(0)->VisibleInEditor());
    EXPECT_TRUE(CSG->Children(1)->VisibleInRender());
  }
  // No minimum of children.
  EXPECT_EQ(Only<PCSG>("union { }")->ChildCount(), 0);
  EXPECT_EQ(Only<PCSG>("union { sphere { 0, 1 } }")->ChildCount(), 1);
}

TEST_F(Composites, CSGNamesItsChildrenAfterTheirClassOrTheirDeclaration) {
  // The text is opened before Ball12 is declared, because the declaration goes into the open run;
  // RunScene then reads the statement that uses it.
  OpenRun("union { Ball12 Ball12 sphere { 0, 1 } superellipsoid { <1, 1> } "
          "union { sphere { 0, 1 } } }");
  PSphere *Declared = Declare("Ball12", Made<PSphere>(idSphere));
  // A radius other than the 1 used in the script shows later that the copy took over the declared
  // values.
  Declared->Radius().SetValue(2, -1);
  ASSERT_EQ(RunScene(), "<none>");
  PCSG *CSG = nullptr;
  // The declared sphere is a child of the scene too, so the CSG is looked up by type and not by
  // position.
  for (int i = 0; i < Scene->ChildCount(); ++i)
    if (auto *C = dynamic_cast<PCSG *>(Scene->Children(i)))
      CSG = C;
  ASSERT_NE(CSG, nullptr);
  ASSERT_EQ(CSG->ChildCount(), 5);
  const std::vector<std::string> Names = ChildNames(*CSG);
  EXPECT_EQ(Names[0].rfind("Ball", 0), 0u);
  EXPECT_EQ(Names[1].rfind("Ball", 0), 0u);
  EXPECT_NE(Names[0], Names[1]);
  // The copies drop the number of the declared name and get another, since Ball12 still belongs to
  // the original.
  EXPECT_NE(Names[0], "Ball12");
  // Made by a builder: the class's default object name, made unique.
  for (int i = 2; i < 5; ++i)
    EXPECT_TRUE(StartsWithDefaultName(*CSG->Children(i))) << Names[static_cast<std::size_t>(i)];
  // Two independent copies of the declared object, which stays where it was.
  auto *First = dynamic_cast<PSphere *>(CSG->Children(0));
  auto *Second = dynamic_cast<PSphere *>(CSG->Children(1));
  ASSERT_NE(First, nullptr);
  ASSERT_NE(Second, nullptr);
  EXPECT_NE(First, Declared);
  EXPECT_NE(First, Second);
  EXPECT_DOUBLE_EQ(Second->Radius().Value(-1), 2);
  // Using the name copies the object and does not move it into the CSG.
  EXPECT_EQ(Declared->Parent(), Scene.get());
  EXPECT_EQ(dynamic_cast<PCSG *>(CSG->Children(4))->ChildCount(), 1);
}

TEST_F(Composites, CSGModifiersAndTheirRefusals) {
  // The first modifier ends the list of children: after translate a further box is no longer a
  // child but an error.
  EXPECT_EQ(FreshError("union { box { 0, 1 } translate x box { 0, 1 } }"),
            "no closing brace in union, object keyword 'box' found instead");
  EXPECT_TRUE(Only<PCSG>("union { sphere { 0, 1 } split_union off }") != nullptr);
  EXPECT_FALSE(Child<PCSG>(0)->SplitUnion());
  EXPECT_TRUE(Only<PCSG>("intersection { sphere { 0, 1 } cutaway_textures }")->CutawayTextures());
  // split_union belongs to union alone, cutaway_textures to intersection and difference; elsewhere
  // each is an error and not ignored.
  EXPECT_EQ(FreshError("difference { sphere { 0, 1 } split_union on }"),
            "split_union found in a non-union object");
  EXPECT_EQ(FreshError("merge { sphere { 0, 1 } cutaway_textures }"),
            "cutaway_textures can only be used with intersection and difference");
  PCSG *CSG = Only<PCSG>("union { sphere { 0, 1 } translate <1, 2, 3> }");
  EXPECT_TRUE(SameMapping(MatrixOf(CSG->Transform()), Translation(1, 2, 3)));
  // An error inside a child deletes the CSG with the children read before it.
  EXPECT_EQ(FreshError("union { sphere { 0, 1 } sphere { 0, 0 } }"), "zero radius sphere");
  // The first sphere was read without an error, but it must not stay behind when the second one
  // fails.
  EXPECT_EQ(Scene->ChildCount(), 0);
}

// Nesting beyond the statement limit ends in one error, long before the stack runs out.
TEST_F(Composites, DeepNestingEndsInOneError) {
  std::string Text;
  for (int i = 0; i < 100000; ++i)
    Text += "union { ";
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_EQ(FreshError(Text), "Too deeply nested statements (maximum is 256)");
  // One error for the whole text, not one for each of the open levels.
  EXPECT_EQ(Errors.size(), 1u);
  // The steady clock is unaffected by changes to the system time.
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(20));
}

// ---- Height fields

class HeightFields : public Composites {
protected:
  // The base fixture is set up first and torn down last, so the folder exists only while the
  // fixture is complete.
  void SetUp() override {
    Composites::SetUp();
    Folder = (std::filesystem::temp_directory_path() / ("tavrel_hf_" + std::to_string(::getpid())))
                 .string();
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder);
    Composites::TearDown();
  }
  std::string Folder;
};

TEST_F(HeightFields, TypeComesFromTheExtension) {
  // A known extension decides, whatever the keyword says: png "hills.tga" is a tga. Case does not
  // matter, and bmp counts as the sys type. Without a known extension the keyword decides, and
  // with neither the type is unknown.
  const std::pair<const char *, PHeightField::Bitmap_Type> Cases[] = {
      {"height_field { png \"hills.tga\" }", PHeightField::btTga},
      {"height_field { \"hills.PNG\" }", PHeightField::btPng},
      {"height_field { gif \"hills.gif\" }", PHeightField::btGif},
      {"height_field { sys \"hills.bmp\" }", PHeightField::btSys},
      {"height_field { pot \"hills.pot\" }", PHeightField::btPot},
      // Where the name gives no type (povray completes a name without an extension with the
      // type's), the type the script names, which povray reads the file as.
      {"height_field { png \"hills\" }", PHeightField::btPng},
      {"height_field { bmp \"hills\" }", PHeightField::btSys},
      {"height_field { tga \"hills.xyz\" }", PHeightField::btTga},
      {"height_field { \"hills\" }", PHeightField::btUnknown},
      // An empty name leaves the type the keyword gave.
      {"height_field { ppm \"\" }", PHeightField::btPpm},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    PHeightField *HeightField = Only<PHeightField>(C.first);
    ASSERT_NE(HeightField, nullptr);
    EXPECT_EQ(HeightField->BitmapType(), C.second);
  }
  // Relies on the last row of the table: its height field, with the empty name, is still the one
  // in the scene.
  EXPECT_EQ(Child<PHeightField>(0)->FileName(), "");
  // The type comes from the keyword, yet the status still reports an unknown type, because .xyz
  // says nothing to the preview.
  EXPECT_EQ(Only<PHeightField>("height_field { tga \"hills.xyz\" }")->ModelStatus(),
            PHeightField::msUnknownType);
  // iff is not accepted as a type here, so the parser is still waiting for the file name.
  EXPECT_EQ(FreshError("height_field { iff \"hills.iff\" }"), "string function expected");
  EXPECT_EQ(FreshError("height_field { function 10, 10 { x } }"),
            "function height field is not currently supported by Tavrel3D");
}

TEST_F(HeightFields, OwnKeywordsBeforeHierarchy) {
  PHeightField *HeightField =
      Only<PHeightField>("height_field { \"a.png\" smooth water_level 0.2 hierarchy }");
  EXPECT_TRUE(HeightField->Smooth());
  EXPECT_TRUE(HeightField->Hierarchy());
  EXPECT_DOUBLE_EQ(HeightField->WaterLevel().Value(-1), 0.2);
  HeightField =
      Only<PHeightField>("height_field { \"a.png\" water_level 0.2 water_level 1.5 smooth }");
  // The later water_level replaces the earlier one, and 1.5 is limited to 1.
  EXPECT_DOUBLE_EQ(HeightField->WaterLevel().Value(-1), 1);
  // hierarchy closes the group of the height field's own keywords, so smooth after it is refused;
  // the same holds below when hierarchy has a value.
  EXPECT_EQ(FreshError("height_field { \"a.png\" hierarchy smooth }"),
            "no closing brace in height_field, keyword 'smooth' found instead");
  // As povray reads it, hierarchy takes a value here too.
  HeightField = Only<PHeightField>("height_field { \"a.png\" smooth hierarchy off }");
  EXPECT_TRUE(HeightField->Smooth());
  EXPECT_FALSE(HeightField->Hierarchy());
  EXPECT_EQ(FreshError("height_field { \"a.png\" hierarchy off smooth }"),
            "no closing brace in height_field, keyword 'smooth' found instead");
  // After a modifier, the modifier parser reads hierarchy with its value.
  HeightField = Only<PHeightField>("height_field { \"a.png\" scale 2 hierarchy off }");
  EXPECT_FALSE(HeightField->Hierarchy());
}

// A name that is no regular file is kept without a preview: a FIFO never blocks the import.
TEST_F(HeightFields, NoPreviewFromAnythingButARegularFile) {
  const std::string Fifo = Folder + "/pipe.png";
  // Opening a FIFO for reading waits until somebody writes to it, so an import that tried would
  // hang here and not merely fail.
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  PHeightField *HeightField = Only<PHeightField>("height_field { \"" + Fifo + "\" }");
  ASSERT_NE(HeightField, nullptr);
  EXPECT_EQ(HeightField->FileName(), Fifo);
  EXPECT_EQ(HeightField->ModelStatus(), PHeightField::msFileNotFound);
  HeightField = Only<PHeightField>("height_field { \"" + Folder + "\" }");
  // The folder's name has no extension, so the type is found unknown before the file matters; the
  // other two names end in .png and get as far as the file check.
  EXPECT_EQ(HeightField->ModelStatus(), PHeightField::msUnknownType);
  HeightField = Only<PHeightField>("height_field { \"/dev/zero.png\" }");
  EXPECT_EQ(HeightField->ModelStatus(), PHeightField::msFileNotFound);
}

// ---- Text

TEST_F(Composites, TextFontStringThicknessAndOffset) {
  PText *Text = Only<PText>("text { ttf \"timrom\" \"Hello\" 0.5 <1, 2, 3> }");
  ASSERT_NE(Text, nullptr);
  EXPECT_EQ(Text->Font(), "timrom.ttf");
  EXPECT_EQ(Text->Text(), "Hello");
  EXPECT_DOUBLE_EQ(Text->Extrude().Value(-1), 0.5);
  EXPECT_DOUBLE_EQ(Text->Offset().X().Value(-1), 1);
  EXPECT_DOUBLE_EQ(Text->Offset().Y().Value(-1), 2);
  EXPECT_DOUBLE_EQ(Text->Offset().Z().Value(-1), 3);
  EXPECT_TRUE(Warnings.empty());
  // .ttf is added only when the file name itself has no extension: the dot in the folder fonts.d
  // does not count, while a.b is kept as it is.
  const std::pair<const char *, const char *> Fonts[] = {
      {"text { ttf \"crystal.otf\", \"A\", 1, 0 }", "crystal.otf"},
      {"text { ttf \"fonts.d/cyrvetic\" \"A\" 1, 0 }", "fonts.d/cyrvetic.ttf"},
      {"text { ttf \"a.b\" \"A\" 1, 0 translate x }", "a.b"},
  };
  for (const auto &C : Fonts) {
    SCOPED_TRACE(C.first);
    EXPECT_EQ(Only<PText>(C.first)->Font(), C.second);
  }
  EXPECT_EQ(FreshError("text { \"timrom.ttf\" \"A\" 1, 0 }"),
            "ttf expected, but string function 'string literal' found instead");
  // The offset has no default: after the thickness another number must follow.
  EXPECT_EQ(FreshError("text { ttf \"timrom.ttf\" \"A\" 1 }"),
            "numeric expression expected, but '}' found instead");
}

TEST_F(Composites, TextLongerThan255CharactersWarnsAndIsCut) {
  // Script string literals are shorter; concat builds the long strings.
  const std::string Exact(255, 'a');
  // 200 and 55 characters make exactly 255, the longest text that passes without a warning.
  PText *Text = Only<PText>("text { ttf \"timrom.ttf\" concat(\"" + Exact.substr(0, 200) +
                            "\", \"" + Exact.substr(200) + "\") 1, 0 }");
  EXPECT_EQ(Text->Text(), Exact);
  EXPECT_TRUE(Warnings.empty());
  // 150 + 150 = 300 characters, of which the first 255 are kept.
  Text = Only<PText>("text { ttf \"timrom.ttf\" concat(\"" + std::string(150, 'b') + "\", \"" +
                     std::string(150, 'b') + "\") 1, 0 }");
  EXPECT_EQ(Text->Text(), std::string(255, 'b'));
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "text string is too long - trunking to 255 characters");
}

// ---- Blobs

TEST_F(Composites, BlobComponentsAreNamedAndInOrder) {
  // The second sphere shows that the comma before the strength may be missing, and the cylinder
  // takes its strength from the keyword.
  PBlob *Blob = Only<PBlob>("blob { threshold 0.6 sphere { 0, 1, 1 } sphere { x, 1 2 } "
                            "cylinder { <0, 1, 0>, <0, 0, 0>, 0.5 strength 3 } }");
  ASSERT_NE(Blob, nullptr);
  EXPECT_DOUBLE_EQ(Blob->Threshold().Value(-1), 0.6);
  const std::vector<std::string> Names = ChildNames(*Blob);
  ASSERT_EQ(Names.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(StartsWithDefaultName(*Blob->Children(i))) << Names[static_cast<std::size_t>(i)];
  EXPECT_NE(Names[0], Names[1]);
  auto *Cylinder = dynamic_cast<PCylindricalBlobComponent *>(Blob->Children(2));
  ASSERT_NE(Cylinder, nullptr);
  EXPECT_DOUBLE_EQ(Cylinder->Height().Value(-1), 1);
  EXPECT_DOUBLE_EQ(Cylinder->Radius().Value(-1), 0.5);
  EXPECT_DOUBLE_EQ(Cylinder->Strength().Value(-1), 3);
  // The component is centred on its origin along y, so a cylinder between y = 0 and y = 1 is moved
  // to the midpoint 0.5. Its ends are given top first, and the expected mapping still has no turn
  // in it.
  EXPECT_TRUE(SameMapping(MatrixOf(Cylinder->Transform()), Translation(0, 0.5, 0)));
}

TEST_F(Composites, BlobComponentStrengths) {
  // The strength is the number after the radius or follows the keyword, and is 1 when absent. Zero
  // and negative values are kept, and a modifier may follow directly.
  const std::pair<const char *, double> Cases[] = {
      {"blob { sphere { 0, 1, 2 } }", 2},   {"blob { sphere { 0, 1 strength 2.5 } }", 2.5},
      {"blob { sphere { 0, 1 } }", 1},      {"blob { sphere { 0, 1, -1 scale 2 } }", -1},
      {"blob { cylinder { 0, x, 1 } }", 1}, {"blob { cylinder { 0, x, 1, 0 } }", 0},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    PBlob *Blob = Only<PBlob>(C.first);
    ASSERT_NE(Blob, nullptr);
    ASSERT_EQ(Blob->ChildCount(), 1);
    EXPECT_DOUBLE_EQ(dynamic_cast<PBlobComponent *>(Blob->Children(0))->Strength().Value(-1),
                     C.second);
  }
}

TEST_F(Composites, OldComponentStatement) {
  // The old form lists strength, radius and centre, the reverse of sphere; commas are optional.
  for (const char *Text :
       {"blob { component 1, 2, <0, 1, 0> }", "blob { component 1 2 <0, 1, 0> }"}) {
    SCOPED_TRACE(Text);
    PBlob *Blob = Only<PBlob>(Text);
    ASSERT_EQ(Blob->ChildCount(), 1);
    auto *Sphere = dynamic_cast<PSphericalBlobComponent *>(Blob->Children(0));
    ASSERT_NE(Sphere, nullptr);
    EXPECT_DOUBLE_EQ(Sphere->Radius().Value(-1), 2);
    EXPECT_DOUBLE_EQ(Sphere->Strength().Value(-1), 1);
    EXPECT_TRUE(SameMapping(MatrixOf(Sphere->Transform()), Translation(0, 1, 0)));
  }
}

TEST_F(Composites, BlobComponentsTakeTransformationsAndTextureItemsInEitherOrder) {
  for (const char *Text : {"blob { sphere { 0, 1 scale 2 pigment { rgb <1, 0, 0> } } }",
                           "blob { sphere { 0, 1 pigment { rgb <1, 0, 0> } scale 2 } }",
                           "blob { cylinder { 0, y, 1 finish { ambient 0.3 } translate x "
                           "texture { pigment { rgb 1 } } scale 2 } }"}) {
    SCOPED_TRACE(Text);
    PBlob *Blob = Only<PBlob>(Text);
    ASSERT_NE(Blob, nullptr);
    ASSERT_EQ(Blob->ChildCount(), 1);
    auto *Component = dynamic_cast<PBlobComponent *>(Blob->Children(0));
    ASSERT_NE(Component, nullptr);
    EXPECT_NE(Component->Texture(), nullptr);
    const Matrix4D M = MatrixOf(Component->Transform());
    // The distance between two mapped points ignores translation, so one check fits all three
    // texts: a scale of 2 stretches the unit step to 2, whether or not a translation came first.
    EXPECT_NEAR((Mapped(M, Vector3D(0, 1, 0)) - Mapped(M, Vector3D(0, 0, 0))).Length(), 2, 1e-9);
  }
}

TEST_F(Composites, BlobThresholdsModifiersAndRefusals) {
  // Thresholds may stand between components and after a modifier, and the last one counts.
  // Components may follow a threshold but not a modifier such as sturm, as the first refusal below
  // shows.
  PBlob *Blob = Only<PBlob>("blob { sphere { 0, 1 } threshold 0.3 sphere { x, 1 } "
                            "sturm threshold 0.7 hierarchy off }");
  EXPECT_DOUBLE_EQ(Blob->Threshold().Value(-1), 0.7);
  EXPECT_EQ(Blob->ChildCount(), 2);
  EXPECT_TRUE(Blob->Sturm());
  EXPECT_FALSE(Blob->Hierarchy());

  Blob = Only<PBlob>("blob { sphere { <1, 0, 0>, 1 scale 2 translate y } }");
  // Each step is multiplied in front of the earlier ones, so the order is that of the script: the
  // centre <1,0,0> is scaled to <2,0,0> and then moved to <2,1,0>.
  Matrix4D Expected = Translation(1, 0, 0);
  Expected.PreMultiplyScale(2, 2, 2);
  Expected.PreMultiplyTranslate(0, 1, 0);
  EXPECT_TRUE(SameMapping(MatrixOf(dynamic_cast<PBlobComponent *>(Blob->Children(0))->Transform()),
                          Expected));

  // A radius of 0.000001 already counts as zero. The cylinder with both faults reports its height,
  // so that is checked before the radius. Components refuse object modifiers such as no_shadow and
  // interior, which belong to the blob as a whole.
  const std::pair<const char *, const char *> Cases[] = {
      {"blob { sturm sphere { 0, 1 } }",
       "no closing brace in blob, object keyword 'sphere' found instead"},
      {"blob { sphere { 0, 0.000001 } }", "zero radius sphere"},
      {"blob { component 1, 0, 0 }", "zero radius sphere"},
      {"blob { cylinder { y, y, 0 } }", "zero height cylinder"},
      {"blob { cylinder { 0, y, 0 } }", "zero radius cylinder"},
      {"blob { sphere { 0, 1 no_shadow } }",
       "no closing brace in sphere, object modifier keyword 'no_shadow' found instead"},
      {"blob { sphere { 0, 1 } sphere { 0, 1 interior { } } }",
       "no closing brace in sphere, interior keyword 'interior' found instead"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    EXPECT_EQ(FreshError(C.first), C.second);
    // The blob and the components read before the error must be gone, also in the last row, where
    // a complete sphere comes first.
    EXPECT_EQ(Scene->ChildCount(), 0);
  }
}

} // namespace
} // namespace ParserTest
} // namespace RVL
