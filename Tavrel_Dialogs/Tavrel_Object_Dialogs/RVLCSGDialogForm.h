#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCSG.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;

namespace RVL {

class TRVLCSGDialog;

// A CSG object's operation ("Difference", "Intersection", "Merge", "Union"), split union (for a
// union), cutaway textures (for a difference or an intersection) and its preview mesh.
class TRVLCSGDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kinds: 0 operation, 1 evaluation (Evaluate says what the next Restore does), 2 split union,
  // 3 cutaway textures. Undo text "Edit CSG".
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    // Fails "CSGDialog != NULL" without a dialog.
    TRVLCommand(TRVLCSGDialog *ACSGDialog, PCSG *ACSG);
    void Restore() override;

    TRVLCSGDialog *CSGDialog;
    PCSG *CSG;
    PCSG::Boolean_Operation Operation = PCSG::boUnion;
    bool Evaluate = false;
    bool SplitUnion = false;
    bool CutawayTextures = false;
    int Frame = -1;
    std::uint8_t Kind = 0;
  };

  // Fails "CSGDialog != NULL" without a dialog.
  explicit TRVLCSGDialogForm(TRVLCSGDialog *CSGDialog);
  ~TRVLCSGDialogForm() override;

  // Fails "FCSG != NULL" for a target that is no CSG object.
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void CheckBox_EvaluateClick(QObject *Sender);
  void ComboBox_OperationChange(QObject *Sender);
  void CheckBox_SplitUnionClick(QObject *Sender);
  void CheckBox_CutawayTexturesClick(QObject *Sender);

  // The list entry of an operation and back; fail "false" outside the table.
  static int OperationEntry(PCSG::Boolean_Operation Operation);
  static PCSG::Boolean_Operation EntryOperation(int Entry);

  QCheckBox *CheckBox_Evaluate;
  QLabel *Label1;
  QComboBox *ComboBox_Operation;
  QCheckBox *CheckBox_SplitUnion;
  QCheckBox *CheckBox_CutawayTextures;

private:
  void UpdateControls();
  void EnableOptions(PCSG::Boolean_Operation Operation);

  bool FUpdating = true;
  PCSG *FCSG = nullptr;
  TRVLCSGDialog *FCSGDialog;
};

} // namespace RVL
