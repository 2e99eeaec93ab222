#include "Tavrel_Kernel/Tavrel_Objects/RVLSuperEllipsoid.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"

#include <GL/gl.h>

#include <cmath>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

constexpr int SuperEllipsoidStacks = 20;
constexpr int SuperEllipsoidSlices = 20;
constexpr int SuperEllipsoidRings = SuperEllipsoidStacks - 1;
constexpr double SuperEllipsoidSmallestChange = 0.001;
// Files before this version hold one more flag between the shape fields and the exponents.
constexpr int FirstVersionWithoutFlag = 10211;

int Index(int i, int j) { return SuperEllipsoidSlices * i + j % SuperEllipsoidSlices; }

double Sign(double v) { return v >= 0.0 ? 1.0 : -1.0; }

} // namespace

// ---------------------------------------------------------------------------------------------
// PSuperEllipsoid::PInterface

PSuperEllipsoid::PInterface::PInterface(PSuperEllipsoid &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PSuperEllipsoid::PInterface::PInterface(PSuperEllipsoid &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PSuperEllipsoid::PInterface::~PInterface() = default;

PSuperEllipsoid *PSuperEllipsoid::PInterface::Owner() const { return &FOwner; }

void PSuperEllipsoid::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FEastWestExponent);
  Parameters.push_back(&FOwner.FNorthSouthExponent);
}

// ---------------------------------------------------------------------------------------------
// PSuperEllipsoid

PSuperEllipsoid::PSuperEllipsoid(const PObjectInterfaceInfo &Info)
    : FCachedNorthSouth(0.0f), FCachedEastWest(0.0f),
      FNorthSouthExponent("north_south_exponent", 10.0, 0.001, Kind::pkShape),
      FEastWestExponent("east_west_exponent", 10.0, 0.001, Kind::pkShape), FPoints(nullptr),
      FNormals(nullptr), FInterface(*this, Info) {
  FNorthSouthExponent.SetValue(0.25, -1);
  FEastWestExponent.SetValue(0.75, -1);
  CreateSuperEllipsoid(-1);
}

PSuperEllipsoid::PSuperEllipsoid(const PSuperEllipsoid &rhs)
    : PFiniteParametricSolid(rhs), FCachedNorthSouth(0.0f), FCachedEastWest(0.0f),
      FNorthSouthExponent(rhs.FNorthSouthExponent), FEastWestExponent(rhs.FEastWestExponent),
      FPoints(nullptr), FNormals(nullptr), FInterface(*this, rhs.FInterface) {
  CreateSuperEllipsoid(-1);
}

PSuperEllipsoid::~PSuperEllipsoid() noexcept(false) {
  delete[] FPoints;
  delete[] FNormals;
}

std::uint32_t PSuperEllipsoid::Identifier() const { return idSuperEllipsoid; }

PModel *PSuperEllipsoid::Clone() const { return new PSuperEllipsoid(*this); }

void PSuperEllipsoid::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FNorthSouthExponent << FEastWestExponent;
}

void PSuperEllipsoid::Load(PFiler &filer) {
  PShape::Load(filer);
  if (filer.FileVersion() < FirstVersionWithoutFlag) {
    bool Discarded = false;
    filer >> Discarded;
  }
  filer >> FNorthSouthExponent >> FEastWestExponent;
}

void PSuperEllipsoid::CreateSuperEllipsoid(int Frame) const {
  const double N = FNorthSouthExponent.Value(Frame);
  const double E = FEastWestExponent.Value(Frame);
  if (FPoints != nullptr && FNormals != nullptr &&
      std::fabs(N - FCachedNorthSouth) < SuperEllipsoidSmallestChange &&
      std::fabs(E - FCachedEastWest) < SuperEllipsoidSmallestChange)
    return;
  FCachedNorthSouth = static_cast<float>(N);
  FCachedEastWest = static_cast<float>(E);
  delete[] FPoints;
  delete[] FNormals;
  FPoints = FNormals = nullptr;
  FPoints = new Vector3D[SuperEllipsoidRings * SuperEllipsoidSlices];
  FNormals = new Vector3D[SuperEllipsoidRings * SuperEllipsoidSlices];
  const double n = FCachedNorthSouth / 2.0;
  const double e = FCachedEastWest / 2.0;
  const double LatitudeStep = M_PI / SuperEllipsoidRings;
  const double LongitudeStep = 2.0 * M_PI / SuperEllipsoidSlices;
  double Latitude = -M_PI / 2.0;
  for (int i = 0; i < SuperEllipsoidRings; ++i) {
    Latitude += LatitudeStep;
    const double c2 = std::cos(Latitude) * std::cos(Latitude);
    const double s2 = std::sin(Latitude) * std::sin(Latitude);
    const double A = std::pow(c2, n);
    const double B = Sign(std::sin(Latitude)) * std::pow(s2, n);
    double Longitude = 0.0;
    for (int j = 0; j < SuperEllipsoidSlices; ++j) {
      const double Cos = std::cos(Longitude), Sin = std::sin(Longitude);
      const Vector3D Point(Sign(Cos) * A * std::pow(Cos * Cos, e),
                           Sign(Sin) * A * std::pow(Sin * Sin, e), B);
      Vector3D Normal(c2 * Cos * Cos, c2 * Sin * Sin, s2);
      for (int k = 0; k < 3; ++k)
        Normal[k] = std::fabs(Point[k]) > 0.00001 ? Normal[k] / Point[k] : 0.0;
      FPoints[Index(i, j)] = Point;
      FNormals[Index(i, j)] = Normal;
      Longitude += LongitudeStep;
    }
  }
}

void PSuperEllipsoid::DoExportPov(PPovStream &S) const {
  const double E = FEastWestExponent.Value(S.Frame);
  const double N = FNorthSouthExponent.Value(S.Frame);
  ShapeSupport::BeginStatement(*this, S, kwSuperellipsoid);
  S.Indent() << "< " << E << ", " << N << " >\n";
  ShapeSupport::EndStatement(*this, S);
}

void PSuperEllipsoid::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  CreateSuperEllipsoid(Info.Frame);
  glBegin(GL_TRIANGLE_FAN);
  glNormal3d(0.0, 0.0, -1.0);
  glVertex3d(0.0, 0.0, -1.0);
  for (int k = SuperEllipsoidSlices - 1; k >= 0; --k) {
    glNormal3dv(&FNormals[Index(0, k)][0]);
    glVertex3dv(&FPoints[Index(0, k)][0]);
  }
  glNormal3dv(&FNormals[Index(0, SuperEllipsoidSlices - 1)][0]);
  glVertex3dv(&FPoints[Index(0, SuperEllipsoidSlices - 1)][0]);
  glEnd();
  const bool Smooth = Info.Lighting && Info.Smooth;
  for (int i = 0; i < SuperEllipsoidRings - 1; ++i) {
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j < SuperEllipsoidSlices; ++j) {
      if (Info.Lighting)
        glNormal3dv(&FNormals[Index(i + 1, j)][0]);
      glVertex3dv(&FPoints[Index(i + 1, j)][0]);
      if (Smooth)
        glNormal3dv(&FNormals[Index(i, j)][0]);
      glVertex3dv(&FPoints[Index(i, j)][0]);
    }
    if (Smooth)
      glNormal3dv(&FNormals[Index(i + 1, 0)][0]);
    glVertex3dv(&FPoints[Index(i + 1, 0)][0]);
    if (Smooth)
      glNormal3dv(&FNormals[Index(i, 0)][0]);
    glVertex3dv(&FPoints[Index(i, 0)][0]);
    glEnd();
  }
  glBegin(GL_TRIANGLE_FAN);
  glNormal3d(0.0, 0.0, 1.0);
  glVertex3d(0.0, 0.0, 1.0);
  for (int k = 0; k < SuperEllipsoidSlices; ++k) {
    glNormal3dv(&FNormals[Index(SuperEllipsoidRings - 1, k)][0]);
    glVertex3dv(&FPoints[Index(SuperEllipsoidRings - 1, k)][0]);
  }
  glNormal3dv(&FNormals[Index(SuperEllipsoidRings - 1, 0)][0]);
  glVertex3dv(&FPoints[Index(SuperEllipsoidRings - 1, 0)][0]);
  glEnd();
}

void PSuperEllipsoid::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  CreateSuperEllipsoid(Frame);
  const Vector3D South(0.0, 0.0, -1.0), North(0.0, 0.0, 1.0);
  for (int k = SuperEllipsoidSlices - 1; k >= 0; --k) {
    const int Next = (k + SuperEllipsoidSlices - 1) % SuperEllipsoidSlices;
    const Vector3D V[3] = {South, FPoints[Index(0, k)], FPoints[Index(0, Next)]};
    const Vector3D N[3] = {South, FNormals[Index(0, k)], FNormals[Index(0, Next)]};
    Placement.AddTriangle(Faces, V, N);
  }
  for (int i = 0; i < SuperEllipsoidRings - 1; ++i)
    for (int j = 0; j < SuperEllipsoidSlices; ++j) {
      const int k[4] = {Index(i + 1, j), Index(i, j), Index(i, j + 1), Index(i + 1, j + 1)};
      const Vector3D V[4] = {FPoints[k[0]], FPoints[k[1]], FPoints[k[2]], FPoints[k[3]]};
      const Vector3D N[4] = {FNormals[k[0]], FNormals[k[1]], FNormals[k[2]], FNormals[k[3]]};
      Placement.AddQuadrangle(Faces, V, N);
    }
  for (int k = 0; k < SuperEllipsoidSlices; ++k) {
    const int Next = (k + 1) % SuperEllipsoidSlices;
    const Vector3D V[3] = {North, FPoints[Index(SuperEllipsoidRings - 1, k)],
                           FPoints[Index(SuperEllipsoidRings - 1, Next)]};
    const Vector3D N[3] = {North, FNormals[Index(SuperEllipsoidRings - 1, k)],
                           FNormals[Index(SuperEllipsoidRings - 1, Next)]};
    Placement.AddTriangle(Faces, V, N);
  }
  Placement.Close(Faces);
}

void PSuperEllipsoid::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  Box.SetBounds(Vector3D(-1.0, -1.0, -1.0), Vector3D(1.0, 1.0, 1.0));
}

} // namespace RVL
