#include "Tavrel_Kernel/Tavrel_Objects/RVLCylindricalBlobComponent.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

constexpr int CylindricalBlobSegments = 20;
constexpr int CylindricalBlobBands = 3;

// The unit cylinder, from y = 0 to 1: the same for every component, so made once.
struct PUnitBlobCylinder {
  std::vector<Vector3D> Ring;     // the rings of the side, from the bottom
  std::vector<Vector3D> Normals;  // one a segment
  std::vector<Vector3D> InnerCap; // the caps' middle ring, at y = 0
  PSharedTessellation Drawing;    // the side, then a fan and a strip at each end
};

const PUnitBlobCylinder &UnitBlobCylinder() {
  static const PUnitBlobCylinder Cylinder = [] {
    PUnitBlobCylinder Made;
    Made.Ring.resize((CylindricalBlobBands + 1) * CylindricalBlobSegments);
    Made.Normals.resize(CylindricalBlobSegments);
    Made.InnerCap.resize(CylindricalBlobSegments);
    double Angle = 0.0;
    for (int j = 0; j < CylindricalBlobSegments; ++j) {
      const Vector3D P(std::sin(Angle), 0.0, std::cos(Angle));
      Made.Ring[j] = P;
      Made.Normals[j] = P;
      Made.InnerCap[j] = P * 0.5;
      Angle += 2.0 * M_PI / CylindricalBlobSegments;
    }
    double y = 0.0;
    for (int k = 1; k <= CylindricalBlobBands; ++k) {
      y += 1.0 / CylindricalBlobBands;
      for (int j = 0; j < CylindricalBlobSegments; ++j)
        Made.Ring[CylindricalBlobSegments * k + j] = Vector3D(Made.Ring[j][0], y, Made.Ring[j][2]);
    }
    const auto Ring = [&Made](int k, int j) -> const Vector3D & {
      return Made.Ring[CylindricalBlobSegments * k + j % CylindricalBlobSegments];
    };
    PSharedTessellation &T = Made.Drawing;
    for (int b = 0; b < CylindricalBlobBands; ++b) {
      T.Begin(GL_QUAD_STRIP);
      for (int j = 0; j <= CylindricalBlobSegments; ++j) {
        T.Normal(Made.Normals[j % CylindricalBlobSegments]);
        T.Vertex(Ring(b + 1, j));
        T.Vertex(Ring(b, j));
      }
      T.End();
    }
    T.Begin(GL_TRIANGLE_FAN);
    T.Normal(0.0, -1.0, 0.0);
    T.Vertex(0.0, 0.0, 0.0);
    for (int j = CylindricalBlobSegments - 1; j >= 0; --j)
      T.Vertex(Made.InnerCap[j]);
    T.Vertex(Made.InnerCap[CylindricalBlobSegments - 1]);
    T.End();
    T.Begin(GL_QUAD_STRIP);
    T.Normal(0.0, -1.0, 0.0);
    for (int j = 0; j <= CylindricalBlobSegments; ++j) {
      T.Vertex(Ring(0, j));
      T.Vertex(Made.InnerCap[j % CylindricalBlobSegments]);
    }
    T.End();
    const auto Lifted = [&Made, &Ring](int j) {
      const Vector3D &P = Made.InnerCap[j % CylindricalBlobSegments];
      return Vector3D(P[0], P[1] + Ring(CylindricalBlobBands, j)[1], P[2]);
    };
    T.Begin(GL_TRIANGLE_FAN);
    T.Normal(0.0, 1.0, 0.0);
    T.Vertex(0.0, 1.0, 0.0);
    for (int j = 0; j <= CylindricalBlobSegments; ++j)
      T.Vertex(Lifted(j));
    T.End();
    T.Begin(GL_QUAD_STRIP);
    T.Normal(0.0, 1.0, 0.0);
    for (int j = 0; j <= CylindricalBlobSegments; ++j) {
      T.Vertex(Lifted(j));
      T.Vertex(Ring(CylindricalBlobBands, j));
    }
    T.End();
    return Made;
  }();
  return Cylinder;
}

} // namespace

PCylindricalBlobComponent::PInterface::PInterface(PCylindricalBlobComponent &AOwner,
                                                  const PObjectInterfaceInfo &AInfo)
    : PBlobComponent::PInterface(AInfo), FOwner(AOwner) {}

PCylindricalBlobComponent::PInterface::PInterface(PCylindricalBlobComponent &AOwner,
                                                  const PInterface &rhs)
    : PBlobComponent::PInterface(rhs), FOwner(AOwner) {}

PCylindricalBlobComponent::PInterface::~PInterface() = default;

PCylindricalBlobComponent *PCylindricalBlobComponent::PInterface::Owner() const {
  return &FOwner;
}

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
  filer >> FRadius >> FHeight;
}

void PCylindricalBlobComponent::PrepareToEval(int Frame) {
  PBlobComponent::PrepareToEval(Frame);
  FCachedRadius = static_cast<float>(FRadius.Value(Frame));
  FCachedHalfHeight = static_cast<float>(FHeight.Value(Frame) * 0.5);
}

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
  if (d > 1.0f)
    return 0.0f;
  return Strength * (d - 1.0f) * (d - 1.0f);
}

void PCylindricalBlobComponent::ExportPov(PPovStream &S) const {
  BeginExport(S, kwCylinder);
  const unsigned int Previous = S.Precision(7);
  const double Half = FHeight.Value(S.Frame) * 0.5;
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
  if (FRing != nullptr)
    return;
  const PUnitBlobCylinder &Unit = UnitBlobCylinder();
  FRing = Unit.Ring.data();
  FNormals = Unit.Normals.data();
  FInnerCap = Unit.InnerCap.data();
}

void PCylindricalBlobComponent::Draw(const PRenderInfo &Info, const PObject *Relative,
                                     int &Name) const {
  PModel::Draw(Info, Relative, Name);
  CreateCylindricalBlobComponent(Info.Frame);
  const float r = static_cast<float>(FRadius.Value(Info.Frame));
  const float h = static_cast<float>(FHeight.Value(Info.Frame));
  glTranslatef(0.0f, -h / 2.0f, 0.0f);
  glScalef(r, h, r);
  UnitBlobCylinder().Drawing.Draw();
}

void PCylindricalBlobComponent::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double r = FRadius.Value(Frame);
  const double e = FHeight.Value(Frame) / 2.0 + r;
  Box.SetBounds(Vector3D(-r, -e, -r), Vector3D(r, e, r));
}

} // namespace RVL
