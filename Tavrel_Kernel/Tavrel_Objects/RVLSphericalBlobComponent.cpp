/*
 * Evaluates, exports and previews one spherical field of a blob, with the radius parameter as its
 * only shape data. Field evaluation takes two steps: PrepareToEval fixes the radius for a frame,
 * then DoEval reads that cached float for each point. Drawing, bounds and export bypass the cache
 * and ask the parameter for their own frame, so they need no preparation.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphericalBlobComponent.h"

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

PSphericalBlobComponent::PInterface::PInterface(PSphericalBlobComponent &AOwner,
                                                const PObjectInterfaceInfo &AInfo)
    : PBlobComponent::PInterface(AInfo), FOwner(AOwner) {}

PSphericalBlobComponent::PInterface::PInterface(PSphericalBlobComponent &AOwner,
                                                const PInterface &rhs)
    : PBlobComponent::PInterface(rhs), FOwner(AOwner) {}

PSphericalBlobComponent::PInterface::~PInterface() = default;

PSphericalBlobComponent *PSphericalBlobComponent::PInterface::Owner() const { return &FOwner; }

void PSphericalBlobComponent::PInterface::GetParameters(
    std::vector<PParameter *> &Parameters) const {
  PBlobComponent::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FRadius);
}

PSphericalBlobComponent::PSphericalBlobComponent(const PObjectInterfaceInfo &Info)
    : FRadius("radius", 0.001, 1.0, Kind::pkShape), FCachedRadius(1.0f), FInterface(*this, Info) {}

// The cached radius is not copied but starts at 1, so a clone needs its own PrepareToEval before
// DoEval gives values for its real radius.
PSphericalBlobComponent::PSphericalBlobComponent(const PSphericalBlobComponent &rhs)
    : PBlobComponent(rhs), FRadius(rhs.FRadius), FCachedRadius(1.0f),
      FInterface(*this, rhs.FInterface) {}

PSphericalBlobComponent::~PSphericalBlobComponent() noexcept(false) = default;

std::uint32_t PSphericalBlobComponent::Identifier() const { return idSphericalBlobComponent; }

PModel *PSphericalBlobComponent::Clone() const { return new PSphericalBlobComponent(*this); }

// The radius follows the base data in the stream, and Load must read in this same order.
void PSphericalBlobComponent::Save(PFiler &filer) const {
  PBlobComponent::Save(filer);
  filer << FRadius;
}

void PSphericalBlobComponent::Load(PFiler &filer) {
  PBlobComponent::Load(filer);
  filer >> FRadius;
}

void PSphericalBlobComponent::PrepareToEval(int Frame) {
  PBlobComponent::PrepareToEval(Frame);
  FCachedRadius = static_cast<float>(FRadius.Value(Frame));
}

// Works on the squared distance over the squared radius, which avoids a square root. With radius 2
// and the point (1, 0, 0), k becomes 0.25, d is 0.25 and the result is 0.5625 times Strength.
float PSphericalBlobComponent::DoEval(float x, float y, float z, float Strength) {
  float k = 1.0f / FCachedRadius;
  k = k * k;
  const float d = (x * x + y * y + z * z) * k;
  // Without this cut-off the squared term would grow again beyond the radius.
  if (d > 1.0f)
    return 0.0f;
  return Strength * (d - 1.0f) * (d - 1.0f);
}

void PSphericalBlobComponent::ExportPov(PPovStream &S) const {
  BeginExport(S, kwSphere);
  // The stream's precision is shared state, so it is put back once the base class has written its
  // part.
  const unsigned int Previous = S.Precision(6);
  S.Indent() << "0"
             << ","
             << " " << FRadius.Value(S.Frame) << "\n";
  PBlobComponent::ExportPov(S);
  S.Precision(Previous);
  EndExport(S);
}

// Every spherical component draws the one unit sphere of the program, made at its first use.
void PSphericalBlobComponent::CreateSphericalBlobComponent(int) const {
  UnitShapes::SpherePoints();
}

void PSphericalBlobComponent::Draw(const PRenderInfo &Info, const PObject *Relative, int &) const {
  CreateSphericalBlobComponent(Info.Frame);
  UnitShapes::DrawSphere(Info, *this, Relative, static_cast<float>(FRadius.Value(Info.Frame)));
}

void PSphericalBlobComponent::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double r = FRadius.Value(Frame);
  Box.SetBounds(Vector3D(-r, -r, -r), Vector3D(r, r, r));
}

} // namespace RVL
