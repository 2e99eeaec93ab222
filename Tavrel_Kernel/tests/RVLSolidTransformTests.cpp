/*
 * Checks a solid's transform, which combines a translation, a rotation and a scale along axes that
 * can themselves be turned, through the forms it takes: script text, matrices, the OpenGL matrix
 * stack and saved chunks. Small helpers fill the parameter triples, capture one form as text,
 * matrix or bytes, and compare within a tolerance. The tests with fixed figures pin the order of
 * operations, the limits on scales and the way a matrix is split back into parameters. The last
 * test applies one action to two transforms, one left without made parameters and one made
 * beforehand, and compares what they save and evaluate. There the order of steps matters, because
 * merely asking a transform for a parameter changes its state.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace AnimationTest;
constexpr PParameter::Parameter_Kind Geometric = PParameter::PInterface::pkGeometric;
using PScaleParameter = PSolidTransform::PParameters::PScaleParameter;

void Set(PTransform::PCustomParameters &triple, const Vector3D &v, int frame = -1) {
  triple.X()->SetValue(v[0], frame);
  triple.Y()->SetValue(v[1], frame);
  triple.Z()->SetValue(v[2], frame);
}

// Each call uses a new stream, so the text holds just what the given function wrote. The default
// precision of 3 is what yields figures such as 2.000 in the expected scripts.
std::string SolidTransformScript(const std::function<void(PPovStream &)> &write,
                                 unsigned precision = 3) {
  PPovStream stream;
  stream.Precision(precision);
  write(stream);
  return stream.Text();
}

// LoadMatrix multiplies onto the matrix it is given, so the start must be the identity for the
// result to be the transform's own matrix.
Matrix4D MatrixOf(const PTransform &transform) {
  Matrix4D m(1.0);
  transform.LoadMatrix(m, -1);
  return m;
}

// A tolerance of 0.0 demands equal elements, and a NaN on either side fails because its comparison
// is false. The checks don't stop at the first mismatch, so one failure shows the whole pattern of
// wrong elements.
void ExpectNear(const Matrix4D &a, const Matrix4D &b, double tolerance = 1e-9) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(a[i][j], b[i][j], tolerance) << "element " << i << "," << j;
}

// Even at tolerance 0.0 this accepts -0.0 for 0.0. A test that cares about the sign of zero has to
// compare it separately.
void ExpectNear(const Vector3D &a, const Vector3D &b, double tolerance = 1e-9) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

Matrix4D Diagonal(double x, double y, double z) {
  Matrix4D m(1.0);
  m.PostMultiplyScale(x, y, z);
  return m;
}

// One parameter without a track, as it stands in a chunk: identifier, length, value, end marker.
// The length 12 counts what follows it, 8 bytes of value and 4 of end marker, so the whole piece
// takes 20 bytes.
std::string FloatChunk(double value) {
  return Le<std::uint32_t>(idFloatParameter) + Le<std::uint32_t>(12) + Le<double>(value) +
         Le<std::uint32_t>(0xFFFFFFFF);
}

TEST(SolidTransformTest, NewTransformIsTheIdentity) {
  PSolidTransform solid("", Geometric);
  // The same number opens the chunks built by hand further down, so a change here would also
  // change the saved form.
  EXPECT_EQ(solid.Identifier(), 0x30190000u);
  EXPECT_TRUE(solid.IsIdentity(-1));
  ExpectNear(solid.Scaling().Values(-1), Vector3D(1, 1, 1), 0.0);
  ExpectNear(solid.RotateAxis().Values(-1), Vector3D(0, 0, 0), 0.0);
  EXPECT_EQ(SolidTransformScript([&](PPovStream &s) { solid.ExportPov(s); }), "");
  EXPECT_EQ(SolidTransformScript([&](PPovStream &s) { solid.ExportPovInverse(s); }), "");
  ExpectNear(MatrixOf(solid), Matrix4D(1.0), 0.0);

  // The constructor's text is put in front of the caption of each parameter: "texture_axis." and
  // "rotate_scale_axis.z" join without a separator being added, so the dot has to be part of the
  // text passed in.
  PSolidTransform textured("texture_axis.", PParameter::PInterface::pkTexture);
  EXPECT_EQ(textured.Translation().X()->Interface().Caption(), "texture_axis.translate.x");
  EXPECT_EQ(textured.Rotation().Y()->Interface().Caption(), "texture_axis.rotate.y");
  EXPECT_EQ(textured.RotateAxis().Z()->Interface().Caption(), "texture_axis.rotate_scale_axis.z");
  EXPECT_EQ(textured.Scaling().X()->Interface().Caption(), "texture_axis.scale.x");
  EXPECT_EQ(textured.Scaling().Z()->Interface().ParameterKind(), PParameter::PInterface::pkTexture);
  EXPECT_EQ(solid.Scaling().Y()->Interface().Caption(), "scale.y");
}

TEST(SolidTransformTest, ScriptText) {
  struct Case {
    const char *Name;
    Vector3D Translation, Rotation, Scale, Axis;
    const char *Forward, *Inverse;
  };
  // Scaling along turned axes is written as turn back, scale, turn forward. One rotate statement
  // turns about x, then y, then z, so undoing {10, 20, 30} takes three statements in the order z,
  // y, x, while the forward turn fits in one. Components of 0 get no turning-back line, which is
  // why the first case has a single one. The inverse negates and reverses the move and the
  // rotation and takes reciprocals of the scale, 2, 4, 0.5 becoming 0.5, 0.25, 2, but keeps the
  // same axis lines around it.
  const std::vector<Case> cases = {
      {"scale along turned axes",
       {0, 0, 0},
       {0, 0, 0},
       {2, 1, 1},
       {0, 0, 45},
       "rotate    <0.0,0.0,-45.000>\nscale     <2.000,1.000,1.000>\nrotate    "
       "<0.000,0.000,45.000>\n",
       "rotate    <0.0,0.0,-45.000>\nscale     <0.500,1.000,1.000>\nrotate    "
       "<0.000,0.000,45.000>\n"},
      {"unit scale hides the axes", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {10, 20, 30}, "", ""},
      {"everything",
       {1, 2, 3},
       {0, 90, 0},
       {2, 4, 0.5},
       {10, 20, 30},
       "rotate    <0.0,0.0,-30.000>\nrotate    <0.0,-20.000,0.0>\nrotate    <-10.000,0.0,0.0>\n"
       "scale     <2.000,4.000,0.500>\nrotate    <10.000,20.000,30.000>\n"
       "rotate    <0.000,90.000,0.000>\ntranslate <1.000,2.000,3.000>\n",
       "translate <-1.000,-2.000,-3.000>\nrotate    <0.0,-90.000,0.0>\n"
       "rotate    <0.0,0.0,-30.000>\nrotate    <0.0,-20.000,0.0>\nrotate    <-10.000,0.0,0.0>\n"
       "scale     <0.500,0.250,2.000>\nrotate    <10.000,20.000,30.000>\n"},
      {"scale without axes",
       {0, 0, 0},
       {0, 0, 0},
       {-1, 1, 1},
       {0, 0, 0},
       "scale     <-1.000,1.000,1.000>\n",
       "scale     <-1.000,1.000,1.000>\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    PSolidTransform solid("", Geometric);
    Set(solid.Translation(), c.Translation);
    Set(solid.Rotation(), c.Rotation);
    Set(solid.Scaling(), c.Scale);
    Set(solid.RotateAxis(), c.Axis);
    EXPECT_EQ(SolidTransformScript([&](PPovStream &s) { solid.ExportPov(s); }), c.Forward);
    EXPECT_EQ(SolidTransformScript([&](PPovStream &s) { solid.ExportPovInverse(s); }), c.Inverse);
    // A transform counts as the identity exactly when its forward script is empty. Axes of {10,
    // 20, 30} with a unit scale qualify, since the turn and its undoing cancel.
    EXPECT_EQ(solid.IsIdentity(-1), std::string(c.Forward).empty());
  }
}

TEST(SolidTransformTest, ScaleValuesAreNeverZero) {
  struct Case {
    double Stored, In, Out;
  };
  // A magnitude below 1e-6 is raised to it and one above 1e7 is cut to it, keeping the sign of the
  // new value: -2e-7 gives -1e-6 even over a stored 1. A zero has no usable sign, so it takes that
  // of the stored value: 0 over -2 gives -1e-6. Negative zero is treated the same way, so -0.0
  // over 1 gives +1e-6.
  const std::vector<Case> cases = {
      {1, 0, 1e-6}, {-2, 0, -1e-6}, {0.5, 5e-7, 1e-6}, {1, -2e-7, -1e-6}, {1, 1e-6, 1e-6},
      {1, -3, -3},  {1, 2e7, 1e7},  {-1, -2e7, -1e7},  {-1, 5e-7, 1e-6},  {1, -0.0, 1e-6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Stored << " <- " << c.In);
    PScaleParameter scale("scale.x", Geometric);
    // The stored value has to be set first, since it decides the sign that a following zero
    // receives.
    scale.SetValue(c.Stored, -1);
    scale.SetValue(c.In, -1);
    EXPECT_EQ(scale.Value(-1), c.Out);
  }
  // The limit also holds for a starting value given to the constructor, while leaving it out gives
  // a scale of 1.
  EXPECT_EQ(PScaleParameter("scale.x", Geometric, 0.0).Value(-1), 1e-6);
  EXPECT_EQ(PScaleParameter("scale.x", Geometric).Value(-1), 1.0);

  // A file that stores a scale of 0 reads back through the validation.
  PSolidTransform solid("", Geometric);
  std::string body;
  // The values follow the chunk's order, so the seventh to ninth, 0, -0.0 and 3, are the scale.
  // Both zeros come back as +1e-6, because the new transform's scale of 1 lends them its positive
  // sign.
  for (double v : {0., 0., 0., 0., 0., 0., 0., -0.0, 3., 0., 0., 0.})
    body += FloatChunk(v);
  const std::string chunk = Le<std::uint32_t>(0x30190000) +
                            Le<std::uint32_t>(std::uint32_t(body.size() + 4)) + body +
                            Le<std::uint32_t>(0xFFFFFFFF);
  LoadChunk(chunk, solid, 10200);
  ExpectNear(solid.Scaling().Values(-1), Vector3D(1e-6, 1e-6, 3), 0.0);
}

TEST(SolidTransformTest, MatricesAndTheirInverses) {
  PSolidTransform solid("", Geometric);
  Set(solid.Scaling(), {2, 1, 1});
  Set(solid.RotateAxis(), {0, 0, 45});
  // Stretched along the diagonal x = y.
  const Matrix4D m = MatrixOf(solid);
  // The first scaling axis is x turned 45 degrees about z, which is the direction (1, 1). That
  // vector doubles to (2, 2), while (1, -1) lies along the second axis, whose factor is 1, and
  // stays as it is.
  const Vector4D p = m * Vector4D(1, 1, 0, 1);
  EXPECT_NEAR(p[0], 2, 1e-12);
  EXPECT_NEAR(p[1], 2, 1e-12);
  const Vector4D q = m * Vector4D(1, -1, 0, 1);
  EXPECT_NEAR(q[0], 1, 1e-12);
  EXPECT_NEAR(q[1], -1, 1e-12);

  Set(solid.Translation(), {1, -2, 3});
  Set(solid.Rotation(), {10, 20, 30});
  Matrix4D both = MatrixOf(solid);
  // The inverse is multiplied onto the matrix passed in, so starting from the forward matrix must
  // leave the identity.
  solid.LoadInverseMatrix(both, -1);
  ExpectNear(both, Matrix4D(1.0));

  // Translation, then rotation, then the scaling block.
  PLineTransform line("", Geometric);
  Set(line.Translation(), {1, -2, 3});
  Set(line.Rotation(), {10, 20, 30});
  // The line transform supplies the translation and rotation alone. Factors multiplied on the
  // right act on a point first, so a point is turned by -45, scaled, turned back by 45, then
  // rotated and moved, the same order as in the script text.
  Matrix4D expected = MatrixOf(line);
  expected.PostMultiplyRotationZ(45);
  expected.PostMultiplyScale(2, 1, 1);
  expected.PostMultiplyRotationZ(-45);
  ExpectNear(MatrixOf(solid), expected);
}

TEST(SolidTransformTest, SetMatrixReproducesAffineMatrices) {
  struct Case {
    Vector3D Translation, Rotation, Scale, Axis;
  };
  // The scales cover a unit scale, three different factors, equal factors, where no axis is
  // preferred, one negative factor, whose product -6 means a mirroring, and two negative factors,
  // whose product 24 does not.
  const std::vector<Case> cases = {
      {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
      {{1, 2, 3}, {10, 20, 30}, {2, 3, 4}, {0, 0, 0}},
      {{-4, 0, 9}, {-30, 60, 100}, {2, 0.5, 7}, {15, -25, 35}},
      {{0, 0, 0}, {0, 0, 0}, {-1, 2, 3}, {40, 0, 0}},
      {{5, 5, 5}, {90, 0, 0}, {-2, -3, 4}, {0, 30, 0}},
      {{0, 1, 0}, {0, 0, 0}, {3, 3, 3}, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Scale[0] << " " << c.Scale[1] << " " << c.Scale[2]);
    PSolidTransform source("", Geometric);
    Set(source.Translation(), c.Translation);
    Set(source.Rotation(), c.Rotation);
    Set(source.Scaling(), c.Scale);
    Set(source.RotateAxis(), c.Axis);
    const Matrix4D m = MatrixOf(source);

    PSolidTransform solid("", Geometric);
    solid.SetMatrix(m, -1);
    // Matrices are compared rather than parameters, because different parameters can describe the
    // same matrix: two negative scales, for example, can be exchanged for a half turn.
    ExpectNear(MatrixOf(solid), m);
    // Setting the parameters back from their own matrix changes nothing.
    PSolidTransform again(solid);
    again.SetMatrix(m, -1);
    ExpectNear(MatrixOf(again), m);
    ExpectNear(again.Scaling().Values(-1), solid.Scaling().Values(-1));
  }
}

TEST(SolidTransformTest, SetMatrixKeepsTheCurrentScaleOrderAndSigns) {
  {
    PSolidTransform solid("", Geometric);
    solid.SetMatrix(Diagonal(1, 2, 3), -1);
    ExpectNear(solid.Scaling().Values(-1), Vector3D(1, 2, 3));
    ExpectNear(solid.RotateAxis().Values(-1), Vector3D(0, 0, 0), 1e-7);
    ExpectNear(solid.Rotation().Values(-1), Vector3D(0, 0, 0), 1e-7);
  }
  {
    PSolidTransform solid("", Geometric);
    // The scale already held, largest factor first, decides how the new factors are assigned. The
    // matrix has 3 along z, so 3 becomes the first factor and the axes turn to bring the first one
    // onto z.
    Set(solid.Scaling(), {3, 2, 1});
    solid.SetMatrix(Diagonal(1, 2, 3), -1);
    ExpectNear(solid.Scaling().Values(-1), Vector3D(3, 2, 1));
    ExpectNear(MatrixOf(solid), Diagonal(1, 2, 3));
    // The frame's first axis lies along z and its third along x, up to their signs.
    Matrix4D axes(1.0);
    const Vector3D a = solid.RotateAxis().Values(-1);
    // Multiplying z, then y, then x on the right rebuilds the turn of the scaling axes. Column 0
    // is then the direction of the first axis, so axes[2][0] is its z component. Its sign is free,
    // since scaling along a direction and along its opposite is the same.
    axes.PostMultiplyRotationZ(a[2]);
    axes.PostMultiplyRotationY(a[1]);
    axes.PostMultiplyRotationX(a[0]);
    EXPECT_NEAR(std::fabs(axes[2][0]), 1, 1e-9);
    EXPECT_NEAR(std::fabs(axes[0][2]), 1, 1e-9);
  }
  {
    PSolidTransform solid("", Geometric);
    // Two negative entries give a determinant of +1, so no mirroring is needed. The positive signs
    // held before are kept and a half turn about z goes into the rotation.
    solid.SetMatrix(Diagonal(-1, -1, 1), -1);
    ExpectNear(solid.Scaling().Values(-1), Vector3D(1, 1, 1));
    ExpectNear(MatrixOf(solid), Diagonal(-1, -1, 1));
    Matrix4D rotation(1.0);
    solid.Rotation().LoadMatrix(rotation, -1);
    ExpectNear(rotation, Diagonal(-1, -1, 1));
  }
  {
    PSolidTransform solid("", Geometric);
    // Here the held signs are negative and stay so, although the matrix is the identity. The
    // rotation has to make up for them with a half turn: diagonal (-1, -1, 1) times itself is the
    // identity.
    Set(solid.Scaling(), {-1, -1, 1});
    solid.SetMatrix(Matrix4D(1.0), -1);
    ExpectNear(solid.Scaling().Values(-1), Vector3D(-1, -1, 1));
    ExpectNear(MatrixOf(solid), Matrix4D(1.0));
    Matrix4D rotation(1.0);
    solid.Rotation().LoadMatrix(rotation, -1);
    ExpectNear(rotation, Diagonal(-1, -1, 1));
  }
  {
    PSolidTransform solid("", Geometric);
    // A determinant of -1 cannot be reached with the three positive signs held so far, so all
    // three are flipped rather than the one along x. What is left is a half turn about x: diagonal
    // (1, -1, -1) times (-1, -1, -1) gives (-1, 1, 1).
    solid.SetMatrix(Diagonal(-1, 1, 1), -1);
    ExpectNear(solid.Scaling().Values(-1), Vector3D(-1, -1, -1));
    ExpectNear(MatrixOf(solid), Diagonal(-1, 1, 1));
    Matrix4D rotation(1.0);
    solid.Rotation().LoadMatrix(rotation, -1);
    ExpectNear(rotation, Diagonal(1, -1, -1));
  }
}

TEST(SolidTransformTest, SetMatrixOfNotANumberFailsTheCheck) {
  PSolidTransform solid("", Geometric);
  Matrix4D m(1.0);
  m.PostMultiplyTranslate(1, 2, 3);
  // The NaN goes in after the translation, because multiplying by a translation afterwards would
  // spread it into the last column and spoil the final comparison.
  m[0][0] = std::numeric_limits<double>::quiet_NaN();
  const std::string text = FailureText([&] { solid.SetMatrix(m, -1); });
  // rfind with position 0 asks whether the text begins with the prefix. A comparison with NaN is
  // false, so a check of the form Det()>=0 fails, and the test accepts either of two such checks
  // as the first to do so.
  EXPECT_TRUE(text.rfind(CheckPrefix("V.Det()>=0", "RVLSolidTransform"), 0) == 0 ||
              text.rfind(CheckPrefix("Q.Det()>=0", "RVLSolidTransform"), 0) == 0)
      << text;
  // The translation was set before the check.
  ExpectNear(solid.Translation().Values(-1), Vector3D(1, 2, 3), 0.0);
}

TEST(SolidTransformTest, OpenGLMatrixEqualsTheTransformsMatrix) {
  // The context comes first because the OpenGL calls below need a current one, and it lives until
  // the end of the test.
  Testing::POffscreenContext context;
  PSolidTransform solid("", Geometric);
  Set(solid.Translation(), {4, 5, -6});
  Set(solid.Rotation(), {10, -20, 30});
  Set(solid.Scaling(), {2, -0.5, 3});
  Set(solid.RotateAxis(), {15, 25, -35});
  glMatrixMode(GL_MODELVIEW);
  // Starting the model-view matrix at the identity leaves nothing in it but what LoadTransform
  // multiplies on.
  glLoadIdentity();
  bool mirrored = false;
  solid.LoadTransform(mirrored, -1);
  // One of the three scales is negative, so the flag must turn from false to true.
  EXPECT_TRUE(mirrored);
  const Matrix4D expected = MatrixOf(solid);
  const auto gl = Testing::POffscreenContext::ModelViewMatrix();
  // OpenGL stores its matrix by columns, so row i, column j is at j * 4 + i: the x translation 4
  // is gl[12] and expected[0][3].
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(gl[j * 4 + i], expected[i][j], 1e-5) << i << "," << j;
}

TEST(SolidTransformTest, OddNegativeScalesMirror) {
  const std::vector<std::pair<Vector3D, bool>> cases = {
      {{1, 1, 1}, false}, {{-1, 1, 1}, true}, {{-1, -1, 1}, false}, {{-1, -1, -1}, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first[0] << c.first[1] << c.first[2]);
    PSolidTransform solid("", Geometric);
    Set(solid.Scaling(), c.first);
    Testing::POffscreenContext context;
    // The flag is flipped by an odd number of negative scales and left alone by an even one, not
    // overwritten. Starting from true as well shows this: a scale of {-1, 1, 1} must bring it back
    // to false, so that nested mirrorings cancel.
    for (bool start : {false, true}) {
      bool mirrored = start;
      solid.LoadTransform(mirrored, -1);
      EXPECT_EQ(mirrored, start != c.second);
    }
  }
}

TEST(SolidTransformTest, ChunkHoldsScaleBeforeItsAxis) {
  PSolidTransform solid("", Geometric);
  Set(solid.Translation(), {1, 2, 3});
  Set(solid.Rotation(), {4, 5, 6});
  Set(solid.Scaling(), {7, 8, 9});
  Set(solid.RotateAxis(), {10, 11, 12});
  std::string body;
  // The parameters carry the same identifier, so their position alone tells them apart, and the
  // values 1 to 12 reveal any swap. Twelve pieces of 20 bytes make 240, and the outer length is
  // 244 with the end marker.
  for (int i = 1; i <= 12; ++i)
    body += FloatChunk(i);
  const std::string chunk = Le<std::uint32_t>(0x30190000) +
                            Le<std::uint32_t>(std::uint32_t(body.size() + 4)) + body +
                            Le<std::uint32_t>(0xFFFFFFFF);
  EXPECT_EQ(SaveChunk(solid), chunk);

  PSolidTransform loaded("", Geometric);
  LoadChunk(chunk, loaded, 10200);
  ExpectNear(loaded.Scaling().Values(-1), Vector3D(7, 8, 9), 0.0);
  ExpectNear(loaded.RotateAxis().Values(-1), Vector3D(10, 11, 12), 0.0);
  EXPECT_EQ(SaveChunk(loaded), chunk);

  const PSolidTransform copy(solid);
  EXPECT_EQ(SaveChunk(copy), chunk);
  // The comparison is exact and 1.0e-6 as a double is a different number, hence the float literal.
  EXPECT_EQ(copy.Epsilon(), 1.0e-6f);
}

// The twelve parameters in the chunk's order: translation, rotation, scale, rotate-scale axis.
std::vector<PFloatParameter *> TwelveParameters(PSolidTransform &T) {
  // The pointers still belong to T. Collecting them asks T for its parameters and so makes them,
  // which rules this out for a transform that is meant to stay unmade. The casts give the braced
  // list the single element type that the loop needs.
  std::vector<PFloatParameter *> All;
  for (PTransform::PCustomParameters *Triple :
       {static_cast<PTransform::PCustomParameters *>(&T.Translation()),
        static_cast<PTransform::PCustomParameters *>(&T.Rotation()),
        static_cast<PTransform::PCustomParameters *>(&T.Scaling()),
        static_cast<PTransform::PCustomParameters *>(&T.RotateAxis())})
    for (PFloatParameter *P : {Triple->X(), Triple->Y(), Triple->Z()})
      All.push_back(P);
  return All;
}

// The parameters without a track are written in one piece; one with a track is written in its
// place as its own chunk says, its track inside, whichever of the twelve it is.
TEST(SolidTransformTest, ChunkHoldsAKeyedParameterInItsPlace) {
  RegisterTrackFactories();
  // One parameter from each triple: translation x, rotation y, scale z and axis z, which include
  // the first and the last of the twelve.
  for (const int Keyed : {0, 4, 8, 11}) {
    SCOPED_TRACE("keyed parameter " + std::to_string(Keyed));
    PSolidTransform Solid("", Geometric);
    const std::vector<PFloatParameter *> All = TwelveParameters(Solid);
    for (int i = 0; i < 12; ++i)
      All[static_cast<std::size_t>(i)]->SetValue(i + 1, -1);
    AnimateKeys(*All[static_cast<std::size_t>(Keyed)], new PFloatTrack(TrackInfo()),
                {{0, 1.0}, {10, 9.0}});
    std::string Body;
    // The keyed parameter's own chunk is longer than the plain 20 bytes, so the outer length is
    // taken from the finished body instead of being a constant.
    for (int i = 0; i < 12; ++i)
      Body += i == Keyed ? SaveChunk(*All[static_cast<std::size_t>(i)]) : FloatChunk(i + 1);
    EXPECT_EQ(SaveChunk(Solid), Le<std::uint32_t>(0x30190000) +
                                    Le<std::uint32_t>(std::uint32_t(Body.size() + 4)) + Body +
                                    Le<std::uint32_t>(0xFFFFFFFF));
  }
}

// A transform made by the thousand keeps its parameters unmade until one is asked for: each case
// does the same to a transform left so and to one whose parameters were asked for at once (as
// every transform was once made), and the two must read, save, script and evaluate alike.
struct PLazyCase {
  const char *Name;
  // Runs once on each of the two transforms, so it must do the same both times and keep nothing
  // between the calls.
  std::function<void(PSolidTransform &)> Act;
  // Whether the untouched transform holds made parameters after the case; unset where either
  // answer is right.
  std::optional<bool> Made;
};

Matrix4D Moved(double x, double y, double z) {
  Matrix4D m(1.0);
  m.PostMultiplyTranslate(x, y, z);
  return m;
}

// The chunk of a transform moved by (1, 2, 3), with a track of two keys on its x when Keyed.
std::string MovedChunk(bool Keyed) {
  PSolidTransform source("", Geometric);
  Set(source.Translation(), {1, 2, 3});
  if (Keyed)
    AnimateKeys(*source.Translation().X(), new PFloatTrack(TrackInfo()), {{0, 1.0}, {10, 9.0}});
  return SaveChunk(source);
}

// This makes the parameters of T as a side effect, so the test below asks it about the transform
// that is already made and never about the other.
bool HoldsTrack(PSolidTransform &T) {
  for (PFloatParameter *P : TwelveParameters(T))
    if (P->Track() != nullptr)
      return true;
  return false;
}

// The value to the bit.
std::string Exactly(double V) {
  // Hexadecimal notation loses no bits and shows the sign of zero, where -0.0 prints as -0x0p+0.
  // The longest double needs 24 characters, so 40 is enough.
  char Text[40];
  std::snprintf(Text, sizeof Text, "%a", V);
  return Text;
}

// The chunk of a transform turned, scaled along turned axes (one factor 0, which reads as the
// smallest scale) and moved.
std::string TurnedChunk() {
  PSolidTransform source("", Geometric);
  Set(source.Translation(), {1, 2, 3});
  Set(source.Rotation(), {10, -0.0, 30});
  Set(source.Scaling(), {2, -0.5, 1});
  Set(source.RotateAxis(), {0, 45, 0});
  // The z factor was 1 just before, so by the rule for zero scales it now reads as +1e-6.
  source.Scaling().Z()->SetValue(0.0, -1);
  return SaveChunk(source);
}

std::string LazyFigures(const PSolidTransform &T) {
  std::string Text;
  // Frame 5 lies between the keys at 0 and 10 that the cases use, so a track takes part in the
  // result, while -1 is the frame the plain values were set with.
  for (const int Frame : {-1, 5}) {
    PPovStream Stream;
    Stream.Precision(9);
    Stream.Frame = Frame;
    T.ExportPov(Stream);
    T.ExportPovInverse(Stream);
    Text += Stream.Text();
    Matrix4D M(1.0), Inverse(1.0);
    T.LoadMatrix(M, Frame);
    T.LoadInverseMatrix(Inverse, Frame);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        Text += " " + Exactly(M[i][j]) + "/" + Exactly(Inverse[i][j]);
    Text += T.IsIdentity(Frame) ? " identity\n" : " moved\n";
  }
  return Text;
}

TEST(SolidTransformTest, UnmadeParametersReadAsMadeOnes) {
  RegisterTrackFactories();
  const PLazyCase Cases[] = {
      {"untouched", [](PSolidTransform &) {}, false},
      {"translation set, one value beyond the bounds",
       [](PSolidTransform &T) {
         T.SetTranslation({1.5, -0.0, 3e8}, -1);
       },
       false},
      {"set from a translation's matrix",
       [](PSolidTransform &T) { T.SetMatrix(Moved(4, 5, 6), -1); }, std::nullopt},
      {"set from a turning matrix",
       [](PSolidTransform &T) {
         // The scales multiply to -24, so the split of this matrix also has to deal with a
         // mirroring.
         Matrix4D m = Moved(1, 0, 0);
         m.PostMultiplyRotationY(30);
         m.PostMultiplyScale(2, 3, -4);
         T.SetMatrix(m, -1);
       },
       false},
      // Kept values within the tolerance of no move, and a scale alone: read as identity or not
      // without a lent transform.
      {"set from a matrix that moves less than the tolerance",
       [](PSolidTransform &T) { T.SetMatrix(Moved(5e-7, 0, -5e-7), -1); }, std::nullopt},
      {"set from a matrix that scales less than the tolerance",
       [](PSolidTransform &T) {
         Matrix4D m(1.0);
         m.PostMultiplyScale(1 + 5e-7, 1, 1 - 5e-7);
         T.SetMatrix(m, -1);
       },
       std::nullopt},
      {"set from a matrix that scales alone",
       [](PSolidTransform &T) {
         Matrix4D m(1.0);
         m.PostMultiplyScale(2, 2, 2);
         T.SetMatrix(m, -1);
       },
       std::nullopt},
      {"loaded from a moved transform's chunk",
       [](PSolidTransform &T) { LoadChunk(MovedChunk(false), T, 10200); }, false},
      {"loaded from a turned and scaled transform's chunk",
       [](PSolidTransform &T) { LoadChunk(TurnedChunk(), T, 10200); }, false},
      {"loaded from a keyed transform's chunk",
       [](PSolidTransform &T) { LoadChunk(MovedChunk(true), T, 10200); }, true},
      {"keyed",
       [](PSolidTransform &T) {
         // The translation is set while the parameters are unmade. Asking for the rotation then
         // makes them, and the 2 must be carried over.
         T.SetTranslation({2, 0, 0}, -1);
         AnimateKeys(*T.Rotation().Y(), new PFloatTrack(TrackInfo()), {{0, 0.0}, {10, 90.0}});
       },
       true},
      {"scale asked for", [](PSolidTransform &T) { T.Scaling(); }, true},
      {"edited, then undone",
       [](PSolidTransform &T) {
         // Putting the old value back does not unmake the parameters, so the case expects them to
         // be made although nothing differs from an untouched transform.
         PFloatParameter &Angle = *T.Rotation().Z();
         const double Before = Angle.StoredValue();
         Angle.SetValue(30.0, -1);
         Angle.SetValue(Before, -1);
       },
       true},
      {"a parameter held, then set from a matrix and loaded",
       [](PSolidTransform &T) {
         // Code outside may hold a pointer to a parameter. Setting a matrix and loading a chunk
         // must therefore write into the existing parameters, giving y first 8 and then 2, and
         // must not replace them.
         PFloatParameter *const Held = T.Translation().Y();
         T.SetMatrix(Moved(7, 8, 9), -1);
         EXPECT_EQ(Held->Value(-1), 8.0);
         LoadChunk(MovedChunk(false), T, 10200);
         EXPECT_EQ(Held->Value(-1), 2.0);
         EXPECT_EQ(Held, T.Translation().Y());
       },
       true},
  };
  for (const PLazyCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    PSolidTransform Lazy("", Geometric);
    PSolidTransform Made("", Geometric);
    // Asking for one triple makes all the parameters, before the case acts.
    Made.Translation();
    Case.Act(Lazy);
    Case.Act(Made);
    // This tests whether an answer is given at all, not whether it is true; the answer itself is
    // read through the star. It has to come before anything below asks Lazy for a parameter.
    if (Case.Made) {
      EXPECT_EQ(Lazy.ParametersMade(), *Case.Made);
    }
    EXPECT_EQ(SaveChunk(Lazy), SaveChunk(Made));
    EXPECT_EQ(LazyFigures(Lazy), LazyFigures(Made));
    // Comparing plain values asks for no parameters.
    const bool WasMade = Lazy.ParametersMade();
    const PSolidTransform Fresh("", Geometric);
    // A track on either side rules out a plain match. Against the new transform the values must
    // agree as well, which the equality of the two saved chunks stands for.
    EXPECT_EQ(Lazy.HoldsPlainlyAs(Made), !HoldsTrack(Made));
    EXPECT_EQ(Lazy.HoldsPlainlyAs(Fresh), !HoldsTrack(Made) && SaveChunk(Made) == SaveChunk(Fresh));
    EXPECT_EQ(Lazy.ParametersMade(), WasMade);

    // A copy makes its parameters only for a track.
    const PSolidTransform Copy(Lazy);
    // Even when Lazy's parameters are made, as after an edit that was undone, the copy holds plain
    // values unless there is a track to carry.
    EXPECT_EQ(Copy.ParametersMade(), HoldsTrack(Made));
    EXPECT_EQ(SaveChunk(Copy), SaveChunk(Made));
    EXPECT_EQ(LazyFigures(Copy), LazyFigures(Made));

    // Asking for the parameters makes them with the values and tracks the transform held.
    PTransform::PCustomParameters *LazyTriples[] = {&Lazy.Translation(), &Lazy.Rotation(),
                                                    &Lazy.Scaling(), &Lazy.RotateAxis()};
    PTransform::PCustomParameters *MadeTriples[] = {&Made.Translation(), &Made.Rotation(),
                                                    &Made.Scaling(), &Made.RotateAxis()};
    EXPECT_TRUE(Lazy.ParametersMade());
    for (int i = 0; i < 4; ++i)
      for (const int Frame : {-1, 5}) {
        const Vector3D Read = LazyTriples[i]->Values(Frame), Wanted = MadeTriples[i]->Values(Frame);
        // The signs are compared on their own because the check below takes -0.0 and 0.0 as equal.
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(std::signbit(Read[k]), std::signbit(Wanted[k]));
        ExpectNear(Read, Wanted, 0.0);
        EXPECT_EQ(LazyTriples[i]->X()->Interface().Caption(),
                  MadeTriples[i]->X()->Interface().Caption());
        EXPECT_EQ(LazyTriples[i]->Z()->Track() != nullptr, MadeTriples[i]->Z()->Track() != nullptr);
      }
    // Asking again must return the same object, so references taken earlier stay good. The
    // comparisons that follow repeat the earlier ones now that Lazy is made too.
    EXPECT_EQ(&Lazy.Translation(), LazyTriples[0]);
    EXPECT_EQ(SaveChunk(Lazy), SaveChunk(Made));
    EXPECT_EQ(LazyFigures(Lazy), LazyFigures(Made));
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
