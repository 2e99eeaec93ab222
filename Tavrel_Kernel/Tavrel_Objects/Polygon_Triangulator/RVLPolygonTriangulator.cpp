/*
 * Flattens the added contours into one vertex list, feeds them to the GLU tessellator and gathers
 * the triangles as indices into that list. Vertex numbers travel through GLU as pointers, so the
 * numbering in Triangulate and in the vertex list must stay in step, with crossing points appended
 * behind the contour points. The static callbacks receive the object as their data pointer and
 * park the first exception, which Triangulate rethrows once GLU has returned.
 */
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLPolygonTriangulator.h"

#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLTessSupport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/glu.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace RVL {

namespace {

using TessSupport::AsVertexData;
using TessSupport::PTessDeleter;
using TessSupport::VertexNumber;

} // namespace

PPolygonTriangulator::PContour::PContour() = default;

PPolygonTriangulator::PContour::PContour(const PContour &rhs)
    : Vertices(rhs.Vertices), Normals(rhs.Normals) {
  // The vectors are public and filled separately, so a mismatch can arise at any time before the
  // contour is copied or triangulated.
  RVL_CHECK(Vertices.size() == Normals.size());
}

PPolygonTriangulator::PContour &PPolygonTriangulator::PContour::operator=(const PContour &rhs) {
  if (this == &rhs)
    return *this;
  Vertices = rhs.Vertices;
  Normals = rhs.Normals;
  RVL_CHECK(Vertices.size() == Normals.size());
  return *this;
}

PPolygonTriangulator::PPolygonTriangulator() : FEdgeFlag(true) {}

PPolygonTriangulator::~PPolygonTriangulator() = default;

void PPolygonTriangulator::AddContour(const PContour &AContour) { FContours.push_back(AContour); }

void PPolygonTriangulator::Triangulate() {
  FVertices.clear();
  FNormals.clear();
  FEdgeFlags.clear();
  FIndices.clear();
  // Outputs and the old failure are dropped but FContours stays, so a second call gives the
  // contours' result anew instead of appending to it.
  FFailure = nullptr;
  for (const PContour &r_contour : FContours) {
    RVL_CHECK(r_contour.Vertices.size() == r_contour.Normals.size());
    // The order here must match the counter n below. With a square of four points and a hole of
    // four, the hole starts at index 4 and the first crossing point gets 8.
    FVertices.insert(FVertices.end(), r_contour.Vertices.begin(), r_contour.Vertices.end());
    FNormals.insert(FNormals.end(), r_contour.Normals.begin(), r_contour.Normals.end());
  }
  std::unique_ptr<GLUtesselator, PTessDeleter> Tess(gluNewTess());
  if (!Tess)
    throw std::runtime_error("Creation of tesselation object failed.");
  gluTessProperty(Tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessCallback(Tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&Begin));
  // Registering an edge flag callback makes GLU deliver separate triangles instead of strips and
  // fans, which Begin relies on.
  gluTessCallback(Tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&EdgeFlag));
  gluTessCallback(Tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&Vertex));
  gluTessCallback(Tess.get(), GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&End));
  gluTessCallback(Tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&Combine));
  gluTessCallback(Tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&Error));
  gluTessBeginPolygon(Tess.get(), this);
  std::uint32_t n = 0;
  for (PContour &r_contour : FContours) {
    gluTessBeginContour(Tess.get());
    // The contour's own storage stays put until the polygon ends.
    for (Vector3D &Point : r_contour.Vertices)
      gluTessVertex(Tess.get(), static_cast<double *>(Point), AsVertexData(n++));
    gluTessEndContour(Tess.get());
  }
  gluTessEndPolygon(Tess.get());
  Tess.reset();
  // This comes before the size check, because a failure between the two appends in Vertex leaves
  // the lists unequal.
  if (FFailure)
    std::rethrow_exception(FFailure);
  RVL_CHECK(FIndices.size() == FEdgeFlags.size());
}

void PPolygonTriangulator::Begin(unsigned int AType, void *AData) {
  auto *Self = static_cast<PPolygonTriangulator *>(AData);
  if (AType != GL_TRIANGLES && !Self->FFailure) {
    try {
      RVL_UNREACHABLE();
    } catch (...) {
      Self->FFailure = std::current_exception();
    }
  }
}

void PPolygonTriangulator::EdgeFlag(unsigned char AFlag, void *AData) {
  static_cast<PPolygonTriangulator *>(AData)->FEdgeFlag = AFlag != 0;
}

void PPolygonTriangulator::Vertex(void *AVertex, void *AData) {
  auto *Self = static_cast<PPolygonTriangulator *>(AData);
  try {
    Self->FIndices.push_back(VertexNumber(AVertex));
    // GLU reports a flag when it changes, so the last one received is stored for each following
    // vertex.
    Self->FEdgeFlags.push_back(Self->FEdgeFlag);
  } catch (...) {
    if (!Self->FFailure)
      Self->FFailure = std::current_exception();
  }
}

void PPolygonTriangulator::End(void *) {}

void PPolygonTriangulator::Combine(double *ACoords, void *AVertexData[4], float AWeights[4],
                                   void **AOut, void *AData) {
  auto *Self = static_cast<PPolygonTriangulator *>(AData);
  try {
    Vector3D Normal(0.0, 0.0, 0.0);
    for (int i = 0; i < 4; ++i) {
      const std::uint32_t k = VertexNumber(AVertexData[i]);
      // Unused slots come with weight zero and a null pointer, which would otherwise read as
      // vertex 0. The blended normal is not rescaled to unit length.
      if (AWeights[i] != 0.0f && k < Self->FNormals.size())
        Normal += static_cast<double>(AWeights[i]) * Self->FNormals[k];
    }
    Self->FVertices.push_back(Vector3D(ACoords[0], ACoords[1], ACoords[2]));
    Self->FNormals.push_back(Normal);
    *AOut = AsVertexData(static_cast<std::uint32_t>(Self->FVertices.size() - 1));
  } catch (...) {
    if (!Self->FFailure)
      Self->FFailure = std::current_exception();
    *AOut = AsVertexData(0);
  }
}

void PPolygonTriangulator::Error(unsigned int, void *) {}

} // namespace RVL
