#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPattern.h"

#include <cstdint>

namespace RVL {

class PBlendMapNormalBody;

// The pattern of a blend-map normal body: the pattern parameters, the kind, the bump depth that
// follows the pattern in a normal, and the two parameters of the facets pattern, which only
// normals have. Its kinds are those of the other patterns with ptFacets put at 10, so every
// later kind is one higher.
class TAVREL3D_KERNEL_API PNormalPattern : public PCustomPattern {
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
    ptFacets = 10,
    ptFractal = 11,
    ptGradient = 12,
    ptGranite = 13,
    ptImage = 14,
    ptLeopard = 15,
    ptMarble = 16,
    ptOnion = 17,
    ptPigmentPattern = 18,
    ptPlanar = 19,
    ptQuilted = 20,
    ptRadial = 21,
    ptRipples = 22,
    ptSlope = 23,
    ptSpherical = 24,
    ptSpiral1 = 25,
    ptSpiral2 = 26,
    ptSpotted = 27,
    ptWaves = 28,
    ptWood = 29,
    ptWrinkles = 30
  };

  // Every parameter at its default; an agate pattern of depth 1.
  explicit PNormalPattern(PBlendMapNormalBody &AOwner);
  // The parameters, the kind and the normal's own fields of Source; the owner is AOwner.
  PNormalPattern(PBlendMapNormalBody &AOwner, const PNormalPattern &Source);
  ~PNormalPattern() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The parameter block, then the kind as an int, Coords, Size, BumpDepth and UseCoords.
  void Save(PFiler &filer) const override;
  // Stores what it reads without a check; a kind outside the enumeration writes nothing.
  void Load(PFiler &filer) override;
  // A copy with the same owner.
  PNormalPattern *Clone() const override;
  // The lines of the kind with ", " and the bump depth after the first line (after the closing
  // brace for the image pattern and slope); nothing for ptPigmentPattern (the body writes it)
  // and for a kind outside the enumeration.
  virtual void ExportPov(PPovStream &S) const;

  Pattern_Type Pattern() const { return FPattern; }
  // Stores the kind; ptAverage is ignored while the owning body holds a slope map.
  void SetPattern(Pattern_Type rhs);
  PBlendMapNormalBody &Owner() const { return *FOwner; }

  float BumpDepth() const { return FBumpDepth; }
  void SetBumpDepth(float rhs) { FBumpDepth = rhs; }
  // The facets pattern's coords (written when UseCoords) or size.
  float Coords() const { return FCoords; }
  void SetCoords(float rhs) { FCoords = rhs; }
  float Size() const { return FSize; }
  void SetSize(float rhs) { FSize = rhs; }
  bool UseCoords() { return FUseCoords; }
  void SetUseCoords(bool rhs) { FUseCoords = rhs; }

private:
  PBlendMapNormalBody *FOwner;
  Pattern_Type FPattern;
  float FCoords;
  float FSize;
  float FBumpDepth;
  bool FUseCoords;
};

} // namespace RVL
