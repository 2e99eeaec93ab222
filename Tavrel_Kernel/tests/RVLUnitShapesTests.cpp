// The detail of the shapes drawn from shared geometry: a sphere that covers a few pixels of a view
// is drawn with a few segments, one narrower than a pixel as a point, and the picture stays
// within a pixel of the full tessellation's; selection still hits it.

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {
// The helpers' own namespace: the tests compile in batches with other files.
namespace UnitShapesTest {

// The top-level models of a scene drawn each on its own, as a scene's drawing draws them one
// after another: in their own matrix frame, each beginning with the pass's winding.
void DrawEachAlone(const PScene &Scene, const PRenderInfo &Info) {
  const PPolygonWinding Winding = Info.Winding();
  for (int i = 0; i < Scene.ChildCount(); ++i) {
    Info.PushMatrix();
    int Name = -1;
    Scene.Children(i)->Draw(Info, &Scene, Name);
    Info.PopMatrix();
    if (Info.Winding() != Winding)
      Info.InvertWinding();
  }
}

constexpr int Side = 320;
// More than a face's shading changes from one pixel to the next, in a colour channel.
constexpr int FaceEdge = 24;

// A view of Side by Side pixels whose parallel projection makes one unit a pixel, lit as the
// views light their scenes but for the specular highlight: shininess 100 makes it a spot
// narrower than the full sphere's 18 degrees between vertices, so that where it falls is an
// accident of Gouraud shading at any tessellation.
void SetUpPixelView() {
  glViewport(0, 0, Side, Side);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-Side / 2.0, Side / 2.0, -Side / 2.0, Side / 2.0, -1000.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_NORMALIZE);
  const GLfloat Ambient[] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat Diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
  const GLfloat Specular[] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, Ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, Diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, Specular);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Specular);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glShadeModel(GL_SMOOTH);
}

// A sphere Pixels across, its centre off the pixels' centres, turned so that its poles do not
// face the viewer.
std::unique_ptr<PSphere> SphereAcross(double Pixels) {
  auto Sphere = std::make_unique<PSphere>(TestDoubles::ModelInfo());
  Sphere->SetName("S");
  Sphere->Radius().SetValue(Pixels / 2.0, -1);
  Sphere->Transform().Translation().X()->SetValue(0.3, -1);
  Sphere->Transform().Translation().Y()->SetValue(-0.2, -1);
  Sphere->Transform().Rotation().X()->SetValue(30.0, -1);
  return Sphere;
}

// The picture of one shape, at the detail chosen or (Full) its full tessellation.
std::vector<unsigned char> Picture(const Testing::POffscreenContext &Context, const PShape &Sphere,
                                   bool Full, bool Smooth = true) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  PRenderInfo Info;
  Info.Smooth = Smooth;
  if (Full)
    Info.FullyDrawnModel = &Sphere;
  glPushMatrix();
  int Name = 0;
  Sphere.Draw(Info, nullptr, Name);
  glPopMatrix();
  return Context.Pixels();
}

struct PComparison {
  int Covered = 0;           // pixels of the full picture that the sphere covers
  int Differing = 0;         // pixels that differ by more than a tiny colour difference
  int AwayFromOutline = 0;   // of those, the ones further than a pixel from the full outline
  int LargestDifference = 0; // in a colour channel, of those away from the outline
};

// Compares Drawn with Full, the full tessellation's picture. A pixel of the outline is one of
// the shape's with a pixel of the background beside it, or the other way round, or one beside a
// pixel of another of the shape's faces: one that differs from it by more than a face's shading
// changes from pixel to pixel.
PComparison Compare(const std::vector<unsigned char> &Drawn, const std::vector<unsigned char> &Full,
                    int Tiny) {
  const auto At = [](int x, int y) { return 4 * (y * Side + x); };
  const auto CoveredIn = [&](const std::vector<unsigned char> &P, int x, int y) {
    if (x < 0 || y < 0 || x >= Side || y >= Side)
      return false;
    const int i = At(x, y);
    return P[i] != 0 || P[i + 1] != 0 || P[i + 2] != 0;
  };
  std::vector<char> Outline(Side * Side, 0);
  PComparison Result;
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) {
      const bool In = CoveredIn(Full, x, y);
      Result.Covered += In;
      for (const auto &d : {std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1),
                            std::make_pair(0, -1)}) {
        const int nx = x + d.first, ny = y + d.second;
        if (CoveredIn(Full, nx, ny) != In)
          Outline[y * Side + x] = 1;
        if (!In || !CoveredIn(Full, nx, ny))
          continue;
        for (int c = 0; c < 3; ++c)
          if (std::abs(Full[At(x, y) + c] - Full[At(nx, ny) + c]) > FaceEdge)
            Outline[y * Side + x] = 1;
      }
    }
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) {
      int Difference = 0;
      for (int c = 0; c < 3; ++c)
        Difference = std::max(Difference, std::abs(Drawn[At(x, y) + c] - Full[At(x, y) + c]));
      if (Difference <= Tiny)
        continue;
      ++Result.Differing;
      bool NearOutline = false;
      for (int dy = -1; dy <= 1 && !NearOutline; ++dy)
        for (int dx = -1; dx <= 1 && !NearOutline; ++dx) {
          const int nx = x + dx, ny = y + dy;
          NearOutline = nx >= 0 && ny >= 0 && nx < Side && ny < Side && Outline[ny * Side + nx];
        }
      if (!NearOutline) {
        ++Result.AwayFromOutline;
        Result.LargestDifference = std::max(Result.LargestDifference, Difference);
      }
    }
  return Result;
}

// The vertices the feedback pass reports of a shape drawn as a view draws it, or (Full) with
// its full tessellation.
std::size_t VerticesSent(const PShape &Shape, bool Full) {
  const auto Feedback = Testing::POffscreenContext::Feedback([&] {
    PRenderInfo Info;
    if (Full)
      Info.FullyDrawnModel = &Shape;
    int Name = 0;
    glPushMatrix();
    Shape.Draw(Info, nullptr, Name);
    glPopMatrix();
  });
  std::size_t Vertices = 0;
  for (const auto &P : Feedback)
    Vertices += P.Vertices.size();
  return Vertices;
}

// Places a shape off the pixels' centres, turned so that no face or axis of it faces the viewer
// squarely.
void PlaceAskew(PShape &Shape) {
  Shape.SetName("C");
  Shape.Transform().Translation().X()->SetValue(0.3, -1);
  Shape.Transform().Translation().Y()->SetValue(-0.2, -1);
  Shape.Transform().Rotation().X()->SetValue(30.0, -1);
  Shape.Transform().Rotation().Z()->SetValue(20.0, -1);
}

// A torus whose outer equator is Pixels across, its tube Tube of its major radius.
std::unique_ptr<PShape> TorusAcross(double Pixels, double Tube) {
  auto Made = std::make_unique<PTorus>(TestDoubles::ModelInfo());
  const double Major = Pixels / 2.0 / (1.0 + Tube);
  Made->MajorRadius().SetValue(Major, -1);
  Made->MinorRadius().SetValue(Major * Tube, -1);
  PlaceAskew(*Made);
  return Made;
}

// A superellipsoid of the exponents whose cube is Pixels across.
std::unique_ptr<PShape> SuperEllipsoidAcross(double Pixels, double EastWest, double NorthSouth) {
  auto Made = std::make_unique<PSuperEllipsoid>(TestDoubles::ModelInfo());
  Made->EastWestExponent().SetValue(EastWest, -1);
  Made->NorthSouthExponent().SetValue(NorthSouth, -1);
  PlaceAskew(*Made);
  auto &Scaling = Made->Transform().Scaling();
  for (auto *Axis : {Scaling.X(), Scaling.Y(), Scaling.Z()})
    Axis->SetValue(Pixels / 2.0, -1);
  return Made;
}

// A disc Pixels across, its hole Hole of its radius.
std::unique_ptr<PShape> DiscAcross(double Pixels, double Hole) {
  auto Made = std::make_unique<PDisc>(TestDoubles::ModelInfo());
  Made->Radius().SetValue(Pixels / 2.0, -1);
  Made->HoleRadius().SetValue(Pixels / 2.0 * Hole, -1);
  PlaceAskew(*Made);
  return Made;
}

} // namespace UnitShapesTest

using namespace UnitShapesTest;

// Spheres of a table of sizes, each drawn at the detail chosen for it and with the full
// tessellation: every pixel that differs more than a little lies within a pixel of the full
// picture's outline, and the small ones send a fraction of the full tessellation's primitives.
TEST(UnitShapesDetail, SpheresKeepTheFullPictureWithinAPixel) {
  Testing::POffscreenContext Context(Side, Side);
  SetUpPixelView();
  struct PCase {
    double Pixels; // across
    bool Coarse;   // drawn with fewer primitives than in full
  };
  // From five pixels across a sphere has an inside to light, and keeps its full tessellation.
  const PCase Cases[] = {{0.3, true},  {1.0, true},   {3.0, true},   {4.5, true},
                         {5.5, false}, {10.0, false}, {50.0, false}, {300.0, false}};
  // A few steps of a colour channel: Gouraud shading lights the few pixels inside a small
  // sphere from other vertices' normals.
  constexpr int Tiny = 12;
  const auto FullSent = [&] {
    const auto Sphere = SphereAcross(300.0);
    PRenderInfo Info;
    Info.FullyDrawnModel = Sphere.get();
    return Testing::POffscreenContext::PrimitivesSent([&] {
      int Name = 0;
      glPushMatrix();
      Sphere->Draw(Info, nullptr, Name);
      glPopMatrix();
    });
  }();
  for (const PCase &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Pixels) + " pixels across");
    const auto Sphere = SphereAcross(Case.Pixels);
    const std::vector<unsigned char> Full = Picture(Context, *Sphere, true);
    const std::vector<unsigned char> Drawn = Picture(Context, *Sphere, false);
    const PComparison Result = Compare(Drawn, Full, Tiny);
    if (Result.Covered == 0) {
      // Narrower than a pixel, the full sphere covers no pixel's centre: drawn as a point, the
      // sphere still shows as the one pixel under its centre, (0.3, -0.2) from the view's.
      std::vector<int> Shown;
      for (int i = 0; i < Side * Side; ++i)
        if (Drawn[4 * i] != 0 || Drawn[4 * i + 1] != 0 || Drawn[4 * i + 2] != 0)
          Shown.push_back(i);
      EXPECT_EQ(Shown, std::vector<int>{(Side / 2 - 1) * Side + Side / 2});
    } else {
      EXPECT_EQ(Result.AwayFromOutline, 0)
          << Result.Differing << " pixels differ of " << Result.Covered
          << " covered; the largest difference away from the outline is "
          << Result.LargestDifference;
    }
    PRenderInfo Info;
    const GLuint Sent = Testing::POffscreenContext::PrimitivesSent([&] {
      int Name = 0;
      glPushMatrix();
      Sphere->Draw(Info, nullptr, Name);
      glPopMatrix();
    });
    if (Case.Coarse) {
      EXPECT_LT(Sent, FullSent);
    } else {
      EXPECT_EQ(Sent, FullSent);
    }
  }
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// Where a sphere covers a few pixels, far fewer vertices go to OpenGL than the full
// tessellation's 800; one narrower than a pixel is one point.
TEST(UnitShapesDetail, SmallSpheresSendFewVertices) {
  Testing::POffscreenContext Context(Side, Side);
  SetUpPixelView();
  // What the feedback pass reports of a sphere, and the vertices of all that.
  const auto Sent = [](const PSphere &Sphere) {
    const auto Feedback = Testing::POffscreenContext::Feedback([&] {
      PRenderInfo Info;
      int Name = 0;
      glPushMatrix();
      Sphere.Draw(Info, nullptr, Name);
      glPopMatrix();
    });
    std::size_t Vertices = 0;
    for (const auto &P : Feedback)
      Vertices += P.Vertices.size();
    return std::make_pair(Feedback, Vertices);
  };
  const auto Point = Sent(*SphereAcross(0.3));
  ASSERT_EQ(Point.first.size(), 1u);
  EXPECT_EQ(Point.first.front().Token, static_cast<GLenum>(GL_POINT_TOKEN));
  // Three pixels across: the coarsest level that keeps to half a pixel, a few dozen triangles.
  const auto Small = Sent(*SphereAcross(3.0));
  EXPECT_LE(Small.second, 100u * 3u / 2u);
  const auto Large = Sent(*SphereAcross(300.0));
  EXPECT_GE(Large.second, 10u * Small.second);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// A cylinder and a cone a few pixels across keep to the full picture as the spheres do; their
// sides seen askew, their caps and the cone's point all count.
TEST(UnitShapesDetail, CylindersAndConesKeepTheFullPictureWithinAPixel) {
  Testing::POffscreenContext Context(Side, Side);
  SetUpPixelView();
  for (const bool Cone : {false, true})
    for (const double Pixels : {1.0, 2.0, 4.5}) {
      SCOPED_TRACE(std::string(Cone ? "cone " : "cylinder ") + std::to_string(Pixels) +
                   " pixels across");
      std::unique_ptr<PShape> Shape;
      if (Cone) {
        auto Made = std::make_unique<PCone>(TestDoubles::ModelInfo());
        Made->BaseRadius().SetValue(Pixels / 2.0, -1);
        Made->Height().SetValue(Pixels, -1);
        Shape = std::move(Made);
      } else {
        auto Made = std::make_unique<PCylinder>(TestDoubles::ModelInfo());
        Made->Radius().SetValue(Pixels / 2.0, -1);
        Made->Height().SetValue(Pixels, -1);
        Shape = std::move(Made);
      }
      Shape->SetName("C");
      Shape->Transform().Translation().X()->SetValue(0.3, -1);
      Shape->Transform().Translation().Y()->SetValue(-0.2, -1);
      Shape->Transform().Rotation().X()->SetValue(30.0, -1);
      Shape->Transform().Rotation().Z()->SetValue(20.0, -1);
      const std::vector<unsigned char> Full = Picture(Context, *Shape, true);
      const std::vector<unsigned char> Drawn = Picture(Context, *Shape, false);
      const PComparison Result = Compare(Drawn, Full, 12);
      EXPECT_EQ(Result.AwayFromOutline, 0)
          << Result.Differing << " pixels differ of " << Result.Covered
          << " covered; the largest difference away from the outline is "
          << Result.LargestDifference;
    }
}

// Tori, superellipsoids and discs of a table of sizes and proportions keep to the full picture
// as the spheres do, shaded smoothly or flat (their coarse levels are smooth in both), and where
// they cover a few pixels they send a fraction of the full tessellation's vertices: a torus's
// segments follow its outer equator and its tube apart, a superellipsoid's level its exponents'
// corners and pinches, a disc's its rim.
TEST(UnitShapesDetail, ToriSuperellipsoidsAndDiscsKeepTheFullPictureWithinAPixel) {
  Testing::POffscreenContext Context(Side, Side);
  SetUpPixelView();
  // What the shape sends at a size, against its full tessellation.
  enum class TSent { Full, Fewer, Tenth };
  struct PSize {
    double Pixels; // across
    TSent Sent;
  };
  struct PCase {
    std::string What;
    std::function<std::unique_ptr<PShape>(double Pixels)> Make;
    std::vector<PSize> Sizes;
  };
  const auto Torus = [](double Tube) {
    return [Tube](double Pixels) { return TorusAcross(Pixels, Tube); };
  };
  const auto SuperEllipsoid = [](double EastWest, double NorthSouth) {
    return [EastWest, NorthSouth](double Pixels) {
      return SuperEllipsoidAcross(Pixels, EastWest, NorthSouth);
    };
  };
  const auto Disc = [](double Hole) {
    return [Hole](double Pixels) { return DiscAcross(Pixels, Hole); };
  };
  using S = TSent;
  // A point, then a tenth of the vertices at most while the shape is a few pixels across; from
  // some pixels across a shape has an inside to light and keeps its full tessellation, but a
  // torus's tube has none until it is five pixels thick.
  const PCase Cases[] = {
      {"torus",
       Torus(1.0 / 3.0),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {3.0, S::Tenth},
        {4.5, S::Fewer},
        {8.0, S::Fewer},
        {40.0, S::Full}}},
      {"thin torus",
       Torus(0.1),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {3.0, S::Tenth},
        {4.5, S::Fewer},
        {8.0, S::Fewer},
        {40.0, S::Fewer}}},
      {"fat torus",
       Torus(0.9),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {3.0, S::Tenth},
        {4.5, S::Fewer},
        {8.0, S::Fewer},
        {40.0, S::Full}}},
      {"superellipsoid of the default exponents",
       SuperEllipsoid(0.75, 0.25),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {2.5, S::Tenth},
        {3.5, S::Fewer},
        {4.9, S::Fewer},
        {8.0, S::Full},
        {40.0, S::Full}}},
      {"round superellipsoid",
       SuperEllipsoid(1.0, 1.0),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {3.0, S::Tenth},
        {4.9, S::Fewer},
        {8.0, S::Full},
        {40.0, S::Full}}},
      {"square superellipsoid",
       SuperEllipsoid(0.1, 0.1),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {2.5, S::Tenth},
        {3.5, S::Fewer},
        {4.9, S::Fewer},
        {8.0, S::Full},
        {40.0, S::Full}}},
      {"pinched superellipsoid",
       SuperEllipsoid(2.5, 3.0),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {3.0, S::Tenth},
        {4.9, S::Fewer},
        {8.0, S::Full},
        {40.0, S::Full}}},
      {"disc",
       Disc(0.0),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {3.0, S::Tenth},
        {4.5, S::Fewer},
        {8.0, S::Full},
        {40.0, S::Full}}},
      {"disc with a hole",
       Disc(0.5),
       {{0.6, S::Tenth},
        {1.5, S::Tenth},
        {3.0, S::Tenth},
        {4.5, S::Fewer},
        {8.0, S::Full},
        {40.0, S::Full}}},
  };
  for (const PCase &Case : Cases)
    for (const PSize &Size : Case.Sizes) {
      SCOPED_TRACE(Case.What + ", " + std::to_string(Size.Pixels) + " pixels across");
      const auto Shape = Case.Make(Size.Pixels);
      for (const bool Smooth : {true, false}) {
        SCOPED_TRACE(Smooth ? "smooth" : "flat");
        const std::vector<unsigned char> Full = Picture(Context, *Shape, true, Smooth);
        const std::vector<unsigned char> Drawn = Picture(Context, *Shape, false, Smooth);
        const PComparison Result = Compare(Drawn, Full, 12);
        if (Result.Covered == 0) {
          // The full tessellation covers no pixel's centre: drawn as a point, the shape shows
          // as one pixel at most.
          int Shown = 0;
          for (int i = 0; i < Side * Side; ++i)
            Shown += Drawn[4 * i] != 0 || Drawn[4 * i + 1] != 0 || Drawn[4 * i + 2] != 0;
          EXPECT_LE(Shown, 1);
        } else {
          EXPECT_EQ(Result.AwayFromOutline, 0)
              << Result.Differing << " pixels differ of " << Result.Covered
              << " covered; the largest difference away from the outline is "
              << Result.LargestDifference;
        }
      }
      const std::size_t FullSent = VerticesSent(*Shape, true);
      const std::size_t Sent = VerticesSent(*Shape, false);
      switch (Size.Sent) {
      case S::Full:
        EXPECT_EQ(Sent, FullSent);
        break;
      case S::Fewer:
        EXPECT_LT(Sent, FullSent);
        break;
      case S::Tenth:
        EXPECT_LE(10 * Sent, FullSent) << Sent << " vertices of " << FullSent;
        break;
      }
    }
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

// A shape drawn as a point or coarse leaves OpenGL's current normal as its full drawing leaves
// it, lit or not: the next drawing of a view that sends no normal of its own is lit by it.
TEST(UnitShapesDetail, SmallShapesLeaveTheNormalTheirFullDrawingLeaves) {
  Testing::POffscreenContext Context(Side, Side);
  SetUpPixelView();
  const auto Sphere = [](double Pixels) -> std::unique_ptr<PShape> { return SphereAcross(Pixels); };
  const auto Cylinder = [](double Pixels) -> std::unique_ptr<PShape> {
    auto Made = std::make_unique<PCylinder>(TestDoubles::ModelInfo());
    Made->Radius().SetValue(Pixels / 2.0, -1);
    Made->Height().SetValue(Pixels, -1);
    PlaceAskew(*Made);
    return Made;
  };
  const std::pair<std::string, std::function<std::unique_ptr<PShape>(double)>> Kinds[] = {
      {"sphere", Sphere},
      {"cylinder", Cylinder},
      {"torus", [](double Pixels) { return TorusAcross(Pixels, 0.25); }},
      {"superellipsoid", [](double Pixels) { return SuperEllipsoidAcross(Pixels, 0.75, 0.25); }},
      {"disc", [](double Pixels) { return DiscAcross(Pixels, 0.5); }},
  };
  // The normal current after drawing, from one set beforehand that no drawing leaves.
  const auto NormalAfter = [](const PShape &Shape, bool Full, bool Lighting, bool Smooth) {
    PRenderInfo Info;
    Info.Lighting = Lighting;
    Info.Smooth = Smooth;
    if (Full)
      Info.FullyDrawnModel = &Shape;
    glNormal3f(0.125f, 0.25f, 0.5f);
    int Name = 0;
    glPushMatrix();
    Shape.Draw(Info, nullptr, Name);
    glPopMatrix();
    std::vector<GLfloat> Normal(3);
    glGetFloatv(GL_CURRENT_NORMAL, Normal.data());
    return Normal;
  };
  for (const auto &Kind : Kinds)
    for (const double Pixels : {0.6, 3.0})
      for (const bool Lighting : {true, false})
        for (const bool Smooth : {true, false}) {
          SCOPED_TRACE(Kind.first + ", " + std::to_string(Pixels) + " pixels across" +
                       (Lighting ? ", lit" : ", unlit") + (Smooth ? ", smooth" : ", flat"));
          const auto Shape = Kind.second(Pixels);
          EXPECT_EQ(NormalAfter(*Shape, false, Lighting, Smooth),
                    NormalAfter(*Shape, true, Lighting, Smooth));
        }
}

// The selection pass hits a small torus, superellipsoid and disc, drawn as a point or coarse, as
// it hits them drawn in full, under the same names.
TEST(UnitShapesDetail, SmallToriSuperellipsoidsAndDiscsAreStillSelected) {
  Testing::POffscreenContext Context(Side, Side);
  SetUpPixelView();
  for (const double Pixels : {0.6, 3.0})
    for (const auto &Shape : {TorusAcross(Pixels, 0.25), SuperEllipsoidAcross(Pixels, 0.75, 0.25),
                              DiscAcross(Pixels, 0.5)}) {
      SCOPED_TRACE(std::to_string(Shape->Identifier()) + ", " + std::to_string(Pixels) +
                   " pixels across");
      const auto Hits = Testing::POffscreenContext::Select([&] {
        PRenderInfo Info;
        int Name = 7;
        glPushName(7);
        glPushMatrix();
        Shape->Draw(Info, nullptr, Name);
        glPopMatrix();
        glPopName();
      });
      ASSERT_EQ(Hits.size(), 1u);
      EXPECT_EQ(Hits.front().Names, std::vector<GLuint>{7});
    }
}

// The selection pass hits a sphere drawn as a point or with a few segments as it hits it drawn
// in full, under the same names.
TEST(UnitShapesDetail, SmallSpheresAreStillSelected) {
  Testing::POffscreenContext Context(Side, Side);
  SetUpPixelView();
  for (const double Pixels : {0.3, 3.0}) {
    SCOPED_TRACE(std::to_string(Pixels) + " pixels across");
    const auto Sphere = SphereAcross(Pixels);
    const auto Hits = Testing::POffscreenContext::Select([&] {
      PRenderInfo Info;
      int Name = 7;
      glPushName(7);
      glPushMatrix();
      Sphere->Draw(Info, nullptr, Name);
      glPopMatrix();
      glPopName();
    });
    ASSERT_EQ(Hits.size(), 1u);
    EXPECT_EQ(Hits.front().Names, std::vector<GLuint>{7});
  }
}

// A scene of spheres a few pixels across is drawn as one drawing of them all, and that draws
// to the bit what each sphere drawn on its own draws: each sphere's colour, a mirrored sphere's
// winding, a see-through one's stipple, a sphere drawn in full and one drawn as a point among
// them, a box drawn between them, in the view's fill, flat and line passes (the last with the
// current edge flag off, which then leaves the spheres' outlines undrawn alike) and with the
// drawn work handed over every few vertices, and the current colour and normal left as each on
// its own leaves them.
TEST(UnitShapesDetail, SpheresDrawnAsOneDrawingDrawWhatEachDrawsAlone) {
  SceneFileTest::InstallFactories();
  Testing::POffscreenContext Context(Side, Side);
  SetUpPixelView();
  PSession Session;
  PScene &Scene = *Session.Scene();
  int Number = 0;
  const auto Add = [&](double X, double Y, double Z, double Radius) {
    auto *Sphere = SceneFileTest::AddTopLevel(
        Scene, SceneFileTest::CreateModel<PSphere>(idSphere, "S" + std::to_string(Number)));
    Sphere->Radius().SetValue(Radius, -1);
    Sphere->Transform().Translation().X()->SetValue(X, -1);
    Sphere->Transform().Translation().Y()->SetValue(Y, -1);
    Sphere->Transform().Translation().Z()->SetValue(Z, -1);
    Sphere->Transform().Rotation().X()->SetValue(17.0 * Number, -1);
    Sphere->ModelColor().SetRed(static_cast<float>(Number % 7) / 7.0f);
    Sphere->ModelColor().SetGreen(static_cast<float>(Number % 5) / 5.0f);
    Sphere->ModelColor().SetBlue(0.25f);
    ++Number;
    return Sphere;
  };
  // Rows of spheres that overlap their neighbours, some in front of them and some behind.
  for (int i = 0; i < 120; ++i)
    Add(-150.0 + 2.6 * (i % 40), -60.0 + 3.1 * (i / 40), (i % 3) - 1.0, 1.0 + 0.25 * (i % 5));
  Add(-40.0, 40.0, 0.0, 2.0)->Transform().Scaling().X()->SetValue(-1.0, -1);
  Add(-36.0, 40.0, 0.5, 2.0)->ModelColor().SetTransparencyLevel(128);
  Add(-32.0, 40.0, 0.0, 2.0);
  Add(0.0, 0.0, 0.0, 40.0);
  Add(-28.0, 40.0, 0.0, 0.2);
  auto *Box = SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PBox>(idBox, "B"));
  Box->Transform().Translation().X()->SetValue(-140.0, -1);
  Box->Transform().Translation().Y()->SetValue(-58.0, -1);
  for (PParameter *Size : {Box->Transform().Scaling().X(), Box->Transform().Scaling().Y(),
                           Box->Transform().Scaling().Z()})
    static_cast<PFloatParameter *>(Size)->SetValue(6.0, -1);
  for (int i = 0; i < 60; ++i)
    Add(-150.0 + 2.6 * (i % 40), -52.0 + 3.1 * (i / 40), 0.5, 1.5);

  struct PDrawn {
    std::vector<unsigned char> Pixels;
    std::array<GLfloat, 4> Colour;
    GLfloat Normal[3];
  };
  const auto Draw = [&](const std::function<void(const PRenderInfo &)> &Drawing) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.5f, 0.5f, 0.5f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    PRenderInfo Info;
    Info.SetDepth(Testing::POffscreenContext::ModelViewStackDepth());
    Info.SetPolygonWinding(Winding_CounterClockwise);
    Drawing(Info);
    PDrawn Drawn;
    Drawn.Colour = Testing::POffscreenContext::CurrentColor();
    glGetFloatv(GL_CURRENT_NORMAL, Drawn.Normal);
    Drawn.Pixels = Context.Pixels();
    return Drawn;
  };
  // Also where the drawn work is handed over every 200 vertices, which cuts what is gathered
  // into many drawings.
  const std::size_t Before = PSharedTessellation::VerticesPerFlush();
  struct PRestore {
    std::size_t Value;
    ~PRestore() { PSharedTessellation::SetVerticesPerFlush(Value); }
  } Restore{Before};
  enum PPass { psFill, psFlat, psLines, psHandedOver };
  for (const PPass Pass : {psFill, psFlat, psLines, psHandedOver}) {
    SCOPED_TRACE(Pass);
    PSharedTessellation::SetVerticesPerFlush(Pass == psHandedOver ? 200 : 0);
    glShadeModel(Pass == psFlat ? GL_FLAT : GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, Pass == psLines ? GL_LINE : GL_FILL);
    if (Pass == psLines)
      glDisable(GL_LIGHTING);
    else
      glEnable(GL_LIGHTING);
    glEdgeFlag(Pass == psLines ? GL_FALSE : GL_TRUE);
    const PDrawn Alone = Draw([&](const PRenderInfo &Info) { DrawEachAlone(Scene, Info); });
    const PDrawn Together = Draw([&](const PRenderInfo &Info) {
      int Name = -1;
      EXPECT_EQ(Scene.DrawModels(Info, 0, std::chrono::steady_clock::time_point::max(), Name),
                Scene.ChildCount());
    });
    // Something of the spheres and of the box shows.
    const auto Shown = std::count_if(Alone.Pixels.begin(), Alone.Pixels.end(),
                                     [](unsigned char c) { return c != 0; });
    EXPECT_GT(Shown, Pass == psLines ? 100 : 2000);
    EXPECT_TRUE(Together.Pixels == Alone.Pixels);
    EXPECT_EQ(Together.Colour, Alone.Colour);
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(Together.Normal[c], Alone.Normal[c]);
    EXPECT_EQ(Testing::POffscreenContext::FrontFace(), static_cast<GLenum>(GL_CCW));
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_LIGHTING);
  glEdgeFlag(GL_TRUE);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace RVL
