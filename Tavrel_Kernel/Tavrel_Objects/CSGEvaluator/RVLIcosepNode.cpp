#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLIcosepNode.h"

#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

namespace RVL {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The order a node's range still owes (PIcosepNode::FOrder).
constexpr std::uint8_t OrderNone = 0;
constexpr std::uint8_t OrderByLower = 1;
constexpr std::uint8_t OrderByUpper = 2;

// A face's bounds on one axis, read through its virtual box functions.
template <int Axis> double FaceMin(const PFace *F);
template <> double FaceMin<0>(const PFace *F) { return F->MinX(); }
template <> double FaceMin<1>(const PFace *F) { return F->MinY(); }
template <> double FaceMin<2>(const PFace *F) { return F->MinZ(); }
template <int Axis> double FaceMax(const PFace *F);
template <> double FaceMax<0>(const PFace *F) { return F->MaxX(); }
template <> double FaceMax<1>(const PFace *F) { return F->MaxY(); }
template <> double FaceMax<2>(const PFace *F) { return F->MaxZ(); }

// What a face's ray test adds to the crossing count.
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

// The tree (declared in the header) holds arrays of these two, so they cannot be file-local.
// A face's sort key, its number in the tree (which breaks ties, so that the order of a range
// never depends on the order it had before) and its place in the range.
struct PKeyedFace {
  double Key;
  std::uint32_t Id;
  std::uint32_t Position;
};

// A face's bounds and centre coordinate on one axis.
struct PAxisBox {
  double Lo;
  double Hi;
  double Centre;
};

// Copies of the faces' boxes and centres, by face number (the face's position in the owner's
// range when the tree was made), one array per axis so that a split reads only its own; the
// face number of each position of the vector from Base, moved with the pointers; the nodes below
// the owner, made in blocks and freed with the tree; and the scratch of the splits and sorts
// (neither ever starts another).
struct PIcosepTree {
  PIcosepTree(PIcosepNode::PIterator First, PIcosepNode::PIterator Last)
      : Base(First), Size(static_cast<std::size_t>(Last - First)), Ids(new std::uint32_t[Size]),
        Keys(new PKeyedFace[Size]), Groups(new std::uint8_t[Size]), MovedFaces(new PFace *[Size]),
        MovedIds(new std::uint32_t[Size]) {
    for (auto &A : Axes)
      A.reset(new PAxisBox[Size]);
    for (std::size_t i = 0; i < Size; ++i) {
      const PFace *F = First[static_cast<std::ptrdiff_t>(i)];
      Axes[0][i] = PAxisBox{F->MinX(), F->MaxX(), F->Centre[0]};
      Axes[1][i] = PAxisBox{F->MinY(), F->MaxY(), F->Centre[1]};
      Axes[2][i] = PAxisBox{F->MinZ(), F->MaxZ(), F->Centre[2]};
      Ids[i] = static_cast<std::uint32_t>(i);
    }
  }

  void *NewNode() {
    if (Used == Capacity) {
      Capacity = Blocks.empty() ? 16 : std::min<std::size_t>(2 * Capacity, 4096);
      Blocks.emplace_back(new PNodeStorage[Capacity]);
      Used = 0;
    }
    return &Blocks.back()[Used++];
  }

  std::uint32_t *IdsOf(PIcosepNode::PIterator First) { return Ids.get() + (First - Base); }

  // Moves the range's pointers and face numbers into the order of Keys.
  void Reorder(PIcosepNode::PIterator First, std::uint32_t n) {
    std::uint32_t *RangeIds = IdsOf(First);
    for (std::uint32_t k = 0; k < n; ++k) {
      MovedFaces[k] = First[Keys[k].Position];
      MovedIds[k] = Keys[k].Id;
    }
    std::copy(MovedFaces.get(), MovedFaces.get() + n, First);
    std::copy(MovedIds.get(), MovedIds.get() + n, RangeIds);
  }

  struct alignas(PIcosepNode) PNodeStorage {
    unsigned char Bytes[sizeof(PIcosepNode)];
  };

  PIcosepNode::PIterator Base;
  std::size_t Size;
  std::unique_ptr<PAxisBox[]> Axes[3];
  std::unique_ptr<std::uint32_t[]> Ids;
  std::vector<std::unique_ptr<PNodeStorage[]>> Blocks;
  std::size_t Used = 0;
  std::size_t Capacity = 0;
  std::unique_ptr<PKeyedFace[]> Keys;
  std::unique_ptr<std::uint8_t[]> Groups;
  std::unique_ptr<PFace *[]> MovedFaces;
  std::unique_ptr<std::uint32_t[]> MovedIds;

  // A ray as plain numbers, read once for all the boxes it is tested against.
  struct PRay {
    double O[3];
    double D[3];
  };

  // Whether the ray meets the node's box: the test of CheckHit.
  static bool HitsBox(PIcosepNode &Node, const PRay &Ray) {
    double Lo[3], Hi[3];
    if (Node.FXInitialized && Node.FYInitialized && Node.FZInitialized) {
      Lo[0] = Node.FMinX;
      Lo[1] = Node.FMinY;
      Lo[2] = Node.FMinZ;
      Hi[0] = Node.FMaxX;
      Hi[1] = Node.FMaxY;
      Hi[2] = Node.FMaxZ;
    } else {
      Node.GetBox(Lo, Hi);
    }
    const double *O = Ray.O, *D = Ray.D;
    // The slab whose plane the ray reaches last; an axis on which the origin lies within the box
    // offers no plane. A ray that starts beyond a slab and runs away from it misses the box.
    double T[3];
    bool Inside = true;
    for (int i = 0; i < 3; ++i) {
      double Candidate;
      if (O[i] < Lo[i]) {
        if (D[i] < 0.0 || (D[i] > 0.0 && O[i] > Hi[i]))
          return false;
        Candidate = Lo[i];
      } else if (O[i] > Hi[i]) {
        if (D[i] > 0.0)
          return false;
        Candidate = Hi[i];
      } else {
        T[i] = -1.0;
        continue;
      }
      Inside = false;
      T[i] = D[i] != 0.0 ? (Candidate - O[i]) / D[i] : -1.0;
    }
    if (Inside)
      return true;
    int W = 0;
    if (T[1] > T[W])
      W = 1;
    if (T[2] > T[W])
      W = 2;
    if (T[W] < 0.0)
      return false;
    for (int i = 0; i < 3; ++i) {
      if (i == W)
        continue;
      const double P = O[i] + T[W] * D[i];
      if (P < Lo[i] || P > Hi[i])
        return false;
    }
    return true;
  }

  // SumRayIntersections below a node whose box the ray meets.
  static int SumHit(PIcosepNode &Node, const PRay &Ray, const Vector3D &AOrigin,
                    const Vector3D &ADirection) {
    if (!Node.FChildrenInitialized)
      Node.InitializeChildren();
    int Sum = 0;
    if (Node.FLeft == nullptr && Node.FCenter == nullptr && Node.FRight == nullptr) {
      for (auto It = Node.FFirst; It != Node.FLast; ++It)
        Sum += RayValue((*It)->CheckRayIntersection(AOrigin, ADirection));
      return Sum;
    }
    if (Node.FLeft != nullptr && HitsBox(*Node.FLeft, Ray))
      Sum += SumHit(*Node.FLeft, Ray, AOrigin, ADirection);
    if (Node.FCenter != nullptr && HitsBox(*Node.FCenter, Ray))
      Sum += SumHit(*Node.FCenter, Ray, AOrigin, ADirection);
    if (Node.FRight != nullptr && HitsBox(*Node.FRight, Ray))
      Sum += SumHit(*Node.FRight, Ray, AOrigin, ADirection);
    return Sum;
  }
};

namespace {

// The three-way split of one range on one axis: the node's bounds on the axis and the limits of
// the three groups.
struct PSplitResult {
  double Min, Max;
  PIcosepNode::PIterator P2, P1;
};

// Moves the faces of the range into their groups (left, centre, right), each group keeping the
// range's order. Sorting the groups is left to the children (see Order).
template <int Axis>
PSplitResult SplitRange(PIcosepNode::PIterator First, PIcosepNode::PIterator Last,
                        PIcosepTree &Tree) {
  const auto n = static_cast<std::uint32_t>(Last - First);
  std::uint32_t *Ids = Tree.IdsOf(First);
  const PAxisBox *Box = Tree.Axes[Axis].get();
  // The mean is summed in the order the range is stored in, sorted or not: the same operands
  // reach every split in the same way, so they are always split alike.
  double Sum = 0.0;
  for (std::uint32_t i = 0; i < n; ++i)
    Sum += Box[Ids[i]].Centre;
  const double m = Sum / static_cast<double>(n);
  PSplitResult Result;
  Result.Min = Infinity;
  Result.Max = -Infinity;
  std::uint32_t Sizes[3] = {0, 0, 0};
  std::uint8_t *Groups = Tree.Groups.get();
  for (std::uint32_t i = 0; i < n; ++i) {
    const PAxisBox &b = Box[Ids[i]];
    // What fmin gives on this machine (the minimum, the first one of equals, never a NaN of
    // b.Lo), without the call.
    Result.Min = (Result.Min < b.Lo || b.Lo != b.Lo) ? Result.Min : b.Lo;
    if (b.Hi >= Result.Max)
      Result.Max = b.Hi;
    // Wholly at or above the mean goes right, wholly at or below it left, across it to the
    // centre. A bound that compares with nothing counts as below the mean.
    const std::uint8_t g = b.Lo >= m ? 2 : (b.Hi > m ? 1 : 0);
    Groups[i] = g;
    ++Sizes[g];
  }
  std::uint32_t Next[3] = {0, Sizes[0], Sizes[0] + Sizes[1]};
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t k = Next[Groups[i]]++;
    Tree.MovedFaces[k] = First[i];
    Tree.MovedIds[k] = Ids[i];
  }
  std::copy(Tree.MovedFaces.get(), Tree.MovedFaces.get() + n, First);
  std::copy(Tree.MovedIds.get(), Tree.MovedIds.get() + n, Ids);
  Result.P2 = First + Sizes[0];
  Result.P1 = First + (Sizes[0] + Sizes[1]);
  return Result;
}

} // namespace

PIcosepNode::PIcosepNode(PIcosepNode *AParent, PPlane APlane, PIterator AFirst, PIterator ALast,
                         int AFailedSplits)
    : FXInitialized(false), FYInitialized(false), FZInitialized(false), FChildrenInitialized(false),
      FInterferenceFree(true), FMaxX(-Infinity), FMinX(Infinity), FMaxY(-Infinity), FMinY(Infinity),
      FMaxZ(-Infinity), FMinZ(Infinity), FParent(AParent), FLeft(nullptr), FCenter(nullptr),
      FRight(nullptr), FFirst(AFirst), FLast(ALast), FPlane(APlane), FFailedSplits(AFailedSplits),
      FTree(nullptr), FOwnsTree(false), FOrder(0) {
  RVL_CHECK(AParent != this);
  RVL_CHECK(FFirst != FLast);
}

PIcosepNode::~PIcosepNode() {
  // The children live in the tree's blocks: they end here and their memory goes with the tree.
  for (PIcosepNode *Child : {FLeft, FCenter, FRight})
    if (Child != nullptr)
      Child->~PIcosepNode();
  if (FOwnsTree)
    delete FTree;
}

void PIcosepNode::FaceBox(int i, double *ALo, double *AHi) const {
  if (FTree == nullptr) {
    const PFace *F = *(FFirst + i);
    ALo[0] = F->MinX();
    ALo[1] = F->MinY();
    ALo[2] = F->MinZ();
    AHi[0] = F->MaxX();
    AHi[1] = F->MaxY();
    AHi[2] = F->MaxZ();
    return;
  }
  const std::uint32_t Id = FTree->Ids[static_cast<std::size_t>((FFirst - FTree->Base) + i)];
  for (int a = 0; a < 3; ++a) {
    ALo[a] = FTree->Axes[a][Id].Lo;
    AHi[a] = FTree->Axes[a][Id].Hi;
  }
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
  if (FTree == nullptr) {
    FTree = new PIcosepTree(FFirst, FLast);
    FOwnsTree = true;
  }
  const PSplitResult R = SplitRange<Axis>(FFirst, FLast, *FTree);
  const PPlane ChildPlane = static_cast<PPlane>((Axis + 1) % 3);
  const auto Make = [&](PIterator A, PIterator B, std::uint8_t AOrder) {
    const int Failed = (A == FFirst && B == FLast) ? FFailedSplits + 1 : 0;
    auto *Child = new (FTree->NewNode()) PIcosepNode(this, ChildPlane, A, B, Failed);
    Child->FTree = FTree;
    Child->FOrder = AOrder;
    return Child;
  };
  // The range's own order is now that of its children.
  FOrder = OrderNone;
  if (R.P1 != FLast)
    FRight = Make(R.P1, FLast, OrderByLower);
  if (R.P2 != FFirst)
    FLeft = Make(FFirst, R.P2, OrderByUpper);
  if (R.P1 != R.P2)
    FCenter = Make(R.P2, R.P1, OrderByUpper);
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
  // Sorting an unsorted range gives the order it would have had since the split that made it.
  return const_cast<PIcosepNode *>(this)->OrderedFace(i);
}

PFace *PIcosepNode::OrderedFace(int i) {
  const PIterator Position = FFirst + i;
  PIcosepNode *Node = this;
  for (;;) {
    PIcosepNode *Holder = nullptr;
    for (PIcosepNode *Child : {Node->FLeft, Node->FCenter, Node->FRight})
      if (Child != nullptr && Child->FFirst <= Position && Position < Child->FLast)
        Holder = Child;
    if (Holder == nullptr)
      break;
    Node = Holder;
  }
  Node->Order();
  return *Position;
}

void PIcosepNode::Order() {
  if (FOrder == OrderNone)
    return;
  RVL_CHECK(FParent != nullptr && FTree != nullptr);
  const auto n = static_cast<std::uint32_t>(Count());
  const std::uint32_t *Ids = FTree->IdsOf(FFirst);
  const PAxisBox *Box = FTree->Axes[FParent->FPlane].get();
  PKeyedFace *Keys = FTree->Keys.get();
  const bool ByLower = FOrder == OrderByLower;
  for (std::uint32_t i = 0; i < n; ++i) {
    const PAxisBox &b = Box[Ids[i]];
    Keys[i] = PKeyedFace{ByLower ? b.Lo : b.Hi, Ids[i], i};
  }
  std::sort(Keys, Keys + n, [](const PKeyedFace &a, const PKeyedFace &b) {
    return a.Key < b.Key || (!(b.Key < a.Key) && a.Id < b.Id);
  });
  FTree->Reorder(FFirst, n);
  FOrder = OrderNone;
}

void PIcosepNode::OrderSubtree() {
  if (FLeft == nullptr && FCenter == nullptr && FRight == nullptr) {
    Order();
    return;
  }
  for (PIcosepNode *Child : {FLeft, FCenter, FRight})
    if (Child != nullptr)
      Child->OrderSubtree();
}

void PIcosepNode::GetFaces(std::list<PFace *> &AFaces) {
  RVL_CHECK(FFirst != FLast);
  RVL_CHECK(ChildCount() == 0);
  Order();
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
  } else if (FTree != nullptr) {
    RVL_CHECK(FFirst != FLast);
    const std::uint32_t *Ids = FTree->Ids.get() + (FFirst - FTree->Base);
    const PAxisBox *Box = FTree->Axes[Axis].get();
    Lo = Box[Ids[0]].Lo;
    Hi = Box[Ids[0]].Hi;
    for (int i = 1; i < Count(); ++i) {
      Lo = std::min(Lo, Box[Ids[i]].Lo);
      Hi = std::max(Hi, Box[Ids[i]].Hi);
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
  for (PIcosepNode *Node = this; Node != nullptr && Node->FInterferenceFree; Node = Node->FParent)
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
  if (FXInitialized && FYInitialized && FZInitialized && rhs->FXInitialized && rhs->FYInitialized &&
      rhs->FZInitialized) {
    // Every bound is known: the order of the axes changes nothing.
    return !(FMaxX < rhs->FMinX || FMinX > rhs->FMaxX || FMaxY < rhs->FMinY || FMinY > rhs->FMaxY ||
             FMaxZ < rhs->FMinZ || FMinZ > rhs->FMaxZ);
  }
  for (int k = 0; k < 3; ++k) {
    const int Axis = (FPlane + k) % 3;
    if (Max(Axis) < rhs->Min(Axis) || Min(Axis) > rhs->Max(Axis))
      return false;
  }
  return true;
}

std::uint32_t PIcosepNode::FaceNumber(int i) const {
  // Without a tree the node is a root that never split, whose range is still the list's order.
  if (FTree == nullptr)
    return static_cast<std::uint32_t>(i);
  return FTree->Ids[static_cast<std::size_t>((FFirst - FTree->Base) + i)];
}

template <class TLeaves> void PIcosepNode::Collide(TLeaves &ALeaves, PIcosepNode *CollisionNode) {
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
            K->Collide(ALeaves, M);
    return;
  }
  if (Mine) {
    for (PIcosepNode *K : {FLeft, FCenter, FRight})
      if (K != nullptr)
        K->Collide(ALeaves, CollisionNode);
    return;
  }
  if (Theirs) {
    for (PIcosepNode *M : {CollisionNode->FLeft, CollisionNode->FCenter, CollisionNode->FRight})
      if (M != nullptr)
        Collide(ALeaves, M);
    return;
  }
  // Two leaves: compare the face boxes. A face gets its key even when nothing overlaps it.
  Order();
  CollisionNode->Order();
  const int MyCount = Count(), TheirCount = CollisionNode->Count();
  for (int i = 0; i < MyCount; ++i) {
    ALeaves.Key(*this, i);
    double FLo[3], FHi[3];
    FaceBox(i, FLo, FHi);
    for (int j = 0; j < TheirCount; ++j) {
      double GLo[3], GHi[3];
      CollisionNode->FaceBox(j, GLo, GHi);
      if (!(FHi[0] < GLo[0]) && !(FLo[0] > GHi[0]) && !(FHi[1] < GLo[1]) && !(FLo[1] > GHi[1]) &&
          !(FHi[2] < GLo[2]) && !(FLo[2] > GHi[2]))
        ALeaves.Pair(*CollisionNode, j);
    }
  }
}

void PIcosepNode::LoadCollisionMap(PCollisionMap &ACollisionMap, PIcosepNode *CollisionNode) {
  struct PMapLeaves {
    PCollisionMap &Map;
    std::list<PFace *> *Candidates;
    void Key(PIcosepNode &Node, int i) { Candidates = &Map[Node.FFirst[i]]; }
    void Pair(PIcosepNode &Node, int j) { Candidates->push_back(Node.FFirst[j]); }
  } Leaves{ACollisionMap, nullptr};
  Collide(Leaves, CollisionNode);
}

void PIcosepNode::LoadCollisionPairs(PCollisionPairs &APairs, PIcosepNode *CollisionNode) {
  struct PPairLeaves {
    PCollisionPairs &Pairs;
    std::uint32_t Current;
    void Key(PIcosepNode &Node, int i) {
      Current = Node.FaceNumber(i);
      if (Current >= Pairs.Keys.size())
        Pairs.Keys.resize(Current + 1, nullptr);
      Pairs.Keys[Current] = Node.FFirst[i];
    }
    void Pair(PIcosepNode &Node, int j) {
      Pairs.Pairs.push_back(PCollisionPair{Current, Node.FaceNumber(j), Node.FFirst[j]});
    }
  } Leaves{APairs, 0};
  Collide(Leaves, CollisionNode);
}

bool PIcosepNode::CheckHit(const Vector3D &AOrigin, const Vector3D &ADirection) {
  const PIcosepTree::PRay Ray{{AOrigin[0], AOrigin[1], AOrigin[2]},
                              {ADirection[0], ADirection[1], ADirection[2]}};
  return PIcosepTree::HitsBox(*this, Ray);
}

int PIcosepNode::SumRayIntersections(const Vector3D &AOrigin, const Vector3D &ADirection) {
  const PIcosepTree::PRay Ray{{AOrigin[0], AOrigin[1], AOrigin[2]},
                              {ADirection[0], ADirection[1], ADirection[2]}};
  if (!PIcosepTree::HitsBox(*this, Ray))
    return 0;
  return PIcosepTree::SumHit(*this, Ray, AOrigin, ADirection);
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

void PIcosepNode::MarkFaces(bool AInside, bool AInvert, PIcosepNode *AOther, const Vector3D &APoint,
                            bool AAimAtFaces, bool AOtherComplemented,
                            std::list<PFace *> &AResult) {
  const auto Accept = [&](PFace *F) {
    AResult.push_back(F);
    F->Taken = true;
    if (AInvert)
      F->InvertNormal();
  };
  if (FInterferenceFree) {
    // Nothing of the other mesh came near: one ray decides for the whole subtree.
    OrderSubtree();
    const bool Inside = Accepts(*FFirst, AInside, AOther, APoint, AAimAtFaces, AOtherComplemented);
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
  Order();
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
