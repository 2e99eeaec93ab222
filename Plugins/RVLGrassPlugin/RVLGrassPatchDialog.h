#pragma once

#include "Plugins/RVLGrassPlugin/RVLGrassFormSupport.h"
#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLFloatParameterEdit.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;

namespace RVL {

class TRVLComboBox;
class TRVLEdit;
class TRVLParameterLabel;

// The patch-level settings of a grass patch: its two lengths, the blade density and scatter, the
// blade rotation, the preview's level of detail and the random seed. As the patch's inner
// transform it draws a handle at the end of each half length; a drag of one changes that length
// by twice the displacement along its axis, snapped as a single control point, in one undo step.
class TRVLGrassPatchDialog : public TRVLCustomInnerTransformDialog {
  Q_OBJECT

public:
  explicit TRVLGrassPatchDialog(QObject *Owner = nullptr);
  ~TRVLGrassPatchDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  std::string GetInnerObjectName(int Index) override;
  int GetInnerObjectImageIndex(int Index) override;
  int GetSelectionCount() override;
  bool GetSelected(int Index) override;
  int GetInnerControlsCount() override;
  void DoOnStartMouseEdition(int Frame) override;
  void DoOnFinishMouseEdition() override;
  void DoOnMouseEdition(float DX, float DY, float DZ, int Frame) override;
  void DrawInnerObjectControls(int Frame) override;
  void Select(int Index) override;
  void Deselect(int Index) override;
  void DeselectAll() override;

  // The selected handle: 0 the length-x handle, 1 the length-z handle, -1 none.
  int FInnerObjectIndex = -1;
  // The length change of the drag under way, owned until pushed.
  std::unique_ptr<TRVLCustomObjectDialogForm::TRVLFloatParameterCommand> Command;
  // Whether the drag has changed the length since it began.
  bool FDragged = false;
};

class TRVLGrassPatchDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kinds: 0 length x, 2 length z, 3 density, 4 position deviation, 5 blade rotation,
  // 6 rotation deviation, 7 height deviation, 8 width deviation (1 is not used).
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PGrassPatch> {
  public:
    explicit TRVLFloatParameterCommand(PGrassPatch *AGrassPatch);
    PFloatParameter &Parameter() override;
    // Undo and redo alike; a redraw only when the views show more than the patch.
    void Restore() override;
    std::uint8_t Kind = 0;
  };

  // Kinds: 0 level of detail, 1 seed. Pushed before the patch changes.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PGrassPatch *AGrassPatch);
    void Restore() override;
    std::uint8_t Kind = 0;
    int Value = 0;
    PGrassPatch *GrassPatch;
  };

  explicit TRVLGrassPatchDialogForm(TRVLGrassPatchDialog *Dialog);
  ~TRVLGrassPatchDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void LoadGrassPatch();
  void SetParameterValue(PFloatParameter &Parameter, TRVLFloatParameterCommand *Command,
                         double Value);

  void RVLEdit_LengthXChanged(QObject *Sender);
  void RVLParameterLabel_LengthXMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void RVLComboBox_LODChanged(QObject *Sender);
  void RVLEdit_SeedChanged(QObject *Sender);

  PGrassPatch *GrassPatch() const { return FGrassPatch; }

  TRVLParameterLabel *RVLParameterLabel_LengthX;
  TRVLEdit *RVLEdit_LengthX;
  TRVLParameterLabel *RVLParameterLabel_LengthZ;
  TRVLEdit *RVLEdit_LengthZ;
  TRVLParameterLabel *RVLParameterLabel_Density;
  TRVLEdit *RVLEdit_Density;
  TRVLParameterLabel *RVLParameterLabel_PositionDeviation;
  TRVLEdit *RVLEdit_PositionDeviation;
  QLabel *Label_LOD;
  TRVLComboBox *RVLComboBox_LOD;
  TRVLParameterLabel *RVLParameterLabel_BladeRotation;
  TRVLEdit *RVLEdit_BladeRotation;
  TRVLParameterLabel *RVLParameterLabel_RotationDeviation;
  TRVLEdit *RVLEdit_RotationDeviation;
  TRVLParameterLabel *RVLParameterLabel_HeightDeviation;
  TRVLEdit *RVLEdit_HeightDeviation;
  TRVLParameterLabel *RVLParameterLabel_WidthDeviation;
  TRVLEdit *RVLEdit_WidthDeviation;
  TRVLParameterLabel *RVLParameterLabel1;
  TRVLEdit *RVLEdit_Seed;

private:
  // The eight float rows in the kinds' order.
  TRVLGrassFloatRow FloatRows[8];

  bool FUpdating = true;
  PGrassPatch *FGrassPatch = nullptr;
};

// The parameter of a patch that a float command's kind names; fails 'false && "not here"'
// for a kind the patch dialog does not define.
PFloatParameter &GrassPatchParameter(PGrassPatch &Patch, std::uint8_t Kind);

} // namespace RVL
