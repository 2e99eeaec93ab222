#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QModelIndex;
class QToolButton;
class QTreeView;

namespace RVL {

class PImageMapPigmentBody;
class TRVLButtonEdit;
class TRVLIndexListModel;
class TRVLSpinEdit;

// The form of the image-map pigment body: the image file (named only, never opened), its
// interpolation and mapping, "Once", the global filter and transmit amounts, and the two lists of
// palette indexes with an amount of their own. Every change is one undoable command; the amount
// of a list entry is recorded by one pending command per spin, pushed when the spin ends.
class TRVLImageMapPigmentBodyDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // A scalar field of the body (codes 0-7), its other value swapped by Restore.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PImageMapPigmentBody *ABody);
    ~TRVLCommand() override;
    // Swaps the field's value; then announces the change and reloads the form that still shows
    // the body. Fails "PigmentBody != NULL" without body, 'false && "not here"' for another code.
    void Restore() override;

    PImageMapPigmentBody *PigmentBody;
    std::uint8_t FieldCode = 0;
    std::uint8_t SavedMapType = 0;
    std::uint8_t SavedInterpolateType = 0;
    std::string SavedText;
    bool SavedFlag = false;
    float SavedAmount = 0;
  };

  // One entry of one list: its amount changed, or the entry inserted or removed.
  class TRVLEditIndexesCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    enum : std::uint8_t { opChangeAmount = 0, opInsert = 1, opRemove = 2 };
    explicit TRVLEditIndexesCommand(PImageMapPigmentBody *ABody);
    ~TRVLEditIndexesCommand() override;
    // Swaps the amount, or inserts the entry and turns into a removal, or removes it (keeping
    // its amount) and turns into an insertion; then announces and reloads as the field command.
    void Restore() override;

    PImageMapPigmentBody *PigmentBody;
    std::uint8_t Operation = opChangeAmount;
    bool Filter = true;
    int Index = 0;
    float Amount = 0;
  };

  // A whole list emptied, refilled by the next Restore and emptied again by the one after.
  class TRVLClearIndexesCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLClearIndexesCommand(PImageMapPigmentBody *ABody);
    ~TRVLClearIndexesCommand() override;
    void Restore() override;

    PImageMapPigmentBody *PigmentBody;
    bool Refilled = false;
    bool Filter = true;
    std::vector<int> Indexes;
    std::vector<float> Amounts;
  };

  explicit TRVLImageMapPigmentBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  // Frees a pending list command with the form.
  ~TRVLImageMapPigmentBodyDialogForm() override;

  // Takes the target as the body (none for another class) and loads it; a pending list command
  // of the former body is dropped.
  void Edit(PPersistent *Target) override;
  // Fails "PigmentBody != NULL" without body.
  void Reload() override;
  void LoadPigmentBody();

  // Inserts a row into a list tree at Position (0 before the first) and returns its index.
  QModelIndex InsertNodeAtPosition(QTreeView *ATree, int Position);
  // The row of a list tree at Position; fails "MyNode != NULL" past the rows.
  QModelIndex NodeAtPosition(QTreeView *ATree, int Position);

  void RVLButtonEdit_ImageFileChanged(QObject *Sender);
  void RVLButtonEdit_ImageFileButtonClick(QObject *Sender);
  void ComboBox_InterpolationChange(QObject *Sender);
  void ComboBox_MappingChange(QObject *Sender);
  void CheckBox_OnceClick(QObject *Sender);
  void CheckBox_FilterAllClick(QObject *Sender);
  void CheckBox_TransmitAllClick(QObject *Sender);
  void RVLSpinEdit_FilterAllChange(QObject *Sender);
  void RVLSpinEdit_FilterAllChanged(QObject *Sender);
  void RVLSpinEdit_TransmitAllChange(QObject *Sender);
  void RVLSpinEdit_TransmitAllChanged(QObject *Sender);
  void VirtualStringTree_FilterFocusChanged(QObject *Sender);
  void VirtualStringTree_TransmitFocusChanged(QObject *Sender);
  void SpeedButton_FilterDeleteClick(QObject *Sender);
  void SpeedButton_FilterClearClick(QObject *Sender);
  void SpeedButton_FilterInsertClick(QObject *Sender);
  void SpeedButton_TransmitDeleteClick(QObject *Sender);
  void SpeedButton_TransmitClearClick(QObject *Sender);
  void SpeedButton_TransmitInsertClick(QObject *Sender);
  void RVLSpinEdit_FilterIndexChange(QObject *Sender);
  void RVLSpinEdit_FilterAmountChange(QObject *Sender);
  void RVLSpinEdit_FilterAmountChanged(QObject *Sender);
  void RVLSpinEdit_TransmitIndexChange(QObject *Sender);
  void RVLSpinEdit_TransmitAmountChange(QObject *Sender);
  void RVLSpinEdit_TransmitAmountChanged(QObject *Sender);

  // The text of a list row: the index, or the amount as "0.0##"; fails
  // "(int)Node->Index < PigmentBody->FilterIndexesList.Count()" (or its transmit twin) past the
  // list.
  QString ListRowText(bool Filter, int Row, int Column) const;

  QLabel *Label1, *Label2, *Label3;
  TRVLButtonEdit *RVLButtonEdit_ImageFile;
  QComboBox *ComboBox_Interpolation;
  QComboBox *ComboBox_Mapping;
  QCheckBox *CheckBox_Once;
  QCheckBox *CheckBox_FilterAll;
  TRVLSpinEdit *RVLSpinEdit_FilterAll;
  QCheckBox *CheckBox_TransmitAll;
  TRVLSpinEdit *RVLSpinEdit_TransmitAll;
  QTreeView *VirtualStringTree_Filter;
  QToolButton *SpeedButton_FilterDelete, *SpeedButton_FilterClear, *SpeedButton_FilterInsert;
  QLabel *Label_FilterIndex, *Label_FilterAmount;
  TRVLSpinEdit *RVLSpinEdit_FilterIndex;
  TRVLSpinEdit *RVLSpinEdit_FilterAmount;
  QTreeView *VirtualStringTree_Transmit;
  QToolButton *SpeedButton_TransmitDelete, *SpeedButton_TransmitClear, *SpeedButton_TransmitInsert;
  QLabel *Label_TransmitIndex, *Label_TransmitAmount;
  TRVLSpinEdit *RVLSpinEdit_TransmitIndex;
  TRVLSpinEdit *RVLSpinEdit_TransmitAmount;

  PImageMapPigmentBody *PigmentBody = nullptr;
  bool Loading = false;
  // The pending command of a spin of one list's amount; owned until pushed.
  std::unique_ptr<TRVLEditIndexesCommand> IndexEditionCommand;

private:
  // The controls and list of one side.
  struct TIndexSide;
  TIndexSide Side(bool Filter) const;
  // Focuses Row of a side's tree (none for -1) and runs the side's focus handler once.
  void FocusRow(bool Filter, int Row);
  void ScrollToRow(bool Filter, int Row);
  void FieldEdit(std::uint8_t Code, bool PushFirst);
  void AllClick(bool Filter);
  void AllChange(bool Filter);
  void FocusChanged(bool Filter);
  void DeleteClick(bool Filter);
  void ClearClick(bool Filter);
  void IndexChange(bool Filter);
  void AmountChange(bool Filter);
  void AmountChanged(bool Filter);
  int TypedIndex(bool Filter) const;

  TRVLIndexListModel *FFilterModel;
  TRVLIndexListModel *FTransmitModel;
};

} // namespace RVL
