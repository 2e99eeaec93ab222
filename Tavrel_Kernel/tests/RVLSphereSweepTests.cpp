// The sphere sweep: its settings and editing, chunk and script, the rings of its preview mesh for
// each spline kind, degenerate input, faces, box and drawing.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace AnimationTest;
using Sphere = PSphereSweep::PControlSphere;

// Builds a sweep named S that holds exactly the given spheres, or the factory's two when the list
// is empty. The first spheres overwrite the factory's, further ones are appended, and any surplus
// is taken from the end. A list needs at least two spheres, because a linear sweep refuses to
// shrink below that.
std::unique_ptr<PSphereSweep> MakeSweep(PSphereSweep::Spline_Type Kind = PSphereSweep::stLinear,
                                        const std::vector<Sphere> &Spheres = {}) {
  auto Sweep = std::make_unique<PSphereSweep>(TestDoubles::ModelInfo());
  Sweep->SetName("S");
  for (int i = 0; i < static_cast<int>(Spheres.size()); ++i) {
    if (i < Sweep->Count())
      Sweep->SetSphere(i, Spheres[static_cast<std::size_t>(i)]);
    else
      Sweep->AddSphere(Spheres[static_cast<std::size_t>(i)]);
  }
  if (!Spheres.empty())
    while (Sweep->Count() > static_cast<int>(Spheres.size()))
      Sweep->RemoveSphere(Sweep->Count() - 1);
  // The kind is set last, once all spheres are in: SetSplineType refuses a cubic or b-spline while
  // there are too few, and a new sweep is linear with only two.
  Sweep->SetSplineType(Kind);
  return Sweep;
}

std::string SphereSweepScript(const PShape &Shape) {
  PPovStream S;
  Shape.ExportPov(S);
  return S.Text();
}

// Averages the 12 points of one body ring. BodyPoints holds the rings one after another, so ring 2
// takes points 24 to 35. The points are evenly spaced round the ring, so their mean is the point
// on the spline that the ring surrounds.
Vector3D RingCentre(const PSphereSweep &Sweep, int Ring) {
  Vector3D Sum;
  for (int j = 0; j < 12; ++j)
    Sum += Sweep.BodyPoints()[static_cast<std::size_t>(12 * Ring + j)];
  return Sum / 12.0;
}

// Compares component by component, so a failure names the axis that is off. The tolerance leaves
// room for sphere coordinates and radii, which are floats, while the mesh points are compared as
// doubles.
void SphereSweepExpectNear(const Vector3D &A, const Vector3D &B, double Tolerance = 1e-5) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(A[i], B[i], Tolerance) << "component " << i;
}

// -------------------------------------------------------------------------------------------------
// Settings and editing

TEST(SphereSweep, DefaultsAndClampingSetters) {
  auto Sweep = MakeSweep();
  EXPECT_EQ(Sweep->Identifier(), 0x30100000u);
  ASSERT_EQ(Sweep->Count(), 2);
  EXPECT_EQ(Sweep->Sphere(0).Y(), -1.0f);
  EXPECT_EQ(Sweep->Sphere(1).Radius(), 0.5f);
  EXPECT_EQ(Sweep->SplineType(), PSphereSweep::stLinear);
  EXPECT_EQ(Sweep->Divisions(), 4);
  EXPECT_EQ(Sweep->Tolerance(), 0.000001);
  // The tolerance is held within 0.000001 and 1. NaN ends at the lower bound, which a clamp made
  // of plain comparisons does not give by itself, since each comparison with NaN is false.
  for (const auto &Case : std::vector<std::pair<double, double>>{
           {0.0, 0.000001}, {5.0, 1.0}, {0.5, 0.5}, {std::nan(""), 0.000001}}) {
    Sweep->SetTolerance(Case.first);
    EXPECT_EQ(Sweep->Tolerance(), Case.second);
  }
  // Divisions are held within 1 and 32: 0 becomes 1, 100 becomes 32, and 7 passes unchanged.
  for (const auto &Case : std::vector<std::pair<int, int>>{{0, 1}, {100, 32}, {7, 7}}) {
    Sweep->SetDivisions(Case.first);
    EXPECT_EQ(Sweep->Divisions(), Case.second);
  }
  Sphere S;
  // Only the setter lifts a radius to 0.001. The constructor stores what it is given, so a sphere
  // built with radius -2 keeps it.
  S.SetRadius(0.0f);
  EXPECT_EQ(S.Radius(), 0.001f);
  S.SetRadius(-2.0f);
  EXPECT_EQ(S.Radius(), 0.001f);
  EXPECT_EQ(Sphere(1, 2, 3, -2).Radius(), -2.0f);
}

TEST(SphereSweep, EditingRefusals) {
  auto Sweep = MakeSweep();
  // A linear sweep needs two spheres and a new one has exactly two, so no index can be removed
  // yet.
  EXPECT_TRUE(
      FailsCheck([&] { Sweep->RemoveSphere(0); }, "MinSphereCount() < Count()", "RVLSphereSweep"));
  EXPECT_TRUE(FailsCheck([&] { Sweep->DoRemoveSphere(0); }, "false", "RVLSphereSweep"));
  EXPECT_TRUE(
      FailsCheck([&] { Sweep->Sphere(2); }, "index >= 0 && index < Count()", "RVLSphereSweep"));
  // Insertion accepts indexes from 0 up to and including Count(). With two spheres, 3 and -1 are
  // refused, while 2 appends behind the last.
  EXPECT_EQ(ExceptionMessage([&] { Sweep->InsertSphere(3, Sphere()); }), "index out of bounds");
  EXPECT_EQ(ExceptionMessage([&] { Sweep->InsertSphere(-1, Sphere()); }), "index out of bounds");
  Sweep->InsertSphere(2, Sphere(0, 3, 0, 1));
  EXPECT_EQ(Sweep->Sphere(2).Y(), 3.0f);
  // Three spheres are enough for a linear sweep but not for a cubic one. The refusal must leave
  // the old kind in place, as the next expectation checks.
  EXPECT_TRUE(
      FailsCheck([&] { Sweep->SetSplineType(PSphereSweep::stCubic); }, "false", "RVLSphereSweep"));
  EXPECT_EQ(Sweep->SplineType(), PSphereSweep::stLinear);
  // The cast yields a value just past the last kind, which the range check has to stop before the
  // sphere count matters.
  EXPECT_TRUE(FailsCheck([&] { Sweep->SetSplineType(static_cast<PSphereSweep::Spline_Type>(3)); },
                         "rhs >= stLinear && rhs <= stB", "RVLSphereSweep"));
  // With three spheres the count is above the minimum again, so the same call that was refused at
  // the start now succeeds.
  Sweep->RemoveSphere(2);
  EXPECT_EQ(Sweep->Count(), 2);
  // Two more spheres make four, the minimum of a b-spline, so the change of kind goes through.
  // MinSphereCount() follows the current kind: 2 for linear, 4 here.
  Sweep->AddSphere(Sphere(0, 3, 0, 1));
  Sweep->AddSphere(Sphere(0, 5, 0, 1));
  Sweep->SetSplineType(PSphereSweep::stB);
  EXPECT_EQ(Sweep->MinSphereCount(), 4);
}

// -------------------------------------------------------------------------------------------------
// Script and chunk

TEST(SphereSweep, ScriptWritesEverySphere) {
  auto Sweep = MakeSweep();
  // The whole text is compared, so layout counts too: the number of spheres is followed by a
  // comma, the sphere lines are not, and the tolerance has six decimals where coordinates and
  // radii have three.
  EXPECT_EQ(SphereSweepScript(*Sweep), "sphere_sweep {  // S\n"
                                       "  linear_spline\n"
                                       "  2,\n"
                                       "  < 0.000, -1.000, 0.000 >, 0.500\n"
                                       "  < 0.000, 1.000, 0.000 >, 0.500\n"
                                       "  tolerance 0.000001\n"
                                       "}  // end S\n\n");
  // A b-spline of six spheres: the renderer takes all six, and so does the script.
  std::vector<Sphere> Six;
  for (int i = 0; i < 6; ++i)
    Six.push_back(Sphere(float(i), 0, 0, 0.25f));
  auto B = MakeSweep(PSphereSweep::stB, Six);
  const std::string Text = SphereSweepScript(*B);
  // The count and the last sphere are checked separately, because a script could announce six
  // spheres and still write fewer.
  EXPECT_NE(Text.find("  b_spline\n  6,\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("  < 5.000, 0.000, 0.000 >, 0.250\n"), std::string::npos) << Text;
  auto Cubic = MakeSweep(PSphereSweep::stCubic, Six);
  EXPECT_NE(SphereSweepScript(*Cubic).find("  cubic_spline\n  6,\n"), std::string::npos);
}

TEST(SphereSweep, ChunkAndLoading) {
  auto Sweep = MakeSweep();
  Sweep->SetTolerance(0.25);
  Sweep->SetDivisions(6);
  // The sweep's own fields close the body: tolerance, divisions, sphere count, then X, Y, Z and
  // radius of each sphere, and the spline kind as an int. With two spheres that is 8 + 4 + 4 + 2 *
  // 16 + 4 = 52 bytes.
  const std::string Own = Le<double>(0.25) + Le<int>(6) + Le<int>(2) + Le<float>(0) +
                          Le<float>(-1) + Le<float>(0) + Le<float>(0.5f) + Le<float>(0) +
                          Le<float>(1) + Le<float>(0) + Le<float>(0.5f) + Le<int>(0);
  const std::string Body = SaveBody(*Sweep);
  ASSERT_GT(Body.size(), Own.size());
  EXPECT_EQ(Body.substr(Body.size() - Own.size()), Own);
  // What stands before the sweep's own fields belongs to the base shape. It is reused as the head
  // of the handmade chunks below, so that they differ from a saved one only in the sweep's part.
  const std::string Shape = Body.substr(0, Body.size() - Own.size());
  // Assembles a complete chunk with freely chosen values, including ones the setters would never
  // let a sweep hold. The length counts the body and the closing four bytes, but not the
  // identifier or the length itself.
  const auto Chunk = [&](double Tolerance, int Divisions, const std::vector<Sphere> &Spheres,
                         int Kind) {
    std::string B = Shape + Le<double>(Tolerance) + Le<int>(Divisions) +
                    Le<int>(static_cast<int>(Spheres.size()));
    for (const Sphere &S : Spheres)
      B += Le<float>(S.X()) + Le<float>(S.Y()) + Le<float>(S.Z()) + Le<float>(S.Radius());
    B += Le<int>(Kind);
    return Le<std::uint32_t>(idSphereSweep) +
           Le<std::uint32_t>(static_cast<std::uint32_t>(B.size() + 4)) + B +
           Le<std::uint32_t>(0xFFFFFFFF);
  };
  {
    PSphereSweep Loaded(TestDoubles::ModelInfo());
    LoadChunk(SaveChunk(*Sweep), Loaded, 10480);
    // Comparing the saved bodies covers every stored field at once, the base shape's included.
    EXPECT_EQ(SaveBody(Loaded), Body);
  }
  {
    // Five cubic spheres into the factory's two; clamped values.
    PSphereSweep Loaded(TestDoubles::ModelInfo());
    // Loading clamps as the setters do: tolerance 7 becomes 1, divisions 0 become 1, and the first
    // radius of 0 becomes 0.001. Kind 1 is the cubic spline, which five spheres satisfy.
    LoadChunk(Chunk(7.0, 0,
                    {Sphere(0, 0, 0, 0), Sphere(1, 0, 0, 1), Sphere(2, 0, 0, 1), Sphere(3, 0, 0, 1),
                     Sphere(4, 0, 0, 1)},
                    1),
              Loaded, 10480);
    EXPECT_EQ(Loaded.Count(), 5);
    EXPECT_EQ(Loaded.Tolerance(), 1.0);
    EXPECT_EQ(Loaded.Divisions(), 1);
    EXPECT_EQ(Loaded.Sphere(0).Radius(), 0.001f);
    EXPECT_EQ(Loaded.SplineType(), PSphereSweep::stCubic);
  }
  {
    // Two spheres into a sweep of six removes four.
    std::vector<Sphere> Six(6, Sphere(0, 0, 0, 1));
    for (int i = 0; i < 6; ++i)
      Six[static_cast<std::size_t>(i)].SetY(float(i));
    auto Loaded = MakeSweep(PSphereSweep::stLinear, Six);
    // Here the target already holds more spheres than the chunk. The Y of 9 shows that the second
    // sphere was overwritten and not merely kept from the six.
    LoadChunk(Chunk(0.5, 4, {Sphere(0, 0, 0, 1), Sphere(0, 9, 0, 1)}, 0), *Loaded, 10480);
    EXPECT_EQ(Loaded->Count(), 2);
    EXPECT_EQ(Loaded->Sphere(1).Y(), 9.0f);
  }
  {
    PSphereSweep Loaded(TestDoubles::ModelInfo());
    // A single sphere is too few for any kind, and the loader refuses the count itself.
    EXPECT_TRUE(FailsCheck([&] { LoadChunk(Chunk(0.5, 4, {Sphere()}, 0), Loaded, 10480); }, "c > 1",
                           "RVLSphereSweep"));
  }
  {
    // A count that the chunk cannot hold is refused before any sphere is added.
    std::string B = Shape + Le<double>(0.5) + Le<int>(4) + Le<int>(0x7FFFFFFF);
    const std::string Huge = Le<std::uint32_t>(idSphereSweep) +
                             Le<std::uint32_t>(static_cast<std::uint32_t>(B.size() + 4)) + B +
                             Le<std::uint32_t>(0xFFFFFFFF);
    PSphereSweep Loaded(TestDoubles::ModelInfo());
    EXPECT_NE(FailureText([&] { LoadChunk(Huge, Loaded, 10480); }), "");
    EXPECT_EQ(Loaded.Count(), 2);
  }
}

// -------------------------------------------------------------------------------------------------
// Preview mesh

TEST(SphereSweep, DefaultMeshFrameAndCaps) {
  auto Sweep = MakeSweep();
  ASSERT_EQ(Sweep->BodyRingCount(), 4);
  EXPECT_EQ(Sweep->BodyPoints().size(), 48u);
  // Four divisions cut the length of 2 into steps of 0.5, so the ring centres lie at Y = -0.5, 0,
  // 0.5 and 1. The starting ring at Y = -1 is no body ring; it belongs to the bottom cap.
  for (int r = 0; r < 4; ++r)
    SphereSweepExpectNear(RingCentre(*Sweep, r), Vector3D(0, -1 + 0.5 * (r + 1), 0));
  // Point 0 of a ring lies along X = (-1, 0, 1) / sqrt 2, point 3 along Y = (1, 0, 1) / sqrt 2.
  const double h = 0.5 / std::sqrt(2.0);
  SphereSweepExpectNear(Sweep->BodyPoints()[0], Vector3D(-h, -0.5, h));
  SphereSweepExpectNear(Sweep->BodyPoints()[3], Vector3D(h, -0.5, h));
  SphereSweepExpectNear(Sweep->BottomCapPoints()[0], Vector3D(-h, -1, h));
  SphereSweepExpectNear(Sweep->TopCapPoints()[0], Vector3D(-h, 1, h));
  // Each apex lies one radius beyond its end sphere's centre: -1 - 0.5 = -1.5 and 1 + 0.5 = 1.5.
  SphereSweepExpectNear(Sweep->BottomCapApex(), Vector3D(0, -1.5, 0));
  SphereSweepExpectNear(Sweep->TopCapApex(), Vector3D(0, 1.5, 0));
  // Changing the divisions is enough to get a new mesh. The one ring left is that of the segment's
  // end.
  Sweep->SetDivisions(1);
  EXPECT_EQ(Sweep->BodyRingCount(), 1);
  EXPECT_EQ(Sweep->DegenerateRingCount(), 0);
}

TEST(SphereSweep, RingsForEachSplineKind) {
  const Sphere A(0, 0, 0, 0.5f), B(0, 2, 0, 0.5f), C(0, 4, 0, 1.0f), D(0, 6, 0, 0.5f),
      E(0, 8, 0, 0.5f);
  struct Case {
    const char *Label;
    PSphereSweep::Spline_Type Kind;
    std::vector<Sphere> Spheres;
    // Expected body rings at the default four divisions. A lone segment gives 4. In a straight
    // chain the first segment gives 3, the last 5 and those between 4 each, so the total is four
    // per segment.
    int Rings;
    Vector3D Start; // centre of the start cap's ring 0
    Vector3D End;   // centre of the end cap's ring 0
  };
  // A linear sweep runs from the first sphere to the last. A cubic one runs from the second to the
  // last but one, so four spheres make one segment and five make two.
  const Case Cases[] = {
      {"linear, two", PSphereSweep::stLinear, {A, B}, 4, Vector3D(0, 0, 0), Vector3D(0, 2, 0)},
      {"linear, three",
       PSphereSweep::stLinear,
       {A, B, C},
       3 + 5,
       Vector3D(0, 0, 0),
       Vector3D(0, 4, 0)},
      {"cubic, four", PSphereSweep::stCubic, {A, B, C, D}, 4, Vector3D(0, 2, 0), Vector3D(0, 4, 0)},
      {"cubic, five",
       PSphereSweep::stCubic,
       {A, B, C, D, E},
       3 + 5,
       Vector3D(0, 2, 0),
       Vector3D(0, 6, 0)},
      {"b-spline, four", PSphereSweep::stB, {A, B, C, D}, 4, Vector3D(0, 2, 0), Vector3D(0, 4, 0)},
      // Five spheres make two segments: the fifth is not dropped.
      {"b-spline, five",
       PSphereSweep::stB,
       {A, B, C, D, E},
       3 + 5,
       Vector3D(0, 2, 0),
       Vector3D(0, 6, 0)},
  };
  for (const Case &Cs : Cases) {
    SCOPED_TRACE(Cs.Label);
    auto Sweep = MakeSweep(Cs.Kind, Cs.Spheres);
    EXPECT_EQ(Sweep->BodyRingCount(), Cs.Rings);
    EXPECT_EQ(Sweep->DegenerateRingCount(), 0);
    Vector3D Start, End;
    for (int j = 0; j < 12; ++j) {
      // The first 12 cap points are the cap's widest ring, where it meets the body, so their mean
      // is the end of the curve.
      Start += Sweep->BottomCapPoints()[j] / 12.0;
      End += Sweep->TopCapPoints()[j] / 12.0;
    }
    // The spheres stand evenly 2 apart, so the formula gives (0 + 8 + 4) / 6 = 2, the height of
    // the second sphere. With uneven spacing the curve would start beside that sphere.
    if (Cs.Kind == PSphereSweep::stB) {
      // A b-spline starts at (P0 + 4 P1 + P2) / 6 of its first four spheres.
      SphereSweepExpectNear(Start, Vector3D(0, (0 + 8 + 4) / 6.0, 0));
    } else {
      SphereSweepExpectNear(Start, Cs.Start);
      SphereSweepExpectNear(End, Cs.End);
    }
  }
  // Eight b-spline spheres make five segments.
  std::vector<Sphere> Eight;
  for (int i = 0; i < 8; ++i)
    Eight.push_back(Sphere(0, float(2 * i), 0, 0.5f));
  auto Long = MakeSweep(PSphereSweep::stB, Eight);
  EXPECT_EQ(Long->BodyRingCount(), 3 + 3 * 4 + 5);
}

TEST(SphereSweep, CornersTurnTheFrameInSteps) {
  // Bent by 100 degrees at the middle sphere: three rings on the corner sphere.
  const double a = 100.0 * 3.14159265358979323846 / 180.0;
  // The third sphere lies 2 away from the corner, in a direction turned by the angle a from +Y
  // towards +X, at about (1.97, -0.35).
  auto Bent = MakeSweep(PSphereSweep::stLinear,
                        {Sphere(0, -2, 0, 0.5f), Sphere(0, 0, 0, 0.5f),
                         Sphere(float(2 * std::sin(a)), float(2 * std::cos(a)), 0, 0.5f)});
  // The first segment gives rings 0 to 2, the corner rings 3 to 5, all centred on the middle
  // sphere, and the second segment the last four.
  ASSERT_EQ(Bent->BodyRingCount(), 3 + 3 + 4);
  for (int r = 3; r < 6; ++r)
    SphereSweepExpectNear(RingCentre(*Bent, r), Vector3D(0, 0, 0));
  EXPECT_EQ(Bent->DegenerateRingCount(), 0);

  // Turning straight back at a sphere: the frame turns about X until it follows.
  auto Back = MakeSweep(PSphereSweep::stLinear,
                        {Sphere(0, 0, 0, 0.5f), Sphere(0, 2, 0, 0.5f), Sphere(0, 0, 0, 0.5f)});
  // Two segments without a turn have 8 rings, so more than 8 means that turning rings were put in
  // at the joint. Opposite directions have a zero cross product and so give no axis of their own;
  // the finite check below would catch a division by that length.
  EXPECT_GT(Back->BodyRingCount(), 8);
  EXPECT_EQ(Back->DegenerateRingCount(), 0);
  for (const Vector3D &P : Back->BodyPoints())
    EXPECT_TRUE(std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(P[2]));
}

TEST(SphereSweep, DegenerateInputNeverBreaksARedraw) {
  // The context must exist before the first GL call and outlive the loop, since each case is
  // drawn.
  Testing::POffscreenContext Context;
  struct Case {
    const char *Label;
    PSphereSweep::Spline_Type Kind;
    std::vector<Sphere> Spheres;
  };
  const Case Cases[] = {
      {"coincident linear",
       PSphereSweep::stLinear,
       {Sphere(0, 0, 0, 1), Sphere(0, 0, 0, 1), Sphere(0, 0, 0, 1)}},
      {"cubic turning back inside its segment",
       PSphereSweep::stCubic,
       {Sphere(0, 0, 0, 1), Sphere(0, 1, 0, 1), Sphere(0, 1, 0, 1), Sphere(0, 0, 0, 1)}},
      {"cubic cusp",
       PSphereSweep::stCubic,
       {Sphere(0, 0, 0, 1), Sphere(1, 0, 0, 1), Sphere(0, 0, 0, 1), Sphere(1, 0, 0, 1)}},
      // A sphere at infinity (a damaged file) leaves no frame to turn at its joint.
      {"sphere at infinity",
       PSphereSweep::stLinear,
       {Sphere(0, 0, 0, 1), Sphere(0, 1, 0, 1), Sphere(INFINITY, 1, 0, 1)}},
      {"b-spline back and forth",
       PSphereSweep::stB,
       {Sphere(0, 0, 0, 1), Sphere(0, 3, 0, 1), Sphere(0, 0, 0, 1), Sphere(0, 3, 0, 1),
        Sphere(0, 0, 0, 1)}},
  };
  // Summed over all cases, so that the final expectation proves that at least one of them really
  // leaves rings out and the report's entry is tested both ways.
  int Degenerate = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Label);
    auto Sweep = MakeSweep(C.Kind, C.Spheres);
    Degenerate += Sweep->DegenerateRingCount();
    PRenderInfo Info;
    int Name = 0;
    glPushMatrix();
    EXPECT_EQ(FailureText([&] { Sweep->Draw(Info, nullptr, Name); }), "");
    glPopMatrix();
    PFaces Faces;
    PProgressReporter Reporter;
    EXPECT_EQ(FailureText([&] { Sweep->LoadFaces(Faces, Reporter, -1); }), "");
    // A sweep whose preview left rings out says so in the sanity report.
    PScriptSanityCheckReport Report;
    // An assertion raised while the report is filled is let pass, because only the entries
    // gathered in it matter here.
    try {
      Sweep->Interface().LoadScriptReport(Report, false);
    } catch (const EAssertionFailed &) {
    }
    int Entries = 0;
    for (const auto &Entry : Report)
      Entries +=
          Entry.Model == Sweep.get() && !Entry.IsError && Entry.Message.find("sphere sweep") == 0;
    EXPECT_EQ(Entries, Sweep->DegenerateRingCount() > 0 ? 1 : 0);
  }
  EXPECT_GT(Degenerate, 0);
}

// -------------------------------------------------------------------------------------------------
// Faces, box and drawing

TEST(SphereSweep, FacesOrientationAndBox) {
  auto Sweep = MakeSweep();
  struct Case {
    bool Mirror;
    bool Inverse;
  };
  std::vector<Vector3D> Plain;
  for (const Case &C :
       {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(C.Mirror) + std::to_string(C.Inverse));
    Sweep->Transform().Scaling().X()->SetValue(C.Mirror ? -1.0 : 1.0, -1);
    Sweep->SetInverse(C.Inverse);
    PFaces Faces;
    PProgressReporter Reporter;
    Sweep->LoadFaces(Faces, Reporter, -1);
    int Triangles = 0, Quadrangles = 0;
    double Outward = 0.0;
    for (PFace *Face : Faces.Faces) {
      if (dynamic_cast<PTriangularFace *>(Face) != nullptr)
        ++Triangles;
      else
        ++Quadrangles;
      // The dot product of normal and centre is positive for a face that looks away from the
      // origin. The sweep is centred there, so the sign of the sum tells which way the mesh as a
      // whole faces.
      Outward += Face->Normal * Face->Centre;
    }
    EXPECT_EQ(Triangles, 144);
    EXPECT_EQ(Quadrangles, 96);
    EXPECT_EQ(Faces.Complemented, C.Inverse);
    // A mirror turns the faces back outward; the inverse flag turns them in.
    EXPECT_EQ(Outward > 0.0, !C.Inverse);
  }
  // The last case left the shape mirrored, so the scale is put back before the box is measured.
  Sweep->Transform().Scaling().X()->SetValue(1.0, -1);
  PBoundingBox Box;
  Sweep->GetUntransformedBoundingBox(Box, -1);
  // Ring points lie at 45 degrees plus multiples of 30 from the axes, so none comes closer than 15
  // degrees to X or Z: the extent is 0.5 * sin 75, about 0.483, not 0.5. Along Y the box ends at 1
  // + 0.5 * sin 60, about 1.433, short of the apex at 1.5.
  const double xz = 0.5 * std::sin(75.0 * 3.14159265358979323846 / 180.0);
  const double y = 1.0 + 0.5 * std::sin(60.0 * 3.14159265358979323846 / 180.0);
  EXPECT_NEAR(Box.Max()[0], xz, 1e-6);
  EXPECT_NEAR(Box.Min()[2], -xz, 1e-6);
  EXPECT_NEAR(Box.Max()[1], y, 1e-6);
  EXPECT_NEAR(Box.Min()[1], -y, 1e-6);
}

TEST(SphereSweep, DrawsEveryCell) {
  Testing::POffscreenContext Context;
  auto Sweep = MakeSweep();
  PRenderInfo Info;
  const auto Primitives = Testing::POffscreenContext::Feedback([&] {
    glPushMatrix();
    // Feedback reports what remains after clipping. Halving the scale brings the caps from 1.5 to
    // 0.75, so that no polygon is cut away from the count.
    glScalef(0.5f, 0.5f, 0.5f);
    int Name = 0;
    Sweep->Draw(Info, nullptr, Name);
    glPopMatrix();
  });
  int Polygons = 0;
  for (const auto &P : Primitives)
    Polygons += P.Token == GL_POLYGON_TOKEN;
  // Five strips of 24 triangles, eight quad strips of 12 quadrangles (which feedback reports as
  // two triangles each), two fans of 12.
  EXPECT_EQ(Polygons, 5 * 24 + 8 * 12 * 2 + 2 * 12);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
