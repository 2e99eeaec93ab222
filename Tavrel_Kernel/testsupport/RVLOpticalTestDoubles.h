#pragma once

// Small opticals for the tests of the optical tree and of the scene's collections: an attribute
// and a modifier, each with one owned child slot and one reference slot, set as a real optical's
// setters set them.

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <string>

namespace RVL {
namespace TestDoubles {

inline const POpticalInterfaceInfo &OpticalInfo() {
  static const POpticalInterfaceInfo Info = [] {
    POpticalInterfaceInfoInitStruct Init;
    Init.ImageIndex = 7;
    Init.DefaultName = "Test_Optical";
    Init.Caption = "Test Optical";
    return POpticalInterfaceInfo(Init);
  }();
  return Info;
}

template <class Base> class SlotOptical : public Base {
public:
  class Interface_ : public Base::PInterface {
  public:
    explicit Interface_(SlotOptical &AOwner) : Base::PInterface(OpticalInfo()), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(int, POptical::PInterface &) override {}
    InsertResult CanInsertTo(int, POptical::PInterface &) override {
      return InsertResult(irNotAccepted, -1);
    }
    POptical *Children(int Index) const override {
      if (Index == 0 && FOwner.Child() != nullptr)
        return FOwner.Child();
      return Base::PInterface::Children(Index);
    }
    int ChildCount() const override { return FOwner.Child() != nullptr ? 1 : 0; }

  private:
    SlotOptical &FOwner;
  };

  explicit SlotOptical(const std::string &AName = "autonamed") : FInterface(*this) {
    this->SetName(AName);
  }
  ~SlotOptical() noexcept(false) override {
    if (FChild != nullptr) {
      PCustomOpticalAttribute *Old = FChild;
      SetChild(nullptr);
      delete Old;
    }
    SetReference(nullptr);
  }

  std::uint32_t Identifier() const override { return 0x70FF0000; }
  typename Base::PInterface &Interface() override { return FInterface; }
  PCustomOpticalAttribute *Clone() const override { return new SlotOptical(this->Name()); }

  PCustomOpticalAttribute *Child() const { return FChild; }
  // Registers the new child first, so that a refusal leaves the slot as it was.
  void SetChild(PCustomOpticalAttribute *rhs) {
    if (rhs == FChild)
      return;
    if (rhs != nullptr)
      this->RegisterCustomAttribute(rhs);
    if (FChild != nullptr)
      this->UnregisterCustomAttribute(FChild);
    FChild = rhs;
  }
  POpticalAttribute *Reference() const { return FReference; }
  void SetReference(POpticalAttribute *rhs) {
    if (rhs == FReference)
      return;
    if (rhs != nullptr)
      this->RegisterSubject(rhs);
    if (FReference != nullptr)
      this->UnregisterSubject(FReference);
    FReference = rhs;
  }

  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override {
    if (rhs == FChild && !ForgetToUnregister)
      SetChild(nullptr);
    else
      Base::DoRemoveCustomAttribute(rhs);
  }
  void DoRemoveSubject(PItem *Subject) override {
    if (Subject == FReference)
      SetReference(nullptr);
  }

  // Asked once each time a RefersTo walk expands the optical.
  void PushReferringParts(std::vector<PItem *> &Referred,
                          std::vector<PItem *> &Carriers) const override {
    ++ReferringPartsCalls;
    Base::PushReferringParts(Referred, Carriers);
  }

  // A faulty class that does not give its child up.
  bool ForgetToUnregister = false;
  mutable int ReferringPartsCalls = 0;

private:
  PCustomOpticalAttribute *FChild = nullptr;
  POpticalAttribute *FReference = nullptr;
  Interface_ FInterface;
};

using TestOpticalAttribute = SlotOptical<POpticalAttribute>;
using TestModifier = SlotOptical<POpticalAttributeModifier>;

// An attribute whose block is its name in braces, for the export tests.
class ExportedAttribute : public TestOpticalAttribute {
public:
  using TestOpticalAttribute::TestOpticalAttribute;
  void DoExportPov(PPovStream &S) const override { S.Indent() << "pigment { " << Name() << " }"; }
};

// A real element class of a scene collection with the child and reference slots of SlotOptical
// and the block of ExportedAttribute, for the tests of the optical tree and of the collections that
// need a named attribute of that collection to own or refer to others.
template <class Element> class SlotElement : public Element {
public:
  explicit SlotElement(const std::string &AName = "autonamed") : Element(OpticalInfo()) {
    this->SetName(AName);
  }
  ~SlotElement() noexcept(false) override {
    if (FChild != nullptr) {
      PCustomOpticalAttribute *Old = FChild;
      SetChild(nullptr);
      delete Old;
    }
    SetReference(nullptr);
  }

  PCustomOpticalAttribute *Child() const { return FChild; }
  void SetChild(PCustomOpticalAttribute *rhs) {
    if (rhs == FChild)
      return;
    if (rhs != nullptr)
      this->RegisterCustomAttribute(rhs);
    if (FChild != nullptr)
      this->UnregisterCustomAttribute(FChild);
    FChild = rhs;
  }
  POpticalAttribute *Reference() const { return FReference; }
  void SetReference(POpticalAttribute *rhs) {
    if (rhs == FReference)
      return;
    if (rhs != nullptr)
      this->RegisterSubject(rhs);
    if (FReference != nullptr)
      this->UnregisterSubject(FReference);
    FReference = rhs;
  }

  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override {
    if (rhs == FChild)
      SetChild(nullptr);
    else
      Element::DoRemoveCustomAttribute(rhs);
  }
  void DoRemoveSubject(PItem *Subject) override {
    if (Subject == FReference)
      SetReference(nullptr);
  }
  void DoExportPov(PPovStream &S) const override {
    S.Indent() << "pigment { " << this->Name() << " }";
  }

private:
  PCustomOpticalAttribute *FChild = nullptr;
  POpticalAttribute *FReference = nullptr;
};

} // namespace TestDoubles
} // namespace RVL
