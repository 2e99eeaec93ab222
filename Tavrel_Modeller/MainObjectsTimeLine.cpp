// The main window's share of the objects time-line window: the window's hooks into this one's
// manager, clipboard, geometry and refreshes, and the Shift+F11 command that finds the selected
// object there.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneFrameCountDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QAction>

#include <functional>
#include <vector>

namespace RVL {

void TForm_Main::WireObjectsTimeLine(TForm_ObjectsTimeLine *TimeLine) {
  TimeLine->UndoRedoManager = &UndoRedoManager;
  TimeLine->Clipboard = &Clipboard;
  TimeLine->TimeLineRows = &TimeLineRows;
  TimeLine->OnGetScene = [this] { return Scene(); };
  TimeLine->OnGetFrameOnEdition = [this] { return FrameOnEdition(); };
  TimeLine->OnObjectTrackChanged = [this](PObject *AObject, PTrack *ATrack) {
    ObjectTrackChanged(AObject, ATrack);
  };
  TimeLine->OnRefreshObjectTracks = [this](PObject *AObject) {
    RefreshObjectTracks(AObject, nullptr);
  };
  TimeLine->OnFindItemNode = [this, TimeLine](PObject *AObject) {
    return FindItemNode(TimeLine->VirtualDrawTree_TimeLine_Objects, AObject);
  };
  TimeLine->OnRefreshMainSelectionActions = [this] { RefreshSelectionActions(); };
  TimeLine->OnObjectDialogsChange = [this](TRVLCustomDialog *Sender, PObject *Object,
                                           const ChangeTypes &Types, bool RedrawNeeded) {
    ObjectDialogsChangeNotification(Sender, Object, Types, RedrawNeeded);
  };
  TimeLine->RVLFloatTrackDialog_TimeLine->ApplicationRegistryTopKey = ApplicationRegistryTopKey();
  // The float track class's dialogs are these three for every window: what they edit (the
  // interpolation verbs, the key dialogs) goes to the one history.
  TimeLine->RVLFloatTrackDialog_TimeLine->UndoRedoManager = &UndoRedoManager;
  TimeLine->RVLFloatKeyDialog_TimeLine->UndoRedoManager = &UndoRedoManager;
  TimeLine->RVLFloatKeysDialog_TimeLine->UndoRedoManager = &UndoRedoManager;
  // The popup's verbs, its exception window and its object operations are this window's.
  TimeLine->MenuBuilder = &FMenuBuilder;
  TimeLine->TrackVerbs = &TrackVerbs;
  TimeLine->EditImages = PngImageList_Manager16;
  TimeLine->OnRunMenuCommand = [this](const std::function<void()> &Command) {
    RunMenuCommand(Command);
  };
  TimeLine->OnGetUseTracksSubmenus = [this] { return UseTracksSubmenus(); };
  TimeLine->TimeLineOptions = FOptionsManager.ModelerOptions()->TimeLineOptions();
  TimeLine->OnCutSelectedItem = [this](QAbstractScrollArea *Tree) { CutSelectedItem(Tree); };
  TimeLine->OnDeleteSelectedItem = [this](QAbstractScrollArea *Tree) { DeleteSelectedItem(Tree); };
  TimeLine->OnPasteObject = [this](QAbstractScrollArea *Tree) { PasteObject(Tree); };
  TimeLine->OnGetObjectHighestFrame = [](PObject *AObject) {
    std::vector<PParameter *> Parameters;
    return TRVLSceneFrameCountDialog::GetObjectHighestFrame(AObject, Parameters);
  };
  WireObjectsTimeLineCommands(TimeLine);
  // Both windows share one undo history: the window's undo actions run this window's handlers.
  const struct {
    const char *Name;
    void (TForm_Main::*Handler)(QObject *);
  } Shared[] = {{"Action_Undo", &TForm_Main::Action_UndoExecute},
                {"Action_Redo", &TForm_Main::Action_RedoExecute},
                {"Action_UndoMultiple", &TForm_Main::Action_UndoMultipleExecute},
                {"Action_RedoMultiple", &TForm_Main::Action_RedoMultipleExecute}};
  for (const auto &Row : Shared)
    if (auto *Own = TimeLine->findChild<QAction *>(QString::fromLatin1(Row.Name))) {
      const auto Handler = Row.Handler;
      connect(Own, &QAction::triggered, this, [this, Own, Handler] { (this->*Handler)(Own); });
    }
}

void TForm_Main::CreateObjectsTimeLineActions() {
  auto *Select = new QAction(ActionList_Main);
  Select->setObjectName(QStringLiteral("Action_TimeLine_Selecte"));
  Select->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F11));
  Select->setShortcutContext(Qt::WindowShortcut);
  addAction(Select);
  connect(Select, &QAction::triggered, this,
          [this, Select] { Action_TimeLine_SelecteExecute(Select); });
}

void TForm_Main::Action_TimeLine_SelecteExecute(QObject *) {
  TForm_ObjectsTimeLine *TimeLine = ObjectsTimeLine();
  if (TimeLine == nullptr)
    return;
  if (PObject *Object = SelectionInfo.Object()) {
    TimeLineObjectsTree();
    TimeLine->SelectObjectNode(Object);
  }
  ShowObjectsTimeLine();
}

} // namespace RVL
