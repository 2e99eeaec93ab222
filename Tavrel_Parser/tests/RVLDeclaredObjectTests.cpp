// Declared objects and transforms as the declarations make them: references, copies, arrays and
// macro arguments, and transform declarations.
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"

namespace RVL {
namespace ParserTest {
namespace {

class DeclaredObjects : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    // Declared objects stay in the scene whether or not something uses them.
    Options.DeclarationsOptions()->SetImportObjectDeclarations(true);
    MakeParser();
  }
};

TEST_F(DeclaredObjects, ObjectStatementsReferenceOrCopyThem) {
  ASSERT_EQ(ImportError("#declare S = sphere { <1, 0, 0>, 0.5 }\n"
                        "object { S translate y }\n"
                        "object { S }\n"
                        "#declare Copy = S;\n"
                        "S\n"
                        "object { Copy }\n"
                        "#declare R = object { S scale 2 }\n"
                        "object { R translate z }\n"),
            "<none>");
  // S, two references, Copy, a bare copy, a reference to Copy, R, a reference to R.
  ASSERT_EQ(Scene->ChildCount(), 8);
  PSphere *S = Child<PSphere>(0);
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->Name(), "S");
  EXPECT_FALSE(S->VisibleInEditor());
  EXPECT_FALSE(S->VisibleInRender());
  EXPECT_TRUE(Parser->FDeclaredItems.empty()); // the run is over
  PReference *Moved = Child<PReference>(1), *Plain = Child<PReference>(2);
  ASSERT_NE(Moved, nullptr);
  ASSERT_NE(Plain, nullptr);
  EXPECT_EQ(Moved->Target(), S);
  EXPECT_EQ(Plain->Target(), S);
  EXPECT_TRUE(SameMapping(MatrixOf(Moved->Transform()), [] {
    Matrix4D M(1.0);
    M.PreMultiplyTranslate(0, 1, 0);
    return M;
  }()));
  // The declared sphere keeps its own placement.
  EXPECT_TRUE(SameMapping(MatrixOf(S->Transform()), [] {
    Matrix4D M(1.0);
    M.PreMultiplyTranslate(1, 0, 0);
    return M;
  }()));

  PSphere *Copy = Child<PSphere>(3);
  ASSERT_NE(Copy, nullptr);
  EXPECT_NE(Copy, S);
  EXPECT_FALSE(Copy->VisibleInRender());
  PSphere *Bare = Child<PSphere>(4);
  ASSERT_NE(Bare, nullptr);
  EXPECT_TRUE(Bare->VisibleInRender());
  EXPECT_DOUBLE_EQ(Bare->Radius().Value(-1), 0.5);
  ASSERT_NE(Child<PReference>(5), nullptr);
  EXPECT_EQ(Child<PReference>(5)->Target(), Copy);

  PReference *R = Child<PReference>(6);
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->Target(), S);
  EXPECT_FALSE(R->VisibleInRender());
  ASSERT_NE(Child<PReference>(7), nullptr);
  EXPECT_EQ(Child<PReference>(7)->Target(), R);
}

TEST_F(DeclaredObjects, ArrayElementsAndMacroArgumentsAreDeclaredObjects) {
  ASSERT_EQ(ImportError("#declare A = array[2] { sphere { 0, 1 }, box { 0, 1 } }\n"
                        "object { A[1] translate x }\n"
                        "#macro Moved(O) object { O translate y } #end\n"
                        "Moved(cone { 0, 1, y, 0 })\n"),
            "<none>");
  PReference *FromArray = nullptr, *FromMacro = nullptr;
  for (int i = 0; i < Scene->ChildCount(); ++i)
    if (PReference *Reference = Child<PReference>(i))
      (FromArray == nullptr ? FromArray : FromMacro) = Reference;
  ASSERT_NE(FromArray, nullptr);
  ASSERT_NE(FromMacro, nullptr);
  ASSERT_NE(dynamic_cast<PBox *>(FromArray->Target()), nullptr);
  EXPECT_EQ(FromArray->Target()->Parent(), Scene.get());
  ASSERT_NE(dynamic_cast<PCone *>(FromMacro->Target()), nullptr);
  EXPECT_EQ(FromMacro->Target()->Parent(), Scene.get());
  EXPECT_FALSE(FromMacro->Target()->VisibleInRender());
}

TEST_F(DeclaredObjects, TransformDeclarations) {
  ASSERT_EQ(ImportError("#declare T = transform { scale <1, 2, 1> translate <0, 0, 4> }\n"
                        "#declare Inverse = transform { T inverse }\n"
                        "#declare Same = T\n"
                        "sphere { 0, 1 transform T }\n"
                        "sphere { 0, 1 transform { Inverse } }\n"
                        "sphere { 0, 1 transform Same transform Inverse }\n"),
            "<none>");
  ASSERT_EQ(Scene->ChildCount(), 3);
  Matrix4D T(1.0);
  T.PreMultiplyScale(1, 2, 1);
  T.PreMultiplyTranslate(0, 0, 4);
  Matrix4D Inverse(T);
  Inverse.Invert();
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PSphere>(0)->Transform()), T));
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PSphere>(1)->Transform()), Inverse));
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PSphere>(2)->Transform()), Matrix4D(1.0)));
}

TEST_F(DeclaredObjects, AFailedDeclarationLeavesNothing) {
  const std::pair<const char *, const char *> Cases[] = {
      {"#declare S = sphere { 0, 1 normal { checker mortar 1 } }",
       "mortar can only be used with brick"},
      {"#declare S = object { sphere { 0, 1 } scale 0 clipped_by { } }",
       "'clipped_by' keyword is not currently supported by Tavrel3D"},
      {"#declare S = sphere { 0, 1 } #declare R = object { S sturm texture { gradient x } }",
       "patterned textures must have a texture_map"},
      {"#declare T = transform { scale 2 inverse", "no closing brace in transform, end of file "
                                                   "'' found instead"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    EXPECT_EQ(ImportError(C.first), C.second);
    EXPECT_EQ(Errors.size(), 1u);
  }
}

// Declared objects that nothing uses leave the scene's top-level list together, in one pass:
// taken one by one from its front, tens of thousands of them moved the rest of the list each time,
// some 200 million pointer moves for these. Each has a name of its own, so that all of them stay
// declared to the import's end (a name declared again drops the object it named at once).
TEST_F(DeclaredObjects, ManyUnusedOnesAreDroppedInOnePassOverTheScene) {
  Options.DeclarationsOptions()->SetImportObjectDeclarations(false);
  MakeParser();
  const int Declarations = 20000;
  std::string Script;
  for (int I = 0; I < Declarations; ++I)
    Script +=
        "#declare S" + std::to_string(I) + " = sphere { <" + std::to_string(I) + ", 0, 0>, 1 }\n";
  Script += "object { S" + std::to_string(Declarations - 1) + " }\n";
  ASSERT_EQ(ImportError(Script), "<none>");
  // The last declaration, which the reference uses, and the reference stay.
  ASSERT_EQ(Scene->ChildCount(), 2);
  auto *Used = Child<PReference>(1);
  ASSERT_NE(Used, nullptr);
  EXPECT_EQ(Used->Target(), Child<PSphere>(0));
  // The pass went over every declared object (it was reached), and once only.
  EXPECT_GE(Scene->ChildListSteps(), static_cast<std::size_t>(Declarations));
  EXPECT_LE(Scene->ChildListSteps(), static_cast<std::size_t>(4 * Declarations));
}

// The evaluation of one expression has no scene to put a declared object into.
TEST_F(DeclaredObjects, OutsideAnImportDeclaredObjectsAreRefused) {
  for (const char *Text :
       {"#declare S = sphere { 0, 1 } #declare R = object { S } 1",
        "#declare A = array[1] { box { 0, 1 } } 1", "#macro M(O) 1 #end M(torus { 1, 0.5 })"}) {
    SCOPED_TRACE(Text);
    EXPECT_EQ(ErrorOf([&] { Parser->EvaluateText(Text, false); }),
              "declared objects and materials can only be imported into a scene");
    EXPECT_TRUE(Parser->Streams.empty());
  }
}

} // namespace
} // namespace ParserTest
} // namespace RVL
