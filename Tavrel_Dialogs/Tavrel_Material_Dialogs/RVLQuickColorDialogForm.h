#pragma once

#include "RVLModifierDialogSupport.h"

namespace RVL {

class PQuickColor;

// The quick colour dialog: the five components of a pigment's quick colour. Every commit is one
// "Edit QuickColor" command holding the whole colour; its notices ask for no redraw, since a
// quick colour never shows in the rendered preview.
class TRVLQuickColorDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Swaps all five components at once.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    // Captures the quick colour's five components as they are.
    explicit TRVLCommand(PQuickColor *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    PQuickColor *Optical;
    float Red, Green, Blue, Filter, Transmit;
  };

  explicit TRVLQuickColorDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLQuickColorDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void SetQuickColor();

  void RVLFaderSpinEdit_RedChange(QObject *Sender);
  void RVLFaderSpinEdit_FilterChange(QObject *Sender);
  void RVLFaderSpinEdit_TransmitChange(QObject *Sender);
  void RVLFaderSpinEdit_RedChanged(QObject *Sender);
  void Panel_ColorClick(QObject *Sender);

  QLabel *Label1;
  QLabel *Label2;
  QLabel *Label3;
  QLabel *Label4;
  QLabel *Label5;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Red;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Green;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Blue;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Filter;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Transmit;
  TRVLColorPanel *Panel_Color;
  TRVLColorPanel *Panel_Filter;
  TRVLColorPanel *Panel_Transmit;

  PQuickColor *QuickColor = nullptr;
  bool Loading = false;
};

} // namespace RVL
