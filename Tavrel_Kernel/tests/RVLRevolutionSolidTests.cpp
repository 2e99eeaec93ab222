// The lathe and the surface of revolution: the editing protocol of revolution solids, their
// script, chunks, ring meshes, faces, boxes and drawing, and the surface's height rules.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLMeshTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using XY = PRevolutionSolid::PXYPoint;

// The name shows up in the script, after the opening brace and after the closing one. A solid made
// this way starts with the default profile of ten points, ten slices and four divisions.
template <class T> std::unique_ptr<T> RevolutionSolidMake(const std::string &Name = "R") {
  auto Solid = std::make_unique<T>(TestDoubles::ModelInfo());
  Solid->SetName(Name);
  return Solid;
}

std::string RevolutionSolidScript(const PShape &Shape) {
  PPovStream S;
  Shape.ExportPov(S);
  return S.Text();
}

// Replaces the profile as the importer does: overwrite, append, remove from the end.
void RevolutionSolidFill(PRevolutionSolid &Solid, const std::vector<XY> &P) {
  // Points come first and removals last, so the count does not dip below the minimum on the way:
  // three points on a default lathe overwrite 0 to 2, then 9 down to 3 are removed. P needs at
  // least MinPointCount() points, or RemovePoint's check fails.
  for (std::size_t i = 0; i < P.size(); ++i) {
    if (static_cast<int>(i) < Solid.Count())
      Solid.SetPoint(static_cast<int>(i), P[i]);
    else
      Solid.AddPoint(P[i]);
  }
  while (Solid.Count() > static_cast<int>(P.size()))
    Solid.RemovePoint(Solid.Count() - 1);
}

// A surface of revolution read from a file that holds these points: loading keeps heights as
// they are, where editing would keep them apart from the neighbours they replace.
std::unique_ptr<PSor> LoadedSor(const std::vector<XY> &P, const std::string &Name = "S") {
  auto Sor = RevolutionSolidMake<PSor>(Name);
  // A default solid supplies the bytes that come before the revolution solid's own fields.
  const std::string Body = SaveBody(*Sor);
  // Own fields in file order: sturm off, 4 divisions, 10 slices, then the count ahead of the
  // points, x before y.
  std::string Own = LeBool(false) + Le<int>(4) + Le<int>(10) + Le<int>(static_cast<int>(P.size()));
  for (const XY &p : P)
    Own += Le<double>(p.X()) + Le<double>(p.Y());
  // Cut from the end: 14 bytes for the two-byte flag and three integers, ten default points of 16
  // bytes, and the two-byte open flag, 176 bytes in all. Changing the default point count of PSor
  // means changing the 10 here.
  const std::string B = Body.substr(0, Body.size() - 14 - 10 * 16 - 2) + Own + LeBool(false);
  // A chunk is its identifier, a size that counts the body and the four-byte end mark, the body,
  // then the mark 0xFFFFFFFF.
  LoadChunk(Le<std::uint32_t>(idSor) + Le<std::uint32_t>(std::uint32_t(B.size() + 4)) + B +
                Le<std::uint32_t>(0xFFFFFFFF),
            *Sor, 10480);
  return Sor;
}

// Heights are the whole numbers from 0 and radii alternate by 0.1: Rising(3) gives (1, 0), (1.1,
// 1), (1, 2).
std::vector<XY> Rising(int n, double x = 1.0) {
  std::vector<XY> P;
  for (int i = 0; i < n; ++i)
    P.emplace_back(x + 0.1 * (i % 2), static_cast<double>(i));
  return P;
}

// What one LoadFaces call produced. List holds the same pointers as the PFaces set, so the set has
// to stay in place while List is used.
struct FaceResult {
  std::vector<PFace *> List;
  int Triangles = 0;
  int Quadrangles = 0;
  double Volume = 0.0;
  Vector3D Area;
  bool Complemented = false;
  bool OpenMesh = false;
};

FaceResult Faces(PModel &Shape, PFaces &Set) {
  // Both flags start at the opposite of the expected result, so the checks pass just when
  // LoadFaces writes them.
  Set.Complemented = !static_cast<PShape &>(Shape).Inverse();
  Set.OpenMesh = true;
  PProgressReporter Reporter;
  Shape.LoadFaces(Set, Reporter, -1);
  FaceResult Result;
  for (PFace *Face : Set.Faces) {
    Result.List.push_back(Face);
    if (dynamic_cast<PTriangularFace *>(Face) != nullptr)
      ++Result.Triangles;
    else
      ++Result.Quadrangles;
  }
  MeshTest::Measure(Set.Faces, Result.Volume, Result.Area);
  Result.Complemented = Set.Complemented;
  Result.OpenMesh = Set.OpenMesh;
  return Result;
}

// -------------------------------------------------------------------------------------------------
// The common protocol

TEST(RevolutionSolid, PointsAndResolutionRules) {
  // The constructor raises a negative radius to 0, but SetX does not, which gives later tests a
  // way to hand a negative radius to a solid.
  EXPECT_EQ(XY(-2.0, 1.0).X(), 0.0);
  XY Point(1.0, 1.0);
  Point.SetX(-2.0);
  EXPECT_EQ(Point.X(), -2.0);

  for (const std::function<std::unique_ptr<PRevolutionSolid>()> &Build :
       std::vector<std::function<std::unique_ptr<PRevolutionSolid>()>>{
           [] { return std::unique_ptr<PRevolutionSolid>(RevolutionSolidMake<PLathe>()); },
           [] { return std::unique_ptr<PRevolutionSolid>(RevolutionSolidMake<PSor>()); }}) {
    const std::unique_ptr<PRevolutionSolid> Solid = Build();
    SCOPED_TRACE(Solid->Identifier());
    EXPECT_EQ(Solid->Count(), 10);
    EXPECT_EQ(Solid->Slices(), 10);
    EXPECT_EQ(Solid->Divisions(), 4);
    EXPECT_FALSE(Solid->Sturm());
    // Slices are held between 8 and 32, divisions between 1 and 32.
    Solid->SetSlices(3);
    EXPECT_EQ(Solid->Slices(), 8);
    Solid->SetSlices(100);
    EXPECT_EQ(Solid->Slices(), 32);
    Solid->SetDivisions(0);
    EXPECT_EQ(Solid->Divisions(), 1);
    Solid->SetDivisions(33);
    EXPECT_EQ(Solid->Divisions(), 32);

    Solid->InsertPoint(0, XY(-3.0, -5.0));
    EXPECT_EQ(Solid->Point(0).X(), 0.0);
    // An index equal to Count() appends; after the two insertions the indices run from 0 to 11, so
    // 13 is out of bounds for inserting and 12 for reading.
    Solid->InsertPoint(Solid->Count(), XY(0.5, 9.0));
    EXPECT_EQ(Solid->Count(), 12);
    EXPECT_EQ(Solid->Point(11).Y(), 9.0);
    // Inserting throws an exception with a message, where Point and SetPoint end in a failing
    // check.
    EXPECT_EQ(ExceptionMessage([&] { Solid->InsertPoint(13, XY()); }), "index out of bounds");
    EXPECT_EQ(ExceptionMessage([&] { Solid->InsertPoint(-1, XY()); }), "index out of bounds");
    EXPECT_TRUE(FailsCheck([&] { Solid->Point(12); }, "index >= 0 && index < Count()",
                           "RVLRevolutionSolid"));
    EXPECT_TRUE(FailsCheck([&] { Solid->SetPoint(12, XY()); }, "index >= 0 && index < Count()",
                           "RVLRevolutionSolid"));
    while (Solid->Count() > Solid->MinPointCount())
      Solid->RemovePoint(0);
    EXPECT_TRUE(FailsCheck([&] { Solid->RemovePoint(0); }, "MinPointCount() < Count()",
                           "RVLRevolutionSolid"));
    EXPECT_EQ(Solid->Count(), Solid->MinPointCount());

    std::vector<PParameter *> Parameters, Base;
    Solid->Interface().GetParameters(Parameters);
    // The qualified call skips the override and lists what a plain shape has; equal sizes mean
    // that revolution solids add no parameters.
    Solid->Interface().PShape::PInterface::GetParameters(Base);
    EXPECT_EQ(Parameters.size(), Base.size());
    EXPECT_EQ(Solid->Interface().Owner(), Solid.get());
  }
}

// -------------------------------------------------------------------------------------------------
// Script

TEST(RevolutionSolid, Scripts) {
  auto Lathe = RevolutionSolidMake<PLathe>("Lathe1");
  // Point i of the default profile lies at angle 9i degrees on the unit circle: point 1 is cos 9 =
  // 0.98768836, sin 9 = 0.15643446, and point 9 has the two swapped.
  const std::string Text = RevolutionSolidScript(*Lathe);
  EXPECT_EQ(Text.substr(0, Text.find("  < 0.95105654")), "lathe {  // Lathe1\n"
                                                         "  linear_spline\n"
                                                         "  10\n"
                                                         "  < 1.000000, 0.000000 >\n"
                                                         "  < 0.98768836, 0.15643446 >\n");
  EXPECT_EQ(Text.substr(Text.find("  < 0.15643446")), "  < 0.15643446, 0.98768836 >\n"
                                                      "}  // end Lathe1\n"
                                                      "\n");

  // Close heights stay apart whatever the stream's precision, and sturm precedes the modifiers.
  auto Sor = LoadedSor({XY(0.5, 0.1234), XY(1.0, 0.125), XY(1.25, 0.1267), XY(0.0, 2.0)}, "Sor1");
  Sor->SetOpen(true);
  Sor->SetSturm(true);
  Sor->SetNoShadow(true);
  PPovStream S;
  // A coarse precision set by the caller must not reach the points, which still come out with six
  // decimals.
  S.Precision(3);
  Sor->ExportPov(S);
  EXPECT_EQ(S.Text(), "sor {  // Sor1\n"
                      "  4\n"
                      "  < 0.500000, 0.123400 >\n"
                      "  < 1.000000, 0.125000 >\n"
                      "  < 1.250000, 0.126700 >\n"
                      "  < 0.000000, 2.000000 >\n"
                      "  open\n"
                      "  sturm\n"
                      "  no_shadow\n"
                      "}  // end Sor1\n"
                      "\n");
  EXPECT_EQ(S.Precision(3), 3u);

  // A bezier lathe writes whole groups of four.
  struct BezierCase {
    int Points;
    const char *Count;
  };
  for (const BezierCase &Case : {BezierCase{7, "  4\n"}, BezierCase{8, "  8\n"}}) {
    SCOPED_TRACE(Case.Points);
    auto Bezier = RevolutionSolidMake<PLathe>("B");
    RevolutionSolidFill(*Bezier, Rising(Case.Points));
    Bezier->SetSplineType(PLathe::stBezier);
    const std::string Items = RevolutionSolidScript(*Bezier);
    EXPECT_NE(Items.find("  bezier_spline\n" + std::string(Case.Count)), std::string::npos);
    int Lines = 0;
    for (std::size_t At = Items.find("  < "); At != std::string::npos;
         At = Items.find("  < ", At + 1))
      ++Lines;
    // Integer division drops the incomplete group: 7 / 4 * 4 = 4 lines, 8 / 4 * 4 = 8.
    EXPECT_EQ(Lines, Case.Points / 4 * 4);
  }
  auto Quadratic = RevolutionSolidMake<PLathe>("Q");
  Quadratic->SetSplineType(PLathe::stQuadratic);
  EXPECT_NE(RevolutionSolidScript(*Quadratic).find("  quadratic_spline\n  10\n"),
            std::string::npos);
  Quadratic->SetSplineType(PLathe::stCubic);
  Quadratic->SetSturm(true);
  EXPECT_NE(RevolutionSolidScript(*Quadratic).find("  cubic_spline\n  10\n"), std::string::npos);
  EXPECT_NE(RevolutionSolidScript(*Quadratic).find("< 0.15643446, 0.98768836 >\n  sturm\n}"),
            std::string::npos);
}

// -------------------------------------------------------------------------------------------------
// Lathe

TEST(Lathe, SplineTypesAndPoints) {
  auto Lathe = RevolutionSolidMake<PLathe>();
  RevolutionSolidFill(*Lathe, Rising(3));
  // A cubic spline needs four points and the lathe has three, so the check fails and the type
  // stays linear.
  EXPECT_TRUE(FailsCheck([&] { Lathe->SetSplineType(PLathe::stCubic); }, "false", "RVLLathe"));
  EXPECT_EQ(Lathe->SplineType(), PLathe::stLinear);
  EXPECT_TRUE(FailsCheck([&] { Lathe->SetSplineType(static_cast<PLathe::Spline_Type>(4)); },
                         "rhs >= stLinear && rhs <= stBezier", "RVLLathe"));
  Lathe->SetSplineType(PLathe::stQuadratic);
  // Three is the least a quadratic spline allows. RemovePoint stops in the base class, and
  // DoRemovePoint, called directly, has a check of its own in the lathe.
  EXPECT_TRUE(FailsCheck([&] { Lathe->RemovePoint(0); }, "MinPointCount() < Count()",
                         "RVLRevolutionSolid"));
  EXPECT_TRUE(FailsCheck([&] { Lathe->DoRemovePoint(0); }, "false", "RVLLathe"));
  const XY Negative(1.0, 2.0);
  // The lathe raises the radius to 0 in its own copy; the caller's point keeps -1.
  XY Caller = Negative;
  Caller.SetX(-1.0);
  Lathe->AddPoint(Caller);
  EXPECT_EQ(Caller.X(), -1.0);
  EXPECT_EQ(Lathe->Point(3).X(), 0.0);
  EXPECT_EQ(Lathe->Point(3).Y(), 2.0);
  Lathe->SetSplineType(PLathe::stCubic);
  EXPECT_EQ(Lathe->MinPointCount(), 4);
  EXPECT_EQ(Lathe->MinPointCount(PLathe::stLinear), 2);
  EXPECT_EQ(Lathe->MinPointCount(PLathe::stBezier), 4);
  // One curve segment with 4 divisions has 5 bands, and 5 bands need 6 rings.
  EXPECT_EQ(Lathe->RingCount(), 6);
}

// Rings, Normals and Faces follow from the other fields. A curve segment has Divisions + 1 bands,
// a bezier segment three times as many, and bezier segments do not share rings.
struct RingCase {
  const char *Label;
  PLathe::Spline_Type Type;
  int Points;
  int Divisions;
  int Slices;
  int Rings;
  std::size_t Normals;
  int Faces;
  std::vector<double> Heights; // of the rings, when given
};

TEST(Lathe, RingMeshesOfEachKind) {
  // Linear: 10 rings of 10 slices, with one normal per slice of each of the 9 bands, 90. Cubic: 5
  // bands, 6 rings, 60 normals, 50 faces. Bezier: 9 points make 2 groups of 3 * 2 = 6 bands and 7
  // rings, so 14 rings, 14 * 8 = 112 normals and 12 * 8 faces.
  const RingCase Cases[] = {
      {"default linear", PLathe::stLinear, 10, 4, 10, 10, 90, 90, {}},
      {"cubic of 4 points", PLathe::stCubic, 4, 4, 10, 6, 60, 50, {1.0, 1.2, 1.4, 1.6, 1.8, 2.0}},
      {"quadratic of 3 points", PLathe::stQuadratic, 3, 1, 8, 3, 24, 16, {}},
      {"bezier of 9 points", PLathe::stBezier, 9, 1, 8, 14, 112, 12 * 8, {}},
  };
  for (const RingCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    auto Lathe = RevolutionSolidMake<PLathe>();
    if (Case.Points != 10)
      RevolutionSolidFill(*Lathe, Rising(Case.Points));
    Lathe->SetSplineType(Case.Type);
    Lathe->SetDivisions(Case.Divisions);
    Lathe->SetSlices(Case.Slices);
    EXPECT_EQ(Lathe->RingCount(), Case.Rings);
    EXPECT_EQ(Lathe->MeshPoints().size(), static_cast<std::size_t>(Case.Rings * Case.Slices));
    EXPECT_EQ(Lathe->MeshNormals().size(), Case.Normals);
    // Points are stored ring by ring, so ring r begins at r * Slices; with 10 slices ring 2 begins
    // at 20 and lies at height 1.4.
    for (std::size_t r = 0; r < Case.Heights.size(); ++r)
      EXPECT_NEAR(Lathe->MeshPoints()[r * static_cast<std::size_t>(Case.Slices)][1],
                  Case.Heights[r], 1e-6);
    PFaces Set;
    const FaceResult Result = Faces(*Lathe, Set);
    EXPECT_EQ(Result.Quadrangles, Case.Faces);
    EXPECT_EQ(Result.Triangles, 0);
  }
  // The quadratic curve passes through P1 at t = 0 and P2 at t = 1.
  auto Quadratic = RevolutionSolidMake<PLathe>();
  // With three points the curve spans just P1 to P2, and P0 helps to shape it; 1 division gives
  // rings at t = 0, 0.5 and 1, so with 8 slices index 16 opens the last ring.
  RevolutionSolidFill(*Quadratic, {XY(1.0, 0.0), XY(2.0, 1.0), XY(1.0, 2.0)});
  Quadratic->SetSplineType(PLathe::stQuadratic);
  Quadratic->SetDivisions(1);
  Quadratic->SetSlices(8);
  const std::vector<Vector3D> &P = Quadratic->MeshPoints();
  EXPECT_NEAR((P[0] - Vector3D(2.0, 1.0, 0.0)).Length(), 0.0, 1e-6);
  EXPECT_NEAR((P[16] - Vector3D(1.0, 2.0, 0.0)).Length(), 0.0, 1e-6);
  // Slice 0 on +x, slice 2 of 8 on -z.
  EXPECT_NEAR((P[2] - Vector3D(0.0, 1.0, -2.0)).Length(), 0.0, 1e-9);

  // Two points at one height make a flat ring whose band normals point along y.
  auto Flat = RevolutionSolidMake<PLathe>();
  // The normals are not scaled to unit length: their 2 is the step in radius from 1 to 3.
  RevolutionSolidFill(*Flat, {XY(1.0, 0.5), XY(3.0, 0.5)});
  for (const Vector3D &n : Flat->MeshNormals())
    EXPECT_NEAR((n - Vector3D(0.0, 2.0, 0.0)).Length(), 0.0, 1e-12);
}

TEST(Lathe, DefaultMeshBox) {
  auto Lathe = RevolutionSolidMake<PLathe>();
  PBoundingBox Box;
  Lathe->GetUntransformedBoundingBox(Box, -1);
  ASSERT_TRUE(Box.Initialized());
  // The box fits the mesh and not the round solid: with 10 slices, 36 degrees apart, points fall
  // on the x axis, but z gets no further than sin 72 = 0.951057. The top is sin 81 = 0.987688, the
  // last profile point.
  const Vector3D Min(-1.0, 0.0, -0.951057), Max(1.0, 0.987688, 0.951057);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Box.Min()[i], Min[i], 1e-6);
    EXPECT_NEAR(Box.Max()[i], Max[i], 1e-6);
  }
}

TEST(Lathe, FacesLookAwayFromTheAxisAndCarryTheInverseFlag) {
  // Bit 0 mirrors and bit 1 inverts, so 0 to 3 cover the four combinations.
  for (int Variant = 0; Variant < 4; ++Variant) {
    const bool Mirrored = (Variant & 1) != 0, Inverse = (Variant & 2) != 0;
    SCOPED_TRACE(std::string(Mirrored ? "mirrored" : "") + (Inverse ? " inverse" : ""));
    auto Lathe = RevolutionSolidMake<PLathe>();
    RevolutionSolidFill(*Lathe, Rising(5));
    Lathe->SetSplineType(PLathe::stCubic);
    if (Mirrored)
      Lathe->Transform().Scaling().X()->SetValue(-1.0, -1);
    Lathe->SetInverse(Inverse);
    PFaces Set;
    const FaceResult Result = Faces(*Lathe, Set);
    // Five points make two cubic segments of 5 bands with 10 slices, 100 quadrangles.
    ASSERT_EQ(Result.Quadrangles, 2 * 5 * 10);
    EXPECT_EQ(Result.Complemented, Inverse);
    EXPECT_FALSE(Result.OpenMesh);
    // An inverse solid turns its normals towards the axis; mirroring must not change the
    // direction.
    const double Sign = Inverse ? -1.0 : 1.0;
    for (PFace *Face : Result.List) {
      const auto *Q = static_cast<PQuadrangularFace *>(Face);
      // The solid turns about y, so dropping y from the centre leaves the direction away from the
      // axis.
      const Vector3D Radial(Q->Centre[0], 0.0, Q->Centre[2]);
      EXPECT_GT(Sign * (Q->Normal * Radial), 0.0);
      EXPECT_GT(Sign * (Q->VertexNormals[0] * Radial), 0.0);
      // Centre is the mean of the first three corners, not of all four.
      EXPECT_NEAR((Q->Centre - (Q->Vertices[0] + Q->Vertices[1] + Q->Vertices[2]) / 3.0).Length(),
                  0.0, 1e-12);
    }
  }
}

TEST(Lathe, TooFewPointsForTheStoredTypeFailWhenMeshed) {
  auto Lathe = RevolutionSolidMake<PLathe>();
  RevolutionSolidFill(*Lathe, Rising(3));
  std::string Body = SaveBody(*Lathe);
  // The spline type is the last integer in the body; writing 2, cubic, there goes past
  // SetSplineType, which refuses it for three points.
  Body.replace(Body.size() - 4, 4, Le<int>(2));
  auto Loaded = RevolutionSolidMake<PLathe>();
  LoadChunk(Le<std::uint32_t>(idLathe) + Le<std::uint32_t>(std::uint32_t(Body.size() + 4)) + Body +
                Le<std::uint32_t>(0xFFFFFFFF),
            *Loaded, 10480);
  EXPECT_EQ(Loaded->SplineType(), PLathe::stCubic);
  EXPECT_EQ(Loaded->Count(), 3);
  PBoundingBox Box;
  // Loading accepts the mismatch; it shows when the mesh is needed, here for the box and below for
  // the faces, which leaves the set empty.
  EXPECT_TRUE(
      FailsCheck([&] { Loaded->GetUntransformedBoundingBox(Box, -1); }, "c > 3", "RVLLathe"));
  PFaces Set;
  PProgressReporter Reporter;
  EXPECT_TRUE(FailsCheck([&] { Loaded->LoadFaces(Set, Reporter, -1); }, "c > 3", "RVLLathe"));
  EXPECT_TRUE(Set.Faces.empty());
}

// -------------------------------------------------------------------------------------------------
// Chunks

TEST(RevolutionSolid, ChunkBytesAndLoading) {
  auto Lathe = RevolutionSolidMake<PLathe>("L");
  RevolutionSolidFill(*Lathe, {XY(1.0, 0.0), XY(2.0, 0.5), XY(1.5, 1.0), XY(0.25, 2.0)});
  Lathe->SetSplineType(PLathe::stBezier);
  Lathe->SetSturm(true);
  Lathe->SetSlices(12);
  Lathe->SetDivisions(3);
  auto Sor = LoadedSor({XY(1.0, 0.0), XY(2.0, 0.5), XY(1.5, 1.0), XY(0.25, 2.0)});
  Sor->SetOpen(true);

  const auto Block = [](const PRevolutionSolid &Solid) {
    std::string Bytes = LeBool(Solid.Sturm()) + Le<int>(Solid.Divisions()) +
                        Le<int>(Solid.Slices()) + Le<int>(Solid.Count());
    for (int i = 0; i < Solid.Count(); ++i)
      Bytes += Le<double>(Solid.Point(i).X()) + Le<double>(Solid.Point(i).Y());
    return Bytes;
  };
  // Own is the tail a solid adds to the body: the common block, then the spline type of a lathe or
  // the open flag of a surface. Fresh hands a new object to the caller.
  struct ChunkCase {
    PRevolutionSolid *Solid;
    std::uint32_t Id;
    std::string Own;
    std::function<PRevolutionSolid *()> Fresh;
  };
  const ChunkCase Cases[] = {
      {Lathe.get(), 0x30330000, Block(*Lathe) + Le<int>(3),
       [] { return new PLathe(TestDoubles::ModelInfo()); }},
      {Sor.get(), 0x30340000, Block(*Sor) + LeBool(true),
       [] { return new PSor(TestDoubles::ModelInfo()); }},
  };
  for (const ChunkCase &Case : Cases) {
    SCOPED_TRACE(Case.Solid->Name());
    const std::string Chunk = SaveChunk(*Case.Solid);
    EXPECT_EQ(Chunk.substr(0, 4), Le<std::uint32_t>(Case.Id));
    const std::string Body = SaveBody(*Case.Solid);
    ASSERT_GT(Body.size(), Case.Own.size());
    EXPECT_EQ(Body.substr(Body.size() - Case.Own.size()), Case.Own);
    std::unique_ptr<PRevolutionSolid> Loaded(Case.Fresh());
    LoadChunk(Chunk, *Loaded, 10480);
    EXPECT_EQ(SaveBody(*Loaded), Body);
    EXPECT_EQ(RevolutionSolidScript(*Loaded), RevolutionSolidScript(*Case.Solid));
    std::unique_ptr<PRevolutionSolid> Copy(static_cast<PRevolutionSolid *>(Case.Solid->Clone()));
    EXPECT_EQ(SaveBody(*Copy), Body);

    // Counts outside the setters' ranges load as they are; impossible ones are refused.
    const std::string Head = Body.substr(0, Body.size() - Case.Own.size());
    // Skips the flag, the divisions and the slices, 2 + 4 + 4 bytes, leaving the count, the points
    // and the solid's last field.
    const std::string Points = Case.Own.substr(10);
    // Hides the template of the same name within this loop; it wraps own bytes into a whole chunk
    // with a matching size.
    const auto RevolutionSolidMake = [&](const std::string &Own) {
      const std::string B = Head + Own;
      return Le<std::uint32_t>(Case.Id) + Le<std::uint32_t>(std::uint32_t(B.size() + 4)) + B +
             Le<std::uint32_t>(0xFFFFFFFF);
    };
    const std::string Sturm = LeBool(Case.Solid->Sturm());
    std::unique_ptr<PRevolutionSolid> Coarse(Case.Fresh());
    LoadChunk(RevolutionSolidMake(Sturm + Le<int>(0) + Le<int>(4) + Points), *Coarse, 10480);
    EXPECT_EQ(Coarse->Slices(), 4);
    EXPECT_EQ(Coarse->Divisions(), 0);
    // In order: negative divisions, no slices, too many slices, a huge count, a negative count,
    // and a count of 5 over four stored points. The last three replace the count, the first four
    // bytes of Points.
    const std::string Damaged[] = {
        RevolutionSolidMake(Sturm + Le<int>(-1) + Le<int>(10) + Points),
        RevolutionSolidMake(Sturm + Le<int>(4) + Le<int>(0) + Points),
        RevolutionSolidMake(Sturm + Le<int>(4) + Le<int>(1 << 20) + Points),
        RevolutionSolidMake(Sturm + Le<int>(4) + Le<int>(10) + Le<int>(1 << 28) + Points.substr(4)),
        RevolutionSolidMake(Sturm + Le<int>(4) + Le<int>(10) + Le<int>(-3) + Points.substr(4)),
        RevolutionSolidMake(Sturm + Le<int>(4) + Le<int>(10) + Le<int>(5) + Points.substr(4)),
    };
    for (const std::string &Bad : Damaged) {
      std::unique_ptr<PRevolutionSolid> Target(Case.Fresh());
      EXPECT_THROW(LoadChunk(Bad, *Target, 10480), PFilerException);
    }
  }
  // A lathe's stored type is its low byte; a type beyond the four is refused.
  const std::string Body = SaveBody(*Lathe);
  const auto WithType = [&](int Type) {
    const std::string B = Body.substr(0, Body.size() - 4) + Le<int>(Type);
    return Le<std::uint32_t>(idLathe) + Le<std::uint32_t>(std::uint32_t(B.size() + 4)) + B +
           Le<std::uint32_t>(0xFFFFFFFF);
  };
  auto Low = RevolutionSolidMake<PLathe>();
  // 0x101 loses its high bytes and leaves 1, quadratic, which four points satisfy.
  LoadChunk(WithType(0x101), *Low, 10480);
  EXPECT_EQ(Low->SplineType(), PLathe::stQuadratic);
  auto Bad = RevolutionSolidMake<PLathe>();
  EXPECT_THROW(LoadChunk(WithType(7), *Bad, 10480), PFilerException);
}

// -------------------------------------------------------------------------------------------------
// Surface of revolution

TEST(Sor, HeightsKeepApartWhenSetInsertedOrAdded) {
  auto Sor = RevolutionSolidMake<PSor>();
  const double y2 = Sor->Point(2).Y(), y4 = Sor->Point(4).Y();
  // Point 3 is put on its lower neighbour's height and moves 0.001 above it; set beyond its upper
  // neighbour, it ends 0.001 below that one. The expected values are worked out in float, hence
  // the casts.
  Sor->SetPoint(3, XY(0.5, y2));
  EXPECT_FLOAT_EQ(static_cast<float>(Sor->Point(3).Y()),
                  static_cast<float>(static_cast<float>(y2) + 0.001));
  EXPECT_EQ(Sor->Point(3).X(), 0.5);
  Sor->SetPoint(3, XY(0.5, y4 + 1.0));
  EXPECT_FLOAT_EQ(static_cast<float>(Sor->Point(3).Y()),
                  static_cast<float>(static_cast<float>(y4) - 0.001));
  // The first point has a neighbour above but none below, so 5.0 is brought down to just under
  // point 1.
  Sor->SetPoint(0, XY(1.0, 5.0));
  EXPECT_FLOAT_EQ(static_cast<float>(Sor->Point(0).Y()),
                  static_cast<float>(static_cast<float>(Sor->Point(1).Y()) - 0.001));
  XY Negative(1.0, 7.0);
  Negative.SetX(-1.0);
  Sor->SetPoint(9, Negative);
  EXPECT_EQ(Sor->Point(9).X(), 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(Sor->Point(9).Y()), 7.0f);

  // Adding or inserting a point at its neighbour's height moves it 0.001 away; a height that
  // already keeps its distance is stored unchanged.
  const double Last = Sor->Point(9).Y();
  Sor->AddPoint(XY(1.0, Last));
  EXPECT_FLOAT_EQ(static_cast<float>(Sor->Point(10).Y()),
                  static_cast<float>(static_cast<float>(Last) + 0.001));
  Sor->AddPoint(XY(1.0, 12.345678901));
  EXPECT_EQ(Sor->Point(11).Y(), 12.345678901);
  const double y5 = Sor->Point(5).Y();
  Sor->InsertPoint(6, XY(1.0, y5));
  EXPECT_FLOAT_EQ(static_cast<float>(Sor->Point(6).Y()),
                  static_cast<float>(static_cast<float>(y5) + 0.001));
  Sor->InsertPoint(0, XY(1.0, Sor->Point(0).Y()));
  EXPECT_LT(Sor->Point(0).Y(), Sor->Point(1).Y());
  EXPECT_TRUE(Sor->HeightsRise());

  while (Sor->Count() > 4)
    Sor->RemovePoint(0);
  // Four points are the minimum, and the direct call meets the surface's own check.
  EXPECT_TRUE(FailsCheck([&] { Sor->DoRemovePoint(0); }, "false", "RVLSor"));
}

TEST(Sor, LoadedHeightsStayAsReadAndAreReported) {
  // A profile whose inner heights repeat, as an older file or another program may hold it.
  std::unique_ptr<PSor> Sor =
      LoadedSor({XY(1.0, 0.0), XY(1.0, 1.0), XY(1.0, 1.0), XY(1.0, 3.0), XY(1.0, 4.0)}, "Sor1");
  EXPECT_EQ(Sor->Point(2).Y(), 1.0);
  EXPECT_FALSE(Sor->HeightsRise());
  // The preview stays finite.
  for (const Vector3D &p : Sor->MeshPoints())
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(std::isfinite(p[i]));
  for (const Vector3D &n : Sor->MeshNormals())
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(std::isfinite(n[i]));
  PScriptSanityCheckReport Report;
  Sor->Interface().LoadScriptReport(Report, false);
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_TRUE(Report.Entries()[0].IsError);
  EXPECT_EQ(Report.Entries()[0].Model, Sor.get());
  EXPECT_EQ(Report.Entries()[0].Message,
            "The heights of the points of a surface of revolution must rise from one point to the "
            "next.");

  // The renderer takes any height at either end but that of the point two steps away.
  struct RiseCase {
    std::vector<XY> P;
    bool Rises;
  };
  // Between the ends each height must exceed the one before, even if by 0.0000001. At the ends
  // just equality with the point two steps away counts: a first height of 1 fails when the third
  // is 1, while 2 passes.
  const RiseCase Cases[] = {
      {{XY(1, 0), XY(1, 0), XY(1, 1), XY(1, 2)}, true},
      {{XY(1, 0), XY(1, 1), XY(1, 2), XY(1, 2)}, true},
      {{XY(1, 0), XY(1, 1), XY(1, 1), XY(1, 2)}, false},
      {{XY(1, 1), XY(1, 0), XY(1, 1), XY(1, 2)}, false},
      {{XY(1, 0), XY(1, 1), XY(1, 2), XY(1, 1)}, false},
      {{XY(1, 2), XY(1, 0), XY(1, 1), XY(1, 3)}, true},
      {{XY(1, 0), XY(1, 1), XY(1, 2), XY(1, 0.5)}, true},
      {{XY(1, -1), XY(1, 0), XY(1, 0.0000001), XY(1, 2)}, true},
  };
  for (const RiseCase &Case : Cases) {
    // Loaded and not filled, because editing would part equal heights.
    EXPECT_EQ(LoadedSor(Case.P)->HeightsRise(), Case.Rises);
  }
}

TEST(Sor, BodyAndCaps) {
  auto Sor = LoadedSor({XY(1.0, -1.0), XY(1.0, 0.0), XY(1.0, 1.0), XY(1.0, 2.0)});
  // The end points steer the curve and are not part of the body, which runs from point 1 to point
  // 2, height 0 to 1: one segment of 5 bands, 6 rings of 10 points.
  EXPECT_EQ(Sor->RingCount(), 6);
  EXPECT_EQ(Sor->MeshPoints().size(), 60u);
  EXPECT_NEAR(Sor->MeshPoints()[0][1], 0.0, 1e-9);
  EXPECT_NEAR(Sor->MeshPoints()[50][1], 1.0, 1e-6);
  // Area of the regular ten-sided polygon in the unit circle, 5 * sin 36 = 2.9389; at height 1 it
  // is also the volume.
  const double Decagon = 0.5 * 10 * std::sin(2.0 * M_PI / 10);
  for (int Variant = 0; Variant < 4; ++Variant) {
    const bool Mirrored = (Variant & 1) != 0, Inverse = (Variant & 2) != 0;
    SCOPED_TRACE(std::string(Mirrored ? "mirrored" : "") + (Inverse ? " inverse" : ""));
    // Set on each pass, to 1 as well, because the one solid serves all four variants.
    Sor->Transform().Scaling().Z()->SetValue(Mirrored ? -1.0 : 1.0, -1);
    Sor->Transform().Translation().X()->SetValue(3.0, -1);
    Sor->SetInverse(Inverse);
    PFaces Set;
    const FaceResult Result = Faces(*Sor, Set);
    // 5 bands of 10 slices give 50 quadrangles, and two caps of ten triangles close the ends.
    EXPECT_EQ(Result.Quadrangles, 50);
    EXPECT_EQ(Result.Triangles, 20);
    // On a closed surface with consistent facing the area vectors cancel, and the volume does not
    // depend on the shift of 3 along x.
    EXPECT_NEAR(Result.Area.Length(), 0.0, 1e-9);
    EXPECT_NEAR(Result.Volume, Inverse ? -Decagon : Decagon, 1e-5);
    EXPECT_EQ(Result.Complemented, Inverse);
    EXPECT_FALSE(Result.OpenMesh);
  }
  Sor->SetOpen(true);
  PFaces Set;
  EXPECT_EQ(Faces(*Sor, Set).Triangles, 0);

  // Where the squared radius dips below zero the rings close on the axis instead of failing.
  auto Pinched = LoadedSor({XY(3.0, 0.0), XY(0.1, 1.0), XY(0.1, 1.1), XY(3.0, 1.2)});
  bool OnAxis = false;
  for (const Vector3D &p : Pinched->MeshPoints()) {
    ASSERT_TRUE(std::isfinite(p[0]));
    OnAxis = OnAxis || (p[0] == 0.0 && p[2] == 0.0);
  }
  EXPECT_TRUE(OnAxis);

  PBoundingBox Box;
  // The default body runs from point 1 to point 8 of the ten, so the widest radius is about cos 9
  // and the heights go from sin 9 to sin 72.
  RevolutionSolidMake<PSor>()->GetUntransformedBoundingBox(Box, -1);
  ASSERT_TRUE(Box.Initialized());
  EXPECT_NEAR(Box.Max()[0], 0.987688, 1e-3);
  EXPECT_NEAR(Box.Min()[1], std::sin(M_PI * 0.05), 1e-6);
  EXPECT_NEAR(Box.Max()[1], std::sin(8 * M_PI * 0.05), 1e-6);
}

// -------------------------------------------------------------------------------------------------
// Drawing

TEST(RevolutionSolid, DrawingInTheOffscreenContext) {
  Testing::POffscreenContext Context;
  struct DrawCase {
    const char *Label;
    std::function<std::unique_ptr<PShape>()> Build;
    // Bands times slices times two: 9 * 10 * 2 = 180 for the default lathe. The default surface
    // has 7 segments of 5 bands, 35 * 10 * 2 = 700, and each fan adds 10 triangles.
    int Polygons; // a quadrangle counts as two
  };
  const DrawCase Cases[] = {
      {"default lathe: 9 strips",
       [] { return std::unique_ptr<PShape>(RevolutionSolidMake<PLathe>()); }, 180},
      {"bezier lathe: 2 segments of 12 bands",
       [] {
         auto Lathe = RevolutionSolidMake<PLathe>();
         RevolutionSolidFill(*Lathe, Rising(8));
         Lathe->SetSplineType(PLathe::stBezier);
         Lathe->SetDivisions(3);
         return std::unique_ptr<PShape>(std::move(Lathe));
       },
       2 * 12 * 20},
      {"default sor: 35 strips and two fans",
       [] { return std::unique_ptr<PShape>(RevolutionSolidMake<PSor>()); }, 700 + 20},
      {"open sor",
       [] {
         auto Sor = RevolutionSolidMake<PSor>();
         Sor->SetOpen(true);
         return std::unique_ptr<PShape>(std::move(Sor));
       },
       700},
  };
  for (const DrawCase &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    const std::unique_ptr<PShape> Shape = Case.Build();
    // Shrinks the shape into the view volume, since clipping would change the polygons that come
    // back: Rising(8) is 7 high and becomes 0.7.
    Shape->Transform().Scaling().X()->SetValue(0.2, -1);
    Shape->Transform().Scaling().Y()->SetValue(0.1, -1);
    Shape->Transform().Scaling().Z()->SetValue(0.2, -1);
    PRenderInfo Info;
    const auto Primitives = Testing::POffscreenContext::Feedback([&] {
      // Saves the current matrix, so the scaling of one case cannot reach the next.
      glPushMatrix();
      int Name = 0;
      Shape->Draw(Info, nullptr, Name);
      glPopMatrix();
    });
    int Polygons = 0;
    for (const auto &P : Primitives)
      Polygons += P.Token == GL_POLYGON_TOKEN;
    EXPECT_EQ(Polygons, Case.Polygons);
    EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

} // namespace
} // namespace RVL
