/*
 * Holds the faces of CSG work in two forms: an operand mesh that answers inside tests through a
 * subdivision tree, and the finished preview mesh that is drawn and stored. The operand owns its
 * faces, the tree and the pointer vector the tree ranges over, so a rebuild replaces vector and
 * tree together. The preview mesh keeps triangles and quadrangles sorted by model, and drawing and
 * saving walk these lists as runs of one model. Recorded drawings are a cache filled on first use,
 * which must be dropped whenever the faces, their order or their models change.
 */
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLIcosepNode.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PFaces

PFaces::PFaces() : FaceVector(nullptr), Node(nullptr), Complemented(false), OpenMesh(false) {}

// The tree is not copied because its ranges and face pointers belong to the source, so the copy
// needs its own Initialize before inside tests.
PFaces::PFaces(const PFaces &rhs)
    : FaceVector(nullptr), Node(nullptr), Complemented(rhs.Complemented), OpenMesh(rhs.OpenMesh) {
  try {
    for (const PFace *F : rhs.Faces)
      Faces.push_back(F->Clone());
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the clones made so far
    // are deleted here.
    Clear();
    throw;
  }
}

PFaces::~PFaces() { Clear(); }

void PFaces::Clear() {
  for (PFace *F : Faces)
    delete F;
  Faces.clear();
  // The tree goes before the vector because it holds iterators into it.
  delete Node;
  Node = nullptr;
  delete FaceVector;
  FaceVector = nullptr;
}

void PFaces::Initialize(PProgressReporter &) {
  delete Node;
  Node = nullptr;
  delete FaceVector;
  FaceVector = nullptr;
  if (Faces.empty())
    return;
  // The tree's ranges are iterators into this vector: it is never resized while the tree lives.
  FaceVector = new std::vector<PFace *>(Faces.begin(), Faces.end());
  Node = new PIcosepNode(nullptr, PIcosepNode::plX, FaceVector->begin(), FaceVector->end(), 0);
}

void PFaces::Normalize() {
  for (PFace *F : Faces)
    F->Normal.Normalize();
}

bool PFaces::IsFaceInsideMesh(PFace *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK(Node);
  if (Faces.empty())
    return Complemented;
  const Vector3D O = rhs->Centre;
  Vector3D D;
  if (!OpenMesh) {
    // D is a copy, so scaling it leaves the normal of rhs as it was.
    D = rhs->Normal;
    D.Normalize();
  } else {
    // A half-space encloses nothing: aim at a face of it, which the ray must then meet.
    for (PFace *F : Faces) {
      Vector3D V = F->Centre - O;
      // The limit applies to the squared length, so a centre closer than about 0.0032 is passed
      // over as giving no reliable direction.
      if (V.SqrLength() <= 0.00001)
        continue;
      V.Normalize();
      // With both vectors at unit length this is the cosine between ray and face normal; near zero
      // the ray runs along the face's plane. It relies on Normalize having been called on this
      // mesh.
      if (std::fabs(F->Normal * V) <= 0.00001)
        continue;
      D = V;
      const int Result = F->CheckRayIntersection(O, D);
      RVL_CHECK(Result != PFace::riAborted);
      RVL_CHECK(Result != PFace::riNone);
      break;
    }
  }
  // Crossings are signed, and a complemented mesh starts one level further in: a sum of 0 becomes
  // 1 and means inside, while a sum of -1 becomes 0 and means outside.
  int s = Node->SumRayIntersections(O, D);
  if (Complemented)
    ++s;
  return s > 0;
}

// ---------------------------------------------------------------------------------------------
// PCSGEvaluator

bool FaceModelSortCompare(const PFace *lhs, const PFace *rhs) {
  RVL_CHECK_TEXT(lhs != nullptr, "lhs != NULL");
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(lhs->Model != nullptr, "lhs->Model != NULL");
  RVL_CHECK_TEXT(rhs->Model != nullptr, "rhs->Model != NULL");
  // std::less gives a total order even for pointers to unrelated objects, which a plain < does not
  // promise. The order follows addresses, so it may differ from one program run to the next.
  return std::less<const PModel *>()(lhs->Model, rhs->Model);
}

PCSGEvaluator::PCSGEvaluator() : Complemented(false), OpenMesh(false) {}

PCSGEvaluator::PCSGEvaluator(const PCSGEvaluator &rhs)
    : Complemented(rhs.Complemented), OpenMesh(rhs.OpenMesh) {
  try {
    for (const PTriangularFace *F : rhs.TriangularFaces)
      TriangularFaces.push_back(static_cast<PTriangularFace *>(F->Clone()));
    for (const PQuadrangularFace *F : rhs.QuadrangularFaces)
      QuadrangularFaces.push_back(static_cast<PQuadrangularFace *>(F->Clone()));
  } catch (...) {
    Clear();
    throw;
  }
}

PCSGEvaluator::~PCSGEvaluator() { Clear(); }

void PCSGEvaluator::Clear() {
  // The recorded runs hold model pointers and the geometry of the faces about to be deleted, so
  // they must not outlive them.
  ForgetDrawings();
  for (PTriangularFace *F : TriangularFaces)
    delete F;
  for (PQuadrangularFace *F : QuadrangularFaces)
    delete F;
  TriangularFaces.clear();
  QuadrangularFaces.clear();
}

void PCSGEvaluator::GetBoundingBox(PBoundingBox &ABox, int) const {
  if (TriangularFaces.empty() && QuadrangularFaces.empty())
    return;
  // The box starts from a real vertex, not from zero: a mesh spanning 5 to 7 on an axis would
  // otherwise get a box from 0 to 7.
  Vector3D Lo = TriangularFaces.empty() ? QuadrangularFaces.front()->Vertices[0]
                                        : TriangularFaces.front()->Vertices[0];
  Vector3D Hi = Lo;
  const auto Grow = [&Lo, &Hi](const Vector3D &V) {
    for (int i = 0; i < 3; ++i) {
      if (V[i] < Lo[i])
        Lo[i] = V[i];
      if (V[i] > Hi[i])
        Hi[i] = V[i];
    }
  };
  for (const PTriangularFace *F : TriangularFaces)
    for (const Vector3D &V : F->Vertices)
      Grow(V);
  for (const PQuadrangularFace *F : QuadrangularFaces)
    for (const Vector3D &V : F->Vertices)
      Grow(V);
  ABox.SetBounds(Lo, Hi);
}

void PCSGEvaluator::Sort() {
  ForgetDrawings();
  QuadrangularFaces.sort(FaceModelSortCompare);
  TriangularFaces.sort(FaceModelSortCompare);
}

namespace {

// Sets the colour that the model's parent gives it and returns its transparency level.
unsigned char IssueModelColor(const PModel *MyModel) {
  RVL_CHECK_TEXT(MyModel != nullptr, "MyModel != NULL");
  RVL_CHECK_TEXT(MyModel->Parent() != nullptr, "MyModel->Parent() != NULL");
  const PModelColor &Color = MyModel->Parent()->GetMeshColor(MyModel);
  Color.glColor();
  return Color.TransparencyLevel();
}

// Adds the faces, a run of faces of one model after another, to the runs as drawn: with each
// vertex's normal when smooth, with each face's normal when flat.
template <class TFace>
void RecordRuns(const std::list<TFace *> &AFaces, GLenum AMode, bool ASmooth,
                std::vector<PCSGEvaluator::PDrawnRun> &ARuns) {
  // Both loops advance the same iterator, and the inner one takes at least the face that named the
  // run's model, so the walk always ends. No colour is recorded, which lets a model change colour
  // without a new recording.
  auto Face = AFaces.begin();
  while (Face != AFaces.end()) {
    PCSGEvaluator::PDrawnRun Run;
    Run.Model = (*Face)->Model;
    Run.Drawing.Begin(AMode);
    for (; Face != AFaces.end() && (*Face)->Model == Run.Model; ++Face) {
      const TFace &F = **Face;
      if (!ASmooth)
        Run.Drawing.Normal(F.Normal);
      for (std::size_t i = 0; i < std::size(F.Vertices); ++i) {
        if (ASmooth)
          Run.Drawing.Normal(F.VertexNormals[i]);
        Run.Drawing.Vertex(F.Vertices[i]);
      }
    }
    Run.Drawing.End();
    Run.Drawing.Finish();
    ARuns.push_back(std::move(Run));
  }
}

// The order of the fields here is the file format: LoadFace must read them in the same order, and
// RecordSize must count the same fields.
void SaveFace(PFiler &AFiler, const PTriangularFace &F) {
  for (const Vector3D &V : F.Vertices)
    AFiler << V;
  for (const Vector3D &N : F.VertexNormals)
    AFiler << N;
  for (bool E : F.EdgeFlags)
    AFiler << E;
  AFiler << F.Normal << F.Centre;
}

void SaveFace(PFiler &AFiler, const PQuadrangularFace &F) {
  for (const Vector3D &V : F.Vertices)
    AFiler << V;
  for (const Vector3D &N : F.VertexNormals)
    AFiler << N;
  for (bool E : F.EdgeFlags)
    AFiler << E;
  AFiler << F.Normal << F.Centre;
}

template <class TFace> void LoadFace(PFiler &AFiler, TFace &F) {
  for (Vector3D &V : F.Vertices)
    AFiler >> V;
  for (Vector3D &N : F.VertexNormals)
    AFiler >> N;
  for (bool &E : F.EdgeFlags)
    AFiler >> E;
  AFiler >> F.Normal >> F.Centre;
}

// Bytes of one face record: corners and normals, a 2-byte flag per edge, Normal and Centre.
template <class TFace> constexpr std::uint64_t RecordSize() {
  // Three edge flags give 72 + 72 + 6 + 48 = 198 bytes, and four give 96 + 96 + 8 + 48 = 248.
  constexpr std::uint64_t n = sizeof(TFace::EdgeFlags) / sizeof(bool);
  return n * 24 + n * 24 + n * 2 + 24 + 24;
}

// Each run is written as its length, the model's name and then its faces. Only neighbouring faces
// are joined, so an unsorted list would still be written in full, just in more and shorter runs.
template <class TFace>
void SaveRuns(PFiler &AFiler, const std::list<TFace *> &AFaces, const char *AFinalCheck) {
  unsigned int Total = static_cast<unsigned int>(AFaces.size());
  AFiler << Total;
  auto It = AFaces.begin();
  while (It != AFaces.end()) {
    const PModel *MyModel = (*It)->Model;
    RVL_CHECK_TEXT(MyModel != nullptr, "MyModel != NULL");
    auto End = It;
    unsigned int n = 0;
    while (End != AFaces.end() && (*End)->Model == MyModel) {
      ++End;
      ++n;
    }
    RVL_CHECK(n > 0);
    AFiler << n << MyModel->Name();
    for (; It != End; ++It)
      SaveFace(AFiler, **It);
    // Total counts down the faces still to write, so the final check proves that the runs add up
    // to the count written first.
    Total -= n;
  }
  RVL_CHECK_TEXT(Total == 0, AFinalCheck);
}

template <class TFace> void LoadRuns(PFiler &AFiler, std::list<TFace *> &AFaces) {
  unsigned int Total = 0;
  AFiler >> Total;
  while (Total != 0) {
    unsigned int n = 0;
    AFiler >> n;
    RVL_CHECK(n > 0);
    // A damaged record may hold runs longer than what its count has left, or than the chunk
    // holds: stop there rather than count below zero and read on.
    if (n > Total)
      RVL_THROW_FILER("evaluated mesh run longer than its count", 0, 0, 0);
    // Checked before any face is allocated. With 1000 bytes left, 1000 / 198 allows 5 triangles,
    // so a run of 6 is refused. The name still to be read is not counted, so this is only an upper
    // bound.
    if (n > AFiler.BytesLeftInChunk() / RecordSize<TFace>())
      RVL_THROW_FILER("evaluated mesh run larger than its chunk", 0, 0, 0);
    std::string Name;
    AFiler >> Name;
    PModel *MyModel = AFiler.GetModel(Name);
    for (unsigned int i = 0; i < n; ++i) {
      TFace *F = new TFace;
      try {
        LoadFace(AFiler, *F);
      } catch (...) {
        delete F;
        throw;
      }
      // The face has been read in full even when its model is unknown, since the next run starts
      // right after this one's bytes.
      if (MyModel != nullptr) {
        F->Model = MyModel;
        AFaces.push_back(F);
      } else {
        delete F; // the model's plug-in is missing: its part of the mesh is dropped
      }
      // Dropped faces count as well, because the stored total includes them.
      --Total;
    }
  }
}

} // namespace

void PCSGEvaluator::Draw(const PRenderInfo &AInfo) const {
  // Without lighting no normal is sent and either drawing serves: the one recorded, else the
  // smooth one.
  const bool Smooth = AInfo.Lighting ? AInfo.Smooth : !FDrawn[0].empty() || FDrawn[1].empty();
  // For unlit drawing, when only the flat runs exist, Smooth is false and index 1 reuses them;
  // when nothing is recorded yet, Smooth is true and index 0 is filled.
  std::vector<PDrawnRun> &Runs = FDrawn[Smooth ? 0 : 1];
  if (Runs.empty()) {
    RecordRuns(TriangularFaces, GL_TRIANGLES, Smooth, Runs);
    RecordRuns(QuadrangularFaces, GL_QUADS, Smooth, Runs);
  }
  const bool InModelColor = AInfo.DrawInModelColor();
  // The colour is set before each run is drawn, so sorted lists need at most one change per model
  // for the triangles and one for the quadrangles.
  for (const PDrawnRun &Run : Runs) {
    if (InModelColor)
      AInfo.SetTransparencyLevel(IssueModelColor(Run.Model));
    Run.Drawing.Draw(AInfo.Lighting);
  }
}

// This can be const because the runs are a mutable cache that the next Draw rebuilds from the face
// lists.
void PCSGEvaluator::ForgetDrawings() const {
  FDrawn[0].clear();
  FDrawn[1].clear();
}

void PCSGEvaluator::SaveFaces(PFiler &AFiler) const {
  SaveRuns(AFiler, TriangularFaces, "T == 0");
  SaveRuns(AFiler, QuadrangularFaces, "Q == 0");
}

void PCSGEvaluator::LoadFaces(PFiler &AFiler) {
  RVL_CHECK(QuadrangularFaces.empty());
  RVL_CHECK(TriangularFaces.empty());
  ForgetDrawings();
  // Triangles come first, as SaveFaces wrote them; the record has no tag to tell the two kinds
  // apart.
  LoadRuns(AFiler, TriangularFaces);
  LoadRuns(AFiler, QuadrangularFaces);
  // The stored runs follow the model addresses of the session that saved them, so they must be
  // sorted again by the present ones. If loading throws, this step is not reached and the faces
  // read so far stay unsorted.
  Sort();
}

} // namespace RVL
