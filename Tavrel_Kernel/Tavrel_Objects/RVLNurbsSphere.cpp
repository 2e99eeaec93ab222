/*
 * Implements a sphere whose only data of its own is a float radius, stored after the shape's part
 * of the chunk and handed to GLU for drawing. The sphere contains its interface object, and that
 * object refers back to the sphere, so both constructors tie the interface to the sphere being
 * built.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLNurbsSphere.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PNurbsSphere::PInterface

PNurbsSphere::PInterface::PInterface(PNurbsSphere &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PNurbsSphere::PInterface::PInterface(PNurbsSphere &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PNurbsSphere::PInterface::~PInterface() = default;

PNurbsSphere *PNurbsSphere::PInterface::Owner() const { return &FOwner; }

// ---------------------------------------------------------------------------------------------
// PNurbsSphere

PNurbsSphere::PNurbsSphere(const PObjectInterfaceInfo &Info)
    : FRadius(1.0f), FInterface(*this, Info) {}

// FInterface is built on *this, because an interface still bound to rhs would make Owner() return
// the source sphere.
PNurbsSphere::PNurbsSphere(const PNurbsSphere &rhs)
    : PFiniteParametricSolid(rhs), FRadius(rhs.FRadius), FInterface(*this, rhs.FInterface) {}

PNurbsSphere::~PNurbsSphere() noexcept(false) = default;

std::uint32_t PNurbsSphere::Identifier() const { return idNurbsSphere; }

PModel *PNurbsSphere::Clone() const { return new PNurbsSphere(*this); }

// The sign is dropped: -2 is stored as 2. A NaN fails the comparison, so the old radius stays.
void PNurbsSphere::SetRadius(float r) {
  if (std::fabs(r) > 0.00001f)
    FRadius = std::fabs(r);
}

void PNurbsSphere::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FRadius;
}

// The order must match Save: the shape's part first, then one float.
void PNurbsSphere::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FRadius;
}

void PNurbsSphere::DoExportPov(PPovStream &) const {}

void PNurbsSphere::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  GLUquadric *Quadric = gluNewQuadric();
  // GLU returns null when it is out of memory; the sphere is then left out, though the base Draw
  // has already run.
  if (Quadric == nullptr)
    return;
  gluQuadricDrawStyle(Quadric, Info.Filled ? GLU_FILL : GLU_LINE);
  if (Info.Lighting) {
    gluQuadricNormals(Quadric, Info.Smooth ? GLU_SMOOTH : GLU_FLAT);
    gluQuadricOrientation(Quadric, GLU_INSIDE);
  } else {
    // Normals serve only lighting, so none are generated without it.
    gluQuadricNormals(Quadric, GLU_NONE);
  }
  gluSphere(Quadric, FRadius, 20, 20);
  gluDeleteQuadric(Quadric);
}

} // namespace RVL
