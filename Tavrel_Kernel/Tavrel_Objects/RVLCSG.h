#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGOperations.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLEvaluatedChildren.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RVL {

class PScene;

// POV-Ray's union, merge, difference and intersection: a shape with ordered children, the
// operation, the split_union and cutaway_textures options and an evaluated preview mesh that
// shows the result of the operation on the children's meshes.
//
// The evaluation is a left fold over the children that deliver faces, ((c1 op c2) op c3) and so
// on; a child takes part when its interface says it is an actor of this object (solids, CSG
// objects and light groups do; lights and patches are drawn on their own). Changing the
// operation or a participant drops the mesh; the option flags and the colour override do not.
class TAVREL3D_KERNEL_API PCSG : public PShape {
public:
  using Boolean_Operation = PCSGOperations::Boolean_Operation;
  static constexpr Boolean_Operation boUnion = PCSGOperations::boUnion;
  static constexpr Boolean_Operation boMerge = PCSGOperations::boMerge;
  static constexpr Boolean_Operation boDifference = PCSGOperations::boDifference;
  static constexpr Boolean_Operation boIntersection = PCSGOperations::boIntersection;

  class TAVREL3D_KERNEL_API PInterface : public PShape::PInterface {
  public:
    PInterface(PCSG &AOwner, const PObjectInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PCSG &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PCSG *Owner() const override;
    // "csg objects should have at least two children objects" below two children, then the
    // shape's report without the texture check.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // "ik" first, then the shape's verbs.
    void LoadVerbs(PObjectVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // Drops the owner's mesh and tells its parent and observers, when the owner is evaluated.
    void Unevaluate() override;
    bool IsEvaluationParticipant(PObject *Object) const override;
    bool Evaluated() const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;

    // Each kind is inserted with the owner's InsertChild; the questions answer irOk at the index
    // clamped to 0 .. ChildCount() when the owner may refer to the child, else
    // irDependencyViolation at -1.
    void InsertLight(int Index, PLight &rhs) override;
    InsertResult CanInsertLight(int Index, PLight &rhs) override;
    void InsertLightGroup(int Index, PLightGroup &rhs) override;
    InsertResult CanInsertLightGroup(int Index, PLightGroup &rhs) override;
    void InsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs) override;
    InsertResult CanInsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs) override;
    void InsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &rhs) override;
    InsertResult CanInsertFiniteImplicitSolid(int Index, PFiniteImplicitSolid &rhs) override;
    void InsertInfiniteParametricSolid(int Index, PInfiniteParametricSolid &rhs) override;
    InsertResult CanInsertInfiniteParametricSolid(int Index,
                                                  PInfiniteParametricSolid &rhs) override;
    void InsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &rhs) override;
    InsertResult CanInsertInfiniteImplicitSolid(int Index, PInfiniteImplicitSolid &rhs) override;
    void InsertPatch(int Index, PPatch &rhs) override;
    InsertResult CanInsertPatch(int Index, PPatch &rhs) override;
    void InsertCSG(int Index, PCSG &rhs) override;
    InsertResult CanInsertCSG(int Index, PCSG &rhs) override;
    void InsertCustomReference(int Index, PCustomReference &rhs) override;
    InsertResult CanInsertCustomReference(int Index, PCustomReference &rhs) override;
    // Throws PException "property overwrite attempt" while the owner has one; irOccupied then.
    void InsertIk(PIk &rhs) override;
    Insert_Result CanInsertIk(PIk &rhs) override;
    // The inverse kinematics first, when there is one, then the base's properties.
    void GetProperties(std::vector<PObjectProperty *> &Properties) const override;

    PModel *Children(int Index) const override;
    int ChildCount() const override;
    // The object's, then the owner's faces are pointed at the clones in Map.
    void UpdateReferences(const std::map<const PModel *, PModel *> &Map) override;
    bool FiniteParametricSolidAsActor() const override;
    bool FiniteImplicitSolidAsActor() const override;
    bool InfiniteParametricSolidAsActor() const override;
    bool InfiniteImplicitSolidAsActor() const override;
    bool CSGAsActor() const override;
    bool LightGroupAsActor() const override;
    bool UseOverrideColor() const override;
    void SetOverrideChildrenColor(bool rhs) override;
    bool OverrideChildrenColor() override;
    // With SkipUnions set, unions and merges are left as they are.
    void Evaluate(PProgressReporter &Reporter, int Frame, bool SkipUnions) override;
    // Whether Object evaluates CSG objects; a null Object fails the check "rhs != NULL".
    bool IsActorOf(const PObject *Object) const override;
    // The owner's children's counts and the owner itself, a chain of groups below it counted
    // without a stack frame per link.
    void CountSceneElements(unsigned int &Lights, unsigned int &Objects, int Frame) const override;

  private:
    PCSG &FOwner;
  };

  explicit PCSG(const PObjectInterfaceInfo &Info);
  // The shape part, a clone of the evaluated mesh and the children, cloned; the copy's faces
  // name the cloned children.
  PCSG(const PCSG &rhs);
  // The same, recording every clone of the subtree (and this one) under its source in Map.
  PCSG(const PCSG &rhs, std::map<const PModel *, PModel *> &Map);
  // Deletes the children, then the mesh.
  ~PCSG() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The inverse kinematics goes as a chunk of its own after the names of the children.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // Hands the child back to the caller; a participant drops the mesh first.
  void DoRemoveChild(PModel *rhs) override;
  PModel *Children(int Index) const override;
  int ChildCount() const override;
  // The inverse kinematics is dropped (SetIk(nullptr)); other properties go to the base.
  void DoRemoveProperty(PObjectProperty *rhs) override;
  PIk *Ik() const override { return FIk; }
  // Registers rhs as a property (which may throw, nothing changed), unregisters the old one,
  // which the caller owns from then on, and moves the target transform from the old to the
  // new one.
  void SetIk(PIk *rhs);
  // The children's boxes in this object's space, and the mesh's while evaluated.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  // The mesh while evaluated and the children it does not show, else every child.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  // The colour of the outermost overriding CSG object above Requester, or Requester's own.
  const PModelColor &GetMeshColor(const PModel *Requester) const override;
  PModel *Clone() const override;
  PModel *CloneAndAddClonedModelsToMap(std::map<const PModel *, PModel *> &Map) const override;
  // Moves the object between scenes and their CSG indexes; the children are not touched.
  void SetScene(PScene *Scene) override;
  bool HasNonEvaluationParticipants() const override;
  void DrawNonEvaluationParticipants(const PRenderInfo &Info, const PObject *Relative,
                                     int &Name) const override;
  int TotalChildCount() const override;
  // Copies of the evaluated faces placed by this object's transform, evaluating first when
  // needed; nothing when there is no mesh.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  // Builds the mesh unless it is there. A cancelled or failed evaluation leaves the object
  // unevaluated and the reporter's count, done and description as they were.
  void Evaluate(PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  Boolean_Operation Operation() const { return FOperation; }
  // Fails the check "rhs >= boUnion && rhs <= boIntersection"; a new value drops the mesh.
  void SetOperation(Boolean_Operation rhs);
  bool SplitUnion() const { return FSplitUnion; }
  void SetSplitUnion(bool rhs) { FSplitUnion = rhs; }
  bool CutawayTextures() const { return FCutawayTextures; }
  void SetCutawayTextures(bool rhs) { FCutawayTextures = rhs; }
  bool OverrideChildrenColor() const { return FChildren.OverrideChildrenColor(); }
  void SetOverrideChildrenColor(bool rhs) { FChildren.SetOverrideChildrenColor(rhs); }
  bool Evaluated() const { return FChildren.Evaluated(); }
  const PEvaluatedChildren &EvaluatedChildren() const { return FChildren; }
  const PCSGEvaluator &Evaluator() const { return FChildren.Evaluator(); }

  // Registration failures throw PException before the child enters the list.
  void AddChild(PModel *rhs);
  // Fails the check "index >= 0 && index <= FModels.Count()".
  void InsertChild(int Index, PModel *rhs);
  int IndexOf(PModel *rhs) const { return FChildren.IndexOf(rhs); }
  // Fails the checks "rhs != NULL" and "i >= 0" (not a child).
  bool IsEvaluationParticipant(PObject *rhs) const;
  void Unevaluate();
  void UpdateFacesModel(const std::map<const PModel *, PModel *> &Map);

private:
  void CloneData(const PCSG &rhs, std::map<const PModel *, PModel *> &Map);

  PIk *FIk;
  bool FSplitUnion;
  bool FCutawayTextures;
  Boolean_Operation FOperation;
  PEvaluatedChildren FChildren;
  PInterface FInterface;
};

} // namespace RVL
