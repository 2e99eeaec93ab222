/*
 * Gives a blob a capsule-shaped field around a piece of the Y axis, and exports, draws and bounds
 * that same shape. Evaluation works on cached floats: PrepareToEval reads the animated radius and
 * height at a frame and DoEval uses them for each point, so PrepareToEval has to run again
 * whenever the frame or a parameter changes. Export, drawing and the bounding box read the
 * parameters at their own frame and do not depend on that call.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLCylindricalBlobComponent.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLUnitShapes.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

} // namespace

PCylindricalBlobComponent::PInterface::PInterface(PCylindricalBlobComponent &AOwner,
                                                  const PObjectInterfaceInfo &AInfo)
    : PBlobComponent::PInterface(AInfo), FOwner(AOwner) {}

PCylindricalBlobComponent::PInterface::PInterface(PCylindricalBlobComponent &AOwner,
                                                  const PInterface &rhs)
    : PBlobComponent::PInterface(rhs), FOwner(AOwner) {}

PCylindricalBlobComponent::PInterface::~PInterface() = default;

PCylindricalBlobComponent *PCylindricalBlobComponent::PInterface::Owner() const { return &FOwner; }

void PCylindricalBlobComponent::PInterface::GetParameters(
    std::vector<PParameter *> &Parameters) const {
  PBlobComponent::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FRadius);
  Parameters.push_back(&FOwner.FHeight);
}

PCylindricalBlobComponent::PCylindricalBlobComponent(const PObjectInterfaceInfo &Info)
    : FRadius("radius", 0.001, 1.0, Kind::pkShape), FHeight("height", 0.001, 1.0, Kind::pkShape),
      FCachedRadius(1.0f), FCachedHalfHeight(0.5f), FRing(nullptr), FNormals(nullptr),
      FInnerCap(nullptr), FInterface(*this, Info) {}

// The evaluation cache restarts at its defaults instead of following rhs, so a copy needs its own
// PrepareToEval before DoEval. The interface is bound to the copy, whose parameters it then lists.
PCylindricalBlobComponent::PCylindricalBlobComponent(const PCylindricalBlobComponent &rhs)
    : PBlobComponent(rhs), FRadius(rhs.FRadius), FHeight(rhs.FHeight), FCachedRadius(1.0f),
      FCachedHalfHeight(0.5f), FRing(nullptr), FNormals(nullptr), FInnerCap(nullptr),
      FInterface(*this, rhs.FInterface) {}

PCylindricalBlobComponent::~PCylindricalBlobComponent() noexcept(false) = default;

std::uint32_t PCylindricalBlobComponent::Identifier() const { return idCylindricalBlobComponent; }

PModel *PCylindricalBlobComponent::Clone() const { return new PCylindricalBlobComponent(*this); }

void PCylindricalBlobComponent::Save(PFiler &filer) const {
  PBlobComponent::Save(filer);
  filer << FRadius << FHeight;
}

void PCylindricalBlobComponent::Load(PFiler &filer) {
  PBlobComponent::Load(filer);
  // The order has to stay that of Save.
  filer >> FRadius >> FHeight;
}

void PCylindricalBlobComponent::PrepareToEval(int Frame) {
  PBlobComponent::PrepareToEval(Frame);
  FCachedRadius = static_cast<float>(FRadius.Value(Frame));
  FCachedHalfHeight = static_cast<float>(FHeight.Value(Frame) * 0.5);
}

// d is the squared distance to the axis segment over the squared radius: beyond an end it is
// measured from that end point, which rounds the caps. With radius 2, half height 1 and the point
// (0, 2, 0), d = 0.25 * 1 = 0.25 and the result is 0.5625 * Strength.
float PCylindricalBlobComponent::DoEval(float x, float y, float z, float Strength) {
  float k = 1.0f / FCachedRadius;
  k = k * k;
  const float h = FCachedHalfHeight;
  float d;
  if (y > h)
    d = k * (x * x + z * z + (y - h) * (y - h));
  else if (y < -h)
    d = k * (x * x + z * z + (y + h) * (y + h));
  else
    d = k * (x * x + z * z);
  // Past the radius (d - 1)^2 would grow again, so the field is cut to zero here; at d = 1 both
  // sides give 0 and there is no jump.
  if (d > 1.0f)
    return 0.0f;
  return Strength * (d - 1.0f) * (d - 1.0f);
}

void PCylindricalBlobComponent::ExportPov(PPovStream &S) const {
  BeginExport(S, kwCylinder);
  const unsigned int Previous = S.Precision(7);
  const double Half = FHeight.Value(S.Frame) * 0.5;
  // A height of 1 gives the ends -0.5*y and 0.5*y. The radius and what the base writes follow with
  // 6 digits, and the stream's own precision is put back before the block ends.
  S.Indent() << -Half << "*"
             << "y"
             << "," << Half << "*"
             << "y"
             << ",";
  S.Precision(6);
  S << FRadius.Value(S.Frame) << "\n";
  PBlobComponent::ExportPov(S);
  S.Precision(Previous);
  EndExport(S);
}

void PCylindricalBlobComponent::CreateCylindricalBlobComponent(int) const {
  // The pointers refer to the shared unit shape's arrays and are not owned, so nothing frees them;
  // a set FRing means that all three are set.
  if (FRing != nullptr)
    return;
  const UnitShapes::PCylinder &Unit = UnitShapes::Cylinder();
  FRing = Unit.SidePoints.data();
  FNormals = Unit.SideNormals.data();
  FInnerCap = Unit.HalfRing.data();
}

void PCylindricalBlobComponent::Draw(const PRenderInfo &Info, const PObject *Relative,
                                     int &) const {
  CreateCylindricalBlobComponent(Info.Frame);
  UnitShapes::DrawCylinder(Info, *this, Relative, static_cast<float>(FRadius.Value(Info.Frame)),
                           static_cast<float>(FHeight.Value(Info.Frame)), false);
}

void PCylindricalBlobComponent::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double r = FRadius.Value(Frame);
  // The field reaches one radius past each end: radius 0.5 and height 2 give Y from -1.5 to 1.5.
  const double e = FHeight.Value(Frame) / 2.0 + r;
  Box.SetBounds(Vector3D(-r, -e, -r), Vector3D(r, e, r));
}

} // namespace RVL
