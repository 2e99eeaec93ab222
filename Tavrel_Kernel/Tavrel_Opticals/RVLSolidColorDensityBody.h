#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityBody.h"

#include <cstdint>
#include <string>

namespace RVL {

class PModelColor;

// One density for the whole media, given as a five-channel colour.
class TAVREL3D_KERNEL_API PSolidColorDensityBody : public PDensityBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public PDensityBody::PInterface {
  public:
    PInterface(PSolidColorDensityBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PSolidColorDensityBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSolidColorDensityBody *Owner() const override;
    // "wave modifier", enabled while the body has none.
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    // A second, different wave modifier: "modifier overwrite attempt".
    void InsertWaveModifier(int Index, PWaveModifier &rhs) override;
    InsertResult CanInsertWaveModifier(int Index, PWaveModifier &rhs) override;
    // The wave modifier, when there is one.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    POpticalAttribute *InvokeParser(PDensity *Parent, PAbstractParser &Parser) override;
    // The colour; always true.
    virtual bool GetColor(PModelColor &Color);

  private:
    PSolidColorDensityBody &FOwner;
  };

  // All five channels 0.
  explicit PSolidColorDensityBody(const POpticalInterfaceInfo &AInfo);
  PSolidColorDensityBody(const PSolidColorDensityBody &rhs);
  ~PSolidColorDensityBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, the colour as a nested chunk, then the wave modifier when set.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // One colour line in the five-component form, then the wave modifier.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PSolidColorDensityBody *Clone() const override;
  PWaveModifier *WaveModifier() const override { return FWaveModifier; }
  void SetWaveModifier(PWaveModifier *rhs) override;

private:
  PWaveModifier *FWaveModifier;
  PInterface FInterface;

public:
  // Read and written directly by the editors.
  PColor Color;
};

} // namespace RVL
