// Normals, densities, warps, turbulence, the modifiers of materials and the entries of normal,
// density and texture maps, read through declarations into kernel items.

#include "RVLParserTestSupport.h"

#include "Tavrel_Parser/RVLSymbolTable.h"

#include <functional>

namespace RVL {
namespace ParserTest {
namespace {

// Imports short scene texts and compares the kernel objects they leave in the scene, field by
// field, with expected values. Each test declares items under short names, fetches them with the
// lookup helpers and, where needed, casts them down to the body or modifier class it wants to
// inspect. Good and Bad both replace the fixture's scene, so a pointer taken from one import must
// not be used after the next. Table tests repeat this for each row, while the others import many
// linked declarations at once to show what is copied, shared or replaced. The last test checks
// messages and their lines.
class Opticals : public ParserFixture {
protected:
  // Each import goes into a scene of its own, so that names stay as declared.
  void Good(const std::string &Text) {
    // The new scene and the emptied lists come before the import, so that later counts and lookups
    // concern this text alone.
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Errors.clear();
    Warnings.clear();
    Import(Text);
    // ASSERT_TRUE leaves only this helper, not the calling test. After an import error the caller
    // goes on with whatever the scene holds, so its lookups may fail as well.
    ASSERT_TRUE(Errors.empty()) << Errors.front().Text << " in: " << Text;
  }

  std::string Bad(const std::string &Text) {
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Errors.clear();
    Import(Text);
    return Errors.empty() ? "<none>" : Errors.front().Text;
  }

  // Returns the first direct child of the collection that has both the class T and the name. A
  // child with the right name but another class is passed over, so a wrong class shows up as a
  // missing item.
  template <class T> T *Named(POptical &Collection, const std::string &Name) {
    POptical::PInterface &I = Collection.Interface();
    for (int i = 0; i < I.ChildCount(); ++i)
      if (auto *Item = dynamic_cast<T *>(I.Children(i)))
        if (Item->Name() == Name)
          return Item;
    // A non-fatal failure is used because Google Test's fatal assertions need a function returning
    // void. The caller gets null and must not use it unchecked.
    ADD_FAILURE() << "no item named " << Name;
    return nullptr;
  }

  PNormal *Normal(const std::string &Name) {
    return Named<PNormal>(Scene->Attributes.Normals, Name);
  }
  PDensity *Density(const std::string &Name) {
    return Named<PDensity>(Scene->Attributes.Densities, Name);
  }
  // Joins the lookup and the cast to the body class. A missing normal and a body of another class
  // both give null and one more recorded failure, with the name as its message.
  template <class B> B *NormalBody(const std::string &Name) {
    PNormal *N = Normal(Name);
    B *Result = N != nullptr ? dynamic_cast<B *>(N->NormalBody()) : nullptr;
    EXPECT_NE(Result, nullptr) << Name;
    return Result;
  }
  // The same two steps for densities: look the item up, then cast its body, with null for either
  // failure.
  template <class B> B *DensityBody(const std::string &Name) {
    PDensity *D = Density(Name);
    B *Result = D != nullptr ? dynamic_cast<B *>(D->DensityBody()) : nullptr;
    EXPECT_NE(Result, nullptr) << Name;
    return Result;
  }
};

// The classes of an attribute's pattern modifiers, in order: T transform, R repeat, M mapping,
// B black hole, W turbulence warp.
template <class A> std::string ModifierKinds(const A *Attribute) {
  // One letter is added per modifier in list order, so "TRT" stands for a transformation, a repeat
  // warp and another transformation. Comparing the string checks count, classes and order at once.
  std::string Kinds;
  for (int i = 0; i < Attribute->PatternModifierCount(); ++i) {
    const PPatternModifier *M = Attribute->PatternModifier(i);
    // A class outside the list gives '?', which makes the comparison fail instead of dropping the
    // modifier silently.
    Kinds += dynamic_cast<const PPatternTransform *>(M) != nullptr ? 'T'
             : dynamic_cast<const PWarpRepeat *>(M) != nullptr     ? 'R'
             : dynamic_cast<const PWarpMapping *>(M) != nullptr    ? 'M'
             : dynamic_cast<const PWarpBlackHole *>(M) != nullptr  ? 'B'
             : dynamic_cast<const PWarpTurbulence *>(M) != nullptr ? 'W'
                                                                   : '?';
  }
  return Kinds;
}

// Components are compared as doubles, within a few units in the last place, so 0.1 has to arrive
// in double precision. Scalar attributes are compared as floats elsewhere in these tests.
void ExpectVector(const Vector3D &V, double X, double Y, double Z) {
  EXPECT_DOUBLE_EQ(V[0], X);
  EXPECT_DOUBLE_EQ(V[1], Y);
  EXPECT_DOUBLE_EQ(V[2], Z);
}

// ---- Warps and turbulence

TEST_F(Opticals, WarpKindsAndTheirValues) {
  // Each row carries its own check, which gets the modifier as its base class and casts it. The
  // lambdas return nothing, as the ASSERT macros inside them require.
  const struct {
    const char *Warp;
    int Warnings;
    std::function<void(PPatternModifier *)> Check;
  } Cases[] = {
      {"repeat x*2", 0,
       [](PPatternModifier *M) {
         // x*2 is the vector <2, 0, 0>: its only non-zero component gives the axis, and the value
         // of that component the width.
         auto *R = dynamic_cast<PWarpRepeat *>(M);
         ASSERT_NE(R, nullptr);
         EXPECT_EQ(R->Axis(), PWarpRepeat::caX);
         EXPECT_FLOAT_EQ(R->Width(), 2);
       }},
      {"repeat <0, -3, 0>", 0,
       [](PPatternModifier *M) {
         // The sign is kept: -3 along y gives the width -3, not 3.
         auto *R = dynamic_cast<PWarpRepeat *>(M);
         ASSERT_NE(R, nullptr);
         EXPECT_EQ(R->Axis(), PWarpRepeat::caY);
         EXPECT_FLOAT_EQ(R->Width(), -3);
       }},
      // Two axes: the last one is taken, with a warning; a single value is all three axes.
      {"repeat <1, 0, 2>", 1,
       [](PPatternModifier *M) {
         auto *R = dynamic_cast<PWarpRepeat *>(M);
         ASSERT_NE(R, nullptr);
         EXPECT_EQ(R->Axis(), PWarpRepeat::caZ);
         EXPECT_FLOAT_EQ(R->Width(), 2);
       }},
      {"repeat 0.5", 1,
       [](PPatternModifier *M) {
         // The 0.5 is spread to <0.5, 0.5, 0.5>, so z is the last non-zero axis.
         auto *R = dynamic_cast<PWarpRepeat *>(M);
         ASSERT_NE(R, nullptr);
         EXPECT_EQ(R->Axis(), PWarpRepeat::caZ);
         EXPECT_FLOAT_EQ(R->Width(), 0.5);
       }},
      {"repeat <0.000001, 3, 0> flip <1, 0, 1> offset <1, 2, 3> flip <0.000001, 1, 0>", 0,
       [](PPatternModifier *M) {
         // A component of 0.000001 counts as zero, both in choosing the axis, hence no warning
         // about two axes, and in the flip flags. The second flip replaces the first: x and z, set
         // by <1, 0, 1>, are off again, and only y is on.
         auto *R = dynamic_cast<PWarpRepeat *>(M);
         ASSERT_NE(R, nullptr);
         EXPECT_EQ(R->Axis(), PWarpRepeat::caY);
         EXPECT_FALSE(R->FlipX());
         EXPECT_TRUE(R->FlipY());
         EXPECT_FALSE(R->FlipZ());
         ExpectVector(R->Offset, 1, 2, 3);
       }},
      {"planar", 0,
       [](PPatternModifier *M) {
         // With nothing but the mapping kind, the orientation is z and the distance exponent 0.
         auto *W = dynamic_cast<PWarpMapping *>(M);
         ASSERT_NE(W, nullptr);
         EXPECT_EQ(W->Mapping(), PWarpMapping::wmPlanar);
         ExpectVector(W->Orientation, 0, 0, 1);
         EXPECT_FLOAT_EQ(W->DistExp(), 0);
       }},
      {"planar y, 2", 0,
       [](PPatternModifier *M) {
         // Orientation and distance exponent may follow the kind directly, by position, without
         // their keywords.
         auto *W = dynamic_cast<PWarpMapping *>(M);
         ASSERT_NE(W, nullptr);
         ExpectVector(W->Orientation, 0, 1, 0);
         EXPECT_FLOAT_EQ(W->DistExp(), 2);
       }},
      {"toroidal orientation x major_radius 2 dist_exp 3", 0,
       [](PPatternModifier *M) {
         // The same two values given by keyword, with the major radius between them.
         auto *W = dynamic_cast<PWarpMapping *>(M);
         ASSERT_NE(W, nullptr);
         EXPECT_EQ(W->Mapping(), PWarpMapping::wmToroidal);
         ExpectVector(W->Orientation, 1, 0, 0);
         EXPECT_FLOAT_EQ(W->MajorRadius(), 2);
         EXPECT_FLOAT_EQ(W->DistExp(), 3);
       }},
      {"spherical", 0,
       [](PPatternModifier *M) {
         // A major radius left out is 1. Giving one here would be an error, as the table of errors
         // shows.
         auto *W = dynamic_cast<PWarpMapping *>(M);
         ASSERT_NE(W, nullptr);
         EXPECT_EQ(W->Mapping(), PWarpMapping::wmSpherical);
         EXPECT_FLOAT_EQ(W->MajorRadius(), 1);
       }},
      {"black_hole <1, 2, 3>, 0.5 inverse repeat <1, 1, 2> strength 2 falloff 3 turbulence 0.25", 0,
       [](PPatternModifier *M) {
         // The repeat vector also switches the repeat flag on, and the single turbulence value
         // 0.25 fills all three components.
         auto *B = dynamic_cast<PWarpBlackHole *>(M);
         ASSERT_NE(B, nullptr);
         ExpectVector(B->Location, 1, 2, 3);
         EXPECT_FLOAT_EQ(B->Radius(), 0.5);
         EXPECT_TRUE(B->InverseFlag());
         EXPECT_TRUE(B->RepeatFlag());
         ExpectVector(B->Repeat, 1, 1, 2);
         EXPECT_FLOAT_EQ(B->Strength(), 2);
         EXPECT_FLOAT_EQ(B->FallOff(), 3);
         ExpectVector(B->Turbulence, 0.25, 0.25, 0.25);
       }},
      // Integers truncate toward zero.
      {"turbulence <0.1, 0.2, 0.3> octaves 2.9 omega 0.4 lambda 3", 0,
       [](PPatternModifier *M) {
         auto *W = dynamic_cast<PWarpTurbulence *>(M);
         ASSERT_NE(W, nullptr);
         ExpectVector(W->Turbulence, 0.1, 0.2, 0.3);
         EXPECT_EQ(W->Octaves(), 2);
         EXPECT_FLOAT_EQ(W->Omega(), 0.4f);
         EXPECT_FLOAT_EQ(W->Lambda(), 3);
       }},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Warp);
    // The warp is the block's only item besides the pattern, so the normal's modifier list should
    // hold it alone.
    Good(std::string("#declare N = normal { bumps warp { ") + C.Warp + " } }");
    PNormal *N = Normal("N");
    // Guards the access to index 0 in the next step.
    ASSERT_EQ(N->PatternModifierCount(), 1);
    // A failed ASSERT in the row's check leaves only that lambda, so the warnings are still
    // compared afterwards.
    C.Check(N->PatternModifier(0));
    // The count must match exactly, so a row with 0 also fails when an unexpected warning appears.
    EXPECT_EQ(static_cast<int>(Warnings.size()), C.Warnings);
    if (C.Warnings > 0) {
      EXPECT_EQ(Warnings.front().Text, "repeat vector must lie along one axis - last axis taken");
    }
  }
}

TEST_F(Opticals, OneTurbulenceIsUpdatedAndModifiersKeepTheirOrder) {
  Good("#declare A = normal { bumps 0.3 scale 2 turbulence 0.5 warp { repeat x } translate y\n"
       "  octaves 3.9 warp { planar } rotate x lambda 4 turbulence <1, 2, 3> }\n"
       "#declare B = normal { A omega 0.25 warp { black_hole 0, 1 } }\n"
       "#declare C = pigment { bozo warp { turbulence 1 } octaves -2.5 scale 2 }\n"
       "#declare D = density { bozo turbulence 1 scale 3 omega 0.7 }");
  // Five of A's items enter the list: scale, repeat, translate, planar and rotate. Turbulence,
  // octaves and lambda, though scattered between them, all go into the one turbulence object held
  // beside the list and leave no letter.
  PNormal *A = Normal("A");
  EXPECT_EQ(ModifierKinds(A), "TRTMT");
  ASSERT_NE(A->Turbulence(), nullptr);
  // The later <1, 2, 3> replaces the earlier 0.5. The octaves and lambda read between the two
  // stay, so a second turbulence keyword does not start afresh.
  ExpectVector(A->Turbulence()->Turbulence, 1, 2, 3);
  EXPECT_EQ(A->Turbulence()->Octaves(), 3);
  EXPECT_FLOAT_EQ(A->Turbulence()->Lambda(), 4);
  // A never sets omega, so this is the value it has when left out.
  EXPECT_FLOAT_EQ(A->Turbulence()->Omega(), 0.5);
  // A copy keeps the declared values the block does not set, and leaves the original alone.
  PNormal *B = Normal("B");
  // The black hole warp is appended after the five modifiers copied from A.
  EXPECT_EQ(ModifierKinds(B), "TRTMTB");
  // The copy needs a turbulence object of its own. If both shared one, the omega of 0.25 set in B
  // would show up in A too.
  ASSERT_NE(B->Turbulence(), A->Turbulence());
  EXPECT_EQ(B->Turbulence()->Octaves(), 3);
  EXPECT_FLOAT_EQ(B->Turbulence()->Omega(), 0.25);
  EXPECT_FLOAT_EQ(A->Turbulence()->Omega(), 0.5);
  PPigment *C = Named<PPigment>(Scene->Attributes.Pigments, "C");
  // Turbulence written inside a warp block is a list entry like other warps. The octaves item
  // outside it is enough to create the separate turbulence object read below.
  EXPECT_EQ(ModifierKinds(C), "WT");
  // -2.5 truncates to -2, which the kernel keeps at its least octave count.
  EXPECT_EQ(C->Turbulence()->Octaves(), 1);
  PDensity *D = Density("D");
  // Only the scale is listed, since plain turbulence is kept apart in densities as well.
  EXPECT_EQ(ModifierKinds(D), "T");
  EXPECT_FLOAT_EQ(D->Turbulence()->Omega(), 0.7f);
}

// ---- Modifiers

TEST_F(Opticals, WaveAndNormalModifiers) {
  const struct {
    const char *Items;
    int Form;
    float Frequency, Phase, Exponent;
    int Generator;
    bool GeneratorGiven;
  } Cases[] = {
      // Left out, the wave is the renderer's ramp and the generator the global one.
      {"frequency 2", PWaveModifier::wfRampWave, 2, 0, 1, 0, false},
      {"phase 0.1 triangle_wave phase 0.3", PWaveModifier::wfTriangleWave, 1, 0.3f, 1, 0, false},
      {"poly_wave 3 noise_generator 2.9", PWaveModifier::wfPolyWave, 1, 0, 3, 1, true},
      {"poly_wave scale 2 noise_generator 3", PWaveModifier::wfPolyWave, 1, 0, 1, 2, true},
      {"sine_wave scallop_wave cubic_wave", PWaveModifier::wfCubicWave, 1, 0, 1, 0, false},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Items);
    Good(std::string("#declare N = normal { bumps ") + C.Items + " }");
    // The wave modifier hangs on the body, not on the normal, so a scale between wave items does
    // not get in their way.
    PWaveModifier *W = Normal("N")->NormalBody()->WaveModifier();
    ASSERT_NE(W, nullptr);
    // When several wave forms are given the last one counts: sine, scallop and cubic leave the
    // cubic wave.
    EXPECT_EQ(W->WaveForm(), C.Form);
    EXPECT_FLOAT_EQ(W->Frequency(), C.Frequency);
    // A repeated item overwrites: phase 0.1 followed by phase 0.3 leaves 0.3.
    EXPECT_FLOAT_EQ(W->Phase(), C.Phase);
    // The number after poly_wave is optional. When another keyword follows, as scale does in the
    // fourth row, the exponent stays 1.
    EXPECT_FLOAT_EQ(W->WaveExponent(), C.Exponent);
    // The scene text counts generators from 1, the kernel value from 0, and fractions are cut
    // first: 2.9 becomes 2 and is held as 1, while 3 is held as 2.
    EXPECT_EQ(W->NoiseGenerator(), C.Generator);
    // The flag is needed because a held generator of 0 alone does not tell whether one was given.
    EXPECT_EQ(W->NoiseGeneratorGiven(), C.GeneratorGiven);
  }
  Good("#declare N = normal { bumps accuracy 0.1 scale 2 bump_size 3 no_bump_scale }\n"
       "#declare P = pigment { rgb 1 quick_color rgb <1, 0, 0> sine_wave quick_colour 0.5 }\n"
       "#declare D = density { rgb 1 frequency 3 }");
  // Accuracy, bump size and the no_bump_scale flag gather in one object on the body, even with a
  // scale standing between them.
  PNormalModifier *M = Normal("N")->NormalBody()->NormalModifier();
  ASSERT_NE(M, nullptr);
  EXPECT_FLOAT_EQ(M->Accuracy(), 0.1f);
  EXPECT_FLOAT_EQ(M->BumpSize(), 3);
  EXPECT_TRUE(M->NoBumpScale());
  PPigment *P = Named<PPigment>(Scene->Attributes.Pigments, "P");
  ASSERT_NE(P->QuickColor(), nullptr);
  // Both spellings set the same colour and the later one wins: 0.5 is grey, so red drops from 1 to
  // 0.5 and green rises from 0 to 0.5.
  EXPECT_FLOAT_EQ(P->QuickColor()->Color.Red(), 0.5);
  EXPECT_FLOAT_EQ(P->QuickColor()->Color.Green(), 0.5);
  // The wave keyword between the two quick colours is not lost. It goes to the pigment's body,
  // while the quick colour stays with the pigment.
  EXPECT_EQ(P->PigmentBody()->WaveModifier()->WaveForm(), PWaveModifier::wfSineWave);
  // A plain colour has a wave modifier too, so the frequency is kept even without a pattern.
  EXPECT_FLOAT_EQ(Density("D")->DensityBody()->WaveModifier()->Frequency(), 3);
}

TEST_F(Opticals, Reflections) {
  // One colour serves as both minimum and maximum, and with none both are 0. The keyword metallic
  // alone means 1, and fresnel followed by 0 switches the flag off. In the row with a parenthesis,
  // (0.2 + 0.4) / 2 gives the minimum 0.3 and +0.1 the maximum.
  const struct {
    const char *Finish;
    float Min, Max, Metallic;
    bool Fresnel;
    int Warnings;
  } Cases[] = {
      {"reflection { 0.2, 0.8 }", 0.2f, 0.8f, 0, false, 0},
      {"reflection { 0.3 fresnel metallic }", 0.3f, 0.3f, 1, true, 0},
      {"reflection { metallic 0.5 fresnel 0 }", 0, 0, 0.5f, false, 0},
      {"reflection 0.4", 0.4f, 0.4f, 0, false, 1},
      // A colour may open with a sign or a parenthesis.
      {"reflection { -0.5 + 1 }", 0.5f, 0.5f, 0, false, 0},
      {"reflection { (0.2 + 0.4) / 2, +0.1 }", 0.3f, 0.1f, 0, false, 0},
      // Starting from a declared finish, the copied reflection is updated.
      {"F reflection { metallic }", 0.6f, 0.7f, 1, false, 0},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Finish);
    // F is declared in each row, though only the last row starts from it, so the checks after the
    // loop can rely on finding it.
    Good(std::string("#declare F = finish { reflection { 0.6 0.7 falloff 2 exponent 3 } }\n"
                     "#declare G = finish { ") +
         C.Finish + " }");
    PReflection *R = Named<PFinish>(Scene->Attributes.Finishes, "G")->Reflection();
    ASSERT_NE(R, nullptr);
    // The colours in the table are greys, so one channel of each is enough: red for the minimum,
    // blue for the maximum.
    EXPECT_FLOAT_EQ(R->MinColor.Red(), C.Min);
    EXPECT_FLOAT_EQ(R->MaxColor.Blue(), C.Max);
    EXPECT_FLOAT_EQ(R->Metallic(), C.Metallic);
    EXPECT_EQ(R->FresnelFlag(), C.Fresnel);
    EXPECT_EQ(static_cast<int>(Warnings.size()), C.Warnings);
    if (C.Warnings > 0) {
      EXPECT_EQ(Warnings.front().Text, "old syntax - use reflection{}");
    }
  }
  // The scene is still that of the last row, where G was built from F and made metallic. F must
  // keep its own values, with metallic at 0.
  PReflection *F = Named<PFinish>(Scene->Attributes.Finishes, "F")->Reflection();
  EXPECT_FLOAT_EQ(F->FallOff(), 2);
  EXPECT_FLOAT_EQ(F->Exponent(), 3);
  EXPECT_FLOAT_EQ(F->Metallic(), 0);
}

TEST_F(Opticals, ScatteringAndMediaDensities) {
  // The type number and the colour may stand with or without a comma between them. A colour left
  // out gives 0, as in the last row, and an extinction left out gives 1.
  const struct {
    const char *Block;
    int Type;
    float Red, Eccentricity, Extinction;
  } Cases[] = {
      {"1 <1, 0, 0>", PScattering::stIsotropic, 1, 0, 1},
      {"2, rgb 0.5 extinction 0.5", PScattering::stMieHaze, 0.5f, 0, 0.5f},
      // Truncated: 4.5 is Rayleigh, 5.5 Henyey-Greenstein.
      {"4.5, 0.25", PScattering::stRayleigh, 0.25f, 0, 1},
      {"5.5 eccentricity 0.3", PScattering::stHenyeyGreenstein, 0, 0.3f, 1},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Block);
    Good(std::string("#declare M = media { scattering { ") + C.Block +
         " } density { rgb 1 } density { bozo } }");
    PMedia *M = Named<PMedia>(Scene->Attributes.Medias, "M");
    ASSERT_NE(M->Scattering(), nullptr);
    EXPECT_EQ(M->Scattering()->ScatteringType(), C.Type);
    EXPECT_FLOAT_EQ(M->Scattering()->Color.Red(), C.Red);
    EXPECT_FLOAT_EQ(M->Scattering()->Eccentricity(), C.Eccentricity);
    EXPECT_FLOAT_EQ(M->Scattering()->Extinction(), C.Extinction);
    // Each density block adds an entry of its own to the media, in the order written, and the
    // indexes below depend on both being there.
    ASSERT_EQ(M->DensityCount(), 2);
    // The first item decides the body class: a colour gives a solid colour body, a pattern such as
    // bozo a blend map body.
    EXPECT_NE(dynamic_cast<PSolidColorDensityBody *>(M->Density(0)->DensityBody()), nullptr);
    EXPECT_NE(dynamic_cast<PBlendMapDensityBody *>(M->Density(1)->DensityBody()), nullptr);
  }
}

// ---- Normals

TEST_F(Opticals, NormalStartsAndBodies) {
  // Most of these start from N or L, so one import shows both what a copy takes over and that its
  // source stays as declared.
  Good("#declare N = normal { bumps 0.5 scale 2 sine_wave accuracy 0.1 }\n"
       "#declare C = normal { N }\n"
       "#declare S = normal { N scale 2 }\n"
       "#declare E = normal { }\n"
       "#declare Z = normal { 0.4 }\n"
       "#declare U = normal { uv_mapping N }\n"
       "#declare K = normal { N dents 0.7 }\n"
       "#declare M = normal { N bump_map { \"a.png\" } }\n"
       "#declare L = normal { checker normal { bumps } normal { dents }, 0.7 }\n"
       "#declare L2 = normal { checker normal { bumps }, normal { dents }, , 0.3 }\n"
       "#declare H = normal { hexagon normal { bumps } normal { dents } normal { wrinkles } }\n"
       "#declare R = normal { L checker normal { dents } }\n"
       "#declare Q = normal { L checker 0.2 }\n"
       "#declare B = normal { brick brick_size 2 mortar 0.1 }\n");
  PNormal *N = Normal("N");
  auto *NB = NormalBody<PBlendMapNormalBody>("N");
  EXPECT_EQ(NB->Pattern().Pattern(), PNormalPattern::ptBumps);
  EXPECT_FLOAT_EQ(NB->Pattern().BumpDepth(), 0.5);
  // Of N's items only the scale is listed, because the sine wave and the accuracy belong to its
  // body.
  EXPECT_EQ(ModifierKinds(N), "T");
  // A lone identifier is copied; items after it go into the copy.
  EXPECT_NE(Normal("C"), N);
  EXPECT_EQ(ModifierKinds(Normal("C")), "T");
  // The inherited scale comes first and the new one is added behind it.
  EXPECT_EQ(ModifierKinds(Normal("S")), "TT");
  EXPECT_EQ(ModifierKinds(N), "T");
  // The reset's default normal: a checker list without entries, which a number gives a depth.
  auto *EB = NormalBody<PNormalListNormalBody>("E");
  EXPECT_EQ(EB->PatternType(), PNormalListNormalBody::ptChecker);
  EXPECT_EQ(EB->NormalCount(), 0);
  // The block holds just a number, so the default checker body stays and only its depth becomes
  // 0.4.
  EXPECT_FLOAT_EQ(NormalBody<PNormalListNormalBody>("Z")->BumpDepth(), 0.4f);
  // The UV mapping lands on the copy, so N itself must still have none.
  EXPECT_NE(Normal("U")->UVMapping(), nullptr);
  EXPECT_EQ(N->UVMapping(), nullptr);
  // The same body kind stays with its modifiers.
  auto *KB = NormalBody<PBlendMapNormalBody>("K");
  // N was bumps with depth 0.5. Both values are replaced inside the body, while the wave modifier
  // set in N stays.
  EXPECT_EQ(KB->Pattern().Pattern(), PNormalPattern::ptDents);
  EXPECT_FLOAT_EQ(KB->Pattern().BumpDepth(), 0.7f);
  ASSERT_NE(KB->WaveModifier(), nullptr);
  // Another kind carries copies of the old body's wave and normal modifiers.
  auto *MB = NormalBody<PBumpMapNormalBody>("M");
  ASSERT_NE(MB->WaveModifier(), nullptr);
  EXPECT_EQ(MB->WaveModifier()->WaveForm(), PWaveModifier::wfSineWave);
  ASSERT_NE(MB->NormalModifier(), nullptr);
  EXPECT_FLOAT_EQ(MB->NormalModifier()->Accuracy(), 0.1f);
  // Different pointers show that the new body has its own modifier and does not borrow the one
  // that N still owns.
  EXPECT_NE(MB->WaveModifier(), NB->WaveModifier());
  // Entries: each may be followed by a comma, and the depth by another one, as the renderer reads.
  auto *LB = NormalBody<PNormalListNormalBody>("L");
  ASSERT_EQ(LB->NormalCount(), 2);
  EXPECT_FLOAT_EQ(LB->BumpDepth(), 0.7f);
  // L2 has two commas before its depth. They are separators and must not count as a third, empty
  // entry.
  EXPECT_EQ(NormalBody<PNormalListNormalBody>("L2")->NormalCount(), 2);
  EXPECT_FLOAT_EQ(NormalBody<PNormalListNormalBody>("L2")->BumpDepth(), 0.3f);
  // Hexagon takes three entries where checker takes two. A third entry for checker is reported as
  // an error.
  EXPECT_EQ(NormalBody<PNormalListNormalBody>("H")->NormalCount(), 3);
  auto *RB = NormalBody<PNormalListNormalBody>("R");
  // Giving checker one new normal discards both entries inherited from L instead of replacing only
  // the first.
  ASSERT_EQ(RB->NormalCount(), 1);
  EXPECT_EQ(dynamic_cast<PBlendMapNormalBody *>(RB->Normal(0)->NormalBody())->Pattern().Pattern(),
            PNormalPattern::ptDents);
  // With a depth but no new entry, the two normals from L are kept.
  EXPECT_EQ(NormalBody<PNormalListNormalBody>("Q")->NormalCount(), 2);
  auto *BB = NormalBody<PNormalListNormalBody>("B");
  EXPECT_EQ(BB->PatternType(), PNormalListNormalBody::ptBrick);
  EXPECT_FLOAT_EQ(BB->BrickSizeX(), 2);
  // A single brick size fills all three components.
  EXPECT_FLOAT_EQ(BB->BrickSizeZ(), 2);
  EXPECT_FLOAT_EQ(BB->Mortar(), 0.1f);
  // #default changes where later normals start.
  Good("#default { normal { dents 0.3 } } #declare D = normal { scale 2 }");
  // This import has replaced the scene, so the pointers taken above are no longer valid. D names
  // no start of its own and takes pattern and depth from the #default block.
  auto *DB = NormalBody<PBlendMapNormalBody>("D");
  EXPECT_EQ(DB->Pattern().Pattern(), PNormalPattern::ptDents);
  EXPECT_FLOAT_EQ(DB->Pattern().BumpDepth(), 0.3f);
  // The default normal brought no modifiers, so only D's own scale is listed.
  EXPECT_EQ(ModifierKinds(Normal("D")), "T");
}

TEST_F(Opticals, NormalMapsFacetsAndPigmentPatterns) {
  Good("#declare S = normal { bozo slope_map { [0 0] [1 1] } }\n"
       "#declare A = normal { S average normal_map { [1 bumps] [1 S] } }\n"
       "#declare B = normal { bozo slope_map { [0 0] } normal_map { [0 bumps] } }\n"
       "#declare C = normal { B slope_map { [0 1] } }\n"
       "#declare F = normal { facets coords 0.5 size 0.2 }\n"
       "#declare G = normal { facets size 0.2 coords 0.5 }\n"
       "#declare P = normal { pigment_pattern { checker rgb 0 rgb 1 } normal_map { [0 bumps] } }\n"
       "#declare Q = pigment { rgb 1 }\n"
       "#declare R = normal { pigment_pattern { Q } }\n"
       "#declare E = normal { bozo normal_map { [0.5 uv_mapping S scale 2] [0] } }");
  auto *AB = NormalBody<PBlendMapNormalBody>("A");
  EXPECT_EQ(AB->Pattern().Pattern(), PNormalPattern::ptAverage);
  // Average does not accept a slope map, so the one copied from S has to go when the pattern
  // changes. S itself keeps its map, as checked below.
  EXPECT_EQ(AB->SlopeMap(), nullptr);
  ASSERT_NE(AB->NormalMap(), nullptr);
  EXPECT_EQ(AB->NormalMap()->NormalCount(), 2);
  EXPECT_NE(NormalBody<PBlendMapNormalBody>("S")->SlopeMap(), nullptr);
  auto *BB = NormalBody<PBlendMapNormalBody>("B");
  // A body holds one kind of map at a time: the normal map given later pushes the slope map out.
  EXPECT_EQ(BB->SlopeMap(), nullptr);
  EXPECT_NE(BB->NormalMap(), nullptr);
  auto *CB = NormalBody<PBlendMapNormalBody>("C");
  // The exchange works the other way round too, on a body copied from B.
  EXPECT_NE(CB->SlopeMap(), nullptr);
  EXPECT_EQ(CB->NormalMap(), nullptr);
  auto *FB = NormalBody<PBlendMapNormalBody>("F");
  EXPECT_EQ(FB->Pattern().Pattern(), PNormalPattern::ptFacets);
  // The size after coords leaves them in use, as in the renderer.
  EXPECT_TRUE(FB->Pattern().UseCoords());
  EXPECT_FLOAT_EQ(FB->Pattern().Size(), 0.2f);
  EXPECT_FLOAT_EQ(FB->Pattern().Coords(), 0.5);
  // Coordinates stay in use for either order of size and coords.
  EXPECT_TRUE(NormalBody<PBlendMapNormalBody>("G")->Pattern().UseCoords());
  // A new pattern pigment is named for its use and kept with the scene's pigments; a declared
  // one standing alone is used itself.
  auto *PB = NormalBody<PBlendMapNormalBody>("P");
  EXPECT_EQ(PB->Pattern().Pattern(), PNormalPattern::ptPigmentPattern);
  ASSERT_NE(PB->Pigment(), nullptr);
  EXPECT_EQ(PB->Pigment()->Name(), "PigmentForPattern");
  // The same pointer is expected, not an equal pigment: the pattern refers to the one in the
  // collection.
  EXPECT_EQ(PB->Pigment(), Named<PPigment>(Scene->Attributes.Pigments, "PigmentForPattern"));
  EXPECT_EQ(NormalBody<PBlendMapNormalBody>("R")->Pigment(),
            Named<PPigment>(Scene->Attributes.Pigments, "Q"));
  // Map entries: a declared normal is always copied; an empty entry is the default normal.
  auto *EB = NormalBody<PBlendMapNormalBody>("E");
  ASSERT_EQ(EB->NormalMap()->NormalCount(), 2);
  PNormal *First = EB->NormalMap()->Normal(1);
  PNormal *Empty = EB->NormalMap()->Normal(0);
  // The two entries are told apart by their UV mapping, so the test does not depend on the order
  // in which the map keeps them. They are written with 0.5 before 0.
  if (First->UVMapping() == nullptr)
    std::swap(First, Empty);
  EXPECT_NE(First->UVMapping(), nullptr);
  // S had no listed modifiers, so the single letter is the scale given inside the entry.
  EXPECT_EQ(ModifierKinds(First), "T");
  // The entry [0] holds no normal text, so it gets the same checker list body as an empty normal
  // block.
  EXPECT_NE(dynamic_cast<PNormalListNormalBody *>(Empty->NormalBody()), nullptr);
  // Setting the mapping inside the entry must not reach the declared normal.
  EXPECT_EQ(Normal("S")->UVMapping(), nullptr);
}

TEST_F(Opticals, BumpMaps) {
  // Numbers in the text are cut to integers and then turned into the kernel's own values:
  // interpolate 2.5 is read as 2 and held as 1, interpolate 4 is held as 2, map type 5 as 3 and
  // map type 8 as 4. Of use_index and use_color the later one counts.
  const struct {
    const char *Block;
    int Type, Interpolate, MapType;
    bool Index, Once;
    float Depth;
  } Cases[] = {
      {"\"noext\"", 8, 0, 0, false, false, 0.5f},
      {"png \"a.png\" interpolate 2.5 map_type 1.5 use_index once bump_size 2", 5, 1, 1, true, true,
       2},
      {"tga \"a.tga\" use_index use_color interpolate 4 map_type 5", 1, 2, 3, false, false, 0.5f},
      {"pgm \"a.pgm\" map_type 8 bump_size 3 interpolate 0", 4, 0, 4, false, false, 3},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Block);
    // One bump_size may stand inside the bump_map block and another after it. They must end up in
    // different places, so the outer 0.7 may not disturb the depth expected from the inner one.
    Good(std::string("#declare N = normal { bump_map { ") + C.Block + " } bump_size 0.7 }");
    auto *B = NormalBody<PBumpMapNormalBody>("N");
    EXPECT_EQ(B->BitmapType(), C.Type);
    EXPECT_EQ(B->InterpolateType(), C.Interpolate);
    EXPECT_EQ(B->MapType(), C.MapType);
    EXPECT_EQ(B->UseIndex(), C.Index);
    EXPECT_EQ(B->Once(), C.Once);
    EXPECT_FLOAT_EQ(B->BumpDepth(), C.Depth);
    // After the block, bump_size is the normal modifier's.
    ASSERT_NE(B->NormalModifier(), nullptr);
    EXPECT_FLOAT_EQ(B->NormalModifier()->BumpSize(), 0.7f);
  }
}

// A lone declared normal is returned itself when no copy is asked, as a camera asks.
class CameraNormalParser : public PPovParser {
public:
  using PPovParser::PPovParser;
  // Stands in for the reading of a camera and calls ParseNormal directly. The order of the calls
  // must match the three normals in the test's text: N alone without copy, N with UV mapping
  // without copy, then N alone with copy.
  PCamera *ParseCamera(bool) override {
    ExpectToken(tkCamera);
    ExpectOpeningBrace("camera");
    // A plain pointer is right here, because the normal belongs to the scene and must not be
    // deleted by this method.
    PNormal *Itself = ParseNormal(false);
    // This result and the next have no parent, so the auto pointers own them and delete them when
    // the method is left.
    PAutoPointer<PNormal> WithUV(ParseNormal(false));
    PAutoPointer<PNormal> Copied(ParseNormal(true));
    // The findings are kept as flags because the two owned normals do not outlive this method. A
    // parent means that the normal still sits in the scene.
    Same = Itself->Parent() != nullptr && Itself->Name() == "N";
    // Asking for no copy is not enough to get the declared normal: the UV mapping has to be stored
    // somewhere, so a copy is made.
    UVCopied = WithUV->Parent() == nullptr && WithUV->UVMapping() != nullptr;
    Copy = Copied->Parent() == nullptr && Copied.get() != Itself;
    // Raising an error ends the import here, so no camera has to be built. Its text tells the test
    // that all three normals were read.
    RaiseError("camera read");
  }
  // They start as false, so the test fails if the camera is never reached.
  bool Same = false, UVCopied = false, Copy = false;
};

TEST_F(Opticals, ALoneDeclaredNormalIsItselfWithoutCopy) {
  // The factory has to be in place before MakeParser creates the parser from it.
  NewParser = [](TRVLImporterOptions *O) { return new CameraNormalParser(O); };
  MakeParser();
  EXPECT_EQ(Bad("#declare N = normal { bumps }\n"
                "camera { normal { N } normal { uv_mapping N } normal { N } }"),
            "camera read");
  // The cast needs no check, because the factory above creates this class and no other.
  auto *P = static_cast<CameraNormalParser *>(Parser.get());
  EXPECT_TRUE(P->Same);
  EXPECT_TRUE(P->UVCopied);
  EXPECT_TRUE(P->Copy);
}

// ---- Densities

TEST_F(Opticals, DensityStartsAndBodies) {
  Good("#declare W = density { bozo sine_wave color_map { [0 rgb 0] [1 rgb 1] } scale 2 }\n"
       "#declare C = density { W }\n"
       "#declare S = density { W scale 2 }\n"
       "#declare E = density { }\n"
       "#declare G = density { W rgb 0.5 }\n"
       "#declare L = density { checker density { rgb 1 }, density { rgb 0 }, }\n"
       "#declare H = density { hexagon density { rgb 1 } density { G } density { W } }\n"
       "#declare R = density { L checker density { rgb 0.5 } }\n"
       "#declare K = density { L brick }\n"
       "#declare B = density { brick brick_size <1, 2, 3> mortar 0.1 }\n"
       "#declare M = density { bozo color_map { [0 rgb 0] } density_map { [0 rgb 1] [1 W] [1] } }\n"
       "#declare A = density { W average density_map { [0 rgb 1] [1 bozo] } }\n"
       "#declare P = density { pigment_pattern { checker rgb 0 rgb 1 } color_map { [0 rgb 1] } }");
  EXPECT_NE(Density("C"), Density("W"));
  EXPECT_EQ(ModifierKinds(Density("C")), "T");
  EXPECT_EQ(ModifierKinds(Density("S")), "TT");
  // An empty density starts from a blend map body, unlike an empty normal, which starts from a
  // checker list.
  EXPECT_NE(dynamic_cast<PBlendMapDensityBody *>(Density("E")->DensityBody()), nullptr);
  // A colour after W turns the blend map body into a solid colour body. The sine wave set in W is
  // carried over to it.
  auto *GB = DensityBody<PSolidColorDensityBody>("G");
  EXPECT_FLOAT_EQ(GB->Color.Green(), 0.5);
  ASSERT_NE(GB->WaveModifier(), nullptr);
  EXPECT_EQ(GB->WaveModifier()->WaveForm(), PWaveModifier::wfSineWave);
  // The comma after the last entry is accepted and adds no empty density.
  EXPECT_EQ(DensityBody<PDensityListDensityBody>("L")->DensityCount(), 2);
  EXPECT_EQ(DensityBody<PDensityListDensityBody>("H")->DensityCount(), 3);
  // As with normals, one new entry discards both that came from L.
  EXPECT_EQ(DensityBody<PDensityListDensityBody>("R")->DensityCount(), 1);
  auto *KB = DensityBody<PDensityListDensityBody>("K");
  // Changing checker to brick without new entries keeps the two densities and alters only the
  // pattern type.
  EXPECT_EQ(KB->DensityCount(), 2);
  EXPECT_EQ(KB->PatternType(), PDensityListDensityBody::ptBrick);
  auto *BB = DensityBody<PDensityListDensityBody>("B");
  EXPECT_FLOAT_EQ(BB->BrickSizeY(), 2);
  EXPECT_FLOAT_EQ(BB->Mortar(), 0.1f);
  auto *MB = DensityBody<PBlendMapDensityBody>("M");
  // The density map given later takes the colour map's place, because the body keeps one of them.
  EXPECT_EQ(MB->ColorMap(), nullptr);
  ASSERT_NE(MB->DensityMap(), nullptr);
  // The entry [1] has no content and still counts, as a density of its own.
  ASSERT_EQ(MB->DensityMap()->DensityCount(), 3);
  // The entry naming W must be a copy, and checking all three places avoids relying on their
  // order.
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(MB->DensityMap()->Density(i), Density("W"));
  auto *AB = DensityBody<PBlendMapDensityBody>("A");
  EXPECT_EQ(AB->Pattern().Pattern(), PDensityPattern::ptAverage);
  // Average cannot work with the colour map inherited from W, so the change of pattern drops it
  // before the density map is read.
  EXPECT_EQ(AB->ColorMap(), nullptr);
  EXPECT_NE(AB->DensityMap(), nullptr);
  auto *PB = DensityBody<PBlendMapDensityBody>("P");
  EXPECT_EQ(PB->Pattern().Pattern(), PDensityPattern::ptPigmentPattern);
  ASSERT_NE(PB->Pigment(), nullptr);
  EXPECT_EQ(PB->Pigment()->Name(), "PigmentForPattern");
}

TEST_F(Opticals, TextureMapEntries) {
  Good("#declare T = texture { pigment { rgb 1 } }\n"
       "#declare P = texture { bozo texture_map { [0 uv_mapping T] [1 T scale 2] } }\n"
       "#declare Q = texture { P }\n"
       "#declare X = texture { bozo texture_map { [0 Q scale 2] [1 pigment { rgb 0 }] } }");
  auto *T = Named<PTexture>(Scene->Attributes.Textures, "T");
  // T is mapped only inside P's texture map, so the declared texture itself must stay without UV
  // mapping.
  EXPECT_EQ(T->UVMapping(), nullptr);
  auto *P = Named<PPatternedTexture>(Scene->Attributes.Textures, "P");
  auto *Body = dynamic_cast<PBlendMapTextureBody *>(P->TextureBody());
  ASSERT_NE(Body, nullptr);
  ASSERT_EQ(Body->TextureMap()->TextureCount(), 2);
  // Counting instead of indexing keeps the test independent of the map's order: exactly one of the
  // two entries has a UV mapping.
  int WithUV = 0;
  for (int i = 0; i < 2; ++i) {
    // Both entries name T, one with a UV mapping and one with a scale, and each must be a separate
    // copy.
    EXPECT_NE(Body->TextureMap()->Texture(i), T);
    WithUV += Body->TextureMap()->Texture(i)->UVMapping() != nullptr;
  }
  EXPECT_EQ(WithUV, 1);
  // A patterned declared texture takes the transformation into its own body kind.
  auto *X = Named<PPatternedTexture>(Scene->Attributes.Textures, "X");
  auto *XBody = dynamic_cast<PBlendMapTextureBody *>(X->TextureBody());
  ASSERT_NE(XBody, nullptr);
  // One entry comes from the patterned Q and stays patterned despite the added scale. The other is
  // a plain pigment texture, so the count is 1.
  int Patterned = 0;
  for (int i = 0; i < 2; ++i)
    Patterned += dynamic_cast<PPatternedTexture *>(XBody->TextureMap()->Texture(i)) != nullptr;
  EXPECT_EQ(Patterned, 1);
}

// ---- Errors

TEST_F(Opticals, ErrorsWithTheirLines) {
  const struct {
    const char *Text;
    const char *Error;
    int Line; // counted from 0, as the editor counts
  } Cases[] = {
      {"normal { function { x } }", "function pattern is not currently supported by Tavrel3D", 1},
      {"normal { object { A } }", "object pattern is not currently supported by Tavrel3D", 1},
      {"normal {\n average\n }", "average must have a normal_map", 2},
      {"normal { average slope_map { [0 0] } }", "cannot use slope_map with this pattern", 1},
      {"normal { bumps coords 1 }", "keyword 'coords' cannot be used with this pattern", 1},
      {"normal { bumps\n size 1 }", "keyword 'size' cannot be used with this pattern", 2},
      {"normal { facets solid }", "keyword 'solid' cannot be used with this pattern", 1},
      {"normal { pigment_pattern { rgb 1 } agate_turb 1 }",
       "keyword 'agate_turb' cannot be used with this pattern", 1},
      {"normal { checker brick_size 2 }", "brick _size can only be used with brick", 1},
      {"normal { hexagon mortar 1 }", "mortar can only be used with brick", 1},
      {"normal { bump_map { \"a.png\" interpolate 1 } }", "invalid interpolate type", 1},
      {"normal { bump_map { \"a.png\" map_type 3 } }", "invalid map type", 1},
      {"normal bumps", "'{' expected after normal", 1},
      {"normal { bump_map \"a.png\" }", "'{' expected after bump_map", 1},
      {"normal { bump_map { \"a.png\" scale 2 } }",
       "no closing brace in bump_map, transform keyword 'scale' found instead", 1},
      {"normal { checker normal { bumps } normal { dents } normal { wrinkles } }",
       "no closing brace in normal, normal keyword 'normal' found instead", 1},
      {"normal { bumps } #declare M = normal { N average }", "average must have a normal_map", 1},
      {"density { function { x } }", "function pattern is not currently supported by Tavrel3D", 1},
      {"density { object { A } }", "object pattern is not currently supported by Tavrel3D", 1},
      {"density { facets }", "facets pattern cannot be used with densities", 1},
      {"density { average }", "average must have a density_map", 1},
      {"density { average color_map { [0 rgb 1] } }", "cannot use color_map with this pattern", 1},
      {"density { checker mortar 1 }", "mortar can only be used with brick", 1},
      {"density { hexagon brick_size 1 }", "brick _size can only be used with brick", 1},
      {"density { 0.5 }",
       "no closing brace in density, float function 'float literal' found instead", 1},
      {"density { checker density { } density { } density { } }",
       "no closing brace in density, density keyword 'density' found instead", 1},
      {"density { pigment_pattern { rgb 1 } solid }",
       "keyword 'solid' cannot be used with this pattern", 1},
      {"density bozo", "'{' expected after density", 1},
      {"normal { bumps warp { repeat 0 } }", "no axis specified in repeat", 1},
      {"normal { bumps warp { repeat <1, 0, 0, 0> } }", "vector expected but color found", 1},
      {"normal { bumps warp { repeat x flip <1, 0, 0, 1> } }", "vector expected but color found",
       1},
      {"normal { bumps warp { spherical major_radius 1 } }",
       "major radius modifier only allowed for toroidal mapping", 1},
      {"normal { bumps warp { bumps } }",
       "warp type expected, but pattern keyword 'bumps' found instead", 1},
      {"normal { bumps warp repeat x }", "'{' expected after warp", 1},
      {"normal { bumps warp { repeat x\n scale 2 } }",
       "no closing brace in warp, transform keyword 'scale' found instead", 2},
      {"normal { bumps noise_generator 0 }", "noise_generator choices are 1, 2 and 3", 1},
      {"normal { bumps noise_generator 4 }", "noise_generator choices are 1, 2 and 3", 1},
      {"media { scattering { 6, 1 } }", "scattering type choices are 1, 2, 3, 4 or 5", 1},
      {"media { scattering { 0.5 } }", "scattering type choices are 1, 2, 3, 4 or 5", 1},
      {"media { scattering { 4, 1 eccentricity 0.5 } }",
       "Eccentricity cannot be used with this scattering type", 1},
      {"media { scattering 1 }", "'{' expected after scattering", 1},
      {"media { scattering { 1 ior 1 } }",
       "no closing brace in scattering, interior keyword 'ior' found instead", 1},
      {"finish { reflection { 0.5 ior 1 } }",
       "no closing brace in reflection, interior keyword 'ior' found instead", 1},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Text);
    // The steps of Bad are written out here because the error's line is needed as well as its
    // text.
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Errors.clear();
    Import(std::string("\n#declare N = ") + C.Text);
    // Exactly one message is wanted, so follow-on errors fail too. This also guards the two reads
    // of front() below.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors.front().Text, C.Error);
    EXPECT_EQ(Errors.front().Line, C.Line);
  }
}

} // namespace
} // namespace ParserTest
} // namespace RVL
