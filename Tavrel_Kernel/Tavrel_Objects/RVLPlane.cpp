/*
 * Models an unbounded plane whose two extents only size the square that stands for it. Draw,
 * LoadFaces and GetUntransformedBoundingBox read the same two extents and so agree on the square,
 * while the script statement leaves them out. Save and Load keep them after the shape's own data.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLPlane.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"

#include <GL/gl.h>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PPlane::PInterface

PPlane::PInterface::PInterface(PPlane &AOwner, const PObjectInterfaceInfo &AInfo)
    : PInfiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PPlane::PInterface::PInterface(PPlane &AOwner, const PInterface &rhs)
    : PInfiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PPlane::PInterface::~PInterface() = default;

PPlane *PPlane::PInterface::Owner() const { return &FOwner; }

void PPlane::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
}

void PPlane::PInterface::LoadVerbs(PObjectVerbs &Verbs) const {
  PCustomShape::PInterface::LoadVerbs(Verbs);
}

bool PPlane::PInterface::GetVerbStatus(const std::string &Verb) const {
  return PCustomShape::PInterface::GetVerbStatus(Verb);
}

// ---------------------------------------------------------------------------------------------
// PPlane

PPlane::PPlane(const PObjectInterfaceInfo &Info)
    : FZExtents(20.0f), FXExtents(20.0f), FInterface(*this, Info) {}

// FInterface is bound to the new plane, with only the class information taken from rhs; otherwise
// Owner() of the copy would return rhs.
PPlane::PPlane(const PPlane &rhs)
    : PInfiniteParametricSolid(rhs), FZExtents(rhs.FZExtents), FXExtents(rhs.FXExtents),
      FInterface(*this, rhs.FInterface) {}

PPlane::~PPlane() noexcept(false) = default;

std::uint32_t PPlane::Identifier() const { return idPlane; }

PModel *PPlane::Clone() const { return new PPlane(*this); }

// Written as "greater than" so that a NaN also ends as 1.0; 0.5 gives 1.0 and 20 stays 20.
void PPlane::SetXExtents(float rhs) { FXExtents = rhs > 1.0f ? rhs : 1.0f; }

void PPlane::SetZExtents(float rhs) { FZExtents = rhs > 1.0f ? rhs : 1.0f; }

void PPlane::Save(PFiler &filer) const {
  PShape::Save(filer);
  // Load reads the extents in this same order; changing one side alone would exchange them in
  // stored scenes.
  filer << FZExtents << FXExtents;
}

void PPlane::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FZExtents >> FXExtents;
}

void PPlane::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwPlane);
  // Normal y at distance 0, in the plane's own space.
  S.Indent() << "y , 0"
             << "\n";
  ShapeSupport::EndStatement(*this, S);
}

void PPlane::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  const float x = FXExtents, z = FZExtents;
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 1.0f, 0.0f);
  // The corners run counter-clockwise seen from +Y, to match the normal: the first two edges, (0,
  // 0, -2z) and (-2x, 0, 0), have a cross product along +Y.
  glVertex3f(x, 0.0f, z);
  glVertex3f(x, 0.0f, -z);
  glVertex3f(-x, 0.0f, -z);
  glVertex3f(-x, 0.0f, z);
  glEnd();
}

void PPlane::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const double x = FXExtents, z = FZExtents;
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  const Vector3D Up(0.0, 1.0, 0.0);
  // The same corners in the same order as in Draw.
  const Vector3D V[4] = {Vector3D(x, 0.0, z), Vector3D(x, 0.0, -z), Vector3D(-x, 0.0, -z),
                         Vector3D(-x, 0.0, z)};
  const Vector3D N[4] = {Up, Up, Up, Up};
  Placement.AddQuadrangle(Faces, V, N, Up);
  Faces.OpenMesh = true;
  Faces.Complemented = false;
}

void PPlane::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  const double x = FXExtents, z = FZExtents;
  // The square is flat, so the box is given a thickness of 1 around it: the default extents give
  // (-20, -0.5, -20) to (20, 0.5, 20).
  Box.SetBounds(Vector3D(-x, -0.5, -z), Vector3D(x, 0.5, z));
}

} // namespace RVL
