#pragma once

#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerColorsOptions.h"

#include <QColor>
#include <QComboBox>

#include <functional>

namespace RVL {

// The colour list of the option pages: colours under their readable names ("Silver", "Money
// Green", "Window Text"), each with a swatch, and a first entry "Custom..." that asks for any
// colour through the prompt service and then holds it. The user's choice fires OnChange; setting
// the colour from code fires nothing.
class TRVLOptionsColorBox : public QComboBox {
  Q_OBJECT

public:
  enum TStyle {
    cbStandardColors = 1, // the sixteen basic colours
    cbExtendedColors = 2, // money green, sky blue, cream, medium grey
    cbSystemColors = 4,   // the desktop's colours, drawn from the palette
    cbIncludeNone = 8,    // "None" (clNone)
    cbIncludeDefault = 16 // "Default" (clDefault)
  };

  TRVLOptionsColorBox(QWidget *Parent, int Style);

  // The chosen colour; the custom colour while "Custom..." is chosen.
  TColor Selected() const;
  // Chooses the entry of the colour, or makes it the custom colour when no entry has it.
  void SetSelected(TColor Value);
  // The colour in which the "Default" entry's swatch is drawn.
  void SetDefaultSwatch(const QColor &Colour);

  std::function<void()> OnChange;

private:
  void EntryActivated(int Index);
  void AddEntry(const char *Name, TColor Colour);
  void PaintSwatch(int Index);

  QColor FDefaultSwatch;
  int FLastIndex = -1;
};

} // namespace RVL
