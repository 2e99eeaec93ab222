/*
 * Keeps an editable list of points and derives a triangle mesh from it on demand. Edits and Load
 * only set FRebuild; Draw and GetUntransformedBoundingBox call BuildMesh when they find it set.
 * The mesh accessors do not, so a caller that reads them after an edit must call BuildMesh first.
 * Saving and the script use the points directly and never touch the mesh.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLPolygon.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLPolygonTriangulator.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>

namespace RVL {

namespace {

const char *const PolygonUnit = "RVLPolygon";
// A stored point takes three doubles of the chunk.
constexpr std::uint64_t PointBytes = 3 * 8;

} // namespace

PPolygon::PInterface::PInterface(PPolygon &AOwner, const PObjectInterfaceInfo &AInfo)
    : PPatch::PInterface(AOwner, AInfo), FOwner(AOwner) {}

PPolygon::PInterface::PInterface(PPolygon &AOwner, const PInterface &rhs)
    : PPatch::PInterface(AOwner, rhs), FOwner(AOwner) {}

PPolygon::PInterface::~PInterface() = default;

PPolygon *PPolygon::PInterface::Owner() const { return &FOwner; }

// The default triangle does not repeat its first point; BuildMesh accepts a last outline that is
// left unclosed.
PPolygon::PPolygon(const PObjectInterfaceInfo &Info)
    : FCount(-1), FRebuild(true), FVertices(nullptr),
      FEdgeFlags(nullptr), FPoints{Vector3D(-1.0, 0.0, -1.0), Vector3D(1.0, 0.0, -1.0),
                                   Vector3D(0.0, 0.0, 1.0)},
      FInterface(*this, Info) {}

// The mesh arrays are owned through raw pointers, so they are not copied: two polygons sharing
// them would both delete them. The copy builds its own when first needed.
PPolygon::PPolygon(const PPolygon &rhs)
    : PPatch(rhs), FCount(-1), FRebuild(true), FVertices(nullptr), FEdgeFlags(nullptr),
      FPoints(rhs.FPoints), FInterface(*this, rhs.FInterface) {}

PPolygon::~PPolygon() noexcept(false) { FreeMesh(); }

// Resets the pointers and the count along with the memory, so that a second call does no harm and
// Draw sees that there is no mesh. It is const because the mesh is a mutable cache.
void PPolygon::FreeMesh() const {
  delete[] FVertices;
  FVertices = nullptr;
  delete[] FEdgeFlags;
  FEdgeFlags = nullptr;
  FCount = -1;
}

std::uint32_t PPolygon::Identifier() const { return idPolygon; }

PModel *PPolygon::Clone() const { return new PPolygon(*this); }

Vector3D PPolygon::Point(int Index) const {
  if (Index < 0 || Index >= Count())
    throw PException(PolygonUnit, 98, "index out of bounds");
  return FPoints[static_cast<std::size_t>(Index)];
}

void PPolygon::AddPoint(const Vector3D &Point) {
  FPoints.push_back(Point);
  FRebuild = true;
}

void PPolygon::SetPoint(int Index, const Vector3D &Point) {
  if (Index < 0 || Index >= Count())
    throw PException(PolygonUnit, 117, "index out of bounds");
  FPoints[static_cast<std::size_t>(Index)] = Point;
  FRebuild = true;
}

void PPolygon::InsertPoint(int Index, const Vector3D &Point) {
  if (Index < 0 || Index > Count())
    throw PException(PolygonUnit, 131, "index out of bounds");
  FPoints.insert(FPoints.begin() + Index, Point);
  FRebuild = true;
}

void PPolygon::RemovePoint(int Index) {
  if (Index < 0 || Index >= Count())
    throw PException(PolygonUnit, 150, "index out of bounds");
  // Tested after the index, so a bad index is reported first. Four points allow one removal, three
  // allow none.
  if (Count() <= 3)
    throw PException(PolygonUnit, 154, "minimum of 3 vertex in a polygon alread reached");
  FPoints.erase(FPoints.begin() + Index);
  FRebuild = true;
}

void PPolygon::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << static_cast<int>(FPoints.size());
  for (const Vector3D &P : FPoints)
    filer << P[0] << P[1] << P[2];
}

void PPolygon::Load(PFiler &filer) {
  PShape::Load(filer);
  int Points = 0;
  filer >> Points;
  // The count comes from the file: it must fit in what is left of the chunk before anything is
  // reserved for it.
  if (Points < 0 || static_cast<std::uint64_t>(Points) * PointBytes > filer.BytesLeftInChunk())
    RVL_THROW_FILER("polygon point count out of range", 0, 0, idPolygon);
  // The points are read into a separate list and swapped in at the end, so a read that throws
  // halfway leaves FPoints as it was.
  std::vector<Vector3D> Loaded(static_cast<std::size_t>(Points));
  for (Vector3D &P : Loaded) {
    double x = 0.0, y = 0.0, z = 0.0;
    filer >> x >> y >> z;
    P = Vector3D(x, y, z);
  }
  FPoints.swap(Loaded);
  FRebuild = true;
}

void PPolygon::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwPolygon);
  // The count covers the whole list, including the points that repeat the start of an outline to
  // close it.
  S.Indent() << static_cast<int>(FPoints.size()) << "\n";
  for (std::size_t i = 0; i < FPoints.size(); ++i) {
    S.Indent() << FPoints[i];
    S << (i + 1 < FPoints.size() ? ",\n" : "\n");
  }
  ShapeSupport::EndStatement(*this, S);
}

// Cuts the list into outlines, triangulates them together and expands the indexed result into
// three corners per triangle. With the points A B C A D E F D, the first outline closes at index
// 3, the second starts at 4 and closes at 7. Fewer than three points leave no mesh.
void PPolygon::BuildMesh() const {
  FreeMesh();
  const int n = Count();
  if (n >= 3) {
    PPolygonTriangulator Triangulator;
    const Vector3D Up(0.0, 1.0, 0.0);
    int s = 0;
    while (s < n) {
      PPolygonTriangulator::PContour Contour;
      const Vector3D First = FPoints[static_cast<std::size_t>(s)];
      Contour.Vertices.push_back(First);
      Contour.Normals.push_back(Up);
      int Next = n; // where the next outline starts; the list's end unless this one closes
      for (int i = s + 1; i < n; ++i) {
        const Vector3D &P = FPoints[static_cast<std::size_t>(i)];
        // Points within 0.001 of the first one count as equal to it; squared lengths are compared,
        // which saves the root.
        const bool OnFirst = (P - First).SqrLength() < 0.001 * 0.001;
        // The closing point ends the outline but is not added to it, as the contour already holds
        // that corner.
        if (OnFirst && i - s >= 2) {
          Triangulator.AddContour(Contour);
          Next = i + 1;
          break;
        }
        if (OnFirst)
          continue; // a repeat right after the first point
        Contour.Vertices.push_back(P);
        Contour.Normals.push_back(Up);
        // The list ended before the outline closed: it is still used if it spans at least three
        // points.
        if (i == n - 1 && i - s >= 2)
          Triangulator.AddContour(Contour);
      }
      s = Next;
    }
    if (Triangulator.ContourCount() > 0) {
      Triangulator.Triangulate();
      const std::vector<std::uint32_t> Indices = Triangulator.Indices();
      const std::vector<bool> Flags = Triangulator.EdgeFlags();
      const std::vector<Vector3D> Vertices = Triangulator.Vertices();
      const int Corners = static_cast<int>(Indices.size());
      RVL_CHECK_AT(Corners % 3 == 0, "FCount % 3 == 0", 234);
      RVL_CHECK_AT(Flags.size() == Indices.size(), "Flags.size() == Indices.size()", 238);
      if (Corners > 0) {
        FCount = Corners;
        FVertices = new Vector3D[static_cast<std::size_t>(Corners)];
        FEdgeFlags = new unsigned char[static_cast<std::size_t>(Corners)];
        for (int j = 0; j < Corners; ++j) {
          FVertices[j] = Vertices.at(Indices[static_cast<std::size_t>(j)]);
          FEdgeFlags[j] = Flags[static_cast<std::size_t>(j)] ? 1 : 0;
        }
        Vector3D *m = FVertices;
        // The operands are in the opposite order to the candidates below, so this is the reverse
        // of the first triangle's own normal; when it is kept, the loop after next turns that
        // triangle over.
        FReferenceNormal = (m[2] - m[0]) ^ (m[1] - m[0]);
        // A sliver gives an unreliable direction, so while the squared length is below 0.01 the
        // search goes on and keeps the largest normal found.
        for (int k = 0; k < FCount && FReferenceNormal.SqrLength() < 0.01; k += 3) {
          const Vector3D Candidate = (m[k + 1] - m[k]) ^ (m[k + 2] - m[k]);
          if (Candidate.SqrLength() > FReferenceNormal.SqrLength())
            FReferenceNormal = Candidate;
        }
        for (int k = 0; k < FCount; k += 3) {
          if (FReferenceNormal * ((m[k + 1] - m[k]) ^ (m[k + 2] - m[k])) < 0.0) {
            // Exchanging the outer corners reverses the triangle. Flag k belongs to the edge from
            // corner k to the next one, so the first two flags change places while the third edge
            // keeps its own.
            std::swap(m[k], m[k + 2]);
            std::swap(FEdgeFlags[k], FEdgeFlags[k + 1]);
          }
        }
      }
    }
  }
  // Cleared even when no mesh came out, so that Draw does not try again until the next edit. An
  // exception before this line leaves the flag set.
  FRebuild = false;
}

void PPolygon::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  if (FRebuild)
    BuildMesh();
  if (FVertices != nullptr) {
    RVL_CHECK_AT(FEdgeFlags != nullptr, "FEdgeFlags != NULL", 345);
    RVL_CHECK_AT((FCount % 3) == 0, "( FCount%3 ) == 0", 346);
    glBegin(GL_TRIANGLES);
    glNormal3dv(FReferenceNormal);
    for (int j = 0; j < FCount; ++j) {
      glEdgeFlag(FEdgeFlags[j] != 0 ? GL_TRUE : GL_FALSE);
      glVertex3dv(FVertices[j]);
    }
    glEnd();
  }
  // The edge flag is lasting OpenGL state; without this, a last inner edge would hide edges of
  // whatever is drawn next.
  glEdgeFlag(GL_TRUE);
}

void PPolygon::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  if (FRebuild)
    BuildMesh();
  if (FVertices == nullptr)
    return;
  RVL_CHECK_AT(FEdgeFlags != nullptr, "FEdgeFlags != NULL", 378);
  RVL_CHECK_AT((FCount % 3) == 0, "( FCount%3 ) == 0", 379);
  // Starts from a real corner, not from zero, so that a polygon away from the origin does not get
  // a box stretched to it.
  Vector3D Min = FVertices[0], Max = FVertices[0];
  for (int j = 1; j < FCount; ++j)
    for (int i = 0; i < 3; ++i) {
      Min[i] = std::min(Min[i], FVertices[j][i]);
      Max[i] = std::max(Max[i], FVertices[j][i]);
    }
  Box.SetBounds(Min, Max);
}

} // namespace RVL
