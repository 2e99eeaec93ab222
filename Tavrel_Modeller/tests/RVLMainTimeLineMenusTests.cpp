// The main window's time-line popup and parameter popup on the shell's windows: the items the
// popups offer for a real scene, every command with its undo text, undo and redo, the New Track
// submenu, the track verbs and key dialogs through recording doubles, keyframe navigation, View as
// Text, and the failures a menu command reports instead of throwing.
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptions.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Text_Editor/Form_ViewAsText.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

// The value NewCamera hands to CreateObject. NewCamera casts the created object to PCamera with an
// unchecked static_cast, so this id has to name a class whose objects are PCamera.
constexpr std::uint32_t MenusCameraId = 0x30390000;

using TMenusPrompts = TestSupport::TOkPrompts;

// A track dialog that offers the verbs it is given and records what it is asked.
class TRecordingTrackDialog : public TRVLCustomTrackDialog {
public:
  void Draw(QPainter *, QRect &, PTrack *, int, bool, std::set<int> *) override {}
  void StartEditing(PObject *, PTrack *, int, std::set<int> *, int) override {}
  void StartEditing(POptical *, PTrack *, int, std::set<int> *, int) override {}
  int DoOnEditing(const QPoint &, const QRect &) override { return 0; }
  int FinishEditing(bool) override { return 0; }
  bool IsEditing() override { return false; }
  bool IsEditing(PTrack *) override { return false; }
  int GetKeyOnPoint(PTrack *, const QRect &, const QPoint &, int) override { return -1; }
  // Logs the frame, the number of selected keys and the lock as one string, so keys 2 and 9 under
  // a lock give "9 2 locked". The offered verbs are passed on in their given order with duplicates
  // kept, which leaves sorting and dropping to the menu builder.
  void GetVerbs(TRVLTrackVerbs &Verbs, PTrack *, int Frame, std::set<int> &Selected,
                bool Locked) override {
    Asked.push_back(std::to_string(Frame) + " " + std::to_string(Selected.size()) +
                    (Locked ? " locked" : ""));
    for (const TRVLTrackVerb &Verb : Offered)
      Verbs.PushVerb(Verb);
  }
  // Logs the verb's full dotted name, the frame and the key frames, for example
  // "Interpolation.Linear @9 2 9". Selected is a std::set, so the keys come out in ascending order
  // whatever order they were selected in.
  void ExecuteVerb(PObject *, PTrack *, std::string Name, int Frame,
                   std::set<int> &Selected) override {
    std::string Keys;
    for (int Key : Selected)
      Keys += " " + std::to_string(Key);
    Executed.push_back(Name + " @" + std::to_string(Frame) + Keys);
  }
  void ExecuteVerb(POptical *, PTrack *, std::string, int, std::set<int> &) override {}

  std::vector<TRVLTrackVerb> Offered;
  // Asked and Executed only grow, and the object holding them lives on between tests, so a test
  // clears both before it compares them.
  std::vector<std::string> Asked;
  std::vector<std::string> Executed;
};

// Key and keys dialogs whose forms record the keys they are opened on and close at once.
class TRecordingKeyForm : public TRVLCustomKeyDialogForm {
public:
  TRecordingKeyForm(TRVLCustomKeyDialog *Controller, std::vector<PKey *> &Log)
      : TRVLCustomKeyDialogForm(Controller), FLog(Log) {}
  void Edit(PKey *Key) override { FLog.push_back(Key); }
  // Returns at once instead of running a modal loop, so the menu command that opened the form
  // comes back to the test without anyone closing a window.
  int exec() override { return 0; }

private:
  std::vector<PKey *> &FLog;
};

class TRecordingKeyDialog : public TRVLCustomKeyDialog {
public:
  // The form writes through a reference into this dialog's own Keys, so the record stays readable
  // after the form is gone.
  TRVLCustomKeyDialogForm *CreateDialogForm() override { return new TRecordingKeyForm(this, Keys); }
  std::string GetKeyValue(PKey *) override { return "v"; }
  std::vector<PKey *> Keys;
};

class TRecordingKeysForm : public TRVLCustomKeysDialogForm {
public:
  TRecordingKeysForm(TRVLCustomKeysDialog *Controller, std::vector<std::vector<PKey *>> &Log)
      : TRVLCustomKeysDialogForm(Controller), FLog(Log) {}
  // Pushes a copy of the vector, one entry per opening, so a test can tell one form on two keys
  // from two forms on one key. The PKey pointers still refer to the track's own keys.
  void Edit(std::vector<PKey *> &Keys) override { FLog.push_back(Keys); }
  int exec() override { return 0; }

private:
  std::vector<std::vector<PKey *>> &FLog;
};

class TRecordingKeysDialog : public TRVLCustomKeysDialog {
public:
  TRVLCustomKeysDialogForm *CreateDialogForm() override {
    return new TRecordingKeysForm(this, Edits);
  }
  std::vector<std::vector<PKey *>> Edits;
};

struct TRecordingDialogs {
  TRecordingTrackDialog Track;
  TRecordingKeyDialog Key;
  TRecordingKeysDialog Keys;
  // Info is built from the addresses of the three members above, so it stays declared after them
  // and the struct should not be copied or moved: a copy's Info would still lead to the dialogs of
  // the first one.
  PTrackInterfaceInfo Info{PTrackInterfaceInfoInitStruct{100, &Track, &Key, &Keys}};
};

// Puts the object on a locked layer of its own for the helper's life.
struct TLockedLayer {
  // The layer is a member, so the lock lasts exactly as long as the helper. Tests end it early
  // with a block or by resetting a unique_ptr. As a local of the test body it is gone before
  // TearDown deletes the object that was put on it.
  explicit TLockedLayer(PModel &Model) {
    Model.SetLayer(&Layer);
    Layer.SetLocked(true);
  }
  PLayer Layer;
};

// The dialogs are built on the first call and live to the end of the program. A track made with
// Info stays in the scene until TearDown, after the test body's locals are gone, so dialogs local
// to a test would be destroyed too early.
TRecordingDialogs &Recording() {
  static TRecordingDialogs Dialogs;
  return Dialogs;
}

// Each test starts from an empty scene of 101 frames, frame 0 on edition, an empty clipboard and
// a recording prompt service; the parameter popup is not opened on screen.
class MainWindowTimeLineMenus : public ::testing::Test {
protected:
  // Shell() comes first because Reset already works on Form_Main. Reset runs before the prompt
  // service is swapped, so nothing it raises lands in Prompts.Log and a test can expect an empty
  // log from its first command on.
  void SetUp() override {
    TestSupport::Shell();
    Reset();
    FOldPrompts = SetPromptService(&Prompts);
    // The hook captures this fixture, and the shell's window outlives it. TearDown therefore has
    // to clear the hook and put the old prompt service back before the fixture and its Prompts are
    // destroyed.
    Form_Main->OnParameterPopup = [this](QMenu &, const QPoint &) { ++Popups; };
  }
  void TearDown() override {
    Form_Main->OnParameterPopup = nullptr;
    SetPromptService(FOldPrompts);
    Reset();
  }
  static void Reset() {
    // The selection is dropped and the rows are rebuilt before the objects are deleted, so the
    // time line does not go on showing tracks of an object that is gone.
    Form_Main->SelectionInfo.SetObject(nullptr);
    Form_Main->RebuildTimeLineRows();
    Form_Main->SetSelectedFrame(-1);
    // DeleteSelectedItem works on the selected node, so child 0 is selected anew in each round.
    // The loop ends only when the child count reaches zero, so it relies on every delete taking
    // its object out of the scene.
    while (Form_Main->Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Form_Main->Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Form_Main->VirtualDrawTree_Main);
    }
    Form_Main->RefreshSceneTree();
    // Frame 0 is set before the count because it lies inside a range of any length. With 101
    // frames the last one is 100, which makes 101 the first frame past the end in the popup test.
    Form_Main->RenderManager()->SetFrameOnEdition(0);
    Form_Main->RenderManager()->SetFrameCount(101);
    // Cleared after the deletions and the frame changes, so whatever they recorded goes as well
    // and UndoText starts from the test's own commands.
    Form_Main->UndoRedoManager.Clear();
    Form_Main->Clipboard.Clear();
    Form_Main->TrackIdRequested = false;
    // The requested parameter belongs to an object that was just deleted, so a request left over
    // from the previous test would point at freed memory.
    Form_Main->FRequestedParameter = nullptr;
    Form_Main->File.ForcedModified = false;
    Form_Main->UndoRedoManager.ResetModified();
  }
  // Takes the last child of the scene as the new camera and makes it the selected object. After
  // two calls the second camera is selected, so a test that goes on with the first has to select
  // it again.
  static PCamera *NewCamera() {
    Form_Main->CreateObject(MenusCameraId, Form_Main->Scene());
    PObject::PInterface &Scene = Form_Main->Scene()->Interface();
    auto *Camera = static_cast<PCamera *>(Scene.Children(Scene.ChildCount() - 1));
    Form_Main->SelectionInfo.SetObject(Camera);
    Form_Main->RebuildTimeLineRows();
    return Camera;
  }
  // A track of the program's float kind (or of the recording dialogs) with keys at the frames.
  static PFloatTrack *Animate(PFloatParameter &Parameter, const std::map<int, double> &Keys,
                              bool WithSequence = true, const PTrackInterfaceInfo *Info = nullptr) {
    // With Info the track gets that kind's dialogs, which is how the recording doubles come into
    // play; without it the track is the program's registered float kind. The track is then handed
    // to the parameter by direct kernel calls and not by a menu command.
    auto *Track = Info != nullptr
                      ? new PFloatTrack(*Info)
                      : static_cast<PFloatTrack *>(
                            PFactories::Factories().TrackFactories().Create(idFloatTrack));
    Parameter.SetTrack(Track);
    // WithSequence false leaves a bare track and ignores Keys, while true with no keys gives an
    // empty sequence. Inserting on a frame that holds a key overwrites it, but the map's frames
    // are unique, so each given key stays.
    if (WithSequence) {
      Track->SetSequence(new PFloatSequence());
      for (const auto &[Frame, Value] : Keys) {
        auto *Key = new PFloatKey();
        Key->SetValue(Value);
        Track->Sequence()->InsertKey(Key, Frame);
      }
    }
    return Track;
  }
  // Selects a sequence row, not just a track row: both indexes are set, and a sequence index of -1
  // would mean the track's own row. TracksVector is filled first because the indexes count into
  // it. SelectKey with true adds to the selection, with false it replaces it.
  static void SelectSequence(int TrackIndex, const std::vector<int> &Keys = {}) {
    TRVLObjectsSelectionInfo &Selection = Form_Main->SelectionInfo;
    Form_Main->GetObjectTracks(Selection.Object()->Interface(), Selection.TracksVector);
    Selection.SetTrackIndex(TrackIndex);
    Selection.SetSequenceIndex(TrackIndex);
    Selection.ClearSelectedKeys();
    for (int Key : Keys)
      Selection.SelectKey(Key, true);
  }
  // Looks the item up by object name and gives null when the popup has none of that name, which
  // the verbs test uses to show that the placeholder was removed.
  static QAction *Item(const char *Name) {
    return Form_Main->PopupMenu_TimeLine->findChild<QAction *>(QString::fromLatin1(Name));
  }
  static QAction *ParameterItem(const char *Name) {
    return Form_Main->ParameterPopupItem((std::string("MenuItem_ObjectParameter_") + Name).c_str());
  }
  // The time-line popup's New Track, New Sequence, New Key, Edit Keys, Edit Key and View as Text:
  // "+" shown and enabled, "-" shown and disabled, "." hidden.
  static std::string TimeLineMarks() {
    // Gives one character per item in the order of the list below, so "..+.-+" means New Key
    // enabled, Edit Key shown but disabled, View as Text enabled and the rest hidden. The states
    // are those of the last VirtualDrawTree_TimeLineGetPopupMenu call, so a test prepares the
    // popup first.
    std::string Marks;
    for (QAction *Action :
         {Form_Main->MenuItem_TimeLine_Tracks->menuAction(),
          Form_Main->MenuItem_TimeLine_NewSequence, Form_Main->MenuItem_TimeLine_NewKey,
          Form_Main->MenuItem_TimeLine_EditKeys, Form_Main->MenuItem_TimeLine_EditKey,
          Form_Main->MenuItem_TimeLine_ViewAsText})
      Marks += !Action->isVisible() ? '.' : Action->isEnabled() ? '+' : '-';
    return Marks;
  }
  static std::string UndoText() { return Form_Main->UndoRedoManager.GetDescription(0); }
  static std::string RedoText() { return Form_Main->UndoRedoManager.GetDescription(1); }
  // Stands for a right click on the parameter. The object comes from the selection, so the
  // parameter's owner must be selected first. It leaves the request that the popup's commands
  // read; New Key and Select Track clear it again, so tests request anew before such a command.
  static void Request(PParameter &Parameter) {
    Form_Main->ObjectRequestParameterPopupMenu(Form_Main->SelectionInfo.Object(), Parameter,
                                               QPoint(10, 10));
  }
  static std::string Caption(PObject *Object) { return Object->Interface().Caption(); }
  // No track, no sequence and an empty sequence all give an empty list. Where the difference
  // matters, the tests look at Track() or at the undo text as well.
  static std::vector<int> Frames(PParameter &Parameter) {
    std::vector<int> List;
    if (Parameter.Track() != nullptr && Parameter.Track()->Sequence() != nullptr)
      Parameter.Track()->Sequence()->GetKeys(List);
    return List;
  }
  // The verb items between the verb separators: "caption" or "caption >" for a submenu with its
  // items indented.
  static std::vector<std::string> VerbOutline() {
    std::vector<std::string> Lines;
    const QList<QAction *> Items = Form_Main->PopupMenu_TimeLine->actions();
    const auto First = Items.indexOf(Form_Main->MenuItem_TimeLine_TracksVerbsTopSeparator);
    const auto Last = Items.indexOf(Form_Main->MenuItem_TimeLine_TracksVerbsBottomSeparator);
    // Adjacent separators give an empty outline. A checked item gets " *" and a disabled one " -",
    // so a disabled Catmull-Rom inside a submenu reads "  Catmull-Rom -". Only one level of
    // submenu is opened.
    for (auto I = First + 1; I < Last; ++I) {
      if (QMenu *Sub = QMenu::menuInAction(Items[I])) {
        Lines.push_back(Sub->title().toStdString() + " >");
        for (QAction *Action : Sub->actions())
          Lines.push_back("  " + Action->text().toStdString() + (Action->isChecked() ? " *" : "") +
                          (Action->isEnabled() ? "" : " -"));
      } else {
        Lines.push_back(Items[I]->text().toStdString() + (Items[I]->isEnabled() ? "" : " -"));
      }
    }
    return Lines;
  }

  TMenusPrompts Prompts;
  int Popups = 0;

private:
  TRVLPromptService *FOldPrompts = nullptr;
};

TEST_F(MainWindowTimeLineMenus, TimeLinePopupFollowsTheSelectionOnARealScene) {
  Form_Main->SelectionInfo.SetObject(nullptr);
  EXPECT_EQ(Form_Main->VirtualDrawTree_TimeLineGetPopupMenu(), nullptr) << "no object";
  PCamera *Camera = NewCamera();
  Animate(Camera->Fovx(), {{0, 50.0}, {10, 60.0}});
  Animate(Camera->RollAngle(), {}, false);
  EXPECT_EQ(Form_Main->VirtualDrawTree_TimeLineGetPopupMenu(), Form_Main->PopupMenu_TimeLine);
  // An object is selected but no track row, so New Track alone is offered.
  EXPECT_EQ(TimeLineMarks(), "+.....");
  EXPECT_TRUE(Item("MenuItem_TimeLine_EditSeparator")->isVisible());
  EXPECT_TRUE(Item("MenuItem_TimeLine_Cut") != nullptr &&
              Item("MenuItem_TimeLine_Paste") != nullptr);
  EXPECT_EQ(Item("MenuItem_TimeLine_Delete")->text(), Form_Main->Action("Action_Delete")->text());

  TRVLObjectsSelectionInfo &Selection = Form_Main->SelectionInfo;
  Form_Main->GetObjectTracks(Camera->Interface(), Selection.TracksVector);
  Selection.SetTrackIndex(1);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  EXPECT_EQ(TimeLineMarks(), "++....") << "the roll track has no sequence";
  Selection.SetTrackIndex(0);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  // The fovx track already has its sequence, so New Sequence is shown but disabled; on the roll
  // track above it was enabled.
  EXPECT_EQ(TimeLineMarks(), "+-....");

  SelectSequence(0);
  struct TCase {
    int Frame;
    const char *Marks;
  };
  // Frame 10 holds a key that is not selected: a new key there would overwrite it.
  const TCase Cases[] = {{0, "..-.-+"}, {5, "..+.-+"}, {10, "..-.-+"}, {101, "..-.-+"}};
  // The keys are at 0 and 10 and the frames run from 0 to 100. Only 5 is both free and inside the
  // range, so New Key is enabled there alone. No key is selected, which keeps Edit Key disabled in
  // the four cases.
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Frame);
    Form_Main->SetSelectedFrame(Case.Frame);
    Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
    EXPECT_EQ(TimeLineMarks(), Case.Marks);
  }
  Selection.SelectKey(10, false);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  // One selected key offers Edit Key, two offer Edit Keys instead, and either way View as Text
  // gives way.
  EXPECT_EQ(TimeLineMarks(), "..-.+.");
  Selection.SelectKey(0, true);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  EXPECT_EQ(TimeLineMarks(), "..-+..");

  // A locked object still lists its tracks' verbs but edits none of its keys.
  TLockedLayer Locked(*Camera);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  EXPECT_EQ(TimeLineMarks(), "..--..");
  Selection.SetTrackIndex(1);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  EXPECT_EQ(TimeLineMarks(), "--....");
}

TEST_F(MainWindowTimeLineMenus, NewTrackLeavesCreateTheTrackOfTheirParameterUndoably) {
  PCamera *Camera = NewCamera();
  Animate(Camera->Fovx(), {{0, 50.0}});
  TRVLModelerTimeLineOptions *Options =
      Form_Main->OptionsManager().ModelerOptions()->TimeLineOptions();
  // The options belong to the program and Reset does not touch them, so the old value is kept here
  // and put back after the loop.
  const bool Submenus = Options->UseTracksSubmenus();
  Form_Main->RenderManager()->SetFrameOnEdition(7);
  struct TCase {
    bool UseSubmenus;
    const char *Submenu;
    const char *Leaf;
    PFloatParameter *Parameter;
  };
  // The same kind of leaf is reached as look_at > y with submenus and as "look_at.z" without. The
  // cases use different components because the first ends with a redo, which leaves y with a
  // track.
  const TCase Cases[] = {{true, "look_at", "y", &Camera->LookAt().Y()},
                         {false, nullptr, "look_at.z", &Camera->LookAt().Z()}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Leaf);
    Options->SetUseTracksSubmenus(Case.UseSubmenus);
    Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
    QMenu *Menu = Form_Main->MenuItem_TimeLine_Tracks;
    if (Case.Submenu != nullptr) {
      // Cleared before the search so that a missing submenu fails the assertion instead of the
      // search for the leaf running on in the parent menu.
      Menu = nullptr;
      for (QAction *Action : Form_Main->MenuItem_TimeLine_Tracks->actions())
        if (QMenu *Sub = QMenu::menuInAction(Action);
            Sub != nullptr && Sub->title() == Case.Submenu)
          Menu = Sub;
      ASSERT_NE(Menu, nullptr);
    }
    QAction *Leaf = nullptr;
    for (QAction *Action : Menu->actions()) {
      if (Action->text() == QString::fromLatin1(Case.Leaf))
        Leaf = Action;
      if (Action->text() == QStringLiteral("fovx")) {
        EXPECT_FALSE(Action->isEnabled()) << "fovx has its track";
      }
    }
    ASSERT_NE(Leaf, nullptr);
    const std::string Parameter = Case.Parameter->Interface().Caption();
    Leaf->trigger();
    ASSERT_NE(Case.Parameter->Track(), nullptr);
    EXPECT_EQ(Frames(*Case.Parameter), std::vector<int>{7}) << "first key at the scene frame";
    EXPECT_EQ(UndoText(), "Undo Create " + Parameter + " Track for Object " + Caption(Camera));
    Form_Main->UndoRedoManager.Undo(1);
    EXPECT_EQ(Case.Parameter->Track(), nullptr);
    Form_Main->UndoRedoManager.Redo(1);
    EXPECT_EQ(Frames(*Case.Parameter), std::vector<int>{7});
  }
  Options->SetUseTracksSubmenus(Submenus);
  EXPECT_TRUE(Prompts.Log.empty());
}

TEST_F(MainWindowTimeLineMenus, NewSequenceAndNewKeyOnTheTimeLine) {
  PCamera *Camera = NewCamera();
  Animate(Camera->Fovx(), {}, false);
  Form_Main->RenderManager()->SetFrameOnEdition(4);
  TRVLObjectsSelectionInfo &Selection = Form_Main->SelectionInfo;
  Form_Main->GetObjectTracks(Camera->Interface(), Selection.TracksVector);
  Selection.SetTrackIndex(0);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  Form_Main->MenuItem_TimeLine_NewSequence->trigger();
  EXPECT_EQ(Frames(Camera->Fovx()), std::vector<int>{4});
  EXPECT_EQ(UndoText(), "Undo Create sequence for fovx Track of Object " + Caption(Camera));
  Form_Main->UndoRedoManager.Undo(1);
  // Undo takes back only the sequence; the track that was there before the command stays.
  EXPECT_EQ(Camera->Fovx().Track()->Sequence(), nullptr);
  Form_Main->UndoRedoManager.Redo(1);
  ASSERT_NE(Camera->Fovx().Track()->Sequence(), nullptr);

  // A second key at 12 between the first and a key at 20 takes the sequence's value there.
  auto *Last = new PFloatKey();
  Last->SetValue(90.0);
  Camera->Fovx().Track()->Sequence()->InsertKey(Last, 20);
  SelectSequence(0);
  // New Key works at the time line's selected frame, 12, and not at the frame on edition, which is
  // still 4.
  Form_Main->SetSelectedFrame(12);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  ASSERT_TRUE(Form_Main->MenuItem_TimeLine_NewKey->isEnabled());
  Form_Main->MenuItem_TimeLine_NewKey->trigger();
  EXPECT_EQ(Frames(Camera->Fovx()), (std::vector<int>{4, 12, 20}));
  EXPECT_EQ(Selection.FocusedKey(), 12);
  EXPECT_EQ(Selection.SelectedKeyCount(), 1);
  EXPECT_EQ(UndoText(), "Undo Create key for track fovx of object " + Caption(Camera));
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Frames(Camera->Fovx()), (std::vector<int>{4, 20}));
  Form_Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Frames(Camera->Fovx()), (std::vector<int>{4, 12, 20}));

  // Reached anyway on a frame that holds a key, the command refuses before the kernel would
  // overwrite it, and the refusal is shown, not thrown.
  Selection.ClearSelectedKeys();
  Form_Main->SetSelectedFrame(20);
  const int Undos = Form_Main->UndoRedoManager.UndoCount();
  // QAction::trigger does nothing on a disabled action, so the item is enabled by force to reach
  // the command's own check.
  Form_Main->MenuItem_TimeLine_NewKey->setEnabled(true);
  Form_Main->MenuItem_TimeLine_NewKey->trigger();
  EXPECT_EQ(Form_Main->UndoRedoManager.UndoCount(), Undos);
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_NE(Prompts.Log[0].find("HasKey( SelectedFrame ) == false"), std::string::npos)
      << Prompts.Log[0];
}

TEST_F(MainWindowTimeLineMenus, ParameterPopupOffersWhatTheParameterTakes) {
  PCamera *Camera = NewCamera();
  Animate(Camera->Fovx(), {{2, 50.0}, {8, 60.0}, {12, 70.0}});
  Animate(Camera->RollAngle(), {}, false);
  Form_Main->RenderManager()->SetFrameOnEdition(5);
  const auto Marks = [] {
    std::string Text;
    for (const char *Name :
         {"NewTrack", "NewSequence", "NewKey", "CutTrack", "CutSequence", "CutKey", "CopyTrack",
          "CopySequence", "CopyKey", "Paste", "DeleteTrack", "DeleteSequence", "DeleteKey",
          "SelectTrack", "NextKeyframe", "PreviousKeyframe"}) {
      QAction *Action = ParameterItem(Name);
      Text += !Action->isVisible() ? '.' : Action->isEnabled() ? '+' : '-';
    }
    return Text;
  };
  Request(Camera->LookAt().X());
  // Read against the name list above: New Track is enabled, Paste is shown but disabled because
  // the clipboard is empty, and the other fourteen are hidden.
  EXPECT_EQ(Marks(), "+........-......");
  EXPECT_TRUE(Form_Main->TrackIdRequested);
  EXPECT_EQ(Form_Main->FRequestedParameter, &Camera->LookAt().X());
  Request(Camera->RollAngle());
  EXPECT_EQ(Marks(), ".+.+..+..-+.....");
  Request(Camera->Fovx());
  // Frame 5 lies between the keys at 2 and 8, so New Key is offered, the three key commands are
  // hidden and both directions of navigation are enabled.
  EXPECT_EQ(Marks(), "..+++.++.-++..++");
  Form_Main->RenderManager()->SetFrameOnEdition(12);
  Request(Camera->Fovx());
  // Frame 12 holds the last key: New Key is hidden, Cut, Copy and Delete Key appear, and Next
  // Keyframe is disabled because nothing follows.
  EXPECT_EQ(Marks(), "...++++++-+++.-+");
  EXPECT_EQ(Popups, 4);

  // Two keys on the clipboard paste nowhere; one key pastes where no key is.
  Form_Main->Clipboard.AddKey(0, new PFloatKey(), false);
  Form_Main->Clipboard.AddKey(3, new PFloatKey(), true);
  Form_Main->RenderManager()->SetFrameOnEdition(5);
  Request(Camera->Fovx());
  EXPECT_FALSE(ParameterItem("Paste")->isEnabled());
  // The false argument starts the clipboard over with this one key, while true above added to it.
  // Frame 5 holds no key, so a single key can be pasted there.
  Form_Main->Clipboard.AddKey(0, new PFloatKey(), false);
  Request(Camera->Fovx());
  EXPECT_TRUE(ParameterItem("Paste")->isEnabled());
}

TEST_F(MainWindowTimeLineMenus, ParameterPopupCommandsAreUndoable) {
  PCamera *Camera = NewCamera();
  PCamera *Other = NewCamera();
  Form_Main->SelectionInfo.SetObject(Camera);
  Form_Main->RenderManager()->SetFrameOnEdition(3);
  const std::string Of = " Object " + Caption(Camera);
  struct TStep {
    const char *Name;
    const char *Item;
    PFloatParameter *Parameter;
    std::vector<int> After;
    std::string Undo;
  };
  // The steps build on one another and must keep their order: the sequence has to be deleted
  // before New Sequence is offered, and Paste needs the track that Cut put on the clipboard. Copy
  // Track changes nothing that can be undone, so its undo text is still that of the step before.
  const TStep Steps[] = {
      {"new track", "NewTrack", &Camera->Fovx(), {3}, "Create fovx Track for" + Of},
      {"copy track", "CopyTrack", &Camera->Fovx(), {3}, "Create fovx Track for" + Of},
      {"delete sequence",
       "DeleteSequence",
       &Camera->Fovx(),
       {},
       "Delete sequence of fovx Track from" + Of},
      {"new sequence",
       "NewSequence",
       &Camera->Fovx(),
       {3},
       "Create sequence for fovx Track of" + Of},
      {"cut track", "CutTrack", &Camera->Fovx(), {}, "Cut fovx Track from" + Of},
      {"paste track", "Paste", &Camera->Fovx(), {3}, "Paste fovx Track onto" + Of},
  };
  for (const TStep &Step : Steps) {
    SCOPED_TRACE(Step.Name);
    Request(*Step.Parameter);
    ParameterItem(Step.Item)->trigger();
    EXPECT_EQ(Frames(*Step.Parameter), Step.After);
    EXPECT_EQ(UndoText(), "Undo " + Step.Undo);
  }
  EXPECT_EQ(Form_Main->Clipboard.TrackCaption, "fovx");
  ASSERT_NE(Form_Main->Clipboard.Track, nullptr);
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Camera->Fovx().Track(), nullptr);
  Form_Main->UndoRedoManager.Redo(1);
  EXPECT_EQ(Frames(Camera->Fovx()), std::vector<int>{3});

  // A key cut at frame 3 lands at the scene frame of the paste, on another object's parameter.
  Form_Main->RenderManager()->SetFrameOnEdition(9);
  Request(Camera->Fovx());
  ParameterItem("NewKey")->trigger();
  EXPECT_EQ(Frames(Camera->Fovx()), (std::vector<int>{3, 9}));
  EXPECT_EQ(Form_Main->FRequestedParameter, nullptr);
  Form_Main->RenderManager()->SetFrameOnEdition(3);
  Request(Camera->Fovx());
  ParameterItem("CutKey")->trigger();
  EXPECT_EQ(UndoText(),
            "Undo Cut Key of track fovx of" + std::string(" object ") + Caption(Camera));
  EXPECT_EQ(Form_Main->Clipboard.KeyCount(), 1);
  // The selection moves to the other camera before the request, since Request passes the selected
  // object along with the parameter. The key cut at 3 then lands at 6, the frame on edition,
  // beside the existing key at 0.
  Form_Main->SelectionInfo.SetObject(Other);
  Animate(Other->RollAngle(), {{0, 1.0}});
  Form_Main->RenderManager()->SetFrameOnEdition(6);
  Request(Other->RollAngle());
  ASSERT_TRUE(ParameterItem("Paste")->isEnabled());
  ParameterItem("Paste")->trigger();
  EXPECT_EQ(Frames(Other->RollAngle()), (std::vector<int>{0, 6}));
  EXPECT_EQ(UndoText(), "Undo Paste Key onto track " + Other->RollAngle().Interface().Caption() +
                            " of object " + Caption(Other));
  Form_Main->UndoRedoManager.Undo(1);
  EXPECT_EQ(Frames(Other->RollAngle()), std::vector<int>{0});
  EXPECT_TRUE(Prompts.Log.empty());
}

TEST_F(MainWindowTimeLineMenus, KeyframeNavigationWalksTheRequestedSequence) {
  PCamera *Camera = NewCamera();
  Animate(Camera->Fovx(), {{2, 50.0}, {8, 60.0}, {12, 70.0}});
  Animate(Camera->RollAngle(), {{6, 1.0}, {7, 2.0}});
  Form_Main->RenderManager()->SetFrameOnEdition(5);
  Request(Camera->Fovx());
  ParameterItem("NextKeyframe")->trigger();
  EXPECT_EQ(Form_Main->FrameOnEdition(), 8) << "the roll keys at 6 and 7 play no part";
  ParameterItem("PreviousKeyframe")->trigger();
  EXPECT_EQ(Form_Main->FrameOnEdition(), 2);
  EXPECT_TRUE(Form_Main->TrackIdRequested) << "the request stays for the next step";
  // The popup is not prepared again, so the item is still enabled from frame 5. Frame 2 holds the
  // first key, so the command has nowhere to go and the frame stays.
  ParameterItem("PreviousKeyframe")->trigger();
  EXPECT_EQ(Form_Main->FrameOnEdition(), 2);
  EXPECT_EQ(Form_Main->Scene()->Frame(), 2);

  // Select Track only consumes the request.
  ParameterItem("SelectTrack")->trigger();
  EXPECT_FALSE(Form_Main->TrackIdRequested);
  EXPECT_EQ(Form_Main->FRequestedParameter, nullptr);
  EXPECT_TRUE(Prompts.Log.empty());
  // Without a request the commands report their check.
  ParameterItem("NextKeyframe")->trigger();
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_NE(Prompts.Log[0].find("'Param != NULL'"), std::string::npos) << Prompts.Log[0];
}

TEST_F(MainWindowTimeLineMenus, KernelRefusalsAreShownInTheExceptionWindow) {
  PCamera *Camera = NewCamera();
  PFloatTrack *Track = Animate(Camera->Fovx(), {{1, 50.0}});
  const int Undos = Form_Main->UndoRedoManager.UndoCount();
  Request(Camera->Fovx());
  // The item is hidden for a parameter with a track; clicked anyway, the kernel refuses.
  ParameterItem("NewTrack")->setEnabled(true);
  ParameterItem("NewTrack")->trigger();
  // The same pointer as before shows that the refused command neither replaced nor removed the
  // existing track.
  EXPECT_EQ(Camera->Fovx().Track(), Track);
  ASSERT_EQ(Prompts.Log.size(), 1u);
  // rfind with position 0 tests for a prefix: the logged prompt has to begin with the exception's
  // class name.
  EXPECT_EQ(Prompts.Log[0].rfind("PException|", 0), 0u) << Prompts.Log[0];
  EXPECT_EQ(Form_Main->UndoRedoManager.UndoCount(), Undos);
}

TEST_F(MainWindowTimeLineMenus, TrackVerbsComeFromTheTrackDialogAndGoBackByTheirPath) {
  TRecordingDialogs &Dialogs = Recording();
  Dialogs.Track.Asked.clear();
  Dialogs.Track.Executed.clear();
  const auto Verb = [](const char *Name, bool Enabled, bool Radio, bool Checked) {
    TRVLTrackVerb V;
    V.Name = Name;
    V.Enabled = Enabled;
    V.RadioItem = Radio;
    V.Checked = Checked;
    return V;
  };
  // The verbs are given unsorted, and the two named Reverse differ only in being enabled. The
  // outline shows Reverse without " -", which proves that the first one was kept. The part of a
  // name before the dot becomes the submenu.
  Dialogs.Track.Offered = {
      Verb("Interpolation.Linear", true, true, false),
      Verb("Interpolation.Clamp", true, true, true), Verb("Reverse", true, false, false),
      Verb("Interpolation.Catmull-Rom", false, true, false), Verb("Reverse", false, false, false)};
  PCamera *Camera = NewCamera();
  Animate(Camera->Fovx(), {{2, 1.0}, {5, 2.0}, {9, 3.0}}, true, &Dialogs.Info);
  SelectSequence(0, {2, 9});
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  // The builder sorts each level by caption and keeps the first of two verbs of one name.
  const std::vector<std::string> Outline = {"Interpolation >", "  Catmull-Rom -", "  Clamp *",
                                            "  Linear", "Reverse"};
  EXPECT_EQ(VerbOutline(), Outline);
  EXPECT_EQ(Dialogs.Track.Asked, std::vector<std::string>{"9 2"});
  EXPECT_FALSE(Item("TracksVerbsSpaceHolder")) << "removed with the verbs";
  // Prepared again, the popup holds the verbs once.
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  EXPECT_EQ(VerbOutline(), Outline);

  const QList<QAction *> Items = Form_Main->PopupMenu_TimeLine->actions();
  QMenu *Interpolation = nullptr;
  for (QAction *Action : Items)
    if (QMenu *Sub = QMenu::menuInAction(Action))
      if (Sub->title() == QStringLiteral("Interpolation"))
        Interpolation = Sub;
  ASSERT_NE(Interpolation, nullptr);
  // Index 2 follows from the sorted order Catmull-Rom, Clamp, Linear.
  QAction *Linear = Interpolation->actions().at(2);
  // The menu may mark accelerators; the path handed back has none.
  Linear->setText(QStringLiteral("&Linear"));
  Linear->trigger();
  EXPECT_EQ(Dialogs.Track.Executed, std::vector<std::string>{"Interpolation.Linear @9 2 9"});
  EXPECT_EQ(Form_Main->TrackVerbs.Count(), 0) << "the verb list is cleared after a verb ran";

  // A locked object's track still lists its verbs; the dialog is told.
  {
    TLockedLayer Locked(*Camera);
    Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  }
  // Each preparation asks the dialog again, so only the last entry belongs to the locked one. The
  // verbs it listed are still in the popup after the lock has ended.
  EXPECT_EQ(Dialogs.Track.Asked.back(), "9 2 locked");
  EXPECT_EQ(VerbOutline().size(), Outline.size());
  // A track row offers no verbs.
  Form_Main->SelectionInfo.SetSequenceIndex(-1);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  EXPECT_TRUE(VerbOutline().empty());
}

TEST_F(MainWindowTimeLineMenus, EditKeyAndEditKeysOpenTheTrackKindsDialogs) {
  TRecordingDialogs &Dialogs = Recording();
  Dialogs.Key.Keys.clear();
  Dialogs.Keys.Edits.clear();
  PCamera *Camera = NewCamera();
  PFloatTrack *Track = Animate(Camera->Fovx(), {{2, 1.0}, {5, 2.0}, {9, 3.0}}, true, &Dialogs.Info);
  PSequence *Sequence = Track->Sequence();
  SelectSequence(0, {5});
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  Form_Main->MenuItem_TimeLine_EditKey->trigger();
  EXPECT_EQ(Dialogs.Key.Keys, std::vector<PKey *>{Sequence->GetKey(5)});
  SelectSequence(0, {9, 2});
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  Form_Main->MenuItem_TimeLine_EditKeys->trigger();
  ASSERT_EQ(Dialogs.Keys.Edits.size(), 1u);
  // The keys were selected as 9, then 2, but the form receives them in frame order.
  EXPECT_EQ(Dialogs.Keys.Edits[0], (std::vector<PKey *>{Sequence->GetKey(2), Sequence->GetKey(9)}));
  // Locked: neither opens, even when clicked.
  auto Locked = std::make_unique<TLockedLayer>(*Camera);
  Form_Main->MenuItem_TimeLine_EditKeys->setEnabled(true);
  Form_Main->MenuItem_TimeLine_EditKeys->trigger();
  // Replaces the two selected keys by one, so that the lock and not the size of the selection is
  // what keeps Edit Key from opening.
  Form_Main->SelectionInfo.SelectKey(5, false);
  Form_Main->MenuItem_TimeLine_EditKey->setEnabled(true);
  Form_Main->MenuItem_TimeLine_EditKey->trigger();
  Locked.reset();
  EXPECT_EQ(Dialogs.Key.Keys.size(), 1u);
  EXPECT_EQ(Dialogs.Keys.Edits.size(), 1u);
  EXPECT_TRUE(Prompts.Log.empty());
}

TEST_F(MainWindowTimeLineMenus, ViewAsTextShowsTheSelectedSequenceUpToTheLastFrame) {
  PCamera *Camera = NewCamera();
  Animate(Camera->Fovx(), {{2, 50.0}, {8, 60.5}});
  SelectSequence(0);
  Form_Main->VirtualDrawTree_TimeLineGetPopupMenu();
  ASSERT_TRUE(Form_Main->MenuItem_TimeLine_ViewAsText->isVisible());
  struct TSeen {
    bool Shown = false;
    bool ReadOnly = false;
    int LastFrame = 0;
    std::string Text;
  };
  // Triggering the item blocks in the form's modal loop, so the timer is started first and fires
  // inside that loop, where it reads the form and closes it. If another window or none is active,
  // Shown stays false. The result is shared because the timer may fire after Open has returned.
  const auto Open = [] {
    auto Seen = std::make_shared<TSeen>();
    QTimer::singleShot(0, [Seen] {
      auto *Form = qobject_cast<TForm_ViewAsText *>(QApplication::activeModalWidget());
      if (Form == nullptr)
        return;
      Seen->Shown = true;
      Seen->ReadOnly = Form->ReadOnly();
      Seen->LastFrame = Form->LastFrame();
      Seen->Text = Form->SynEdit1->text().toStdString();
      Form->reject();
    });
    Form_Main->MenuItem_TimeLine_ViewAsText->trigger();
    return Seen;
  };
  Form_Main->RenderManager()->SetFrameCount(40);
  auto Seen = Open();
  ASSERT_TRUE(Seen->Shown);
  EXPECT_FALSE(Seen->ReadOnly);
  // 40 frames are numbered from 0, so the last one is 39.
  EXPECT_EQ(Seen->LastFrame, 39);
  EXPECT_EQ(Seen->Text, "2      50\n8      60.5\n");
  {
    // A locked object's sequence can still be viewed: the form opens as before but read-only,
    // unlike the key dialogs, which stay shut under a lock.
    TLockedLayer Locked(*Camera);
    Seen = Open();
  }
  EXPECT_TRUE(Seen->ReadOnly);
  EXPECT_TRUE(Prompts.Log.empty());
}

} // namespace
} // namespace RVL
