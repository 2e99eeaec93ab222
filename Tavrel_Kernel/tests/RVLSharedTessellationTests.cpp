// The retained preview geometry: a recorded tessellation draws what the same calls in immediate
// mode draw, in every render mode, and the geometry cache shares the geometry of equal values.

#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLGeometryCache.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
// The helpers' own namespace: the tests compile in batches with other files.
namespace SharedTessellationTest {

// The calls of a drawing, sent either to OpenGL or to a tessellation, so that one description
// serves both.
struct PImmediate {
  bool Normals = true;
  void Begin(unsigned int Mode) { glBegin(Mode); }
  void Normal(double x, double y, double z) {
    if (Normals)
      glNormal3d(x, y, z);
  }
  void EdgeFlag(bool Value) { glEdgeFlag(Value ? GL_TRUE : GL_FALSE); }
  void Vertex(double x, double y, double z) { glVertex3d(x, y, z); }
  void End() { glEnd(); }
};

struct PRecorded {
  PSharedTessellation &Made;
  void Begin(unsigned int Mode) { Made.Begin(Mode); }
  void Normal(double x, double y, double z) { Made.Normal(x, y, z); }
  void EdgeFlag(bool Value) { Made.EdgeFlag(Value); }
  void Vertex(double x, double y, double z) { Made.Vertex(x, y, z); }
  void End() { Made.End(); }
};

// A ring of Segments points of radius r at height y, point j at angle 2 pi j / Segments.
template <class Sink> void RingVertex(Sink &S, int j, int Segments, double r, double y) {
  const double a = 2.0 * M_PI * j / Segments;
  S.Normal(std::sin(a), 0.3, std::cos(a));
  S.Vertex(r * std::sin(a), y, r * std::cos(a));
}

// Drawings whose vertices repeat between primitives, with normals that change inside and between
// them, edge flags, and more distinct vertices than 16-bit indices reach. A repeated point is
// made by the same arithmetic, so that it is the same to the bit.
template <class Sink> void FanAndStrips(Sink &S) {
  S.Begin(GL_TRIANGLE_FAN);
  S.Normal(0.0, -1.0, 0.0);
  S.Vertex(0.0, -0.8, 0.0);
  for (int j = 12; j >= 0; --j)
    RingVertex(S, j, 12, 0.6, -0.5);
  S.End();
  for (int k = 0; k < 3; ++k) {
    S.Begin(GL_QUAD_STRIP);
    for (int j = 0; j <= 12; ++j) {
      RingVertex(S, j, 12, 0.6 - 0.1 * (k + 1), -0.5 + 0.3 * (k + 1));
      RingVertex(S, j, 12, 0.6 - 0.1 * k, -0.5 + 0.3 * k);
    }
    S.End();
  }
}

template <class Sink> void OutlinedTriangles(Sink &S) {
  S.Begin(GL_TRIANGLES);
  S.Normal(0.2, 0.1, 1.0);
  for (int t = 0; t < 6; ++t) {
    const double x = -0.8 + 0.3 * t;
    S.EdgeFlag(t % 2 == 0);
    S.Vertex(x, -0.5, 0.1 * t);
    S.EdgeFlag(true);
    S.Vertex(x + 0.25, -0.4, 0.0);
    S.EdgeFlag(t % 3 != 0);
    S.Vertex(x + 0.1, 0.5, -0.1 * t);
  }
  S.End();
  // Quadrangles shaded by four normals, whose split into triangles shows.
  S.Begin(GL_QUADS);
  for (int q = 0; q < 2; ++q) {
    const double y = 0.5 + 0.2 * q;
    S.Normal(-0.8, 0.1, 1.0);
    S.Vertex(-0.7, y, 0.0);
    S.Normal(0.1, -0.9, 1.0);
    S.Vertex(0.6, y, 0.1);
    S.EdgeFlag(q == 0);
    S.Normal(0.9, 0.7, 0.3);
    S.Vertex(0.5, y + 0.15, 0.0);
    S.Normal(-0.2, 0.8, 1.0);
    S.Vertex(-0.6, y + 0.2, -0.1);
    S.EdgeFlag(true);
  }
  S.End();
}

// Every point of a grid of 257 by 256, then strips between its last rows, whose points lie past
// the reach of 16-bit indices.
template <class Sink> void LargeGrid(Sink &S) {
  constexpr int Columns = 257, Rows = 256;
  const auto Point = [&S](int c, int r) {
    const double x = -0.9 + 1.8 * c / (Columns - 1), z = -0.9 + 1.8 * r / (Rows - 1);
    S.Normal(-1.4 * std::cos(7.0 * x) * std::cos(5.0 * z), 1.0, std::sin(7.0 * x));
    S.Vertex(x, 0.2 * std::sin(7.0 * x) * std::cos(5.0 * z), z);
  };
  S.Begin(GL_POINTS);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Columns; ++c)
      Point(c, r);
  S.End();
  for (int r = Rows - 4; r + 1 < Rows; ++r) {
    S.Begin(GL_TRIANGLE_STRIP);
    for (int c = 0; c < Columns; ++c) {
      Point(c, r);
      Point(c, r + 1);
    }
    S.End();
  }
}

// What a drawing leaves: the picture, or the feedback or selection buffer, and the current
// normal and edge flag.
struct PResult {
  std::vector<unsigned char> Pixels;
  std::vector<GLfloat> Feedback;
  std::vector<GLuint> Selection;
  GLfloat Normal[3];
  GLboolean Edge;
};

enum PPass { psLit, psFlat, psUnlitLines, psFeedback, psFeedbackLines, psSelection };

PResult DrawPass(PPass Pass, const std::function<void()> &Draw) {
  const int Size = 64;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glColor3f(0.8f, 0.6f, 0.4f);
  glNormal3f(0.1f, 0.2f, 0.3f);
  glEdgeFlag(GL_TRUE);
  const bool Lines = Pass == psUnlitLines || Pass == psFeedbackLines;
  if (Pass == psLit || Pass == psFlat || Pass == psFeedback)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
  glShadeModel(Pass == psFlat ? GL_FLAT : GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, Lines ? GL_LINE : GL_FILL);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(20.0f, 0.0f, 1.0f, 0.0f);
  PResult Result;
  // Made once: filling a buffer of a million values for each pass costs more than the drawing.
  static std::vector<GLfloat> Feedback(1 << 20);
  if (Pass == psFeedback || Pass == psFeedbackLines) {
    glFeedbackBuffer(static_cast<GLsizei>(Feedback.size()), GL_3D_COLOR, Feedback.data());
    glRenderMode(GL_FEEDBACK);
  } else if (Pass == psSelection) {
    Result.Selection.resize(1 << 12);
    glSelectBuffer(static_cast<GLsizei>(Result.Selection.size()), Result.Selection.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(7);
  }
  Draw();
  glGetFloatv(GL_CURRENT_NORMAL, Result.Normal);
  glGetBooleanv(GL_EDGE_FLAG, &Result.Edge);
  if (Pass == psFeedback || Pass == psFeedbackLines) {
    const GLint Count = glRenderMode(GL_RENDER);
    EXPECT_GE(Count, 0) << "the feedback buffer overflowed";
    Result.Feedback.assign(Feedback.begin(), Feedback.begin() + std::max(Count, 0));
  } else if (Pass == psSelection) {
    const GLint Hits = glRenderMode(GL_RENDER);
    EXPECT_EQ(Hits, 1);
    Result.Selection.resize(4);
  } else {
    glFinish();
    Result.Pixels.resize(Size * Size * 4);
    glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, Result.Pixels.data());
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  return Result;
}

void ExpectSame(const PResult &Immediate, const PResult &Arrays) {
  EXPECT_TRUE(Immediate.Pixels == Arrays.Pixels);
  EXPECT_TRUE(Immediate.Feedback == Arrays.Feedback);
  EXPECT_TRUE(Immediate.Selection == Arrays.Selection);
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(Immediate.Normal[c], Arrays.Normal[c]);
  EXPECT_EQ(Immediate.Edge, Arrays.Edge);
}

} // namespace SharedTessellationTest

using namespace SharedTessellationTest;

// Each drawing, recorded and finished, draws to the bit what its immediate-mode calls draw: lit,
// as outlines (where the edge flags tell), in feedback and in selection; drawn without normals it
// draws what the calls without their normals draw, and leaves the current normal alone.
TEST(SharedTessellation, DrawsWhatImmediateModeDraws) {
  Testing::POffscreenContext Context;
  const struct {
    const char *Label;
    std::function<void(PImmediate &)> Immediate;
    std::function<void(PRecorded &)> Record;
    std::size_t Distinct;
    std::size_t Drawn;
    bool EdgeFlags;
  } Cases[] = {
      {"fan and strips", FanAndStrips<PImmediate>, FanAndStrips<PRecorded>, 1 + 13 * 4, 14 + 78,
       false},
      {"outlined triangles", OutlinedTriangles<PImmediate>, OutlinedTriangles<PRecorded>, 26, 26,
       true},
      {"large grid", LargeGrid<PImmediate>, LargeGrid<PRecorded>, 257 * 256, 257 * 256 + 3 * 514,
       false},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    PSharedTessellation Made;
    PRecorded Recorder{Made};
    Case.Record(Recorder);
    Made.Finish();
    EXPECT_EQ(Made.DistinctCount(), Case.Distinct);
    EXPECT_EQ(Made.VertexCount(), Case.Drawn);
    // The passes of a view (lit smooth and flat, lines without lighting), of feedback and of
    // picking; drawn without normals as a shape draws without lighting, and with them where
    // lighting uses them.
    const struct {
      PPass Pass;
      bool Normals;
    } Passes[] = {{psLit, true},      {psFlat, true},      {psUnlitLines, false},
                  {psFeedback, true}, {psFeedback, false}, {psFeedbackLines, true},
                  {psSelection, true}};
    for (const auto &P : Passes) {
      SCOPED_TRACE(P.Pass);
      SCOPED_TRACE(P.Normals);
      const bool Normals = P.Normals;
      const PPass Pass = P.Pass;
      const PResult Immediate = DrawPass(Pass, [&] {
        PImmediate Calls;
        Calls.Normals = Normals;
        Case.Immediate(Calls);
      });
      const PResult Arrays = DrawPass(Pass, [&] { Made.Draw(Normals); });
      ExpectSame(Immediate, Arrays);
      // Something was drawn. (Mesa's feedback leaves out every edge of a drawing that gives
      // edge flags, in immediate mode too.)
      const bool Drawn = std::any_of(Arrays.Pixels.begin(), Arrays.Pixels.end(),
                                     [](unsigned char c) { return c != 0 && c != 255; }) ||
                         !Arrays.Feedback.empty() || Arrays.Selection.size() == 4;
      EXPECT_TRUE(Drawn || (Pass == psFeedbackLines && Case.EdgeFlags));
    }
  }
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// Small lit drawings take the current colour from an array kept between drawings: drawn one
// after another, larger and smaller, in a colour of their own or in the last one's, each draws
// to the bit what its immediate-mode calls draw in its colour.
TEST(SharedTessellation, EachDrawingInTurnDrawsInItsOwnColour) {
  Testing::POffscreenContext Context;
  PSharedTessellation Fan, Outlined;
  PRecorded ToFan{Fan}, ToOutlined{Outlined};
  FanAndStrips(ToFan);
  OutlinedTriangles(ToOutlined);
  Fan.Finish();
  Outlined.Finish();
  ASSERT_GT(Fan.DistinctCount(), Outlined.DistinctCount());
  const struct {
    const char *Label;
    bool Large;
    GLfloat Red, Green, Blue;
  } Steps[] = {
      {"large, red", true, 0.9f, 0.1f, 0.1f},         {"small, green", false, 0.1f, 0.9f, 0.1f},
      {"large, green again", true, 0.1f, 0.9f, 0.1f}, {"small, blue", false, 0.1f, 0.1f, 0.9f},
      {"small, blue again", false, 0.1f, 0.1f, 0.9f}, {"large, red", true, 0.9f, 0.1f, 0.1f}};
  for (const auto &Step : Steps) {
    SCOPED_TRACE(Step.Label);
    const PResult Immediate = DrawPass(psLit, [&] {
      glColor3f(Step.Red, Step.Green, Step.Blue);
      PImmediate Calls;
      if (Step.Large)
        FanAndStrips(Calls);
      else
        OutlinedTriangles(Calls);
    });
    const PResult Arrays = DrawPass(psLit, [&] {
      glColor3f(Step.Red, Step.Green, Step.Blue);
      (Step.Large ? Fan : Outlined).Draw(true);
    });
    ExpectSame(Immediate, Arrays);
    EXPECT_TRUE(std::any_of(Arrays.Pixels.begin(), Arrays.Pixels.end(),
                            [](unsigned char c) { return c != 0 && c != 255; }));
  }
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// Equal values, to the bit, find one copy, made once; other values another; the last holder to
// let go frees its copy, and the values' geometry is made again when next asked for.
TEST(SharedTessellation, GeometryCacheSharesTheGeometryOfEqualValues) {
  PGeometryCache<std::string, 2> Cache;
  int Made = 0;
  const auto Find = [&](float a, float b) {
    return Cache.Find({a, b}, [&] {
      ++Made;
      return std::to_string(a) + " " + std::to_string(b);
    });
  };
  std::shared_ptr<const std::string> First = Find(1.0f, 2.0f);
  std::shared_ptr<const std::string> Second = Find(1.0f, 2.0f);
  EXPECT_EQ(First.get(), Second.get());
  EXPECT_EQ(Made, 1);
  std::shared_ptr<const std::string> Other = Find(1.0f, 2.5f);
  std::shared_ptr<const std::string> Zero = Find(0.0f, 2.0f);
  std::shared_ptr<const std::string> NegativeZero = Find(-0.0f, 2.0f);
  EXPECT_NE(Other.get(), First.get());
  EXPECT_NE(Zero.get(), NegativeZero.get());
  EXPECT_EQ(Made, 4);
  EXPECT_EQ(Cache.HeldCount(), 4u);
  Other.reset();
  Zero.reset();
  NegativeZero.reset();
  First.reset();
  EXPECT_EQ(Cache.HeldCount(), 1u);
  EXPECT_EQ(*Find(1.0f, 2.0f), "1.000000 2.000000");
  EXPECT_EQ(Made, 4);
  Second.reset();
  EXPECT_EQ(Cache.HeldCount(), 0u);
  EXPECT_EQ(*Find(1.0f, 2.0f), "1.000000 2.000000");
  EXPECT_EQ(Made, 5);
}

} // namespace
} // namespace RVL
