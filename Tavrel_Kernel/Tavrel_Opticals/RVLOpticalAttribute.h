#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <list>
#include <memory>
#include <set>
#include <string>

namespace RVL {

class PModel;

// The optical attributes that a scene can declare and use by name (pigment, normal, finish,
// texture, interior, media, density, material and the maps). An attribute that sits directly in
// one of the scene's collections is named: other items refer to it and become its observers.
//
// Only the part that the dependency graph needs is here: the optical tree between PSceneItem and
// this class (the optical, its children and the custom attribute with its name and parent) is
// completed with the opticals. Until then Name() and IsParentCollection() are left to derived
// classes, and an attribute is its own top-level attribute.
class TAVREL3D_KERNEL_API POpticalAttribute : public PSceneItem {
public:
  POpticalAttribute();
  // A copy has no observers.
  POpticalAttribute(const POpticalAttribute &rhs);
  POpticalAttribute &operator=(const POpticalAttribute &rhs);
  // Makes every item that still refers to the attribute let it go (RemoveSubject) before the
  // attribute is freed.
  ~POpticalAttribute() noexcept(false) override;

  virtual std::string Name() const = 0;
  // Whether the attribute sits directly in one of the scene's collections (it is named).
  virtual bool IsParentCollection() const = 0;
  // The attribute at the top of the optical tree that holds this one.
  virtual POpticalAttribute *GetOpticalAttribute();

  // The observers record: the items that refer to the attribute, each once. A null observer is
  // ignored.
  void RegisterObserver(PItem *AObserver);
  void UnregisterObserver(PItem *AObserver);
  int ObserversCount() const;
  bool IsObserversRecordEmpty() const { return FObservers == nullptr; }
  void LoadObserversRecord(std::set<PItem *> &Observers) const;
  // Whether Item is this attribute or refers to it; false for null.
  virtual bool IsReferencedBy(PItem *Item);
  // Calls Notification(this, Kind) on every observer, over a copy of the record taken first.
  void NotifyObservers(PNotification Kind);

  // Refuses the attribute's own top-level attribute, an attribute that is not named and one that
  // already refers to this attribute, so that no reference closes a cycle.
  bool OkToReferTo(POpticalAttribute *rhs) override;
  // Refuses a model that already refers to this attribute.
  bool OkToReferTo(PModel *rhs) override;
  // Places the attribute, when it is named, after everything it depends on.
  void PushNamedItemsInSortedDependencyList(std::set<PItem *> &ItemsInList,
                                            std::list<PItem *> &SortedList) override;

private:
  // Null whenever no item refers to the attribute.
  std::unique_ptr<std::set<PItem *>> FObservers;
};

} // namespace RVL
