// The triangle, the smooth triangle and the polygon: script, chunks, parameters, drawing, boxes,
// the degenerate-triangle report and the polygon's outlines.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;

template <class T> std::unique_ptr<T> TrianglePolygonMake(const std::string &Name) {
  auto Shape = std::make_unique<T>(TestDoubles::ModelInfo());
  Shape->SetName(Name);
  return Shape;
}

std::string TrianglePolygonScript(const PShape &Shape) {
  PPovStream S;
  Shape.ExportPov(S);
  return S.Text();
}

void SetCorner(PVectorParameter &P, double x, double y, double z) {
  P.X().SetValue(x, -1);
  P.Y().SetValue(y, -1);
  P.Z().SetValue(z, -1);
}

std::vector<std::string> ParameterNames(PModel &Shape) {
  std::vector<PParameter *> Parameters;
  Shape.Interface().GetParameters(Parameters);
  std::vector<std::string> Names;
  for (PParameter *P : Parameters)
    Names.push_back(P->Interface().Caption());
  return Names;
}

void ExpectBox(const PBoundingBox &Box, const Vector3D &Min, const Vector3D &Max) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Box.Min()[i], Min[i], 1e-9) << i;
    EXPECT_NEAR(Box.Max()[i], Max[i], 1e-9) << i;
  }
}

// -------------------------------------------------------------------------------------------------
// Triangles

TEST(TriangleShapes, ScriptOfNewTriangles) {
  auto Triangle = TrianglePolygonMake<PTriangle>("T");
  EXPECT_EQ(TrianglePolygonScript(*Triangle),
            "triangle {  // T\n"
            "  < -1.000000, 0.000000, -1.000000 >, < 1.000000, 0.000000, -1.000000 >, "
            "< 0.000000, 0.000000, 1.000000 >\n"
            "}  // end T\n\n");
  auto Smooth = TrianglePolygonMake<PSmoothTriangle>("S");
  // A length of 2 shows that the script writes the normal as stored, without scaling it to 1, and
  // marks which slot belongs to N1.
  SetCorner(Smooth->N1(), 0.0, 0.0, 2.0);
  EXPECT_EQ(TrianglePolygonScript(*Smooth),
            "smooth_triangle {  // S\n"
            "  < -1.000000, 0.000000, -1.000000 >, < 0.000000, 1.000000, "
            "0.000000 >, \n"
            "  < 1.000000, 0.000000, -1.000000 >, < 0.000000, 0.000000, "
            "2.000000 >, \n"
            "  < 0.000000, 0.000000, 1.000000 >, < 0.000000, 1.000000, "
            "0.000000 >\n"
            "}  // end S\n\n");
  EXPECT_EQ(Triangle->Identifier(), 0x30420000u);
  EXPECT_EQ(Smooth->Identifier(), 0x30430000u);
}

TEST(TriangleShapes, ParametersListCornersFirst) {
  auto Triangle = TrianglePolygonMake<PTriangle>("T");
  // The triangle's own parameters come first and the ones it has in common with the smooth
  // triangle after them, which is why only the first 9 names are compared.
  const std::vector<std::string> Names = ParameterNames(*Triangle);
  ASSERT_GT(Names.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(Names.begin(), Names.begin() + 9),
            (std::vector<std::string>{"V0.x", "V0.y", "V0.z", "V1.x", "V1.y", "V1.z", "V2.x",
                                      "V2.y", "V2.z"}));
  auto Smooth = TrianglePolygonMake<PSmoothTriangle>("S");
  const std::vector<std::string> SmoothNames = ParameterNames(*Smooth);
  ASSERT_GT(SmoothNames.size(), 18u);
  EXPECT_EQ(std::vector<std::string>(SmoothNames.begin(), SmoothNames.begin() + 6),
            (std::vector<std::string>{"V0.x", "V0.y", "V0.z", "N0.x", "N0.y", "N0.z"}));
  // Corners and normals alternate here, three names to a vector, so N2, the sixth vector, starts
  // at index 5 * 3 = 15.
  EXPECT_EQ(SmoothNames[15], "N2.x");
  EXPECT_EQ(SmoothNames.size() - 18, Names.size() - 9);
  EXPECT_EQ(Smooth->N0().X().Interface().ParameterKind(), PParameter::PInterface::pkRenderControl);
  EXPECT_EQ(Smooth->V0().X().Interface().ParameterKind(), PParameter::PInterface::pkShape);
}

TEST(TriangleShapes, ChunksHoldTheVectorsInOrderAndLoadBack) {
  auto Smooth = TrianglePolygonMake<PSmoothTriangle>("S");
  SetCorner(Smooth->V1(), 4.0, 5.0, 6.0);
  SetCorner(Smooth->N2(), 1.0, 0.0, 0.0);
  // Chunks store all corners and then all normals, unlike the script and the parameter list, where
  // each corner is followed by its normal. Saved files depend on this order.
  const std::string Own = SaveChunk(Smooth->V0()) + SaveChunk(Smooth->V1()) +
                          SaveChunk(Smooth->V2()) + SaveChunk(Smooth->N0()) +
                          SaveChunk(Smooth->N1()) + SaveChunk(Smooth->N2());
  const std::string Body = SaveBody(*Smooth);
  ASSERT_GT(Body.size(), Own.size());
  // Other shape data precedes the vectors, so only the tail of the body is compared.
  EXPECT_EQ(Body.substr(Body.size() - Own.size()), Own);
  PSmoothTriangle Loaded(TestDoubles::ModelInfo());
  LoadChunk(SaveChunk(*Smooth), Loaded, 10480);
  EXPECT_EQ(SaveBody(Loaded), Body);

  auto Triangle = TrianglePolygonMake<PTriangle>("T");
  SetCorner(Triangle->V2(), 7.0, 8.0, 9.0);
  const std::string TriangleBody = SaveBody(*Triangle);
  const std::string TriangleOwn =
      SaveChunk(Triangle->V0()) + SaveChunk(Triangle->V1()) + SaveChunk(Triangle->V2());
  EXPECT_EQ(TriangleBody.substr(TriangleBody.size() - TriangleOwn.size()), TriangleOwn);
  EXPECT_EQ(SaveChunk(Triangle->V0()).substr(0, 4), Le<std::uint32_t>(0xE0070000));
  PTriangle LoadedTriangle(TestDoubles::ModelInfo());
  LoadChunk(SaveChunk(*Triangle), LoadedTriangle, 10480);
  EXPECT_EQ(TrianglePolygonScript(LoadedTriangle), TrianglePolygonScript(*Triangle));
  std::unique_ptr<PTriangle> Copy(static_cast<PTriangle *>(Triangle->Clone()));
  EXPECT_EQ(TrianglePolygonScript(*Copy), TrianglePolygonScript(*Triangle));
  // A cloned interface that still pointed at the source would dangle once the source is gone.
  EXPECT_EQ(Copy->Interface().Owner(), Copy.get());
}

TEST(TriangleShapes, DrawAndBoxIgnoreTheNormals) {
  Testing::POffscreenContext Context;
  auto Triangle = TrianglePolygonMake<PTriangle>("T");
  auto Smooth = TrianglePolygonMake<PSmoothTriangle>("S");
  SetCorner(Smooth->N1(), 5.0, 5.0, 5.0);
  for (PShape *Shape : std::initializer_list<PShape *>{Triangle.get(), Smooth.get()}) {
    SCOPED_TRACE(Shape->Name());
    PRenderInfo Info;
    Info.Lighting = false;
    // The current normal is cleared first so that the value read afterwards must come from Draw.
    // It is the cross product of (2,0,0) and (1,0,2), the edges from V0, which is (0,-4,0); it is
    // not scaled to length 1.
    glNormal3f(0.0f, 0.0f, 0.0f);
    int Name = 0;
    glPushMatrix();
    Shape->Draw(Info, nullptr, Name);
    glPopMatrix();
    GLfloat Normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, Normal);
    EXPECT_EQ(Normal[0], 0.0f);
    EXPECT_EQ(Normal[1], -4.0f);
    EXPECT_EQ(Normal[2], 0.0f);
    PBoundingBox Box;
    Shape->GetUntransformedBoundingBox(Box, -1);
    ExpectBox(Box, Vector3D(-1, 0, -1), Vector3D(1, 0, 1));
  }
}

TEST(TriangleShapes, DegenerateReport) {
  RegisterTrackFactories();
  struct Case {
    const char *Label;
    Vector3D V1;
    Vector3D V2;
    bool AnimateV2;
    int Entries;
  };
  // V0 stays at (-1,0,-1). Offsets of 0.0000009 and 0.0000011 lie on either side of the distance
  // under which two corners count as one. Several coinciding pairs still give one entry. A track
  // on V2 silences the report even though V0 and V1 coincide and are static, since the check is
  // for static triangles.
  const Case Cases[] = {
      {"V1 on V0", Vector3D(-1.0 + 0.0000009, 0, -1), Vector3D(0, 0, 1), false, 1},
      {"V1 just off V0", Vector3D(-1.0 + 0.0000011, 0, -1), Vector3D(0, 0, 1), false, 0},
      {"all corners equal", Vector3D(-1, 0, -1), Vector3D(-1, 0, -1), false, 1},
      {"V2 on V1", Vector3D(1, 0, -1), Vector3D(1, 0, -1), false, 1},
      {"animated corner", Vector3D(-1, 0, -1), Vector3D(-1, 0, -1), true, 0},
      {"regular", Vector3D(1, 0, -1), Vector3D(0, 0, 1), false, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Label);
    auto Triangle = TrianglePolygonMake<PTriangle>("T");
    SetCorner(Triangle->V1(), C.V1[0], C.V1[1], C.V1[2]);
    SetCorner(Triangle->V2(), C.V2[0], C.V2[1], C.V2[2]);
    if (C.AnimateV2)
      Triangle->V2().Z().SetTrack(new PFloatTrack(TrackInfo()));
    PScriptSanityCheckReport Report;
    // Out of a scene the untextured check has nothing to report; only the triangle's own.
    int Entries = 0;
    try {
      Triangle->Interface().LoadScriptReport(Report, false);
    } catch (const EAssertionFailed &) {
    }
    // Entries are picked by their message, because the report may also hold results of other
    // checks; those added before a failed assertion still count. The finding is reported as a
    // remark, not as an error.
    for (const PScriptSanityCheckReportEntry &Entry : Report)
      if (Entry.Message == "degenerated static triangle") {
        ++Entries;
        EXPECT_EQ(Entry.Model, Triangle.get());
        EXPECT_EQ(Entry.Item, Triangle.get());
        EXPECT_FALSE(Entry.IsError);
      }
    EXPECT_EQ(Entries, C.Entries);
  }
}

// -------------------------------------------------------------------------------------------------
// Polygon

std::unique_ptr<PPolygon> PolygonOf(const std::vector<Vector3D> &Points) {
  // A new polygon already has three points and refuses to go below three, so the wanted points are
  // appended before the first three are taken off. Four points give 3 + 4 - 3 = 4. At least three
  // points must be passed, or the last removal throws.
  auto Polygon = TrianglePolygonMake<PPolygon>("P");
  for (const Vector3D &P : Points)
    Polygon->AddPoint(P);
  for (int i = 0; i < 3; ++i)
    Polygon->RemovePoint(0);
  return Polygon;
}

// Half the length of the cross product is a triangle's area, with no sign. Triangles that overlap
// or fill a hole therefore raise the sum instead of cancelling out.
double MeshArea(const PPolygon &Polygon) {
  double Area = 0.0;
  const Vector3D *m = Polygon.MeshVertices();
  for (int k = 0; k < Polygon.MeshCount(); k += 3)
    Area += ((m[k + 1] - m[k]) ^ (m[k + 2] - m[k])).Length() / 2.0;
  return Area;
}

TEST(Polygon, OutlinesFromThePointList) {
  const Vector3D p1(0, 0, 0), p2(4, 0, 0), p3(4, 0, 4), p4(0, 0, 4);
  const Vector3D q1(1, 0, 1), q2(3, 0, 1), q3(3, 0, 3), q4(1, 0, 3);
  struct Case {
    const char *Label;
    std::vector<Vector3D> Points;
    double Area;
  };
  // A point that repeats an outline's first point closes it, and the next one starts a new
  // outline. The hole case is 4 * 4 - 2 * 2 = 12. A repeat straight after the first point closes
  // nothing, and a single leftover point adds no outline, so both leave a triangle of 4 * 4 / 2 =
  // 8. A gap of 0.0005 still closes; the far point instead becomes a fifth corner and cuts off 4 *
  // 0.002 / 2 = 0.004.
  const Case Cases[] = {
      {"square with a square hole", {p1, p2, p3, p4, p1, q1, q2, q3, q4, q1}, 12.0},
      {"open outline", {p1, p2, p3, p4}, 16.0},
      {"repeat after the first point", {p1, p1, p2, p3}, 8.0},
      {"short remainder ignored", {p1, p2, p3, p1, p4}, 8.0},
      {"near closing point", {p1, p2, p3, p4, Vector3D(0.0005, 0, 0)}, 16.0},
      {"far point does not close", {p1, p2, p3, p4, Vector3D(0.002, 0, 0.002)}, 16.0 - 0.004},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Label);
    auto Polygon = PolygonOf(C.Points);
    Polygon->BuildMesh();
    ASSERT_GT(Polygon->MeshCount(), 0);
    EXPECT_EQ(Polygon->MeshCount() % 3, 0);
    EXPECT_NEAR(MeshArea(*Polygon), C.Area, 1e-6);
    // Every triangle faces the reference normal's side.
    const Vector3D *m = Polygon->MeshVertices();
    for (int k = 0; k < Polygon->MeshCount(); k += 3)
      EXPECT_GE(Polygon->ReferenceNormal() * ((m[k + 1] - m[k]) ^ (m[k + 2] - m[k])), 0.0);
  }
}

TEST(Polygon, EditingAndItsErrors) {
  auto Polygon = TrianglePolygonMake<PPolygon>("P");
  EXPECT_EQ(Polygon->Count(), 3);
  EXPECT_EQ(FailureText([&] { Polygon->RemovePoint(0); }),
            ExceptionText("minimum of 3 vertex in a polygon alread reached", "RVLPolygon", 154));
  EXPECT_EQ(FailureText([&] { Polygon->Point(3); }),
            ExceptionText("index out of bounds", "RVLPolygon", 98));
  EXPECT_EQ(FailureText([&] { Polygon->SetPoint(-1, Vector3D()); }),
            ExceptionText("index out of bounds", "RVLPolygon", 117));
  EXPECT_EQ(FailureText([&] { Polygon->InsertPoint(4, Vector3D()); }),
            ExceptionText("index out of bounds", "RVLPolygon", 131));
  // With three points, index 3 is past the end and removal is also barred by the minimum; the
  // index error comes first.
  EXPECT_EQ(FailureText([&] { Polygon->RemovePoint(3); }),
            ExceptionText("index out of bounds", "RVLPolygon", 150));
  // An index equal to the count appends, so 3 is accepted here while 4 was refused above.
  Polygon->InsertPoint(3, Vector3D(0, 0, -3));
  EXPECT_EQ(Polygon->Count(), 4);
  EXPECT_EQ(Polygon->Point(3)[2], -3.0);
  // The mesh follows the edit at the next box request.
  PBoundingBox Box;
  Polygon->GetUntransformedBoundingBox(Box, -1);
  EXPECT_EQ(Box.Min()[2], -3.0);
  Polygon->RemovePoint(3);
  Polygon->GetUntransformedBoundingBox(Box, -1);
  EXPECT_EQ(Box.Min()[2], -1.0);
  EXPECT_EQ(Polygon->Count(), 3);
}

TEST(Polygon, ScriptListsEveryStoredPoint) {
  // The closing point is written like the others and is included in the count of 4.
  auto Polygon =
      PolygonOf({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 0, 0)});
  EXPECT_EQ(TrianglePolygonScript(*Polygon), "polygon {  // P\n"
                                             "  4\n"
                                             "  <0.000,0.000,0.000>,\n"
                                             "  <1.000,0.000,0.000>,\n"
                                             "  <1.000,1.000,0.000>,\n"
                                             "  <0.000,0.000,0.000>\n"
                                             "}  // end P\n\n");
}

TEST(Polygon, ChunkAndBoundedCount) {
  auto Polygon =
      PolygonOf({Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 0, 2), Vector3D(0, 0, 2)});
  const std::string Body = SaveBody(*Polygon);
  // The polygon's own data is a count and three doubles per point: 4 + 4 * 24 = 100 bytes at the
  // end of the body.
  std::string Own = Le<int>(4);
  for (double v : {0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 2.0, 0.0, 2.0, 0.0, 0.0, 2.0})
    Own += Le<double>(v);
  ASSERT_GT(Body.size(), Own.size());
  EXPECT_EQ(Body.substr(Body.size() - Own.size()), Own);
  PPolygon Loaded(TestDoubles::ModelInfo());
  LoadChunk(SaveChunk(*Polygon), Loaded, 10480);
  EXPECT_EQ(TrianglePolygonScript(Loaded), TrianglePolygonScript(*Polygon));
  // A count the chunk cannot hold is refused before anything is allocated.
  const std::string Shape = Body.substr(0, Body.size() - Own.size());
  // Only the count changes; substr(4) skips the old one and keeps the 96 bytes of points.
  const std::string Bad = Shape + Le<int>(0x7FFFFFFF) + Own.substr(4);
  // The size is correct for this body, so the refusal has to come from the point count and not
  // from the chunk frame.
  const std::string Chunk = Le<std::uint32_t>(idPolygon) +
                            Le<std::uint32_t>(static_cast<std::uint32_t>(Bad.size() + 4)) + Bad +
                            Le<std::uint32_t>(0xFFFFFFFF);
  PPolygon Refused(TestDoubles::ModelInfo());
  EXPECT_NE(FailureText([&] { LoadChunk(Chunk, Refused, 10480); }), "");
}

TEST(Polygon, DrawsOnlyTheOutlinesAsEdges) {
  Testing::POffscreenContext Context;
  auto Polygon = PolygonOf({Vector3D(-0.5, 0, -0.5), Vector3D(0.5, 0, -0.5), Vector3D(0.5, 0, 0.5),
                            Vector3D(-0.5, 0, 0.5)});
  PRenderInfo Info;
  const auto Primitives = Testing::POffscreenContext::Feedback([&] {
    glPushMatrix();
    // The polygon lies in the plane y = 0. Turning it by 90 degrees about x takes (x,0,z) to
    // (x,-z,0), so its face rather than its edge is seen.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    int Name = 0;
    Polygon->Draw(Info, nullptr, Name);
    glPopMatrix();
  });
  int Polygons = 0;
  for (const auto &P : Primitives)
    Polygons += P.Token == GL_POLYGON_TOKEN;
  EXPECT_EQ(Polygons, 2);
  // Two triangles of the square: its four sides are outline edges, the diagonal (twice) not.
  ASSERT_EQ(Polygon->MeshCount(), 6);
  // A flag belongs to the edge that starts at its vertex, so six flags cover the three edges of
  // both triangles: four on, and two off for the diagonal.
  int Outline = 0;
  for (int j = 0; j < 6; ++j)
    Outline += Polygon->EdgeFlags()[j] != 0;
  EXPECT_EQ(Outline, 4);
  GLboolean Flag = GL_FALSE;
  // Draw must leave the edge flag at GL_TRUE, the OpenGL default; otherwise shapes drawn later as
  // lines could lose edges.
  glGetBooleanv(GL_EDGE_FLAG, &Flag);
  EXPECT_EQ(Flag, GL_TRUE);

  auto Empty =
      PolygonOf({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 0, 0), Vector3D(5, 0, 0)});
  PBoundingBox Box;
  // The points above all lie on one line, so there is no face to measure. The preset bounds show
  // that the box is then left alone: merging the points in would pull the minimum from 7 down to
  // 0.
  Box.SetBounds(Vector3D(7, 7, 7), Vector3D(8, 8, 8));
  Empty->GetUntransformedBoundingBox(Box, -1);
  EXPECT_EQ(Box.Min()[0], 7.0);
}

} // namespace
} // namespace RVL
