#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWarp.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>

namespace RVL {

// The repeat warp: repeats a slab of the pattern along one axis, shifted by Offset and
// mirrored on the flipped axes at each repetition.
class TAVREL3D_KERNEL_API PWarpRepeat : public PWarp {
public:
  enum Cartesian_Axis : std::uint8_t { caX = 0, caY = 1, caZ = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PWarp::PInterface {
  public:
    PInterface(PWarpRepeat &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PWarpRepeat &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PWarpRepeat *Owner() const override;
    // Through the target's repeat-warp pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PWarpRepeat &FOwner;
  };

  // Along x, no flips, width 1, no offset.
  explicit PWarpRepeat(const POpticalInterfaceInfo &AInfo);
  PWarpRepeat(const PWarpRepeat &rhs);
  ~PWarpRepeat() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Stores what it reads, without the writers' rules.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // An axis outside the enumeration (only a damaged file holds one) fails the check
  // false && "not here" after the repeat keyword and width.
  void ExportPov(PPovStream &S) const override;
  PWarpRepeat *Clone() const override;

  Cartesian_Axis Axis() const { return FAxis; }
  void SetAxis(Cartesian_Axis rhs) { FAxis = rhs; }
  bool FlipX() const { return FFlipX; }
  void SetFlipX(bool rhs) { FFlipX = rhs; }
  bool FlipY() const { return FFlipY; }
  void SetFlipY(bool rhs) { FFlipY = rhs; }
  bool FlipZ() const { return FFlipZ; }
  void SetFlipZ(bool rhs) { FFlipZ = rhs; }
  float Width() const { return FWidth; }
  // Never zero: a positive width is at least 0.001, a negative one at most -0.001, and 0 keeps
  // the sign of the current width.
  void SetWidth(float rhs);

private:
  Cartesian_Axis FAxis;
  bool FFlipX;
  bool FFlipY;
  bool FFlipZ;
  float FWidth;
  PInterface FInterface;

public:
  Vector3D Offset;
};

} // namespace RVL
