#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLTemplateSortVector.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QPainter;
class QToolButton;

namespace RVL {

class PLayer;
class PModel;
class PModelColor;
class TRVLColorPanel;
class TRVLComboBox;
class TRVLModelColorDialog;

// The colour, layer and flags of a model. Every edit is one "Edit Model" command whose kind says
// which property it holds; Restore swaps the held value with the model's, for undo and redo
// alike. A locked model (its layer is locked) keeps its layer list and edit-layer button, so it
// can be moved off the layer or the layer unlocked.
class TRVLModelColorDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kinds: 0 colour, 1 visible in editor, 2 visible in render, 3 force declaration, 4 force
  // export, 5 use layer colour, 6 layer, 7 override children colours, 8 semi-transparent.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PModel *AModel);
    void Restore() override;

    PModel *Model;
    std::uint8_t Kind = 0;
    float Red = 0;
    float Green = 0;
    float Blue = 0;
    bool Flag = false;
    PLayer *Layer = nullptr;
  };

  // Fails "ModelColorDialog != NULL" without a dialog.
  explicit TRVLModelColorDialogForm(TRVLModelColorDialog *ModelColorDialog);
  ~TRVLModelColorDialogForm() override;

  // Fails "FModel != NULL" for a target that is no model.
  void Edit(PPersistent *Target) override;
  void Reload() override;
  // The swatch and the check boxes; the layer list stays as it is.
  void ReloadParameters() override;
  // Rebuilds the layer list on a change of flags (the layers may have changed).
  void DoOnChangeNotification(ChangeTypes Types) override;
  bool DisabledControlIfLocked(QWidget *Control) override;
  bool EnabledControlIfUnlocked(QWidget *Control) override;

  void Panel1Click(QObject *Sender);
  void CheckBox_VisibleInEditorClick(QObject *Sender);
  void CheckBox_VisibleInRenderClick(QObject *Sender);
  void CheckBox_ForceDeclarationClick(QObject *Sender);
  void CheckBox_ForceExportClick(QObject *Sender);
  void CheckBox_UseLayerColorClick(QObject *Sender);
  void RVLComboBox_LayersChanged(QObject *Sender);
  void SpeedButton_EditLayerClick(QObject *Sender);
  void RVLComboBox_LayersGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void RVLComboBox_LayersDrawHint(QObject *Sender, QPainter *Canvas, int Index, bool &ShowHint);
  void CheckBox_OverrideChildrenClick(QObject *Sender);
  void CheckBox_SemiTransparentClick(QObject *Sender);

  // A model colour as a Windows colour (red in the low byte); each component is clamped to
  // 0 .. 255 first, so a component above 1 read from a file shows as full, not wrapped.
  static unsigned ModelColorToColor(const PModelColor &Color);
  // A Windows colour into the red, green and blue of a model colour; the transparency stays.
  static void ColorToModelColor(unsigned Color, PModelColor &ModelColor);

  QLabel *Label1;
  TRVLColorPanel *Panel1;
  QCheckBox *CheckBox_VisibleInEditor;
  QCheckBox *CheckBox_VisibleInRender;
  QCheckBox *CheckBox_ForceDeclaration;
  QCheckBox *CheckBox_ForceExport;
  QCheckBox *CheckBox_UseLayerColor;
  QLabel *Label_Layer;
  TRVLComboBox *RVLComboBox_Layers;
  QToolButton *SpeedButton_EditLayer;
  QCheckBox *CheckBox_OverrideChildren;
  QCheckBox *CheckBox_SemiTransparent;

private:
  void UpdateControls(bool ALoadLayers);
  void LoadLayers();
  void RequestLayerEdition(PLayer *Layer);
  // The flag edits share their steps: a command of Kind saving Old, the new state applied by
  // Apply, then the notice.
  template <class Apply>
  void EditFlag(std::uint8_t Kind, bool Old, Apply Set, ChangeTypes Types, bool RedrawNeeded);

  bool FUpdating = true;
  PModel *FModel = nullptr;
  PTemplateSortVector<PLayer> FLayersVector;
  TRVLModelColorDialog *FModelColorDialog;
};

} // namespace RVL
