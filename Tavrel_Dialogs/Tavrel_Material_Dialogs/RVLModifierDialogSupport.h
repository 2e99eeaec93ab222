#pragma once

// Building blocks of the modifier dialogs' forms: labelled rows of number fields, faders and
// colour panels, and the swap of a colour's three components that their commands share.

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace RVL {
namespace ModifierDialogSupport {

inline QLabel *RowLabel(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top,
                        int Width = 84) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->setGeometry(Left, Top + 4, Width, 16);
  return Label;
}

// A spin edit with Decimals places in both its spin and its edit part, digits in Digits.
inline TRVLSpinEdit *SpinEdit(QWidget *Parent, const char *Name, double Min, double Max,
                              int Decimals, int Left, int Top, const QColor &Digits = Qt::black) {
  auto *Edit = new TRVLSpinEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetDecimalPlaces(Decimals);
  Edit->SetEditDecimalPlaces(Decimals);
  // A minimum above the present maximum is refused, so the maximum goes first.
  Edit->SetMax(Max);
  Edit->SetMin(Min);
  Edit->move(Left, Top);
  QPalette Palette = Edit->EditPart()->palette();
  Palette.setColor(QPalette::Text, Digits);
  Edit->EditPart()->setPalette(Palette);
  return Edit;
}

inline TRVLFaderSpinEdit *Fader(QWidget *Parent, const char *Name, double Min, double Max, int Left,
                                int Top) {
  auto *Control = new TRVLFaderSpinEdit(Parent);
  Control->setObjectName(QString::fromLatin1(Name));
  Control->SetDecimalPlaces(3);
  Control->SetEditDecimalPlaces(3);
  Control->SetMax(Max);
  Control->SetMin(Min);
  Control->move(Left, Top);
  return Control;
}

// A number field showing "0.0##" (or Format), clamped to [Min, Max], its digits in Digits.
inline TRVLEdit *NumberEdit(QWidget *Parent, const char *Name, double Min, double Max, int Left,
                            int Top, const QColor &Digits = Qt::black, const char *Format = "0.0##",
                            int Width = 64) {
  auto *Edit = new TRVLEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetFormatStr(Format);
  Edit->SetValue(1, Max);
  Edit->SetValue(2, Min);
  Edit->setGeometry(Left, Top, Width, 21);
  QPalette Palette = Edit->palette();
  Palette.setColor(QPalette::Text, Digits);
  Edit->setPalette(Palette);
  return Edit;
}

inline TRVLColorPanel *ColorPanel(QWidget *Parent, const char *Name, int Left, int Top) {
  auto *Panel = new TRVLColorPanel(Parent);
  Panel->setObjectName(QString::fromLatin1(Name));
  Panel->setGeometry(Left, Top, 56, 24);
  Panel->SetColor(Qt::black);
  return Panel;
}

// The three spin edits of one colour row and its panel.
struct TColorRow {
  TRVLSpinEdit *Red = nullptr;
  TRVLSpinEdit *Green = nullptr;
  TRVLSpinEdit *Blue = nullptr;
  TRVLColorPanel *Panel = nullptr;

  bool Holds(const QObject *Sender) const {
    return Sender == Red || Sender == Green || Sender == Blue;
  }
  void Show(const PColor &Colour) const {
    Red->SetValue(Colour.Red());
    Green->SetValue(Colour.Green());
    Blue->SetValue(Colour.Blue());
  }
  void Paint(const PColor &Colour) const {
    Panel->SetColor(TRVLCustomOpticalDialogForm::TColorToQColor(
        TRVLCustomOpticalDialogForm::PColorToTColor(Colour)));
  }
  // Paints the panel with what the three spin edits hold.
  void Preview() const {
    Paint(PColor(static_cast<float>(Red->GetValue()), static_cast<float>(Green->GetValue()),
                 static_cast<float>(Blue->GetValue()), 0, 0));
  }
  void Store(PColor &Colour) const {
    Colour.SetRed(static_cast<float>(Red->GetValue()));
    Colour.SetGreen(static_cast<float>(Green->GetValue()));
    Colour.SetBlue(static_cast<float>(Blue->GetValue()));
  }
};

// A colour row: label, the red, green and blue spin edits (0..1, 3 places, coloured digits)
// named Prefix_Red, Prefix_Green, Prefix_Blue, then the panel.
inline TColorRow ColourRow(QWidget *Parent, const char *Label, const char *Caption,
                           const char *RedName, const char *GreenName, const char *BlueName,
                           const char *PanelName, int Top) {
  TColorRow Row;
  RowLabel(Parent, Label, Caption, 8, Top);
  Row.Red = SpinEdit(Parent, RedName, 0, 1, 3, 96, Top, Qt::red);
  Row.Green = SpinEdit(Parent, GreenName, 0, 1, 3, 166, Top, RVLAxisYGreen);
  Row.Blue = SpinEdit(Parent, BlueName, 0, 1, 3, 236, Top, Qt::blue);
  Row.Panel = ColorPanel(Parent, PanelName, 310, Top);
  return Row;
}

inline void ReadColour(const PColor &Colour, float (&Into)[3]) {
  Into[0] = Colour.Red();
  Into[1] = Colour.Green();
  Into[2] = Colour.Blue();
}

// Writes Stored into Colour and keeps the components read before in Stored.
inline void SwapColour(PColor &Colour, float (&Stored)[3]) {
  float Current[3];
  ReadColour(Colour, Current);
  Colour.SetRed(Stored[0]);
  Colour.SetGreen(Stored[1]);
  Colour.SetBlue(Stored[2]);
  for (int i = 0; i < 3; ++i)
    Stored[i] = Current[i];
}

// Writes Stored into Field and keeps the value read before.
template <class T, class O, class G, class S>
void SwapField(O &Optical, G Getter, S Setter, T &Stored) {
  const T Current = static_cast<T>((Optical.*Getter)());
  (Optical.*Setter)(Stored);
  Stored = Current;
}

} // namespace ModifierDialogSupport
} // namespace RVL
