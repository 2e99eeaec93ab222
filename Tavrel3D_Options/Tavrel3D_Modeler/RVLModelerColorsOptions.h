#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <cstdint>
#include <string>

namespace RVL {

// A colour laid out 0x00BBGGRR; negative values name system colours.
using TColor = std::int32_t;

// The text form of a colour: its identifier when it is a named colour ("clSilver"), otherwise
// "0x" and eight upper-case hexadecimal digits.
std::string ColorToString(TColor color);
// Reads an identifier (any letter case) or a number: decimal, or hexadecimal after "$" or "0x".
// False, with the colour untouched, for any other text.
bool StringToColor(const std::string &text, TColor &color);

// "Colors": the viewer's background, grid and overlay colours and the colour of new models.
class TRVLModelerColorsOptions : public TRVLCustomOptions {
public:
  TRVLModelerColorsOptions();
  // A stored text that is no colour leaves that colour as it was.
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  // Changes no colour: the set has no reset of its own.
  void Reset() override;

  TColor DefaultModelColor() const { return FDefaultModelColor; }
  void SetDefaultModelColor(TColor value) { FDefaultModelColor = value; }
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor value) { FBackgroundColor = value; }
  TColor GridMajorLinesColor() const { return FGridMajorLinesColor; }
  void SetGridMajorLinesColor(TColor value) { FGridMajorLinesColor = value; }
  TColor GridMinorLinesColor() const { return FGridMinorLinesColor; }
  void SetGridMinorLinesColor(TColor value) { FGridMinorLinesColor = value; }
  TColor PolygonOverlayColor() const { return FPolygonOverlayColor; }
  void SetPolygonOverlayColor(TColor value) { FPolygonOverlayColor = value; }

private:
  TColor FDefaultModelColor = 0x00C0C0C0;
  TColor FBackgroundColor = 0x009F9F9F;
  TColor FGridMajorLinesColor = 0x008C8C8C;
  TColor FGridMinorLinesColor = 0x00969696;
  TColor FPolygonOverlayColor = 0x00C08080;
};

} // namespace RVL
