/*
 * Draws the viewer's grid, track ball and object axes and checks the result through OpenGL's
 * feedback and selection modes instead of comparing pixels. LinesOf turns a draw into window-space
 * lines with colours, and NamesHitBy turns one into the set of pick-name stacks it hits. The
 * fixture maps one unit to one pixel, so expected coordinates can be worked out by hand. Both
 * helpers switch back to GL_RENDER before they return, so their calls can follow one another
 * within a test.
 */
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"

#include "RVLTestViews.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace RVL {
namespace {

using Testing::PCurrentContext;

// A line that reached the window: its two ends (window pixels) and its colour.
struct PLine {
  std::array<float, 3> From;
  std::array<float, 3> To;
  // Red, green and blue from 0 to 1; the alpha that feedback also delivers is dropped.
  std::array<float, 3> Colour;
};

// The lines drawn by Draw, read back in colour feedback mode.
std::vector<PLine> LinesOf(const std::function<void()> &Draw) {
  // Room for 262144 floats. A line takes 15 of them, its token and two vertices of 7, so more than
  // 17000 lines fit.
  std::vector<GLfloat> Buffer(1 << 18);
  glFeedbackBuffer(static_cast<GLsizei>(Buffer.size()), GL_3D_COLOR, Buffer.data());
  glRenderMode(GL_FEEDBACK);
  Draw();
  // Leaving feedback mode returns the number of floats written, or a negative number when the
  // buffer overflowed; the loop below then does not run.
  const GLint Count = glRenderMode(GL_RENDER);
  EXPECT_GE(Count, 0);
  std::vector<PLine> Lines;
  for (GLint At = 0; At < Count;) {
    const GLenum Token = static_cast<GLenum>(Buffer[At++]);
    EXPECT_TRUE(Token == GL_LINE_TOKEN || Token == GL_LINE_RESET_TOKEN) << Token;
    // EXPECT_TRUE does not stop the function, and the length of another token's record is not
    // known here, so reading must end.
    if (Token != GL_LINE_TOKEN && Token != GL_LINE_RESET_TOKEN)
      break;
    PLine Line;
    for (std::array<float, 3> *End : {&Line.From, &Line.To}) {
      *End = {Buffer[At], Buffer[At + 1], Buffer[At + 2]};
      // Both ends store their colour, so the second end's is the one kept.
      Line.Colour = {Buffer[At + 3], Buffer[At + 4], Buffer[At + 5]};
      // A GL_3D_COLOR vertex is x, y, z and then RGBA, 7 floats in all.
      At += 7;
    }
    Lines.push_back(Line);
  }
  return Lines;
}

// The name stacks of the hits of Draw in selection mode.
std::set<std::vector<GLuint>> NamesHitBy(const std::function<void()> &Draw) {
  std::vector<GLuint> Buffer(1 << 14);
  glSelectBuffer(static_cast<GLsizei>(Buffer.size()), Buffer.data());
  glRenderMode(GL_SELECT);
  // OpenGL ignores glInitNames outside selection mode, so it has to follow the switch to
  // GL_SELECT.
  glInitNames();
  Draw();
  const GLint Count = glRenderMode(GL_RENDER);
  std::set<std::vector<GLuint>> Names;
  std::size_t At = 0;
  for (GLint Hit = 0; Hit < Count; ++Hit) {
    // A hit record holds the number of names, the smallest and largest depth, then the names: a
    // hit with one name takes 4 entries.
    const GLuint N = Buffer[At];
    Names.insert(std::vector<GLuint>(Buffer.begin() + static_cast<std::ptrdiff_t>(At + 3),
                                     Buffer.begin() + static_cast<std::ptrdiff_t>(At + 3 + N)));
    At += 3 + N;
  }
  return Names;
}

// A 120 x 120 window showing -60 .. 60 in x and y.
class ViewerDrawingTest : public ::testing::Test {
protected:
  ViewerDrawingTest() {
    glViewport(0, 0, 120, 120);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-60, 60, -60, 60, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  // Declared before Viewer, so it is built first and destroyed last, and it is in place before the
  // constructor body makes its GL calls.
  PCurrentContext Context;
  TRVLTavrelViewer Viewer;
};

TEST_F(ViewerDrawingTest, GridLinesInTheirColours) {
  // The low byte is red: 0x0000FF must come back as {1, 0, 0}.
  Viewer.Colors.SetMinorLinesColor(0x0000FF);
  Viewer.Colors.SetMajorLinesColor(0x00FF00);
  const std::vector<PLine> Lines = LinesOf([&] { Viewer.Grid.Render(gpXY); });
  int Minor = 0;
  int Major = 0;
  for (const PLine &Line : Lines) {
    if (Line.Colour == std::array<float, 3>{1, 0, 0}) {
      ++Minor;
    } else if (Line.Colour == std::array<float, 3>{0, 1, 0}) {
      ++Major;
      // Major lines lie on multiples of 10 units (window pixel = unit + 60).
      const float Across = Line.From[0] == Line.To[0] ? Line.From[0] : Line.From[1];
      // Adding 1000 keeps the argument of fmod positive for lines left of or below the centre:
      // pixel 10 is unit -50, which gives 950 and remainder 0.
      EXPECT_NEAR(std::fmod(Across - 60 + 1000, 10.0f), 0.0f, 1e-3) << Across;
    }
  }
  // Eleven major lines leave 10 gaps with 9 minor lines in each, counted for both directions: 180.
  EXPECT_EQ(Minor, 2 * 10 * 9);
  EXPECT_EQ(Major, 2 * 11);
  // Fails if a line came out in a third colour.
  EXPECT_EQ(Lines.size(), static_cast<std::size_t>(Minor + Major));
  GLfloat Width = 0;
  glGetFloatv(GL_LINE_WIDTH, &Width);
  EXPECT_EQ(Width, 1.0f);
}

TEST_F(ViewerDrawingTest, OneMajorLineEachWayAndNoGridAtAll) {
  Viewer.Grid.MajorLinesCount = 1;
  const std::vector<PLine> Lines = LinesOf([&] { Viewer.Grid.Render(gpXZ); });
  ASSERT_EQ(Lines.size(), 2u);
  for (const PLine &Line : Lines) {
    EXPECT_FLOAT_EQ(Line.From[0], 60.0f);
    EXPECT_FLOAT_EQ(Line.To[0], 60.0f);
  }

  Viewer.Grid.MajorLinesCount = 11;
  // Lighting and a width of 3 differ from GL's defaults, so a grid that draws nothing but still
  // touches the state would show up below.
  glEnable(GL_LIGHTING);
  glLineWidth(3);
  EXPECT_TRUE(LinesOf([&] { Viewer.Grid.Render(gpNone); }).empty());
  Viewer.Grid.Visible = false;
  EXPECT_TRUE(LinesOf([&] { Viewer.Grid.Render(gpXY); }).empty());
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  GLfloat Width = 0;
  glGetFloatv(GL_LINE_WIDTH, &Width);
  EXPECT_EQ(Width, 3.0f);
  glDisable(GL_LIGHTING);
  glLineWidth(1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewerDrawingTest, TrackBallRingsAndSilhouetteCarryTheirPickNames) {
  TRVLTavrelView View;
  View.Camera().SetPosition(Vector3D(0, 0, 50)); // looking along -z
  Viewer.FTrackBall.BallRadius = 1;
  // A ball of radius 1 becomes 20 pixels in radius, well inside the window.
  glScalef(20, 20, 20);
  Vector3D Axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const std::set<std::vector<GLuint>> Rings =
      NamesHitBy([&] { Viewer.FTrackBall.Render(&View, Axes); });
  EXPECT_EQ(Rings, (std::set<std::vector<GLuint>>{{0}, {1}, {2}}));
  EXPECT_EQ(NamesHitBy([&] { Viewer.FTrackBall.RenderSilouete(&View); }),
            (std::set<std::vector<GLuint>>{{3}}));
  View.FSelectionMode = true;
  EXPECT_EQ(NamesHitBy([&] { Viewer.FTrackBall.RenderSilouete(&View); }),
            (std::set<std::vector<GLuint>>{{3}, {4}}));
  Viewer.FTrackBall.Silouete = false;
  EXPECT_TRUE(NamesHitBy([&] { Viewer.FTrackBall.RenderSilouete(&View); }).empty());

  // The rings' colours: the selected ring yellow, the far halves grey.
  Viewer.FEditionSelectedAxis = 2;
  std::set<std::array<float, 3>> Colours;
  for (const PLine &Line : LinesOf([&] { Viewer.FTrackBall.Render(&View, Axes); }))
    Colours.insert(Line.Colour);
  EXPECT_TRUE(Colours.count({1, 0, 0}));
  EXPECT_TRUE(Colours.count({1, 1, 0}));
  EXPECT_TRUE(Colours.count({0, 0, 1}));
  EXPECT_TRUE(Colours.count({0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(Colours.count({0, 1, 0}));
  glDepthFunc(GL_LESS);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ViewerDrawingTest, ObjectAxesNamedAndColouredByTheSelectedHandle) {
  Viewer.FEditionSelectedAxis = 3;
  glScalef(40, 40, 40);
  // Scaled by 40, an axis of length 3 would reach 120 units, beyond the 60 that the window shows;
  // normalized, it ends at 40.
  Vector3D Axes[3] = {{2, 0, 0}, {0, 3, 0}, {0, 0, -1}};
  EXPECT_EQ(NamesHitBy([&] { Viewer.ObjectAxis.Render(nullptr, atCone, Axes); }),
            (std::set<std::vector<GLuint>>{{0}, {1}, {2}}));
  EXPECT_DOUBLE_EQ(Axes[0].Length(), 1.0); // normalized in place
  std::set<std::array<float, 3>> Colours;
  // LinesOf accepts line tokens alone, so this draw must produce nothing but lines.
  for (const PLine &Line : LinesOf([&] { Viewer.ObjectAxis.Render(nullptr, atNone, Axes); })) {
    Colours.insert(Line.Colour);
    // Each axis line starts at the origin, the window's centre.
    EXPECT_NEAR(Line.From[0], 60, 1e-3);
    EXPECT_NEAR(Line.From[1], 60, 1e-3);
  }
  // Handle 3 is the third axis, so its blue is replaced by yellow.
  EXPECT_EQ(Colours, (std::set<std::array<float, 3>>{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace RVL
