#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace RVL {

class PFace;
class Vector3D;
// What the nodes of one tree share; private to the tree.
struct PIcosepTree;

// A node of the three-way subdivision tree over the faces of one mesh. A node covers a range of
// its face list's vector of face pointers and splits it on one axis (x, y, z cycling by level)
// into faces wholly below the mean of their centres (left), wholly at or above it (right) and
// straddling it (centre). Children and bounds are built on first use and cached; the tree only
// reorders pointers inside its ranges, so the vector must not change while the tree exists.
//
// Across two meshes the tree finds the face pairs whose boxes overlap (LoadCollisionMap), counts
// signed ray crossings (SumRayIntersections) and keeps the faces that lie inside or outside the
// other mesh (MarkFaces), classifying whole subtrees that came near nothing of the other mesh
// with one ray.
//
// A tree keeps a copy of each face's box and centre, found through a face number moved along with
// the pointers by every split, and its nodes in blocks of its own: the splits read no face and
// ask the heap for no node.
class TAVREL3D_KERNEL_API PIcosepNode {
public:
  enum PPlane : std::uint8_t { plX = 0, plY = 1, plZ = 2 };
  using PIterator = std::vector<PFace *>::iterator;
  using PCollisionMap = std::map<PFace *, std::list<PFace *>>;
  // The pairs of a collision map as plain arrays, for the face splitting, which asks for every
  // face's candidates once and needs neither the map's lookups nor its allocations. A face's
  // number is its place in the face list when the tree was made.
  struct PCollisionPair {
    std::uint32_t Key;   // number of the face of this tree
    std::uint32_t Other; // number of the face of the other tree
    PFace *OtherFace;
  };
  struct PCollisionPairs {
    // By number: the face when it got a key, else null.
    std::vector<PFace *> Keys;
    // Every candidate pair, in the order in which the map would list it under its key.
    std::vector<PCollisionPair> Pairs;
  };

  // A node over [AFirst, ALast), which must not be empty ("FFirst != FLast").
  PIcosepNode(PIcosepNode *AParent, PPlane APlane, PIterator AFirst, PIterator ALast,
              int AFailedSplits);
  PIcosepNode(const PIcosepNode &) = delete;
  PIcosepNode &operator=(const PIcosepNode &) = delete;
  // Deletes the subtree; never a face.
  ~PIcosepNode();

  // Splits the node once; a node of two faces or fewer, or at the end of three splits in a row
  // that separated nothing, stays a leaf.
  void InitializeChildren();
  PIcosepNode *Left();
  PIcosepNode *Center();
  PIcosepNode *Right();
  int ChildCount();
  PPlane Plane() const { return FPlane; }
  int Count() const { return static_cast<int>(FLast - FFirst); }
  // The face at position i of the range in its current order (a split may reorder it). A split
  // leaves the faces that lie wholly at or above the split value in ascending order of their
  // lower bound on the split axis, the others in ascending order of their upper bound; faces with
  // equal bounds keep the order of the face list the tree was made from.
  PFace *Face(int i) const;
  // Appends the range's faces to AFaces; only for a leaf ("ChildCount() == 0").
  void GetFaces(std::list<PFace *> &AFaces);

  // The smallest box holding the faces' boxes.
  double MaxX();
  double MinX();
  double MaxY();
  double MinY();
  double MaxZ();
  double MinZ();
  double Max(int AAxis);
  double Min(int AAxis);
  void InitX();
  void InitY();
  void InitZ();

  // False once the node's box overlapped a node of another mesh's tree.
  bool InterferenceFree() const { return FInterferenceFree; }
  // Clears the flag here and up the parent chain, stopping at the first node already cleared.
  void SetInterference();
  // Whether the two node boxes overlap or touch.
  bool CanCollide(PIcosepNode *rhs);
  // Adds for every face of this subtree the faces of CollisionNode's subtree whose boxes overlap
  // it, and clears the interference flags of every node pair found close on both trees.
  void LoadCollisionMap(PCollisionMap &ACollisionMap, PIcosepNode *CollisionNode);
  // The same search, flags included, giving the keys and pairs by face number instead.
  void LoadCollisionPairs(PCollisionPairs &APairs, PIcosepNode *CollisionNode);
  // Whether the ray meets the node's box (boundary included).
  bool CheckHit(const Vector3D &AOrigin, const Vector3D &ADirection);
  // Faces that the ray leaves through minus faces that it enters through.
  int SumRayIntersections(const Vector3D &AOrigin, const Vector3D &ADirection);
  // Keeps the faces of this subtree that lie inside (AInside) or outside the mesh of AOther:
  // appends them to AResult, sets Taken (clears it on the others) and inverts them on AInvert.
  // Faces marked for removal are never kept. APoint is the centre of the other mesh's box;
  // AAimAtFaces aims the rays at the other mesh's faces (a half-space mesh), and
  // AOtherComplemented counts the other mesh's outside as inside.
  void MarkFaces(bool AInside, bool AInvert, PIcosepNode *AOther, const Vector3D &APoint,
                 bool AAimAtFaces, bool AOtherComplemented, std::list<PFace *> &AResult);

private:
  friend struct PIcosepTree;

  template <int Axis> void Split();
  template <int Axis> void InitAxis();
  // The node's box on all three axes.
  void GetBox(double *ALo, double *AHi);
  // The box of the face at position i of the range, from the tree's copy once there is one.
  void FaceBox(int i, double *ALo, double *AHi) const;
  // A split only moves the faces into their groups; each child sorts its range by its parent's
  // order (see Face) the first time that order is read, unless it has split before. Order sorts
  // this node's own range, OrderSubtree every range below this node that is still unsorted.
  void Order();
  void OrderSubtree();
  PFace *OrderedFace(int i);
  // The descent of LoadCollisionMap, handing each pair of leaves that came close to ALeaves.
  template <class TLeaves> void Collide(TLeaves &ALeaves, PIcosepNode *CollisionNode);
  // The number of the face at position i of the range.
  std::uint32_t FaceNumber(int i) const;
  bool Accepts(PFace *F, bool AInside, PIcosepNode *AOther, const Vector3D &APoint,
               bool AAimAtFaces, bool AOtherComplemented);

  bool FXInitialized;
  bool FYInitialized;
  bool FZInitialized;
  bool FChildrenInitialized;
  bool FInterferenceFree;
  double FMaxX, FMinX;
  double FMaxY, FMinY;
  double FMaxZ, FMinZ;
  PIcosepNode *FParent;
  PIcosepNode *FLeft;
  PIcosepNode *FCenter;
  PIcosepNode *FRight;
  PIterator FFirst;
  PIterator FLast;
  PPlane FPlane;
  std::int32_t FFailedSplits;
  // Shared by the nodes of one tree; made by the first split and owned by the node that made it.
  PIcosepTree *FTree;
  bool FOwnsTree;
  // The order that this node's range still owes: none, its parent's axis by lower bound (a right
  // child) or by upper bound (a left or centre child).
  std::uint8_t FOrder;
};

} // namespace RVL
