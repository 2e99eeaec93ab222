#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace RVL {

PSharedTessellation::PSharedTessellation()
    : FNormal{0.0f, 0.0f, 1.0f}, FHasNormal(false), FOpen(false) {}

void PSharedTessellation::Begin(unsigned int Mode) {
  RVL_CHECK(!FOpen);
  FOpen = true;
  FModes.push_back(Mode);
  FFirsts.push_back(static_cast<int>(FVertices.size()));
  FCounts.push_back(0);
}

// OpenGL keeps the current normal in single precision: the double calls round as it would.
void PSharedTessellation::Normal(double x, double y, double z) {
  FNormal[0] = static_cast<float>(x);
  FNormal[1] = static_cast<float>(y);
  FNormal[2] = static_cast<float>(z);
  FHasNormal = true;
}

void PSharedTessellation::Normal(const Vector3D &n) { Normal(n[0], n[1], n[2]); }

void PSharedTessellation::Vertex(double x, double y, double z) {
  RVL_CHECK(FOpen);
  RVL_CHECK(FHasNormal);
  const PVertex Made{{FNormal[0], FNormal[1], FNormal[2]},
                     {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}};
  FVertices.push_back(Made);
  // Built once per kind, of a few hundred vertices: a linear search is fast enough.
  const auto Same = [&Made](const PVertex &V) { return std::memcmp(&V, &Made, sizeof V) == 0; };
  const auto Found = std::find_if(FDistinct.begin(), FDistinct.end(), Same);
  const std::size_t Index = static_cast<std::size_t>(Found - FDistinct.begin());
  if (Found == FDistinct.end()) {
    RVL_CHECK(FDistinct.size() < std::numeric_limits<unsigned short>::max());
    FDistinct.push_back(Made);
  }
  FIndices.push_back(static_cast<unsigned short>(Index));
  ++FCounts.back();
}

void PSharedTessellation::Vertex(const Vector3D &p) { Vertex(p[0], p[1], p[2]); }

void PSharedTessellation::End() {
  RVL_CHECK(FOpen);
  FOpen = false;
}

void PSharedTessellation::Draw() const {
  if (FVertices.empty())
    return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  GLint RenderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &RenderMode);
  if (RenderMode == GL_RENDER) {
    glInterleavedArrays(GL_N3F_V3F, 0, FDistinct.data());
    const GLuint Highest = static_cast<GLuint>(FDistinct.size() - 1);
    for (std::size_t i = 0; i < FModes.size(); ++i)
      glDrawRangeElements(FModes[i], 0, Highest, FCounts[i], GL_UNSIGNED_SHORT,
                          FIndices.data() + FFirsts[i]);
  } else {
    // Mesa's selection and feedback read indexed client arrays wrongly: in order there.
    glInterleavedArrays(GL_N3F_V3F, 0, FVertices.data());
    // Runs of one mode go to OpenGL in one call, so that the vertices are handed over once.
    std::size_t First = 0;
    while (First < FModes.size()) {
      std::size_t Last = First + 1;
      while (Last < FModes.size() && FModes[Last] == FModes[First])
        ++Last;
      glMultiDrawArrays(FModes[First], FFirsts.data() + First, FCounts.data() + First,
                        static_cast<GLsizei>(Last - First));
      First = Last;
    }
  }
  glPopClientAttrib();
  // After the arrays OpenGL's current normal is undefined; leave the last one current.
  glNormal3fv(FVertices.back().Normal);
}

} // namespace RVL
