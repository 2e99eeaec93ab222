/*
 * Checks that PRenderInfo and OpenGL stay in step while models are drawn: matrix stack, front
 * face, polygon stipple and current colour. Tests that look at OpenGL make an offscreen context
 * first, change state through the draw state, then read it back from the context. Matrices beyond
 * MaxDepth go to the draw state's own stack, so Depth() can run ahead of OpenGL's depth. The last
 * test follows a colour from a model or its layer through Draw into OpenGL.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace AnimationTest;
using Testing::POffscreenContext;

// The model-view matrix's translation column.
std::array<double, 3> Translation() {
  // OpenGL keeps matrices column by column, so elements 12 to 14 hold x, y and z of the
  // translation.
  const auto M = POffscreenContext::ModelViewMatrix();
  return {M[12], M[13], M[14]};
}

TEST(RenderInfoTest, Defaults) {
  PRenderInfo info;
  EXPECT_EQ(info.Depth(), 1);
  EXPECT_EQ(info.Winding(), Winding_CounterClockwise);
  EXPECT_TRUE(info.DrawInModelColor());
  EXPECT_EQ(info.TransparencyLevel(), 0);
  EXPECT_TRUE(info.Smooth);
  EXPECT_TRUE(info.Lighting);
  EXPECT_FALSE(info.CullBackFaces);
  EXPECT_TRUE(info.Filled);
  EXPECT_EQ(info.Frame, -1);
  EXPECT_EQ(info.ViewCamera, nullptr);
  EXPECT_EQ(info.FullyDrawnModel, nullptr);
  info.SetDrawInModelColor(false);
  EXPECT_FALSE(info.DrawInModelColor());
}

// Past the limit the matrix is saved and restored by the draw state; OpenGL's stack never grows
// beyond it, and pops restore the matrices in reverse order.
TEST(RenderInfoTest, MatrixStackSpillsPastTheLimit) {
  POffscreenContext context;
  PRenderInfo info;
  // The context starts at depth 1, so a limit of 2 lets the first push through to OpenGL and sends
  // the second to FStack.
  info.MaxDepth = 2;
  info.SetDepth(1);

  glTranslated(1, 0, 0);
  info.PushMatrix();
  EXPECT_EQ(POffscreenContext::ModelViewStackDepth(), 2);
  glTranslated(0, 2, 0);
  info.PushMatrix();
  EXPECT_EQ(POffscreenContext::ModelViewStackDepth(), 2);
  EXPECT_EQ(info.Depth(), 3);
  // Setting the depth is refused while FStack holds a matrix, since the count would no longer
  // match what the pops must restore.
  EXPECT_TRUE(FailsCheck([&] { info.SetDepth(1); }, "FStack.empty()", "RVLRenderInfo"));
  glTranslated(0, 0, 3);
  EXPECT_EQ(Translation(), (std::array<double, 3>{1, 2, 3}));

  // The matrix saved last comes back first: z returns to 0 while OpenGL's depth stays at 2, and
  // the next pop is a real OpenGL pop down to 1.
  info.PopMatrix();
  EXPECT_EQ(Translation(), (std::array<double, 3>{1, 2, 0}));
  EXPECT_EQ(POffscreenContext::ModelViewStackDepth(), 2);
  info.PopMatrix();
  EXPECT_EQ(Translation(), (std::array<double, 3>{1, 0, 0}));
  EXPECT_EQ(POffscreenContext::ModelViewStackDepth(), 1);
  EXPECT_EQ(info.Depth(), 1);
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  info.SetDepth(1);
}

// A tree deeper than OpenGL's whole stack draws without a stack overflow.
TEST(RenderInfoTest, NestsDeeperThanOpenGL) {
  POffscreenContext context;
  PRenderInfo info;
  info.MaxDepth = POffscreenContext::MaxModelViewStackDepth();
  info.SetDepth(POffscreenContext::ModelViewStackDepth());
  // From depth 1, MaxDepth - 1 pushes fit on OpenGL's stack and the other 11 are saved by the draw
  // state; with a limit of 32 that is 31 and 11 of 42.
  const int levels = info.MaxDepth + 10;
  for (int level = 1; level <= levels; ++level) {
    info.PushMatrix();
    glTranslated(1, 0, 0);
  }
  EXPECT_EQ(info.Depth(), levels + 1);
  EXPECT_EQ(POffscreenContext::ModelViewStackDepth(), info.MaxDepth);
  for (int level = levels; level >= 1; --level) {
    // One step along x follows each push, so x equals the number of pushes still open.
    EXPECT_EQ(Translation()[0], level);
    info.PopMatrix();
  }
  EXPECT_EQ(Translation()[0], 0);
  EXPECT_EQ(info.Depth(), 1);
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(RenderInfoTest, PopAboveTheLimitWithNothingSaved) {
  POffscreenContext context;
  PRenderInfo info;
  info.MaxDepth = 1;
  // Depth 3 over a limit of 1 makes the next pop look in FStack, where no push has put a matrix.
  info.SetDepth(3);
  EXPECT_TRUE(FailsCheck([&] { info.PopMatrix(); }, "!FStack.empty()", "RVLRenderInfo"));
}

TEST(RenderInfoTest, WindingFollowsFrontFace) {
  POffscreenContext context;
  PRenderInfo info;
  info.SetPolygonWinding(Winding_Clockwise);
  EXPECT_EQ(POffscreenContext::FrontFace(), static_cast<GLenum>(GL_CW));
  info.InvertWinding();
  EXPECT_EQ(info.Winding(), Winding_CounterClockwise);
  EXPECT_EQ(POffscreenContext::FrontFace(), static_cast<GLenum>(GL_CCW));
  info.InvertWinding();
  EXPECT_EQ(info.Winding(), Winding_Clockwise);
  EXPECT_EQ(POffscreenContext::FrontFace(), static_cast<GLenum>(GL_CW));
  info.SetPolygonWinding(Winding_CounterClockwise);
  EXPECT_EQ(POffscreenContext::FrontFace(), static_cast<GLenum>(GL_CCW));

  // Neither value names a winding; the call ends in a failing check and the stored winding keeps
  // its last good value.
  for (int bad : {-1, 2}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(FailsCheck([&] { info.SetPolygonWinding(static_cast<PPolygonWinding>(bad)); },
                           "false", "RVLRenderInfo"));
    EXPECT_EQ(info.Winding(), Winding_CounterClockwise);
  }
}

// Only a change between opaque and stippled touches OpenGL.
TEST(RenderInfoTest, TransparencySwitchesStipple) {
  POffscreenContext context;
  PRenderInfo info;
  EXPECT_FALSE(POffscreenContext::IsEnabled(GL_POLYGON_STIPPLE));
  info.SetTransparencyLevel(1);
  EXPECT_EQ(info.TransparencyLevel(), 1);
  EXPECT_TRUE(POffscreenContext::IsEnabled(GL_POLYGON_STIPPLE));

  // Switching the stipple off behind the draw state shows that going from level 1 to 5 makes no
  // OpenGL call; 5 is also stored as 1.
  glDisable(GL_POLYGON_STIPPLE);
  info.SetTransparencyLevel(5);
  EXPECT_EQ(info.TransparencyLevel(), 1);
  EXPECT_FALSE(POffscreenContext::IsEnabled(GL_POLYGON_STIPPLE));

  // Turned on again by hand so that the return to level 0 has something to switch off.
  glEnable(GL_POLYGON_STIPPLE);
  info.SetTransparencyLevel(0);
  EXPECT_EQ(info.TransparencyLevel(), 0);
  EXPECT_FALSE(POffscreenContext::IsEnabled(GL_POLYGON_STIPPLE));
}

// The selection pass of the viewer records the name stack of every primitive drawn.
TEST(RenderInfoTest, SelectionRecordsPushedNames) {
  POffscreenContext context;
  const auto hits = POffscreenContext::Select([] {
    glPushName(0);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    glPopName();
    // Popping 0 before pushing 4 keeps the second record at {4}; otherwise it would read {0, 4}.
    glPushName(4);
    glBegin(GL_POINTS);
    glVertex3f(0.5f, 0, 0);
    glEnd();
    glPopName();
  });
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].Names, std::vector<GLuint>{0});
  EXPECT_EQ(hits[1].Names, std::vector<GLuint>{4});
  EXPECT_EQ(POffscreenContext::NameStackDepth(), 0);
}

// A model's Draw makes its colour current through the draw state: its own colour, or its layer's
// when it uses that, stippled for a non-zero transparency level; passes in one colour leave the
// colour alone.
TEST(RenderInfoTest, ModelsSetTheirColourThroughTheDrawState) {
  POffscreenContext context;
  PRenderInfo info;
  TestDoubles::TestModel model("Crate");
  // Level 2 is reduced to 1 by the draw state and shows as stipple; the alpha read back stays 1.
  model.ModelColor() = PModelColor(0.25f, 0.5f, 1.0f, 2);
  int name = 0;
  model.Draw(info, nullptr, name);
  EXPECT_EQ(POffscreenContext::CurrentColor(), (std::array<GLfloat, 4>{0.25f, 0.5f, 1.0f, 1.0f}));
  EXPECT_EQ(info.TransparencyLevel(), 1);
  EXPECT_TRUE(POffscreenContext::IsEnabled(GL_POLYGON_STIPPLE));

  PLayer layer;
  layer.Color = PModelColor(1.0f, 0.0f, 0.0f, 0);
  model.SetLayer(&layer);
  model.SetUseLayerColor(true);
  model.Draw(info, nullptr, name);
  EXPECT_EQ(POffscreenContext::CurrentColor(), (std::array<GLfloat, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(info.TransparencyLevel(), 0);
  EXPECT_FALSE(POffscreenContext::IsEnabled(GL_POLYGON_STIPPLE));

  glColor3f(0.0f, 1.0f, 0.0f);
  info.SetDrawInModelColor(false);
  model.Draw(info, nullptr, name);
  EXPECT_EQ(POffscreenContext::CurrentColor(), (std::array<GLfloat, 4>{0.0f, 1.0f, 0.0f, 1.0f}));
  EXPECT_EQ(name, 0);
  // The layer is declared after the model and so is destroyed first; the model must let go of it
  // before that.
  model.SetLayer(nullptr);
}

} // namespace
} // namespace RVL
