#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace RVL {

class PFaces;
class PLayer;
class PNonPatternedTexture;
class POpticalAttribute;
class PScene;

// The base of every object the user places in a scene: shapes, lights, light groups, cameras,
// CSG objects, references, blob components, fog, rainbow and sky sphere.
//
// A model has a name that is a valid POV-Ray identifier, unique in its scene: the model's scene
// and its name in the scene's identifiers list change together (DoSetScene), and so do, through
// each concrete class's SetScene, its entry in the scene's index of its kind. Items that refer to
// the model are its observers; the model refuses references that would close a cycle.
//
// A model destroyed while it still belongs to a scene (outside the scene's own teardown) takes
// its name out of the scene's identifiers list and itself out of the scene's indexes.
template <class T> class PModelCollection;

class TAVREL3D_KERNEL_API PModel : public PObject {
  friend class PObject; // sets and clears the parent while registering children
  template <class T> friend class PModelCollection; // keeps FIndexPlace

public:
  // The interface of every model: captions are the model's name, the rest is forwarded to the
  // owner.
  class TAVREL3D_KERNEL_API PInterface : public PObject::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    std::string Caption() const override;
    int ImageIndex() const override;
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    // Takes the owner out of its parent; the caller owns it then.
    void DetachFromParent() override;
    PScene *Scene() override;
    bool HasObserversRecord() const override;
    bool IsObserversRecordEmpty() const override;
    void LoadObserversRecord(std::set<PItem *> &Observers) const override;
    // Renames the owner (SetName, which may throw).
    void SetCaption(const std::string &Caption) override;
    // Discards the evaluated meshes of the group that holds the owner and of every evaluated
    // object that refers to it.
    void UnevaluateParentAndObservers() override;
    void Unevaluate() override;
    PObject *Parent() const override;
    void SetScene(PScene *Scene) override;
    Delete_Result CanDelete(std::set<PItem *> &DependencyRecord, PObject *Root) const override;
    bool CanClone() const override;
    PObject *Clone() const override;
    PObject *CloneSpecial() const override;
    // True when the owner's layer is locked.
    bool Locked() const override;
    virtual bool UseVisibleInRenderFlag() const;
    virtual void Evaluate(PProgressReporter &Reporter, int Frame, bool Force);
    // Whether the owner plays a role in the evaluated group Object.
    virtual bool IsActorOf(const PObject *Object) const;

    // Takes the owner's model colour from its texture, and, when Recursive, its subtree's.
    void SetModelColorFromAttribute(bool Recursive);

  protected:
    // The owner as a model.
    PModel &OwnerModel() const;
  };

  PModel();
  // Copies the object part, the name, the colour and the switches; the copy belongs to no scene,
  // parent or layer and has no observers.
  PModel(const PModel &rhs);
  PModel &operator=(const PModel &) = delete;
  // Makes every observer drop its references, leaves the layer and, when the model still
  // belongs to a scene, leaves the scene's registries.
  ~PModel() noexcept(false) override;

  // The object part, the name, the colour chunk, the five switches and the layer position.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // Places the model after everything it depends on.
  void PushSortSteps(PSortSteps &Steps) override;
  // Refuse the model itself, its ancestors and anything that depends on one of them.
  bool OkToReferTo(POpticalAttribute *rhs) override;
  bool OkToReferTo(PModel *rhs) override;
  // Yes when forced or visible in the render, no outside a scene, else as its observers.
  PExportAnswer OwnExportAnswer(int Frame, std::vector<const PItem *> &Deciders) const override;
  // Drops the default texture the model was made under when that is Subject.
  void DoRemoveSubject(PItem *Subject) override;
  PInterface &Interface() override = 0;
  bool HasAsParent(const PItem *Item) const override;
  PObject *Parent() const override;
  std::string Name() const override;
  // Sets the model colour and the model-view matrix; draws no geometry.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  // What Draw sets but the matrix, for a shape that places its few vertices itself under the
  // matrix of Relative: the model colour and, for a placement that mirrors, the other winding.
  void SetDrawState(const PRenderInfo &Info, bool Mirrored) const;
  // Passed on to the parent, unless this model or its parent is Relative.
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;

  virtual PModel *Clone() const = 0;
  // Clones the model and records (this, clone) in Map; groups record their subtree too.
  virtual PModel *CloneAndAddClonedModelsToMap(std::map<const PModel *, PModel *> &Map) const;
  // Whether rhs is this model or refers to it.
  virtual bool IsReferencedBy(PItem *rhs);
  // Throws PException "invalid identifier: <name>" or "identifier conflict: <name>" and keeps
  // the old name. The current name is always accepted.
  virtual void SetName(const std::string &Name);
  // Moves the model to Scene: its scene, its name in the identifiers list, its scene indexes and
  // its children's scene. A name taken in Scene throws "identifier conflict: <name>" with
  // nothing changed.
  virtual void SetScene(PScene *Scene) = 0;
  virtual bool Updating() const;
  virtual bool HasNonEvaluationParticipants() const;
  virtual void DrawNonEvaluationParticipants(const PRenderInfo &Info, const PObject *Relative,
                                             int &Name) const;
  // The number of models in the subtree; 0 here.
  virtual int TotalChildCount() const;
  virtual bool IsTexturized() const;
  // Adds the model's preview faces at Frame; none here.
  virtual void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame);
  virtual void Evaluate(PProgressReporter &Reporter, int Frame);

  PScene *Scene() const { return FScene; }
  // The shared step of every SetScene: moves the name from the old scene's identifiers list to
  // the new one's. A name taken in Scene throws "identifier conflict: <name>", nothing changed.
  void DoSetScene(PScene *Scene);
  // Throws "identifier conflict: <name>" when Scene is another scene than the model's and uses
  // the model's name: SetScene calls it before it leaves the old scene.
  void CheckNameFreeIn(const PScene *Scene) const;

  PLayer *Layer() const { return FLayer; }
  void SetLayer(PLayer *rhs);

  bool VisibleInEditor() const { return FVisibleInEditor; }
  void SetVisibleInEditor(bool rhs) { FVisibleInEditor = rhs; }
  bool VisibleInRender() const { return FVisibleInRender; }
  void SetVisibleInRender(bool rhs) { FVisibleInRender = rhs; }
  bool UseLayerColor() const { return FUseLayerColor; }
  void SetUseLayerColor(bool rhs) { FUseLayerColor = rhs; }
  bool ForceDeclaration() const { return FForceDeclaration; }
  void SetForceDeclaration(bool rhs) { FForceDeclaration = rhs; }
  bool ForceExport() const { return FForceExport; }
  void SetForceExport(bool rhs) { FForceExport = rhs; }
  // Made before its scene's default texture was given (a script that gives its #default after
  // the model): the scene writes such a top-level model before its #default statement, so that
  // it keeps the default the renderer had then. Saved by the scene; a copy is made later, so it
  // starts without it.
  bool BeforeDefaultTexture() const { return FBeforeDefaultTexture; }
  void SetBeforeDefaultTexture(bool rhs) { FBeforeDefaultTexture = rhs; }
  // The default texture in force when the model was made, where that is not the scene's own
  // (a script that gives another #default after the model, a script read into a scene that had
  // a default): the scene writes a top-level model's #default before it whenever it differs from
  // the one last written, so the model keeps what the renderer gave it. Null when the model
  // takes the scene's default. A subject of the model, dropped when the texture goes; saved by
  // the scene; a copy is made later, so it starts without it.
  PNonPatternedTexture *MadeUnderDefault() const { return FMadeUnderDefault; }
  void SetMadeUnderDefault(PNonPatternedTexture *rhs);
  // The own switches, also off when the model's layer is hidden.
  bool IsVisibleInEditor() const;
  bool IsVisibleInRender() const;

  // The colour in which the editor draws the model; changed in place.
  PModelColor &ModelColor() { return FModelColor; }
  const PModelColor &ModelColor() const { return FModelColor; }

  // The observers record: the items that refer to the model, each once.
  void RegisterObserver(PItem *AObserver);
  void UnregisterObserver(PItem *AObserver);
  // Calls Notification(this, Kind) on every observer, over a copy of the record taken first.
  void NotifyObservers(PNotification Kind);
  void LoadObserversRecord(std::set<PItem *> &Observers) const;
  bool IsObserversRecordEmpty() const { return FObservers.Empty(); }

  void BeginUpdate() { ++FUpdateCounter; }
  void EndUpdate();

private:
  // The colour the model is drawn in: its layer's when it uses it, else its own.
  const PModelColor &MeshColor() const;
  // Whether the model or one of its ancestors is in Dependencies.
  bool IsSelfOrAncestorIn(const std::set<PItem *> &Dependencies) const;
  // Whether the model has no parent and nothing refers to it. Nothing's dependency record can
  // then hold the model (a record holds only what is referred to), so whatever it refers to
  // cannot close a cycle and OkToReferTo need not walk the subject's record. Every model a
  // file's reader or the importer makes is such a model when it takes its references; walking
  // the whole record each time made a chain of references cost the square of its length.
  bool DependedOnByNothing() const;

  bool FVisibleInEditor;
  bool FVisibleInRender;
  bool FUseLayerColor;
  bool FForceDeclaration;
  bool FForceExport;
  bool FBeforeDefaultTexture;
  PNonPatternedTexture *FMadeUnderDefault;
  int FUpdateCounter;
  // The model's place in the one index of its scene that lists it (a PModelCollection), so that
  // the index lets go of it without a search; -1 while no index lists it. Never copied.
  int FIndexPlace = -1;
  PScene *FScene;
  PObject *FParent;
  std::string FName;
  // Each observer once.
  PItemRecord FObservers;
  PLayer *FLayer;
  PModelColor FModelColor;
};

// The ordered child list of the scene, CSG objects and light groups. It never deletes its
// models; the class that holds it does.
template <class T> class TAVREL3D_KERNEL_API PModelVector : public PVector<T> {
public:
  // The model at Index; throws PException "index out of bounds" outside 0 .. Count() - 1.
  T *operator[](int Index) const override { return PVector<T>::operator[](Index); }
};

} // namespace RVL
