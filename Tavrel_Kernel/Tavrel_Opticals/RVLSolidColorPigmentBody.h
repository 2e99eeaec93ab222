#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentBody.h"

#include <cstdint>
#include <string>

namespace RVL {

// One colour for the whole surface.
class TAVREL3D_KERNEL_API PSolidColorPigmentBody : public PPigmentBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPigmentBody::PInterface {
  public:
    PInterface(PSolidColorPigmentBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PSolidColorPigmentBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSolidColorPigmentBody *Owner() const override;
    // "wave modifier", enabled while the body has none.
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    // The wave modifier, when there is one.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PPigment *Parent, PAbstractParser &Parser) override;
    // The colour; always true.
    bool GetColor(PModelColor &Color) override;

  private:
    PSolidColorPigmentBody &FOwner;
  };

  // Black, no filter, no transmit.
  explicit PSolidColorPigmentBody(const POpticalInterfaceInfo &AInfo);
  PSolidColorPigmentBody(const PSolidColorPigmentBody &rhs);
  ~PSolidColorPigmentBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the colour as a nested chunk, then the wave modifier when set.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // One colour line in the five-component form, then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PSolidColorPigmentBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;

private:
  PWaveModifier *FWaveModifier;
  PInterface FInterface;

public:
  PColor Color;
};

} // namespace RVL
