#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"

#include <list>
#include <vector>

namespace RVL {

class PBoundingBox;
class PFace;
class PFiler;
class PIcosepNode;
class PModel;
class PProgressReporter;
class PQuadrangularFace;
class PRenderInfo;
class PTriangularFace;

// The boundary mesh of one solid during a CSG evaluation: its faces, placed in the evaluating
// object's space, the subdivision tree over them and how to read inside and outside.
// Complemented: the faces bound the complement of the solid (an inverse shape), so a point that
// no face encloses counts as inside. OpenMesh: the faces stand for a half-space and enclose no
// volume (a plane), so inside tests aim their rays at one of its faces.
//
// Order of use: fill Faces and the flags, Initialize, Normalize, then inside tests and tree
// operations, then Clear or destruction. The tree describes Faces as they were at Initialize.
class TAVREL3D_KERNEL_API PFaces {
public:
  PFaces();
  // Clones of the source's faces and its flags; no tree.
  PFaces(const PFaces &rhs);
  PFaces &operator=(const PFaces &) = delete;
  ~PFaces();

  // Deletes the faces still in Faces, the tree and the vector; the flags stay.
  void Clear();
  // Rebuilds the vector of face pointers and the root of the tree; an empty list gets neither.
  // The reporter is not used.
  void Initialize(PProgressReporter &AReporter);
  // Scales every face's Normal to unit length.
  void Normalize();
  // Whether the Centre of rhs lies inside the solid, by counting signed ray crossings through
  // the tree. Fails the checks "rhs != NULL" and "Node" (no tree yet).
  bool IsFaceInsideMesh(PFace *rhs);

  std::list<PFace *> Faces;
  std::vector<PFace *> *FaceVector;
  PIcosepNode *Node;
  bool Complemented;
  bool OpenMesh;
};

// Orders faces by the address of their Model, so that the faces of one model form one run.
// Fails the checks "lhs != NULL", "rhs != NULL", "lhs->Model != NULL", "rhs->Model != NULL".
TAVREL3D_KERNEL_API bool FaceModelSortCompare(const PFace *lhs, const PFace *rhs);

// The evaluated preview mesh of a CSG object or a light group: the faces that survived the
// boolean evaluation, triangles and quadrangles apart, sorted by the model each came from so
// that drawing changes colour once per model, and stored in the scene file on request. The
// mesh lies in the object's own coordinates. Complemented and OpenMesh have the meaning of the
// face list's flags and are what a parent evaluation is told about this mesh.
class TAVREL3D_KERNEL_API PCSGEvaluator {
public:
  PCSGEvaluator();
  // Clones of the source's faces (keeping their Model) and its flags.
  PCSGEvaluator(const PCSGEvaluator &rhs);
  PCSGEvaluator &operator=(const PCSGEvaluator &) = delete;
  ~PCSGEvaluator();

  // Deletes every face; the flags stay.
  void Clear();
  // The box of all vertices; an empty mesh leaves the box untouched. The frame is not used: the
  // mesh belongs to the frame at which it was evaluated.
  void GetBoundingBox(PBoundingBox &ABox, int AFrame) const;
  // Stable sort of both lists by FaceModelSortCompare.
  void Sort();
  // Draws the triangles, then the quadrangles, in runs of faces of one model, each run in its
  // model's colour when the draw state asks for model colours. The faces as drawn are recorded
  // at the first drawing after they changed: whoever changes the lists or the faces' models
  // calls ForgetDrawings (Clear, Sort and LoadFaces do).
  void Draw(const PRenderInfo &AInfo) const;
  void ForgetDrawings() const;
  // Writes the evaluated-mesh record: the triangle count and its runs of faces per model, then
  // the quadrangle count and its runs.
  void SaveFaces(PFiler &AFiler) const;
  // Reads the record into the empty lists and sorts them. Faces of a model that the file names
  // but that was not loaded (a missing shape plug-in) are dropped. A damaged record throws
  // PFilerException; the faces read so far stay.
  void LoadFaces(PFiler &AFiler);

  bool Complemented;
  bool OpenMesh;
  std::list<PTriangularFace *> TriangularFaces;
  std::list<PQuadrangularFace *> QuadrangularFaces;

  // A run of faces of one model as drawn.
  struct PDrawnRun {
    const PModel *Model;
    PSharedTessellation Drawing;
  };

private:
  // The runs as drawn shaded smoothly (each vertex with its normal) and flat (each face with its
  // normal); empty until drawn.
  mutable std::vector<PDrawnRun> FDrawn[2];
};

} // namespace RVL
