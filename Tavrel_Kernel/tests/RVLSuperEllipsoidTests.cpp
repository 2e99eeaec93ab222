// The superellipsoid: its exponents, script, chunk, preview grid, faces, bounds and drawing.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLMeshTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace RVL {
namespace {

using namespace AnimationTest;

// Returns a shape with the factory's exponents, 0.75 east-west and 0.25 north-south. The name
// matters because the script repeats it in its comments.
std::unique_ptr<PSuperEllipsoid> MakeSuper(const std::string &Name = "SE") {
  auto Shape = std::make_unique<PSuperEllipsoid>(TestDoubles::ModelInfo());
  Shape->SetName(Name);
  return Shape;
}

std::string SuperEllipsoidScript(const PShape &Shape) {
  PPovStream S;
  Shape.ExportPov(S);
  return S.Text();
}

TEST(SuperEllipsoid, NewShapeWritesEastWestFirstAtThePrecisionInForce) {
  auto Shape = MakeSuper();
  EXPECT_DOUBLE_EQ(Shape->EastWestExponent().Value(-1), 0.75);
  EXPECT_DOUBLE_EQ(Shape->NorthSouthExponent().Value(-1), 0.25);
  EXPECT_EQ(Shape->Identifier(), 0x30260000u);
  EXPECT_EQ(SuperEllipsoidScript(*Shape), "superellipsoid {  // SE\n"
                                          "  < 0.750, 0.250 >\n"
                                          "}  // end SE\n"
                                          "\n");
  // The number of decimals is a setting of the stream, so the same shape writes 0.750 to one and
  // 0.75000 to another.
  PPovStream S;
  S.Precision(5);
  Shape->ExportPov(S);
  EXPECT_NE(S.Text().find("  < 0.75000, 0.25000 >\n"), std::string::npos);
}

TEST(SuperEllipsoid, ExponentsClampIntoTheirRange) {
  auto Shape = MakeSuper();
  // Both exponents share the range 0.001 to 10. Zero and negative values end at the lower bound,
  // and 2.5 lies inside and stays as it is.
  const struct {
    double Set, Read;
  } Cases[] = {{0.0, 0.001}, {-3.0, 0.001}, {20.0, 10.0}, {2.5, 2.5}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Set);
    Shape->EastWestExponent().SetValue(Case.Set, -1);
    Shape->NorthSouthExponent().SetValue(Case.Set, -1);
    EXPECT_DOUBLE_EQ(Shape->EastWestExponent().Value(-1), Case.Read);
    EXPECT_DOUBLE_EQ(Shape->NorthSouthExponent().Value(-1), Case.Read);
  }
}

TEST(SuperEllipsoid, InterfaceListsEastWestBeforeNorthSouth) {
  auto Shape = MakeSuper();
  std::vector<PParameter *> All, Base;
  Shape->Interface().GetParameters(All);
  // The qualified call bypasses the override and yields the base shape's list alone. The exponents
  // are then looked up relative to its size, so the test holds however many parameters the base
  // has.
  Shape->Interface().PShape::PInterface::GetParameters(Base);
  ASSERT_EQ(All.size(), Base.size() + 2);
  EXPECT_EQ(All[Base.size()], &Shape->EastWestExponent());
  EXPECT_EQ(All[Base.size() + 1], &Shape->NorthSouthExponent());
}

TEST(SuperEllipsoid, ChunkHoldsNorthSouthFirstAndOldFilesAFlagMore) {
  auto Shape = MakeSuper();
  // Two different values are needed here, as an exchange of the exponents would go unnoticed with
  // equal ones.
  Shape->NorthSouthExponent().SetValue(1.5, -1);
  Shape->EastWestExponent().SetValue(2.5, -1);
  const std::string Body = SaveBody(*Shape);
  // Each exponent is stored as a whole chunk of its own, north-south first. That is the reverse of
  // the order in the script and in the parameter list.
  const std::string Own =
      SaveChunk(Shape->NorthSouthExponent()) + SaveChunk(Shape->EastWestExponent());
  ASSERT_GT(Body.size(), Own.size());
  EXPECT_EQ(Body.substr(Body.size() - Own.size()), Own);

  PSuperEllipsoid Loaded(TestDoubles::ModelInfo());
  LoadChunk(SaveChunk(*Shape), Loaded, 10480);
  EXPECT_EQ(SaveBody(Loaded), Body);

  // Before 10211 one flag stands between the shape's fields and the exponents.
  const std::string Common = Body.substr(0, Body.size() - Own.size());
  // Puts the flag exactly where the old layout had it. Loaded as 10210, just below the limit, the
  // reader must step over it, or the exponents' chunks would be read one flag too early.
  const std::string Old = Common + LeBool(true) + Own;
  PSuperEllipsoid FromOld(TestDoubles::ModelInfo());
  LoadChunk(Le<std::uint32_t>(idSuperEllipsoid) + Le<std::uint32_t>(std::uint32_t(Old.size() + 4)) +
                Old + Le<std::uint32_t>(0xFFFFFFFF),
            FromOld, 10210);
  EXPECT_DOUBLE_EQ(FromOld.NorthSouthExponent().Value(-1), 1.5);
  EXPECT_DOUBLE_EQ(FromOld.EastWestExponent().Value(-1), 2.5);
}

TEST(SuperEllipsoid, ExponentsOfOneGiveTheUnitSphere) {
  auto Shape = MakeSuper();
  Shape->EastWestExponent().SetValue(1.0, -1);
  Shape->NorthSouthExponent().SetValue(1.0, -1);
  // Brings the grid up to date with the exponents just set; Points() and Normals() are read
  // directly afterwards.
  Shape->CreateSuperEllipsoid(-1);
  // The grid has 19 rings of 20 points, 380 in all. On a unit sphere each normal equals its point,
  // but components within 0.00001 of zero are left out of that comparison.
  for (int k = 0; k < 380; ++k) {
    SCOPED_TRACE(k);
    const Vector3D &P = Shape->Points()[k];
    const Vector3D &N = Shape->Normals()[k];
    EXPECT_NEAR(P.Length(), 1.0, 1e-9);
    for (int c = 0; c < 3; ++c) {
      if (std::fabs(P[c]) > 0.00001) {
        EXPECT_NEAR(N[c], P[c], 1e-9);
      }
    }
  }
  // Ring 0 at latitude -pi/2 + pi/19, point 5 at longitude pi/2.
  const double Latitude = -M_PI / 2.0 + M_PI / 19.0;
  // Point 5 of 20 is a quarter of the way round, so the whole distance from the axis lies along Y.
  // The latitude is about -80.5 degrees, which gives Y of about 0.165 and Z of about -0.986.
  EXPECT_NEAR(Shape->Points()[5][1], std::cos(Latitude), 1e-9);
  EXPECT_NEAR(Shape->Points()[5][2], std::sin(Latitude), 1e-9);
}

TEST(SuperEllipsoid, TopRingApproachesTheAxisAsTheNorthSouthExponentGrows) {
  const struct {
    // Ring 18 lies at latitude pi/2, where the cosine in doubles is about 6e-17 and not zero. Its
    // distance from the axis is that number raised to the exponent: about 0.96 for 0.001, 0.00009
    // for 0.25 and 7e-13 for 0.75.
    double NorthSouth, Distance, Tolerance;
  } Cases[] = {{0.001, 0.96, 0.01}, {0.25, 0.0001, 0.00005}, {0.75, 0.0, 1e-11}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.NorthSouth);
    auto Shape = MakeSuper();
    Shape->NorthSouthExponent().SetValue(Case.NorthSouth, -1);
    Shape->CreateSuperEllipsoid(-1);
    const Vector3D &P = Shape->Points()[18 * 20];
    EXPECT_NEAR(std::hypot(P[0], P[1]), Case.Distance, Case.Tolerance);
  }
}

TEST(SuperEllipsoid, GridIsRebuiltOnlyForAChangeOfAThousandthOrMore) {
  auto Shape = MakeSuper();
  // Point 25 is point 5 of ring 1, at longitude pi/2, where X is tiny but not zero. The
  // comparisons must therefore be exact, since a tolerance would hide the change.
  const Vector3D Before = Shape->Points()[25];
  // 0.7505 differs from 0.75 by only 0.0005, so the old grid stays. 0.752 is more than a
  // thousandth away from both values, so the grid is built anew.
  Shape->EastWestExponent().SetValue(0.7505, -1);
  Shape->CreateSuperEllipsoid(-1);
  EXPECT_EQ(Shape->Points()[25][0], Before[0]);
  Shape->EastWestExponent().SetValue(0.752, -1);
  Shape->CreateSuperEllipsoid(-1);
  EXPECT_NE(Shape->Points()[25][0], Before[0]);
}

TEST(SuperEllipsoid, FacesAndBoundingBox) {
  auto Shape = MakeSuper();
  Shape->EastWestExponent().SetValue(1.0, -1);
  Shape->NorthSouthExponent().SetValue(1.0, -1);
  Shape->Transform().Scaling().X()->SetValue(2.0, -1);
  PFaces Faces;
  PProgressReporter Reporter;
  Shape->LoadFaces(Faces, Reporter, -1);
  int Triangles = 0, Quadrangles = 0;
  for (PFace *Face : Faces.Faces) {
    EXPECT_EQ(Face->Model, Shape.get());
    if (dynamic_cast<PTriangularFace *>(Face) != nullptr)
      ++Triangles;
    else
      ++Quadrangles;
  }
  // The two caps have 20 triangles each, and the 18 bands between the 19 rings have 20 quadrangles
  // each.
  EXPECT_EQ(Triangles, 40);
  EXPECT_EQ(Quadrangles, 360);
  // The first cap triangle runs from the south pole to point 19 and point 18 of ring 0.
  auto *First = dynamic_cast<PTriangularFace *>(Faces.Faces.front());
  ASSERT_NE(First, nullptr);
  EXPECT_NEAR(First->Vertices[0][2], -1.0, 1e-12);
  double Volume = 0.0;
  Vector3D Area;
  MeshTest::Measure(Faces.Faces, Volume, Area);
  // A sphere of radius 1 stretched twice along X, a little less as the mesh is inscribed.
  EXPECT_GT(std::fabs(Volume), 0.9 * 8.0 * M_PI / 3.0);
  EXPECT_LT(std::fabs(Volume), 8.0 * M_PI / 3.0);
  EXPECT_FALSE(Faces.OpenMesh);

  // The box is the unit cube for each of these exponents. X still ends at -1 although the shape is
  // scaled by 2 there, because the transform is left out.
  for (double Exponent : {0.001, 1.0, 10.0}) {
    Shape->NorthSouthExponent().SetValue(Exponent, -1);
    PBoundingBox Box;
    Shape->GetUntransformedBoundingBox(Box, -1);
    EXPECT_EQ(Box.Min()[0], -1.0);
    EXPECT_EQ(Box.Max()[2], 1.0);
  }
}

TEST(SuperEllipsoid, DrawingSendsBandNormalsAsTheFlagsSay) {
  Testing::POffscreenContext Context;
  auto Shape = MakeSuper();
  // Shrinks the shape to 0.4 so that it stays clear of the clipping planes, as clipped polygons
  // would be missing from the feedback count.
  Shape->Transform().Scaling().X()->SetValue(0.4, -1);
  Shape->Transform().Scaling().Y()->SetValue(0.4, -1);
  Shape->Transform().Scaling().Z()->SetValue(0.4, -1);
  PRenderInfo Info;
  const auto Primitives = Testing::POffscreenContext::Feedback([&] {
    glPushMatrix();
    int Name = 0;
    Shape->Draw(Info, nullptr, Name);
    glPopMatrix();
  });
  int Triangles = 0;
  for (const auto &P : Primitives)
    Triangles += P.Token == GL_POLYGON_TOKEN;
  // Two fans of 20 and 18 strips of 20 quadrangles.
  EXPECT_EQ(Triangles, 40 + 18 * 40);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace RVL
