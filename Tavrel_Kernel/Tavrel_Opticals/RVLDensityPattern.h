#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPattern.h"

#include <cstdint>

namespace RVL {

class PBlendMapDensityBody;

// The pattern of a blend-map density body: the pattern parameters, the kind and the script of the
// kind. It is a member of its body, which writes its map and modifiers around it.
class TAVREL3D_KERNEL_API PDensityPattern : public PCustomPattern {
public:
  enum Pattern_Type : std::int8_t {
    ptAgate = 0,
    ptAverage = 1,
    ptBoxed = 2,
    ptBozo = 3,
    ptBumps = 4,
    ptCells = 5,
    ptCrackle = 6,
    ptCylindrical = 7,
    ptDensityFile = 8,
    ptDents = 9,
    ptFractal = 10,
    ptGradient = 11,
    ptGranite = 12,
    ptImage = 13,
    ptLeopard = 14,
    ptMarble = 15,
    ptOnion = 16,
    ptPigmentPattern = 17,
    ptPlanar = 18,
    ptQuilted = 19,
    ptRadial = 20,
    ptRipples = 21,
    ptSlope = 22,
    ptSpherical = 23,
    ptSpiral1 = 24,
    ptSpiral2 = 25,
    ptSpotted = 26,
    ptWaves = 27,
    ptWood = 28,
    ptWrinkles = 29
  };

  // Every parameter at its default; an agate pattern.
  explicit PDensityPattern(PBlendMapDensityBody &AOwner);
  // The parameters and the kind of Source; the owner is AOwner.
  PDensityPattern(PBlendMapDensityBody &AOwner, const PDensityPattern &Source);
  ~PDensityPattern() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The parameter block, then the kind as an int.
  void Save(PFiler &filer) const override;
  // Stores the kind it reads without a check; a kind outside the enumeration writes nothing.
  void Load(PFiler &filer) override;
  // A copy with the same owner.
  PDensityPattern *Clone() const override;
  // The lines of the kind at the stream's indentation; nothing for ptPigmentPattern (the body
  // writes it) and for a kind outside the enumeration.
  virtual void ExportPov(PPovStream &S) const;

  Pattern_Type Pattern() const { return FPattern; }
  // Stores the kind; ptAverage is ignored while the owning body holds a colour map.
  void SetPattern(Pattern_Type rhs);
  PBlendMapDensityBody &Owner() const { return *FOwner; }

private:
  Pattern_Type FPattern;
  PBlendMapDensityBody *FOwner;
};

} // namespace RVL
