/*
 * Declares a form that edits two settings of a blob component, its texture and the space the
 * texture lies in, together with the command that restores either one. The form holds the
 * component on edition, a flag for its own updates and a helper for the texture list. A command
 * carries one earlier value, chosen by its kind, so a single command class serves both edits.
 */
#pragma once

#include "RVLAttributeCombo.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBlobComponent.h"

#include <cstdint>

class QFrame;
class QLabel;
class QPainter;
class QRadioButton;
class QToolButton;

namespace RVL {

class TRVLBlobComponentDialog;
class TRVLComboBox;

// The texture of a blob component and its space.
class TRVLBlobComponentDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kind 0 holds the texture to give back, kind 1 the space; Restore swaps either.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PBlobComponent *AComponent);
    void Restore() override;

    std::uint8_t Kind = 0;
    // Null by default; a command of kind 1 has no use for it.
    POpticalAttribute *Texture = nullptr;
    PBlobComponent *Component;
    PBlobComponent::Attribute_Space AttributeSpace = PBlobComponent::asLocal;
  };

  explicit TRVLBlobComponentDialogForm(TRVLBlobComponentDialog *Dialog);
  ~TRVLBlobComponentDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void DoOnChangeNotification(ChangeTypes Types) override;
  bool EnabledControlIfUnlocked(QWidget *Control) override;

  void PrepareLists();
  void RVLComboBox_TextureChanged(QObject *Sender);
  void RVLComboBox_TextureGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void RVLComboBox_TextureDrawHint(QObject *Sender, QPainter *Canvas, int Index, bool &ShowHint);
  void RadioButton_LocalClick(QObject *Sender);
  void SpeedButton_EditAttributeClick(QObject *Sender);

  QLabel *Label1;
  TRVLComboBox *RVLComboBox_Texture;
  QFrame *Bevel1;
  QLabel *Label2;
  QRadioButton *RadioButton_Local;
  QRadioButton *RadioButton_World;
  QToolButton *SpeedButton_EditAttribute;

private:
  PBlobComponent *BlobComponent = nullptr;
  // Starts false, whereas the matching flags of the blob and box forms start true and are cleared
  // by their first fill.
  bool FUpdating = false;
  TRVLAttributeCombo FAttributes;
};

} // namespace RVL
