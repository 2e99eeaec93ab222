// The scene's drawing leaves out the shapes a view cannot show: nothing of them reaches OpenGL,
// and the picture, the selection names and the counter are those of drawing every shape.

#include "Tavrel_Kernel/Tavrel_Objects/RVLViewVolume.h"

#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;
using Testing::POffscreenContext;

// A shape's place: translation, rotation in degrees, scaling and the scaling axis's rotation.
struct PPlacement {
  Vector3D Translation;
  Vector3D Rotation = Vector3D(0, 0, 0);
  Vector3D Scaling = Vector3D(1, 1, 1);
  Vector3D ScalingAxis = Vector3D(0, 0, 0);
};

void Place(PShape &Shape, const PPlacement &Place) {
  PSolidTransform &T = Shape.Transform();
  for (int Axis = 0; Axis < 3; ++Axis) {
    const auto Set = [Axis](auto &Values, const Vector3D &V) {
      (Axis == 0 ? Values.X() : Axis == 1 ? Values.Y() : Values.Z())->SetValue(V[Axis], -1);
    };
    Set(T.Translation(), Place.Translation);
    Set(T.Rotation(), Place.Rotation);
    Set(T.Scaling(), Place.Scaling);
    Set(T.RotateAxis(), Place.ScalingAxis);
  }
}

// Each shape a colour of its own, so that a shape drawn in another's place shows.
void Colour(PShape &Shape, int Index) {
  const float Shade = static_cast<float>(Index % 7 + 1) / 8.0f;
  Shape.ModelColor() = PModelColor(Shade, 1.0f - Shade, 0.5f, 0);
}

PShape *AddShape(PScene &Scene, std::uint32_t Id, const PPlacement &Placement) {
  const std::string Name = "Shape" + std::to_string(Scene.ChildCount());
  auto *Shape = AddTopLevel(Scene, CreateModel<PShape>(Id, Name));
  Place(*Shape, Placement);
  Colour(*Shape, Scene.ChildCount());
  return Shape;
}

const std::uint32_t LeftOutKinds[] = {idSphere, idCylinder, idTorus,         idCone,
                                      idDisc,   idBox,      idSuperEllipsoid};

// Every kind that may be left out, at each of these places.
void AddEveryKind(PScene &Scene, const std::vector<PPlacement> &Places) {
  for (const PPlacement &Place : Places)
    for (std::uint32_t Id : LeftOutKinds)
      AddShape(Scene, Id, Place);
}

// What the scene's drawing must look like: every visible shape drawn, one after the other.
void DrawEveryShape(const PScene &Scene, const PRenderInfo &Info) {
  for (int i = 0; i < Scene.ChildCount(); ++i) {
    Info.PushMatrix();
    int Name = -1;
    Scene.Children(i)->Draw(Info, &Scene, Name);
    Info.PopMatrix();
  }
}

void DrawScene(const PScene &Scene, const PRenderInfo &Info) {
  int Name = -1;
  Scene.Draw(Info, &Scene, Name);
}

// The state of a view's frame, without the lights: each shape shows flat in its colour.
void ClearFrame() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws a frame with every shape, then as the scene draws it: the scene sends OpenGL fewer
// primitives, some still, and gives the very pixels.
void ExpectThePictureFromFewerPrimitives(const POffscreenContext &Context,
                                         const std::function<void()> &DrawEvery,
                                         const std::function<void()> &DrawAsTheScene) {
  ClearFrame();
  const GLuint Every = POffscreenContext::PrimitivesSent(DrawEvery);
  const std::vector<unsigned char> Expected = Context.Pixels();
  ClearFrame();
  const GLuint Sent = POffscreenContext::PrimitivesSent(DrawAsTheScene);
  EXPECT_GT(Sent, 0u);
  EXPECT_LT(Sent, Every);
  EXPECT_TRUE(Context.Pixels() == Expected);
}

TEST(ViewVolume, ShapesOutsideTheViewSendNothingToOpenGL) {
  SceneFileTest::InstallFactories();
  POffscreenContext Context;
  glMatrixMode(GL_PROJECTION);
  glOrtho(-2, 2, -2, 2, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  PSession Session;
  PScene &Scene = *Session.Scene();
  // Beyond each face of the volume; then one of each kind inside.
  AddEveryKind(Scene, {{Vector3D(-5, 0, 0)},
                       {Vector3D(5, 0, 0)},
                       {Vector3D(0, -5, 0)},
                       {Vector3D(0, 5, 0)},
                       {Vector3D(0, 0, -12)},
                       {Vector3D(0, 0, 12)}});
  const int Outside = Scene.ChildCount();
  AddEveryKind(Scene, {{Vector3D(0.5, 0.5, 0)}});
  PRenderInfo Info;
  Info.SetDepth(POffscreenContext::ModelViewStackDepth());
  GLuint Inside = 0;
  for (int i = Outside; i < Scene.ChildCount(); ++i)
    Inside += POffscreenContext::PrimitivesSent([&] {
      Info.PushMatrix();
      int Name = -1;
      Scene.Children(i)->Draw(Info, &Scene, Name);
      Info.PopMatrix();
    });
  ASSERT_GT(Inside, 0u);
  EXPECT_EQ(POffscreenContext::PrimitivesSent([&] { DrawScene(Scene, Info); }), Inside);

  // The selection names of the shapes left out are passed over, as those of hidden ones are.
  int Name = 0;
  std::vector<std::vector<GLuint>> Hits;
  for (const auto &Hit : POffscreenContext::Select([&] { Scene.Draw(Info, &Scene, Name); }))
    Hits.push_back(Hit.Names);
  std::vector<std::vector<GLuint>> Expected;
  for (int i = Outside; i < Scene.ChildCount(); ++i)
    Expected.push_back({static_cast<GLuint>(i)});
  EXPECT_EQ(Hits, Expected);
  EXPECT_EQ(Name, Scene.ChildCount());
  EXPECT_EQ(POffscreenContext::ModelViewStackDepth(), 1);
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// Shapes across every face and corner of the volume, turned, scaled along turned axes, mirrored
// and behind the eye: the scene's drawing gives the very pixels of drawing them all.
TEST(ViewVolume, LeavingShapesOutKeepsThePicture) {
  SceneFileTest::InstallFactories();
  struct PView {
    const char *Label;
    std::function<void()> Load;
  };
  const PView Views[] = {
      {"orthographic", [] { glOrtho(-2, 2, -1.5, 1.5, 0, 20); }},
      {"perspective", [] { gluPerspective(40, 4.0 / 3.0, 0.5, 30); }},
      {"perspective mirrored",
       [] {
         gluPerspective(70, 4.0 / 3.0, 0.1, 12);
         glScalef(-1, -1, -1);
       }},
  };
  std::vector<PPlacement> Places;
  for (double X : {-4.0, -2.2, -1.0, 0.0, 1.9, 3.5})
    for (double Y : {-3.0, -1.6, 0.0, 1.4})
      Places.push_back({Vector3D(X, Y, -6 + X + Y), Vector3D(30 * X, 20 * Y, 10),
                        Vector3D(1.2, 0.4, 2), Vector3D(0, 45, 15 * Y)});
  // Across the near plane, behind the eye and beyond the far plane.
  for (double Z : {-0.3, 1.0, 4.0, -19.5, -25.0, -40.0})
    Places.push_back({Vector3D(0.3, -0.2, Z), Vector3D(0, 0, 0), Vector3D(-1, 1, 0.5)});
  PSession Session;
  PScene &Scene = *Session.Scene();
  AddEveryKind(Scene, Places);
  for (const PView &View : Views) {
    SCOPED_TRACE(View.Label);
    POffscreenContext Context(80, 60);
    glMatrixMode(GL_PROJECTION);
    View.Load();
    glMatrixMode(GL_MODELVIEW);
    PRenderInfo Info;
    Info.SetDepth(POffscreenContext::ModelViewStackDepth());
    // The table has shapes in view and shapes out of it.
    ExpectThePictureFromFewerPrimitives(
        Context, [&] { DrawEveryShape(Scene, Info); }, [&] { DrawScene(Scene, Info); });
    EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// The shapes of a union, placed in its turned and moved frame: those the view cannot show are left
// out as the scene's own are, with the very pixels and selection hits of drawing them all, and
// the names of the shapes left out passed over.
TEST(ViewVolume, AUnionsShapesOutsideTheViewAreLeftOut) {
  SceneFileTest::InstallFactories();
  PSession Session;
  PScene &Scene = *Session.Scene();
  auto *Union = AddTopLevel(Scene, CreateModel<PCSG>(idCSG, "Union"));
  Union->SetOperation(PCSG::boUnion);
  Place(*Union, {Vector3D(0.7, -0.4, -6), Vector3D(10, 20, 30), Vector3D(1, 1.5, 1)});
  int Added = 0;
  for (double X : {-9.0, -2.0, 0.0, 1.5, 8.0})
    for (double Y : {-7.0, 0.5, 6.0})
      for (std::uint32_t Id : LeftOutKinds) {
        auto *Shape = CreateModel<PShape>(Id, "Member" + std::to_string(Added));
        Place(*Shape,
              {Vector3D(X, Y, X - Y), Vector3D(25 * X, 10 * Y, 5), Vector3D(0.8, 0.5, 1.2)});
        Colour(*Shape, Added++);
        Shape->SetScene(&Scene);
        Union->AddChild(Shape);
      }
  POffscreenContext Context(80, 60);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(40, 4.0 / 3.0, 0.5, 30);
  glMatrixMode(GL_MODELVIEW);
  PRenderInfo Info;
  Info.SetDepth(POffscreenContext::ModelViewStackDepth());
  // Every member drawn in the union's frame, each under its selection name (the union's own
  // comes first).
  const auto DrawEveryMember = [&](bool Named) {
    Info.PushMatrix();
    int Unnamed = -1;
    Union->PModel::Draw(Info, &Scene, Unnamed);
    for (int i = 0; i < Union->ChildCount(); ++i) {
      Info.PushMatrix();
      if (Named)
        glPushName(static_cast<GLuint>(i + 1));
      Union->Children(i)->Draw(Info, Union, Unnamed);
      if (Named)
        glPopName();
      Info.PopMatrix();
    }
    Info.PopMatrix();
  };
  ExpectThePictureFromFewerPrimitives(
      Context, [&] { DrawEveryMember(false); }, [&] { DrawScene(Scene, Info); });

  const auto Names = [](const std::vector<Testing::PSelectionHit> &Hits) {
    std::vector<std::vector<GLuint>> Named;
    for (const Testing::PSelectionHit &Hit : Hits)
      Named.push_back(Hit.Names);
    return Named;
  };
  int Name = 0;
  EXPECT_EQ(Names(POffscreenContext::Select([&] { Scene.Draw(Info, &Scene, Name); })),
            Names(POffscreenContext::Select([&] { DrawEveryMember(true); })));
  EXPECT_EQ(Name, Union->ChildCount() + 1);
  EXPECT_EQ(POffscreenContext::ModelViewStackDepth(), 1);
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// A union of many coincident boxes, each its own colour, then a smaller one in front of them: in
// a filled pass the members hidden behind the first are left out (the very pixels from a few of
// their primitives), the one in front still drawn; a pass of outlines draws every member. Also
// with the eye among them, inside the boxes, where the box of a run of members reaches the near
// plane and tells nothing: the members drawn as the first add nothing to it.
TEST(ViewVolume, AUnionsMembersHiddenBehindThoseDrawnAreLeftOut) {
  SceneFileTest::InstallFactories();
  struct PCase {
    const char *Label;
    bool Filled;
    bool EyeAmongThem;
    bool LeftOut;
  };
  const PCase Cases[] = {{"filled", true, false, true},
                         {"outlines", false, false, false},
                         {"filled, the eye among them", true, true, true}};
  for (const PCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    PSession Session;
    PScene &Scene = *Session.Scene();
    auto *Union = AddTopLevel(Scene, CreateModel<PCSG>(idCSG, "Union"));
    Union->SetOperation(PCSG::boUnion);
    const int Coincident = 2000;
    for (int i = 0; i <= Coincident; ++i) {
      auto *Member = CreateModel<PShape>(idBox, "Member" + std::to_string(i));
      // In front of the boxes' nearest faces, or, from inside them, of their far ones.
      if (i == Coincident)
        Place(*Member, Case.EyeAmongThem ? PPlacement{Vector3D(0.05, 0.03, -0.3), Vector3D(0, 0, 0),
                                                      Vector3D(0.1, 0.1, 0.1)}
                                         : PPlacement{Vector3D(0.3, 0.2, 3), Vector3D(0, 0, 0),
                                                      Vector3D(0.4, 0.4, 0.4)});
      Colour(*Member, i);
      Member->SetScene(&Scene);
      Union->AddChild(Member);
    }
    POffscreenContext Context(80, 60);
    glMatrixMode(GL_PROJECTION);
    // The eye at the boxes' centre, looking down -z.
    if (Case.EyeAmongThem)
      glFrustum(-0.1, 0.1, -0.075, 0.075, 0.1, 10);
    else
      glOrtho(-2, 2, -1.5, 1.5, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glPolygonMode(GL_FRONT_AND_BACK, Case.Filled ? GL_FILL : GL_LINE);
    PRenderInfo Info;
    Info.SetDepth(POffscreenContext::ModelViewStackDepth());
    Info.Filled = Case.Filled;
    const auto DrawMembers = [&](int Count) {
      for (int i = 0; i < Count; ++i) {
        Info.PushMatrix();
        int Name = -1;
        Union->Children(i)->Draw(Info, Union, Name);
        Info.PopMatrix();
      }
    };
    // The member in front shows in the picture.
    ClearFrame();
    DrawMembers(Coincident);
    const std::vector<unsigned char> Behind = Context.Pixels();
    ClearFrame();
    const GLuint Every = POffscreenContext::PrimitivesSent([&] { DrawMembers(Coincident + 1); });
    const std::vector<unsigned char> Expected = Context.Pixels();
    ASSERT_FALSE(Expected == Behind);
    ClearFrame();
    const GLuint Sent = POffscreenContext::PrimitivesSent([&] { DrawScene(Scene, Info); });
    EXPECT_TRUE(Context.Pixels() == Expected);
    if (Case.LeftOut)
      EXPECT_LT(Sent, Every / 10);
    else
      EXPECT_EQ(Sent, Every);
    EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// Boxes against the plain volume of OpenGL, -1 to 1 on each axis, as a perspective divides them.
TEST(ViewVolume, BoxesOutsideOneFaceAreExcluded) {
  Matrix4D Perspective(0.0);
  // Looking down -z with a near plane at 1 and a far plane at 3, 90 degrees wide.
  Perspective[0][0] = 1;
  Perspective[1][1] = 1;
  Perspective[2][2] = -2;
  Perspective[2][3] = -3;
  Perspective[3][2] = -1;
  const PViewVolume Volume(Perspective);
  struct PCase {
    Vector3D Low;
    Vector3D High;
    bool Excluded;
  };
  const PCase Cases[] = {
      {Vector3D(-0.1, -0.1, -2.1), Vector3D(0.1, 0.1, -1.9), false},
      // Beyond the side faces, which widen with the distance.
      {Vector3D(2.3, -0.1, -2.1), Vector3D(2.5, 0.1, -1.9), true},
      {Vector3D(1.5, -0.1, -2.1), Vector3D(2.5, 0.1, -1.9), false},
      {Vector3D(-0.1, -9, -2.1), Vector3D(0.1, -2.2, -1.9), true},
      // In front of the near plane, around the eye, behind it, beyond the far plane.
      {Vector3D(-0.1, -0.1, -0.9), Vector3D(0.1, 0.1, -0.5), true},
      {Vector3D(-0.1, -0.1, -1.5), Vector3D(0.1, 0.1, 0.5), false},
      {Vector3D(-5, -5, 1), Vector3D(5, 5, 9), true},
      {Vector3D(-0.1, -0.1, -9), Vector3D(0.1, 0.1, -3.1), true},
      // Holding the whole volume, every corner outside some face.
      {Vector3D(-9, -9, -9), Vector3D(9, 9, 9), false},
  };
  for (const PCase &Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Low[0] << ' ' << Case.Low[1] << ' ' << Case.Low[2]);
    PBoundingBox Box;
    Box.SetBounds(Case.Low, Case.High);
    EXPECT_EQ(Volume.Excludes(Box), Case.Excluded);
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
