/*
 * Checks three transforms, a move, a turn and a turn followed by a move, in the forms they are put
 * out: script text, a Matrix4D, the OpenGL matrix and saved chunks. The tests set the x, y and z
 * parameters, ask for one form and compare it with literal text, known points or another form of
 * the same transform. Frame -1 stands for the static value; other frames read a track if the
 * parameter has one. A track is attached to its parameter first, then given a sequence, and only
 * then are keys set.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector4D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
constexpr PParameter::Parameter_Kind GeometricKind = PParameter::PInterface::pkGeometric;

void Set(PTransform::PCustomParameters &triple, double x, double y, double z, int frame = -1) {
  triple.X()->SetValue(x, frame);
  triple.Y()->SetValue(y, frame);
  triple.Z()->SetValue(z, frame);
}

// The script is collected in a fresh stream on each call, so no text carries over between checks.
// An indent level of 2 puts four spaces before each line.
std::string TransformScript(const std::function<void(PPovStream &)> &write, unsigned precision = 3,
                            int indentLevel = 0) {
  PPovStream stream;
  stream.Precision(precision);
  stream.IndentLevel = indentLevel;
  write(stream);
  return stream.Text();
}

// The fourth coordinate is 1 so that the translation column counts; with 0 only the rotation would
// show. No division by w follows, which is enough for matrices made of moves, turns and scales.
Vector3D Apply(const Matrix4D &m, double x, double y, double z) {
  const Vector4D p = m * Vector4D(x, y, z, 1.0);
  return Vector3D(p[0], p[1], p[2]);
}

void ExpectTransformNear(const Matrix4D &a, const Matrix4D &b, double tolerance = 1e-9) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(a[i][j], b[i][j], tolerance) << "element " << i << "," << j;
}

void ExpectTransformNear(const Vector3D &a, const Vector3D &b, double tolerance = 1e-9) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// The stored size of 12 is the eight bytes of the double plus the four of the end marker.
std::string FloatParameterChunk(double value) {
  return Le<std::uint32_t>(idFloatParameter) + Le<std::uint32_t>(12) + Le<double>(value) +
         Le<std::uint32_t>(0xFFFFFFFF);
}

// The size covers the body and the end marker but not the identifier or the size field itself.
// Three float parameters of 20 bytes each make a body of 60, so 64 is written.
std::string TransformChunk(std::uint32_t id, const std::string &body) {
  return Le<std::uint32_t>(id) + Le<std::uint32_t>(std::uint32_t(body.size() + 4)) + body +
         Le<std::uint32_t>(0xFFFFFFFF);
}

TEST(TransformTest, NewTransformsDoNothing) {
  PPointTransform point("", GeometricKind);
  PLineTransform line("", GeometricKind);
  POrbitTransform orbit("", GeometricKind);
  for (PTransform *transform : std::vector<PTransform *>{&point, &line, &orbit}) {
    SCOPED_TRACE(transform->Identifier());
    EXPECT_TRUE(transform->IsIdentity(-1));
    EXPECT_TRUE(transform->IsIdentity(25));
    EXPECT_EQ(TransformScript([&](PPovStream &s) { transform->ExportPov(s); }), "");
    EXPECT_EQ(TransformScript([&](PPovStream &s) { transform->ExportPovInverse(s); }), "");
    // Starting from a moved matrix rather than the identity shows that a do-nothing transform
    // leaves earlier content alone instead of resetting it.
    Matrix4D m(1.0);
    m.PostMultiplyTranslate(1, 2, 3);
    const Matrix4D before = m;
    transform->LoadMatrix(m, 0);
    transform->LoadInverseMatrix(m, 0);
    ExpectTransformNear(m, before, 0.0);
  }
  EXPECT_EQ(point.Identifier(), 0x30170000u);
  EXPECT_EQ(line.Identifier(), 0x30180000u);
  EXPECT_EQ(orbit.Identifier(), 0x30480000u);
}

// A caption is the prefix, the triple's name and the axis run together. The prefix brings its own
// dot, and an empty one leaves just orbit.z.
TEST(TransformTest, ParametersAreNamedAfterThePrefixAndShareTheKind) {
  PLineTransform line("texture_axis.", PParameter::PInterface::pkTexture);
  POrbitTransform orbit("", GeometricKind);
  const std::vector<std::pair<const PFloatParameter *, std::string>> names = {
      {line.Translation().X(), "texture_axis.translate.x"},
      {line.Translation().Z(), "texture_axis.translate.z"},
      {line.Rotation().X(), "texture_axis.rotate.x"},
      {line.Rotation().Y(), "texture_axis.rotate.y"},
      {orbit.Orbit().Z(), "orbit.z"},
  };
  for (const auto &entry : names) {
    SCOPED_TRACE(entry.second);
    auto &parameter = const_cast<PFloatParameter &>(*entry.first);
    EXPECT_EQ(parameter.Interface().Caption(), entry.second);
    EXPECT_EQ(parameter.Value(-1), 0.0);
  }
  EXPECT_EQ(const_cast<PFloatParameter *>(line.Rotation().Z())->Interface().ParameterKind(),
            PParameter::PInterface::pkTexture);
  EXPECT_EQ(const_cast<PFloatParameter *>(orbit.Orbit().X())->Interface().ParameterKind(),
            GeometricKind);
}

TEST(TransformTest, ScriptText) {
  struct Case {
    const char *Name;
    Vector3D Translation, Rotation;
    unsigned Precision;
    int Indent;
    const char *Forward, *Inverse;
  };
  // Forward text turns and then moves, so the inverse moves back first and then turns back.
  // Inverse turns are split into one line per non-zero angle in the order z, y, x, because turning
  // back must run in reverse: 10, -20, 30.5 becomes -30.5, 20, -10. The unused axes are written as
  // a plain 0.0 whatever the precision. The two z moves 5e-7 and 2e-6 lie on either side of the
  // limit under which nothing is written.
  const std::vector<Case> cases = {
      {"translation and rotation",
       {1, 2, 3},
       {0, 90, 0},
       3,
       0,
       "rotate    <0.000,90.000,0.000>\ntranslate <1.000,2.000,3.000>\n",
       "translate <-1.000,-2.000,-3.000>\nrotate    <0.0,-90.000,0.0>\n"},
      {"below the tolerance", {0, 0, 5e-7}, {0, 0, 0}, 3, 0, "", ""},
      {"just above the tolerance",
       {0, 0, 2e-6},
       {0, 0, 0},
       6,
       0,
       "translate <0.000000,0.000000,0.000002>\n",
       "translate <-0.000000,-0.000000,-0.000002>\n"},
      {"one angle",
       {0, 0, 0},
       {0, 0, 30},
       3,
       0,
       "rotate    <0.000,0.000,30.000>\n",
       "rotate    <0.0,0.0,-30.000>\n"},
      {"three angles, indented",
       {0, 0, 0},
       {10, -20, 30.5},
       2,
       2,
       "    rotate    <10.00,-20.00,30.50>\n",
       "    rotate    <0.0,0.0,-30.50>\n    rotate    <0.0,20.00,0.0>\n"
       "    rotate    <-10.00,0.0,0.0>\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    PLineTransform line("", GeometricKind);
    Set(line.Translation(), c.Translation[0], c.Translation[1], c.Translation[2]);
    Set(line.Rotation(), c.Rotation[0], c.Rotation[1], c.Rotation[2]);
    EXPECT_EQ(TransformScript([&](PPovStream &s) { line.ExportPov(s); }, c.Precision, c.Indent),
              c.Forward);
    EXPECT_EQ(
        TransformScript([&](PPovStream &s) { line.ExportPovInverse(s); }, c.Precision, c.Indent),
        c.Inverse);
    // The identity test must agree with the exporter: in these cases a transform counts as
    // identity exactly when its forward script is empty.
    EXPECT_EQ(line.IsIdentity(-1), std::string(c.Forward).empty());
  }

  PPointTransform point("", GeometricKind);
  Set(point.Translation(), 1, 2, 3);
  EXPECT_EQ(TransformScript([&](PPovStream &s) { point.ExportPov(s); }),
            "translate <1.000,2.000,3.000>\n");
  EXPECT_EQ(TransformScript([&](PPovStream &s) { point.ExportPovInverse(s); }),
            "translate <-1.000,-2.000,-3.000>\n");
  POrbitTransform orbit("", GeometricKind);
  Set(orbit.Orbit(), 45, 0, 0);
  EXPECT_EQ(TransformScript([&](PPovStream &s) { orbit.ExportPov(s); }),
            "rotate    <45.000,0.000,0.000>\n");
  EXPECT_EQ(TransformScript([&](PPovStream &s) { orbit.ExportPovInverse(s); }),
            "rotate    <-45.000,0.0,0.0>\n");
  EXPECT_FALSE(orbit.IsIdentity(-1));
}

// Only x has a track. At frame 10 it reads 10 and the script shows it, while at frame 0 the value
// is 0 and the transform is an identity, so the answer depends on the frame asked for.
TEST(TransformTest, ScriptUsesTheStreamsFrame) {
  RegisterTrackFactories();
  PPointTransform point("", GeometricKind);
  auto *track = new PFloatTrack(TrackInfo());
  point.Translation().X()->SetTrack(track);
  track->SetSequence(new PFloatSequence());
  point.Translation().X()->SetValue(0.0, 0);
  point.Translation().X()->SetValue(10.0, 10);
  PPovStream stream;
  stream.Frame = 10;
  point.ExportPov(stream);
  EXPECT_EQ(stream.Text(), "translate <10.000,0.000,0.000>\n");
  EXPECT_TRUE(point.IsIdentity(0));
  EXPECT_FALSE(point.IsIdentity(10));
}

TEST(TransformTest, MatricesMoveAndTurnPoints) {
  PLineTransform line("", GeometricKind);
  Set(line.Translation(), 1, 2, 3);
  Set(line.Rotation(), 0, 90, 0);
  Matrix4D m(1.0);
  line.LoadMatrix(m, -1);
  // Turned about y first (x goes to -z), then moved.
  ExpectTransformNear(Apply(m, 1, 0, 0), Vector3D(1, 2, 2));

  // The rotation is applied about x, then y, then z.
  POrbitTransform orbit("", GeometricKind);
  // Two turns that do not commute fix the order. The point (0,1,0) goes to (0,0,1) about x and
  // stays there about z; with z first it would end at (-1,0,0).
  Set(orbit.Orbit(), 90, 0, 90);
  Matrix4D r(1.0);
  orbit.LoadMatrix(r, -1);
  ExpectTransformNear(Apply(r, 0, 1, 0), Vector3D(0, 0, 1));
  ExpectTransformNear(Apply(r, 1, 0, 0), Vector3D(0, 1, 0));

  PPointTransform point("", GeometricKind);
  Set(point.Translation(), -4, 5, 0.5);
  Matrix4D t(1.0);
  point.LoadMatrix(t, -1);
  ExpectTransformNear(Apply(t, 1, 1, 1), Vector3D(-3, 6, 1.5));
}

TEST(TransformTest, InverseMatricesUndoTheTransforms) {
  const std::vector<std::pair<Vector3D, Vector3D>> sets = {
      {{0, 0, 0}, {0, 0, 0}},      {{1, 2, 3}, {0, 90, 0}},       {{-5, 0.5, 7}, {30, 45, 60}},
      {{0, 0, 0}, {-170, 80, 10}}, {{100, -200, 3}, {0, 0, 179}},
  };
  for (const auto &set : sets) {
    SCOPED_TRACE(::testing::Message() << set.second[0] << " " << set.second[1]);
    PLineTransform line("", GeometricKind);
    Set(line.Translation(), set.first[0], set.first[1], set.first[2]);
    Set(line.Rotation(), set.second[0], set.second[1], set.second[2]);
    POrbitTransform orbit("", GeometricKind);
    Set(orbit.Orbit(), set.second[0], set.second[1], set.second[2]);
    for (PTransform *transform : std::vector<PTransform *>{&line, &orbit}) {
      Matrix4D m(1.0);
      transform->LoadMatrix(m, -1);
      // Both calls multiply onto the matrix passed in, so the transform followed by its inverse
      // must give the identity again. The matrix is not cleared in between.
      transform->LoadInverseMatrix(m, -1);
      ExpectTransformNear(m, Matrix4D(1.0));
    }
  }
}

TEST(TransformTest, SetMatrixReproducesRotationAndTranslation) {
  // The second set turns y by 90 degrees, where the x and z turns share one axis and many angle
  // pairs give the same matrix. There the expected answer is the pair with both at 0.
  const std::vector<std::pair<Vector3D, Vector3D>> sets = {
      {{1, 2, 3}, {0, 0, 0}},      {{1, 2, 3}, {0, 90, 0}},    {{-5, 0.5, 7}, {30, 45, 60}},
      {{0, 0, 0}, {-170, 80, 10}}, {{10, 0, -3}, {0, 0, 179}}, {{0, 1, 0}, {45, -45, 120}},
  };
  for (const auto &set : sets) {
    SCOPED_TRACE(::testing::Message()
                 << set.second[0] << " " << set.second[1] << " " << set.second[2]);
    PLineTransform source("", GeometricKind);
    Set(source.Translation(), set.first[0], set.first[1], set.first[2]);
    Set(source.Rotation(), set.second[0], set.second[1], set.second[2]);
    Matrix4D m(1.0);
    source.LoadMatrix(m, -1);

    PLineTransform line("", GeometricKind);
    line.SetMatrix(m, -1);
    Matrix4D back(1.0);
    line.LoadMatrix(back, -1);
    ExpectTransformNear(back, m);
    // Starting from the same angles the nearest solution is the one given.
    ExpectTransformNear(line.Rotation().Values(-1), set.second, 1e-7);

    // The orbit ignores the translation; the point transform keeps only it.
    POrbitTransform orbit("", GeometricKind);
    orbit.SetMatrix(m, -1);
    Matrix4D turned(1.0);
    orbit.LoadMatrix(turned, -1);
    Matrix4D expected(1.0);
    source.Rotation().LoadMatrix(expected, -1);
    ExpectTransformNear(turned, expected);
    PPointTransform point("", GeometricKind);
    point.SetMatrix(m, -1);
    ExpectTransformNear(point.Translation().Values(-1), set.first, 0.0);
  }
}

TEST(TransformTest, SetMatrixDropsScalingAndReflection) {
  Matrix4D m(1.0);
  // Each later factor is multiplied on the right and leaves the translation column as it is, so 4,
  // 5, 6 can be expected exactly.
  m.PostMultiplyTranslate(4, 5, 6);
  m.PostMultiplyRotationZ(30);
  m.PostMultiplyScale(2, 2, 2);
  PLineTransform line("", GeometricKind);
  line.SetMatrix(m, -1);
  ExpectTransformNear(line.Translation().Values(-1), Vector3D(4, 5, 6), 0.0);
  ExpectTransformNear(line.Rotation().Values(-1), Vector3D(0, 0, 30), 1e-7);

  // One negative scale factor makes the determinant -1, which no rotation can have. The angles are
  // therefore left open, and only the determinant of the result, which must be 1, is checked.
  Matrix4D mirror(1.0);
  mirror.PostMultiplyRotationX(20);
  mirror.PostMultiplyScale(1, -1, 1);
  line.SetMatrix(mirror, -1);
  Matrix4D back(1.0);
  line.LoadMatrix(back, -1);
  EXPECT_NEAR(Matrix3D(back).Det(), 1.0, 1e-9);
}

// Setting the matrix at frame 12 goes into the track of z, while the static value at -1 stays 0.
// The x and y parameters have no track.
TEST(TransformTest, SetMatrixAtAnAnimatedParameterSetsAKey) {
  RegisterTrackFactories();
  POrbitTransform orbit("", GeometricKind);
  auto *track = new PFloatTrack(TrackInfo());
  orbit.Orbit().Z()->SetTrack(track);
  track->SetSequence(new PFloatSequence());
  Matrix4D m(1.0);
  m.PostMultiplyRotationZ(40);
  orbit.SetMatrix(m, 12);
  EXPECT_NEAR(orbit.Orbit().Z()->Value(12), 40.0, 1e-9);
  EXPECT_EQ(orbit.Orbit().Z()->Value(-1), 0.0);
}

TEST(TransformTest, CopiesTakeValuesAndTracks) {
  RegisterTrackFactories();
  PLineTransform line("", GeometricKind);
  Set(line.Translation(), 1, 2, 3);
  Set(line.Rotation(), 4, 5, 6);
  auto *track = new PFloatTrack(TrackInfo());
  line.Rotation().Y()->SetTrack(track);
  track->SetSequence(new PFloatSequence());
  // This key lives in the track only; the static y angle stays 5, which is why the copy below is
  // compared with 4, 5, 6 at frame -1.
  line.Rotation().Y()->SetValue(50.0, 3);

  const PLineTransform copy(line);
  ExpectTransformNear(copy.Translation().Values(-1), Vector3D(1, 2, 3), 0.0);
  ExpectTransformNear(copy.Rotation().Values(-1), Vector3D(4, 5, 6), 0.0);
  ASSERT_NE(copy.Rotation().Y()->Track(), nullptr);
  // The copy must have a track of its own. With a shared one, a key set on the copy would change
  // the original.
  EXPECT_NE(copy.Rotation().Y()->Track(), track);
  EXPECT_EQ(copy.Rotation().Y()->Value(3), 50.0);
  EXPECT_EQ(copy.Epsilon(), 1.0e-6f);
  EXPECT_EQ(SaveChunk(copy), SaveChunk(line));
}

TEST(TransformTest, ChunksHoldTheParametersInOrder) {
  PPointTransform point("", GeometricKind);
  Set(point.Translation(), 1, 2, 3);
  EXPECT_EQ(SaveChunk(point),
            TransformChunk(0x30170000, FloatParameterChunk(1) + FloatParameterChunk(2) +
                                           FloatParameterChunk(3)));

  PLineTransform line("", GeometricKind);
  Set(line.Translation(), 1, 2, 3);
  Set(line.Rotation(), 4, 5, 6);
  // Translation comes before rotation and each triple runs x, y, z. Six different values make any
  // swap visible.
  const std::string lineChunk = TransformChunk(
      0x30180000, FloatParameterChunk(1) + FloatParameterChunk(2) + FloatParameterChunk(3) +
                      FloatParameterChunk(4) + FloatParameterChunk(5) + FloatParameterChunk(6));
  EXPECT_EQ(SaveChunk(line), lineChunk);

  POrbitTransform orbit("", GeometricKind);
  Set(orbit.Orbit(), -7, 8, -9);
  EXPECT_EQ(SaveChunk(orbit),
            TransformChunk(0x30480000, FloatParameterChunk(-7) + FloatParameterChunk(8) +
                                           FloatParameterChunk(-9)));

  PLineTransform loaded("", GeometricKind);
  LoadChunk(lineChunk, loaded, 10200);
  ExpectTransformNear(loaded.Translation().Values(-1), Vector3D(1, 2, 3), 0.0);
  ExpectTransformNear(loaded.Rotation().Values(-1), Vector3D(4, 5, 6), 0.0);
  POrbitTransform loadedOrbit("", GeometricKind);
  LoadChunk(SaveChunk(orbit), loadedOrbit, 10200);
  ExpectTransformNear(loadedOrbit.Orbit().Values(-1), Vector3D(-7, 8, -9), 0.0);
}

TEST(TransformTest, TracksSurviveSavingAndLoading) {
  RegisterTrackFactories();
  PLineTransform line("", GeometricKind);
  auto *track = new PFloatTrack(TrackInfo());
  line.Translation().Z()->SetTrack(track);
  track->SetSequence(new PFloatSequence());
  line.Translation().Z()->SetValue(2.0, 0);
  line.Translation().Z()->SetValue(12.0, 10);

  PLineTransform loaded("", GeometricKind);
  LoadChunk(SaveChunk(line), loaded, 10200);
  ASSERT_NE(loaded.Translation().Z()->Track(), nullptr);
  EXPECT_EQ(loaded.Translation().Z()->Value(0), 2.0);
  EXPECT_EQ(loaded.Translation().Z()->Value(10), 12.0);
  EXPECT_EQ(SaveChunk(loaded), SaveChunk(line));
}

TEST(TransformTest, OpenGLMatrixEqualsTheTransformsMatrix) {
  Testing::POffscreenContext context;
  PPointTransform point("", GeometricKind);
  Set(point.Translation(), 1, -2, 3);
  PLineTransform line("", GeometricKind);
  Set(line.Translation(), 4, 5, -6);
  Set(line.Rotation(), 10, -20, 30);
  POrbitTransform orbit("", GeometricKind);
  Set(orbit.Orbit(), 90, 45, -60);
  for (PTransform *transform : std::vector<PTransform *>{&point, &line, &orbit}) {
    SCOPED_TRACE(transform->Identifier());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The offset is there so that a transform which replaced the current matrix, instead of
    // multiplying onto it, would fail.
    glTranslatef(0.5f, 0.0f, 0.0f);
    // Starts as true so that a call resetting the flag is noticed; these transforms contain no
    // reflection and must leave it alone.
    bool mirrored = true;
    transform->LoadTransform(mirrored, -1);
    EXPECT_TRUE(mirrored);
    Matrix4D expected(1.0);
    expected.PostMultiplyTranslate(0.5, 0, 0);
    transform->LoadMatrix(expected, -1);
    const auto gl = Testing::POffscreenContext::ModelViewMatrix();
    // OpenGL keeps matrices column by column, so row i, column j is at j * 4 + i; the x
    // translation, row 0 and column 3, is element 12. The wider tolerance allows for single
    // precision.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(gl[j * 4 + i], expected[i][j], 1e-5) << i << "," << j;
  }
}

} // namespace
} // namespace RVL
