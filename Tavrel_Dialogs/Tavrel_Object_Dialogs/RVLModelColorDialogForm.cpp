/*
 * Shows one model's colour, layer and flags and turns each edit into an undoable command. An edit
 * pushes a command holding the old value, changes the model, then sends a change notice; Restore
 * later swaps the values and reloads the form if it still shows that model. UpdateControls and
 * LoadLayers fill the controls with FUpdating set, so that the check box and layer list handlers
 * ignore changes the form makes itself. The layer list follows FLayersVector shifted by one,
 * because item 0 stands for no layer, so both must be rebuilt together.
 */
#include "RVLModelColorDialogForm.h"

#include "RVLModelColorDialog.h"
#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogsManager.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace RVL {

namespace {

// The shift of the four flags when the override box shows or hides.
constexpr int ModelColorOverrideShift = 24;

// Scales a component from 0 .. 1 to a byte and cuts off the fraction: 0.5 gives 127.5 and so 127,
// while 2.0 gives 510 and is held at 255.
unsigned ModelColorByte(float Component) {
  const double Scaled = static_cast<double>(Component) * 255.0;
  // NaN and negatives show as 0, anything past 255 as 255: never the wrapped low bits.
  if (!(Scaled > 0))
    return 0;
  // The limit is applied before the cast, because converting a floating value that does not fit
  // the integer type is undefined.
  return static_cast<unsigned>(std::min(Scaled, 255.0));
}

// Red sits in the low byte here, unlike in Qt's own QRgb, so the bytes are taken apart by hand:
// 0x0000FF becomes QColor(255, 0, 0).
QColor ModelColorQColor(unsigned Color) {
  return QColor(static_cast<int>(Color & 0xFF), static_cast<int>(Color >> 8 & 0xFF),
                static_cast<int>(Color >> 16 & 0xFF));
}

// The inverse of ModelColorQColor; the alpha is dropped. QColor(16, 32, 48) gives 0x302010.
unsigned ModelColorFromQColor(const QColor &Color) {
  return static_cast<unsigned>(Color.red()) | static_cast<unsigned>(Color.green()) << 8 |
         static_cast<unsigned>(Color.blue()) << 16;
}

// The flag alone is not enough: a model that asks for its layer's colour but has no layer counts
// as using its own. Restore uses this to tell whether a change of the model's own colour can be
// seen.
bool ModelColorUsesLayer(const PModel &Model) {
  return Model.UseLayerColor() && Model.Layer() != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TRVLModelColorDialogForm::TRVLCommand::TRVLCommand(PModel *AModel)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit Model"), Model(AModel) {}

void TRVLModelColorDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Model != nullptr, "Model != NULL");
  // Read before the swap, because the swap itself may change whether the model is locked; the two
  // states are compared further down.
  const bool WasLocked = Model->Interface().Locked();
  ChangeTypes Types;
  bool RedrawNeeded = true;
  switch (Kind) {
  case 0: {
    PModelColor &Color = Model->ModelColor();
    const float R = Color.Red(), G = Color.Green(), B = Color.Blue();
    Color.SetRed(Red);
    Color.SetGreen(Green);
    Color.SetBlue(Blue);
    Red = R;
    Green = G;
    Blue = B;
    // While the layer's colour is in use, the model's own colour does not show, so the views need
    // no redraw.
    RedrawNeeded = !ModelColorUsesLayer(*Model);
    break;
  }
  case 1: {
    const bool Current = Model->VisibleInEditor();
    Model->SetVisibleInEditor(Flag);
    Flag = Current;
    Types << ctFlags;
    break;
  }
  case 2: {
    const bool Current = Model->VisibleInRender();
    Model->SetVisibleInRender(Flag);
    Flag = Current;
    Types << ctFlags;
    RedrawNeeded = false;
    break;
  }
  case 3: {
    const bool Current = Model->ForceDeclaration();
    Model->SetForceDeclaration(Flag);
    Flag = Current;
    RedrawNeeded = false;
    break;
  }
  case 4: {
    const bool Current = Model->ForceExport();
    Model->SetForceExport(Flag);
    Flag = Current;
    RedrawNeeded = false;
    break;
  }
  case 5: {
    const bool Current = Model->UseLayerColor();
    Model->SetUseLayerColor(Flag);
    Flag = Current;
    // Asks for the layer only, not for the flag's new value: switching the flag either way changes
    // the colour drawn, provided there is a layer to take it from.
    RedrawNeeded = Model->Layer() != nullptr;
    break;
  }
  case 6: {
    PLayer *Current = Model->Layer();
    Model->SetLayer(Layer);
    Layer = Current;
    Types << ctFlags;
    break;
  }
  case 7: {
    const bool Current = Model->Interface().OverrideChildrenColor();
    Model->Interface().SetOverrideChildrenColor(Flag);
    Flag = Current;
    break;
  }
  case 8: {
    PModelColor &Color = Model->ModelColor();
    // The command keeps transparency as a flag: a level other than 0 reads as set, and the level
    // written back is 0 or 1.
    const bool Current = Color.TransparencyLevel() != 0;
    Color.SetTransparencyLevel(Flag ? 1 : 0);
    Flag = Current;
    RedrawNeeded = !ModelColorUsesLayer(*Model);
    break;
  }
  // Reached for a kind outside 0 .. 8, which means a new kind was pushed without a case here.
  default:
    FailCheck("false", __FILE__, __LINE__);
  }
  // Without a dialog the model has still been restored; just the notice and the reload are left
  // out.
  if (Dialog == nullptr)
    return;
  // A changed lock state affects which controls may be used, so it is reported as a change of
  // flags even for kinds that do not report one themselves.
  if (Model->Interface().Locked() != WasLocked)
    Types << ctFlags;
  Dialog->NotifyChange(Model, Types, RedrawNeeded);
  // The form may have moved on to another model since the command was pushed; reloading then would
  // be pointless, as the restored model is not the one on show.
  if (Dialog->EditionTarget() == Model)
    Dialog->Reload();
}

// ---------------------------------------------------------------------------------------------

TRVLModelColorDialogForm::TRVLModelColorDialogForm(TRVLModelColorDialog *ModelColorDialog)
    : TRVLCustomObjectDialogForm(ModelColorDialog), FModelColorDialog(ModelColorDialog) {
  RVL_CHECK_TEXT(ModelColorDialog != nullptr, "ModelColorDialog != NULL");
  resize(232, 200);
  // The form is the parent of each control made here, and Qt deletes children with their parent,
  // so the form needs no clean-up code of its own.
  auto NewLabel = [this](const char *Name, const char *Caption, int Left, int Top, int Width) {
    auto *Label = new QLabel(QString::fromLatin1(Caption), this);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setGeometry(Left, Top, Width, 13);
    return Label;
  };
  auto NewCheckBox = [this](const char *Name, const char *Caption, int Left, int Top, int Width) {
    auto *Box = new QCheckBox(QString::fromLatin1(Caption), this);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->setGeometry(Left, Top, Width, 17);
    return Box;
  };
  Label1 = NewLabel("Label1", "Model Color:", 5, 25, 59);
  Panel1 = new TRVLColorPanel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setGeometry(70, 23, 153, 17);
  CheckBox_SemiTransparent =
      NewCheckBox("CheckBox_SemiTransparent", "Semi Transparent", 70, 44, 129);
  Label_Layer = NewLabel("Label_Layer", "Layer:", 5, 73, 29);
  RVLComboBox_Layers = new TRVLComboBox(this);
  RVLComboBox_Layers->setObjectName(QStringLiteral("RVLComboBox_Layers"));
  RVLComboBox_Layers->setGeometry(40, 70, 157, 22);
  RVLComboBox_Layers->SetHintWidth(18);
  RVLComboBox_Layers->SetHintHeight(18);
  if (ModelColorDialog->ImageList != nullptr)
    RVLComboBox_Layers->SetImageList(ModelColorDialog->ImageList->Images);
  SpeedButton_EditLayer = new QToolButton(this);
  SpeedButton_EditLayer->setObjectName(QStringLiteral("SpeedButton_EditLayer"));
  SpeedButton_EditLayer->setText(QStringLiteral("..."));
  // Stays off until LoadLayers finds that the model has a layer to edit.
  SpeedButton_EditLayer->setEnabled(false);
  SpeedButton_EditLayer->setGeometry(200, 70, 23, 22);
  CheckBox_UseLayerColor = NewCheckBox("CheckBox_UseLayerColor", "Use Layer Color", 9, 103, 104);
  CheckBox_OverrideChildren =
      NewCheckBox("CheckBox_OverrideChildren", "Override Subcomponents Colors", 9, 127, 184);
  CheckBox_VisibleInEditor =
      NewCheckBox("CheckBox_VisibleInEditor", "Visible In Editor", 9, 151, 97);
  CheckBox_VisibleInRender =
      NewCheckBox("CheckBox_VisibleInRender", "Visible In Render", 125, 151, 100);
  CheckBox_ForceDeclaration =
      NewCheckBox("CheckBox_ForceDeclaration", "Force Declaration", 9, 175, 109);
  CheckBox_ForceExport = NewCheckBox("CheckBox_ForceExport", "Force Export", 125, 175, 84);
  // The tab order is set by hand because the controls are created from top to bottom with the
  // colour panel early, while the keyboard should reach the panel last.
  setTabOrder(CheckBox_SemiTransparent, RVLComboBox_Layers);
  setTabOrder(RVLComboBox_Layers, CheckBox_UseLayerColor);
  setTabOrder(CheckBox_UseLayerColor, CheckBox_OverrideChildren);
  setTabOrder(CheckBox_OverrideChildren, CheckBox_VisibleInEditor);
  setTabOrder(CheckBox_VisibleInEditor, CheckBox_VisibleInRender);
  setTabOrder(CheckBox_VisibleInRender, CheckBox_ForceDeclaration);
  setTabOrder(CheckBox_ForceDeclaration, CheckBox_ForceExport);
  setTabOrder(CheckBox_ForceExport, Panel1);

  Panel1->OnClick = [this](QObject *Sender) { Panel1Click(Sender); };
  // Binds to clicked, not toggled: Qt emits clicked for the user's action but not for setChecked,
  // so filling the boxes from the model does not come back as an edit. By then the box already has
  // its new state, which the handlers read with isChecked.
  auto OnClick = [this](QCheckBox *Box, void (TRVLModelColorDialogForm::*Handler)(QObject *)) {
    connect(Box, &QCheckBox::clicked, this, [this, Box, Handler] { (this->*Handler)(Box); });
  };
  OnClick(CheckBox_VisibleInEditor, &TRVLModelColorDialogForm::CheckBox_VisibleInEditorClick);
  OnClick(CheckBox_VisibleInRender, &TRVLModelColorDialogForm::CheckBox_VisibleInRenderClick);
  OnClick(CheckBox_ForceDeclaration, &TRVLModelColorDialogForm::CheckBox_ForceDeclarationClick);
  OnClick(CheckBox_ForceExport, &TRVLModelColorDialogForm::CheckBox_ForceExportClick);
  OnClick(CheckBox_UseLayerColor, &TRVLModelColorDialogForm::CheckBox_UseLayerColorClick);
  OnClick(CheckBox_OverrideChildren, &TRVLModelColorDialogForm::CheckBox_OverrideChildrenClick);
  OnClick(CheckBox_SemiTransparent, &TRVLModelColorDialogForm::CheckBox_SemiTransparentClick);
  RVLComboBox_Layers->OnChanged = [this](QObject *Sender) { RVLComboBox_LayersChanged(Sender); };
  RVLComboBox_Layers->OnGetImageIndex = [this](QObject *Sender, int Index, int &ImageIndex) {
    RVLComboBox_LayersGetImageIndex(Sender, Index, ImageIndex);
  };
  RVLComboBox_Layers->OnDrawHint = [this](QObject *Sender, QPainter *Canvas, int Index,
                                          bool &ShowHint) {
    RVLComboBox_LayersDrawHint(Sender, Canvas, Index, ShowHint);
  };
  connect(SpeedButton_EditLayer, &QToolButton::clicked, this,
          [this] { SpeedButton_EditLayerClick(SpeedButton_EditLayer); });
}

TRVLModelColorDialogForm::~TRVLModelColorDialogForm() = default;

// Packs the clamped components with red lowest: red 1, green 0.5 and blue 0 give 0x007FFF.
unsigned TRVLModelColorDialogForm::ModelColorToColor(const PModelColor &Color) {
  return ModelColorByte(Color.Red()) | ModelColorByte(Color.Green()) << 8 |
         ModelColorByte(Color.Blue()) << 16;
}

// Divides each byte by 255, so 255 becomes about 1 and 51 about 0.2. The result has steps of
// 1/255, finer values being lost, which is why Panel1Click avoids the call when the colour was not
// changed.
void TRVLModelColorDialogForm::ColorToModelColor(unsigned Color, PModelColor &ModelColor) {
  const float Scale = 1.0f / 255.0f;
  ModelColor.SetRed(static_cast<float>(Color & 0xFF) * Scale);
  ModelColor.SetGreen(static_cast<float>(Color >> 8 & 0xFF) * Scale);
  ModelColor.SetBlue(static_cast<float>(Color >> 16 & 0xFF) * Scale);
}

void TRVLModelColorDialogForm::Edit(PPersistent *Target) {
  // A null target and one of another class both end as null here and fail the check. FModel is
  // replaced before the check, so after a bad target the handlers find no model and do nothing.
  FModel = dynamic_cast<PModel *>(Target);
  RVL_CHECK_TEXT(FModel != nullptr, "FModel != NULL");
  UpdateControls(true);
}

void TRVLModelColorDialogForm::Reload() {
  RVL_CHECK_TEXT(FModel != nullptr, "FModel!=NULL");
  UpdateControls(true);
}

void TRVLModelColorDialogForm::ReloadParameters() {
  RVL_CHECK_TEXT(FModel != nullptr, "FModel!=NULL");
  UpdateControls(false);
}

void TRVLModelColorDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  // The layer list is rebuilt here outside UpdateControls, so FUpdating has to be raised here too;
  // otherwise selecting the item again could be taken for the user choosing a layer and push a
  // command.
  if (FModel != nullptr && Types.Contains(ctFlags)) {
    FUpdating = true;
    LoadLayers();
    FUpdating = false;
  }
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

// The label is exempt along with the list and the button it belongs to; for the other controls the
// base class decides.
bool TRVLModelColorDialogForm::DisabledControlIfLocked(QWidget *Control) {
  if (Control == RVLComboBox_Layers || Control == Label_Layer || Control == SpeedButton_EditLayer)
    return false;
  return TRVLCustomObjectDialogForm::DisabledControlIfLocked(Control);
}

// Unlocking must not switch on the edit button of a model without a layer, since the button would
// have nothing to open.
bool TRVLModelColorDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  if (Control == SpeedButton_EditLayer)
    return FModel != nullptr && FModel->Layer() != nullptr;
  return TRVLCustomObjectDialogForm::EnabledControlIfUnlocked(Control);
}

// Copies the model's state into the controls and fits the form's height to whether the override
// box is needed. ALoadLayers is false when the layer list may stay as it is. FUpdating is lowered
// at the end, which also brings the handlers to life after the first load, as it starts out true.
void TRVLModelColorDialogForm::UpdateControls(bool ALoadLayers) {
  RVL_CHECK_TEXT(FModel != nullptr, "FModel != NULL");
  FUpdating = true;
  Panel1->SetColor(ModelColorQColor(ModelColorToColor(FModel->ModelColor())));
  PModel::PInterface &Interface = FModel->Interface();
  CheckBox_VisibleInRender->setVisible(Interface.UseVisibleInRenderFlag());
  int Shift = 0;
  if (Interface.UseOverrideColor()) {
    // The same flag serves references and groups; for a reference the caption speaks of its
    // target, as it has no members of its own.
    CheckBox_OverrideChildren->setText(dynamic_cast<PCustomReference *>(FModel) != nullptr
                                           ? QStringLiteral("Override Reference Target Colors")
                                           : QStringLiteral("Override Subcomponents Colors"));
    // isHidden tells whether the box itself was hidden, whereas isVisible would also be false
    // while the form is not on screen. Shift is set just when the state flips, so loading several
    // models of the same sort in a row does not move the boxes again and again.
    if (CheckBox_OverrideChildren->isHidden()) {
      CheckBox_OverrideChildren->setVisible(true);
      Shift = ModelColorOverrideShift;
    }
  } else if (!CheckBox_OverrideChildren->isHidden()) {
    CheckBox_OverrideChildren->setVisible(false);
    Shift = -ModelColorOverrideShift;
  }
  if (Shift != 0) {
    // These boxes lie below the override box. Hiding it moves the first row from 151 up to 127 and
    // shrinks a form 200 high to 176; showing it again reverses both.
    for (QCheckBox *Box : {CheckBox_VisibleInEditor, CheckBox_VisibleInRender,
                           CheckBox_ForceDeclaration, CheckBox_ForceExport})
      Box->move(Box->x(), Box->y() + Shift);
    resize(width(), height() + Shift);
    // The manager is told after the resize, so that it finds the new height when it arranges its
    // forms.
    if (FModelColorDialog->DialogsManager() != nullptr)
      FModelColorDialog->DialogsManager()->DialogFormHeightChangeNotification(this);
  }
  CheckBox_VisibleInEditor->setChecked(FModel->VisibleInEditor());
  CheckBox_VisibleInRender->setChecked(FModel->VisibleInRender());
  CheckBox_ForceDeclaration->setChecked(FModel->ForceDeclaration());
  CheckBox_ForceExport->setChecked(FModel->ForceExport());
  CheckBox_UseLayerColor->setChecked(FModel->UseLayerColor());
  CheckBox_OverrideChildren->setChecked(Interface.OverrideChildrenColor());
  CheckBox_SemiTransparent->setChecked(FModel->ModelColor().TransparencyLevel() != 0);
  if (ALoadLayers)
    LoadLayers();
  FUpdating = false;
}

// Rebuilds the list and FLayersVector from the model's scene, which must exist, and selects the
// model's layer. Callers raise FUpdating first.
void TRVLModelColorDialogForm::LoadLayers() {
  RVL_CHECK_TEXT(FModel != nullptr, "FModel != NULL");
  RVLComboBox_Layers->SetItemIndex(-1);
  RVLComboBox_Layers->clear();
  RVLComboBox_Layers->addItem(QStringLiteral("<<none>>"));
  FLayersVector.Clear();
  RVL_CHECK_TEXT(FModel->Scene() != nullptr, "FModel->Scene()");
  const PLayersManager &Layers = FModel->Scene()->LayersManager();
  for (int I = 0; I < Layers.Count(); ++I)
    FLayersVector.Add(Layers[I]);
  // Sorted before the items are added, so that positions in the list and in the vector agree.
  FLayersVector.Sort();
  // Item 0, the entry for no layer, stays selected when the model has none. A layer at position 2
  // of the vector is item 3 of the list.
  int Selected = 0;
  for (int I = 0; I < FLayersVector.Count(); ++I) {
    RVLComboBox_Layers->addItem(QString::fromStdString(FLayersVector[I]->Name()));
    // By identity: layer names need not be unique.
    if (FLayersVector[I] == FModel->Layer())
      Selected = I + 1;
  }
  RVLComboBox_Layers->SetItemIndex(Selected);
  SpeedButton_EditLayer->setEnabled(FModel->Layer() != nullptr);
}

void TRVLModelColorDialogForm::RequestLayerEdition(PLayer *Layer) {
  RVL_CHECK_TEXT(Layer != nullptr, "Layer != NULL");
  FModelColorDialog->RequestLayerEdition(Layer);
}

// Old is evaluated by the caller before Set runs, so the command gets the state from before the
// change; passing a value read after Set would make undo do nothing.
template <class Apply>
void TRVLModelColorDialogForm::EditFlag(std::uint8_t Kind, bool Old, Apply Set, ChangeTypes Types,
                                        bool RedrawNeeded) {
  auto *Command = new TRVLCommand(FModel);
  Command->Kind = Kind;
  Command->Flag = Old;
  PushCommand(Command);
  Set();
  NotifyChange(FModel, Types, RedrawNeeded);
}

// Asks for a colour and applies it as one command. Without a model or a colour dialog the click is
// ignored, and cancelling leaves the model untouched.
void TRVLModelColorDialogForm::Panel1Click(QObject *) {
  if (FModel == nullptr || FModelColorDialog->ColorDialog == nullptr)
    return;
  const unsigned Shown = ModelColorFromQColor(Panel1->Color());
  TRVLColorDialogRequest Request;
  // The request wants red in the high byte, the panel's value has it in the low one, so red and
  // blue change places and green stays: 0x0000FF goes out as 0xFF0000. The answer is swapped back
  // the same way.
  Request.Rgb = (Shown & 0xFF) << 16 | (Shown & 0xFF00) | (Shown >> 16 & 0xFF);
  Request.Dialog = FModelColorDialog->ColorDialog.data();
  if (!ExecuteColorDialog(Request))
    return;
  const unsigned Chosen =
      (Request.Rgb >> 16 & 0xFF) | (Request.Rgb & 0xFF00) | (Request.Rgb & 0xFF) << 16;
  // Accepting the same colour adds no undo step and keeps the model's exact components, which may
  // be finer than a byte or above 1.
  if (Chosen == Shown)
    return;
  Panel1->SetColor(ModelColorQColor(Chosen));
  auto *Command = new TRVLCommand(FModel);
  Command->Kind = 0;
  // The old colour is taken from the model and not from the panel, whose bytes are rounded and
  // clamped, so undo brings back the exact components.
  Command->Red = FModel->ModelColor().Red();
  Command->Green = FModel->ModelColor().Green();
  Command->Blue = FModel->ModelColor().Blue();
  PushCommand(Command);
  ColorToModelColor(Chosen, FModel->ModelColor());
  NotifyChange(FModel, ChangeTypes(), true);
}

void TRVLModelColorDialogForm::CheckBox_VisibleInEditorClick(QObject *) {
  if (FModel == nullptr || FUpdating)
    return;
  EditFlag(
      1, FModel->VisibleInEditor(),
      [this] { FModel->SetVisibleInEditor(CheckBox_VisibleInEditor->isChecked()); }, ChangeTypes(),
      true);
}

void TRVLModelColorDialogForm::CheckBox_VisibleInRenderClick(QObject *) {
  if (FModel == nullptr || FUpdating)
    return;
  EditFlag(
      2, FModel->VisibleInRender(),
      [this] { FModel->SetVisibleInRender(CheckBox_VisibleInRender->isChecked()); },
      ChangeTypes{ctFlags}, false);
}

void TRVLModelColorDialogForm::CheckBox_ForceDeclarationClick(QObject *) {
  if (FModel == nullptr || FUpdating)
    return;
  EditFlag(
      3, FModel->ForceDeclaration(),
      [this] { FModel->SetForceDeclaration(CheckBox_ForceDeclaration->isChecked()); },
      ChangeTypes(), false);
}

void TRVLModelColorDialogForm::CheckBox_ForceExportClick(QObject *) {
  if (FModel == nullptr || FUpdating)
    return;
  EditFlag(
      4, FModel->ForceExport(),
      [this] { FModel->SetForceExport(CheckBox_ForceExport->isChecked()); }, ChangeTypes(), false);
}

void TRVLModelColorDialogForm::CheckBox_UseLayerColorClick(QObject *) {
  if (FModel == nullptr || FUpdating)
    return;
  // The redraw depends on there being a layer, as without one the flag has no effect on the
  // colour.
  EditFlag(
      5, FModel->UseLayerColor(),
      [this] { FModel->SetUseLayerColor(CheckBox_UseLayerColor->isChecked()); }, ChangeTypes(),
      FModel->Layer() != nullptr);
}

void TRVLModelColorDialogForm::RVLComboBox_LayersChanged(QObject *) {
  if (FModel == nullptr || FUpdating)
    return;
  RVL_CHECK_TEXT(FModel->Scene() != nullptr, "FModel->Scene() != NULL");
  auto *Command = new TRVLCommand(FModel);
  Command->Kind = 6;
  // Must be read before SetLayer; null is a valid old value and makes undo take the model off its
  // new layer.
  Command->Layer = FModel->Layer();
  PushCommand(Command);
  // By position: two layers may share a name.
  const int Item = RVLComboBox_Layers->ItemIndex();
  // Undoes the shift of LoadLayers: item 3 is FLayersVector[2], while item 0 and an index of -1
  // both mean no layer.
  PLayer *Chosen = Item >= 1 && Item <= FLayersVector.Count() ? FLayersVector[Item - 1] : nullptr;
  FModel->SetLayer(Chosen);
  SpeedButton_EditLayer->setEnabled(FModel->Layer() != nullptr);
  NotifyChange(FModel, ChangeTypes{ctFlags}, true);
}

// Pushes no command, as the model itself does not change; the request goes through the dialog to
// its host.
void TRVLModelColorDialogForm::SpeedButton_EditLayerClick(QObject *) {
  if (FModel != nullptr && !FUpdating && FModel->Layer() != nullptr)
    RequestLayerEdition(FModel->Layer());
}

void TRVLModelColorDialogForm::RVLComboBox_LayersGetImageIndex(QObject *, int Index,
                                                               int &ImageIndex) {
  // The entry for no layer has no image; the others show by their image whether the layer is
  // locked.
  if (Index == 0) {
    ImageIndex = -1;
    return;
  }
  --Index;
  RVL_CHECK_TEXT(Index < FLayersVector.Count(), "Index <FLayersVector.Count()");
  ImageIndex = FLayersVector[Index]->Locked() ? 173 : 174;
}

void TRVLModelColorDialogForm::RVLComboBox_LayersDrawHint(QObject *, QPainter *Canvas, int Index,
                                                          bool &ShowHint) {
  // Set to false first, so every early return, such as the one for the entry without a layer,
  // leaves the item without a swatch.
  ShowHint = false;
  --Index;
  if (Index < 0 || Index >= FLayersVector.Count() || Canvas == nullptr)
    return;
  const QColor Color = ModelColorQColor(ModelColorToColor(FLayersVector[Index]->Color));
  Canvas->setBrush(Color);
  // Pen and brush share the layer's colour, so the swatch has no outline of its own.
  Canvas->setPen(Color);
  Canvas->drawRect(QRect(QPoint(0, 0), QPoint(17, 21)));
  ShowHint = true;
}

void TRVLModelColorDialogForm::CheckBox_OverrideChildrenClick(QObject *) {
  if (FModel == nullptr || FUpdating)
    return;
  EditFlag(
      7, FModel->Interface().OverrideChildrenColor(),
      [this] {
        FModel->Interface().SetOverrideChildrenColor(CheckBox_OverrideChildren->isChecked());
      },
      ChangeTypes(), true);
}

void TRVLModelColorDialogForm::CheckBox_SemiTransparentClick(QObject *) {
  if (FModel == nullptr || FUpdating)
    return;
  EditFlag(
      8, FModel->ModelColor().TransparencyLevel() != 0,
      [this] {
        // Writes a level of 0 or 1, matching what Restore writes for this kind.
        FModel->ModelColor().SetTransparencyLevel(CheckBox_SemiTransparent->isChecked() ? 1 : 0);
      },
      ChangeTypes(), true);
}

} // namespace RVL
