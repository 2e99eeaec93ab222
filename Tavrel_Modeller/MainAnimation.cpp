// The main window's side of the frame on edition and the frame count, the playback steps of the
// time control, and the Settings menu's default interpolation and animation mode.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Managers/RVLAnimationManagerFrame.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneFrameCountDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QSplitter>

namespace RVL {

// Carries the frame on edition and the frame count from the render manager to the scene, the time
// line and the object dialogs, and shows playback steps. A new frame goes to the render manager
// first; FrameOnEditionChanged then reads it back from there and spreads it. Playback takes
// another path: a step moves the scene to the player's render frame and repaints, leaving the
// frame on edition alone. The Settings menus write to the modeler options, and their check marks
// are read back from those options whenever a menu is about to open.
void TForm_Main::SetFrameOnEdition(int Frame) { FRenderManager->SetFrameOnEdition(Frame); }

// Gives 0 while there is no render manager, so it can be asked before one exists.
int TForm_Main::FrameOnEdition() const {
  return FRenderManager != nullptr ? FRenderManager->GetFrameOnEdition() : 0;
}

void TForm_Main::GetFrameOnEdition(TRVLCustomDialog *, int &Frame) {
  Frame = FRenderManager->GetFrameOnEdition();
}

// The argument is ignored in favour of the render manager's own value. Playing is read once, so
// both tests below act on the same answer.
void TForm_Main::FrameOnEditionChanged(int) {
  const int Frame = FRenderManager->GetFrameOnEdition();
  const bool Playing = RVLAnimationManager.Playing();
  FStatusPanels[2]->setText(QStringLiteral("Frame on edition: %1").arg(Frame));
  if (Scene() != nullptr) {
    // The scene keeps the frame being edited apart from the frame it shows; here both become the
    // same, before the frame is applied to the scene's objects.
    Scene()->SetFrameOnEdition(Frame);
    Scene()->SetFrame(Frame);
    ApplyFrameToObject(Scene());
    UpdateSelectedObjectDialogsState();
  }
  // The dialogs read the scene's frame on edition: reloaded before the scene has the new frame,
  // they would show the values of the frame before.
  if (!Playing && SelectionInfo.Object() != nullptr)
    ReloadObjectDialogs();
  // During playback the views are repainted by AnimationFrameStep, so neither they nor the
  // scanners are refreshed from here.
  if (Scene() != nullptr && !Playing) {
    TavrelViewer->InvalidateViews(nullptr);
    if (Form_ObjectsTimeLine != nullptr)
      Form_ObjectsTimeLine->PlaceFrameOnEditionScanner();
    UpdateFrameOnEditionScanner();
  }
  VirtualDrawTree_TimeLine->InvalidateHeaderColumn(1);
}

// The scene takes the new count first, because the check below and the later updates rely on it.
void TForm_Main::FrameCountChanged(int Count) {
  RVL_MAIN_CHECK(Scene() != nullptr, "Scene != NULL");
  Scene()->SetFrameCount(FRenderManager->GetFrameCount());
  // Frames count from 0, so the highest keyed frame must stay below the count: with a key at 99, a
  // count of 100 passes and 99 fails. A negative known frame means it is not known, and the scene
  // is asked instead.
  RVL_MAIN_CHECK(Scene()->FrameCount() >
                     (FKnownHighestKeyedFrame >= 0
                          ? FKnownHighestKeyedFrame
                          : TRVLSceneFrameCountDialog::GetSceneHighestFrame(Scene())),
                 "Scene->FrameCount() > RVLSceneFrameCountDialog_Modeller->GetSceneHighestFrame( "
                 "Scene )");
  // A selected frame past the new end is dropped, with -1 for none: at a count of 50, frame 50 is
  // deselected and 49 stays.
  if (SelectedFrame() >= Count) {
    SetSelectedFrame(-1);
    UpdateSelectionActions();
  }
  // The rows must have the new count before their column width is read, and the scanners are
  // placed once the column has that width.
  TimeLineRows.ApplyFrameCount(Count, VirtualDrawTree_TimeLine->HeaderFont());
  VirtualDrawTree_TimeLine->SetColumnWidth(1, TimeLineRows.KeysColumnWidth());
  UpdateFrameOnEditionScanner();
  UpdateSelectedFrameScanner();
  UpdateSelectedKeysScanners();
  if (TForm_ObjectsTimeLine *TimeLine = ObjectsTimeLine())
    TimeLine->FrameCountChanged();
  if (SelectionInfo.Object() != nullptr)
    ReloadObjectDialogs();
}

// A step without a scene (closed while the step was on its way) or while a scene file is read
// shows nothing; the frame on edition is not touched.
void TForm_Main::AnimationFrameStep(TRVLAnimationManager *Sender) {
  if (FSceneChanging || Scene() == nullptr)
    return;
  Scene()->SetFrame(Sender->GetRenderFrame());
  // The views learn that playback repaints them for as long as the step's repaint lasts.
  struct TPlaybackRepaintFlag {
    // A reference to the form's own flag, so the destructor clears it on leaving the step, even if
    // the repaint throws.
    bool &Flag;
    explicit TPlaybackRepaintFlag(bool &AFlag) : Flag(AFlag) { Flag = true; }
    ~TPlaybackRepaintFlag() { Flag = false; }
  } Repainting(FPlaybackRepainting);
  RepaintAnimationFrame();
}

// The views repaint at once; the playback thread waits out the rest of the frame period, so this
// thread goes on with its events between steps.
void TForm_Main::RepaintAnimationFrame() {
  ++FAnimationRepaints;
  TavrelViewer->RepaintViews();
}

// Applies the scene's current frame to its objects and refreshes the dialogs' state, without
// reloading their values.
void TForm_Main::AnimationStateChanged(TRVLAnimationManager *) {
  if (Scene() == nullptr)
    return;
  ApplyFrameToObject(Scene());
  UpdateSelectedObjectDialogsState();
}

void TForm_Main::MenuItem_MainMenu_TimeControlClick() {
  // Updates are held off on the parent while the control appears or goes, so the new layout is
  // painted in one go.
  QWidget *Area = RVLAnimationManagerFrame->parentWidget();
  const bool Updates = Area->updatesEnabled();
  Area->setUpdatesEnabled(false);
  struct TUpdatesBack {
    QWidget *Area;
    bool Updates;
    // Puts back the earlier setting instead of plain true, so a caller that had already switched
    // updates off keeps them off.
    ~TUpdatesBack() { Area->setUpdatesEnabled(Updates); }
  } Back{Area, Updates};
  // The control always stands below the views and the time-line panel: the splitter keeps it last.
  const bool Visible = RVLAnimationManagerFrame->isHidden();
  // isHidden tells whether the control itself was hidden; isVisible would also be false when only
  // a parent window is not shown.
  RVLAnimationManagerFrame->setVisible(Visible);
  if (QAction *Item = findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_TimeControl")))
    Item->setChecked(Visible);
  FOptionsManager.ModelerOptions()->SetTimeControlVisible(Visible);
}

// The items are later looked up by object name, so the names in both tables must match those in
// DefaultInterpolation1Click and MenuItem_MainMenu_AnimationModeClick.
void TForm_Main::CreateAnimationMenus(QMenu *SettingsMenu) {
  QMenu *Interpolation = SettingsMenu->addMenu(QStringLiteral("Default Interpolation"));
  Interpolation->setObjectName(QStringLiteral("DefaultInterpolation1"));
  Interpolation->menuAction()->setObjectName(QStringLiteral("DefaultInterpolation1"));
  // An action group is exclusive by default: checking one item unchecks the others.
  auto *Group = new QActionGroup(Interpolation);
  struct TInterpolationRow {
    const char *Name;
    const char *Caption;
    QKeySequence Shortcut;
    void (TForm_Main::*Click)();
  };
  const TInterpolationRow Rows[] = {
      {"CatmullRom1", "Catmull-Rom", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
       &TForm_Main::CatmullRom1Click},
      {"Clamp1", "Clamp", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), &TForm_Main::Clamp1Click},
      {"Linear1", "Linear", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
       &TForm_Main::Linear1Click},
  };
  for (const TInterpolationRow &Row : Rows) {
    QAction *Item = Interpolation->addAction(QString::fromLatin1(Row.Caption));
    Item->setObjectName(QString::fromLatin1(Row.Name));
    Item->setShortcut(Row.Shortcut);
    Item->setCheckable(true);
    Group->addAction(Item);
    // The member pointer is copied because the table is gone when this method returns, long before
    // an item is clicked.
    const auto Click = Row.Click;
    connect(Item, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
  }
  // The last row, Linear, is checked at first; opening the menu replaces this with the stored
  // option.
  Group->actions().back()->setChecked(true);
  connect(Interpolation, &QMenu::aboutToShow, this, [this] { DefaultInterpolation1Click(); });

  QMenu *Mode = SettingsMenu->addMenu(QStringLiteral("Animation mode"));
  Mode->setObjectName(QStringLiteral("MenuItem_MainMenu_AnimationMode"));
  Mode->menuAction()->setObjectName(QStringLiteral("MenuItem_MainMenu_AnimationMode"));
  struct TModeRow {
    const char *Name;
    const char *Caption;
    void (TForm_Main::*Click)();
  };
  const TModeRow Modes[] = {
      {"MenuItem_MainMenu_Normal", "Normal", &TForm_Main::MenuItem_MainMenu_NormalClick},
      {"MenuItem_MainMenu_Cyclic", "Cyclic", &TForm_Main::MenuItem_MainMenu_CyclicClick},
      {"MenuItem_MainMenu_PingPong", "Ping-pong", &TForm_Main::MenuItem_MainMenu_PingPongClick},
  };
  // These items have no group, so a click toggles only its own mark; all three are set from the
  // option when the menu next opens.
  for (const TModeRow &Row : Modes) {
    QAction *Item = Mode->addAction(QString::fromLatin1(Row.Caption));
    Item->setObjectName(QString::fromLatin1(Row.Name));
    Item->setCheckable(true);
    const auto Click = Row.Click;
    connect(Item, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
  }
  connect(Mode, &QMenu::aboutToShow, this, [this] { MenuItem_MainMenu_AnimationModeClick(); });
}

// Setting a check mark emits toggled but not triggered, so this refresh does not run the click
// handlers and write the option again.
void TForm_Main::DefaultInterpolation1Click() {
  const char *Checked = nullptr;
  switch (FOptionsManager.ModelerOptions()->TimeLineOptions()->DefaultInterpolation()) {
  case TRVLModelerTimeLineOptions::ikClamp:
    Checked = "Clamp1";
    break;
  case TRVLModelerTimeLineOptions::ikLinear:
    Checked = "Linear1";
    break;
  case TRVLModelerTimeLineOptions::ikCatmullRom:
    Checked = "CatmullRom1";
    break;
  }
  // A stored value outside the three cases leaves the name null and is caught here, before the
  // lookup.
  RVL_MAIN_CHECK(Checked != nullptr, "false");
  findChild<QAction *>(QString::fromLatin1(Checked))->setChecked(true);
}

// The group has already moved the check mark when this runs, so only the options need writing.
void TForm_Main::Clamp1Click() {
  // The same two values that the objects time-line window's items set.
  TForm_ObjectsTimeLine::SetDefaultInterpolation(
      *FOptionsManager.ModelerOptions()->TimeLineOptions(), TRVLModelerTimeLineOptions::ikClamp);
}

void TForm_Main::Linear1Click() {
  // The same two values that the objects time-line window's items set.
  TForm_ObjectsTimeLine::SetDefaultInterpolation(
      *FOptionsManager.ModelerOptions()->TimeLineOptions(), TRVLModelerTimeLineOptions::ikLinear);
}

void TForm_Main::CatmullRom1Click() {
  // The same two values that the objects time-line window's items set.
  TForm_ObjectsTimeLine::SetDefaultInterpolation(
      *FOptionsManager.ModelerOptions()->TimeLineOptions(),
      TRVLModelerTimeLineOptions::ikCatmullRom);
}

void TForm_Main::MenuItem_MainMenu_AnimationModeClick() {
  const int Mode = FOptionsManager.ModelerOptions()->AnimationOptions()->AnimationMode();
  // The place in this array is the mode's number, so the order must follow the enum: mode 1 checks
  // Cyclic. A value outside 0 to 2 leaves all three unchecked.
  const char *Items[] = {"MenuItem_MainMenu_Normal", "MenuItem_MainMenu_Cyclic",
                         "MenuItem_MainMenu_PingPong"};
  for (int I = 0; I < 3; ++I)
    findChild<QAction *>(QString::fromLatin1(Items[I]))->setChecked(I == Mode);
}

namespace {

// The option feeds the menu's check marks and the player drives playback, so both must be set
// together. The cast goes by number, so the two enums must give each mode the same value.
void SetMainAnimationMode(TRVLOptionsManager &Options, TRVLAnimationManager &Player,
                          TRVLModelerAnimationOptions::TRVLAnimationMode Mode) {
  Options.ModelerOptions()->AnimationOptions()->SetAnimationMode(Mode);
  Player.SetAnimationMode(static_cast<TRVLAnimationManager::TRVLAnimationMode>(Mode));
}

} // namespace

void TForm_Main::MenuItem_MainMenu_NormalClick() {
  SetMainAnimationMode(FOptionsManager, RVLAnimationManager, TRVLModelerAnimationOptions::amNormal);
}

void TForm_Main::MenuItem_MainMenu_CyclicClick() {
  SetMainAnimationMode(FOptionsManager, RVLAnimationManager, TRVLModelerAnimationOptions::amCyclic);
}

void TForm_Main::MenuItem_MainMenu_PingPongClick() {
  SetMainAnimationMode(FOptionsManager, RVLAnimationManager,
                       TRVLModelerAnimationOptions::amPingPong);
}

} // namespace RVL
