/*
 * Evaluates a bicubic Bezier patch, given by a 4 x 4 net of control points, into a square grid of
 * vertices and normals that both the drawing and the bounding box use. The grid is a cache filled
 * on demand: Draw and GetUntransformedBoundingBox first call RecalculateMeshIfNeeded, which
 * rebuilds it when it is missing, marked dirty or made from other point values. A rebuild also
 * drops the recorded drawing, which Draw then records again. The step counts, type and flatness do
 * not shape this grid; they are saved, loaded and written to the POV output.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLBicubicBezierPatch.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

// Files before this version hold the control points as plain doubles.
constexpr int FirstVersionWithPointChunks = 10121;
constexpr double SmallestChange = 1e-6;

int Clamp(int Value, int Low, int High) { return std::min(std::max(Value, Low), High); }

} // namespace

// ---------------------------------------------------------------------------------------------
// PBicubicBezierPatch::PInterface

PBicubicBezierPatch::PInterface::PInterface(PBicubicBezierPatch &AOwner,
                                            const PObjectInterfaceInfo &AInfo)
    : PPatch::PInterface(AOwner, AInfo), FOwner(AOwner) {}

// Takes the new owner separately, so that the copied interface lists the control points of the
// copy and not those of rhs.
PBicubicBezierPatch::PInterface::PInterface(PBicubicBezierPatch &AOwner, const PInterface &rhs)
    : PPatch::PInterface(AOwner, rhs), FOwner(AOwner) {}

PBicubicBezierPatch::PInterface::~PInterface() = default;

PBicubicBezierPatch *PBicubicBezierPatch::PInterface::Owner() const { return &FOwner; }

// Appends 48 parameters after those of the shape, x, y, z per point in index order. The pointers
// refer into the patch's own points and last no longer than they do.
void PBicubicBezierPatch::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  for (PVectorParameter *P : FOwner.FPoints) {
    Parameters.push_back(&P->X());
    Parameters.push_back(&P->Y());
    Parameters.push_back(&P->Z());
  }
}

// ---------------------------------------------------------------------------------------------
// PBicubicBezierPatch

PBicubicBezierPatch::PBicubicBezierPatch(const PObjectInterfaceInfo &Info)
    : FMeshDirty(true), FUSteps(4), FVSteps(4), FDivisions(8), FType(1), FFlatness(0.0f),
      FVertices(nullptr), FNormals(nullptr), FBernstein(), FInterface(*this, Info) {
  // The start shape is a flat square at y = 0 spanning about -1 to 1 in x and z. Index 6, for
  // example, is row 1, column 2, and lies near x = 0.333, z = -0.333. Since g is rounded to float
  // first, the last row and column end a hair beyond 1.
  const double g = static_cast<float>(2.0 / 3.0);
  for (int Index = 0; Index < 16; ++Index) {
    auto *P = new PVectorParameter("", 0.0, 0.0, 0.0, Kind::pkShape);
    FPoints.push_back(P);
    const std::string Caption = "ControlPoint" + std::to_string(Index);
    P->X().Interface().SetCaption(Caption + ".x");
    P->Y().Interface().SetCaption(Caption + ".y");
    P->Z().Interface().SetCaption(Caption + ".z");
    const int Row = Index / 4, Column = Index % 4;
    P->X().SetValue(Column * g - 1.0, -1);
    P->Y().SetValue(0.0, -1);
    P->Z().SetValue(Row * g - 1.0, -1);
  }
}

// The control points are copied deeply, but the mesh is not: the arrays start as null and the copy
// builds its own at first use.
PBicubicBezierPatch::PBicubicBezierPatch(const PBicubicBezierPatch &rhs)
    : PPatch(rhs), FMeshDirty(true), FUSteps(rhs.FUSteps), FVSteps(rhs.FVSteps),
      FDivisions(rhs.FDivisions), FType(rhs.FType), FFlatness(rhs.FFlatness), FVertices(nullptr),
      FNormals(nullptr), FBernstein(), FInterface(*this, rhs.FInterface) {
  for (const PVectorParameter *P : rhs.FPoints)
    FPoints.push_back(new PVectorParameter(*P));
}

PBicubicBezierPatch::~PBicubicBezierPatch() noexcept(false) {
  delete[] FVertices;
  delete[] FNormals;
  for (PVectorParameter *P : FPoints)
    delete P;
}

std::uint32_t PBicubicBezierPatch::Identifier() const { return idBicubicBezierPatch; }

PModel *PBicubicBezierPatch::Clone() const { return new PBicubicBezierPatch(*this); }

PVectorParameter *PBicubicBezierPatch::Points(int index) {
  RVL_CHECK(index >= 0 && index < 16);
  return FPoints[index];
}

const PVectorParameter *PBicubicBezierPatch::Points(int index) const {
  RVL_CHECK(index >= 0 && index < 16);
  return FPoints[index];
}

void PBicubicBezierPatch::SetUSteps(int rhs) { FUSteps = Clamp(rhs, 1, 10); }

void PBicubicBezierPatch::SetVSteps(int rhs) { FVSteps = Clamp(rhs, 1, 10); }

// Both arrays hold (FDivisions + 1) squared entries and BuildMesh allocates only when they are
// null. They must therefore be freed whenever the count changes: going from 8 to 20 divisions
// needs 441 entries instead of 81.
void PBicubicBezierPatch::SetDivisions(int rhs) {
  rhs = Clamp(rhs, 1, 20);
  if (rhs == FDivisions)
    return;
  FDivisions = rhs;
  FMeshDirty = true;
  delete[] FVertices;
  delete[] FNormals;
  FVertices = FNormals = nullptr;
}

void PBicubicBezierPatch::SetType(int rhs) { FType = Clamp(rhs, 0, 1); }

void PBicubicBezierPatch::SetFlatness(float rhs) {
  FFlatness = rhs > 1.0f ? 1.0f : (rhs < 0.0f ? 0.0f : rhs);
}

void PBicubicBezierPatch::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FUSteps << FVSteps << FDivisions << FType << FFlatness;
  for (const PVectorParameter *P : FPoints)
    filer << *P;
}

// Reads in the same order as Save writes. The numbers pass through the setters, so out-of-range
// values are clamped; 50 divisions in a file become 20.
void PBicubicBezierPatch::Load(PFiler &filer) {
  PShape::Load(filer);
  int USteps = 0, VSteps = 0, Divisions = 0, Type = 0;
  float Flatness = 0.0f;
  filer >> USteps >> VSteps >> Divisions >> Type >> Flatness;
  SetUSteps(USteps);
  SetVSteps(VSteps);
  SetDivisions(Divisions);
  SetType(Type);
  // NaN fails both comparisons in SetFlatness and would be stored as it is, so it is replaced
  // beforehand.
  SetFlatness(std::isnan(Flatness) ? 0.0f : Flatness);
  if (filer.FileVersion() >= FirstVersionWithPointChunks) {
    for (PVectorParameter *P : FPoints)
      filer >> *P;
    return;
  }
  for (int Index = 0; Index < 16; ++Index) {
    double x = 0.0, y = 0.0, z = 0.0;
    filer >> x >> y >> z;
    FCachedPoints[Index] = Vector3D(x, y, z);
    FPoints[Index]->X().SetValue(x, -1);
    FPoints[Index]->Y().SetValue(y, -1);
    FPoints[Index]->Z().SetValue(z, -1);
  }
}

Vector3D PBicubicBezierPatch::Point(int Index, int Frame) const {
  const PVectorParameter &P = *FPoints[Index];
  return Vector3D(P.X().Value(Frame), P.Y().Value(Frame), P.Z().Value(Frame));
}

// Fills Out[0 .. Degree] with the Bernstein polynomials at t, raising the degree by one per pass;
// Carry brings the share t * w of each entry to the next one. For Degree 2 and t = 0.5 the values
// go from 1 to 0.5, 0.5 and then to 0.25, 0.5, 0.25. Out needs Degree + 1 places.
void PBicubicBezierPatch::LoadBernsteinValues(int Degree, double t, double *Out) const {
  Out[0] = 1.0;
  for (int i = 1; i <= Degree; ++i) {
    double Carry = 0.0;
    for (int j = 0; j < i; ++j) {
      const double w = Out[j];
      Out[j] = (1.0 - t) * w + Carry;
      Carry = t * w;
    }
    Out[i] = Carry;
  }
}

void PBicubicBezierPatch::BuildMesh(int Frame) const {
  // The recorded drawing shows the old vertices; letting it go makes Draw record a new one.
  FDrawing.reset();
  for (int Index = 0; Index < 16; ++Index)
    FCachedPoints[Index] = Point(Index, Frame);
  const int D = FDivisions;
  const int Count = (D + 1) * (D + 1);
  if (FVertices == nullptr)
    FVertices = new Vector3D[Count];
  if (FNormals == nullptr)
    FNormals = new Vector3D[Count];
  // One scratch array is split into cubic weights for s and t (4 each) and quadratic weights for s
  // and t (3 each), 14 doubles in all.
  double *U = FBernstein, *V = FBernstein + 4, *U2 = FBernstein + 8, *V2 = FBernstein + 11;
  auto P = [this](int i, int j) -> const Vector3D & { return FCachedPoints[4 * i + j]; };
  auto Parameter = [D](int k) {
    // The clamp keeps s within 0 .. 1 however (1.0 / D) * k rounds, so no weight turns negative.
    const double s = (1.0 / D) * k;
    return s > 1.0 ? 1.0 : (s >= 0.0 ? s : 0.0);
  };
  for (int k = 0; k <= D; ++k) {
    const double s = Parameter(k);
    LoadBernsteinValues(3, s, U);
    LoadBernsteinValues(2, s, U2);
    // Here s is fixed, so Column holds the control points of the curve along t. It does not depend
    // on n and is computed once per grid row.
    Vector3D Column[4];
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        Column[j] += U[i] * P(i, j);
    for (int n = 0; n <= D; ++n) {
      const double t = Parameter(n);
      LoadBernsteinValues(3, t, V);
      LoadBernsteinValues(2, t, V2);
      Vector3D Row[4];
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          Row[i] += V[j] * P(i, j);
      Vector3D Vertex;
      for (int i = 0; i < 4; ++i)
        Vertex += U[i] * Row[i];
      // The tangent along s is 3 times the sum of U2[i] * (Row[i + 1] - Row[i]) for i = 0 .. 2,
      // regrouped by Row. The two end points get one term each here, the middle ones a difference
      // of two weights in the loop below. Tt does the same along t with Column.
      Vector3D Ts = 3.0 * U2[2] * Row[3] - 3.0 * U2[0] * Row[0];
      Vector3D Tt = 3.0 * V2[2] * Column[3] - 3.0 * V2[0] * Column[0];
      for (int i = 1; i <= 2; ++i) {
        Ts += 3.0 * (U2[i - 1] - U2[i]) * Row[i];
        Tt += 3.0 * (V2[i - 1] - V2[i]) * Column[i];
      }
      // The order of the factors fixes the side: on the start shape Ts points along +z and Tt
      // along +x, which gives a normal along +y.
      Vector3D Normal = Ts ^ Tt;
      // A degenerate corner (two coinciding control points) has no tangent plane.
      if (Normal.SqrLength() > 0.0)
        Normal.Normalize();
      FVertices[k * (D + 1) + n] = Vertex;
      FNormals[k * (D + 1) + n] = Normal;
    }
  }
  FMeshDirty = false;
}

void PBicubicBezierPatch::RecalculateMeshIfNeeded(int Frame) const {
  if (FMeshDirty || FVertices == nullptr || FNormals == nullptr) {
    BuildMesh(Frame);
    return;
  }
  // Finds edited points and a change of frame alike, as it compares the values at Frame with those
  // the mesh was built from. Small changes add up until one coordinate is more than SmallestChange
  // away from the built state.
  for (int Index = 0; Index < 16; ++Index) {
    const Vector3D Now = Point(Index, Frame);
    for (int c = 0; c < 3; ++c)
      if (std::fabs(Now[c] - FCachedPoints[Index][c]) > SmallestChange) {
        BuildMesh(Frame);
        return;
      }
  }
}

void PBicubicBezierPatch::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwBicubicPatch);
  S.Indent() << kwType << " " << FType << "\n";
  S.Indent() << kwUSteps << " " << FUSteps << "\n";
  S.Indent() << kwVSteps << " " << FVSteps << "\n";
  S.Indent() << kwFlatness << " " << FFlatness << "\n";
  const unsigned int Previous = S.Precision(6);
  for (int Row = 0; Row < 4; ++Row) {
    S.Indent();
    for (int Column = 0; Column < 4; ++Column) {
      // Row by row, as in the mesh. Every point but the last is followed by a comma, also at the
      // end of a row.
      const int Index = 4 * Row + Column;
      FPoints[Index]->ExportPov(S);
      if (Index != 15)
        S << ",";
    }
    S << "\n";
  }
  // Gives the stream back the precision it had before the points were written.
  S.Precision(Previous);
  ShapeSupport::EndStatement(*this, S);
}

void PBicubicBezierPatch::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  RecalculateMeshIfNeeded(Info.Frame);
  if (FDrawing == nullptr) {
    auto Made = std::make_shared<PSharedTessellation>();
    const int D = FDivisions;
    // Each strip zigzags between grid rows i and i + 1. With 8 divisions this makes 8 strips of 18
    // vertices, 128 triangles in all.
    for (int i = 0; i < D; ++i) {
      Made->Begin(GL_TRIANGLE_STRIP);
      for (int n = 0; n <= D; ++n) {
        Made->Normal(FNormals[i * (D + 1) + n]);
        Made->Vertex(FVertices[i * (D + 1) + n]);
        Made->Normal(FNormals[(i + 1) * (D + 1) + n]);
        Made->Vertex(FVertices[(i + 1) * (D + 1) + n]);
      }
      Made->End();
    }
    Made->Finish();
    FDrawing = std::move(Made);
  }
  FDrawing->Draw();
}

// Encloses the computed grid vertices, not the control points, so the result depends on
// FDivisions. There are at least 4 vertices, as FDivisions is never below 1, so starting from
// FVertices[0] is valid. A flat patch such as the start shape gives a box of zero height.
void PBicubicBezierPatch::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  RecalculateMeshIfNeeded(Frame);
  const int Count = (FDivisions + 1) * (FDivisions + 1);
  Vector3D Min = FVertices[0], Max = FVertices[0];
  for (int k = 1; k < Count; ++k)
    for (int c = 0; c < 3; ++c) {
      Min[c] = std::min(Min[c], FVertices[k][c]);
      Max[c] = std::max(Max[c], FVertices[k][c]);
    }
  Box.SetBounds(Min, Max);
}

} // namespace RVL
