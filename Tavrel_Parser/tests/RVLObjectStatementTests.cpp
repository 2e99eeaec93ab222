// Object statements: dispatch by keyword, refusals, object statements around new and declared
// objects, references and copies, transformation runs, shape flags and the kind modifiers.
#include "Tavrel_Parser/tests/RVLObjectBuilderTestSupport.h"

#include <functional>

namespace RVL {
namespace ParserTest {
namespace {

using Objects = ObjectFixture;

// Each row pairs a statement with a cast that succeeds for the kernel class it must build. The
// last row wraps a sphere in an object statement and still expects a PSphere, so the wrapper
// leaves no model of its own.
TEST_F(Objects, EachKeywordReachesItsBuilder) {
  struct Case {
    const char *Text;
    std::function<bool(PModel *)> IsKind;
  };
  const Case Cases[] = {
      {"box { 0, 1 }", [](PModel *M) { return dynamic_cast<PBox *>(M) != nullptr; }},
      {"sphere { 0, 1 }", [](PModel *M) { return dynamic_cast<PSphere *>(M) != nullptr; }},
      {"cone { 0, 1, y, 0 }", [](PModel *M) { return dynamic_cast<PCone *>(M) != nullptr; }},
      {"cylinder { 0, y, 1 }", [](PModel *M) { return dynamic_cast<PCylinder *>(M) != nullptr; }},
      {"disc { 0, y, 1 }", [](PModel *M) { return dynamic_cast<PDisc *>(M) != nullptr; }},
      {"plane { y, 0 }", [](PModel *M) { return dynamic_cast<PPlane *>(M) != nullptr; }},
      {"torus { 1, 0.25 }", [](PModel *M) { return dynamic_cast<PTorus *>(M) != nullptr; }},
      {"superellipsoid { 0.5 }",
       [](PModel *M) { return dynamic_cast<PSuperEllipsoid *>(M) != nullptr; }},
      {"triangle { 0, x, y }", [](PModel *M) { return dynamic_cast<PTriangle *>(M) != nullptr; }},
      {"smooth_triangle { 0, y, x, y, z, y }",
       [](PModel *M) { return dynamic_cast<PSmoothTriangle *>(M) != nullptr; }},
      {"object { sphere { 0, 1 } }",
       [](PModel *M) { return dynamic_cast<PSphere *>(M) != nullptr; }},
  };
  // The loop asserts rather than expects on the error and the child count, because the checks
  // after them read child 0 and would have nothing to read after a failed import.
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    // A new scene per row keeps the count at one. In a shared scene the second row would find two
    // children, and child 0 would still be the box.
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    ASSERT_EQ(ImportError(C.Text), "<none>");
    ASSERT_EQ(Scene->ChildCount(), 1);
    EXPECT_TRUE(C.IsKind(Scene->Children(0)));
    EXPECT_TRUE(Scene->Children(0)->VisibleInRender());
  }
}

// Every refusal ends the import with its text, and nothing of the statement stays behind.
TEST_F(Objects, RefusalsEndTheImportWithTheirText) {
  // The first text is the script, the second the exact message. Rows that wrap the statement in an
  // object block, such as the quadric one, check that the refusal is the same one level down.
  const std::pair<const char *, const char *> Cases[] = {
      {"cubic { <1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0> }",
       "'cubic' object is not currently supported by Tavrel3D"},
      {"isosurface { }", "'isosurface' object is not currently supported by Tavrel3D"},
      {"julia_fractal { }", "'julia_fractal' object is not currently supported by Tavrel3D"},
      {"parametric { }", "'parametric' object is not currently supported by Tavrel3D"},
      {"poly { }", "'poly' object is not currently supported by Tavrel3D"},
      {"quartic { }", "'quartic' object is not currently supported by Tavrel3D"},
      {"object { quadric { <1,1,1>, <0,0,0>, <0,0,0>, -1 } }",
       "'quadric' object is not currently supported by Tavrel3D"},
      {"object { conic_sweep }", "object expected, but object keyword 'conic_sweep' found instead"},
      {"object { linear_sweep }",
       "object expected, but object keyword 'linear_sweep' found instead"},
      {"object { 1 }", "object expected, but float function 'float literal' found instead"},
      {"object sphere { 0, 1 }", "'{' expected after object"},
      {"object { sphere { 0, 1 } translate x",
       "no closing brace in object, end of file '' found instead"},
      {"sphere { 0, 1 clipped_by { plane { y, 0 } } }",
       "'clipped_by' keyword is not currently supported by Tavrel3D"},
      // A bounded_by is left out, but only a whole block.
      {"sphere { 0, 1 bounded_by box { -1, 1 } }", "'{' expected after bounded_by"},
      {"sphere { 0, 1 bounded_by { box { -1, 1 }",
       "no closing brace in bounded_by, end of file '' found instead"},
      {"sphere { 0, 1 clipped_by { bounded_by } }",
       "'clipped_by' keyword is not currently supported by Tavrel3D"},
      {"sphere { 0, 1 uv_mapping finish { } }",
       "in objects 'uv_mapping' keyword can only be used before normal, pigment, texture or "
       "material"},
      {"sphere { 0, 1 uv_mapping interior { } }",
       "in objects 'uv_mapping' keyword can only be used before normal, pigment, texture or "
       "material"},
      {"sphere { 0, 1 uv_mapping normal { function { x } } }",
       "function pattern is not currently supported by Tavrel3D"},
      {"sphere { 0, 1 translate x texture { normal { average } } }",
       "average must have a normal_map"},
      {"box { 0, 1 interior_texture { } }", "Interior texture requires an exterior texture"},
      {"cone { 0, 1, y, 0 material { interior { media { density { facets } } } } }",
       "facets pattern cannot be used with densities"},
      {"sphere { 0, 1 photons { target 0.5 spacing 2 } }",
       "no closing brace in photons, photons keyword 'spacing' found instead"},
      {"light_group { light_source { 0, 1 radius 2 } }",
       "keyword 'radius' cannot be used with standard light sources"},
      {"object { light_group { light_source { 0, 1 falloff 2 } } }",
       "keyword 'faloff' cannot be used with standard light sources"},
      {"intersection { sphere { 0, 1 } light_source { 0, 1 tightness 1 } }",
       "keyword 'tightness' cannot be used with standard light sources"},
      {"light_source { 0, 1 point_at 0 }",
       "keyword 'point_at' cannot be used with standard light sources"},
  };
  // The scene is not replaced between rows, so the zero child count also covers what earlier rows
  // might have left in it.
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    EXPECT_EQ(ImportError(C.first), C.second);
    // ImportError hands back just the first error; the size check shows that no follow-up error is
    // reported after it.
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Scene->ChildCount(), 0);
  }
}

// The outer statement's modifiers land on the sphere itself, which is why the flag and the
// transformation are read from child 0 and not from a wrapper.
TEST_F(Objects, AnObjectStatementAroundANewObjectModifiesIt) {
  ASSERT_EQ(ImportError("object { sphere { <1, 0, 0>, 1 } scale 2 no_shadow }"), "<none>");
  ASSERT_EQ(Scene->ChildCount(), 1);
  PSphere *Sphere = Child<PSphere>(0);
  ASSERT_NE(Sphere, nullptr);
  EXPECT_TRUE(Sphere->NoShadow());
  // PreMultiply puts a step after those already in the matrix. The origin goes to <1, 0, 0> by the
  // centre and then to <2, 0, 0> by the scale; the other order would leave it at <1, 0, 0>.
  Matrix4D Expected(1.0);
  Expected.PreMultiplyTranslate(1, 0, 0);
  Expected.PreMultiplyScale(2, 2, 2);
  EXPECT_TRUE(SameMapping(MatrixOf(Sphere->Transform()), Expected));
}

// The run must be opened before S is declared: OpenRun gives the parser its scene, and Declare
// inserts the model there. The statements are read last, when the name is already bound.
TEST_F(Objects, ObjectStatementsReferenceADeclaredObject) {
  OpenRun("object { S translate <1, 2, 3> }\n"
          "object { S }\n"
          "object { object { S } translate x rotate 90*y }\n");
  PSphere *S = Declare("S", Made<PSphere>(idSphere));
  ASSERT_EQ(RunScene(), "<none>");
  // Four children are the declared sphere plus one reference for each of the three statements. S
  // comes first because Declare inserted it before the statements ran.
  ASSERT_EQ(Scene->ChildCount(), 4);
  EXPECT_EQ(Scene->Children(0), S);
  // The declared object stays hidden and unmoved while its references are visible. A modifier
  // applied to S by mistake would shift the other references too.
  EXPECT_FALSE(S->VisibleInRender());
  EXPECT_TRUE(SameMapping(MatrixOf(S->Transform()), Matrix4D(1.0)));
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    PReference *Reference = Child<PReference>(i);
    ASSERT_NE(Reference, nullptr);
    EXPECT_EQ(Reference->Target(), S);
    EXPECT_TRUE(Reference->VisibleInRender());
  }
  // The third statement translates inside the outer block and then rotates, so the turn carries
  // the offset around the y axis. With the steps swapped the origin would simply end at <1, 0, 0>.
  Matrix4D First(1.0), Third(1.0);
  First.PreMultiplyTranslate(1, 2, 3);
  Third.PreMultiplyTranslate(1, 0, 0);
  Third.PreMultiplyRotationY(90);
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PReference>(1)->Transform()), First));
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PReference>(2)->Transform()), Matrix4D(1.0)));
  // The inner statement's reference takes the outer modifiers itself: no reference to a
  // reference.
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PReference>(3)->Transform()), Third));
}

// A name standing alone as a statement gives a model of the same kind, not a PReference, so the
// Child cast to PSphere must succeed.
TEST_F(Objects, ABareDeclaredObjectIsACopy) {
  OpenRun("S");
  PSphere *S = Declare("S", Made<PSphere>(idSphere));
  // The radius is changed after the declaration but before the run. The copy is made while the
  // statement is read, so it has to show 2.5 and not the factory's value.
  S->Radius().SetValue(2.5, -1);
  ASSERT_EQ(RunScene(), "<none>");
  ASSERT_EQ(Scene->ChildCount(), 2);
  PSphere *Copy = Child<PSphere>(1);
  ASSERT_NE(Copy, nullptr);
  EXPECT_NE(Copy, S);
  EXPECT_DOUBLE_EQ(Copy->Radius().Value(-1), 2.5);
  // The copy must not inherit the hidden state of the declared model, or the bare statement would
  // draw nothing.
  EXPECT_TRUE(Copy->VisibleInRender());
  EXPECT_FALSE(S->VisibleInRender());
}

// An object statement around a light yields a PLight of its own, which can take a new place and
// colour while the declared light keeps its own.
TEST_F(Objects, ADeclaredLightIsCopiedNotReferenced) {
  OpenRun("object { L translate <0, 5, 0> color rgb <2, 1, 0.5> }\n"
          "object { L rgb 0.5 }\n");
  PLight *L = Declare("L", Made<PLight>(idLight));
  // The factory's multiplier is read before the run so that the later checks compare with it,
  // whatever its value is.
  const double Multiplier = L->Multiplier().Value(-1);
  ASSERT_EQ(RunScene(), "<none>");
  ASSERT_EQ(Scene->ChildCount(), 3);
  PLight *Moved = Child<PLight>(1), *Dim = Child<PLight>(2);
  ASSERT_NE(Moved, nullptr);
  ASSERT_NE(Dim, nullptr);
  EXPECT_NE(Moved, L);
  Matrix4D Up(1.0);
  Up.PreMultiplyTranslate(0, 5, 0);
  EXPECT_TRUE(SameMapping(MatrixOf(Moved->Transform()), Up));
  EXPECT_TRUE(SameMapping(MatrixOf(L->Transform()), Matrix4D(1.0)));
  // A component above one goes into the multiplier: <2, 1, 0.5> has the maximum 2, so the
  // multiplier becomes 2 and the colour is divided by it to <1, 0.5, 0.25>.
  EXPECT_FLOAT_EQ(Moved->Multiplier().Value(-1), 2);
  EXPECT_FLOAT_EQ(Moved->LightColor().Red().Value(-1), 1);
  EXPECT_FLOAT_EQ(Moved->LightColor().Green().Value(-1), 0.5);
  EXPECT_FLOAT_EQ(Moved->LightColor().Blue().Value(-1), 0.25);
  // With rgb 0.5 no component exceeds one, so the multiplier copied from L stays and the colour is
  // stored as written.
  EXPECT_FLOAT_EQ(Dim->Multiplier().Value(-1), Multiplier);
  EXPECT_FLOAT_EQ(Dim->LightColor().Green().Value(-1), 0.5);
  EXPECT_FLOAT_EQ(L->Multiplier().Value(-1), Multiplier);
}

// Checks the wrap directly, without a statement: what it refuses while it has no target, who owns
// what it returns, and how a light differs from a shape.
TEST_F(Objects, WrapsKnowTheirKind) {
  // An empty text still gives the parser a scene, which Declare needs.
  OpenRun("");
  PSphere *S = Declare("S", Made<PSphere>(idSphere));
  PTemplateObjectWrap<PSphere *> Wrap;
  EXPECT_THROW(Wrap.MakeSymbolData(), EAssertionFailed);
  EXPECT_THROW(Wrap.CloneTarget(), EAssertionFailed);
  EXPECT_THROW(Parser->ParseWrapModifiers(&Wrap), EAssertionFailed);
  EXPECT_THROW(Parser->ParseWrapModifiers(nullptr), EAssertionFailed);
  Wrap.Target = S;
  // The new reference has no parent yet, so the caller owns it until it is inserted somewhere;
  // here the unique_ptr deletes it.
  std::unique_ptr<PReference> Reference(Wrap.MakeReference(*Parser));
  ASSERT_NE(Reference, nullptr);
  EXPECT_EQ(Reference->Target(), S);
  EXPECT_EQ(Reference->Parent(), nullptr);
  Reference.reset();
  // CloneTarget replaces Wrap.Target with a copy and leaves S in the scene. The copy has no
  // parent, so it needs an owner of its own at once.
  Wrap.CloneTarget();
  std::unique_ptr<PSphere> Copy(Wrap.Target);
  EXPECT_NE(Copy.get(), S);
  EXPECT_EQ(Copy->Parent(), nullptr);
  // A model outside any scene cannot be referenced.
  EXPECT_THROW(Wrap.MakeReference(*Parser), EAssertionFailed);
  std::unique_ptr<PObjectSymbolData> Data(Wrap.MakeSymbolData());
  // Without the release both Copy and Data would delete the same sphere at the end of the test.
  Copy.release(); // the declared value owns it now
  EXPECT_EQ(Data->Kind, tkObjectId);
  EXPECT_EQ(Data->GetTarget(), Wrap.Target);

  PLight *L = Declare("L", Made<PLight>(idLight));
  PTemplateObjectWrap<PLight *> LightWrap;
  LightWrap.Target = L;
  // For a light the result is null, not an exception. A caller has to test for it and take the
  // copying path instead.
  EXPECT_EQ(LightWrap.MakeReference(*Parser), nullptr);
}

// Each row is checked by mapped points against a matrix built from single kernel steps, so a wrong
// order shows up even where the factors are right.
TEST_F(Objects, TransformationRunsComposeInTheOrderWritten) {
  struct Case {
    const char *Modifiers;
    std::function<void(Matrix4D &)> Expected; // applied to the identity
  };
  const Case Cases[] = {
      {"scale 2", [](Matrix4D &M) { M.PreMultiplyScale(2, 2, 2); }},
      {"scale <1, 2, 3> translate <4, 5, 6>",
       [](Matrix4D &M) {
         // Here the centre <0, 0, -1> is first scaled to <0, 0, -3> and then moved to <4, 5, 3>.
         // Moving first would give <4, 10, 15>.
         M.PreMultiplyScale(1, 2, 3);
         M.PreMultiplyTranslate(4, 5, 6);
       }},
      {"rotate <90, 0, 90>",
       [](Matrix4D &M) {
         // One rotate vector stands for three turns, taken in the order x, y, z; the zero for y
         // adds nothing.
         M.PreMultiplyRotationX(90);
         M.PreMultiplyRotationZ(90);
       }},
      {"rotate 30",
       [](Matrix4D &M) {
         // A single float is spread over all three axes, so it is not a turn about x alone.
         M.PreMultiplyRotationX(30);
         M.PreMultiplyRotationY(30);
         M.PreMultiplyRotationZ(30);
       }},
      {"translate <1, 2>", [](Matrix4D &M) { M.PreMultiplyTranslate(1, 2, 0); }},
      {"matrix <1, 0, 0, 0, 2, 0, 0, 0, 1, 3, 4, 5>",
       [](Matrix4D &M) {
         // The first nine numbers are the linear part and the last three the translation, which is
         // applied after it: a point's y is doubled first and then raised by 4.
         M.PreMultiplyScale(1, 2, 1);
         M.PreMultiplyTranslate(3, 4, 5);
       }},
      {"matrix <1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0> translate x",
       [](Matrix4D &M) {
         // The point <1, 0, 0> shows the convention: the shear adds x to y and gives <1, 1, 0>. If
         // rows and columns were mixed up, <0, 1, 0> would be the point that moves.
         Matrix4D Shear(1.0);
         Shear[1][0] = 1; // POV-Ray's row 0 column 1 lands in row 1 column 0
         // Shear stands on the left so that it acts after the centre already held in M; M * Shear
         // would shear before that move.
         M = Shear * M;
         M.PreMultiplyTranslate(1, 0, 0);
       }},
      {"transform { scale 2 translate x }",
       [](Matrix4D &M) {
         M.PreMultiplyScale(2, 2, 2);
         M.PreMultiplyTranslate(1, 0, 0);
       }},
      // "inverse" inverts the whole block wherever it stands, and nothing outside it.
      {"translate y transform { scale 2 inverse translate x } scale 3",
       [](Matrix4D &M) {
         M.PreMultiplyTranslate(0, 1, 0);
         // The block alone maps p to 2p + <1, 0, 0>, so its inverse maps p to (p - <1, 0, 0>) / 2.
         // The sphere's centre goes <0, 0, -1>, <0, 1, -1>, <-0.5, 0.5, -0.5> and, after the outer
         // scale, <-1.5, 1.5, -1.5>.
         Matrix4D Block(1.0);
         Block.PreMultiplyScale(2, 2, 2);
         Block.PreMultiplyTranslate(1, 0, 0);
         Block.Invert();
         M = Block * M;
         M.PreMultiplyScale(3, 3, 3);
       }},
      {"transform { transform { rotate 90*x } inverse inverse }",
       [](Matrix4D &M) { M.PreMultiplyRotationX(-90); }},
      // A second run later in the statement goes on from the first.
      {"translate x no_shadow rotate 90*z hollow scale 2",
       [](Matrix4D &M) {
         M.PreMultiplyTranslate(1, 0, 0);
         M.PreMultiplyRotationZ(90);
         M.PreMultiplyScale(2, 2, 2);
       }},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Modifiers);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    // The builder's own placement comes first: the sphere's centre.
    ASSERT_EQ(ImportError(std::string("sphere { <0, 0, -1>, 1 ") + C.Modifiers + " }"), "<none>");
    ASSERT_EQ(Scene->ChildCount(), 1);
    Matrix4D Expected(1.0);
    Expected.PreMultiplyTranslate(0, 0, -1);
    // Expected already holds the centre's translation here, so the row's steps must add to M and
    // not overwrite it.
    C.Expected(Expected);
    EXPECT_TRUE(SameMapping(MatrixOf(Child<PSphere>(0)->Transform()), Expected));
  }
}

TEST_F(Objects, TransformIdentifiersAndTransformValues) {
  OpenRun("sphere { 0, 1 transform T }\n"
          "sphere { 0, 1 transform { T } }\n"
          "sphere { 0, 1 transform { T inverse } }\n"
          "sphere { 0, 1 T }\n");
  // T doubles y and then moves by 4 along z, so it differs clearly from its inverse: the origin
  // goes to <0, 0, 4> under T and to <0, 0, -4> under the inverse.
  Matrix4D T(1.0);
  T.PreMultiplyScale(1, 2, 1);
  T.PreMultiplyTranslate(0, 0, 4);
  DeclareTransform("T", T);
  // The identifier alone ends the modifiers, and the closing brace fails.
  EXPECT_EQ(RunScene(), "no closing brace in sphere, transform identifier 'T' found instead");
  // The three spheres before the failing statement stay in the scene; the fourth is not inserted.
  ASSERT_EQ(Scene->ChildCount(), 3);
  Matrix4D Inverse(T);
  Inverse.Invert();
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PSphere>(0)->Transform()), T));
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PSphere>(1)->Transform()), T));
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PSphere>(2)->Transform()), Inverse));

  // The value of a transform declaration.
  Open("transform { translate x scale 2 inverse }  transform translate x");
  // Value starts as the zero matrix to show that ParseTransform sets it outright. Composing onto
  // what it held would give zeros again.
  Matrix4D Value(0.0);
  Parser->ParseTransform(Value);
  // Translate and then scale maps p to 2p + <2, 0, 0>; inverted, the origin goes to <-1, 0, 0>.
  Matrix4D Block(1.0);
  Block.PreMultiplyTranslate(1, 0, 0);
  Block.PreMultiplyScale(2, 2, 2);
  Block.Invert();
  EXPECT_TRUE(SameMapping(Value, Block));
  // This call goes on in the same text, just after the first block's closing brace, and meets a
  // transform keyword without its brace.
  EXPECT_EQ(ErrorOf([&] { Parser->ParseTransform(Value); }), "'{' expected after transform");
  Open("scale 2");
  EXPECT_EQ(ErrorOf([&] { Parser->ParseTransform(Value); }),
            "transform expected, but transform keyword 'scale' found instead");
}

// The rule works per component: a factor too close to zero becomes 1 and the others are kept.
// However many factors are replaced, one scale gives one warning.
TEST_F(Objects, TooSmallScalesBecomeOneWithOneWarning) {
  // The size is judged without its sign, and the replacement is plain 1: -0.0000005 turns into 1,
  // not -1.
  const std::pair<const char *, Vector3D> Cases[] = {
      {"scale 0", Vector3D(1, 1, 1)},
      {"scale <2, 0, 3>", Vector3D(2, 1, 3)},
      {"scale <0.0000001, -0.0000005, 4>", Vector3D(1, 1, 4)},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    // Emptied for each row so that the count of one belongs to this row's scale.
    Warnings.clear();
    ASSERT_EQ(ImportError(std::string("box { -1, 1 ") + C.first + " }"), "<none>");
    ASSERT_EQ(Scene->ChildCount(), 1);
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0].Text, "absolute scale parameter(s) too small - changed to 1.0");
    EXPECT_EQ(Warnings[0].Line, 0); // lines count from 0
    Matrix4D Expected(1.0);
    Expected.PreMultiplyScale(C.second[0], C.second[1], C.second[2]);
    EXPECT_TRUE(SameMapping(MatrixOf(Child<PBox>(0)->Transform()), Expected));
  }
}

// Flags may be repeated, and the last setting counts. A flag without a value is switched on; a
// value may be a keyword such as off, a number or an expression.
TEST_F(Objects, ShapeFlags) {
  ASSERT_EQ(ImportError("sphere { 0, 1 double_illuminate hollow inverse no_image no_reflection "
                        "no_shadow }\n"
                        "sphere { 0, 1 hollow hollow off }\n"
                        "sphere { 0, 1 hollow 1 > 2 }\n"
                        "sphere { 0, 1 no_image no_image off double_illuminate 0 "
                        "no_reflection on no_reflection false }\n"),
            "<none>");
  ASSERT_EQ(Scene->ChildCount(), 4);
  PSphere *All = Child<PSphere>(0);
  EXPECT_TRUE(All->DoubleIlluminate());
  EXPECT_TRUE(All->Hollow());
  EXPECT_TRUE(All->Inverse());
  EXPECT_TRUE(All->NoImage());
  EXPECT_TRUE(All->NoReflection());
  EXPECT_TRUE(All->NoShadow());
  EXPECT_FALSE(Child<PSphere>(1)->Hollow());
  EXPECT_FALSE(Child<PSphere>(1)->NoShadow());
  // The whole comparison is taken as the value: 1 > 2 is false, so hollow ends up off. Reading
  // just the 1 would switch it on and leave "> 2" behind.
  EXPECT_FALSE(Child<PSphere>(2)->Hollow());
  EXPECT_FALSE(Child<PSphere>(3)->NoImage());
  EXPECT_FALSE(Child<PSphere>(3)->DoubleIlluminate());
  EXPECT_FALSE(Child<PSphere>(3)->NoReflection());

  // no_shadow and inverse take no value.
  EXPECT_EQ(ImportError("sphere { 0, 1 no_shadow off }"),
            "no closing brace in sphere, built in float identifier 'off' found instead");
  // The value is not consumed by the flag, so it is still there when the closing brace is
  // expected.
  EXPECT_EQ(ImportError("sphere { 0, 1 inverse off }"),
            "no closing brace in sphere, built in float identifier 'off' found instead");
}

// Each inverse turns the object inside out once more, on a shape and on a reference alike.
TEST_F(Objects, InverseTurnsEachTime) {
  ASSERT_EQ(ImportError("#declare D = sphere { 0, 1 inverse }\n"
                        "sphere { 0, 1 inverse inverse }\n"
                        "sphere { 0, 1 inverse inverse inverse }\n"
                        "object { D inverse inverse }\n"
                        "object { D inverse }\n"),
            "<none>");
  // The hidden sphere behind D is child 0, so the four statements are children 1 to 4.
  ASSERT_EQ(Scene->ChildCount(), 5);
  EXPECT_TRUE(Child<PSphere>(0)->Inverse());
  EXPECT_FALSE(Child<PSphere>(1)->Inverse());
  EXPECT_TRUE(Child<PSphere>(2)->Inverse());
  // A reference counts its own turns and leaves out those of its target. Were D's inverse
  // included, the single inverse of the next statement would come out as off.
  EXPECT_FALSE(Child<PReference>(3)->Inverse());
  EXPECT_TRUE(Child<PReference>(4)->Inverse());
}

// A reference writes its flags only when they are on: it cannot switch off its declared
// object's flag, and says so.
TEST_F(Objects, AReferenceCannotSwitchOffItsTargetsFlag) {
  // The no_reflection row goes through E, itself declared as a reference to D, so the flag has to
  // be found beyond the first declared name.
  const std::pair<const char *, const char *> Cases[] = {
      {"no_image", "#declare D = box { 0, 1 no_image }\nobject { D no_image off }\n"},
      {"no_reflection", "#declare D = box { 0, 1 no_reflection }\n#declare E = object { D }\n"
                        "object { E no_reflection 0 }\n"},
      {"double_illuminate", "#declare D = box { 0, 1 double_illuminate }\n"
                            "object { D double_illuminate false }\n"},
      {"hollow", "#declare D = box { 0, 1 hollow }\nobject { D hollow off }\n"},
  };
  for (const auto &[Keyword, Text] : Cases) {
    SCOPED_TRACE(Text);
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    EXPECT_EQ(ImportError(Text), std::string("'") + Keyword +
                                     " off' on an object whose declared object has '" + Keyword +
                                     "' is not currently supported by Tavrel3D");
  }
  // Off over a flag that is off anyway, and on over one that is on, are kept.
  Scene.reset(PFactories::Factories().SceneFactory()->Create());
  // None of these settings contradicts the declared box: no_image is on in both places, and the
  // two flags switched off are not set on it.
  ASSERT_EQ(ImportError("#declare D = box { 0, 1 no_image }\n"
                        "object { D no_image on no_reflection off hollow off }\n"),
            "<none>");
  // The value must be a float; a vector is refused and not reduced to its first component.
  EXPECT_EQ(ImportError("sphere { 0, 1 hollow <1, 0, 0> }"), "float expected");
}

// Such a modifier costs a warning, not the import. Its optional value has to be consumed along
// with it, or "off" and "on" would end the modifiers and fail at the closing brace.
TEST_F(Objects, ReferencesIgnoreWhatTheyCannotCarry) {
  OpenRun("object { S sturm hierarchy off split_union on cutaway_textures translate x sturm 0 }");
  Declare("S", Made<PSphere>(idSphere));
  ASSERT_EQ(RunScene(), "<none>");
  std::vector<std::string> Texts;
  for (const Message &W : Warnings)
    Texts.push_back(W.Text);
  // The order and the repeat matter: sturm is written twice, so its warning is expected both at
  // the start and at the end.
  const std::vector<std::string> Expected = {
      "currently Tavrel3D does not support 'sturm' modifier in 'object{ObjectId ...}' blocks - "
      "ignoring",
      "currently Tavrel3D does not support 'hierarchy' modifier in 'object{ObjectId ...}' blocks "
      "- ignoring",
      "currently Tavrel3D does not support 'split_union' modifier in 'object{ObjectId ...}' "
      "blocks - ignoring",
      "currently Tavrel3D does not support 'cutaway_textures' modifier in 'object{ObjectId ...}' "
      "blocks - ignoring",
      "currently Tavrel3D does not support 'sturm' modifier in 'object{ObjectId ...}' blocks - "
      "ignoring"};
  EXPECT_EQ(Texts, Expected);
  // The translate stands between ignored modifiers and must still take effect.
  Matrix4D Moved(1.0);
  Moved.PreMultiplyTranslate(1, 0, 0);
  EXPECT_TRUE(SameMapping(MatrixOf(Child<PReference>(1)->Transform()), Moved));
}

// Kind modifiers can stand before or after transformations, and the last sturm wins, so the first
// torus ends with it off.
TEST_F(Objects, KindModifiers) {
  ASSERT_EQ(ImportError("torus { 1, 0.25 sturm translate x sturm off }\n"
                        "torus { 1, 0.25 scale 2 sturm }\n"),
            "<none>");
  EXPECT_FALSE(Child<PTorus>(0)->Sturm());
  EXPECT_TRUE(Child<PTorus>(1)->Sturm());
  EXPECT_EQ(ImportError("sphere { 0, 1 sturm }"),
            "no closing brace in sphere, object modifier keyword 'sturm' found instead");

  // The kinds whose builders come later, read through their modifier parsers.
  Open("split_union off translate x split_union on");
  // These models never enter a scene, so the test owns them.
  std::unique_ptr<PCSG> Union(Made<PCSG>(idCSG));
  Union->SetOperation(PCSG::boUnion);
  Parser->ParseCSGModifiers(Union.get());
  EXPECT_TRUE(Union->SplitUnion());
  Open("split_union 1");
  // split_union depends on the operation set at the time of reading: the same object that accepted
  // it as a union refuses it as a merge.
  Union->SetOperation(PCSG::boMerge);
  EXPECT_EQ(ErrorOf([&] { Parser->ParseCSGModifiers(Union.get()); }),
            "split_union found in a non-union object");
  Open("cutaway_textures");
  EXPECT_EQ(ErrorOf([&] { Parser->ParseCSGModifiers(Union.get()); }),
            "cutaway_textures can only be used with intersection and difference");
  Open("cutaway_textures");
  // cutaway_textures has just been refused for the merge; changing the operation to difference is
  // what makes the same text acceptable.
  Union->SetOperation(PCSG::boDifference);
  Parser->ParseCSGModifiers(Union.get());
  EXPECT_TRUE(Union->CutawayTextures());

  std::unique_ptr<PMeshTwo> Mesh(Made<PMeshTwo>(idMeshTwo));
  Open("hierarchy off");
  Parser->ParseMesh2Modifiers(Mesh.get());
  EXPECT_EQ(Text(), "hierarchy"); // a mesh2 takes none: given back
  // The same word is now consumed with a warning, together with its value, and reading goes on to
  // no_shadow.
  Mesh->Interface().SetParseAsMesh(true);
  Open("translate x hierarchy off no_shadow }");
  Parser->ParseMesh2Modifiers(Mesh.get());
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "mesh object converted to mesh2 - ignoring 'hierarchy' keyword");
  EXPECT_TRUE(Mesh->NoShadow());

  // A camera keeps only the translation of what its modifiers compose.
  std::unique_ptr<PCamera> Camera(Made<PCamera>(idCamera));
  Open("translate <1, 2, 3> rotate 90*y }");
  // The expected place is worked out from the full composition, because the rotation after the
  // translate moves the camera too. Just the turn's effect on orientation is lost.
  Matrix4D Moved(1.0);
  Moved.PreMultiplyTranslate(1, 2, 3);
  Moved.PreMultiplyRotationY(90);
  // This must come before the parser call, which changes the transform read here. The camera's own
  // placement stands on the right, so it acts before the modifiers.
  Moved = Moved * MatrixOf(Camera->Transform());
  Parser->ParseCameraModifiers(Camera.get());
  Matrix4D Location(1.0);
  // Column 3 holds the composed translation; the rest of the matrix is left out on purpose of the
  // comparison.
  Location.PreMultiplyTranslate(Moved[0][3], Moved[1][3], Moved[2][3]);
  EXPECT_TRUE(SameMapping(MatrixOf(Camera->Transform()), Location));
  // The modifier parser stops at the closing brace and leaves it for its caller.
  EXPECT_EQ(Text(), "}");
}

// Hostile texts end with one error and nothing half-built left over (the sanitizers watch).
TEST_F(Objects, HostileTextsEndCleanly) {
  std::string Objects, Transforms;
  // Far beyond the limit of 256, so the run must stop by counting, long before the nesting could
  // use up the stack.
  for (int i = 0; i < 100000; ++i)
    Objects += "object {";
  Transforms = "sphere { 0, 1 ";
  for (int i = 0; i < 100000; ++i)
    Transforms += "transform {";
  // In the two rows after the nesting ones each number is finite, but the composition is not:
  // 1e300 times 1e300 and 1e308 plus 1e308 both exceed a double's maximum of about 1.8e308.
  std::vector<std::pair<std::string, std::string>> Cases = {
      {Objects, "Too deeply nested statements (maximum is 256)"},
      {Transforms, "Too deeply nested statements (maximum is 256)"},
      {"sphere { 0, 1 scale 1e300 scale 1e300 }",
       "could not decode the transform - nearly singular matrix?"},
      {"sphere { 0, 1 translate 1e308 translate 1e308 }",
       "could not decode the transform - nearly singular matrix?"},
      // Values that are no finite number are refused where they are read.
      {"sphere { 0, 1 scale 1e308 * 10 }", "value is not a finite number in 'sphere'"},
      {"sphere { 0, 1 translate <1e308 * 10 - 1e308 * 10, 1, 1> }",
       "value is not a finite number in 'sphere'"},
      {"sphere { 0, 1 rotate <0, 1e308 * 10 - 1e308 * 10, 0> }",
       "value is not a finite number in 'sphere'"},
      {"box { -1, 1 scale <3, 1e308 * 10 - 1e308 * 10, 1> }",
       "value is not a finite number in 'box'"},
      {"object { sphere { 0, 1 scale 2 } translate x normal { bumps warp { repeat 0 } } }",
       "no axis specified in repeat"},
  };
  // Scales that underflow to nothing cannot be inverted.
  std::string Vanishing = "sphere { 0, 1 transform { ";
  // Each factor is large enough not to be replaced by 1, yet seventy of them multiply to 1e-350,
  // below the smallest double, so the matrix entries become zero.
  for (int i = 0; i < 70; ++i)
    Vanishing += "scale 0.00001 ";
  Cases.push_back({Vanishing + "inverse } }", "singular matrix"});
  for (const auto &C : Cases) {
    // Only the start of the text goes into the trace, since the nested texts have 800,000
    // characters and more.
    SCOPED_TRACE(C.first.substr(0, 60));
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    EXPECT_EQ(ImportError(C.first), C.second);
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Scene->ChildCount(), 0);
  }
}

TEST_F(Objects, TheDepthLimitCountsEveryNestedStatement) {
  // Builds a balanced text whose depth is Objects + 1 + Transforms, the 1 being the sphere.
  auto Nested = [](int Objects, int Transforms) {
    std::string Text;
    for (int i = 0; i < Objects; ++i)
      Text += "object { ";
    Text += "sphere { 0, 1 ";
    for (int i = 0; i < Transforms; ++i)
      Text += "transform { ";
    for (int i = 0; i < Transforms; ++i)
      Text += "} ";
    Text += "} ";
    for (int i = 0; i < Objects; ++i)
      Text += "} ";
    return Text;
  };
  // 255 objects and the sphere make exactly 256, which is still allowed; one transform inside
  // makes 257.
  EXPECT_EQ(ImportError(Nested(255, 0)), "<none>");
  EXPECT_EQ(ImportError(Nested(255, 1)), "Too deeply nested statements (maximum is 256)");
  // 100 + 1 + 155 is 256 again, so objects and transforms share one count. This import follows a
  // refused one and must not start from that one's depth.
  EXPECT_EQ(ImportError(Nested(100, 155)), "<none>");
  EXPECT_EQ(ImportError(Nested(100, 156)), "Too deeply nested statements (maximum is 256)");
  // The deepest statement still has the stack for the deepest expression.
  std::string Deep = Nested(254, 0);
  // The parentheses stay one below the expression limit, so this text tests the two depths
  // together without being refused for either.
  const std::string Radius = std::string(PPovParser::MaxExpressionDepth - 1, '(') + "1" +
                             std::string(PPovParser::MaxExpressionDepth - 1, ')');
  // The 14 characters replaced are the sphere's opening, written again with a transform after it.
  // 254 objects, the sphere and the transform make 256, and the scale's value is 1.
  Deep.replace(Deep.find("sphere { 0, 1 "), 14,
               "sphere { 0, 1 transform { scale " + Radius + " } ");
  EXPECT_EQ(ImportError(Deep), "<none>");
  // The count goes down again after each statement.
  EXPECT_EQ(ImportError(Nested(200, 0) + Nested(200, 0)), "<none>");
}

} // namespace
} // namespace ParserTest
} // namespace RVL
