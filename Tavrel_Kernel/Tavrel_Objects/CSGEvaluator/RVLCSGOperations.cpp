#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGOperations.h"

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLIcosepNode.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace RVL {

namespace {

constexpr int SplitNotifyLimit = 3000;
constexpr int MarkNotifyLimit = 1000;

// A face's box, read once for the many faces it is compared with.
struct PFaceBox {
  explicit PFaceBox(const PFace *F)
      : MinX(F->MinX()), MaxX(F->MaxX()), MinY(F->MinY()), MaxY(F->MaxY()), MinZ(F->MinZ()),
        MaxZ(F->MaxZ()) {}
  // Whether the boxes overlap or touch.
  bool Overlaps(const PFace *G) const {
    return MinX <= G->MaxX() && G->MinX() <= MaxX && MinY <= G->MaxY() && G->MinY() <= MaxY &&
           MinZ <= G->MaxZ() && G->MinZ() <= MaxZ;
  }
  double MinX, MaxX, MinY, MaxY, MinZ, MaxZ;
};

// Splits F by G's plane; the pieces, with F's Model, go to AWork and F is marked for removal.
template <class TWork> bool SplitInto(PFace *F, PFace *G, TWork &AWork, bool &ACut) {
  const PFace::Split_Result Pieces = F->SplitFaceIfNecessary(*G, ACut);
  if (Pieces.First == nullptr)
    return false;
  F->MarkedForRemoval = true;
  for (PFace *Piece : {Pieces.First, Pieces.Second, Pieces.Third}) {
    if (Piece == nullptr)
      continue;
    Piece->MarkedForRemoval = false;
    Piece->Model = F->Model;
    AWork.push_back(Piece);
  }
  return true;
}

// Groups the other faces of the pairs by the number of their key, each group in the pairs'
// order: the group of number i is AFaces[AFirst[i]] up to AFaces[AFirst[i + 1]], with the other
// faces' numbers in ANumbers beside them. Every key must lie below ACount.
void GroupByNumber(const std::vector<PIcosepNode::PCollisionPair> &APairs, std::size_t ACount,
                   std::vector<std::uint32_t> &AFirst, std::vector<PFace *> &AFaces,
                   std::vector<std::uint32_t> &ANumbers) {
  AFirst.assign(ACount + 1, 0);
  for (const PIcosepNode::PCollisionPair &P : APairs)
    ++AFirst[P.Key + 1];
  for (std::size_t i = 0; i < ACount; ++i)
    AFirst[i + 1] += AFirst[i];
  AFaces.resize(APairs.size());
  ANumbers.resize(APairs.size());
  std::vector<std::uint32_t> Next(AFirst.begin(), AFirst.end() - 1);
  for (const PIcosepNode::PCollisionPair &P : APairs) {
    const std::uint32_t k = Next[P.Key]++;
    AFaces[k] = P.OtherFace;
    ANumbers[k] = P.Other;
  }
}

Vector3D NodeCentre(PIcosepNode &Node) {
  return Vector3D((Node.MinX() + Node.MaxX()) / 2, (Node.MinY() + Node.MaxY()) / 2,
                  (Node.MinZ() + Node.MaxZ()) / 2);
}

// Gives the reporter back its count, done and description when the evaluation ends, whichever
// way it ends.
class PReporterState {
public:
  explicit PReporterState(PProgressReporter &AReporter)
      : FReporter(AReporter), FCount(AReporter.Count()), FDone(AReporter.Done()),
        FDescription(AReporter.Description()) {}
  PReporterState(const PReporterState &) = delete;
  PReporterState &operator=(const PReporterState &) = delete;
  ~PReporterState() {
    FReporter.SetCount(FCount);
    FReporter.SetDone(FDone);
    FReporter.SetDescription(FDescription);
  }

private:
  PProgressReporter &FReporter;
  int FCount;
  int FDone;
  std::string FDescription;
};

template <class Face>
void PlaceFaces(const std::list<Face *> &Source, const Matrix3D &R, const Vector3D &T,
                const Matrix3D &N, bool Invert, PFaces &Out) {
  constexpr int Corners = sizeof(Face::Vertices) / sizeof(Face::Vertices[0]);
  for (const Face *F : Source) {
    auto *Copy = static_cast<Face *>(F->Clone());
    Out.Faces.push_back(Copy);
    Copy->Centre = R * Copy->Centre + T;
    Copy->Normal = N * Copy->Normal;
    for (int i = 0; i < Corners; ++i) {
      Copy->Vertices[i] = R * Copy->Vertices[i] + T;
      Copy->VertexNormals[i] = N * Copy->VertexNormals[i];
    }
    if (Invert)
      Copy->InvertNormal();
  }
}

} // namespace

PCSGOperations::PCSGOperations() : FProgress(0), FNotified(false) {}

void PCSGOperations::Advance(int ALimit, PProgressReporter &AReporter) {
  if (++FProgress > ALimit) {
    FProgress = 0;
    FNotified = true;
    AReporter.NotifyProgress();
  }
}

void PCSGOperations::Apply(Boolean_Operation AOperation, PFaces &Lhs, PFaces &Rhs, PFaces &Result,
                           PProgressReporter &AReporter) {
  Lhs.Initialize(AReporter);
  Lhs.Normalize();
  Rhs.Initialize(AReporter);
  Rhs.Normalize();
  switch (AOperation) {
  case boDifference:
    DoDifference(Lhs, Rhs, Result, AReporter);
    break;
  case boUnion:
    DoUnion(Lhs, Rhs, Result, AReporter);
    break;
  case boIntersection:
    DoIntersection(Lhs, Rhs, Result, AReporter);
    break;
  case boMerge:
    DoMerge(Lhs, Rhs, Result, AReporter);
    break;
  default:
    RVL_UNREACHABLE();
  }
  RVL_CHECK(Rhs.Faces.empty());
  RVL_CHECK(Lhs.Faces.empty());
  Lhs.Faces.splice(Lhs.Faces.end(), Result.Faces);
  Lhs.Complemented = Result.Complemented;
  Lhs.OpenMesh = Result.OpenMesh;
  Rhs.Complemented = Rhs.OpenMesh = false;
  Result.Complemented = Result.OpenMesh = false;
  Result.Clear();
}

void PCSGOperations::HandOver(PFaces &Lhs, PCSGEvaluator &AEvaluator) {
  for (PFace *F : Lhs.Faces)
    F->AddTo(AEvaluator);
  Lhs.Faces.clear();
  AEvaluator.Sort();
  AEvaluator.Complemented = Lhs.Complemented;
  AEvaluator.OpenMesh = Lhs.OpenMesh;
}

bool PCSGOperations::EvaluateModels(Boolean_Operation AOperation,
                                    const std::vector<PModel *> &AModels, int AParticipants,
                                    const std::string &AName, PProgressReporter &AReporter,
                                    int AFrame, PCSGEvaluator &AEvaluator) {
  const PReporterState Saved(AReporter);
  AReporter.SetCount(AParticipants);
  AReporter.SetDone(0);
  AReporter.SetDescription("Evaluating " + AName);
  AReporter.NotifyProgress();
  if (AReporter.Cancel())
    return false;
  try {
    PFaces Lhs, Rhs, Result;
    PCSGOperations Operations;
    bool Started = false;
    for (PModel *Model : AModels) {
      if (AReporter.Cancel())
        break;
      if (!Started) {
        Model->LoadFaces(Lhs, AReporter, AFrame);
        Started = !Lhs.Faces.empty();
      } else {
        Model->LoadFaces(Rhs, AReporter, AFrame);
        if (!Rhs.Faces.empty())
          Operations.Apply(AOperation, Lhs, Rhs, Result, AReporter);
        Rhs.Complemented = Rhs.OpenMesh = false;
      }
      if (Started) {
        AReporter.SetDone(AReporter.Done() + 1);
        AReporter.NotifyProgress();
      }
    }
    // A cancelled fold shows nothing: its faces go with the lists.
    if (AReporter.Cancel())
      return false;
    HandOver(Lhs, AEvaluator);
  } catch (...) {
    AEvaluator.Clear();
    AEvaluator.Complemented = AEvaluator.OpenMesh = false;
    throw;
  }
  return true;
}

void PCSGOperations::LoadPlacedFaces(const PCSGEvaluator &AEvaluator, const Matrix4D &M,
                                     bool AInverse, PFaces &Out) {
  const Matrix3D R(M);
  const Vector3D T(M[0][3], M[1][3], M[2][3]);
  Matrix3D N;
  N.LoadInverse(R);
  N.Transpose();
  const bool Mirror = R.Det() < 0.0;
  if (Mirror)
    N *= -1.0;
  PlaceFaces(AEvaluator.TriangularFaces, R, T, N, Mirror != AInverse, Out);
  PlaceFaces(AEvaluator.QuadrangularFaces, R, T, N, Mirror != AInverse, Out);
}

void PCSGOperations::MoveFaces(PFaces &AFrom, PFaces &ATo) {
  ATo.Faces.splice(ATo.Faces.end(), AFrom.Faces);
  AFrom.Clear();
}

void PCSGOperations::DoUnion(PFaces &Lhs, PFaces &Rhs, PFaces &Result,
                             PProgressReporter &AReporter) {
  RVL_CHECK_TEXT(Result.Faces.empty(), "Result.Faces.empty() == true");
  if (Lhs.Faces.empty() || Rhs.Faces.empty()) {
    PFaces &Source = Lhs.Faces.empty() ? Rhs : Lhs;
    Result.Complemented = Source.Complemented;
    Result.OpenMesh = Source.OpenMesh;
    MoveFaces(Source, Result);
    return;
  }
  // Checked before anything moves: a face in Result and in its operand at once would be deleted
  // twice when a check failed halfway.
  for (PFaces *Operand : {&Lhs, &Rhs})
    for (PFace *F : Operand->Faces)
      RVL_CHECK_TEXT(F->MarkedForRemoval == false, "(*It)->MarkedForRemoval == false");
  FProgress = 0;
  FNotified = false;
  for (PFaces *Operand : {&Lhs, &Rhs}) {
    for (auto It = Operand->Faces.begin(); It != Operand->Faces.end() && !AReporter.Cancel();
         ++It) {
      Result.Faces.push_back(*It);
      (*It)->Taken = true;
      Advance(MarkNotifyLimit, AReporter);
    }
  }
  if (!FNotified)
    AReporter.NotifyProgress();
  Result.Complemented = Lhs.Complemented || Rhs.Complemented;
  Result.OpenMesh = Lhs.OpenMesh || Rhs.OpenMesh;
  Finish(Lhs, nullptr, Rhs, nullptr, Result);
}

void PCSGOperations::DoMerge(PFaces &Lhs, PFaces &Rhs, PFaces &Result,
                             PProgressReporter &AReporter) {
  RVL_CHECK_TEXT(Result.Faces.empty(), "Result.Faces.empty() == true");
  if (Lhs.Faces.empty() || Rhs.Faces.empty()) {
    PFaces &Source = Lhs.Faces.empty() ? Rhs : Lhs;
    Result.Complemented = Source.Complemented;
    Result.OpenMesh = Source.OpenMesh;
    MoveFaces(Source, Result);
    return;
  }
  const bool Complemented = Lhs.Complemented || Rhs.Complemented;
  const bool Open = Lhs.OpenMesh || Rhs.OpenMesh;
  Classify(Lhs, Rhs, Result, false, false, false, false, AReporter);
  Result.Complemented = Complemented;
  Result.OpenMesh = Open;
}

void PCSGOperations::DoDifference(PFaces &Lhs, PFaces &Rhs, PFaces &Result,
                                  PProgressReporter &AReporter) {
  RVL_CHECK_TEXT(Result.Faces.empty(), "Result.Faces.empty() == true");
  if (Lhs.Faces.empty()) {
    Rhs.Clear();
    return;
  }
  if (Rhs.Faces.empty()) {
    Result.Complemented = Lhs.Complemented;
    Result.OpenMesh = Lhs.OpenMesh;
    MoveFaces(Lhs, Result);
    return;
  }
  const bool Complemented = Lhs.Complemented && !Rhs.Complemented;
  const bool Open = Lhs.OpenMesh || Rhs.OpenMesh;
  Classify(Lhs, Rhs, Result, false, false, true, true, AReporter);
  Result.Complemented = Complemented;
  Result.OpenMesh = Open;
}

void PCSGOperations::DoIntersection(PFaces &Lhs, PFaces &Rhs, PFaces &Result,
                                    PProgressReporter &AReporter) {
  RVL_CHECK_TEXT(Result.Faces.empty(), "Result.Faces.empty() == true");
  if (Lhs.Faces.empty()) {
    Rhs.Clear();
    return;
  }
  if (Rhs.Faces.empty()) {
    Lhs.Clear();
    return;
  }
  const bool Complemented = Lhs.Complemented && Rhs.Complemented;
  const bool Open = Lhs.OpenMesh || Rhs.OpenMesh;
  Classify(Lhs, Rhs, Result, true, false, true, false, AReporter);
  Result.Complemented = Complemented;
  Result.OpenMesh = Open;
}

namespace {

// DoSplitFaces into any list of pieces: AProgress is the operations' progress counter and
// AAdvance advances it by one step.
template <class TPieces, class TAdvance>
void SplitOperands(PFaces &A, TPieces &APieces, PFaces &B, TPieces &BPieces,
                   PProgressReporter &AReporter, int &AProgress, TAdvance AAdvance) {
  if (AReporter.Cancel())
    return;
  AProgress = 0;
  // The collision map of A against B, as arrays: the candidates of A's face number i (its place
  // in A's list, which the tree describes) are Candidates[First[i]] up to Candidates[First[i + 1]],
  // in the order the map would list them, with their own numbers in B beside them.
  PIcosepNode::PCollisionPairs Found;
  A.Node->LoadCollisionPairs(Found, B.Node);
  const std::size_t KeyCount = Found.Keys.size();
  std::vector<std::uint32_t> First;
  std::vector<PFace *> Candidates;
  std::vector<std::uint32_t> Numbers;
  GroupByNumber(Found.Pairs, KeyCount, First, Candidates, Numbers);
  Found.Pairs = {};
  std::vector<PFace *> Work;
  // Splits the pieces in the work list by every candidate from Next to End, then keeps the
  // pieces that were not split again and deletes the others.
  const auto SplitPieces = [&](PFace *const *Next, PFace *const *End, TPieces &Pieces) {
    for (; Next != End; ++Next) {
      // Pieces appended during this walk are visited too.
      for (std::size_t k = 0; k < Work.size(); ++k) {
        if (!Work[k]->MarkedForRemoval) {
          bool Scratch = false;
          SplitInto(Work[k], *Next, Work, Scratch);
        }
        AAdvance();
      }
      AAdvance();
    }
    for (PFace *P : Work) {
      if (P->MarkedForRemoval)
        delete P;
      else
        Pieces.push_back(P);
    }
    Work.clear();
    AAdvance();
  };
  // The faces are visited in their lists' order, never by address, which depends on the heap's
  // history. The order of the cuts decides where the plane tolerance snaps their ends, so the
  // same operands must always be cut alike, or the pieces that one operation keeps would not fit
  // those that another keeps (a merge and an intersection of A and B make up A and B only when
  // both cut B along the same line).
  try {
    // Only the candidates that a face's plane cuts may cut it back: the others leave its list.
    std::vector<std::uint32_t> Kept(First.begin(), First.end() - 1);
    std::size_t i = 0;
    for (auto It = A.Faces.begin(); It != A.Faces.end() && !AReporter.Cancel(); ++It, ++i) {
      if (i >= KeyCount || Found.Keys[i] == nullptr)
        continue;
      PFace *MyFace = *It;
      RVL_CHECK(Found.Keys[i] == MyFace);
      RVL_CHECK_TEXT(MyFace->MarkedForRemoval == false, "MyFace->MarkedForRemoval == false");
      const PFaceBox Box(MyFace);
      std::uint32_t k = First[i], Keep = First[i];
      const std::uint32_t End = First[i + 1];
      for (; k < End && !AReporter.Cancel(); ++k) {
        PFace *G = Candidates[k];
        if (!Box.Overlaps(G))
          continue;
        if (!MyFace->MarkedForRemoval) {
          bool Cut = false;
          if (SplitInto(MyFace, G, Work, Cut))
            SplitPieces(Candidates.data() + k + 1, Candidates.data() + End, APieces);
          if (!Cut)
            continue;
        }
        Candidates[Keep] = G;
        Numbers[Keep++] = Numbers[k];
      }
      for (; k < End; ++k) {
        Candidates[Keep] = Candidates[k];
        Numbers[Keep++] = Numbers[k];
      }
      Kept[i] = Keep;
    }
    // The mirrored map: for each face of B, the faces of A whose lists kept it, in A's order.
    std::vector<PIcosepNode::PCollisionPair> Mirrored;
    std::size_t OtherCount = 0;
    i = 0;
    for (auto It = A.Faces.begin(); It != A.Faces.end() && !AReporter.Cancel(); ++It, ++i) {
      if (i >= KeyCount || Found.Keys[i] == nullptr)
        continue;
      AAdvance();
      for (std::uint32_t k = First[i]; k < Kept[i]; ++k) {
        Mirrored.push_back(PIcosepNode::PCollisionPair{Numbers[k], 0, *It});
        OtherCount = std::max<std::size_t>(OtherCount, Numbers[k] + 1);
      }
    }
    std::vector<PFace *> OtherKeys(OtherCount, nullptr);
    for (std::size_t k = First[0]; k < First[KeyCount]; ++k)
      if (Numbers[k] < OtherCount)
        OtherKeys[Numbers[k]] = Candidates[k];
    GroupByNumber(Mirrored, OtherCount, First, Candidates, Numbers);
    std::size_t j = 0;
    for (auto It = B.Faces.begin(); It != B.Faces.end() && !AReporter.Cancel(); ++It, ++j) {
      if (j >= OtherCount || First[j] == First[j + 1])
        continue;
      PFace *G = *It;
      RVL_CHECK(OtherKeys[j] == G);
      const PFaceBox Box(G);
      const std::uint32_t End = First[j + 1];
      for (std::uint32_t k = First[j]; k < End; ++k) {
        if (!Box.Overlaps(Candidates[k]))
          continue;
        bool Scratch = false;
        if (!G->MarkedForRemoval && SplitInto(G, Candidates[k], Work, Scratch))
          SplitPieces(Candidates.data() + k + 1, Candidates.data() + End, BPieces);
        AAdvance();
      }
    }
  } catch (...) {
    for (PFace *P : Work)
      delete P;
    throw;
  }
}

// MarkFaces over any list of pieces: AProgress and ANotified are the operations' progress counter
// and its flag of a notification made, AAdvance advances the counter by one step.
template <class TPieces, class TAdvance>
void MarkPieces(TPieces &APieces, PFaces &AOther, PFaces &Result, bool AKeepInside, bool AInvert,
                PProgressReporter &AReporter, int &AProgress, bool &ANotified, TAdvance AAdvance) {
  AProgress = 0;
  ANotified = false;
  for (auto It = APieces.begin(); It != APieces.end() && !AReporter.Cancel(); ++It) {
    PFace *P = *It;
    if (P->MarkedForRemoval) {
      P->Taken = false;
    } else if (AOther.IsFaceInsideMesh(P) == AKeepInside) {
      if (AInvert)
        P->InvertNormal();
      Result.Faces.push_back(P);
      P->Taken = true;
    } else {
      P->Taken = false;
    }
    AAdvance();
  }
  if (!ANotified)
    AReporter.NotifyProgress();
}

// DoHouseKeeping over any list of faces.
template <class TFaces> void DeleteUntaken(TFaces &AFaces) {
  for (PFace *&F : AFaces) {
    if (F != nullptr && !F->Taken) {
      delete F;
      F = nullptr;
    }
  }
}

} // namespace

void PCSGOperations::Classify(PFaces &A, PFaces &B, PFaces &Result, bool AKeepA, bool AInvertA,
                              bool AKeepB, bool AInvertB, PProgressReporter &AReporter) {
  // DoSplitFaces and MarkFaces as they are, on pieces kept in arrays rather than lists.
  std::vector<PFace *> PA, PB;
  const auto SplitStep = [this, &AReporter] { Advance(SplitNotifyLimit, AReporter); };
  const auto MarkStep = [this, &AReporter] { Advance(MarkNotifyLimit, AReporter); };
  SplitOperands(A, PA, B, PB, AReporter, FProgress, SplitStep);
  const Vector3D CentreA = NodeCentre(*A.Node), CentreB = NodeCentre(*B.Node);
  A.Node->MarkFaces(AKeepA, AInvertA, B.Node, CentreB, B.OpenMesh, B.Complemented, Result.Faces);
  MarkPieces(PA, B, Result, AKeepA, AInvertA, AReporter, FProgress, FNotified, MarkStep);
  B.Node->MarkFaces(AKeepB, AInvertB, A.Node, CentreA, A.OpenMesh, A.Complemented, Result.Faces);
  MarkPieces(PB, A, Result, AKeepB, AInvertB, AReporter, FProgress, FNotified, MarkStep);
  DeleteUntaken(PA);
  DeleteUntaken(PB);
  Finish(A, nullptr, B, nullptr, Result);
}

void PCSGOperations::Finish(PFaces &A, std::list<PFace *> *APieces, PFaces &B,
                            std::list<PFace *> *BPieces, PFaces &Result) {
  DoHouseKeeping(A.Faces);
  if (APieces != nullptr)
    DoHouseKeeping(*APieces);
  DoHouseKeeping(B.Faces);
  if (BPieces != nullptr)
    DoHouseKeeping(*BPieces);
  A.Faces.clear();
  A.Clear();
  B.Faces.clear();
  B.Clear();
  DoResetFaces(Result);
}

bool PCSGOperations::SplitFace(PFace *F, PFace *G, std::list<PFace *> &AWork, bool &ACut,
                               PProgressReporter &) {
  return SplitInto(F, G, AWork, ACut);
}

void PCSGOperations::DoSplitFaces(PFaces &A, std::list<PFace *> &APieces, PFaces &B,
                                  std::list<PFace *> &BPieces, PProgressReporter &AReporter) {
  SplitOperands(A, APieces, B, BPieces, AReporter, FProgress,
                [this, &AReporter] { Advance(SplitNotifyLimit, AReporter); });
}

void PCSGOperations::MarkFaces(std::list<PFace *> &APieces, PFaces &AOther, PFaces &Result,
                               bool AKeepInside, bool AInvert, PProgressReporter &AReporter) {
  MarkPieces(APieces, AOther, Result, AKeepInside, AInvert, AReporter, FProgress, FNotified,
             [this, &AReporter] { Advance(MarkNotifyLimit, AReporter); });
}

void PCSGOperations::DoHouseKeeping(std::list<PFace *> &AFaces) { DeleteUntaken(AFaces); }

void PCSGOperations::DoResetFaces(PFaces &Result) {
  for (auto It = Result.Faces.begin(); It != Result.Faces.end(); ++It) {
    RVL_CHECK_TEXT((*It)->Taken == true, "(*It)->Taken == true");
    (*It)->Taken = false;
    RVL_CHECK_TEXT((*It)->MarkedForRemoval == false, "(*It)->MarkedForRemoval == false");
  }
}

bool PCSGOperations::RhsInFrontOfLhs(PFace *lhs, PFace *rhs) {
  return (rhs->Centre - lhs->Centre) * lhs->Normal < 0.0;
}

} // namespace RVL
