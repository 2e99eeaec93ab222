// The main window's side of the manipulators: which ones the selection allows, the tool buttons
// and their actions, the texture-axis mode, the relay of manipulator drags to the selected
// object's dialogs (with the playback pause around them), the views' menu of control-point verbs
// with the verbs that wait for a click, and the dialogs' snap requests.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Modeller/MainCheck.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace RVL {

namespace {

// The six manipulator buttons with their actions, the viewer mode each stands for and its picture
// in the manipulators' image list.
struct TManipulatorTool {
  const char *Button;
  const char *Action;
  TObjectEditionMode Mode;
  int Image;
};

// CreateManipulatorTools and the click handler walk this table, so a new row is wired and checked
// by them; UpdateSelectionActions and DragModeOf name the modes themselves and need their own
// change. Image is not the row number: Scale, the fourth row, uses image 1.
const std::array<TManipulatorTool, 6> ManipulatorTools = {{
    {"ToolButton_Select", "Action_ControlPointsManipulator", oemSelect, 4},
    {"ToolButton_Translate", "Action_TranslateManipulator", oemTranslate, 0},
    {"ToolButton_Rotate", "Action_RotationManipulator", oemRotate, 3},
    {"ToolButton_Scale", "Action_ScaleManipulator", oemScale, 1},
    {"ToolButton_ScaleAxis", "Action_ScaleAxisManipulator", oemScaleAxis, 2},
    {"ToolButton_Ik", "Action_IkManipulator", oemIk, 5},
}};

// The images of ToolButton_TextureAxisObject while the mode is off and on.
const int TextureAxisOffImage = 7;
const int TextureAxisOnImage = 6;

// The caption of a menu item without the accelerator mark the menu may have added.
std::string VerbCaption(const QAction *Item) {
  QString Text = Item->text();
  // Only the first mark goes: "&Delete" gives "Delete", and a caption without a mark passes
  // unchanged. The result has to equal a verb's Caption, by which the verb is found again.
  const int Mark = Text.indexOf(QLatin1Char('&'));
  if (Mark >= 0)
    Text.remove(Mark, 1);
  return Text.toStdString();
}

// The drag kind a transform or texture-axis dialog takes for the viewer's manipulator.
bool DragModeOf(TObjectEditionMode Mode, MouseEditionMode &Result) {
  switch (Mode) {
  case oemTranslate:
    Result = memTranslation;
    return true;
  case oemIk:
    Result = memIkTarget;
    return true;
  case oemScale:
    Result = memScale;
    return true;
  case oemScaleAxis:
    Result = memScaleAxis;
    return true;
  case oemRotate:
    Result = memRotation;
    return true;
  // Result is left as it was, so the caller must look at the returned value before using it.
  case oemSelect:
    return false;
  }
  return false;
}

} // namespace

// The dialog is looked up anew at each call because it depends on the selected object. Null covers
// three cases: nothing selected, no such dialog for the object, or a dialog of another class.
TRVLCustomTransformDialog *TForm_Main::SelectedTransformDialog() const {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr)
    return nullptr;
  return dynamic_cast<TRVLCustomTransformDialog *>(Object->Interface().Info().TransformDialog());
}

// The drag handlers also ask this dialog for a nonzero selection count: with no point selected
// there is nothing to drag through it.
TRVLCustomInnerTransformDialog *TForm_Main::SelectedInnerTransformDialog() const {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr)
    return nullptr;
  return dynamic_cast<TRVLCustomInnerTransformDialog *>(
      Object->Interface().Info().InnerTransformDialog());
}

// Asked for only while FTextureAxisMode is on; it then takes the drags in place of the transform
// dialog.
TRVLCustomTextureAxisTransformDialog *TForm_Main::SelectedTextureAxisDialog() const {
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr)
    return nullptr;
  return dynamic_cast<TRVLCustomTextureAxisTransformDialog *>(
      Object->Interface().Info().TextureAxisTransformDialog());
}

// Has to run before a views' menu is built or shown, since PopupMenu_ViewsMenu and FViewsVerbs are
// created at its end.
void TForm_Main::CreateManipulatorTools() {
  // The six manipulator buttons are grouped check buttons, clickable whatever the state of
  // their actions (the actions only carry the single-key shortcuts).
  auto *Group = new QButtonGroup(this);
  Group->setObjectName(QStringLiteral("ToolBar_Mainipulators"));
  // Checking one button releases the others, so the click handler only ever checks, and
  // UpdateSelectionActions finds at most one button down.
  Group->setExclusive(true);
  for (const TManipulatorTool &Tool : ManipulatorTools) {
    QToolButton *Button = ToolButton(Tool.Button);
    QAction *ToolAction = Action(Tool.Action);
    // A tool button follows the enabled state of its default action, and a click on it triggers
    // that action too. Left in place, such an action would run the handler twice through the two
    // connections below.
    Button->removeAction(ToolAction);
    Button->setCheckable(true);
    Button->setEnabled(true);
    SetGlyph(Button, TRVLGlyphList::Manipulators, Tool.Image);
    Group->addButton(Button);
    connect(Button, &QToolButton::clicked, this,
            [this, Button] { ToolButton_Translate_Click(Button); });
    // The shortcut passes the button, not the action, because the handler checks the button that
    // equals its argument.
    connect(ToolAction, &QAction::triggered, this,
            [this, Button] { ToolButton_Translate_Click(Button); });
  }
  // setChecked does not emit clicked, so the starting state is set without entering the handler
  // and touching the viewer.
  ToolButton("ToolButton_Select")->setChecked(true);
  QToolButton *TextureAxis = ToolButton("ToolButton_TextureAxisObject");
  QAction *Toggle = Action("Action_Toggle");
  TextureAxis->removeAction(Toggle);
  TextureAxis->setEnabled(true);
  SetGlyph(TextureAxis, TRVLGlyphList::Manipulators, TextureAxisOffImage);
  connect(TextureAxis, &QToolButton::clicked, this,
          [this] { ToolButton_TextureAxisObjectClick(); });
  connect(Toggle, &QAction::triggered, this, [this] { ToolButton_TextureAxisObjectClick(); });
  PopupMenu_ViewsMenu = new QMenu(this);
  PopupMenu_ViewsMenu->setObjectName(QStringLiteral("PopupMenu_ViewsMenu"));
  PopupMenu_ViewsMenu->addSeparator();
  FViewsVerbs = std::make_unique<TRVLVerbs>();
}

// Gives the object dialogs their way back to this window: the texture-axis state and snapping. A
// name for which ObjectDialog returns null is passed over and stays without handlers. The handlers
// are assigned, so a second run replaces them and adds no second set.
void TForm_Main::ConnectHandleDialogs() {
  for (const char *Name : ObjectDialogNames()) {
    TRVLCustomDialog *Dialog = ObjectDialog(Name);
    if (Dialog == nullptr)
      continue;
    Dialog->OnGetTextureAxisVisibility = [this](TRVLCustomDialog *Sender, bool &Visible) {
      RVLTextureAxisTransformDialog_ModellerGetTextureAxisVisibility(Sender, Visible);
    };
    if (auto *Requests = dynamic_cast<TRVLSnapRequests *>(Dialog)) {
      Requests->OnRequestSnap = [this](TRVLCustomSnapper::PSnapType Type, double &Value) {
        RequestSnap(Type, Value);
      };
      Requests->OnRequestSnapQuantize = [this](TRVLCustomSnapper::PSnapType Type, double &Value,
                                               double Offset) {
        RVLRequestSnapQuantize(Type, Value, Offset);
      };
    }
  }
}

// Joins two sources: the manipulators that the selected object's dialog supports, and the edit
// operations that focus, selection and clipboard allow. With no object selected the set is empty
// and the edit rules are not asked.
TAllowedOperations TForm_Main::AllowedManipulators() {
  TAllowedOperations Result;
  PObject *Object = SelectionInfo.Object();
  if (Object == nullptr)
    return Result;
  // In texture-axis mode the presence of the dialog is enough for all three operations. An object
  // without one gets no manipulator here, even if its ordinary transform dialog would allow some.
  if (FTextureAxisMode) {
    if (Object->Interface().Info().TextureAxisTransformDialog() != nullptr)
      Result.insert({aoTranslate, aoRotate, aoScale});
  } else if (TRVLCustomTransformDialog *Dialog = SelectedTransformDialog()) {
    // The inverse-kinematics and scale-axis tools have no test of their own here:
    // UpdateSelectionActions lets them follow aoTranslate and aoScale.
    const TMouseEditionModes &Modes = Dialog->FMouseEditionModes;
    if (Modes.count(memTranslation) != 0)
      Result.insert(aoTranslate);
    if (Modes.count(memRotation) != 0)
      Result.insert(aoRotate);
    if (Modes.count(memScale) != 0)
      Result.insert(aoScale);
  }
  const TAllowedOperations Edits =
      AllowedEditOperations(EditFocus(), SelectionInfo, Clipboard, Scene(), SelectedFrame());
  Result.insert(Edits.begin(), Edits.end());
  return Result;
}

// Brings the edit actions and the viewer's mode in line with the selection, the clipboard, the
// pressed tool and the texture-axis mode. It has to run again after one of these changes, or the
// viewer keeps a mode that no longer fits.
void TForm_Main::UpdateSelectionActions() {
  const TAllowedOperations Allowed = AllowedManipulators();
  auto Has = [&Allowed](TAllowedOperation Operation) { return Allowed.count(Operation) != 0; };
  auto Enable = [this](const char *Name, bool Enabled) {
    if (QAction *Target = Action(Name))
      Target->setEnabled(Enabled);
  };
  Enable("Action_Cut", Has(aoCut));
  Enable("Action_Copy", Has(aoCopy));
  // A selected property, index 0 or more, rules out the special copy even where the plain one is
  // allowed.
  Enable("Action_CopySpecial", Has(aoCopy) && SelectionInfo.PropertyIndex() < 0);
  Enable("Action_Paste", Has(aoPaste));
  Enable("Action_Delete", Has(aoDelete));
  Enable("Action_FreeDependenciesAndDelete", Has(aoFreeDependenciesAndDelete));
  auto Down = [this](const char *Name) { return ToolButton(Name)->isChecked(); };
  // The fallback when the pressed tool is not allowed. Its button stays down, so the tool returns
  // by itself: with Rotate down, a selection without aoRotate gives oemSelect, and the next one
  // that has it gives oemRotate.
  TObjectEditionMode Mode = oemSelect;
  if (Has(aoTranslate) && Down("ToolButton_Translate"))
    Mode = oemTranslate;
  else if (Has(aoTranslate) && Down("ToolButton_Ik"))
    Mode = oemIk;
  else if (Has(aoRotate) && Down("ToolButton_Rotate"))
    Mode = oemRotate;
  else if (Has(aoScale) && Down("ToolButton_Scale"))
    Mode = oemScale;
  else if (Has(aoScale) && Down("ToolButton_ScaleAxis"))
    Mode = oemScaleAxis;
  TavrelViewer->SetObjectEditionMode(Mode);
  // The clipboard may have taken something: it goes on the system clipboard too.
  PublishClipboard();
}

// Shared by the six buttons, their actions and the Execute methods. A sender that is no button of
// the table changes no check state, and the rest still runs.
void TForm_Main::ToolButton_Translate_Click(QObject *Sender) {
  // Both values are read before the calls below change them; the last test compares against them.
  const TObjectEditionMode Previous = TavrelViewer->FObjectEditionMode;
  const bool CustomTool = TavrelViewer->CustomToolEditionMode;
  TavrelViewer->SetCustomToolEditionMode(false);
  for (const TManipulatorTool &Tool : ManipulatorTools) {
    QToolButton *Button = ToolButton(Tool.Button);
    if (Button == Sender)
      Button->setChecked(true);
  }
  TavrelViewer->SetViewEditionMode(vemNone);
  // Reads the check states to choose the viewer's mode, so it must come after the loop.
  UpdateSelectionActions();
  // Redraws only when the mode changed with an object selected, or when a custom tool was ended.
  // Pressing the tool already in use draws nothing new.
  if ((SelectionInfo.Object() != nullptr && Previous != TavrelViewer->FObjectEditionMode) ||
      CustomTool)
    TavrelViewer->InvalidateViews(nullptr);
}

// The Execute methods pass the button itself, so that it also becomes the checked one.
void TForm_Main::Action_ControlPointsManipulatorExecute() {
  ToolButton_Translate_Click(ToolButton("ToolButton_Select"));
}

void TForm_Main::Action_TranslateManipulatorExecute() {
  ToolButton_Translate_Click(ToolButton("ToolButton_Translate"));
}

void TForm_Main::Action_RotationManipulatorExecute() {
  ToolButton_Translate_Click(ToolButton("ToolButton_Rotate"));
}

void TForm_Main::Action_ScaleManipulatorExecute() {
  ToolButton_Translate_Click(ToolButton("ToolButton_Scale"));
}

void TForm_Main::Action_ScaleAxisManipulatorExecute() {
  ToolButton_Translate_Click(ToolButton("ToolButton_ScaleAxis"));
}

void TForm_Main::Action_IkManipulatorExecute() {
  ToolButton_Translate_Click(ToolButton("ToolButton_Ik"));
}

void TForm_Main::ToolButton_TextureAxisObjectClick() {
  // Flipped before anything else, because AllowedManipulators reads it during the updates below.
  FTextureAxisMode = !FTextureAxisMode;
  QToolButton *TextureAxis = ToolButton("ToolButton_TextureAxisObject");
  if (FTextureAxisMode) {
    SetGlyph(TextureAxis, TRVLGlyphList::Manipulators, TextureAxisOnImage);
    const TObjectEditionMode Mode = TavrelViewer->FObjectEditionMode;
    // TavrelViewerEditing relays neither mode to the texture-axis dialog, so Translate is pressed
    // instead; Rotate or Scale would stay. The viewer's mode is tested, not the button: a pressed
    // tool that the selection did not allow also shows as oemSelect and gives way to Translate.
    if (Mode == oemIk || Mode == oemSelect) {
      ToolButton_Translate_Click(ToolButton("ToolButton_Translate"));
    } else {
      UpdateSelectionActions();
      TavrelViewer->InvalidateViews(nullptr);
    }
    ToolButton("ToolButton_Select")->setEnabled(false);
    ToolButton("ToolButton_Ik")->setEnabled(false);
  } else {
    SetGlyph(TextureAxis, TRVLGlyphList::Manipulators, TextureAxisOffImage);
    ToolButton("ToolButton_Select")->setEnabled(true);
    ToolButton("ToolButton_Ik")->setEnabled(true);
  }
  TavrelViewer->SetCustomToolEditionMode(false);
  // On leaving the mode this is the first refresh with the flag off; without it the viewer could
  // keep a mode that the object's own transform dialog does not allow. The pressed button is kept.
  UpdateSelectionActions();
  TavrelViewer->InvalidateViews(nullptr);
}

// The answer is the same whichever dialog asks, since the mode belongs to the window.
void TForm_Main::RVLTextureAxisTransformDialog_ModellerGetTextureAxisVisibility(TRVLCustomDialog *,
                                                                                bool &Visible) {
  Visible = FTextureAxisMode;
}

// Opens a drag on one dialog: the texture-axis one in its mode, else the inner one when it has
// selected points in oemSelect, else the transform one. TavrelViewerEditing and
// TavrelViewerEndEditing repeat this choice; change all three together, or a dialog gets moves
// without a start or a start without an end.
void TForm_Main::TavrelViewerStartEditing(TRVLTavrelView *) {
  if (SelectionInfo.Object() == nullptr)
    return;
  // Playback would change the frame under the drag. The flag records that the drag did the
  // pausing, so that playback the user had paused earlier is not resumed at the end.
  if (RVLAnimationManager.Playing()) {
    RVLAnimationManager.Pause();
    FPlaybackPausedForEdition = true;
  }
  MouseEditionConstraint Constraint = mecNone;
  // Axes 1, 2 and 3 are X, Y and Z; other values leave the drag free.
  switch (TavrelViewer->GetEditionSelectedAxis()) {
  case 1:
    Constraint = mecAxisX;
    break;
  case 2:
    Constraint = mecAxisY;
    break;
  case 3:
    Constraint = mecAxisZ;
    break;
  default:
    break;
  }
  // With the scene at frame 30 and a path key picked at 12, a translation starts at 12 but a
  // rotation at 30. With no key picked, both start at 30.
  const int SceneFrame = Scene()->Frame();
  const TObjectEditionMode Mode = TavrelViewer->FObjectEditionMode;
  // The initial value only fills the variable: for oemSelect it stays unchanged, and the tests of
  // Drags keep it from being used.
  MouseEditionMode DragMode = memTranslation;
  const bool Drags = DragModeOf(Mode, DragMode);
  // A translation starts at the picked path key's frame; the inverse-kinematics target has no
  // axis to keep to.
  const int Frame = Mode == oemTranslate && SelectionInfo.PathKeyFrame() >= 0
                        ? SelectionInfo.PathKeyFrame()
                        : SceneFrame;
  if (Mode == oemIk)
    Constraint = mecNone;
  // Returns even when no dialog took the drag, so that dragging a texture axis cannot move the
  // object itself.
  if (FTextureAxisMode) {
    TRVLCustomTextureAxisTransformDialog *Dialog = SelectedTextureAxisDialog();
    if (Dialog != nullptr && Drags)
      Dialog->DoOnStartMouseEdition(DragMode, Constraint, Frame);
    return;
  }
  TRVLCustomInnerTransformDialog *Inner = SelectedInnerTransformDialog();
  if (Inner != nullptr && Inner->GetSelectionCount() != 0 && Mode == oemSelect) {
    Inner->DoOnStartMouseEdition(SceneFrame);
    return;
  }
  TRVLCustomTransformDialog *Dialog = SelectedTransformDialog();
  if (Dialog != nullptr && Drags)
    Dialog->DoOnStartMouseEdition(DragMode, Constraint, Frame);
}

void TForm_Main::TavrelViewerEditing(TRVLTavrelView *Sender, Matrix4D &M) {
  // The pressed point is deselected only on a release without movement. Clearing it at each step
  // keeps the points selected after a drag.
  FPressedControlPoint = -1;
  if (SelectionInfo.Object() == nullptr)
    return;
  // The fourth column of M holds the movement: with 2, 0 and 5 there, DoOnMouseTranslation gets
  // (2, 0, 5). Scaling and the inverse-kinematics target take these numbers too, while rotation
  // and the scale axis take the whole matrix.
  const float DX = static_cast<float>(M[0][3]);
  const float DY = static_cast<float>(M[1][3]);
  const float DZ = static_cast<float>(M[2][3]);
  const TObjectEditionMode Mode = TavrelViewer->FObjectEditionMode;
  if (FTextureAxisMode) {
    TRVLCustomTextureAxisTransformDialog *Dialog = SelectedTextureAxisDialog();
    if (Dialog == nullptr)
      return;
    switch (Mode) {
    case oemTranslate:
      Dialog->DoOnMouseTranslation(DX, DY, DZ);
      break;
    case oemScale:
      Dialog->DoOnMouseScale(DX, DY, DZ);
      break;
    case oemScaleAxis:
      Dialog->DoOnMouseRotateScaleAxis(M);
      break;
    case oemRotate:
      Dialog->DoOnMouseRotation(M);
      break;
    // The inverse-kinematics and select modes change nothing on a texture axis.
    default:
      break;
    }
    return;
  }
  TRVLCustomInnerTransformDialog *Inner = SelectedInnerTransformDialog();
  if (Inner != nullptr && Inner->GetSelectionCount() != 0 && Mode == oemSelect) {
    Inner->DoOnMouseEdition(DX, DY, DZ, Scene()->Frame());
    return;
  }
  TRVLCustomTransformDialog *Dialog = SelectedTransformDialog();
  if (Dialog == nullptr)
    return;
  switch (Mode) {
  case oemTranslate:
    Dialog->DoOnMouseTranslation(DX, DY, DZ);
    break;
  case oemIk:
    // Only this mode needs the view, for its camera's line of sight; the others work without a
    // sender.
    RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
    Dialog->DoOnIkTargetPositioning(DX, DY, DZ, Sender->Camera().GetSight());
    break;
  case oemScale:
    Dialog->DoOnMouseScale(DX, DY, DZ);
    break;
  case oemScaleAxis:
    Dialog->DoOnMouseRotateScaleAxis(M);
    break;
  case oemRotate:
    Dialog->DoOnMouseRotation(M);
    break;
  // Reached when there is no inner dialog or none of its points is selected; the drag then changes
  // nothing.
  case oemSelect:
    break;
  }
}

// Closes the drag on the dialog that TavrelViewerStartEditing chose. The playback part stands
// outside the selection test, because playback paused at the start must resume even if the object
// is no longer selected.
void TForm_Main::TavrelViewerEndEditing(TRVLTavrelView *) {
  if (SelectionInfo.Object() != nullptr) {
    TRVLCustomInnerTransformDialog *Inner = SelectedInnerTransformDialog();
    if (FTextureAxisMode) {
      if (TRVLCustomTextureAxisTransformDialog *Dialog = SelectedTextureAxisDialog())
        Dialog->DoOnFinishMouseEdition();
    } else if (Inner != nullptr && Inner->GetSelectionCount() != 0 &&
               TavrelViewer->FObjectEditionMode == oemSelect) {
      // Finishes the edit before a point is removed, so the dialog closes it with the points it
      // was dragging.
      Inner->DoOnFinishMouseEdition();
      // A Ctrl click on a selected point that did not move deselects it.
      if (FPressedControlPoint >= 0) {
        Inner->RemoveFromSelection(FPressedControlPoint);
        // Used up here, or a later release could remove the same index again.
        FPressedControlPoint = -1;
      }
    } else if (TRVLCustomTransformDialog *Dialog = SelectedTransformDialog()) {
      Dialog->DoOnFinishMouseEdition();
    }
    Message_Label->setText(QStringLiteral("end editing called"));
    // The picked point and path key hold for one drag; after the reset to -1 the next translation
    // starts at the scene's frame.
    SelectionInfo.SetPickedPointIndex(-1);
    SelectionInfo.SetPathKeyFrame(-1);
  }
  if (!RVLAnimationManager.Playing() && FPlaybackPausedForEdition) {
    FPlaybackPausedForEdition = false;
    // Playback stopped during the drag stays stopped.
    if (RVLAnimationManager.Paused())
      RVLAnimationManager.Play();
  }
}

// V is filled on each path: by the dialog of the current mode, or with zeros when nothing is
// selected or that dialog is missing. Texture-axis mode does not fall back on the transform
// dialog. Without a scene the frame counts as 0.
void TForm_Main::TavrelViewerGetScalingAxisRotationAngles(TRVLTavrelViewer *, Vector3D &V) {
  const int Frame = Scene() == nullptr ? 0 : Scene()->Frame();
  if (SelectionInfo.Object() != nullptr) {
    if (FTextureAxisMode) {
      if (TRVLCustomTextureAxisTransformDialog *Dialog = SelectedTextureAxisDialog()) {
        Dialog->GetScalingAxisRotationAngles(V, Frame);
        return;
      }
    } else if (TRVLCustomTransformDialog *Dialog = SelectedTransformDialog()) {
      Dialog->GetScalingAxisRotationAngles(V, Frame);
      return;
    }
  }
  V = Vector3D(0, 0, 0);
}

void TForm_Main::TavrelViewerRightButtonUp(TRVLTavrelView *Sender, int X, int Y) {
  if (TavrelViewer->FInEdition)
    return;
  // Stands before the tests below, so a right click cancels a verb waiting for its click even
  // where no menu follows.
  TavrelViewer->SetCustomToolEditionMode(false);
  if (SelectionInfo.Object() == nullptr || TavrelViewer->FObjectEditionMode != oemSelect)
    return;
  TRVLCustomInnerTransformDialog *Inner = SelectedInnerTransformDialog();
  if (Inner == nullptr)
    return;
  // The verbs are asked for at each opening, since they can differ with the selection. The list
  // must stay filled after the menu is shown: the tool handlers look verbs up in it by caption and
  // by index.
  FViewsVerbs->Clear();
  Inner->GetVerbs(*FViewsVerbs);
  BuildViewsMenu();
  // popup returns without waiting for a choice, so the items and the verbs have to outlive this
  // call. X and Y are relative to the view and need mapping to the screen.
  if (!PopupMenu_ViewsMenu->actions().isEmpty() && Sender != nullptr)
    PopupMenu_ViewsMenu->popup(Sender->mapToGlobal(QPoint(X, Y)));
}

void TForm_Main::BuildViewsMenu() {
  // actions() returns a list of its own, so items can be removed and deleted inside the loop.
  for (QAction *Item : PopupMenu_ViewsMenu->actions()) {
    PopupMenu_ViewsMenu->removeAction(Item);
    delete Item;
  }
  FViewsMenuBuilt = true;
  for (int I = 0; I < FViewsVerbs->Count(); ++I) {
    const TRVLVerb &Verb = FViewsVerbs->Verb(I);
    // A separator keeps no caption: styles draw a captioned separator as a labelled section.
    auto *Item = new QAction(Verb.Caption == "-" ? QString() : QString::fromStdString(Verb.Caption),
                             PopupMenu_ViewsMenu);
    // Each item goes before the first one, so verbs A, B, C appear as C, B, A. In the empty menu
    // the position is null, which appends.
    const QList<QAction *> Items = PopupMenu_ViewsMenu->actions();
    PopupMenu_ViewsMenu->insertAction(Items.isEmpty() ? nullptr : Items.first(), Item);
    if (Verb.Caption == "-") {
      Item->setSeparator(true);
      continue;
    }
    Item->setEnabled(Verb.Enabled);
    Item->setProperty("ImageIndex", Verb.ImageIndex);
    // An ordinary verb runs when chosen; a view tool only waits until a view is clicked.
    if (Verb.ViewTool)
      connect(Item, &QAction::triggered, this, [this, Item] { ViewsMenuToolItemClick(Item); });
    else
      connect(Item, &QAction::triggered, this, [this, Item] { ViewsMenuItemClick(Item); });
  }
}

// The dialog is looked up again because the selection can change while the menu is open. The verb
// is passed by caption alone, and the views are redrawn since it may change what they show.
void TForm_Main::ViewsMenuItemClick(QAction *Sender) {
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  RVL_MAIN_CHECK(SelectionInfo.Object() != nullptr, "SelectionInfo.Object != NULL");
  TRVLCustomInnerTransformDialog *MyDialog = SelectedInnerTransformDialog();
  RVL_MAIN_CHECK(MyDialog != nullptr, "MyDialog != NULL");
  std::string Caption = VerbCaption(Sender);
  MyDialog->ExecuteMenuClick(Caption);
  TavrelViewer->InvalidateViews(nullptr);
}

// Prepares the verb without running it; TavrelViewerCustomToolViewClick runs it at the click in a
// view.
void TForm_Main::ViewsMenuToolItemClick(QAction *Sender) {
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  RVL_MAIN_CHECK(SelectionInfo.Object() != nullptr, "SelectionInfo.Object != NULL");
  const std::string Caption = VerbCaption(Sender);
  // The loop goes on after a match, so of verbs sharing a caption the last one is taken.
  for (int I = 0; I < FViewsVerbs->Count(); ++I) {
    const TRVLVerb &Verb = FViewsVerbs->Verb(I);
    if (Verb.Caption != Caption)
      continue;
    // Used as a Qt cursor shape from 0 to Qt::LastCursor; another number, such as -1, gives the
    // cross.
    const int Shape = Verb.Cursor;
    TavrelViewer->CustomToolCursor = Shape >= 0 && Shape <= Qt::LastCursor
                                         ? QCursor(static_cast<Qt::CursorShape>(Shape))
                                         : QCursor(Qt::CrossCursor);
    TavrelViewer->SetCustomToolEditionMode(true);
    FCustomToolVerb = I;
  }
}

// Completes what ViewsMenuToolItemClick prepared: hands the caption and a description of the click
// to the inner dialog, then clears the index so that a further click runs nothing.
void TForm_Main::TavrelViewerCustomToolViewClick(TRVLTavrelView *Sender, int X, int Y) {
  RVL_MAIN_CHECK(SelectionInfo.Object() != nullptr, "SelectionInfo.Object != NULL");
  TRVLCustomInnerTransformDialog *Inner = SelectedInnerTransformDialog();
  RVL_MAIN_CHECK(Inner != nullptr,
                 "SelectionInfo.Object->Interface().Info().InnerTransformDialog() != NULL");
  RVL_MAIN_CHECK(Sender != nullptr, "Sender != NULL");
  // A verb index that the menu no longer holds is no verb to run.
  if (FCustomToolVerb < 0 || FCustomToolVerb >= FViewsVerbs->Count())
    return;
  std::string Caption = FViewsVerbs->Verb(FCustomToolVerb).Caption;
  Message_Label->setText(QString::fromStdString(Caption) + QStringLiteral(" ") +
                         QString::number(X) + QStringLiteral(", ") + QString::number(Y));
  // Carries projection, camera, viewport and point together, so the dialog can relate the click to
  // the scene without the view itself.
  TRVLViewClickInfo Info;
  Info.Projection = Matrix4D();
  Sender->Projection().LoadProjectionMatrix(Info.Projection, Sender->ViewPort().GetAspectRatio());
  Info.Camera = Matrix4D();
  Sender->Camera().LoadCameraMatrix(Info.Camera);
  // Top is the height and Bottom is 0, so Y counts upward, while Qt counts down from the top.
  // Point has to follow the same rule: in a view 400 high, a click at Y 100 becomes 300.
  Info.Viewport.Left = 0;
  Info.Viewport.Top = Sender->height();
  Info.Viewport.Right = Sender->width();
  Info.Viewport.Bottom = 0;
  Info.Point = QPoint(X, Sender->height() - Y);
  Inner->ExecuteViewClick(Caption, Info);
  FCustomToolVerb = -1;
}

void TForm_Main::TavrelViewerNotifyMouseDown(TRVLTavrelView *) {
  // The manipulator shortcuts work, and the allowed operations follow the rules for no focused
  // control, once no control of the window has the focus.
  if (FocusedControl() != nullptr)
    DefocusControls();
}

// The value is passed by reference, so the snapped result lands in the dialog's own variable. Type
// is a PSnapType carried as an int and must hold a value of that enumeration.
void TForm_Main::RequestSnap(int Type, double &InitialValue) {
  FSnapper->Snap(static_cast<TRVLCustomSnapper::PSnapType>(Type), InitialValue);
}

void TForm_Main::RVLRequestSnapQuantize(int Type, double &InitialValue, double Offset) {
  FSnapper->SnapQuantize(static_cast<TRVLCustomSnapper::PSnapType>(Type), InitialValue, Offset);
}

} // namespace RVL
