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

#include <iterator>
#include <map>

namespace RVL {

namespace {

constexpr int SplitNotifyLimit = 3000;
constexpr int MarkNotifyLimit = 1000;

bool BoxesOverlap(const PFace *F, const PFace *G) {
  return F->MinX() <= G->MaxX() && G->MinX() <= F->MaxX() && F->MinY() <= G->MaxY() &&
         G->MinY() <= F->MaxY() && F->MinZ() <= G->MaxZ() && G->MinZ() <= F->MaxZ();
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

void PCSGOperations::Apply(Boolean_Operation AOperation, PFaces &Lhs, PFaces &Rhs,
                           PFaces &Result, PProgressReporter &AReporter) {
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

void PCSGOperations::Classify(PFaces &A, PFaces &B, PFaces &Result, bool AKeepA, bool AInvertA,
                              bool AKeepB, bool AInvertB, PProgressReporter &AReporter) {
  std::list<PFace *> PA, PB;
  DoSplitFaces(A, PA, B, PB, AReporter);
  const Vector3D CentreA = NodeCentre(*A.Node), CentreB = NodeCentre(*B.Node);
  A.Node->MarkFaces(AKeepA, AInvertA, B.Node, CentreB, B.OpenMesh, B.Complemented,
                    Result.Faces);
  MarkFaces(PA, B, Result, AKeepA, AInvertA, AReporter);
  B.Node->MarkFaces(AKeepB, AInvertB, A.Node, CentreA, A.OpenMesh, A.Complemented,
                    Result.Faces);
  MarkFaces(PB, A, Result, AKeepB, AInvertB, AReporter);
  Finish(A, &PA, B, &PB, Result);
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

void PCSGOperations::DoSplitFaces(PFaces &A, std::list<PFace *> &APieces, PFaces &B,
                                  std::list<PFace *> &BPieces, PProgressReporter &AReporter) {
  if (AReporter.Cancel())
    return;
  FProgress = 0;
  PIcosepNode::PCollisionMap Map;
  A.Node->LoadCollisionMap(Map, B.Node);
  std::list<PFace *> Work;
  // Splits the pieces in the work list by every candidate after Cursor, then keeps the pieces
  // that were not split again and deletes the others.
  const auto SplitPieces = [&](std::list<PFace *>::iterator Cursor, std::list<PFace *> &Candidates,
                               std::list<PFace *> &Pieces) {
    for (auto H = std::next(Cursor); H != Candidates.end(); ++H) {
      for (auto P = Work.begin(); P != Work.end(); ++P) {
        if (!(*P)->MarkedForRemoval) {
          bool Scratch = false;
          SplitFace(*P, *H, Work, Scratch, AReporter);
        }
        Advance(SplitNotifyLimit, AReporter);
      }
      Advance(SplitNotifyLimit, AReporter);
    }
    for (PFace *P : Work) {
      if (P->MarkedForRemoval)
        delete P;
      else
        Pieces.push_back(P);
    }
    Work.clear();
    Advance(SplitNotifyLimit, AReporter);
  };
  // The maps are ordered by address, which depends on the heap's history: the faces are visited
  // in their lists' order instead. The order of the cuts decides where the plane tolerance snaps
  // their ends, so the same operands must always be cut alike, or the pieces that one operation
  // keeps would not fit those that another keeps (a merge and an intersection of A and B make
  // up A and B only when both cut B along the same line).
  try {
    for (auto It = A.Faces.begin(); It != A.Faces.end() && !AReporter.Cancel(); ++It) {
      const auto Entry = Map.find(*It);
      if (Entry == Map.end())
        continue;
      PFace *MyFace = Entry->first;
      std::list<PFace *> &Candidates = Entry->second;
      RVL_CHECK_TEXT(MyFace->MarkedForRemoval == false, "MyFace->MarkedForRemoval == false");
      auto Cursor = Candidates.begin();
      while (Cursor != Candidates.end() && !AReporter.Cancel()) {
        PFace *G = *Cursor;
        bool Cut = false;
        if (!BoxesOverlap(MyFace, G)) {
          Cursor = Candidates.erase(Cursor);
          continue;
        }
        if (MyFace->MarkedForRemoval) {
          ++Cursor;
          continue;
        }
        if (SplitFace(MyFace, G, Work, Cut, AReporter))
          SplitPieces(Cursor, Candidates, APieces);
        // Only candidates that this face's plane cuts may cut it back.
        if (!Cut)
          Cursor = Candidates.erase(Cursor);
        else
          ++Cursor;
      }
    }
    PIcosepNode::PCollisionMap Mirror;
    for (auto It = A.Faces.begin(); It != A.Faces.end() && !AReporter.Cancel(); ++It) {
      const auto Entry = Map.find(*It);
      if (Entry == Map.end())
        continue;
      Advance(SplitNotifyLimit, AReporter);
      for (PFace *G : Entry->second)
        Mirror[G].push_back(Entry->first);
    }
    for (auto It = B.Faces.begin(); It != B.Faces.end() && !AReporter.Cancel(); ++It) {
      const auto Entry = Mirror.find(*It);
      if (Entry == Mirror.end())
        continue;
      PFace *G = Entry->first;
      std::list<PFace *> &Candidates = Entry->second;
      for (auto Cursor = Candidates.begin(); Cursor != Candidates.end(); ++Cursor) {
        if (!BoxesOverlap(G, *Cursor))
          continue;
        bool Scratch = false;
        if (!G->MarkedForRemoval && SplitFace(G, *Cursor, Work, Scratch, AReporter))
          SplitPieces(Cursor, Candidates, BPieces);
        Advance(SplitNotifyLimit, AReporter);
      }
    }
  } catch (...) {
    for (PFace *P : Work)
      delete P;
    throw;
  }
}

void PCSGOperations::MarkFaces(std::list<PFace *> &APieces, PFaces &AOther, PFaces &Result,
                               bool AKeepInside, bool AInvert, PProgressReporter &AReporter) {
  FProgress = 0;
  FNotified = false;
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
    Advance(MarkNotifyLimit, AReporter);
  }
  if (!FNotified)
    AReporter.NotifyProgress();
}

void PCSGOperations::DoHouseKeeping(std::list<PFace *> &AFaces) {
  for (PFace *&F : AFaces) {
    if (F != nullptr && !F->Taken) {
      delete F;
      F = nullptr;
    }
  }
}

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
