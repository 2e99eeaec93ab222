#pragma once

#include "RVLAttributeCombo.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

#include <cstdint>

class QFrame;
class QLabel;
class QPainter;
class QRadioButton;
class QToolButton;

namespace RVL {

class TRVLComboBox;
class TRVLShapeDialog;

// The texture or material that a shape wears, and its space.
class TRVLShapeDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // One change of what the shape wears. Kind 0 holds the texture to give back, kind 1 the
  // material, kind 2 the attribute space; a restore that gives back a texture where a material
  // is worn (or the reverse) turns the command into the other kind, so undo and redo alternate.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PShape *AShape);
    void Restore() override;

    std::uint8_t Kind = 0;
    POpticalAttribute *Texture = nullptr;
    POpticalAttribute *Material = nullptr;
    PShape *Shape;
    std::uint8_t AttributeSpace = 0;
  };

  explicit TRVLShapeDialogForm(TRVLShapeDialog *Dialog);
  ~TRVLShapeDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void DoOnChangeNotification(ChangeTypes Types) override;
  bool EnabledControlIfUnlocked(QWidget *Control) override;

  // The list of the scene's textures and materials, the worn one selected.
  void PrepareLists();
  void RVLComboBox_TextureChanged(QObject *Sender);
  void RVLComboBox_TextureGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void RVLComboBox_TextureDrawHint(QObject *Sender, QPainter *Canvas, int Index, bool &ShowHint);
  void RadioButton_LocalClick(QObject *Sender);
  void SpeedButton_EditAttributeClick(QObject *Sender);

  QLabel *Label1;
  TRVLComboBox *RVLComboBox_Texture;
  QToolButton *SpeedButton_EditAttribute;
  QFrame *Bevel1;
  QLabel *Label2;
  QRadioButton *RadioButton_Local;
  QRadioButton *RadioButton_World;

  const TRVLAttributeCombo &Attributes() const { return FAttributes; }

private:
  PShape *FShape = nullptr;
  bool FUpdating = false;
  TRVLAttributeCombo FAttributes;
};

} // namespace RVL
