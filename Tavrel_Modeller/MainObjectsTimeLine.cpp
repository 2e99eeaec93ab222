// The main window's share of the objects time-line window: the window's hooks into this one's
// manager, clipboard, geometry and refreshes, and the Shift+F11 command that finds the selected
// object there.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>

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
  TimeLine->OnRefreshObjectTracks = [this](PObject *AObject) { RefreshObjectTracks(AObject, nullptr); };
  TimeLine->OnFindItemNode = [this, TimeLine](PObject *AObject) {
    return FindItemNode(TimeLine->VirtualDrawTree_TimeLine_Objects, AObject);
  };
  TimeLine->OnRefreshMainSelectionActions = [this] { RefreshSelectionActions(); };
  TimeLine->OnObjectDialogsChange = [this](TRVLCustomDialog *Sender, PObject *Object,
                                           const ChangeTypes &Types, bool RedrawNeeded) {
    ObjectDialogsChangeNotification(Sender, Object, Types, RedrawNeeded);
  };
  TimeLine->RVLFloatTrackDialog_TimeLine->ApplicationRegistryTopKey = ApplicationRegistryTopKey();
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
  connect(Select, &QAction::triggered, this, [this, Select] { Action_TimeLine_SelecteExecute(Select); });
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
