#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <list>
#include <memory>
#include <set>
#include <string>

namespace RVL {

class POpticalAttribute;
class PScene;

// The base of every scene model (camera, fog, light, custom shapes). Other items refer to models
// (a reference to its target, a light to the shape it looks like), so a model keeps the record of
// its observers and refuses references that would close a cycle.
//
// Only the part of the model that the dependency graph needs is here: the object layer between
// PSceneItem and PModel, the model's own fields, its name, layer, drawing and persistence are
// completed with the object model. Until then Name(), Scene() and Parent() are left to derived
// classes.
class TAVREL3D_KERNEL_API PModel : public PSceneItem {
public:
  class TAVREL3D_KERNEL_API PInterface : public PSceneItem::PInterface {
  public:
    bool HasObserversRecord() const override;
    bool IsObserversRecordEmpty() const override;
    void LoadObserversRecord(std::set<PItem *> &Observers) const override;

    // The model's parent, or null. Moves to the object interface (answering the parent object)
    // when the object layer is completed.
    virtual PModel *Parent() const = 0;
    // Whether the model takes a texture, and whether it has one of its own.
    virtual bool UseTexture() = 0;
    virtual bool HasTexture() = 0;
  };

  PModel();
  // A copy has no observers.
  PModel(const PModel &rhs);
  PModel &operator=(const PModel &rhs);
  // Makes every item that still refers to the model let it go (RemoveSubject) before the model
  // is freed.
  ~PModel() noexcept(false) override;

  PInterface &Interface() override = 0;

  // The model's name, written in declarations, references and comments.
  virtual std::string Name() const = 0;
  // The scene that holds the model, or null.
  virtual PScene *Scene() const = 0;
  // The model that holds this one, or null (a model directly in the scene answers null).
  virtual PModel *Parent() const = 0;
  // Whether Item holds the model, at any depth.
  bool HasAsParent(const PItem *Item) const;

  // The observers record: the items that refer to the model, each once.
  void RegisterObserver(PItem *AObserver);
  void UnregisterObserver(PItem *AObserver);
  bool IsObserversRecordEmpty() const { return FObservers == nullptr; }
  void LoadObserversRecord(std::set<PItem *> &Observers) const;
  // Calls Notification(this, Kind) on every observer, over a copy of the record taken first.
  void NotifyObservers(PNotification Kind);

  // Refuses the model itself, its parents and any subject that depends on the model or on one of
  // its parents, so that no reference closes a cycle.
  bool OkToReferTo(PModel *rhs) override;
  bool OkToReferTo(POpticalAttribute *rhs) override;
  // Places the model after everything it depends on.
  void PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                            std::list<PItem *> &SortedList) override;

private:
  // Whether the model or one of its parents is in Dependencies.
  bool IsSelfOrParentIn(const std::set<PItem *> &Dependencies) const;

  // Null whenever no item refers to the model.
  std::unique_ptr<std::set<PItem *>> FObservers;
};

} // namespace RVL
