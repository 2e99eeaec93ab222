// The NURBS sphere: its radius, chunk, empty script and quadric preview.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace AnimationTest;

TEST(NurbsSphere, RadiusChunkAndScript) {
  PNurbsSphere Sphere(TestDoubles::ModelInfo());
  Sphere.SetName("N");
  EXPECT_EQ(Sphere.Identifier(), 0x30000000u);
  EXPECT_EQ(Sphere.Radius(), 1.0f);
  // The setter drops the sign, so -2 is stored as 2. A radius as tiny as 0.000005 is ignored and
  // the former value stays.
  Sphere.SetRadius(-2.0f);
  EXPECT_EQ(Sphere.Radius(), 2.0f);
  Sphere.SetRadius(0.000005f);
  EXPECT_EQ(Sphere.Radius(), 2.0f);

  const std::string Body = SaveBody(Sphere);
  // The radius is the last thing in the chunk body, as four little-endian bytes.
  EXPECT_EQ(Body.substr(Body.size() - 4), Le<float>(2.0f));
  PNurbsSphere Loaded(TestDoubles::ModelInfo());
  LoadChunk(SaveChunk(Sphere), Loaded, 10480);
  EXPECT_EQ(Loaded.Radius(), 2.0f);

  PPovStream S;
  Sphere.DoExportPov(S);
  EXPECT_EQ(S.Text(), "");
  std::vector<PParameter *> All, Base;
  Sphere.Interface().GetParameters(All);
  // The qualified call skips any override and collects the parameters of PShape alone; equal
  // counts mean the sphere adds none, not even for its radius.
  Sphere.Interface().PShape::PInterface::GetParameters(Base);
  EXPECT_EQ(All.size(), Base.size());
}

TEST(NurbsSphere, DrawsAQuadricFilledOrAsLines) {
  Testing::POffscreenContext Context;
  PNurbsSphere Sphere(TestDoubles::ModelInfo());
  Sphere.SetRadius(0.5f);
  for (bool Filled : {true, false}) {
    SCOPED_TRACE(Filled);
    PRenderInfo Info;
    Info.Filled = Filled;
    const auto Primitives = Testing::POffscreenContext::Feedback([&] {
      int Name = 0;
      // Push and pop keep matrix changes made while drawing from reaching the second pass.
      glPushMatrix();
      Sphere.Draw(Info, nullptr, Name);
      glPopMatrix();
    });
    int Polygons = 0, Lines = 0;
    for (const auto &P : Primitives) {
      Polygons += P.Token == GL_POLYGON_TOKEN;
      // OpenGL feedback marks a segment that restarts the line stipple with its own token, so both
      // tokens count as lines.
      Lines += P.Token == GL_LINE_TOKEN || P.Token == GL_LINE_RESET_TOKEN;
    }
    if (Filled) {
      // A lower bound is enough to prove a finely divided sphere without fixing the exact
      // tessellation.
      EXPECT_GT(Polygons, 400);
    } else {
      EXPECT_GT(Lines, 400);
    }
    EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

} // namespace
} // namespace RVL
