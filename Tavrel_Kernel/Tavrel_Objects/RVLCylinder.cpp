/*
 * Produces a cylinder centred on the origin along the y axis, from an animated radius and height,
 * as POV-Ray script, as an OpenGL drawing and as faces. Both parameters are sampled at the
 * requested frame each time. The faces are built from a unit mesh shared through UnitShapes, whose
 * y runs from 0 to 1, so size enters only as a scale and an offset. CreateCylinder must run before
 * the mesh pointers are read.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLCylinder.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLUnitShapes.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

using UnitShapes::CylinderBands;
using UnitShapes::CylinderSegments;

} // namespace

// ---------------------------------------------------------------------------------------------
// PCylinder::PInterface

PCylinder::PInterface::PInterface(PCylinder &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

// The owner is passed separately from rhs because FOwner is a reference: taken from rhs, it would
// make the copy's interface hand out the source's parameters.
PCylinder::PInterface::PInterface(PCylinder &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PCylinder::PInterface::~PInterface() = default;

PCylinder *PCylinder::PInterface::Owner() const { return &FOwner; }

void PCylinder::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FRadius);
  Parameters.push_back(&FOwner.FHeight);
}

// ---------------------------------------------------------------------------------------------
// PCylinder

PCylinder::PCylinder(const PObjectInterfaceInfo &Info)
    : FRadius("radius", 0.000001, 1.0, Kind::pkShape),
      FHeight("height", 0.000001, 1.0, Kind::pkShape), FOpen(false), FSidePoints(nullptr),
      FSideNormals(nullptr), FHalfRing(nullptr), FInterface(*this, Info) {}

// The mesh pointers start null in the copy and are fetched again when it is first drawn or meshed.
PCylinder::PCylinder(const PCylinder &rhs)
    : PFiniteParametricSolid(rhs), FRadius(rhs.FRadius), FHeight(rhs.FHeight), FOpen(rhs.FOpen),
      FSidePoints(nullptr), FSideNormals(nullptr), FHalfRing(nullptr),
      FInterface(*this, rhs.FInterface) {}

PCylinder::~PCylinder() noexcept(false) = default;

std::uint32_t PCylinder::Identifier() const { return idCylinder; }

PModel *PCylinder::Clone() const { return new PCylinder(*this); }

void PCylinder::Save(PFiler &filer) const {
  PShape::Save(filer);
  // Load reads these three in the same order, so a change to one must be made in both.
  filer << FOpen << FRadius << FHeight;
}

void PCylinder::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FOpen >> FRadius >> FHeight;
}

// The pointers refer to the shared unit mesh and are not owned, which is why the destructor frees
// nothing. All three are set together, so testing one is enough. The frame is ignored because the
// unit mesh does not depend on the parameters.
void PCylinder::CreateCylinder(int) const {
  if (FSidePoints != nullptr)
    return;
  const UnitShapes::PCylinder &Unit = UnitShapes::Cylinder();
  FSidePoints = Unit.SidePoints.data();
  FSideNormals = Unit.SideNormals.data();
  FHalfRing = Unit.HalfRing.data();
}

void PCylinder::DoExportPov(PPovStream &S) const {
  const double r = FRadius.Value(S.Frame);
  const double h = FHeight.Value(S.Frame);
  ShapeSupport::BeginStatement(*this, S, kwCylinder);
  // The end points are written with precision 7 and the radius with 6; the caller's precision is
  // put back before the statement is closed. A height of 2 and a radius of 0.5 give the ends -1*y
  // and 1*y with radius 0.5.
  const unsigned int Previous = S.Precision(7);
  S.Indent() << -h / 2 << "*"
             << "y"
             << "," << h / 2 << "*"
             << "y"
             << ",";
  S.Precision(6);
  S << r << "\n";
  if (FOpen)
    S.Indent() << kwOpen << "\n";
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

void PCylinder::Draw(const PRenderInfo &Info, const PObject *Relative, int &) const {
  CreateCylinder(Info.Frame);
  UnitShapes::DrawCylinder(Info, *this, Relative, static_cast<float>(FRadius.Value(Info.Frame)),
                           static_cast<float>(FHeight.Value(Info.Frame)), FOpen);
}

void PCylinder::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  // Rounding through float gives the faces the same dimensions that Draw passes on.
  const double r = static_cast<float>(FRadius.Value(Frame));
  const double h = static_cast<float>(FHeight.Value(Frame));
  // Scaling by h and shifting by -h/2 centres the unit mesh: with h = 2, y = 0 lands at -1 and y =
  // 1 at 1.
  const ShapeSupport::PMeshPlacement Placement(*this, Frame, Vector3D(r, h, r), -h / 2.0);
  CreateCylinder(Frame);
  const auto Side = [this](int k, int j) {
    // The points lie ring after ring, CylinderSegments to a ring. The modulo closes the seam, so j
    // + 1 in the last segment returns to the ring's first point.
    return FSidePoints[CylinderSegments * k + j % CylinderSegments];
  };
  // CylinderSegments is added first because the bottom fan asks for index -1, and % would keep it
  // negative; with 8 segments, -1 becomes 7.
  const auto Ring = [this](int j) { return FHalfRing[(j + CylinderSegments) % CylinderSegments]; };
  const auto Lifted = [this](int j) {
    const Vector3D &p = FHalfRing[j % CylinderSegments];
    // The inner ring is stored once, for the bottom, and raised to y = 1 for the top cap.
    return Vector3D(p[0], 1.0, p[2]);
  };
  for (int k = 0; k < CylinderBands; ++k)
    for (int j = 0; j < CylinderSegments; ++j) {
      const Vector3D V[4] = {Side(k + 1, j), Side(k, j), Side(k, j + 1), Side(k + 1, j + 1)};
      const Vector3D &n0 = FSideNormals[j], &n1 = FSideNormals[(j + 1) % CylinderSegments];
      // Corners on the same vertical edge share a normal, so neighbouring segments shade smoothly;
      // the normals do not vary with height, so every band reuses them.
      const Vector3D N[4] = {n0, n0, n1, n1};
      Placement.AddQuadrangle(Faces, V, N);
    }
  const Vector3D Down(0.0, -1.0, 0.0), Up(0.0, 1.0, 0.0);
  const Vector3D Downs[4] = {Down, Down, Down, Down}, Ups[4] = {Up, Up, Up, Up};
  const Vector3D Downs3[3] = {Down, Down, Down}, Ups3[3] = {Up, Up, Up};
  // The bottom fan steps from j to j - 1, the reverse of the top fan, so that its triangles face
  // down as their normals do.
  for (int j = CylinderSegments - 1; j >= 0; --j) {
    const Vector3D V[3] = {Vector3D(0.0, 0.0, 0.0), Ring(j), Ring(j - 1)};
    Placement.AddTriangle(Faces, V, Downs3);
  }
  for (int j = 0; j < CylinderSegments; ++j) {
    // This strip joins the inner ring to the side's lowest ring, completing the bottom cap.
    const Vector3D V[4] = {Side(0, j), Ring(j), Ring(j + 1), Side(0, j + 1)};
    Placement.AddQuadrangle(Faces, V, Downs);
  }
  for (int j = 0; j < CylinderSegments; ++j) {
    const Vector3D V[3] = {Vector3D(0.0, 1.0, 0.0), Lifted(j), Lifted(j + 1)};
    Placement.AddTriangle(Faces, V, Ups3);
  }
  for (int j = 0; j < CylinderSegments; ++j) {
    // The side has CylinderBands + 1 rings, so index CylinderBands is its top edge. The corners
    // run from the inner ring outwards, opposite to the bottom strip, to face up.
    const Vector3D V[4] = {Lifted(j), Side(CylinderBands, j), Side(CylinderBands, j + 1),
                           Lifted(j + 1)};
    Placement.AddQuadrangle(Faces, V, Ups);
  }
  Placement.Close(Faces);
}

void PCylinder::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double r = FRadius.Value(Frame);
  const double h = FHeight.Value(Frame);
  // The box comes straight from the parameters and needs no mesh: radius 0.5 and height 2 give
  // (-0.5, -1, -0.5) to (0.5, 1, 0.5).
  Box.SetBounds(Vector3D(-r, -h / 2, -r), Vector3D(r, h / 2, r));
}

} // namespace RVL
