#include "Tavrel_Kernel/Tavrel_Objects/RVLBox.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"

#include <GL/gl.h>

#include <algorithm>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

constexpr double MinimumLength = 0.000001;

// The six sides in drawing order: the axis normal, then the corners as signs of the half
// lengths, counter-clockwise seen from outside.
struct PSide {
  float Normal[3];
  float Corners[4][3];
};

constexpr PSide Sides[6] = {{{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
                            {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}},
                            {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}},
                            {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
                            {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
                            {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}}};

} // namespace

// ---------------------------------------------------------------------------------------------
// PBox::PInterface

PBox::PInterface::PInterface(PBox &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PBox::PInterface::PInterface(PBox &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PBox::PInterface::~PInterface() = default;

PBox *PBox::PInterface::Owner() const { return &FOwner; }

void PBox::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FLengthX);
  Parameters.push_back(&FOwner.FLengthY);
  Parameters.push_back(&FOwner.FLengthZ);
}

// ---------------------------------------------------------------------------------------------
// PBox

PBox::PBox(const PObjectInterfaceInfo &Info)
    : FLengthY("length.y", MinimumLength, 1.0, Kind::pkShape),
      FLengthX("length.x", MinimumLength, 1.0, Kind::pkShape),
      FLengthZ("length.z", MinimumLength, 1.0, Kind::pkShape), FInterface(*this, Info) {}

PBox::PBox(const PBox &rhs)
    : PFiniteParametricSolid(rhs), FLengthY(rhs.FLengthY), FLengthX(rhs.FLengthX),
      FLengthZ(rhs.FLengthZ), FInterface(*this, rhs.FInterface) {}

PBox::~PBox() noexcept(false) = default;

std::uint32_t PBox::Identifier() const { return idBox; }

PModel *PBox::Clone() const { return new PBox(*this); }

void PBox::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FLengthY << FLengthX << FLengthZ;
}

void PBox::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FLengthY >> FLengthX >> FLengthZ;
}

void PBox::DoExportPov(PPovStream &S) const {
  const int f = S.Frame;
  // A length at its least stands for a box flat along that axis, as the renderer draws it: its
  // face lies at the centre, where the script put it. A thickness split about the centre would
  // move the face seen off it, and a pattern's boundary there would fall on the other side.
  auto Half = [f](const PLowerLimitedParameter &Length) {
    const double Value = Length.Value(f);
    return Value <= MinimumLength ? 0.0 : Value / 2.0;
  };
  const double hx = Half(FLengthX);
  const double hy = Half(FLengthY);
  const double hz = Half(FLengthZ);
  ShapeSupport::BeginStatement(*this, S, kwBox);
  const unsigned int Previous = S.Precision(7);
  // Without the sign of a negative zero on a flat side.
  auto Low = [](double h) { return h == 0.0 ? 0.0 : -h; };
  S.Indent() << "< " << Low(hx) << ", " << Low(hy) << ", " << Low(hz) << " >, < " << hx << ", "
             << hy << ", " << hz << " >"
             << "\n";
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

void PBox::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  const float h[3] = {static_cast<float>(FLengthX.Value(Info.Frame) / 2.0),
                      static_cast<float>(FLengthY.Value(Info.Frame) / 2.0),
                      static_cast<float>(FLengthZ.Value(Info.Frame) / 2.0)};
  // Twenty-four vertices, put together for each drawing: keeping them would cost every box
  // memory, sharing them is not possible since each box has its own lengths, and they are
  // quickly made.
  struct {
    GLfloat Normal[3];
    GLfloat Point[3];
  } Vertices[24];
  int i = 0;
  for (const PSide &Side : Sides)
    for (const auto &Corner : Side.Corners) {
      std::copy(Side.Normal, Side.Normal + 3, Vertices[i].Normal);
      for (int c = 0; c < 3; ++c)
        Vertices[i].Point[c] = Corner[c] * h[c];
      ++i;
    }
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  if (Info.Lighting)
    glInterleavedArrays(GL_N3F_V3F, 0, Vertices);
  else
    glInterleavedArrays(GL_V3F, sizeof Vertices[0], Vertices[0].Point);
  glDrawArrays(GL_QUADS, 0, 24);
  glPopClientAttrib();
  // After the arrays OpenGL's current normal is undefined; leave the last one current.
  if (Info.Lighting)
    glNormal3fv(Vertices[23].Normal);
}

void PBox::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const double h[3] = {static_cast<float>(FLengthX.Value(Frame) / 2.0),
                       static_cast<float>(FLengthY.Value(Frame) / 2.0),
                       static_cast<float>(FLengthZ.Value(Frame) / 2.0)};
  const ShapeSupport::PMeshPlacement Placement(*this, Frame);
  for (const PSide &Side : Sides) {
    const Vector3D Normal(Side.Normal[0], Side.Normal[1], Side.Normal[2]);
    Vector3D V[4];
    const Vector3D N[4] = {Normal, Normal, Normal, Normal};
    for (int i = 0; i < 4; ++i)
      V[i] =
          Vector3D(Side.Corners[i][0] * h[0], Side.Corners[i][1] * h[1], Side.Corners[i][2] * h[2]);
    Placement.AddQuadrangle(Faces, V, N, Normal);
  }
  Placement.Close(Faces);
}

void PBox::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  const double hx = static_cast<float>(FLengthX.Value(Frame) / 2.0);
  const double hy = static_cast<float>(FLengthY.Value(Frame) / 2.0);
  const double hz = static_cast<float>(FLengthZ.Value(Frame) / 2.0);
  Box.SetBounds(Vector3D(-hx, -hy, -hz), Vector3D(hx, hy, hz));
}

} // namespace RVL
