#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Objects/Polygonizer/RVLPolygonizer.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlobComponent.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLDrawBudget.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteImplicitSolid.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace RVL {

// POV-Ray's blob: the surface where the summed field of its components equals the threshold.
// The blob owns its components, writes them inside its statement and stores them in its chunk.
// Its preview is either the components one by one or, once evaluated on request, the
// polygonizer's mesh of the field; every change of the component list drops that mesh.
class TAVREL3D_KERNEL_API PBlob : public PFiniteImplicitSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PFiniteImplicitSolid::PInterface {
  public:
    PInterface(PBlob &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PBlob &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PBlob *Owner() const override;
    PModel *Children(int Index) const override;
    int ChildCount() const override;
    // The shape's parameters, then the threshold.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // "cylinder component" and "sphere component" first, then the shape's verbs.
    void LoadVerbs(PObjectVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertBlobComponent(int Index, PBlobComponent &rhs) override;
    // irOk at the index clamped to 0 .. ChildCount() when the blob may refer to the component,
    // else irDependencyViolation at -1.
    InsertResult CanInsertBlobComponent(int Index, PBlobComponent &rhs) override;
    bool UseOverrideColor() const override;
    void SetOverrideChildrenColor(bool rhs) override;
    bool OverrideChildrenColor() override;
    // "blob object has no components", "blob object has no components visible in render", each
    // component's report, then the shape's report without the texture check.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    void Evaluate(PProgressReporter &Reporter, int Frame, bool Force) override;
    bool Evaluated() const override;
    // Drops the mesh and tells the parent and observers, when the blob is evaluated.
    void Unevaluate() override;
    // Whether Object is one of the blob's components; a null Object fails "rhs != NULL".
    bool IsEvaluationParticipant(PObject *Object) const override;

  private:
    PBlob &FOwner;
  };

  explicit PBlob(const PObjectInterfaceInfo &Info);
  // The flags, the threshold, the grid resolution and the mesh; clones of the components. The
  // copy is not evaluated.
  PBlob(const PBlob &rhs);
  // Deletes the components.
  ~PBlob() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Components are made by the model factories, given the blob's scene, attached and then read.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  PModel *Clone() const override;
  void DoRemoveChild(PModel *rhs) override;
  PModel *Children(int Index) const override;
  int ChildCount() const override;
  int TotalChildCount() const override;
  // The blob and the items it refers to; never its components.
  void PushSortSteps(PSortSteps &Steps) override;
  // The components' boxes in the blob's space; a blob without components leaves Box as it is.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  // The mesh while evaluated (the components' selection names used up), else each component.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  // The same drawing in parts, as a group of many children draws (PDrawPlace): an unevaluated
  // blob's components, once Budget is spent after at least one of them, stop before the
  // next; Place then holds that component's index and the blob's own name plus one, and the
  // answer is false. Called again under the same matrices with that Place and Name, it sets the
  // blob's frame up again and goes on, so that the parts draw what one Draw draws. A Place that
  // no longer fits (the components changed, or the blob was evaluated meanwhile) is dropped and
  // nothing more is drawn of the blob. An evaluated blob's mesh is drawn whole. A group's walk
  // draws a blob among its children so too, the blob's place the last of the walk's.
  bool DrawPart(const PRenderInfo &Info, const PObject *Relative, int &Name,
                const PDrawBudget &Budget, std::vector<std::array<int, 2>> &Place) const;
  // Whether a part may go on at Entry, a place that DrawPart recorded: the blob is unevaluated
  // and Entry's component is one of its components after the first.
  bool PlaceFits(const std::array<int, 2> &Entry) const;
  // Model as the blob that DrawPart draws in parts; null for any other model.
  static const PBlob *OfModel(const PModel &Model);
  const PModelColor &GetMeshColor(const PModel *Requester) const override;
  // The mesh's faces placed by the blob's transform, evaluating first when needed; nothing when
  // the evaluation was cancelled.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;
  float Eval(float x, float y, float z) override;
  // Prepares the components for Frame and polygonizes the field. A blob without components
  // gets an empty mesh and samples nothing.
  void Evaluate(PProgressReporter &Reporter, int Frame) override;
  void Unevaluate();
  bool Evaluated() const { return FEvaluated; }

  void AddChild(PBlobComponent *rhs);
  // Fails the check "index >= 0 && index <= FComponents.Count()".
  void InsertChild(int Index, PBlobComponent *rhs);

  bool Sturm() const { return FSturm; }
  void SetSturm(bool rhs) { FSturm = rhs; }
  bool Hierarchy() const { return FHierarchy; }
  void SetHierarchy(bool rhs) { FHierarchy = rhs; }
  float GridResolution() const { return FGridResolution; }
  // Kept within 1 .. 10.
  void SetGridResolution(float rhs);
  virtual void SetOverrideChildrenColor(bool rhs) { FOverrideChildrenColor = rhs; }
  virtual bool OverrideChildrenColor() const { return FOverrideChildrenColor; }
  PLowerLimitedParameter &Threshold() { return FThreshold; }
  const PLowerLimitedParameter &Threshold() const { return FThreshold; }
  const PPolygonizer &Polygonizer() const { return FPolygonizer; }

private:
  PVector<PBlobComponent> FComponents;
  bool FSturm;
  bool FHierarchy;
  bool FEvaluated;
  bool FOverrideChildrenColor;
  PLowerLimitedParameter FThreshold;
  PPolygonizer FPolygonizer;
  float FGridResolution;
  PInterface FInterface;
};

} // namespace RVL
