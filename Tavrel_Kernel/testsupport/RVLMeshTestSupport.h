#pragma once

// Preview meshes of boxes and spheres built directly as faces, and the measures that tell
// whether a mesh bounds a solid: its enclosed volume and its total vector area (zero for a
// closed surface). Shared by the tests of the CSG evaluation and its benchmarks.

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"

#include <cmath>
#include <list>

namespace RVL {
namespace MeshTest {

// A triangle or quadrangle through the corners, wound so that it faces along Outward, with the
// face normal at every corner unless normals are given.
inline PFace *MakeFace(const Vector3D *Corners, int Count, const Vector3D &Outward, PModel *Model,
                       const Vector3D *Normals = nullptr) {
  Vector3D V[4];
  Vector3D N[4];
  for (int i = 0; i < Count; ++i) {
    V[i] = Corners[i];
    N[i] = Normals != nullptr ? Normals[i] : Vector3D();
  }
  if (((V[1] - V[0]) ^ (V[2] - V[0])) * Outward < 0.0) {
    for (int i = 0, j = Count - 1; i < j; ++i, --j) {
      std::swap(V[i], V[j]);
      std::swap(N[i], N[j]);
    }
  }
  const Vector3D Normal = (V[1] - V[0]) ^ (V[2] - V[0]);
  PFace *Face = nullptr;
  if (Count == 3) {
    auto *T = new PTriangularFace;
    for (int i = 0; i < 3; ++i) {
      T->Vertices[i] = V[i];
      T->VertexNormals[i] = Normals != nullptr ? N[i] : Normal;
    }
    Face = T;
  } else {
    auto *Q = new PQuadrangularFace;
    for (int i = 0; i < 4; ++i) {
      Q->Vertices[i] = V[i];
      Q->VertexNormals[i] = Normals != nullptr ? N[i] : Normal;
    }
    Face = Q;
  }
  Face->Normal = Normal;
  Face->Centre = (V[0] + V[1] + V[2]) / 3.0;
  Face->Model = Model;
  return Face;
}

// An axis-aligned box from Lo to Hi, each side divided into n by n quadrangles (6 n² faces).
inline void AddBox(std::list<PFace *> &Faces, const Vector3D &Lo, const Vector3D &Hi, int n,
                   PModel *Model) {
  for (int Axis = 0; Axis < 3; ++Axis) {
    const int u = (Axis + 1) % 3, v = (Axis + 2) % 3;
    for (int Side = 0; Side < 2; ++Side) {
      Vector3D Outward;
      Outward[Axis] = Side == 0 ? -1.0 : 1.0;
      const double w = Side == 0 ? Lo[Axis] : Hi[Axis];
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const double u0 = Lo[u] + (Hi[u] - Lo[u]) * i / n;
          const double u1 = Lo[u] + (Hi[u] - Lo[u]) * (i + 1) / n;
          const double v0 = Lo[v] + (Hi[v] - Lo[v]) * j / n;
          const double v1 = Lo[v] + (Hi[v] - Lo[v]) * (j + 1) / n;
          Vector3D C[4];
          const double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
          for (int k = 0; k < 4; ++k) {
            C[k][Axis] = w;
            C[k][u] = us[k];
            C[k][v] = vs[k];
          }
          Faces.push_back(MakeFace(C, 4, Outward, Model));
        }
    }
  }
}

// A sphere of quadrangles between Stacks rings, closed by triangle fans at the poles
// (Slices × (Stacks - 2) quadrangles and 2 Slices triangles), with radial vertex normals.
inline void AddSphere(std::list<PFace *> &Faces, const Vector3D &Centre, double Radius, int Slices,
                      int Stacks, PModel *Model) {
  const double Pi = std::acos(-1.0);
  const auto Point = [&](int i, int j) {
    const double Theta = Pi * j / Stacks, Phi = 2 * Pi * i / Slices;
    return Vector3D(std::sin(Theta) * std::cos(Phi), std::sin(Theta) * std::sin(Phi),
                    std::cos(Theta));
  };
  for (int j = 0; j < Stacks; ++j)
    for (int i = 0; i < Slices; ++i) {
      Vector3D N[4] = {Point(i, j), Point(i + 1, j), Point(i + 1, j + 1), Point(i, j + 1)};
      Vector3D Middle = (N[0] + N[1] + N[2] + N[3]) / 4.0;
      Vector3D C[4];
      for (int k = 0; k < 4; ++k)
        C[k] = Centre + Radius * N[k];
      if (j == 0) { // the north pole: corners 0 and 1 coincide
        const Vector3D TC[3] = {C[0], C[2], C[3]}, TN[3] = {N[0], N[2], N[3]};
        Faces.push_back(MakeFace(TC, 3, Middle, Model, TN));
      } else if (j == Stacks - 1) { // the south pole: corners 2 and 3 coincide
        Faces.push_back(MakeFace(C, 3, Middle, Model, N));
      } else {
        Faces.push_back(MakeFace(C, 4, Middle, Model, N));
      }
    }
}

inline void AddTriangleTerms(const Vector3D &A, const Vector3D &B, const Vector3D &C,
                             double &Volume, Vector3D &Area) {
  Volume += A * (B ^ C) / 6.0;
  Area += ((B - A) ^ (C - A)) / 2.0;
}

// Enclosed volume (divergence theorem) and total vector area of the faces as they are wound.
template <class TList> void Measure(const TList &Faces, double &Volume, Vector3D &Area) {
  for (const PFace *F : Faces) {
    if (const auto *T = dynamic_cast<const PTriangularFace *>(F)) {
      AddTriangleTerms(T->Vertices[0], T->Vertices[1], T->Vertices[2], Volume, Area);
    } else {
      const auto *Q = static_cast<const PQuadrangularFace *>(F);
      AddTriangleTerms(Q->Vertices[0], Q->Vertices[1], Q->Vertices[2], Volume, Area);
      AddTriangleTerms(Q->Vertices[0], Q->Vertices[2], Q->Vertices[3], Volume, Area);
    }
  }
}

inline double Volume(const std::list<PFace *> &Faces) {
  double V = 0.0;
  Vector3D A;
  Measure(Faces, V, A);
  return V;
}

} // namespace MeshTest
} // namespace RVL
