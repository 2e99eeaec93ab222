#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>

namespace RVL {

// The optical that can be the child of another optical: it has a name, a parent and the optical
// properties registered with it (the UV mapping). Its two kinds are the attributes, which a scene
// can name, and the modifiers, which only live inside an attribute.
class TAVREL3D_KERNEL_API PCustomOpticalAttribute : public POptical {
public:
  class TAVREL3D_KERNEL_API PInterface : public POptical::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    POptical *Parent() const override;
    // Takes the owner out of its parent (RemoveCustomAttribute); nothing without parent.
    void DetachFromParent() override;
    // Whether Item holds the owner at any depth.
    bool HasAsParent(PItem *Item) override;
    bool CanClone() const override;
    // Throws PException "index out of bounds": classes with children override it.
    POptical *Children(int Index) const override;
    // Whether rhs is a direct child of the owner.
    bool IsEvaluationParticipant(POptical *rhs) const override;
    // Asks each child in display order.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;
    // Passes the call up to the parent (UnevaluateNeighbours). What that unevaluates passes it on
    // in turn: along a chain of opticals, each referring to the one before or holding it, the
    // calls are queued on this thread and taken one after another, not nested a frame per link.
    void UnevaluateParentAndObservers() override;

    PCustomOpticalAttribute &OwnerAttribute() const;

  protected:
    // The one step of UnevaluateParentAndObservers: unevaluates the parent.
    virtual void UnevaluateNeighbours();
  };

  PCustomOpticalAttribute();
  // The copy keeps the name; it has no parent and no properties.
  PCustomOpticalAttribute(const PCustomOpticalAttribute &rhs);
  // Checks "FProperties == NULL" and "FParent == NULL".
  ~PCustomOpticalAttribute() noexcept(false) override;

  PInterface &Interface() override = 0;
  // Writes the name and counts one step of the filer's progress.
  void Save(PFiler &filer) const override;
  // Reads the name and applies it through SetName, so a bad or clashing stored name stops the
  // load with "identifier conflict: <name>".
  void Load(PFiler &filer) override;
  void PushSortSteps(PSortSteps &Steps) override;
  // No ancestor may become a child: asks the parent in turn, unless AChild holds nothing (an
  // ancestor holds at least the optical below it).
  bool OkToHaveAsChild(POptical *AChild) override;
  // Nor a property.
  bool HoldsNothing() const override;
  // The parent's scene, or null without parent.
  PScene *Scene() const override;

  virtual void RegisterProperty(POpticalProperty *rhs);
  virtual void DoRemoveProperty(POpticalProperty *rhs);
  virtual PCustomOpticalAttribute *Clone() const = 0;

  std::string Name() const { return FName->Text; }
  // The name's record is apart from the attribute: a walk over many names asks for the next
  // ones' records while it reads this one.
  void PrefetchName() const { __builtin_prefetch(FName); }
  // Renames. A name that is not a valid identifier, or (for a named attribute) one that the
  // scene already uses, throws PException "identifier conflict: <name>" and the old name stays.
  // A named attribute's name is kept in step in the scene's identifiers list.
  void SetName(const std::string &NewName);
  // SetName for a name that many attributes take, a class's default name: its text is kept for
  // the process, once, and shared by all who take it.
  void SetCommonName(const std::string &NewName);
  POptical *Parent() const { return FParent; }
  // Whether the attribute stands directly in one of its scene's collections (it is named).
  // Virtual only so that the graph's test doubles can stand for named attributes without a
  // scene.
  virtual bool IsParentCollection() const;

  // Detaches a property without deleting it; "unregistration failed - not owned subject" when
  // it is not this optical's.
  void UnregisterProperty(POpticalProperty *rhs);
  // Asks the concrete class to give up the property (DoRemoveProperty).
  void RemoveProperty(POpticalProperty *rhs);

protected:
  // The children and the properties.
  void PushDependencyParts(std::vector<PItem *> &Parts) const override;
  // The children as the optical's, and the properties, which only carry references.
  void PushReferringParts(std::vector<PItem *> &Referred,
                          std::vector<PItem *> &Carriers) const override;
  // The setters of the single-property slots, in the order ReplaceCustomAttribute keeps.
  template <class T> void ReplaceProperty(T *&Slot, T *rhs) {
    if (rhs == Slot)
      return;
    if (rhs != nullptr)
      RegisterProperty(rhs);
    if (Slot != nullptr)
      UnregisterProperty(Slot);
    Slot = rhs;
  }

private:
  friend class POptical;

  POptical *RegisteredUnder() const override;

  // A name and the attributes that carry it. An import copies each object's texture, its body,
  // pigment and finish from the defaults, names and all: the copies share the name the
  // default carries until one of them is renamed, instead of a text each.
  struct PSharedName {
    std::atomic<int> Users;
    const std::string Text;
  };
  static PSharedName *MakeName(const std::string &Text);
  static void Release(PSharedName *Name);

  std::unique_ptr<std::set<POpticalProperty *>> FProperties;
  POptical *FParent;
  // Never null; renaming takes a name of its own.
  PSharedName *FName;
};

} // namespace RVL
