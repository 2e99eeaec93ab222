/*
 * Holds a flat triangle as three corner parameters whose coordinates may each carry an animation
 * track. Drawing and the bounding box go through static helpers that take the corners as
 * arguments, sample them at the frame asked for and keep nothing between calls. The nested
 * interface holds a reference to its triangle, reads the corners straight from it and then hands
 * on to the shape's interface. Saving and loading visit the corners in the same order, which must
 * stay so for a stored triangle to read back.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLTriangle.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

Vector3D Corner(const PVectorParameter &P, int Frame) {
  return Vector3D(P.X().Value(Frame), P.Y().Value(Frame), P.Z().Value(Frame));
}

// A track on one coordinate is enough to make the whole corner count as animated.
bool Animated(const PVectorParameter &P) {
  return P.X().Track() != nullptr || P.Y().Track() != nullptr || P.Z().Track() != nullptr;
}

// Compares axis by axis rather than by distance: corners 0.0000005 apart on x coincide, while
// 0.000002 apart on any one axis they do not. The negated test makes a NaN coordinate count as
// different.
bool Coincide(const Vector3D &A, const Vector3D &B) {
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(A[i] - B[i]) < 0.000001))
      return false;
  return true;
}

void TrianglePushCoordinates(PVectorParameter &P, std::vector<PParameter *> &Parameters) {
  Parameters.push_back(&P.X());
  Parameters.push_back(&P.Y());
  Parameters.push_back(&P.Z());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PTriangle::PInterface

PTriangle::PInterface::PInterface(PTriangle &AOwner, const PObjectInterfaceInfo &AInfo)
    : PPatch::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PTriangle::PInterface::PInterface(PTriangle &AOwner, const PInterface &rhs)
    : PPatch::PInterface(AOwner, rhs), FOwner(AOwner) {}

PTriangle::PInterface::~PInterface() = default;

PTriangle *PTriangle::PInterface::Owner() const { return &FOwner; }

void PTriangle::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  TrianglePushCoordinates(FOwner.FV0, Parameters);
  TrianglePushCoordinates(FOwner.FV1, Parameters);
  TrianglePushCoordinates(FOwner.FV2, Parameters);
  PShape::PInterface::GetParameters(Parameters);
}

void PTriangle::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  // One animated corner skips the check, since corners that meet in one frame may part in another.
  if (!Animated(FOwner.FV0) && !Animated(FOwner.FV1) && !Animated(FOwner.FV2)) {
    const Vector3D P0 = Corner(FOwner.FV0, -1);
    const Vector3D P1 = Corner(FOwner.FV1, -1);
    const Vector3D P2 = Corner(FOwner.FV2, -1);
    // The three tests cover each pair of corners but add a single entry, even when all three
    // coincide.
    if (Coincide(P0, P1) || Coincide(P0, P2) || Coincide(P2, P1)) {
      PScriptSanityCheckReportEntry Entry;
      Entry.Model = &FOwner;
      Entry.Item = &FOwner;
      Entry.Message = "degenerated static triangle";
      Entry.IsError = false;
      Report.Add(Entry);
    }
  }
  PShape::PInterface::LoadScriptReport(Report, true);
}

// ---------------------------------------------------------------------------------------------
// PTriangle

PTriangle::PTriangle(const PObjectInterfaceInfo &Info)
    : FV0("V0", -1.0, 0.0, -1.0, Kind::pkShape), FV1("V1", 1.0, 0.0, -1.0, Kind::pkShape),
      FV2("V2", 0.0, 0.0, 1.0, Kind::pkShape), FInterface(*this, Info) {}

// The interface is built on *this, so the copy's interface refers to the copy's corners and not to
// those of rhs.
PTriangle::PTriangle(const PTriangle &rhs)
    : PPatch(rhs), FV0(rhs.FV0), FV1(rhs.FV1), FV2(rhs.FV2), FInterface(*this, rhs.FInterface) {}

PTriangle::~PTriangle() noexcept(false) = default;

std::uint32_t PTriangle::Identifier() const { return idTriangle; }

PModel *PTriangle::Clone() const { return new PTriangle(*this); }

void PTriangle::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FV0 << FV1 << FV2;
}

void PTriangle::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FV0 >> FV1 >> FV2;
}

void PTriangle::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwTriangle);
  S.Indent();
  // The corners are written at precision 6, and the earlier precision is put back so that what
  // follows in the stream keeps its own.
  const unsigned int Previous = S.Precision(6);
  FV0.ExportPov(S);
  S << ", ";
  FV1.ExportPov(S);
  S << ", ";
  FV2.ExportPov(S);
  S.Precision(Previous);
  S << "\n";
  ShapeSupport::EndStatement(*this, S);
}

void PTriangle::DrawCorners(const PVectorParameter &A, const PVectorParameter &B,
                            const PVectorParameter &C, int Frame) {
  const Vector3D P0 = Corner(A, Frame);
  const Vector3D P1 = Corner(B, Frame);
  const Vector3D P2 = Corner(C, Frame);
  // The length is twice the triangle's area: the default corners give (2,0,0) ^ (1,0,2) = (0,-4,0)
  // for an area of 2. Swapping two corners turns the normal round.
  const Vector3D Normal = (P1 - P0) ^ (P2 - P0);
  glBegin(GL_TRIANGLES);
  glNormal3dv(Normal);
  glVertex3dv(P0);
  glVertex3dv(P1);
  glVertex3dv(P2);
  glEnd();
}

void PTriangle::CornersBoundingBox(const PVectorParameter &A, const PVectorParameter &B,
                                   const PVectorParameter &C, PBoundingBox &Box, int Frame) {
  const Vector3D P0 = Corner(A, Frame);
  const Vector3D P1 = Corner(B, Frame);
  const Vector3D P2 = Corner(C, Frame);
  Vector3D Min, Max;
  for (int i = 0; i < 3; ++i) {
    // A triangle lying in an axis plane gets a box without thickness: the default corners give
    // (-1,0,-1) to (1,0,1).
    Min[i] = std::min({P0[i], P1[i], P2[i]});
    Max[i] = std::max({P0[i], P1[i], P2[i]});
  }
  Box.SetBounds(Min, Max);
}

void PTriangle::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  // Must come first, as it loads the model's matrix and the corners are sent in the model's own
  // coordinates.
  PModel::Draw(Info, Relative, Name);
  DrawCorners(FV0, FV1, FV2, Info.Frame);
}

void PTriangle::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  CornersBoundingBox(FV0, FV1, FV2, Box, Frame);
}

} // namespace RVL
