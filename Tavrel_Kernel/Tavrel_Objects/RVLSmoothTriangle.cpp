/*
 * Holds three corners, each paired with a normal, and saves, exports and lists all six vectors as
 * parameters. Drawing and the bounding box hand only the corners to PTriangle's shared helpers, so
 * the normals matter to the exported statement but not to the preview.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSmoothTriangle.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTriangle.h"

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

void PushCoordinates(PVectorParameter &P, std::vector<PParameter *> &Parameters) {
  Parameters.push_back(&P.X());
  Parameters.push_back(&P.Y());
  Parameters.push_back(&P.Z());
}

} // namespace

PSmoothTriangle::PInterface::PInterface(PSmoothTriangle &AOwner, const PObjectInterfaceInfo &AInfo)
    : PPatch::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PSmoothTriangle::PInterface::PInterface(PSmoothTriangle &AOwner, const PInterface &rhs)
    : PPatch::PInterface(AOwner, rhs), FOwner(AOwner) {}

PSmoothTriangle::PInterface::~PInterface() = default;

PSmoothTriangle *PSmoothTriangle::PInterface::Owner() const { return &FOwner; }

// Each corner is followed by its normal, giving 18 coordinates before the base's parameters: N0
// starts at place 3 of an initially empty list and V1 at 6. The saved order differs, with all
// corners first.
void PSmoothTriangle::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PushCoordinates(FOwner.FV0, Parameters);
  PushCoordinates(FOwner.FN0, Parameters);
  PushCoordinates(FOwner.FV1, Parameters);
  PushCoordinates(FOwner.FN1, Parameters);
  PushCoordinates(FOwner.FV2, Parameters);
  PushCoordinates(FOwner.FN2, Parameters);
  PShape::PInterface::GetParameters(Parameters);
}

// The default triangle lies in the plane y = 0 with all three normals along +y, perpendicular to
// it. Corners are shape parameters, while normals are of the render control kind.
PSmoothTriangle::PSmoothTriangle(const PObjectInterfaceInfo &Info)
    : FV0("V0", -1.0, 0.0, -1.0, Kind::pkShape), FV1("V1", 1.0, 0.0, -1.0, Kind::pkShape),
      FV2("V2", 0.0, 0.0, 1.0, Kind::pkShape), FN0("N0", 0.0, 1.0, 0.0, Kind::pkRenderControl),
      FN1("N1", 0.0, 1.0, 0.0, Kind::pkRenderControl),
      FN2("N2", 0.0, 1.0, 0.0, Kind::pkRenderControl), FInterface(*this, Info) {}

PSmoothTriangle::PSmoothTriangle(const PSmoothTriangle &rhs)
    : PPatch(rhs), FV0(rhs.FV0), FV1(rhs.FV1), FV2(rhs.FV2), FN0(rhs.FN0), FN1(rhs.FN1),
      FN2(rhs.FN2), FInterface(*this, rhs.FInterface) {}

PSmoothTriangle::~PSmoothTriangle() noexcept(false) = default;

std::uint32_t PSmoothTriangle::Identifier() const { return idSmoothTriangle; }

PModel *PSmoothTriangle::Clone() const { return new PSmoothTriangle(*this); }

// Load must call the same base and read the six vectors in this same order, corners before
// normals.
void PSmoothTriangle::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FV0 << FV1 << FV2 << FN0 << FN1 << FN2;
}

void PSmoothTriangle::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FV0 >> FV1 >> FV2 >> FN0 >> FN1 >> FN2;
}

void PSmoothTriangle::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwSmoothTriangle);
  // Precision returns the earlier setting, which is put back before the statement ends so that six
  // digits apply to these vectors alone.
  const unsigned int Previous = S.Precision(6);
  // Writes one line per corner, as the point and then its normal, with a comma after every pair
  // but the last.
  S.Indent();
  FV0.ExportPov(S);
  S << ", ";
  FN0.ExportPov(S);
  S << ", \n";
  S.Indent();
  FV1.ExportPov(S);
  S << ", ";
  FN1.ExportPov(S);
  S << ", \n";
  S.Indent();
  FV2.ExportPov(S);
  S << ", ";
  FN2.ExportPov(S);
  S << "\n";
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

void PSmoothTriangle::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  // The corners are taken at the frame being drawn, and the normals are not passed on, so editing
  // N0 to N2 leaves this call unchanged.
  PTriangle::DrawCorners(FV0, FV1, FV2, Info.Frame);
}

// Normals are directions and take no part in the extent. The default corners span -1 to 1 in x and
// z and are flat in y.
void PSmoothTriangle::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  PTriangle::CornersBoundingBox(FV0, FV1, FV2, Box, Frame);
}

} // namespace RVL
