#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace RVL {

class PPovStream;

// An animatable colour of five components, each a parameter held in [0, 1] of kind pkColor and
// animated by its own track; the members are named after the colour with ".red", ".green",
// ".blue", ".filter" and ".transmit".
class TAVREL3D_KERNEL_API PColorParameter : public PPersistent {
public:
  PColorParameter(std::string_view name, float red, float green, float blue, float filter,
                  float transmit);
  // Copies each member with its track.
  PColorParameter(const PColorParameter &rhs);
  PColorParameter &operator=(const PColorParameter &) = delete;
  ~PColorParameter() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The five members' chunks.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;

  PConstrainedFloatParameter &Red() { return FRed; }
  const PConstrainedFloatParameter &Red() const { return FRed; }
  PConstrainedFloatParameter &Green() { return FGreen; }
  const PConstrainedFloatParameter &Green() const { return FGreen; }
  PConstrainedFloatParameter &Blue() { return FBlue; }
  const PConstrainedFloatParameter &Blue() const { return FBlue; }
  PConstrainedFloatParameter &Filter() { return FFilter; }
  const PConstrainedFloatParameter &Filter() const { return FFilter; }
  PConstrainedFloatParameter &Transmit() { return FTransmit; }
  const PConstrainedFloatParameter &Transmit() const { return FTransmit; }

  // "< r, g, b, f, t >" at the stream's frame, without keyword: the caller writes the colour
  // keyword and a blank before it.
  void ExportPov(PPovStream &stream) const;

private:
  PConstrainedFloatParameter FRed;
  PConstrainedFloatParameter FGreen;
  PConstrainedFloatParameter FBlue;
  PConstrainedFloatParameter FFilter;
  PConstrainedFloatParameter FTransmit;
};

// An animatable colour of three components (the light's colour, the scene's background), each a
// parameter held in [0, 1] of kind pkColor, named after the colour with ".red", ".green", ".blue".
class TAVREL3D_KERNEL_API PLightColorParameter : public PPersistent {
public:
  PLightColorParameter(std::string_view name, float red, float green, float blue);
  // The value in all three components.
  PLightColorParameter(std::string_view name, float value);
  PLightColorParameter(const PLightColorParameter &rhs);
  PLightColorParameter &operator=(const PLightColorParameter &) = delete;
  ~PLightColorParameter() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The three members' chunks.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // "rgb <r,g,b>" at the stream's frame.
  virtual void ExportPov(PPovStream &stream) const;

  // A new copy owned by the caller.
  PLightColorParameter *Clone() const;

  PConstrainedFloatParameter &Red() { return FRed; }
  const PConstrainedFloatParameter &Red() const { return FRed; }
  PConstrainedFloatParameter &Green() { return FGreen; }
  const PConstrainedFloatParameter &Green() const { return FGreen; }
  PConstrainedFloatParameter &Blue() { return FBlue; }
  const PConstrainedFloatParameter &Blue() const { return FBlue; }

  // The OpenGL current colour from the components' values at the frame.
  void glColor(int frame) const;

private:
  PConstrainedFloatParameter FRed;
  PConstrainedFloatParameter FGreen;
  PConstrainedFloatParameter FBlue;
};

} // namespace RVL
