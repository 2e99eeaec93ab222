/*
 * Evaluates one animatable radius at the requested frame and uses it everywhere a size is needed:
 * as a number in the scene text, as half the edge of the bounding box, and as the scale of shared
 * unit points for drawing and faces. No mesh that depends on the radius is kept here, so changing
 * it leaves nothing to invalidate. Save and Load must keep the same order, shape data first and
 * then the radius.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphere.h"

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

using UnitShapes::SphereRings;
using UnitShapes::SphereSegments;

} // namespace

// ---------------------------------------------------------------------------------------------
// PSphere::PInterface

PSphere::PInterface::PInterface(PSphere &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

// The copy is bound to the new sphere. Taking over the reference held by rhs would make Owner and
// GetParameters reach into the source object.
PSphere::PInterface::PInterface(PSphere &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PSphere::PInterface::~PInterface() = default;

PSphere *PSphere::PInterface::Owner() const { return &FOwner; }

void PSphere::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  // Hands out the address of the member itself, so the pointer is valid only as long as this
  // sphere lives.
  Parameters.push_back(&FOwner.FRadius);
}

// ---------------------------------------------------------------------------------------------
// PSphere

PSphere::PSphere(const PObjectInterfaceInfo &Info)
    : FRadius("radius", 0.000001, 1.0, Kind::pkShape), FInterface(*this, Info) {}

PSphere::PSphere(const PSphere &rhs)
    : PFiniteParametricSolid(rhs), FRadius(rhs.FRadius), FInterface(*this, rhs.FInterface) {}

PSphere::~PSphere() noexcept(false) = default;

std::uint32_t PSphere::Identifier() const { return idSphere; }

PModel *PSphere::Clone() const { return new PSphere(*this); }

void PSphere::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FRadius;
}

void PSphere::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FRadius;
}

// Every sphere draws and meshes the one unit sphere of the program, made at its first use.
void PSphere::CreateSphere(int) const { UnitShapes::SpherePoints(); }

void PSphere::DoExportPov(PPovStream &S) const {
  const double r = FRadius.Value(S.Frame);
  ShapeSupport::BeginStatement(*this, S, kwSphere);
  // The precision is changed for this statement's numbers only and put back below, so later output
  // keeps the caller's setting.
  const unsigned int Previous = S.Precision(6);
  S.Indent() << "0.0"
             << ","
             << " " << r << "\n";
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

void PSphere::Draw(const PRenderInfo &Info, const PObject *Relative, int &) const {
  CreateSphere(Info.Frame);
  UnitShapes::DrawSphere(Info, *this, Relative, static_cast<float>(FRadius.Value(Info.Frame)));
}

void PSphere::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const double r = FRadius.Value(Frame);
  // The radius goes in as the scale, which is why the unit points are passed on unscaled below.
  const ShapeSupport::PMeshPlacement Placement(*this, Frame, Vector3D(r, r, r));
  CreateSphere(Frame);
  const Vector3D *Points = UnitShapes::SpherePoints();
  const auto P = [Points](int i, int j) {
    // Wraps the column, so P(0, -1) is P(0, 19) and P(i, 20) is P(i, 0); the loops rely on this to
    // close the seam.
    return Points[SphereSegments * i + (j + SphereSegments) % SphereSegments];
  };
  const Vector3D South(0.0, -1.0, 0.0), North(0.0, 1.0, 0.0);
  // Runs backwards, unlike the north fan, so that both poles wind the same way seen from outside.
  for (int k = SphereSegments - 1; k >= 0; --k) {
    const Vector3D V[3] = {South, P(0, k), P(0, k - 1)};
    // On a unit sphere about the origin a point equals its normal, so one array serves as both.
    Placement.AddTriangle(Faces, V, V);
  }
  for (int i = 0; i < SphereRings - 1; ++i)
    for (int j = 0; j < SphereSegments; ++j) {
      const Vector3D V[4] = {P(i + 1, j), P(i, j), P(i, j + 1), P(i + 1, j + 1)};
      Placement.AddQuadrangle(Faces, V, V);
    }
  for (int k = 0; k < SphereSegments; ++k) {
    const Vector3D V[3] = {North, P(SphereRings - 1, k), P(SphereRings - 1, k + 1)};
    Placement.AddTriangle(Faces, V, V);
  }
  Placement.Close(Faces);
}

void PSphere::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double r = FRadius.Value(Frame);
  Box.SetBounds(Vector3D(-r, -r, -r), Vector3D(r, r, r));
}

} // namespace RVL
