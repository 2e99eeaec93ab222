// The main window's edit machinery around the edits themselves: undo and redo, one or several,
// their states and hints in the three windows that share the undo/redo manager, the lock answer
// for the object dialogs, which edit operations the focused control, the selection and the
// clipboard allow, and the debug panel that shows the routing and the selection.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLWindowSizing.h"
#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_Managers/RVLUndoRedoMultipleActionsForm.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneFrameCountDialog.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

namespace RVL {

namespace {

// The debug panel's rows: caption and the name of the label that shows the value.
const char *const EditDebugRows[][2] = {
    {"ClipBoard:", "Label_DebugClipboard"},
    {"Object:", "Label_DebugObject"},
    {"Property Index:", "Label_DebugPropertyIndex"},
    {"TrackIndex:", "Label_DebugTrackIndex"},
    {"SequenceIndex:", "Label_DebugSequenceIndex"},
    {"KeyIndex:", "Label_DebugKeyIndex"},
    {"DialogSelectedKey:", "Label_DebugDialogSelectedKey"},
    {"Selection Target:", "Label_DebugSelectionTarget"},
};

// Whether a track or a sequence fits the scene's frames: its last key lies below the count.
bool EditKeysFit(int HighestFrame, const PScene *Scene) {
  // Frames count from zero, so in a scene of 100 frames a highest frame of 99 fits and 100 does
  // not. Without a scene nothing fits, which keeps the paste off.
  return Scene != nullptr && HighestFrame < Scene->FrameCount();
}

// The action of that name in another window, or null.
QAction *EditWindowAction(QWidget *Window, const char *Name) {
  // The search goes through all descendants of the window. Null covers both a window that does not
  // exist and one without such an action, so callers need a single test.
  return Window == nullptr ? nullptr : Window->findChild<QAction *>(QString::fromLatin1(Name));
}

} // namespace

// Works only from its arguments and changes none of the window's state. It branches on the focus:
// the scene tree decides for a property or a whole object, the time line for an object row, a
// track or a sequence. An operation missing from the set is not allowed, so each early return
// means "nothing more than what was inserted so far".
TAllowedOperations AllowedEditOperations(TRVLEditFocus Focus,
                                         const TRVLObjectsSelectionInfo &Selection,
                                         const PObjectClipboard &Clipboard, PScene *Scene,
                                         int SelectedFrame, bool ClipboardOnly) {
  TAllowedOperations Result;
  PObject *Object = Selection.Object();
  // With no object selected, or with the focus in some other control, the empty set goes back.
  // Object is dereferenced right below, so this test has to come first.
  if (Object == nullptr || Focus == efOtherControl)
    return Result;
  PObject::PInterface &Interface = Object->Interface();
  if (Focus == efSceneTree) {
    // A selected property is decided here alone. The return comes before the clipboard is looked
    // at, so a paste is not offered while a property is selected, whatever was copied.
    if (Selection.PropertyIndex() >= 0) {
      Result.insert({aoCopy, aoCut, aoDelete});
      return Result;
    }
    // A caller that wants only the paste answer skips the questions about cloning and deleting. In
    // the tree its result then says nothing about copy, cut or delete, and their absence must not
    // be read as a refusal.
    if (!ClipboardOnly) {
      // CanDelete needs a set to work with, but only its result is used here. The contents are
      // dropped with the block.
      std::set<PItem *> Dependencies;
      const Delete_Result Deletion = Interface.CanDelete(Dependencies, Object);
      const bool Clonable = Interface.CanClone();
      if (Clonable)
        Result.insert(aoCopy);
      // A cut is a copy followed by a delete, so it needs both answers. An object that can be
      // deleted but not cloned gets aoDelete alone.
      if (Deletion == drOk) {
        if (Clonable)
          Result.insert(aoCut);
        Result.insert(aoDelete);
      } else if (Deletion == drReferenced) {
        // A referenced object gets this operation in place of the plain delete, so the two are
        // never offered together. Any other refusal offers neither.
        Result.insert(aoFreeDependenciesAndDelete);
      }
    }
    // A copied property goes before a copied object: when the property is refused, the object is
    // not tried.
    if (Clipboard.Property != nullptr) {
      if (Clipboard.Property->Interface().CanInsertTo(Interface) == irOk)
        Result.insert(aoPaste);
    } else if (Clipboard.Object != nullptr) {
      // The place the paste itself asks for: the selected object's own position among its
      // siblings (the scene, its own parent, is asked for its first place).
      PObject *Parent = Interface.Parent() != nullptr ? Interface.Parent() : Object;
      // For a parent with children A, B and C and C selected, the loop leaves 2. For an object
      // without a parent, Parent is the object itself, the loop is skipped and 0 stays.
      int Position = 0;
      if (Parent != Object)
        for (int I = 0; I < Parent->Interface().ChildCount(); ++I)
          if (Parent->Interface().Children(I) == Object)
            Position = I;
      const InsertResult R =
          Clipboard.Object->Interface().CanInsertTo(Position, Parent->Interface());
      // Being accepted by the parent is not enough: the copied object's keys must also fit the
      // frames of this scene, since it may carry keys beyond the last one.
      if (R.Result == irOk && Scene != nullptr && Clipboard.ObjectKeysFit(Scene->FrameCount()))
        Result.insert(aoPaste);
    }
    return Result;
  }
  // The time line.
  const bool Locked = Interface.Locked();
  // No track is selected, only the object's row. The one operation possible here is pasting a
  // copied track, and a locked object refuses that too.
  if (Selection.TrackIndex() < 0) {
    if (Locked || Clipboard.Track == nullptr)
      return Result;
    std::vector<PParameter *> Parameters;
    Interface.GetParameters(Parameters);
    // The track goes to the first parameter that accepts it, and the search ends there even when
    // its keys do not fit. The frame test depends on the track and the scene, not on the
    // parameter, so a later parameter could not change the answer.
    for (PParameter *Parameter : Parameters)
      if (Clipboard.Track->Interface().CanInsertTo(Clipboard.TrackCaption,
                                                   Parameter->Interface()) == irOk) {
        // A track without a sequence has no highest frame to compare, so it passes without the
        // frame test.
        if (Clipboard.Track->Sequence() == nullptr ||
            EditKeysFit(Clipboard.Track->Sequence()->HighestFrame(), Scene))
          Result.insert(aoPaste);
        break;
      }
    return Result;
  }
  // Copying leaves the object as it is, so it is allowed on a locked one. What follows would
  // change the object and comes after the lock test.
  Result.insert(aoCopy);
  if (Locked)
    return Result;
  Result.insert({aoCut, aoDelete});
  PTrack *Track = Selection.Track();
  if (Track == nullptr)
    return Result;
  // Used only after Track was found not to be null. The order inside matters as well: the
  // clipboard's sequence is tested before it is asked anything.
  auto SequenceFits = [&] {
    return Clipboard.Sequence != nullptr &&
           Clipboard.Sequence->Interface()->CanInsertTo(Track->Interface()) == irOk &&
           EditKeysFit(Clipboard.Sequence->HighestFrame(), Scene);
  };
  // With a track selected but no sequence, only a copied sequence can be pasted. Keys on the
  // clipboard do not count, as there is no sequence chosen to take them.
  if (Selection.SequenceIndex() < 0) {
    if (SequenceFits())
      Result.insert(aoPaste);
  } else if (Clipboard.KeyCount() > 0) {
    // Keys are pasted at the selected frame, so a frame of -1, meaning none, rules the paste out.
    // Once the clipboard holds keys they alone decide: if they cannot be pasted, a copied sequence
    // is not tried instead.
    if (SelectedFrame >= 0 && Track->Sequence() != nullptr && Scene != nullptr &&
        TForm_ObjectsTimeLine::CanPasteKeys(Clipboard, Track->Sequence(), SelectedFrame,
                                            Scene->FrameCount()))
      Result.insert(aoPaste);
  } else if (SequenceFits()) {
    Result.insert(aoPaste);
  }
  return Result;
}

// Connects the actions, the manager's callbacks and the dialogs to this window. The actions must
// already exist, since each is looked up by name and connected at once.
void TForm_Main::CreateEditActions() {
  // The action is looked up once, and the inner lambda keeps its own copies of the pointer and the
  // handler, because it runs long after this method has returned. The action is handed to the
  // handler as its sender.
  auto On = [this](const char *Name, void (TForm_Main::*Handler)(QObject *)) {
    QAction *Target = Action(Name);
    connect(Target, &QAction::triggered, this, [this, Target, Handler] {
      // No exception leaves an action: a failed check is shown where the kernel's errors are.
      try {
        (this->*Handler)(Target);
      } catch (const std::exception &Error) {
        Message_Label->setText(QString::fromStdString(Error.what()));
      }
    });
  };
  On("Action_Undo", &TForm_Main::Action_UndoExecute);
  On("Action_Redo", &TForm_Main::Action_RedoExecute);
  On("Action_UndoMultiple", &TForm_Main::Action_UndoMultipleExecute);
  On("Action_RedoMultiple", &TForm_Main::Action_RedoMultipleExecute);
  On("Action_EditDelete_Workaround", &TForm_Main::Action_EditDelete_WorkaroundExecute);
  On("Action_Delete", &TForm_Main::Action_DeleteExecute);
  On("Action_Cut", &TForm_Main::Action_CutExecute);
  On("Action_FreeDependenciesAndDelete", &TForm_Main::Action_FreeDependenciesAndDeleteExecute);
  On("Action_Copy", &TForm_Main::Action_CopyExecute);
  On("Action_CopySpecial", &TForm_Main::Action_CopySpecialExecute);
  On("Action_Paste", &TForm_Main::Action_PasteExecute);
  UndoRedoManager.OnCanUndoChange = [this](TRVLUndoRedoManager *) {
    UndoRedoManagerCanUndoChange();
  };
  UndoRedoManager.OnCanRedoChange = [this](TRVLUndoRedoManager *) {
    UndoRedoManagerCanRedoChange();
  };
  // A dialog cannot tell by itself whether its object is locked, so each one found gets the same
  // answer from GetLocked. A name without a dialog is skipped.
  for (const char *Name : ObjectDialogNames())
    if (TRVLCustomDialog *Dialog = ObjectDialog(Name))
      Dialog->OnGetLocked = [this](TRVLCustomDialog *Sender, PPersistent *Target, bool &Locked) {
        GetLocked(Sender, Target, Locked);
      };
  // A focus change decides which control the edit actions work for.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *Old, QWidget *Now) {
    // Focus moving to another window leaves the routing as it was. A null Now, when no widget has
    // the focus any more, is not stopped here and goes on to the routing below.
    if (Now != nullptr && Now->window() != this)
      return;
    // The menu bar takes the focus while it is worked from the keyboard; what the user edits is
    // still the control it took it from.
    if (Now != nullptr && Now == menuWidget()) {
      // Three cases: a control of this window is remembered; no previous control, or one in
      // another window, clears the memory; the menu bar following itself keeps it. EditFocus reads
      // this memory while the menu bar has the focus.
      if (Old != nullptr && Old != Now && Old->window() == this)
        FFocusBeforeMenuBar = Old;
      else if (Old == nullptr || Old->window() != this)
        FFocusBeforeMenuBar = nullptr;
    }
    // Routing goes first, because the refresh ends in the debug panel, which reads the action the
    // Cut item carries and checks the tool buttons against it.
    RouteEditActionsToFocus(Now);
    RefreshSelectionActions();
  });
  // Called once by hand so that buttons, menu items and hints are right from the start, before the
  // manager has reported any change.
  UndoRedoManagerCanUndoChange();
  UndoRedoManagerCanRedoChange();
  CreateViewLabelMenu();
}

// May return null while that window does not exist, so callers test the result. A null
// UndoRedoManager in the window is the mark that it has not been wired yet.
TForm_ObjectsTimeLine *TForm_Main::ObjectsTimeLine() {
  // The window comes after the main window: it is wired to it the first time it is needed, here
  // and nowhere else, so that it is wired once whatever reaches it first.
  if (Form_ObjectsTimeLine != nullptr && Form_ObjectsTimeLine->UndoRedoManager == nullptr)
    WireObjectsTimeLine(Form_ObjectsTimeLine);
  return Form_ObjectsTimeLine;
}

void TForm_Main::Action_UndoExecute(QObject *) {
  TavrelViewer->SetCustomToolEditionMode(false);
  // A large change undone draws the views once, at its end.
  TViewsSuspension Suspended(*this);
  UndoRedoManager.Undo(1);
}

void TForm_Main::Action_RedoExecute(QObject *) {
  TavrelViewer->SetCustomToolEditionMode(false);
  // Its scope ends after the redo, also when the redo throws. The suspension is therefore over
  // before the handler set up in CreateEditActions shows the message.
  TViewsSuspension Suspended(*this);
  UndoRedoManager.Redo(1);
}

// The owner of the multiple-actions form: the top form of the active window, or this window
// while no window is active.
static QWidget *EditMultipleActionsOwner(QWidget *Main) {
  return QApplication::activeWindow() != nullptr ? GetTopParentForm() : Main;
}

void TForm_Main::Action_UndoMultipleExecute(QObject *) {
  auto Form = std::make_unique<TRVLUndoRedoMultipleActionsForm>(EditMultipleActionsOwner(this));
  Form->setWindowTitle(QStringLiteral("Undo Multiple Actions"));
  std::vector<std::string> List;
  UndoRedoManager.LoadUndoList(&List);
  for (const std::string &Line : List)
    Form->ListBox_Action->addItem(QString::fromStdString(Line));
  // The first entry is selected at the start. With an empty list there is no such row and nothing
  // becomes current.
  Form->ListBox_Action->setCurrentRow(0);
  // As big as its entries need, within the screen; a size the user gave it comes back instead.
  FitWindowToList(*Form, *Form->ListBox_Action);
  if (Form->exec() == QDialog::Accepted) {
    // Created only after the dialog was accepted, so the views still draw while it is open. A
    // cancelled dialog undoes nothing.
    TViewsSuspension Suspended(*this);
    UndoRedoManager.Undo(static_cast<unsigned>(Form->ActionCount()));
  }
}

// Follows the same steps as the undo form, with the manager's redo list and Redo. A change to one
// of the two methods usually belongs in the other.
void TForm_Main::Action_RedoMultipleExecute(QObject *) {
  auto Form = std::make_unique<TRVLUndoRedoMultipleActionsForm>(EditMultipleActionsOwner(this));
  Form->setWindowTitle(QStringLiteral("Redo Multiple Actions"));
  std::vector<std::string> List;
  UndoRedoManager.LoadRedoList(&List);
  for (const std::string &Line : List)
    Form->ListBox_Action->addItem(QString::fromStdString(Line));
  Form->ListBox_Action->setCurrentRow(0);
  // As big as its entries need, within the screen; a size the user gave it comes back instead.
  FitWindowToList(*Form, *Form->ListBox_Action);
  if (Form->exec() == QDialog::Accepted) {
    TViewsSuspension Suspended(*this);
    UndoRedoManager.Redo(static_cast<unsigned>(Form->ActionCount()));
  }
}

// Passes the click on to the other action, and since triggering a disabled action does nothing in
// Qt, that action's own state still decides. UpdateDebugPanel expects the Delete button to carry
// this action and not Action_EditDelete.
void TForm_Main::Action_EditDelete_WorkaroundExecute(QObject *) {
  Action("Action_EditDelete")->trigger();
}

void TForm_Main::UndoRedoManagerCanUndoChange() {
  QAction *Undo = Action("Action_Undo");
  Undo->setEnabled(UndoRedoManager.GetCanUndo());
  // Read back from the action, so the buttons, menu items and other windows show the state the
  // action really has.
  const bool Enabled = Undo->isEnabled();
  Action("Action_UndoMultiple")->setEnabled(Enabled);
  ToolButton("ToolButton_Undo")->setEnabled(Enabled);
  // The menu items are optional and skipped when not found, unlike the actions and the tool button
  // above, which must exist.
  for (const char *Name : {"MenuItem_MainMenu_UndoMultiple", "MenuItem_MainMenu_Undo"})
    if (auto *Item = findChild<QAction *>(QString::fromLatin1(Name)))
      Item->setEnabled(Enabled);
  const QString Long =
      Enabled ? QStringLiteral("Undo Last Action") : QStringLiteral("Nothing To Undo");
  // The other two windows may still be null. A null pointer stays null through the cast,
  // EditWindowAction answers null for it, and the loop moves on. This window is in the list for
  // its hints.
  for (QWidget *Window : {static_cast<QWidget *>(this), static_cast<QWidget *>(Form_MaterialEditor),
                          static_cast<QWidget *>(Form_ObjectsTimeLine)}) {
    QAction *Own = Window == this ? Undo : EditWindowAction(Window, "Action_Undo");
    if (Own == nullptr)
      continue;
    Own->setEnabled(Enabled);
    if (QAction *Multiple = EditWindowAction(Window, "Action_UndoMultiple"))
      Multiple->setEnabled(Enabled);
    Own->setToolTip(QStringLiteral("Undo"));
    Own->setStatusTip(Long);
  }
}

// The counterpart of UndoRedoManagerCanUndoChange for redo, with the same order: the main action
// first, then everything that copies its state.
void TForm_Main::UndoRedoManagerCanRedoChange() {
  QAction *Redo = Action("Action_Redo");
  Redo->setEnabled(UndoRedoManager.GetCanRedo());
  const bool Enabled = Redo->isEnabled();
  Action("Action_RedoMultiple")->setEnabled(Enabled);
  ToolButton("ToolButton_Redo")->setEnabled(Enabled);
  for (const char *Name : {"MenuItem_MainMenu_RedoMultiple", "MenuItem_MainMenu_Redo"})
    if (auto *Item = findChild<QAction *>(QString::fromLatin1(Name)))
      Item->setEnabled(Enabled);
  const QString Long =
      Enabled ? QStringLiteral("Redo Last Undone Action") : QStringLiteral("Nothing To Redo");
  for (QWidget *Window : {static_cast<QWidget *>(this), static_cast<QWidget *>(Form_MaterialEditor),
                          static_cast<QWidget *>(Form_ObjectsTimeLine)}) {
    // In this window the action is already at hand; in the others an action of the same name is
    // searched for, so the name must be the same in all three.
    QAction *Own = Window == this ? Redo : EditWindowAction(Window, "Action_Redo");
    if (Own == nullptr)
      continue;
    Own->setEnabled(Enabled);
    if (QAction *Multiple = EditWindowAction(Window, "Action_RedoMultiple"))
      Multiple->setEnabled(Enabled);
    Own->setToolTip(QStringLiteral("Redo"));
    Own->setStatusTip(Long);
  }
}

// The answer goes back through Locked. A null target is refused first, so it cannot match an empty
// selection, whose object is null as well.
void TForm_Main::GetLocked(TRVLCustomDialog *, PPersistent *Target, bool &Locked) {
  RVL_MAIN_CHECK(Target != nullptr, "Target != NULL");
  if (Target == SelectionInfo.Object()) {
    Locked = SelectionInfo.Object()->Interface().Locked();
    return;
  }
  // The cast gives null for a target that is persistent but not an object. The check stops there,
  // as only objects are asked for a lock.
  auto *MyObject = dynamic_cast<PObject *>(Target);
  RVL_MAIN_CHECK(MyObject != nullptr, "MyObject != NULL");
  Locked = MyObject->Interface().Locked();
}

TRVLEditFocus TForm_Main::EditFocus() const {
  QWidget *Active = FocusedControl();
  // While the menu bar has the focus, the remembered control stands in for it. If that was the
  // window itself, it counts as no control, which leads to the scene tree below.
  if (Active != nullptr && Active == menuWidget())
    Active = FFocusBeforeMenuBar.data() == this ? nullptr : FFocusBeforeMenuBar.data();
  // No focus at all counts as the tree, so the edit actions still work for the selected object. A
  // child widget of the tree counts as the tree too. The null test comes first because the others
  // need a widget.
  if (Active == nullptr || Active == VirtualDrawTree_Main ||
      VirtualDrawTree_Main->isAncestorOf(Active))
    return efSceneTree;
  // Only the time line itself counts here; a focused child of it is answered as another control.
  if (Active == VirtualDrawTree_TimeLine)
    return efTimeLine;
  return efOtherControl;
}

void TForm_Main::RefreshSelectionActions() {
  UpdateSelectionActions();
  UpdateDebugPanel();
}

void TForm_Main::RefreshSelectionActionsEverywhere() {
  RefreshSelectionActions();
  // The objects time-line window decides its edit actions from its own selection.
  if (Form_ObjectsTimeLine != nullptr)
    Form_ObjectsTimeLine->RefreshSelectionActions();
}

// Meant for the moment after a copy, when only the paste can have changed. It asks with
// ClipboardOnly set, so CanDelete and CanClone are not run, and for that reason reads nothing but
// aoPaste from the result.
void TForm_Main::RefreshClipboardActionsEverywhere() {
  // The edition mode and the other actions follow the selection, which a copy leaves as it is.
  const TAllowedOperations Edits =
      AllowedEditOperations(EditFocus(), SelectionInfo, Clipboard, Scene(), SelectedFrame(), true);
  if (QAction *Paste = Action("Action_Paste"))
    Paste->setEnabled(Edits.count(aoPaste) != 0);
  PublishClipboard();
  UpdateDebugPanel();
  if (Form_ObjectsTimeLine != nullptr)
    Form_ObjectsTimeLine->RefreshSelectionActions();
}

// For the selected object the track index is put right first, then the rows and dialogs are
// rebuilt, and only then are the actions refreshed, so that none of them works with an index past
// the end.
void TForm_Main::NotifyTracksChanged(PObject *AObject) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  if (AObject == SelectionInfo.Object()) {
    // The track list is rebuilt: the selected track may have gone.
    if (SelectionInfo.TrackIndex() >= 0) {
      // With index 2 and two tracks left, 2 >= 2 clears the selection of the track; index 1 is
      // kept.
      std::vector<PTrack *> Tracks;
      GetObjectTracks(AObject->Interface(), Tracks);
      if (SelectionInfo.TrackIndex() >= static_cast<int>(Tracks.size()))
        SelectionInfo.SetTrackIndex(-1);
    }
    RebuildTimeLineRows();
    ReloadObjectDialogs();
  }
  RefreshSelectionActions();
  InvalidateViews();
  // Goes through ObjectsTimeLine() and not the field, so the window is wired here if nothing has
  // reached it before. Its tree is tested separately, as the window can be there without it.
  if (TForm_ObjectsTimeLine *TimeLine = ObjectsTimeLine())
    if (TimeLine->VirtualDrawTree_TimeLine_Objects != nullptr)
      TimeLine->RefreshObjectNode(AObject);
}

void TForm_Main::ObjectTrackChanged(PObject *AObject, PTrack *ATrack) {
  RVL_MAIN_CHECK(AObject != nullptr, "AObject != NULL");
  // What the changed parameter shapes decides what must be evaluated again: the object's own
  // mesh, or its place in its parent; a track that went may have placed it.
  int Kind = PParameter::PInterface::pkGeometric;
  if (ATrack != nullptr) {
    // The kind is asked of the parameter the track belongs to, so a track already taken out of its
    // parameter must be passed as null instead.
    RVL_MAIN_CHECK(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
    Kind = ATrack->Interface().Parent()->Interface().ParameterKind();
  }
  // A shape change spoils the object itself, a geometric one its parent. The scene and an object
  // without a parent have nothing above them to evaluate again, and other kinds evaluate nothing.
  if (Kind == PParameter::PInterface::pkShape)
    AObject->Interface().Unevaluate();
  else if (Kind == PParameter::PInterface::pkGeometric && AObject != Scene() &&
           AObject->Interface().Parent() != nullptr)
    UnevaluateParent(AObject);
  if (AObject == SelectionInfo.Object())
    UpdateSelectedObjectDialogsState();
  // Other kinds leave the picture as it is and cause no redraw, though the dialogs above are
  // updated for every kind.
  if (Kind == PParameter::PInterface::pkShape || Kind == PParameter::PInterface::pkGeometric)
    InvalidateViews();
}

// Every negative frame is stored as -1, so -5 and -1 both mean that no frame is selected. The
// actions are refreshed because pasting keys depends on the frame.
void TForm_Main::SetSelectedFrame(int Frame) {
  FSelectedFrame = Frame < 0 ? -1 : Frame;
  UpdateSelectedFrameScanner();
  RefreshSelectionActions();
}

// Runs at each refresh of the selection, so it builds its labels once and afterwards only sets
// their texts. Without the panel it does nothing, and the checks of the tool buttons below are not
// made either.
void TForm_Main::UpdateDebugPanel() {
  if (Panel_Debug == nullptr)
    return;
  auto Value = [this](const char *Name) {
    return Panel_Debug->findChild<QLabel *>(QString::fromLatin1(Name));
  };
  // All labels are made together, so a missing first one means that none exists yet.
  if (Value(EditDebugRows[0][1]) == nullptr) {
    // The "General" page with its two groups, made when the panel is first filled.
    auto *Pages = new QTabWidget(Panel_Debug);
    Pages->setObjectName(QStringLiteral("PageControl_Debug"));
    auto *General = new QWidget(Pages);
    General->setObjectName(QStringLiteral("TabSheet_General"));
    Pages->addTab(General, QStringLiteral("General"));
    auto *Layout = new QVBoxLayout(General);
    auto *ClipboardGroup = new QGroupBox(QStringLiteral("Clipboard"), General);
    auto *SelectionGroup =
        new QGroupBox(QStringLiteral("Selection Visualization ( Debug )"), General);
    Layout->addWidget(ClipboardGroup);
    Layout->addWidget(SelectionGroup);
    auto *ClipboardGrid = new QGridLayout(ClipboardGroup);
    auto *SelectionGrid = new QGridLayout(SelectionGroup);
    int Row = 0;
    // Only the first entry of EditDebugRows goes to the clipboard group, so its place in the table
    // matters. The other seven keep their row numbers 1 to 7 in the selection grid, where row 0
    // stays empty.
    for (const auto &Entry : EditDebugRows) {
      QGroupBox *Group = Row == 0 ? ClipboardGroup : SelectionGroup;
      QGridLayout *Grid = Row == 0 ? ClipboardGrid : SelectionGrid;
      Grid->addWidget(new QLabel(QString::fromLatin1(Entry[0]), Group), Row, 0);
      auto *Label =
          new QLabel(Row == 0 ? QStringLiteral("Clipboard Unitialized") : QString(), Group);
      // This name is how Value finds the label again, so it must match the names used further
      // down.
      Label->setObjectName(QString::fromLatin1(Entry[1]));
      Grid->addWidget(Label, Row, 1);
      ++Row;
    }
  }
  auto *CutItem = findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_Cut"));
  const bool Standard =
      CutItem != nullptr && CutItem->property("carriesAction").toByteArray() == "Action_EditCut";
  // The Cut menu item tells which set of actions is routed. When it carries the standard one, all
  // four tool buttons must carry it too; for the other set no check is made.
  if (Standard) {
    RVL_MAIN_CHECK(ToolButton("ToolButton_Cut")->defaultAction() == Action("Action_EditCut"),
                   "ToolButton_Cut->Action == Action_EditCut");
    RVL_MAIN_CHECK(ToolButton("ToolButton_Copy")->defaultAction() == Action("Action_EditCopy"),
                   "ToolButton_Copy->Action == Action_EditCopy");
    RVL_MAIN_CHECK(ToolButton("ToolButton_Paste")->defaultAction() == Action("Action_EditPaste"),
                   "ToolButton_Paste->Action == Action_EditPaste");
    RVL_MAIN_CHECK(ToolButton("ToolButton_Delete")->defaultAction() ==
                       Action("Action_EditDelete_Workaround"),
                   "ToolButton_Delete->Action == Action_EditDelete_Workaround");
  }
  Value("Label_DebugClipboard")
      ->setText(Standard ? QStringLiteral("Windows Clipboard")
                         : QStringLiteral("Tavrel Clipboard"));
  PObject *Object = SelectionInfo.Object();
  Value("Label_DebugObject")
      ->setText(Object != nullptr ? QString::fromStdString(Object->Interface().Caption())
                                  : QStringLiteral("no object selected"));
  // Shows for example "-1 ( no property selected )", or the index followed by the property's
  // caption. If the index is set but no property is found, the number stands alone.
  QString Property = QString::number(SelectionInfo.PropertyIndex());
  if (SelectionInfo.PropertyIndex() < 0)
    Property += QStringLiteral(" ( no property selected )");
  else if (PObjectProperty *Selected = SelectionInfo.Property())
    Property += QStringLiteral(" ( ") + QString::fromStdString(Selected->Interface().Caption()) +
                QStringLiteral(" )");
  Value("Label_DebugPropertyIndex")->setText(Property);
  QString Track = QString::number(SelectionInfo.TrackIndex());
  if (SelectionInfo.TrackIndex() < 0) {
    Track += QStringLiteral(" ( no track selected )");
  } else if (PTrack *Selected = SelectionInfo.Track()) {
    // The caption shown is that of the parameter the track belongs to, so the track must have a
    // parent.
    RVL_MAIN_CHECK(Selected->Interface().Parent() != nullptr,
                   "SelectionInfo.Track->Interface().Parent() != NULL");
    Track += QStringLiteral(" ( ") +
             QString::fromStdString(Selected->Interface().Parent()->Interface().Caption()) +
             QStringLiteral(" )");
  }
  Value("Label_DebugTrackIndex")->setText(Track);
  Value("Label_DebugSequenceIndex")->setText(QString::number(SelectionInfo.SequenceIndex()));
  Value("Label_DebugKeyIndex")->setText(QString::number(SelectionInfo.FocusedKey()));
  Value("Label_DebugDialogSelectedKey")
      ->setText(SelectionInfo.DialogSelectedKey() ? QStringLiteral("true")
                                                  : QStringLiteral("false"));
  Value("Label_DebugSelectionTarget")
      ->setText(QString::fromLatin1(
          TRVLObjectsSelectionInfo::SelectionTargetName(SelectionInfo.SelectionTarget())));
}

} // namespace RVL
