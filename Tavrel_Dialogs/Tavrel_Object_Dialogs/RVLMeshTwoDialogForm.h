#pragma once

#include "RVLAttributeCombo.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLMeshTwo.h"

#include <string>

class QLabel;
class QModelIndex;
class QPainter;
class QToolButton;
class QTreeView;

namespace RVL {

class PTexture;
class TRVLComboBox;
class TRVLMeshTwoDialog;
class TRVLMeshTwoSlotsModel;

// The texture slots of a mesh2: the list of slots, and a list of the scene's textures from which
// "Replace" puts one into the focused slot.
class TRVLMeshTwoDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // One change of one slot; Restore swaps Texture with the slot's, giving the slot the colour of
  // the texture it gets (black for none).
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PMeshTwo *AMeshTwo);
    void Restore() override;

    PMeshTwo *MeshTwo;
    PTexture *Texture = nullptr;
    int TextureIndex = -1;
  };

  explicit TRVLMeshTwoDialogForm(TRVLMeshTwoDialog *Dialog);
  ~TRVLMeshTwoDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void DoOnChangeNotification(ChangeTypes Types) override;
  bool EnabledControlIfUnlocked(QWidget *Control) override;

  void PrepareLists();
  // What a slot shows: its texture's name, or "<<default>>" when it holds none.
  std::string SlotName(int Slot) const;
  // The focused slot, -1 for none.
  int FocusedSlot() const;

  void VirtualStringTree_TexturesFocusChanged(const QModelIndex &Node);
  void RVLComboBox_TexturesChanged(QObject *Sender);
  void RVLComboBox_TexturesGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void RVLComboBox_TexturesDrawHint(QObject *Sender, QPainter *Canvas, int Index, bool &ShowHint);
  void SpeedButton_ReplaceClick(QObject *Sender);

  QLabel *Label_TexturesInList;
  QTreeView *VirtualStringTree_Textures;
  QLabel *Label1;
  TRVLComboBox *RVLComboBox_Textures;
  QToolButton *SpeedButton_Replace;

  const TRVLAttributeCombo &Textures() const { return FTextures; }

private:
  // Whether the combo's current item names another texture than the focused slot holds.
  bool ChoiceDiffersFromSlot(int Slot) const;

  PMeshTwo *FMeshTwo = nullptr;
  bool FUpdating = false;
  TRVLAttributeCombo FTextures;
  TRVLMeshTwoSlotsModel *FSlots;
};

} // namespace RVL
