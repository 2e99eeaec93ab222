#pragma once

#include "RVLReferenceArrayOffsetsDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QCheckBox;
class QTabWidget;
class QWidget;

namespace RVL {

class PFloatParameter;
class PObject;
class PReferenceArray;
class TRVLEdit;
class TRVLParameterLabel;

// The fifteen per-element offsets of a reference array on five pages (translate, rotate, scale,
// rotate scaling axis, orbit; x, y and z each) with their thirty flags. Offset o (0 .. 14) is
// kind o / 3 and axis o % 3; its Global flag is command kind 6 (o / 3) + o % 3, its Ignore Wave
// flag that plus 3.
class TRVLReferenceArrayOffsetsDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  static constexpr int OffsetCount = 15;

  class TRVLFloatParameterCommand : public TRVLCustomObjectDialogForm::TRVLFloatParameterCommand {
  public:
    // Fails "AReferenceArray != NULL" without an array.
    explicit TRVLFloatParameterCommand(PReferenceArray *AReferenceArray);
    // Fails "Parameter != NULL" before the edit named the parameter.
    void Restore() override;

    PFloatParameter *Parameter = nullptr;
    PReferenceArray *ReferenceArray;
  };

  // A flag of the array, by kind 0 .. 29.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PReferenceArray *AReferenceArray);
    void Restore() override;

    PReferenceArray *ReferenceArray;
    std::uint8_t Kind = 0;
    bool Flag = false;
  };

  // Fails "AOwner != NULL" without a dialog.
  explicit TRVLReferenceArrayOffsetsDialogForm(TRVLReferenceArrayOffsetsDialog *AOwner);
  ~TRVLReferenceArrayOffsetsDialogForm() override;

  // Fails "FReferenceArray != NULL" for a target that is no reference array.
  void Edit(PPersistent *Target) override;
  void Reload() override;
  void ReloadParameters() override;
  void UpdateControls();
  void DoOnEdition(PFloatParameter &Parameter, TRVLFloatParameterCommand *Command, double Value);

  void RVLSpinEdit_TranslateXChanged(QObject *Sender);
  void RVLParameterLabel_TranslateXMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void CheckBox_GlobalTranslateXClick(QObject *Sender);
  // Keeps the open page in the dialog for its next form.
  void FormDestroy(QObject *Sender);
  // The dialog is going: the form no longer writes the page back to it.
  void ReleaseOffsetsDialog() { FOffsetsDialog = nullptr; }

  // The parameter of offset o of an array, and the flag of a command kind (Set false reads it).
  static PFloatParameter &OffsetParameter(PReferenceArray &Array, int Offset);
  static bool KindFlag(const PReferenceArray &Array, int Kind);
  static void SetKindFlag(PReferenceArray &Array, int Kind, bool Value);

  QTabWidget *PageControl_Offsets;
  std::array<QWidget *, 5> TabSheets{};
  // By offset index: the edits, their labels, the Global and the Ignore Wave boxes.
  std::array<TRVLEdit *, OffsetCount> Edits{};
  std::array<TRVLParameterLabel *, OffsetCount> Labels{};
  std::array<QCheckBox *, OffsetCount> GlobalBoxes{};
  std::array<QCheckBox *, OffsetCount> IgnoreBoxes{};

private:
  PReferenceArray *Array() const;

  PObject *FReferenceArray = nullptr;
  // Null once the dialog went, whether it freed the form itself or left it to a later delete.
  QPointer<TRVLReferenceArrayOffsetsDialog> FOffsetsDialog;
  bool FUpdating = true;
};

} // namespace RVL
