#pragma once

#include "RVLCustomListBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"

#include <cstdint>

class QTreeView;

namespace RVL {

class TRVLColorEntriesModel;
class TRVLColorPanel;
class TRVLFaderSpinEdit;

// The form of the colour list pigment body: the brick, checker or hexagon pattern with the brick
// controls, and the body's three colours as entries "color 0" to "color 2" (all three in every
// pattern). The selected entry's colour is edited with five faders, which change WorkingColor
// and the swatches while they move and commit the whole colour as one command when they stop,
// or picked with the colour dialog.
class TRVLColorListPigmentBodyDialogForm : public TRVLCustomListBodyDialogForm {
  Q_OBJECT

public:
  // Codes 0-4 the pattern fields, 5 the colour of entry EntryIndex; "Edit PigmentBody".
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PColorListPigmentBody *ABody);
    ~TRVLCommand() override;
    // Swaps the saved value with the body's, component by component for a colour; then announces
    // the change and reloads the dialog that still shows the body. Fails "false" for another
    // code.
    void Restore() override;

    signed char FieldCode = 0;
    PColorListPigmentBody *Body;
    float SavedValue = 0;
    // Red, green, blue, transmit, filter.
    float SavedColor[5] = {0, 0, 0, 0, 0};
    std::int32_t EntryIndex = 0;
    std::uint8_t SavedPatternType = 0;
  };

  explicit TRVLColorListPigmentBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  // WorkingColor goes with the form; its destructor never fails here.
  ~TRVLColorListPigmentBodyDialogForm() noexcept override;

  // Takes the target as the body (fails "PigmentBody != NULL" for another class), loads it and
  // selects entry 0.
  void Edit(PPersistent *Target) override;
  // Fails "PigmentBody!=NULL" without body; keeps the selected entry.
  void Reload() override;
  void SetPigmentBody();
  void SetSelectedColor();

  // The colour of entry Index (0, 1, 2) of the body; fails 'false && "not here"' for another.
  static PColor &EntryColor(PColorListPigmentBody &Body, int Index);

  // Paints entry Row into Rect: the highlight when focused, the colour, filter and transmit
  // swatches and "color n".
  void VirtualDrawTree_EntriesDrawNode(QPainter &Canvas, const QRect &Rect, int Row);
  void VirtualDrawTree_EntriesFocusChanged(QObject *Sender);
  void RVLFaderSpinEdit_BlueChange(QObject *Sender);
  void RVLFaderSpinEdit_RedChanged(QObject *Sender);
  void Panel_ColorClick(QObject *Sender);

  QFrame *Bevel1;
  QTreeView *VirtualDrawTree_Entries;
  QLabel *Label_EntryColor;
  TRVLColorPanel *Panel_Color;
  QLabel *Label_Red, *Label_Green, *Label_Blue, *Label_Filter, *Label_Transmit;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Red, *RVLFaderSpinEdit_Green, *RVLFaderSpinEdit_Blue,
      *RVLFaderSpinEdit_Filter, *RVLFaderSpinEdit_Transmit;
  TRVLColorPanel *Panel_Filter, *Panel_Transmit;

  PColorListPigmentBody *PigmentBody = nullptr;
  PColor WorkingColor{0, 0, 0, 0, 0};
  int SelectedEntry = -1;

protected:
  POptical *BodyOptical() const override { return PigmentBody; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SavePatternField(int Code) override;
  void WritePatternField(int Code, float Value) override;

private:
  void RepaintFocusedEntry();

  TRVLColorEntriesModel *FEntries;
};

} // namespace RVL
