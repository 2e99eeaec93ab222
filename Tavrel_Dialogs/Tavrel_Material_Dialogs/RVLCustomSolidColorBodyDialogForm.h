#pragma once

#include "RVLBodyFieldEdit.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorDensityBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"

#include <type_traits>

class QLabel;

namespace RVL {

class TRVLColorPanel;
class TRVLFaderSpinEdit;

// The command of the solid colour body forms: made before the change, it holds the body's whole
// colour (red, green, blue, filter, transmit); Restore swaps all five with the body's, announces
// the change and reloads the dialog that still shows the body.
template <class TBody>
class TRVLSolidColorBodyCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
public:
  explicit TRVLSolidColorBodyCommand(TBody *ABody)
      : TRVLCustomOpticalDialogForm::TRVLCommand(std::is_same_v<TBody, PSolidColorDensityBody>
                                                     ? "Edit SolidColorDensityBody"
                                                     : "Edit SolidColorPigmentBody"),
        Body(ABody), SavedColor{ABody->Color.Red(), ABody->Color.Green(), ABody->Color.Blue(),
                                ABody->Color.Filter(), ABody->Color.Transmit()} {}

  void Restore() override {
    PColor &Colour = Body->Color;
    const float Current[5] = {Colour.Red(), Colour.Green(), Colour.Blue(), Colour.Filter(),
                              Colour.Transmit()};
    Colour.SetRed(SavedColor[0]);
    Colour.SetGreen(SavedColor[1]);
    Colour.SetBlue(SavedColor[2]);
    Colour.SetFilter(SavedColor[3]);
    Colour.SetTransmit(SavedColor[4]);
    for (int I = 0; I < 5; ++I)
      SavedColor[I] = Current[I];
    NotifyBodyRestored(Dialog, Body);
  }

  TBody *Body;
  float SavedColor[5];
};

// What the two solid colour body forms share: the colour panel (click: the colour dialog), the
// filter and transmit grey panels and the five faders. A fader's movement shows at once in the
// panels; the body changes when the fader stops, by one command holding the whole colour.
class TRVLCustomSolidColorBodyDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  ~TRVLCustomSolidColorBodyDialogForm() override;

  void RVLFaderSpinEdit_RedChange(QObject *Sender);
  void RVLFaderSpinEdit_FilterChange(QObject *Sender);
  void RVLFaderSpinEdit_TransmitChange(QObject *Sender);
  // Records the whole colour, then writes the component of the fader that sent it; fails
  // "false" for another sender.
  void RVLFaderSpinEdit_RedChanged(QObject *Sender);
  void Panel_ColorClick(QObject *Sender);

  TRVLColorPanel *Panel_Color, *Panel_Filter, *Panel_Transmit;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Red, *RVLFaderSpinEdit_Green, *RVLFaderSpinEdit_Blue,
      *RVLFaderSpinEdit_Filter, *RVLFaderSpinEdit_Transmit;
  bool Loading = false;

protected:
  TRVLCustomSolidColorBodyDialogForm(TRVLCustomOpticalDialog *Dialog, int Width);

  virtual POptical *BodyOptical() const = 0;
  // The body's colour; only while the form has a body.
  virtual PColor &BodyColor() const = 0;
  // The member's command for the body, holding its whole colour.
  virtual TRVLCustomOpticalDialogForm::TRVLCommand *SaveColor() const = 0;

  // Shows the body's colour in the faders and panels; nothing without body.
  void LoadColor();
};

} // namespace RVL
