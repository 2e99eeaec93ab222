#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLEvaluatedChildren.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RVL {

class PScene;

// POV-Ray's light_group: member lights that light only the member objects (and, with global
// lights on, the scene's other lights too). The group owns its members and moves them all with
// its transform. In a CSG object or another light group it stands for the plain union of its
// members' meshes, evaluated once and kept until a member changes.
class TAVREL3D_KERNEL_API PLightGroup : public PCustomShape {
public:
  class TAVREL3D_KERNEL_API PInterface : public PCustomShape::PInterface {
  public:
    PInterface(PLightGroup &AOwner, const PObjectInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PLightGroup &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PLightGroup *Owner() const override;
    // "no light sources in light group", else "no objects in light group", then the item's
    // report.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The transform's twelve parameters, then the scene item's.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // "ik" first, then the custom shape's verbs.
    void LoadVerbs(PObjectVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // Drops the owner's mesh and tells its parent and observers, when the owner is evaluated.
    void Unevaluate() override;
    bool IsEvaluationParticipant(PObject *Object) const override;
    bool Evaluated() const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    PTransform *Transform() override;

    // Each kind is inserted with the owner's InsertChild; the questions answer irOk at the index
    // clamped to 0 .. ChildCount() when the owner may refer to the member, else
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
    bool FiniteParametricSolidAsActor() const override;
    bool FiniteImplicitSolidAsActor() const override;
    bool InfiniteParametricSolidAsActor() const override;
    bool InfiniteImplicitSolidAsActor() const override;
    bool CSGAsActor() const override;
    bool LightGroupAsActor() const override;
    bool UseOverrideColor() const override;
    void SetOverrideChildrenColor(bool rhs) override;
    bool OverrideChildrenColor() override;
    // Whether Object evaluates light groups; a null Object fails the check "rhs != NULL".
    bool IsActorOf(const PObject *Object) const override;
    // The owner's children's counts and the owner itself, a chain of groups below it counted
    // without a stack frame per link.
    void CountSceneElements(unsigned int &Lights, unsigned int &Objects, int Frame) const override;

  private:
    PLightGroup &FOwner;
  };

  explicit PLightGroup(const PObjectInterfaceInfo &Info);
  // The custom-shape part, the transform, the switches, the members cloned and the mesh, whose
  // faces name the cloned members.
  PLightGroup(const PLightGroup &rhs);
  // The same, recording every clone of the subtree (and this one) under its source in Map.
  PLightGroup(const PLightGroup &rhs, std::map<const PModel *, PModel *> &Map);
  // Deletes the members, then the mesh.
  ~PLightGroup() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The inverse kinematics goes as a chunk of its own after the names of the children.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // Hands the member back to the caller; a participant drops the mesh first.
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
  // The members' boxes in the group's space; Box is left alone without members.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  // The colour decided at the top of the tree; an overriding group gives its own to its subtree.
  const PModelColor &GetMeshColor(const PModel *Requester) const override;
  PModel *Clone() const override;
  PModel *CloneAndAddClonedModelsToMap(std::map<const PModel *, PModel *> &Map) const override;
  // Moves the group between scenes and their light-group indexes; the members are not touched.
  void SetScene(PScene *Scene) override;
  bool HasNonEvaluationParticipants() const override;
  void DrawNonEvaluationParticipants(const PRenderInfo &Info, const PObject *Relative,
                                     int &Name) const override;
  int TotalChildCount() const override;
  // Copies of the union mesh placed by the group's transform, evaluating first when needed.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  // Builds the union mesh unless it is there. A cancelled or failed evaluation leaves the group
  // unevaluated and the reporter's count, done and description as they were.
  void Evaluate(PProgressReporter &Reporter, int Frame) override;
  PSolidTransform &Transform() override { return FTransform; }
  const PSolidTransform &Transform() const override { return FTransform; }
  // "light_group {", the members visible in renders, global_lights, the transform, "}".
  void DoExportPov(PPovStream &S) const override;

  bool GlobalLights() const { return FGlobalLights; }
  void SetGlobalLights(bool rhs) { FGlobalLights = rhs; }
  bool OverrideChildrenColor() const { return FChildren.OverrideChildrenColor(); }
  void SetOverrideChildrenColor(bool rhs) { FChildren.SetOverrideChildrenColor(rhs); }
  bool Evaluated() const { return FChildren.Evaluated(); }
  const PEvaluatedChildren &EvaluatedChildren() const { return FChildren; }
  const PCSGEvaluator &Evaluator() const { return FChildren.Evaluator(); }

  // Registration failures throw PException before the member enters the list.
  void AddChild(PModel *rhs);
  // Fails the check "index >= 0 && index <= FModels.Count()".
  void InsertChild(int Index, PModel *rhs);
  int IndexOf(PModel *rhs) const { return FChildren.IndexOf(rhs); }
  // Fails the checks "rhs != NULL" and "i >= 0" (not a member).
  bool IsEvaluationParticipant(PObject *rhs) const;
  void Unevaluate();

private:
  void CloneData(const PLightGroup &rhs, std::map<const PModel *, PModel *> &Map);

  PIk *FIk;
  bool FGlobalLights;
  PSolidTransform FTransform;
  PEvaluatedChildren FChildren;
  PInterface FInterface;
};

} // namespace RVL
