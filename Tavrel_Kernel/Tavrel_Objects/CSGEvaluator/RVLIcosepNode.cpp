#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLIcosepNode.h"

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RVL {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

template <int Axis> double FaceMin(const PFace *F);
template <> double FaceMin<0>(const PFace *F) { return F->MinX(); }
template <> double FaceMin<1>(const PFace *F) { return F->MinY(); }
template <> double FaceMin<2>(const PFace *F) { return F->MinZ(); }
template <int Axis> double FaceMax(const PFace *F);
template <> double FaceMax<0>(const PFace *F) { return F->MaxX(); }
template <> double FaceMax<1>(const PFace *F) { return F->MaxY(); }
template <> double FaceMax<2>(const PFace *F) { return F->MaxZ(); }

// A face with the bounds of one axis read once, so that sorting calls no virtual function.
struct PKeyedFace {
  double Min;
  double Max;
  PFace *Face;
};

// The three-way split of one range on one axis: the node's bounds on the axis and the limits of
// the three groups. Fills the range in its new order.
struct PSplitResult {
  double Min, Max;
  PIcosepNode::PIterator P2, P1;
};

template <int Axis>
PSplitResult SplitRange(PIcosepNode::PIterator First, PIcosepNode::PIterator Last) {
  const auto n = Last - First;
  // One scratch buffer for every split of the thread: a split never starts another.
  thread_local std::vector<PKeyedFace> Keys;
  Keys.clear();
  Keys.reserve(static_cast<std::size_t>(n));
  double Sum = 0.0;
  for (auto It = First; It != Last; ++It) {
    Keys.push_back(PKeyedFace{FaceMin<Axis>(*It), FaceMax<Axis>(*It), *It});
    Sum += (*It)->Centre[Axis];
  }
  const double m = Sum / static_cast<double>(n);
  PSplitResult Result;
  Result.Min = Infinity;
  for (const PKeyedFace &k : Keys)
    Result.Min = std::fmin(Result.Min, k.Min);
  // The range sorted by the lower bound puts the faces that start at or above the mean (the right
  // group) last: partitioning first sorts the two parts apart, the lower one by its upper bound as
  // it ends up anyway. A bound that compares with nothing counts as below the mean.
  auto K1 = std::partition(Keys.begin(), Keys.end(),
                           [m](const PKeyedFace &k) { return !(k.Min >= m); });
  std::sort(K1, Keys.end(),
            [](const PKeyedFace &a, const PKeyedFace &b) { return a.Min < b.Min; });
  double S = -Infinity;
  if (K1 != Keys.end()) {
    auto It1 = std::max_element(K1, Keys.end(), [](const PKeyedFace &a, const PKeyedFace &b) {
      return a.Max < b.Max;
    });
    RVL_CHECK(It1 != Keys.end());
    S = It1->Max;
  }
  auto K2 = Keys.begin();
  if (K1 == Keys.begin()) {
    Result.Max = S;
  } else {
    std::sort(Keys.begin(), K1,
              [](const PKeyedFace &a, const PKeyedFace &b) { return a.Max < b.Max; });
    const double LowerMax = (K1 - 1)->Max;
    Result.Max = LowerMax >= S ? LowerMax : S;
    K2 = std::partition_point(Keys.begin(), K1,
                              [m](const PKeyedFace &k) { return !(k.Max > m); });
  }
  auto Out = First;
  for (const PKeyedFace &k : Keys)
    *Out++ = k.Face;
  Result.P2 = First + (K2 - Keys.begin());
  Result.P1 = First + (K1 - Keys.begin());
  return Result;
}

int RayValue(int Result) {
  switch (Result) {
  case PFace::riNone:
  case PFace::riAborted:
    return 0;
  case PFace::riFrontHit:
    return -1;
  case PFace::riBackHit:
    return 1;
  default:
    RVL_UNREACHABLE();
  }
}

} // namespace

PIcosepNode::PIcosepNode(PIcosepNode *AParent, PPlane APlane, PIterator AFirst, PIterator ALast,
                         int AFailedSplits)
    : FXInitialized(false), FYInitialized(false), FZInitialized(false),
      FChildrenInitialized(false), FInterferenceFree(true), FMaxX(-Infinity), FMinX(Infinity),
      FMaxY(-Infinity), FMinY(Infinity), FMaxZ(-Infinity), FMinZ(Infinity), FParent(AParent),
      FLeft(nullptr), FCenter(nullptr), FRight(nullptr), FFirst(AFirst), FLast(ALast),
      FPlane(APlane), FFailedSplits(AFailedSplits) {
  RVL_CHECK(AParent != this);
  RVL_CHECK(FFirst != FLast);
}

PIcosepNode::~PIcosepNode() {
  delete FLeft;
  delete FCenter;
  delete FRight;
}

void PIcosepNode::InitializeChildren() {
  RVL_CHECK(FFirst != FLast);
  if (FChildrenInitialized)
    return;
  if (Count() <= 2 || FFailedSplits >= 3) {
    FChildrenInitialized = true;
    return;
  }
  switch (FPlane) {
  case plX:
    Split<0>();
    break;
  case plY:
    Split<1>();
    break;
  case plZ:
    Split<2>();
    break;
  default:
    RVL_UNREACHABLE();
  }
  FChildrenInitialized = true;
}

template <int Axis> void PIcosepNode::Split() {
  const PSplitResult R = SplitRange<Axis>(FFirst, FLast);
  const PPlane ChildPlane = static_cast<PPlane>((Axis + 1) % 3);
  const auto Make = [&](PIterator A, PIterator B) {
    const int Failed = (A == FFirst && B == FLast) ? FFailedSplits + 1 : 0;
    return new PIcosepNode(this, ChildPlane, A, B, Failed);
  };
  if (R.P1 != FLast)
    FRight = Make(R.P1, FLast);
  if (R.P2 != FFirst)
    FLeft = Make(FFirst, R.P2);
  if (R.P1 != R.P2)
    FCenter = Make(R.P2, R.P1);
  double *Bounds[3][2] = {{&FMinX, &FMaxX}, {&FMinY, &FMaxY}, {&FMinZ, &FMaxZ}};
  bool *Cached[3] = {&FXInitialized, &FYInitialized, &FZInitialized};
  *Bounds[Axis][0] = R.Min;
  *Bounds[Axis][1] = R.Max;
  *Cached[Axis] = true;
}

PIcosepNode *PIcosepNode::Left() {
  InitializeChildren();
  return FLeft;
}

PIcosepNode *PIcosepNode::Center() {
  InitializeChildren();
  return FCenter;
}

PIcosepNode *PIcosepNode::Right() {
  InitializeChildren();
  return FRight;
}

int PIcosepNode::ChildCount() {
  InitializeChildren();
  return (FLeft != nullptr) + (FCenter != nullptr) + (FRight != nullptr);
}

PFace *PIcosepNode::Face(int i) const {
  RVL_CHECK(i >= 0);
  RVL_CHECK(i < Count());
  return *(FFirst + i);
}

void PIcosepNode::GetFaces(std::list<PFace *> &AFaces) {
  RVL_CHECK(FFirst != FLast);
  RVL_CHECK(ChildCount() == 0);
  AFaces.insert(AFaces.end(), FFirst, FLast);
}

template <int Axis> void PIcosepNode::InitAxis() {
  bool *Cached[3] = {&FXInitialized, &FYInitialized, &FZInitialized};
  double *Bounds[3][2] = {{&FMinX, &FMaxX}, {&FMinY, &FMaxY}, {&FMinZ, &FMaxZ}};
  if (*Cached[Axis])
    return;
  if (!FChildrenInitialized) {
    InitializeChildren();
    if (*Cached[Axis])
      return;
  }
  double &Lo = *Bounds[Axis][0];
  double &Hi = *Bounds[Axis][1];
  if (FLeft != nullptr || FCenter != nullptr || FRight != nullptr) {
    for (PIcosepNode *Child : {FLeft, FCenter, FRight}) {
      if (Child == nullptr)
        continue;
      const double ChildMax = Child->Max(Axis);
      if (ChildMax > Hi)
        Hi = ChildMax;
      const double ChildMin = Child->Min(Axis);
      if (ChildMin < Lo)
        Lo = ChildMin;
    }
  } else {
    auto It = FFirst;
    RVL_CHECK(It != FLast);
    Lo = FaceMin<Axis>(*It);
    Hi = FaceMax<Axis>(*It);
    for (++It; It != FLast; ++It) {
      Lo = std::min(Lo, FaceMin<Axis>(*It));
      Hi = std::max(Hi, FaceMax<Axis>(*It));
    }
  }
  *Cached[Axis] = true;
}

void PIcosepNode::InitX() { InitAxis<0>(); }
void PIcosepNode::InitY() { InitAxis<1>(); }
void PIcosepNode::InitZ() { InitAxis<2>(); }

double PIcosepNode::MaxX() {
  if (!FXInitialized)
    InitX();
  return FMaxX;
}
double PIcosepNode::MinX() {
  if (!FXInitialized)
    InitX();
  return FMinX;
}
double PIcosepNode::MaxY() {
  if (!FYInitialized)
    InitY();
  return FMaxY;
}
double PIcosepNode::MinY() {
  if (!FYInitialized)
    InitY();
  return FMinY;
}
double PIcosepNode::MaxZ() {
  if (!FZInitialized)
    InitZ();
  return FMaxZ;
}
double PIcosepNode::MinZ() {
  if (!FZInitialized)
    InitZ();
  return FMinZ;
}

double PIcosepNode::Max(int AAxis) {
  switch (AAxis) {
  case 0:
    return MaxX();
  case 1:
    return MaxY();
  case 2:
    return MaxZ();
  default:
    RVL_UNREACHABLE();
  }
}

double PIcosepNode::Min(int AAxis) {
  switch (AAxis) {
  case 0:
    return MinX();
  case 1:
    return MinY();
  case 2:
    return MinZ();
  default:
    RVL_UNREACHABLE();
  }
}

void PIcosepNode::SetInterference() {
  for (PIcosepNode *Node = this; Node != nullptr && Node->FInterferenceFree;
       Node = Node->FParent)
    Node->FInterferenceFree = false;
}

void PIcosepNode::GetBox(double *ALo, double *AHi) {
  if (!FXInitialized)
    InitX();
  if (!FYInitialized)
    InitY();
  if (!FZInitialized)
    InitZ();
  ALo[0] = FMinX;
  ALo[1] = FMinY;
  ALo[2] = FMinZ;
  AHi[0] = FMaxX;
  AHi[1] = FMaxY;
  AHi[2] = FMaxZ;
}

bool PIcosepNode::CanCollide(PIcosepNode *rhs) {
  RVL_CHECK(rhs != nullptr);
  if (FPlane > plZ)
    RVL_UNREACHABLE();
  for (int k = 0; k < 3; ++k) {
    const int Axis = (FPlane + k) % 3;
    if (Max(Axis) < rhs->Min(Axis) || Min(Axis) > rhs->Max(Axis))
      return false;
  }
  return true;
}

void PIcosepNode::LoadCollisionMap(PCollisionMap &ACollisionMap, PIcosepNode *CollisionNode) {
  RVL_CHECK(CollisionNode != nullptr);
  if (!CanCollide(CollisionNode))
    return;
  SetInterference();
  CollisionNode->SetInterference();
  const bool Mine = ChildCount() > 0;
  const bool Theirs = CollisionNode->ChildCount() > 0;
  if (Mine && Theirs) {
    for (PIcosepNode *K : {FLeft, FCenter, FRight})
      if (K != nullptr)
        for (PIcosepNode *M : {CollisionNode->FLeft, CollisionNode->FCenter, CollisionNode->FRight})
          if (M != nullptr)
            K->LoadCollisionMap(ACollisionMap, M);
    return;
  }
  if (Mine) {
    for (PIcosepNode *K : {FLeft, FCenter, FRight})
      if (K != nullptr)
        K->LoadCollisionMap(ACollisionMap, CollisionNode);
    return;
  }
  if (Theirs) {
    for (PIcosepNode *M : {CollisionNode->FLeft, CollisionNode->FCenter, CollisionNode->FRight})
      if (M != nullptr)
        LoadCollisionMap(ACollisionMap, M);
    return;
  }
  // Two leaves: compare the face boxes. A face gets its key even when nothing overlaps it.
  std::list<PFace *> L;
  CollisionNode->GetFaces(L);
  for (auto It = FFirst; It != FLast; ++It) {
    PFace *F = *It;
    std::list<PFace *> &Candidates = ACollisionMap[F];
    const double FMaxX_ = F->MaxX(), FMinX_ = F->MinX(), FMaxY_ = F->MaxY(),
                 FMinY_ = F->MinY(), FMaxZ_ = F->MaxZ(), FMinZ_ = F->MinZ();
    for (PFace *G : L)
      if (!(FMaxX_ < G->MinX()) && !(FMinX_ > G->MaxX()) && !(FMaxY_ < G->MinY()) &&
          !(FMinY_ > G->MaxY()) && !(FMaxZ_ < G->MinZ()) && !(FMinZ_ > G->MaxZ()))
        Candidates.push_back(G);
  }
}

bool PIcosepNode::CheckHit(const Vector3D &AOrigin, const Vector3D &ADirection) {
  double Lo[3], Hi[3];
  GetBox(Lo, Hi);
  for (int i = 0; i < 3; ++i) {
    if (ADirection[i] > 0.0 && AOrigin[i] > Hi[i])
      return false;
    if (ADirection[i] < 0.0 && AOrigin[i] < Lo[i])
      return false;
  }
  bool Inside = true;
  bool Middle[3];
  double Candidate[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    Middle[i] = false;
    if (AOrigin[i] < Lo[i]) {
      Candidate[i] = Lo[i];
      Inside = false;
    } else if (AOrigin[i] > Hi[i]) {
      Candidate[i] = Hi[i];
      Inside = false;
    } else {
      Middle[i] = true;
    }
  }
  if (Inside)
    return true;
  double T[3];
  for (int i = 0; i < 3; ++i)
    T[i] = (!Middle[i] && ADirection[i] != 0.0) ? (Candidate[i] - AOrigin[i]) / ADirection[i]
                                                 : -1.0;
  int W = 0;
  for (int i = 1; i < 3; ++i)
    if (T[i] > T[W])
      W = i;
  if (T[W] < 0.0)
    return false;
  for (int i = 0; i < 3; ++i) {
    if (i == W)
      continue;
    const double P = AOrigin[i] + T[W] * ADirection[i];
    if (P < Lo[i] || P > Hi[i])
      return false;
  }
  return true;
}

int PIcosepNode::SumRayIntersections(const Vector3D &AOrigin, const Vector3D &ADirection) {
  if (!CheckHit(AOrigin, ADirection))
    return 0;
  if (ChildCount() > 0) {
    int Sum = 0;
    for (PIcosepNode *Child : {FLeft, FCenter, FRight})
      if (Child != nullptr)
        Sum += Child->SumRayIntersections(AOrigin, ADirection);
    return Sum;
  }
  int Sum = 0;
  for (auto It = FFirst; It != FLast; ++It)
    Sum += RayValue((*It)->CheckRayIntersection(AOrigin, ADirection));
  return Sum;
}

bool PIcosepNode::Accepts(PFace *F, bool AInside, PIcosepNode *AOther, const Vector3D &APoint,
                          bool AAimAtFaces, bool AOtherComplemented) {
  Vector3D D;
  if (AAimAtFaces) {
    // A half-space mesh encloses nothing: aim at one of its faces, which the ray must then hit.
    bool Found = false;
    for (int i = 0; i < AOther->Count() && !Found; ++i) {
      PFace *G = AOther->Face(i);
      D = G->Centre - F->Centre;
      if (D.SqrLength() > 0.00001) {
        D.Normalize();
        if (std::fabs(G->Normal * D) > 0.00001) {
          Found = true;
          const int Result = G->CheckRayIntersection(F->Centre, D);
          RVL_CHECK(Result != PFace::riAborted);
          RVL_CHECK(Result != PFace::riNone);
        }
      }
    }
  } else {
    D = F->Normal;
    D.Normalize();
    if ((APoint - F->Centre) * D > 0.0)
      D = -D;
  }
  const int s = AOther->SumRayIntersections(F->Centre, D) + (AOtherComplemented ? 1 : 0);
  return AInside ? s > 0 : s <= 0;
}

void PIcosepNode::MarkFaces(bool AInside, bool AInvert, PIcosepNode *AOther,
                            const Vector3D &APoint, bool AAimAtFaces, bool AOtherComplemented,
                            std::list<PFace *> &AResult) {
  const auto Accept = [&](PFace *F) {
    AResult.push_back(F);
    F->Taken = true;
    if (AInvert)
      F->InvertNormal();
  };
  if (FInterferenceFree) {
    // Nothing of the other mesh came near: one ray decides for the whole subtree.
    const bool Inside = Accepts(Face(0), AInside, AOther, APoint, AAimAtFaces, AOtherComplemented);
    for (auto It = FFirst; It != FLast; ++It) {
      if (Inside && !(*It)->MarkedForRemoval)
        Accept(*It);
      else
        (*It)->Taken = false;
    }
    return;
  }
  if (ChildCount() > 0) {
    for (PIcosepNode *Child : {FLeft, FCenter, FRight})
      if (Child != nullptr)
        Child->MarkFaces(AInside, AInvert, AOther, APoint, AAimAtFaces, AOtherComplemented,
                         AResult);
    return;
  }
  for (auto It = FFirst; It != FLast; ++It) {
    PFace *F = *It;
    if (!F->MarkedForRemoval &&
        Accepts(F, AInside, AOther, APoint, AAimAtFaces, AOtherComplemented))
      Accept(F);
    else
      F->Taken = false;
  }
}

} // namespace RVL
