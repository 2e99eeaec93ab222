#include "RVLMeshTwoDialogForm.h"

#include "RVLMeshTwoDialog.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QAbstractListModel>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QTreeView>

namespace RVL {

// The slots of the mesh2 as the rows of the list: name, class picture and the colours of the
// focused row.
class TRVLMeshTwoSlotsModel : public QAbstractListModel {
public:
  TRVLMeshTwoSlotsModel(TRVLMeshTwoDialogForm &Form, TRVLCustomDialog *Dialog)
      : QAbstractListModel(&Form), FForm(Form), FDialog(Dialog) {}

  void Reset(PMeshTwo *MeshTwo, int Count) {
    beginResetModel();
    FMeshTwo = MeshTwo;
    FCount = Count;
    endResetModel();
  }

  int rowCount(const QModelIndex &Parent) const override { return Parent.isValid() ? 0 : FCount; }

  QVariant data(const QModelIndex &Index, int Role) const override {
    if (FMeshTwo == nullptr || !Index.isValid())
      return QVariant();
    const int Slot = Index.row();
    RVL_CHECK_TEXT(Slot < FMeshTwo->TextureCount(), "(int)Node->Index < MeshTwo->TextureCount()");
    switch (Role) {
    case Qt::DisplayRole:
      return QString::fromStdString(FForm.SlotName(Slot));
    case Qt::DecorationRole: {
      PTexture *Texture = FMeshTwo->Texture(Slot);
      if (Texture == nullptr || FDialog == nullptr || FDialog->ImageList == nullptr)
        return QVariant();
      const int Image = Texture->Interface().Info().ImageIndex;
      if (Image < 0 || Image >= FDialog->ImageList->Count())
        return QVariant();
      return FDialog->ImageList->Images[Image];
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      const QTreeView *Tree = FForm.VirtualStringTree_Textures;
      const QPalette &Palette = Tree->palette();
      const bool Background = Role == Qt::BackgroundRole;
      if (Slot != FForm.FocusedSlot())
        return Palette.color(Background ? QPalette::Base : QPalette::Text);
      const QPalette::ColorGroup Group = Tree->hasFocus() ? QPalette::Active : QPalette::Inactive;
      return Palette.color(Group, Background ? QPalette::Highlight : QPalette::HighlightedText);
    }
    default:
      return QVariant();
    }
  }

private:
  TRVLMeshTwoDialogForm &FForm;
  TRVLCustomDialog *FDialog;
  PMeshTwo *FMeshTwo = nullptr;
  int FCount = 0;
};

namespace {

// The colour in which the mesh2 draws a slot holding Texture: the texture's own, else black.
PModelColor MeshTwoSlotColor(PTexture *Texture) {
  PModelColor Color(0);
  if (Texture != nullptr)
    Texture->Interface().GetColor(Color);
  return Color;
}

} // namespace

TRVLMeshTwoDialogForm::TRVLCommand::TRVLCommand(PMeshTwo *AMeshTwo)
    : TRVLCustomObjectDialogForm::TRVLCommand("edit mesh2"), MeshTwo(AMeshTwo) {}

void TRVLMeshTwoDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(MeshTwo != nullptr, "MeshTwo != NULL");
  const PModelColor Color = MeshTwoSlotColor(Texture);
  RVL_CHECK_TEXT(TextureIndex >= 0, "TextureIndex >= 0");
  RVL_CHECK_TEXT(TextureIndex < MeshTwo->TextureCount(), "TextureIndex < MeshTwo->TextureCount()");
  PTexture *Current = MeshTwo->Texture(TextureIndex);
  MeshTwo->SetTexture(Texture, Color, TextureIndex);
  Texture = Current;
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(MeshTwo, ChangeTypes{ctReferences}, false);
  if (Dialog->EditionTarget() == MeshTwo)
    Dialog->Reload();
}

TRVLMeshTwoDialogForm::TRVLMeshTwoDialogForm(TRVLMeshTwoDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog),
      FTextures(this, Dialog, "RVLComboBox_Textures", "<<default>>", 20, __FILE__),
      FSlots(new TRVLMeshTwoSlotsModel(*this, Dialog)) {
  resize(232, 301);
  Label_TexturesInList = new QLabel(QStringLiteral("Textures:"), this);
  Label_TexturesInList->setObjectName(QStringLiteral("Label_TexturesInList"));
  Label_TexturesInList->setGeometry(8, 24, 216, 13);
  VirtualStringTree_Textures = new QTreeView(this);
  VirtualStringTree_Textures->setObjectName(QStringLiteral("VirtualStringTree_Textures"));
  VirtualStringTree_Textures->setGeometry(8, 40, 216, 186);
  VirtualStringTree_Textures->setHeaderHidden(true);
  VirtualStringTree_Textures->setRootIsDecorated(false);
  VirtualStringTree_Textures->setSelectionBehavior(QAbstractItemView::SelectRows);
  VirtualStringTree_Textures->setSelectionMode(QAbstractItemView::SingleSelection);
  VirtualStringTree_Textures->setModel(FSlots);
  Label1 = new QLabel(QStringLiteral("Avaiable Textures:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 234, 216, 13);
  RVLComboBox_Textures = FTextures.Combo();
  RVLComboBox_Textures->setGeometry(8, 250, 216, 22);
  SpeedButton_Replace = new QToolButton(this);
  SpeedButton_Replace->setObjectName(QStringLiteral("SpeedButton_Replace"));
  SpeedButton_Replace->setText(QStringLiteral("Replace"));
  SpeedButton_Replace->setGeometry(144, 276, 80, 22);

  connect(VirtualStringTree_Textures->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current, const QModelIndex &) {
            VirtualStringTree_TexturesFocusChanged(Current);
          });
  RVLComboBox_Textures->OnChanged = [this](QObject *Sender) {
    RVLComboBox_TexturesChanged(Sender);
  };
  RVLComboBox_Textures->OnGetImageIndex = [this](QObject *Sender, int Index, int &ImageIndex) {
    RVLComboBox_TexturesGetImageIndex(Sender, Index, ImageIndex);
  };
  RVLComboBox_Textures->OnDrawHint = [this](QObject *Sender, QPainter *Canvas, int Index,
                                            bool &ShowHint) {
    RVLComboBox_TexturesDrawHint(Sender, Canvas, Index, ShowHint);
  };
  connect(SpeedButton_Replace, &QToolButton::clicked, this,
          [this] { SpeedButton_ReplaceClick(SpeedButton_Replace); });
}

TRVLMeshTwoDialogForm::~TRVLMeshTwoDialogForm() = default;

std::string TRVLMeshTwoDialogForm::SlotName(int Slot) const {
  PTexture *Texture = FMeshTwo->Texture(Slot);
  return Texture != nullptr ? Texture->Name() : std::string("<<default>>");
}

int TRVLMeshTwoDialogForm::FocusedSlot() const {
  const QModelIndex Current = VirtualStringTree_Textures->currentIndex();
  return Current.isValid() ? Current.row() : -1;
}

bool TRVLMeshTwoDialogForm::ChoiceDiffersFromSlot(int Slot) const {
  // By identity: two textures may have names that differ in case only.
  return FTextures.AttributeOf(RVLComboBox_Textures->ItemIndex()) !=
         static_cast<POpticalAttribute *>(FMeshTwo->Texture(Slot));
}

void TRVLMeshTwoDialogForm::PrepareLists() {
  RVL_CHECK_TEXT(FMeshTwo != nullptr, "MeshTwo != NULL");
  FTextures.Fill(FMeshTwo->Scene(), false);
  if (FMeshTwo->Scene() == nullptr)
    return;
  RVLComboBox_Textures->SetItemIndex(0);
}

void TRVLMeshTwoDialogForm::Edit(PPersistent *Target) {
  // The dialogs manager hands this dialog mesh2 objects only.
  FMeshTwo = static_cast<PMeshTwo *>(Target);
  if (FMeshTwo == nullptr)
    return;
  FUpdating = true;
  PrepareLists();
  const int Count = FMeshTwo->TextureCount();
  Label_TexturesInList->setText(
      QStringLiteral("Textures (%1%2 in List)")
          .arg(Count)
          .arg(Count == 1 ? QStringLiteral(" texture") : QStringLiteral(" textures")));
  FSlots->Reset(FMeshTwo, Count);
  if (Count > 0) {
    const QModelIndex First = FSlots->index(0, 0);
    VirtualStringTree_Textures->setCurrentIndex(First);
    VirtualStringTree_Textures->selectionModel()->select(
        First, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The slot's texture by identity; one that the list lacks selects nothing.
    RVLComboBox_Textures->SetItemIndex(
        FTextures.ItemOf(static_cast<POpticalAttribute *>(FMeshTwo->Texture(0))));
    SpeedButton_Replace->setEnabled(false);
  } else {
    SpeedButton_Replace->setEnabled(RVLComboBox_Textures->ItemIndex() != 0);
  }
  VirtualStringTree_Textures->viewport()->update();
  FUpdating = false;
}

void TRVLMeshTwoDialogForm::Reload() {
  RVL_CHECK_TEXT(FMeshTwo != nullptr, "MeshTwo != NULL");
  Edit(FMeshTwo);
}

void TRVLMeshTwoDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  if (FMeshTwo != nullptr && (Types.Contains(ctReferences) || Types.Contains(ctFlags)))
    Reload();
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

bool TRVLMeshTwoDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (Control == SpeedButton_Replace && FMeshTwo != nullptr) {
    const int Slot = FocusedSlot();
    return RVLComboBox_Textures->ItemIndex() > 0 && Slot >= 0 && ChoiceDiffersFromSlot(Slot);
  }
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

void TRVLMeshTwoDialogForm::VirtualStringTree_TexturesFocusChanged(const QModelIndex &Node) {
  if (FMeshTwo == nullptr || FUpdating)
    return;
  if (!Node.isValid()) {
    SpeedButton_Replace->setEnabled(false);
    return;
  }
  SpeedButton_Replace->setEnabled(ChoiceDiffersFromSlot(Node.row()));
  VirtualStringTree_Textures->viewport()->update();
}

void TRVLMeshTwoDialogForm::RVLComboBox_TexturesChanged(QObject *) {
  if (FMeshTwo == nullptr || FUpdating)
    return;
  const int Slot = FocusedSlot();
  SpeedButton_Replace->setEnabled(Slot >= 0 && ChoiceDiffersFromSlot(Slot));
}

void TRVLMeshTwoDialogForm::RVLComboBox_TexturesGetImageIndex(QObject *, int Index,
                                                              int &ImageIndex) {
  FTextures.GetImageIndex(Index, ImageIndex);
}

void TRVLMeshTwoDialogForm::RVLComboBox_TexturesDrawHint(QObject *, QPainter *Canvas, int Index,
                                                         bool &ShowHint) {
  FTextures.DrawHint(Canvas, Index, ShowHint);
}

void TRVLMeshTwoDialogForm::SpeedButton_ReplaceClick(QObject *) {
  if (FMeshTwo == nullptr || FUpdating)
    return;
  const int Item = RVLComboBox_Textures->ItemIndex();
  RVL_CHECK_TEXT(Item >= 0, "Index >= 0");
  const int Slot = FocusedSlot();
  RVL_CHECK_TEXT(Slot >= 0, "VirtualStringTree_Textures->FocusedNode != NULL");
  PTexture *Old = FMeshTwo->Texture(Slot);
  auto *Chosen = dynamic_cast<PTexture *>(FTextures.AttributeOf(Item));
  FMeshTwo->SetTexture(Chosen, MeshTwoSlotColor(Chosen), Slot);
  VirtualStringTree_Textures->update(FSlots->index(Slot, 0));
  SpeedButton_Replace->setEnabled(false);
  auto *Command = new TRVLCommand(FMeshTwo);
  Command->Texture = Old;
  Command->TextureIndex = Slot;
  PushCommand(Command);
  NotifyChange(FMeshTwo, ChangeTypes{ctReferences}, false);
}

} // namespace RVL
