// The main window's edit actions on the shell's windows: which edit operations each focus,
// selection and clipboard allows, undo and redo with their states and lists, delete, cut, copy,
// copy special and paste of keys, sequences, tracks, properties and objects, Free Dependencies
// And Delete, the views' label menu and framing, and the texture-library import.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Commands/RVLAddFromTextureLibraryCommand.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLReference.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Modeller/Form_Rename.h"
#include "Tavrel_Modeller/Form_ViewPortSettings.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

constexpr std::uint32_t EditSphereId = 0x30000000;
constexpr std::uint32_t EditCsgId = 0x30210000;
constexpr std::uint32_t EditReferenceId = 0x30460000;
constexpr std::uint32_t EditCameraId = 0x30390000;
constexpr std::uint32_t EditCommentId = 0x30490000;

// Answers the next modal window once it is open.
void WhenEditModal(const std::function<void(QWidget *)> &Action, int Tries = 200) {
  QTimer::singleShot(10, [Action, Tries] {
    if (QWidget *Modal = QApplication::activeModalWidget())
      Action(Modal);
    else if (Tries > 0)
      WhenEditModal(Action, Tries - 1);
  });
}

std::string EditCheckText(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return Error.what();
  }
  return std::string();
}

const PTrackInterfaceInfo &EditTrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// A reference dialog as the reference classes register one: its Detach frees the holder's
// reference to the item and records that as a command, which undo reverts. Throws when told to.
class TDetachingDialog : public TRVLFormlessObjectDialog {
public:
  class TFreeCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    TFreeCommand(PReference *Holder, PCustomShape *Target)
        : TRVLCommand("Free " + Holder->Interface().Caption()), FHolder(Holder), FTarget(Target) {}
    void Restore() override {
      FHolder->SetTarget(FFreed ? FTarget : nullptr);
      FFreed = !FFreed;
    }

  private:
    PReference *FHolder;
    PCustomShape *FTarget;
    bool FFreed = true;
  };

  void Detach(PPersistent *Item, PPersistent *Holder) override {
    auto *Reference = dynamic_cast<PReference *>(Holder);
    if (Reference == nullptr || Reference->Target() != Item)
      return;
    if (Throws)
      throw PException("Test", 1, "detach failed");
    auto *Target = Reference->Target();
    Reference->SetTarget(nullptr);
    UndoRedoManager->PushCommand(new TFreeCommand(Reference, Target));
  }
  bool Throws = false;
};

struct TReferenceClass {
  TDetachingDialog Dialog;
  PObjectInterfaceInfo Info;
  TReferenceClass() : Info(Init(*this)) { Dialog.UndoRedoManager = &Form_Main->UndoRedoManager; }

private:
  static PObjectInterfaceInfoInitStruct Init(TReferenceClass &Made) {
    PObjectInterfaceInfoInitStruct Record;
    Record.DefaultName = "Reference";
    Record.Caption = "Reference";
    Record.DialogCount = 1;
    Record.Dialogs[0] = &Made.Dialog;
    return Record;
  }
};

// Every test starts from an empty scene with no commands, an empty clipboard and no focus.
class SceneEditingActions : public ::testing::Test {
protected:
  void SetUp() override {
    TestSupport::Shell();
    Empty();
  }
  void TearDown() override { Empty(); }

  static PScene *Scene() { return Form_Main->Scene(); }
  static QTreeView *Tree() { return Form_Main->VirtualDrawTree_Main; }
  static TRVLUndoRedoManager &Manager() { return Form_Main->UndoRedoManager; }

  static void Empty() {
    Form_Main->hide();
    Manager().Clear();
    Form_Main->Clipboard.Clear();
    Form_Main->Clipboard.TrackCaption.clear();
    Form_Main->SetSelectedFrame(-1);
    Scene()->SetRenderCamera(nullptr);
    Form_Main->CheckRenderCameraChange();
    while (Scene()->Interface().ChildCount() > 0) {
      Form_Main->SelectItemNode(Scene()->Interface().Children(0));
      Form_Main->DeleteSelectedItem(Tree());
    }
    Manager().Clear();
    Manager().ResetModified();
    Form_Main->File.ForcedModified = false;
    Form_Main->UndoRedoManagerModifiedChange();
    Scene()->SetFrameCount(100);
    Scene()->SetFrame(0);
    Form_Main->RefreshSceneTree();
  }

  static PModel *Make(std::uint32_t ClassId, PObject *Parent) {
    Form_Main->CreateObject(ClassId, Parent);
    return Parent->Interface().Children(Parent->Interface().ChildCount() - 1);
  }

  // An animated roll angle with keys of the values at the frames.
  static PFloatSequence *AnimateRoll(PCamera *Camera, const std::map<int, double> &Keys) {
    auto *Track = new PFloatTrack(EditTrackInfo());
    Camera->RollAngle().SetTrack(Track);
    auto *Sequence = new PFloatSequence();
    Track->SetSequence(Sequence);
    for (const auto &[Frame, Value] : Keys) {
      auto *Key = new PFloatKey();
      Key->SetValue(Value);
      Sequence->InsertKey(Key, Frame);
    }
    return Sequence;
  }
  static std::map<int, double> KeysOf(PSequence *Sequence) {
    std::map<int, double> Result;
    if (Sequence == nullptr)
      return Result;
    std::vector<int> Frames;
    Sequence->GetKeys(Frames);
    for (int Frame : Frames)
      Result[Frame] = static_cast<PFloatKey *>(Sequence->GetKey(Frame))->Value();
    return Result;
  }
  static std::map<int, double> ClipboardKeys() {
    std::map<int, double> Result;
    for (int I = 0; I < Form_Main->Clipboard.KeyCount(); ++I) {
      const auto Pair = Form_Main->Clipboard.KeyPairs(I);
      Result[Pair.first] = static_cast<PFloatKey *>(Pair.second)->Value();
    }
    return Result;
  }

  static std::vector<std::string> UndoList() {
    std::vector<std::string> Texts;
    Manager().LoadUndoList(&Texts);
    return Texts;
  }
  static std::vector<std::string> RedoList() {
    std::vector<std::string> Texts;
    Manager().LoadRedoList(&Texts);
    return Texts;
  }
  static std::string LastCommand() {
    const auto Texts = UndoList();
    return Texts.empty() ? std::string() : Texts.front();
  }
  static void Run(const char *Name) { Form_Main->Action(Name)->trigger(); }
  static void Execute(void (TForm_Main::*Handler)(QObject *)) { (Form_Main->*Handler)(nullptr); }

  // Gives the keyboard focus to the time line (true) or takes it away from every control.
  static void FocusTimeLine(bool TimeLine) {
    Form_Main->show();
    QApplication::setActiveWindow(Form_Main);
    // The time line's panel starts hidden; a hidden tree takes no focus.
    if (TimeLine && Form_Main->Panel_ObjectTracksBackground->isHidden())
      Form_Main->MenuItem_MainMenu_ObjectTracksClick();
    if (TimeLine)
      Form_Main->VirtualDrawTree_TimeLine->setFocus();
    else if (QWidget *Focused = Form_Main->focusWidget())
      Focused->clearFocus();
    QApplication::processEvents();
  }
};

using TOps = TAllowedOperations;

// The edit operations as one function of the focused control, the selection and the clipboard.
TEST_F(SceneEditingActions, EditOperationsFollowFocusSelectionAndClipboard) {
  PModel *Sphere = Make(EditSphereId, Scene());
  PModel *Target = Make(EditSphereId, Scene());
  PModel *Reference = Make(EditReferenceId, Scene());
  static_cast<PReference *>(Reference)->SetTarget(dynamic_cast<PCustomShape *>(Target));
  auto *Camera = static_cast<PCamera *>(Make(EditCameraId, Scene()));
  AnimateRoll(Camera, {{4, 1.0}, {9, 2.0}});
  auto *Comment = PFactories::Factories().ObjectPropertyFactories().Create(EditCommentId);
  Comment->Interface().InsertTo(Sphere->Interface());
  auto *Locked = new PLayer;
  Locked->SetName("EditLocked");
  Locked->SetLocked(true);
  Scene()->LayersManager().Add(Locked);

  TRVLObjectsSelectionInfo Selection;
  PObjectClipboard Clipboard;
  // Clipboard contents: an object (with or without keys past the frame count), a property,
  // keys at offsets 0 and 5, a sequence and a track of the roll angle.
  auto HoldObject = [&](bool LateKeys) {
    auto *Copy = static_cast<PCamera *>(Camera->Interface().Clone());
    if (LateKeys)
      static_cast<PFloatSequence *>(Copy->RollAngle().Track()->Sequence())
          ->InsertKey(new PFloatKey(), 200);
    Clipboard.SetObject(Copy);
  };
  auto HoldKeys = [&] {
    Clipboard.Clear();
    auto *A = new PFloatKey();
    auto *B = new PFloatKey();
    Clipboard.AddKey(0, A, true);
    Clipboard.AddKey(5, B, true);
  };
  auto HoldSequence = [&] {
    Clipboard.SetSequence(Camera->RollAngle().Track()->Sequence()->Clone());
  };
  auto HoldTrack = [&] {
    Clipboard.SetTrack(Camera->RollAngle().Track()->Clone());
    Clipboard.TrackCaption = Camera->RollAngle().Interface().Caption();
  };
  auto HoldProperty = [&] { Clipboard.SetProperty(Comment->Clone()); };
  auto Nothing = [&] { Clipboard.Clear(); };
  struct TCase {
    const char *Name;
    TRVLEditFocus Focus;
    PObject *Object;
    int Property, Track, Sequence, Frame;
    bool Lock;
    std::function<void()> Hold;
    TOps Expected;
  };
  const std::vector<TCase> Cases = {
      {"nothing selected", efSceneTree, nullptr, -1, -1, -1, -1, false, Nothing, {}},
      {"a dialog's field", efOtherControl, Sphere, -1, -1, -1, -1, false, Nothing, {}},
      {"free object",
       efSceneTree,
       Sphere,
       -1,
       -1,
       -1,
       -1,
       false,
       Nothing,
       {aoCopy, aoCut, aoDelete}},
      {"referred-to object",
       efSceneTree,
       Target,
       -1,
       -1,
       -1,
       -1,
       false,
       Nothing,
       {aoCopy, aoFreeDependenciesAndDelete}},
      {"the scene", efSceneTree, Scene(), -1, -1, -1, -1, false, Nothing, {}},
      {"the scene, object held",
       efSceneTree,
       Scene(),
       -1,
       -1,
       -1,
       -1,
       false,
       [&] { HoldObject(false); },
       {aoPaste}},
      {"object, object held",
       efSceneTree,
       Sphere,
       -1,
       -1,
       -1,
       -1,
       false,
       [&] { HoldObject(false); },
       {aoCopy, aoCut, aoDelete, aoPaste}},
      {"object held, keys past the frame count",
       efSceneTree,
       Sphere,
       -1,
       -1,
       -1,
       -1,
       false,
       [&] { HoldObject(true); },
       {aoCopy, aoCut, aoDelete}},
      {"property selected",
       efSceneTree,
       Sphere,
       0,
       -1,
       -1,
       -1,
       false,
       [&] { HoldObject(false); },
       {aoCopy, aoCut, aoDelete}},
      {"property held",
       efSceneTree,
       Target,
       -1,
       -1,
       -1,
       -1,
       false,
       HoldProperty,
       {aoCopy, aoFreeDependenciesAndDelete, aoPaste}},
      {"keys held in the tree",
       efSceneTree,
       Sphere,
       -1,
       -1,
       -1,
       -1,
       false,
       HoldKeys,
       {aoCopy, aoCut, aoDelete}},
      {"time line, no track, track held", efTimeLine, Camera, -1, -1, -1, -1, false, HoldTrack, {}},
      {"time line, no track, nothing held", efTimeLine, Sphere, -1, -1, -1, -1, false, Nothing, {}},
      {"time line, track",
       efTimeLine,
       Camera,
       -1,
       0,
       -1,
       -1,
       false,
       Nothing,
       {aoCopy, aoCut, aoDelete}},
      {"time line, track, sequence held",
       efTimeLine,
       Camera,
       -1,
       0,
       -1,
       -1,
       false,
       HoldSequence,
       {aoCopy, aoCut, aoDelete}},
      {"time line, track of a locked object",
       efTimeLine,
       Camera,
       -1,
       0,
       -1,
       -1,
       true,
       Nothing,
       {aoCopy}},
      {"time line, no track, locked, track held",
       efTimeLine,
       Camera,
       -1,
       -1,
       -1,
       -1,
       true,
       HoldTrack,
       {}},
      {"time line, sequence, keys fit",
       efTimeLine,
       Camera,
       -1,
       0,
       0,
       30,
       false,
       HoldKeys,
       {aoCopy, aoCut, aoDelete, aoPaste}},
      {"time line, sequence, keys land on a key",
       efTimeLine,
       Camera,
       -1,
       0,
       0,
       4,
       false,
       HoldKeys,
       {aoCopy, aoCut, aoDelete}},
      {"time line, sequence, keys reach the frame count",
       efTimeLine,
       Camera,
       -1,
       0,
       0,
       95,
       false,
       HoldKeys,
       {aoCopy, aoCut, aoDelete}},
      {"time line, sequence, no frame",
       efTimeLine,
       Camera,
       -1,
       0,
       0,
       -1,
       false,
       HoldKeys,
       {aoCopy, aoCut, aoDelete}},
      {"time line, only the track, keys held",
       efTimeLine,
       Camera,
       -1,
       0,
       -1,
       30,
       false,
       HoldKeys,
       {aoCopy, aoCut, aoDelete}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Case.Hold();
    Camera->SetLayer(Case.Lock ? Locked : nullptr);
    Selection.SetObject(nullptr);
    Selection.SetObject(Case.Object);
    if (Case.Property >= 0)
      Selection.SetPropertyIndex(Case.Property);
    if (Case.Track >= 0)
      Selection.SetTrackIndex(Case.Track);
    if (Case.Sequence >= 0)
      Selection.SetSequenceIndex(Case.Sequence);
    EXPECT_EQ(Case.Expected,
              AllowedEditOperations(Case.Focus, Selection, Clipboard, Scene(), Case.Frame));
  }
  // A track held, not locked: pasted onto the parameter of its caption when it is free.
  Camera->SetLayer(nullptr);
  HoldTrack();
  Selection.SetObject(nullptr);
  Selection.SetObject(Camera);
  EXPECT_EQ(TOps{}, AllowedEditOperations(efTimeLine, Selection, Clipboard, Scene(), -1));
  auto *Free = static_cast<PCamera *>(Make(EditCameraId, Scene()));
  Selection.SetObject(Free);
  EXPECT_EQ(TOps{aoPaste}, AllowedEditOperations(efTimeLine, Selection, Clipboard, Scene(), -1));
  Selection.SetObject(nullptr);
  Clipboard.Clear();
  Scene()->LayersManager().Remove(Locked);
  delete Locked;
}

// The three windows' undo and redo states and hints, the lists, several steps at once and the
// modified indicator.
TEST_F(SceneEditingActions, UndoRedoStatesListsAndModified) {
  QAction *Undo = Form_Main->Action("Action_Undo");
  QAction *Redo = Form_Main->Action("Action_Redo");
  auto TimeLineAction = [](const char *Name) {
    return Form_ObjectsTimeLine->findChild<QAction *>(QString::fromLatin1(Name));
  };
  auto Expect = [&](bool CanUndo, bool CanRedo) {
    for (QAction *Action : {Undo, Form_Main->Action("Action_UndoMultiple"),
                            TimeLineAction("Action_Undo"), TimeLineAction("Action_UndoMultiple")})
      EXPECT_EQ(CanUndo, Action->isEnabled()) << Action->objectName().toStdString();
    for (QAction *Action : {Redo, Form_Main->Action("Action_RedoMultiple"),
                            TimeLineAction("Action_Redo"), TimeLineAction("Action_RedoMultiple")})
      EXPECT_EQ(CanRedo, Action->isEnabled()) << Action->objectName().toStdString();
    EXPECT_EQ(CanUndo, Form_Main->ToolButton("ToolButton_Undo")->isEnabled());
    for (QAction *Action : {Undo, TimeLineAction("Action_Undo")})
      EXPECT_EQ((CanUndo ? "Undo|Undo Last Action" : "Undo|Nothing To Undo"),
                (Action->toolTip() + "|" + Action->statusTip()).toStdString());
    for (QAction *Action : {Redo, TimeLineAction("Action_Redo")})
      EXPECT_EQ((CanRedo ? "Redo|Redo Last Undone Action" : "Redo|Nothing To Redo"),
                (Action->toolTip() + "|" + Action->statusTip()).toStdString());
  };
  Expect(false, false);
  EXPECT_EQ(QString(), Form_Main->StatusPanelText(1));
  EXPECT_FALSE(Form_Main->Action("Action_Save")->isEnabled());
  std::vector<std::string> Names;
  for (int I = 0; I < 4; ++I)
    Names.push_back(Make(EditSphereId, Scene())->Interface().Caption());
  Expect(true, false);
  EXPECT_EQ(QStringLiteral("Modified"), Form_Main->StatusPanelText(1));
  EXPECT_TRUE(Form_Main->Action("Action_Save")->isEnabled());
  EXPECT_TRUE(Form_Main->File.Modified);
  EXPECT_EQ((std::vector<std::string>{"Create Object " + Names[3], "Create Object " + Names[2],
                                      "Create Object " + Names[1], "Create Object " + Names[0]}),
            UndoList());
  Run("Action_Undo");
  Expect(true, true);
  EXPECT_EQ(std::vector<std::string>{"Create Object " + Names[3]}, RedoList());
  // Undo Multiple: the third entry undoes three; Cancel undoes none.
  WhenEditModal([](QWidget *Modal) { static_cast<QDialog *>(Modal)->reject(); });
  Run("Action_UndoMultiple");
  EXPECT_EQ(3u, UndoList().size());
  WhenEditModal([](QWidget *Modal) {
    EXPECT_EQ(QStringLiteral("Undo Multiple Actions"), Modal->windowTitle());
    auto *List = Modal->findChild<QListWidget *>();
    EXPECT_EQ(0, List->currentRow());
    List->setCurrentRow(2);
    static_cast<QDialog *>(Modal)->accept();
  });
  Run("Action_UndoMultiple");
  EXPECT_TRUE(UndoList().empty());
  EXPECT_EQ(0, Scene()->Interface().ChildCount());
  Expect(false, true);
  EXPECT_EQ(QString(), Form_Main->StatusPanelText(1));
  WhenEditModal([](QWidget *Modal) {
    EXPECT_EQ(QStringLiteral("Redo Multiple Actions"), Modal->windowTitle());
    Modal->findChild<QListWidget *>()->setCurrentRow(1);
    static_cast<QDialog *>(Modal)->accept();
  });
  Run("Action_RedoMultiple");
  EXPECT_EQ((std::vector<std::string>{"Create Object " + Names[1], "Create Object " + Names[0]}),
            UndoList());
  Run("Action_Redo");
  EXPECT_EQ(3, Scene()->Interface().ChildCount());
  // Back at the saved state, a change outside the buffer keeps the document modified.
  Manager().ResetModified();
  Form_Main->UndoRedoManagerModifiedChange();
  EXPECT_EQ(QString(), Form_Main->StatusPanelText(1));
  Form_Main->SetModified();
  EXPECT_EQ(QStringLiteral("Modified"), Form_Main->StatusPanelText(1));
  EXPECT_TRUE(Form_Main->Action("Action_Save")->isEnabled());
  Form_Main->File.ForcedModified = false;
}

// Keys, sequences and tracks from the time line: cut, copied and pasted at the selected frame,
// deleted with the parameter keeping the track's value, each one undoable.
TEST_F(SceneEditingActions, TimeLineCutCopyPasteAndDelete) {
  auto *Camera = static_cast<PCamera *>(Make(EditCameraId, Scene()));
  auto *Sequence = AnimateRoll(Camera, {{10, 1.0}, {12, 2.0}, {15, 3.0}, {20, 4.0}});
  const std::string Caption = Camera->RollAngle().Interface().Caption();
  const std::string Object = Camera->Interface().Caption();
  Form_Main->SelectItemNode(Camera);
  // Focusing runs the event loop, where the selection of the object is handled: the keys are
  // selected after it, as the user clicks them.
  FocusTimeLine(true);
  ASSERT_EQ(efTimeLine, Form_Main->EditFocus());
  Form_Main->SelectionInfo.SetTrackIndex(0);
  Form_Main->SelectionInfo.SetSequenceIndex(0);
  for (int Frame : {10, 12, 15})
    Form_Main->SelectionInfo.SelectKey(Frame, true);
  // Cut three keys: offsets from the first, one command, no key selected.
  Form_Main->Clipboard.SetObject(Camera->Interface().Clone());
  Execute(&TForm_Main::Action_CutExecute);
  EXPECT_EQ(nullptr, Form_Main->Clipboard.Object);
  EXPECT_EQ((std::map<int, double>{{0, 1.0}, {2, 2.0}, {5, 3.0}}), ClipboardKeys());
  EXPECT_EQ((std::map<int, double>{{20, 4.0}}), KeysOf(Sequence));
  EXPECT_EQ("Cut Keys of track " + Caption + " of object " + Object, LastCommand());
  EXPECT_EQ(0, Form_Main->SelectionInfo.SelectedKeyCount());
  // Paste them at frame 30; the frame count decides whether it may be done.
  Form_Main->SetSelectedFrame(30);
  EXPECT_TRUE(Form_Main->Action("Action_Paste")->isEnabled());
  Scene()->SetFrameCount(35);
  Form_Main->RefreshSelectionActions();
  EXPECT_FALSE(Form_Main->Action("Action_Paste")->isEnabled());
  Scene()->SetFrameCount(100);
  Form_Main->RefreshSelectionActions();
  Execute(&TForm_Main::Action_PasteExecute);
  EXPECT_EQ((std::map<int, double>{{20, 4.0}, {30, 1.0}, {32, 2.0}, {35, 3.0}}), KeysOf(Sequence));
  EXPECT_EQ("Paste Keys onto track " + Caption + " of object " + Object, LastCommand());
  Run("Action_Undo");
  EXPECT_EQ((std::map<int, double>{{20, 4.0}}), KeysOf(Sequence));
  Run("Action_Undo");
  EXPECT_EQ((std::map<int, double>{{10, 1.0}, {12, 2.0}, {15, 3.0}, {20, 4.0}}), KeysOf(Sequence));
  Run("Action_Redo");
  Run("Action_Redo");
  EXPECT_EQ((std::map<int, double>{{20, 4.0}, {30, 1.0}, {32, 2.0}, {35, 3.0}}), KeysOf(Sequence));
  // Copy one key, paste it at frame 5: selected and focused; the same frame again is refused.
  Form_Main->SelectionInfo.SelectKey(32, false);
  Execute(&TForm_Main::Action_CopyExecute);
  EXPECT_EQ((std::map<int, double>{{0, 2.0}}), ClipboardKeys());
  Form_Main->SetSelectedFrame(5);
  Execute(&TForm_Main::Action_PasteExecute);
  EXPECT_EQ(2.0, KeysOf(Sequence)[5]);
  EXPECT_EQ(5, Form_Main->SelectionInfo.FocusedKey());
  EXPECT_EQ(1, Form_Main->SelectionInfo.SelectedKeyCount());
  EXPECT_EQ("Paste Key onto track " + Caption + " of object " + Object, LastCommand());
  Form_Main->RefreshSelectionActions();
  EXPECT_FALSE(Form_Main->Action("Action_Paste")->isEnabled());
  // Delete the only key left after taking the others: the parameter keeps the key's value.
  Form_Main->SelectionInfo.ClearSelectedKeys();
  for (int Frame : {20, 30, 32, 35})
    Form_Main->SelectionInfo.SelectKey(Frame, true);
  Execute(&TForm_Main::Action_DeleteExecute);
  EXPECT_EQ("Delete Keys of track " + Caption + " of object " + Object, LastCommand());
  Form_Main->SelectionInfo.SelectKey(5, false);
  Execute(&TForm_Main::Action_DeleteExecute);
  EXPECT_TRUE(Sequence->IsEmpty());
  EXPECT_DOUBLE_EQ(2.0, Camera->RollAngle().Value(-1));
  Run("Action_Undo");
  EXPECT_EQ(2.0, KeysOf(Sequence)[5]);
  Run("Action_Undo");
  EXPECT_EQ(5u, KeysOf(Sequence).size());
  // Cut the sequence, paste it back onto the track.
  Form_Main->SelectionInfo.SetTrackIndex(0);
  Form_Main->SelectionInfo.SetSequenceIndex(0);
  Execute(&TForm_Main::Action_CutExecute);
  EXPECT_EQ("Cut sequence of " + Caption + " Track from Object " + Object, LastCommand());
  EXPECT_EQ(nullptr, Camera->RollAngle().Track()->Sequence());
  EXPECT_EQ(-1, Form_Main->SelectionInfo.SequenceIndex());
  ASSERT_NE(nullptr, Form_Main->Clipboard.Sequence);
  Execute(&TForm_Main::Action_PasteExecute);
  EXPECT_EQ("Paste sequence onto " + Caption + " Track of Object " + Object, LastCommand());
  EXPECT_EQ(5u, KeysOf(Camera->RollAngle().Track()->Sequence()).size());
  // Delete the track at frame 5: the parameter keeps the value there; undo gives it back.
  Scene()->SetFrame(5);
  Form_Main->SelectionInfo.SetSequenceIndex(-1);
  Camera->RollAngle().SetValue(-7.0, -1);
  Execute(&TForm_Main::Action_DeleteExecute);
  EXPECT_EQ("Delete " + Caption + " Track from Object " + Object, LastCommand());
  EXPECT_EQ(nullptr, Camera->RollAngle().Track());
  EXPECT_EQ(-1, Form_Main->SelectionInfo.TrackIndex());
  EXPECT_DOUBLE_EQ(2.0, Camera->RollAngle().Value(-1));
  Run("Action_Undo");
  ASSERT_NE(nullptr, Camera->RollAngle().Track());
  // Copy the track and paste it onto another camera, by the caption of its parameter.
  Form_Main->SelectionInfo.SetTrackIndex(0);
  Execute(&TForm_Main::Action_CopyExecute);
  EXPECT_EQ(Caption, Form_Main->Clipboard.TrackCaption);
  auto *Other = static_cast<PCamera *>(Make(EditCameraId, Scene()));
  Form_Main->SelectItemNode(Other);
  FocusTimeLine(true);
  Form_Main->RefreshSelectionActions();
  EXPECT_TRUE(Form_Main->Action("Action_Paste")->isEnabled());
  Execute(&TForm_Main::Action_PasteExecute);
  EXPECT_EQ("Paste " + Caption + " Track onto Object " + Other->Interface().Caption(),
            LastCommand());
  EXPECT_EQ(5u, KeysOf(Other->RollAngle().Track()->Sequence()).size());
  Run("Action_Undo");
  EXPECT_EQ(nullptr, Other->RollAngle().Track());
  Run("Action_Redo");
  EXPECT_NE(nullptr, Other->RollAngle().Track());
  FocusTimeLine(false);
}

// Properties: the selection moves to the next one, a cut keeps its own property for undo and
// puts a clone in the clipboard, a paste goes onto the selected object.
TEST_F(SceneEditingActions, PropertiesDeletedCutAndPasted) {
  PModel *Sphere = Make(EditCsgId, Scene());
  PModel *Other = Make(EditCsgId, Scene());
  for (std::uint32_t Id : {EditCommentId, idShapePhotons, idIk}) {
    auto *Property = PFactories::Factories().ObjectPropertyFactories().Create(Id);
    Property->Interface().InsertTo(Sphere->Interface());
  }
  std::vector<PObjectProperty *> Properties;
  Sphere->Interface().GetProperties(Properties);
  const int Count = static_cast<int>(Properties.size());
  Form_Main->SelectItemNode(Sphere);
  Form_Main->SelectionInfo.SetPropertyIndex(Count - 2);
  PObjectProperty *Middle = Properties[Count - 2];
  Execute(&TForm_Main::Action_DeleteExecute);
  EXPECT_EQ("Delete property " + Middle->Interface().Caption() + " of object " +
                Sphere->Interface().Caption(),
            LastCommand());
  EXPECT_EQ(Count - 2, Form_Main->SelectionInfo.PropertyIndex());
  Run("Action_Undo");
  EXPECT_EQ(Sphere, Middle->Parent());
  // Cut the last: the selection moves to the new last one.
  Form_Main->SelectionInfo.SetPropertyIndex(Count - 1);
  PObjectProperty *Last = Properties[Count - 1];
  Execute(&TForm_Main::Action_CutExecute);
  EXPECT_EQ(Count - 2, Form_Main->SelectionInfo.PropertyIndex());
  ASSERT_NE(nullptr, Form_Main->Clipboard.Property);
  EXPECT_NE(Last, Form_Main->Clipboard.Property);
  EXPECT_TRUE(Form_Main->Action("Action_Copy")->isEnabled());
  Run("Action_Undo");
  EXPECT_EQ(Sphere, Last->Parent());
  // Paste onto the other sphere.
  Form_Main->SelectItemNode(Other);
  EXPECT_TRUE(Form_Main->Action("Action_Paste")->isEnabled());
  Execute(&TForm_Main::Action_PasteExecute);
  std::vector<PObjectProperty *> Pasted;
  Other->Interface().GetProperties(Pasted);
  ASSERT_FALSE(Pasted.empty());
  EXPECT_EQ("Paste property " + Last->Interface().Caption() + " onto object " +
                Other->Interface().TopLevelCaption(),
            LastCommand());
  Run("Action_Undo");
  std::vector<PObjectProperty *> After;
  Other->Interface().GetProperties(After);
  EXPECT_EQ(Pasted.size() - 1, After.size());
}

// Objects: plain and special clones, a cut pasted twice, references inside and outside the copy
// kept or pruned.
TEST_F(SceneEditingActions, ObjectClonesKeepOrPruneTheirReferences) {
  PModel *Group = Make(EditCsgId, Scene());
  PModel *Child = Make(EditSphereId, Group);
  auto *Inner = static_cast<PReference *>(Make(EditReferenceId, Group));
  Inner->SetTarget(dynamic_cast<PCustomShape *>(Child));
  auto ChildOf = [](PObject *Copy, int I) { return Copy->Interface().Children(I); };
  auto TargetOf = [&](PObject *Copy) {
    return static_cast<PReference *>(ChildOf(Copy, 1))->Target();
  };
  // Copy: the copy still refers to the child in the scene.
  Form_Main->SelectItemNode(Group);
  Execute(&TForm_Main::Action_CopyExecute);
  EXPECT_FALSE(Form_Main->Clipboard.Special);
  Execute(&TForm_Main::Action_PasteExecute);
  PObject *Plain = Scene()->Interface().Children(0);
  EXPECT_EQ("Paste Object " + Plain->Interface().Caption(), LastCommand());
  EXPECT_EQ(Child, TargetOf(Plain));
  // Copy Special: each paste refers inside itself.
  Form_Main->SelectItemNode(Group);
  Execute(&TForm_Main::Action_CopySpecialExecute);
  EXPECT_TRUE(Form_Main->Clipboard.Special);
  Execute(&TForm_Main::Action_PasteExecute);
  Form_Main->SelectItemNode(Group);
  Execute(&TForm_Main::Action_PasteExecute);
  const int GroupAt = Form_Main->ChildIndex(Group);
  PObject *First = Scene()->Interface().Children(GroupAt - 2);
  PObject *Second = Scene()->Interface().Children(GroupAt - 1);
  EXPECT_NE(First->Interface().Caption(), Second->Interface().Caption());
  EXPECT_EQ(ChildOf(First, 0), TargetOf(First));
  EXPECT_EQ(ChildOf(Second, 0), TargetOf(Second));
  // Cut of the group: a special clone; its paste refers inside the pasted copy.
  Execute(&TForm_Main::Action_CutExecute);
  EXPECT_TRUE(Form_Main->Clipboard.Special);
  EXPECT_EQ(nullptr, Group->Interface().Scene());
  Form_Main->SelectItemNode(Scene());
  Execute(&TForm_Main::Action_PasteExecute);
  PObject *Back = Scene()->Interface().Children(0);
  EXPECT_EQ(ChildOf(Back, 0), TargetOf(Back));
  // A copied reference whose target left the scene after the copy is pasted without target.
  auto *Lone = static_cast<PReference *>(Make(EditReferenceId, Scene()));
  PModel *Target = Make(EditSphereId, Scene());
  Lone->SetTarget(dynamic_cast<PCustomShape *>(Target));
  Form_Main->SelectItemNode(Lone);
  Execute(&TForm_Main::Action_CopyExecute);
  Form_Main->SelectItemNode(Target);
  Lone->SetTarget(nullptr);
  Execute(&TForm_Main::Action_DeleteExecute);
  Form_Main->SelectItemNode(Lone);
  Execute(&TForm_Main::Action_PasteExecute);
  auto *Pasted =
      static_cast<PReference *>(Scene()->Interface().Children(Form_Main->ChildIndex(Lone) - 1));
  EXPECT_EQ(nullptr, Pasted->Target());
  Run("Action_Undo");
  EXPECT_EQ(nullptr, Pasted->Interface().Scene());
}

// A group that takes solids at every place but one, which no kernel parent does yet: it shows
// which place a rule asks about.
class TPickyGroup : public PCSG {
public:
  class TInterface : public PCSG::PInterface {
  public:
    TInterface(TPickyGroup &AOwner, const PObjectInterfaceInfo &AInfo)
        : PCSG::PInterface(AOwner, AInfo), FPicky(AOwner) {}
    InsertResult CanInsertFiniteParametricSolid(int Index, PFiniteParametricSolid &rhs) override {
      if (Index == FPicky.RefusedPlace)
        return InsertResult(irNotAccepted, -1);
      return PCSG::PInterface::CanInsertFiniteParametricSolid(Index, rhs);
    }

  private:
    TPickyGroup &FPicky;
  };

  explicit TPickyGroup(const PObjectInterfaceInfo &Info) : PCSG(Info), FPicky(*this, Info) {}
  PCSG::PInterface &Interface() override { return FPicky; }

  int RefusedPlace = -1;

private:
  TInterface FPicky;
};

// Paste asks the parent about the selected object's own place, as the paste takes it: with the
// third of three spheres selected, a group refusing the first place still takes the paste just
// before the selected sphere, and a group refusing the selected sphere's place disables Paste.
TEST_F(SceneEditingActions, EnabledPasteAsksThePlaceItPastesAt) {
  PModel *Made = Make(EditCsgId, Scene());
  const PObjectInterfaceInfo &GroupInfo = Made->Interface().Info();
  for (int RefusedPlace : {0, 2}) {
    SCOPED_TRACE(RefusedPlace);
    auto *Group = new TPickyGroup(GroupInfo);
    Group->SetName("Picky" + std::to_string(RefusedPlace));
    Group->Interface().InsertTo(Scene()->Interface().ChildCount(), Scene()->Interface());
    Form_Main->RefreshSceneTree();
    Make(EditSphereId, Group);
    Make(EditSphereId, Group);
    PModel *Third = Make(EditSphereId, Group);
    Group->RefusedPlace = RefusedPlace;
    Form_Main->SelectItemNode(Third);
    Execute(&TForm_Main::Action_CopyExecute);
    Form_Main->SelectItemNode(Third);
    if (RefusedPlace == 2) {
      EXPECT_FALSE(Form_Main->Action("Action_Paste")->isEnabled());
      continue;
    }
    ASSERT_TRUE(Form_Main->Action("Action_Paste")->isEnabled());
    EXPECT_EQ(std::string(), EditCheckText([] { Execute(&TForm_Main::Action_PasteExecute); }));
    EXPECT_EQ(3, Form_Main->ChildIndex(Third));
    EXPECT_EQ(4, Group->Interface().ChildCount());
    EXPECT_EQ("Paste Object " + Group->Interface().Children(2)->Interface().Caption(),
              LastCommand());
  }
}

// Free Dependencies And Delete: one undo step that frees every reference and deletes; when a
// dialog fails on the way, the group is closed and what it did is undone at once.
TEST_F(SceneEditingActions, FreeDependenciesAndDeleteIsOneStepAndCloses) {
  TReferenceClass Class;
  PModel *Target = Make(EditSphereId, Scene());
  std::vector<PReference *> References;
  for (int I = 0; I < 2; ++I) {
    auto *Reference = new PReference(Class.Info);
    Reference->SetName("Holder" + std::to_string(I));
    Reference->Interface().InsertTo(Scene()->Interface().ChildCount(), Scene()->Interface());
    Reference->SetTarget(dynamic_cast<PCustomShape *>(Target));
    References.push_back(Reference);
  }
  Form_Main->RefreshSceneTree();
  Manager().Clear();
  const std::string Caption = Target->Interface().Caption();
  Form_Main->SelectItemNode(Target);
  EXPECT_FALSE(Form_Main->Action("Action_Delete")->isEnabled());
  EXPECT_TRUE(Form_Main->Action("Action_FreeDependenciesAndDelete")->isEnabled());
  Execute(&TForm_Main::Action_FreeDependenciesAndDeleteExecute);
  EXPECT_EQ(std::vector<std::string>{"Clear Dependencies and Delete Object " + Caption},
            UndoList());
  EXPECT_EQ(nullptr, Target->Interface().Scene());
  for (PReference *Reference : References)
    EXPECT_EQ(nullptr, Reference->Target());
  Run("Action_Undo");
  EXPECT_EQ(Scene(), Target->Interface().Scene());
  for (PReference *Reference : References)
    EXPECT_EQ(Target, Reference->Target());
  Run("Action_Redo");
  Run("Action_Undo");
  // The second holder's dialog fails: nothing stays freed and the next command stands alone.
  Manager().Clear();
  Class.Dialog.Throws = true;
  Form_Main->SelectItemNode(Target);
  EXPECT_THROW(Execute(&TForm_Main::Action_FreeDependenciesAndDeleteExecute), PException);
  Class.Dialog.Throws = false;
  EXPECT_FALSE(Manager().Grouping());
  EXPECT_EQ(Scene(), Target->Interface().Scene());
  for (PReference *Reference : References)
    EXPECT_EQ(Target, Reference->Target());
  PModel *Next = Make(EditSphereId, Scene());
  EXPECT_EQ("Create Object " + Next->Interface().Caption(), LastCommand());
  Run("Action_Undo");
  EXPECT_EQ(nullptr, Next->Interface().Scene());
  EXPECT_EQ(Scene(), Target->Interface().Scene());
  // The holders go before their class record does.
  Manager().Clear();
  for (PReference *Reference : References) {
    Reference->SetTarget(nullptr);
    Form_Main->SelectItemNode(Reference);
    Form_Main->DeleteSelectedItem(Tree());
  }
  Form_Main->SelectItemNode(Scene());
  Manager().Clear();
}

// The debug panel's texts, the routing to text fields and the lock answer for the dialogs.
TEST_F(SceneEditingActions, DebugPanelRoutingAndLockAnswer) {
  PModel *Sphere = Make(EditSphereId, Scene());
  auto *Camera = static_cast<PCamera *>(Make(EditCameraId, Scene()));
  AnimateRoll(Camera, {{3, 1.0}});
  auto Label = [](const char *Name) {
    QLabel *Found = Form_Main->Panel_Debug->findChild<QLabel *>(QString::fromLatin1(Name));
    return Found == nullptr ? std::string("(none)") : Found->text().toStdString();
  };
  Form_Main->SelectItemNode(Sphere);
  Form_Main->UpdateDebugPanel();
  EXPECT_EQ("Tavrel Clipboard", Label("Label_DebugClipboard"));
  EXPECT_EQ(Sphere->Interface().Caption(), Label("Label_DebugObject"));
  EXPECT_EQ("-1 ( no property selected )", Label("Label_DebugPropertyIndex"));
  EXPECT_EQ("-1 ( no track selected )", Label("Label_DebugTrackIndex"));
  EXPECT_EQ("false", Label("Label_DebugDialogSelectedKey"));
  EXPECT_EQ("stObject", Label("Label_DebugSelectionTarget"));
  Form_Main->SelectItemNode(Camera);
  Form_Main->SelectionInfo.SetTrackIndex(0);
  Form_Main->UpdateDebugPanel();
  EXPECT_EQ("0 ( " + Camera->RollAngle().Interface().Caption() + " )",
            Label("Label_DebugTrackIndex"));
  EXPECT_EQ("stObjectOrTrack", Label("Label_DebugSelectionTarget"));
  // The text binding: the standard actions carry the keys, Copy Special is off.
  EXPECT_TRUE(Form_Main->Action("Action_CopySpecial")->isEnabled());
  Form_Main->RouteEditActions(true);
  Form_Main->UpdateDebugPanel();
  EXPECT_EQ("Windows Clipboard", Label("Label_DebugClipboard"));
  EXPECT_FALSE(Form_Main->Action("Action_CopySpecial")->isEnabled());
  EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+X")),
            Form_Main->Action("Action_EditCut")->shortcut());
  EXPECT_EQ(QKeySequence(), Form_Main->Action("Action_Cut")->shortcut());
  Form_Main->RouteEditActions(false);
  EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+X")), Form_Main->Action("Action_Cut")->shortcut());
  // A field of a roll-up form lives in the forms panel beside the dialogs list: it edits text too.
  {
    QWidget *Forms = Form_Main->RVLDialogsManager_Modeller->DialogsParent();
    ASSERT_NE(nullptr, Forms);
    auto *Field = new QLineEdit(Forms);
    Field->show();
    Form_Main->show();
    QApplication::setActiveWindow(Form_Main);
    Field->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+X")),
              Form_Main->Action("Action_EditCut")->shortcut());
    delete Field;
    FocusTimeLine(true);
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+X")), Form_Main->Action("Action_Cut")->shortcut());
    FocusTimeLine(false);
  }
  // The lock answer: the selected object, another object, and no target or no object.
  auto *Locked = new PLayer;
  Locked->SetName("DebugLocked");
  Locked->SetLocked(true);
  Scene()->LayersManager().Add(Locked);
  Sphere->SetLayer(Locked);
  bool Answer = false;
  Form_Main->GetLocked(nullptr, Sphere, Answer);
  EXPECT_TRUE(Answer);
  Form_Main->GetLocked(nullptr, Camera, Answer);
  EXPECT_FALSE(Answer);
  EXPECT_NE(std::string::npos, EditCheckText([&] {
                                 Form_Main->GetLocked(nullptr, nullptr, Answer);
                               }).find("'Target != NULL'"));
  EXPECT_NE(std::string::npos, EditCheckText([&] {
                                 Form_Main->GetLocked(nullptr, Camera->RollAngle().Track(), Answer);
                               }).find("'MyObject != NULL'"));
  Sphere->SetLayer(nullptr);
  Scene()->LayersManager().Remove(Locked);
  delete Locked;
}

// The user clicks into the Radius field of a sphere's roll-up and then onto the sphere's row in
// the scene tree: the keys and the edit tool buttons work on the sphere again, and each edit
// button holds only the action it runs (a second one would hang a drop-down arrow on it).
TEST_F(SceneEditingActions, TheTreeTakesTheEditKeysAndButtonsBackFromAField) {
  struct TCase {
    const char *What;
    Qt::Key Key; // with Modifiers; none: the button is clicked
    Qt::KeyboardModifiers Modifiers;
    const char *Button;
    bool Removed;
    bool Copied;
    bool Renamed;
  };
  const TCase Cases[] = {
      {"F2", Qt::Key_F2, Qt::NoModifier, nullptr, false, false, true},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, nullptr, true, false, false},
      {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, nullptr, true, true, false},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, nullptr, false, true, false},
      {"Cut button", Qt::Key_unknown, Qt::NoModifier, "ToolButton_Cut", true, true, false},
      {"Copy button", Qt::Key_unknown, Qt::NoModifier, "ToolButton_Copy", false, true, false},
      {"Delete button", Qt::Key_unknown, Qt::NoModifier, "ToolButton_Delete", true, false, false},
  };
  const char *const Buttons[][2] = {{"ToolButton_Cut", "Action_Cut"},
                                    {"ToolButton_Copy", "Action_Copy"},
                                    {"ToolButton_Paste", "Action_Paste"},
                                    {"ToolButton_Delete", "Action_Delete"}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.What);
    Empty();
    PModel *Sphere = Make(EditSphereId, Scene());
    ASSERT_TRUE(TestSupport::ActivateWindow(Form_Main));
    Form_Main->SelectItemNode(Sphere);
    Form_Main->ObjectDialog("RVLSphereDialog_Modeller")->SetExpanded(true);
    QApplication::processEvents();
    // The forms of earlier selections may still wait for their deletion.
    QLineEdit *Radius = nullptr;
    for (QLineEdit *Field : Form_Main->findChildren<QLineEdit *>(QStringLiteral("RVLEdit_Radius")))
      if (Field->isVisible())
        Radius = Field;
    ASSERT_NE(nullptr, Radius);
    Radius->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Radius->hasFocus());
    ASSERT_TRUE(Form_Main->Action("Action_Cut")->shortcut().isEmpty()) << "the field edits text";
    Tree()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(Tree()->hasFocus());
    for (const auto &Row : Buttons) {
      SCOPED_TRACE(Row[0]);
      QToolButton *Button = Form_Main->ToolButton(Row[0]);
      EXPECT_EQ(Form_Main->Action(Row[1]), Button->defaultAction());
      EXPECT_EQ(QList<QAction *>{Form_Main->Action(Row[1])}, Button->actions());
    }
    Form_Main->Clipboard.Clear();
    std::string Seen;
    if (Case.Renamed)
      WhenEditModal([&Seen](QWidget *Modal) {
        auto *Rename = qobject_cast<TForm_Rename *>(Modal);
        Seen = Modal->metaObject()->className();
        if (Rename != nullptr)
          Rename->SetItemName("Renamed");
        static_cast<QDialog *>(Modal)->accept();
      });
    if (Case.Button != nullptr)
      Form_Main->ToolButton(Case.Button)->click();
    else
      QTest::keyClick(Tree(), Case.Key, Case.Modifiers);
    EXPECT_EQ(Case.Removed ? 0 : 1, Scene()->Interface().ChildCount());
    EXPECT_EQ(Case.Copied, Form_Main->Clipboard.Object != nullptr);
    if (Case.Renamed) {
      EXPECT_EQ("RVL::TForm_Rename", Seen);
      EXPECT_EQ("Renamed", Sphere->Interface().Caption());
    }
  }
  Form_Main->ObjectDialog("RVLSphereDialog_Modeller")->SetExpanded(false);
}

// The view label menu, maximize and restore, shade models and framing.
TEST_F(SceneEditingActions, LabelMenuAndFraming) {
  TRVLTavrelViewer *Viewer = Form_Main->TavrelViewer;
  TRVLTavrelView *Top = Viewer->GetViews(1);
  ASSERT_NE(nullptr, Top);
  QMenu *Menu = Form_Main->PopupMenu_ViewsLabelMenu;
  auto Item = [Menu](const char *Name) {
    return Menu->findChild<QAction *>(QString::fromLatin1(Name));
  };
  Form_Main->TavrelViewerLabelRightButtonUp(Top, 5, 5);
  EXPECT_TRUE(Item("MenuItem_ViewsLabelMenu_Maximize")->isVisible());
  EXPECT_FALSE(Item("MenuItem_ViewsLabelMenu_Restore")->isVisible());
  EXPECT_TRUE(Item("MenuItem_ViewsLabelMenu_SmoothShaded")->isChecked());
  Menu->hide();
  EXPECT_EQ("Frame Selected ", Item("MenuItem_ViewsLabelMenu_FrameSelected")->text().toStdString());
  Form_Main->TavrelViewerLabelDblClick(Top);
  EXPECT_TRUE(Top->Maximized());
  Form_Main->TavrelViewerLabelRightButtonUp(Top, 5, 5);
  EXPECT_FALSE(Item("MenuItem_ViewsLabelMenu_Maximize")->isVisible());
  EXPECT_TRUE(Item("MenuItem_ViewsLabelMenu_Restore")->isVisible());
  Menu->hide();
  Form_Main->TavrelViewerLabelDblClick(Top);
  EXPECT_FALSE(Top->Maximized());
  EXPECT_NE(std::string(), EditCheckText([] { Form_Main->TavrelViewerLabelDblClick(nullptr); }));
  Viewer->FWorkingView = Top;
  Item("MenuItem_ViewsLabelMenu_Wireframe")->trigger();
  EXPECT_EQ(2, Top->FShadeModel);
  Item("MenuItem_ViewsLabelMenu_SmoothShaded")->trigger();
  EXPECT_EQ(0, Top->FShadeModel);
  // Framing in an orthographic view: the radius is 0.55 times the largest extent, the centre on
  // the line of sight; with nothing selected, Frame Selected does nothing.
  const Vector3D Before = Top->Camera().FPosition;
  Form_Main->SelectionInfo.SetObject(nullptr);
  Item("MenuItem_ViewsLabelMenu_FrameSelected")->trigger();
  EXPECT_EQ(Before[0], Top->Camera().FPosition[0]);
  Item("MenuItem_ViewsLabelMenu_FrameScene")->trigger();
  EXPECT_EQ(Before[0], Top->Camera().FPosition[0]);
  PModel *Sphere = Make(EditSphereId, Scene());
  Form_Main->SelectItemNode(Sphere);
  PBoundingBox Box;
  Sphere->GetUntransformedBoundingBox(Box, 0);
  Matrix4D M;
  Sphere->LoadModelViewMatrix(Scene(), M, 0);
  Box.Transform(M);
  const Vector3D Extents = Box.Extents();
  const double S = std::max({std::fabs(Extents[0]), std::fabs(Extents[1]), std::fabs(Extents[2])});
  Top->Projection().SetProjectionMode(pmOrthogonal);
  const std::size_t Commands = UndoList().size();
  Item("MenuItem_ViewsLabelMenu_FrameSelected")->trigger();
  EXPECT_NEAR(S * 0.55, Top->Projection().Radius(), 1e-5);
  EXPECT_EQ(Commands, UndoList().size());
  // Perspective: the centre lies at distance R / sin(fovy / 2) in front of the camera.
  Top->Projection().SetProjectionMode(pmPerspective);
  Item("MenuItem_ViewsLabelMenu_FrameSelected")->trigger();
  double R = S * 0.55;
  if (Top->GetAspectRatio() < 1)
    R /= Top->GetAspectRatio();
  double D = R / std::sin(Top->Projection().Fovy() * 3.14159265358979323846 / 360.0);
  if (D - R < Top->Projection().Near())
    D = R + Top->Projection().Near();
  const Vector3D K = Box.Center();
  const Vector3D P = Top->Camera().FPosition;
  EXPECT_NEAR(D,
              std::sqrt((K[0] - P[0]) * (K[0] - P[0]) + (K[1] - P[1]) * (K[1] - P[1]) +
                        (K[2] - P[2]) * (K[2] - P[2])),
              1e-3);
  Top->Projection().SetProjectionMode(pmOrthogonal);
  // Framing the render camera's view leaves one command, even twice in the same place.
  auto *Camera = static_cast<PCamera *>(Make(EditCameraId, Scene()));
  Scene()->SetRenderCamera(Camera);
  Form_Main->CheckRenderCameraChange();
  Viewer->FWorkingView = Viewer->PerspectiveView;
  const std::size_t BeforeFraming = UndoList().size();
  Item("MenuItem_ViewsLabelMenu_FrameScene")->trigger();
  Item("MenuItem_ViewsLabelMenu_FrameScene")->trigger();
  EXPECT_EQ(BeforeFraming + 2, UndoList().size());
  Viewer->FWorkingView = Top;
}

// The viewport settings: applied to the view; the render camera gets one command only when its
// fields changed.
TEST_F(SceneEditingActions, ViewPortSettingsAppliedAndRenderCameraOnlyWhenChanged) {
  TRVLTavrelViewer *Viewer = Form_Main->TavrelViewer;
  auto *Camera = static_cast<PCamera *>(Make(EditCameraId, Scene()));
  Scene()->SetRenderCamera(Camera);
  Form_Main->CheckRenderCameraChange();
  Viewer->FWorkingView = Viewer->PerspectiveView;
  const std::string Label = Viewer->PerspectiveView->GetLabel();
  const std::size_t Commands = UndoList().size();
  WhenEditModal([&Label](QWidget *Modal) {
    auto *Settings = static_cast<TForm_ViewPortSettings *>(Modal);
    EXPECT_EQ(Label + " Viewport Properties", Settings->windowTitle().toStdString());
    EXPECT_FALSE(Settings->Modified);
    Settings->Edit_Caption->setText(QStringLiteral("Through"));
    TForm_ViewPortSettings::SetItemIndex(Settings->RadioGroup_Grid, 2);
    TForm_ViewPortSettings::SetItemIndex(Settings->RadioGroup_ModelAppearence, 1);
    Settings->accept();
  });
  Form_Main->MenuItem_ViewsLabelMenu_CameraClick(nullptr);
  EXPECT_EQ("Through", Viewer->PerspectiveView->GetLabel());
  EXPECT_EQ(gpYZ, Viewer->PerspectiveView->FGridPlane);
  EXPECT_EQ(1, Viewer->PerspectiveView->FShadeModel);
  EXPECT_EQ(Commands, UndoList().size());
  WhenEditModal([](QWidget *Modal) {
    auto *Settings = static_cast<TForm_ViewPortSettings *>(Modal);
    Settings->RVLEdit_PositionX->SetValue(12.5);
    // The sky (0, 1, 0) edited to zeros keeps the edited component just off zero.
    Settings->RVLEdit_SkyY->SetValue(0);
    EXPECT_TRUE(Settings->Modified);
    EXPECT_DOUBLE_EQ(0.001, Settings->RVLEdit_SkyY->Value());
    Settings->accept();
  });
  Form_Main->MenuItem_ViewsLabelMenu_CameraClick(nullptr);
  EXPECT_EQ(Commands + 1, UndoList().size());
  EXPECT_NEAR(12.5, Camera->Transform().Translation().X()->Value(0), 1e-6);
  Run("Action_Undo");
  EXPECT_NE(12.5, Camera->Transform().Translation().X()->Value(0));
  // Cancel changes nothing.
  WhenEditModal([](QWidget *Modal) {
    static_cast<TForm_ViewPortSettings *>(Modal)->Edit_Caption->setText(QStringLiteral("No"));
    static_cast<QDialog *>(Modal)->reject();
  });
  Form_Main->MenuItem_ViewsLabelMenu_CameraClick(nullptr);
  EXPECT_EQ("Through", Viewer->PerspectiveView->GetLabel());
  Viewer->PerspectiveView->SetLabel(Label);
  Viewer->PerspectiveView->FShadeModel = 0;
}

// The texture library's import: appended in order with the names the collections gave, one
// undo takes all out, one redo puts them back with the same names.
TEST_F(SceneEditingActions, TextureLibraryImportUndoneAndRedone) {
  PAttributesCollection &A = Scene()->Attributes;
  A.Materials.Add(TestSupport::CreateOptical<PMaterial>(idMaterial, "Gold"));
  const int Materials = A.Materials.Count();
  const int Textures = A.Textures.Count();
  auto *Command = new TRVLAddFromTextureLibraryCommand();
  Command->SetDescription("Import from texture library");
  Command->OnRestore = [](TRVLAddFromTextureLibraryCommand *Sender) {
    Form_Main->AddFromTextureLibraryCommandDone(Sender);
  };
  Command->Materials = {TestSupport::CreateOptical<PMaterial>(idMaterial, "Gold"),
                        TestSupport::CreateOptical<PMaterial>(idMaterial, "Silver")};
  Command->Textures = {
      TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Rough")};
  Command->OutOfScene = true;
  Command->Restore();
  Manager().PushCommand(Command);
  ASSERT_EQ(Materials + 2, A.Materials.Count());
  EXPECT_EQ(Command->Materials[0], A.Materials[Materials]);
  EXPECT_EQ(Command->Materials[1], A.Materials[Materials + 1]);
  EXPECT_EQ(Command->Textures[0], A.Textures[Textures]);
  const std::string Copy = Command->Materials[0]->Name();
  EXPECT_NE("Gold", Copy);
  EXPECT_EQ("Gold", TrimTrailingDigits(Copy));
  EXPECT_EQ("Silver", Command->Materials[1]->Name());
  EXPECT_EQ("Import from texture library", LastCommand());
  Run("Action_Undo");
  EXPECT_EQ(Materials, A.Materials.Count());
  EXPECT_EQ(Textures, A.Textures.Count());
  EXPECT_FALSE(Form_Main->ToolButton_Backward->isEnabled());
  Run("Action_Redo");
  EXPECT_EQ(Materials + 2, A.Materials.Count());
  EXPECT_EQ(Copy, Command->Materials[0]->Name());
  Run("Action_Undo");
  Manager().Clear();
  while (A.Materials.Count() > 0) {
    auto *Material = A.Materials[A.Materials.Count() - 1];
    Material->Interface().DetachFromParent();
    delete Material;
  }
}

} // namespace
} // namespace RVL
