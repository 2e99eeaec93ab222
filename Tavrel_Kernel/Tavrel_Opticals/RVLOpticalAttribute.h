#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomOpticalAttribute.h"

#include <list>
#include <memory>
#include <set>
#include <string>

namespace RVL {

class PModel;

// The optical attributes that a scene can declare and use by name (pigment, normal, finish,
// texture, interior, media, density, material and the maps). An attribute that sits directly in
// one of the scene's collections is named: other items refer to it and become its observers, and
// the script declares it once. Any other attribute is written inline by its parent.
class TAVREL3D_KERNEL_API POpticalAttribute : public PCustomOpticalAttribute {
public:
  class TAVREL3D_KERNEL_API PInterface : public PCustomOpticalAttribute::PInterface {
  public:
    explicit PInterface(const POpticalInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // The owner's name.
    std::string Caption() const override;
    int ImageIndex() const override;
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    // Only while no item refers to the owner.
    bool CanDelete() const override;
    POptical *Clone() const override;
    bool HasObserversRecord() const override;
    bool IsObserversRecordEmpty() const override;
    void LoadObserversRecord(std::set<PItem *> &Observers) const override;
    POpticalAttribute &OwnerOpticalAttribute() const;

  protected:
    // Every optical that refers to the owner forgets its preview too, then the parent.
    void UnevaluateNeighbours() override;
  };

  POpticalAttribute();
  // A copy has no observers and no parent.
  POpticalAttribute(const POpticalAttribute &rhs);
  // Makes every item that still refers to the attribute let it go (RemoveSubject) before the
  // attribute is freed.
  ~POpticalAttribute() noexcept(false) override;

  PInterface &Interface() override = 0;
  // Itself when named or free, otherwise its parent's.
  POpticalAttribute *GetOpticalAttribute() override;

  // The observers record: the items that refer to the attribute, each once. A null observer is
  // ignored.
  void RegisterObserver(PItem *AObserver);
  void UnregisterObserver(PItem *AObserver);
  int ObserversCount() const;
  bool IsObserversRecordEmpty() const { return FObservers.Empty(); }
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
  void PushSortSteps(PSortSteps &Steps) override;
  // A named attribute is written when one of its observers is (AsAnyOf); any other is written
  // by its parent (no).
  PExportAnswer OwnExportAnswer(int Frame, std::vector<const PItem *> &Deciders) const override;
  // The declaration line while the stream declares and the attribute is named, then the block
  // (DoExportPov), then a line break.
  void ExportPov(PPovStream &S) const override;
  // The attribute's own POV-Ray block; nothing here.
  virtual void DoExportPov(PPovStream &S) const;

  // Declared by a script, or made by one of its objects, before a later #default of it, or laid
  // over such an attribute after it. The importer fills in what such a texture or material
  // leaves out (pigment, normal, finish) from the default in force where it was made, and a
  // declared pigment or normal starts from the default's, as the renderer does: such an
  // attribute holds all the default gave it and leaves out only what the renderer's own default
  // leaves out, so the scene writes it under the renderer's default rather than its own. Saved
  // by the scene; a copy keeps it, as it renders alike.
  bool BeforeDefaultTexture() const { return FBeforeDefaultTexture; }
  void SetBeforeDefaultTexture(bool rhs) { FBeforeDefaultTexture = rhs; }

private:
  // Each observer once; empty whenever no item refers to the attribute.
  PItemRecord FObservers;
  bool FBeforeDefaultTexture = false;
};

} // namespace RVL
