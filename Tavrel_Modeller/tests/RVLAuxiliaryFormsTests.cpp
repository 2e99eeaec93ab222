// The auxiliary windows without the main window: the reference windows' rows and detaching, the
// report windows' rows, sorting, captions, filters, settings and removed targets, and the Find
// window's names and OK rule.

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Modeller/Form_Find.h"
#include "Tavrel_Modeller/Form_ObjectCreationBar.h"
#include "Tavrel_Modeller/Form_InspectPlugins.h"
#include "Tavrel_Shared_Units/Form_MissingPlugins.h"
#include "Tavrel_Shared_Units/RVLFileVersionInfo.h"
#include "Tavrel_Shared_Units/RVLOpenUrl.h"
#include "Tavrel_Modeller/Form_ViewPortSettings.h"
#include "Tavrel_Modeller/Form_Referencing.h"
#include "Tavrel_Modeller/tests/RVLSandboxHome.h"
#include "Tavrel_Shared_Units/Form_SceneReports.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QLabel>
#include <Qsci/qsciscintilla.h>
#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TestDoubles::TestModel;
using TestDoubles::TestScene;

// Runs the action and turns a failed check into its message text. An action that passes gives an
// empty string, in which find() returns npos, so the callers' comparison with 0 fails then too.
// Exceptions of other types pass through to the test framework.
std::string AuxFailedCheck(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Error) {
    return Error.what();
  }
  return std::string();
}

// A link cut by a dialog: undone and redone by toggling the holder's reference.
class TAuxLinkCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  // Building the command cuts nothing: FCut starts false, and the first Restore() makes the cut.
  TAuxLinkCommand(TestModel *Holder, PItem *Subject)
      : TRVLCommand("Cut"), FHolder(Holder), FSubject(Subject) {}
  // Each call does the opposite of the one before: cut, link again, cut again. One method
  // therefore serves the first cut, its undo and its redo, as long as nothing else changes the
  // link in between.
  void Restore() override {
    if (!FCut) {
      FHolder->Unrefer(FSubject);
    } else if (auto *Model = dynamic_cast<PModel *>(FSubject)) {
      // Refer() is called with the subject's concrete kind, so the PItem pointer is cast back
      // first: a model takes this branch, an optical attribute the next. The subject has to be one
      // of these two.
      FHolder->Refer(Model);
    } else {
      FHolder->Refer(dynamic_cast<POpticalAttribute *>(FSubject));
    }
    FCut = !FCut;
  }

private:
  // Neither pointer is owned. Holder and subject have to outlive the command, which is why
  // ~TAuxReferenceScene clears the manager before it frees the observers.
  TestModel *FHolder;
  PItem *FSubject;
  bool FCut = false;
};

// Takes the place of a class's edit dialog when a reference window detaches something. It logs
// every request and also carries it out as an undoable command, so a test can check the order of
// the requests as well as the resulting links.
class TAuxRecordingDetachDialog : public TRVLCustomDialog {
public:
  std::vector<std::string> Calls;
  // Has to be set before Detach() meets a link that exists, since the command is pushed here.
  // TAuxReferenceScene does so in its constructor.
  TRVLUndoRedoManager *Manager = nullptr;

  TRVLCustomDialogForm *CreateDialogForm() override { return nullptr; }
  // Item is the subject being let go and Holder the model that refers to it: cutting Box2's link
  // to Ball logs "Ball<-Box2". Both casts are used unchecked, so Holder has to be a TestModel.
  void Detach(PPersistent *Item, PPersistent *Holder) override {
    auto *Subject = dynamic_cast<PItem *>(Item);
    auto *Observer = dynamic_cast<TestModel *>(Holder);
    // Logged before the link is looked up, so Calls counts requests and not cuts.
    Calls.push_back(Subject->Interface().Caption() + "<-" + Observer->Name());
    // A request for a link that is already gone ends here. Going on would push a command whose
    // undo creates a link that was not there before.
    std::set<PItem *> Held;
    Observer->LoadSubjectsRecord(Held);
    if (Held.count(Subject) == 0)
      return;
    auto *Cut = new TAuxLinkCommand(Observer, Subject);
    // The cut is made before the command is handed over. This leaves FCut true, so the next
    // Restore(), the one from undo, links again.
    Cut->Restore();
    Manager->PushCommand(Cut);
  }
};

// A named attribute counted in a scene of the test's choice.
class TAuxAttribute : public TestDoubles::TestAttribute {
public:
  class Iface : public TestAttribute::Interface_ {
  public:
    // FIface is declared before FScene and is built first. This class only stores the reference to
    // its owner at that point and reads FScene when Scene() is called.
    explicit Iface(TAuxAttribute &Owner) : Interface_(Owner), FOwner(Owner) {}
    PScene *Scene() override { return FOwner.FScene; }
    std::string TopLevelCaption() const override { return FOwner.Name(); }
    // The reference window has to show this number as the attribute row's glyph; the Referencing
    // test compares it with ImageIndex.
    int TopLevelImageIndex() const override { return 9; }

  private:
    TAuxAttribute &FOwner;
  };
  TAuxAttribute(const std::string &Name, PScene *Scene)
      : TestAttribute(Name), FIface(*this), FScene(Scene) {}
  POpticalAttribute::PInterface &Interface() override { return FIface; }

private:
  Iface FIface;
  PScene *FScene;
};

// A model of a class whose record names the recording dialog, shown under the caption of a
// top-level object of the test's choice.
class TAuxObserver : public TestModel {
public:
  class Iface : public TestModel::Interface_ {
  public:
    explicit Iface(TAuxObserver &Owner) : Interface_(Owner), FOwner(Owner) {}
    // Leads the window from the observer to the dialog that detaches it: the record returned here
    // lists TAuxRecordingDetachDialog as its only dialog.
    const PObjectInterfaceInfo &Info() const override { return *FOwner.FInfo; }
    // The caption comes from the constructor and not from the model's name, so two models can
    // pretend to be parts of one top-level object.
    std::string TopLevelCaption() const override { return FOwner.FTopLevel; }
    int TopLevelImageIndex() const override { return FOwner.FImage; }

  private:
    TAuxObserver &FOwner;
  };

  // Info is kept as a pointer, so the record has to outlive the observer. TAuxReferenceScene
  // declares it ahead of Observers for that.
  TAuxObserver(const std::string &Name, std::string TopLevel, int Image,
               const PObjectInterfaceInfo &Info)
      : TestModel(Name), FIface(*this), FTopLevel(std::move(TopLevel)), FImage(Image),
        FInfo(&Info) {}
  PModel::PInterface &Interface() override { return FIface; }

private:
  Iface FIface;
  std::string FTopLevel;
  int FImage;
  const PObjectInterfaceInfo *FInfo;
};

// One model, Ball, with six observers that all refer to it, plus an attribute that nobody holds at
// first. The order of the members matters: later ones take the addresses of earlier ones, and
// destruction runs the other way round.
struct TAuxReferenceScene {
  TAuxRecordingDetachDialog Dialog;
  // The lambda runs at once, while the members are being built, and puts the address of Dialog
  // into the record. Dialog is declared above and therefore exists already.
  PObjectInterfaceInfo Info{[this] {
    PObjectInterfaceInfoInitStruct Init;
    Init.DialogCount = 1;
    Init.Dialogs[0] = &Dialog;
    return Init;
  }()};
  TRVLUndoRedoManager Manager;
  TestScene Scene;
  TestModel Ball{"Ball"};
  std::vector<std::unique_ptr<TAuxObserver>> Observers;

  TAuxAttribute Paint{"Paint", &Scene};

  // Connects the dialog to the manager and puts Ball into the scene before any observer refers to
  // it.
  TAuxReferenceScene() {
    Dialog.Manager = &Manager;
    Ball.SetScene(&Scene);
    // Two parts of one top-level object, captions that sort byte-wise, and one outside the scene.
    struct TMade {
      const char *Name, *TopLevel;
      int Image;
      bool InScene;
    };
    // Each row serves one check. PartA and PartB share a caption but not a glyph. Box10 comes
    // before Box2 because '1' is less than '2' as a byte, and box1 comes after Group because
    // lower-case letters follow the capitals. Away is the one that gets no scene.
    for (const TMade &Made : {TMade{"PartA", "Group", 7, true}, TMade{"PartB", "Group", 8, true},
                              TMade{"Box2", "Box2", 3, true}, TMade{"Box10", "Box10", 4, true},
                              TMade{"lower", "box1", 5, true}, TMade{"Away", "Away", 6, false}}) {
      Observers.push_back(
          std::make_unique<TAuxObserver>(Made.Name, Made.TopLevel, Made.Image, Info));
      if (Made.InScene)
        Observers.back()->SetScene(&Scene);
      // Away refers to Ball as well, so Ball has six observers although five of them are in the
      // scene.
      Observers.back()->Refer(&Ball);
    }
  }
  // The commands go first because they hold plain pointers to the observers. The observers go
  // next, while Ball, Paint and the scene are still alive; left to the members' own order, Paint
  // would go before them.
  ~TAuxReferenceScene() {
    Manager.Clear();
    Observers.clear();
  }
  // Looks up by the model's own name and not by the caption shown: "lower" finds the observer
  // whose row reads box1. An unknown name throws, which fails the test in place of handing out a
  // bad reference.
  TAuxObserver &Observer(const std::string &Name) {
    for (auto &Made : Observers)
      if (Made->Name() == Name)
        return *Made;
    throw std::runtime_error(Name);
  }
};

// Puts caption and glyph into one string, such as "Box2:3", so that one comparison covers both.
std::vector<std::string> AuxRowNames(const std::vector<PRecord> &Rows) {
  std::vector<std::string> Names;
  for (const PRecord &Row : Rows)
    Names.push_back(Row.Name + ":" + std::to_string(Row.ImageIndex));
  return Names;
}

// Follows one ReferencedBy window from filling through selecting and detaching to undo. Ball is
// the subject throughout, and the rows are its holders.
TEST(ReferenceWindows, RowsPerTopLevelCaptionByteOrderAndSelectedRowsDetachedAsOneStep) {
  TAuxReferenceScene S;
  std::set<PItem *> Observers;
  S.Ball.Interface().LoadObserversRecord(Observers);
  ASSERT_EQ(6u, Observers.size());
  TForm_ReferencedBy Form(nullptr);
  Form.SetItems(Observers);
  // One row for the two parts (its glyph that of the part first in set order), byte-wise order,
  // the observer outside the scene left out.
  const std::vector<std::string> Rows = AuxRowNames(Form.ObjectVector);
  // Six observers less Away are five, and the two parts share one row, which leaves four.
  ASSERT_EQ(4u, Rows.size());
  EXPECT_EQ("Box10:4", Rows[0]);
  EXPECT_EQ("Box2:3", Rows[1]);
  // The set is ordered by pointer, so the heap decides which part comes first. The expected glyph
  // and the expected order of the calls further down follow the real addresses and do not assume
  // one.
  const bool PartAFirst = &S.Observer("PartA") < &S.Observer("PartB");
  EXPECT_EQ(PartAFirst ? "Group:7" : "Group:8", Rows[2]);
  EXPECT_EQ("box1:5", Rows[3]);
  EXPECT_TRUE(Form.OpticalAttributeVector.empty());
  // Counts objects where the rows count captions: both parts are kept, so that detaching the Group
  // row can reach each of them.
  EXPECT_EQ(5u, Form.ItemVector.size());
  EXPECT_EQ(4, Form.ObjectsTree->model()->rowCount());
  EXPECT_EQ(QStringLiteral("Box10"), Form.ObjectsTree->model()->index(0, 0).data().toString());

  // Detach needs a selection; without one the check names the trees.
  Form.Item = &S.Ball;
  Form.UndoRedoManager = &S.Manager;
  EXPECT_FALSE(Form.BitBtn_Detach->isEnabled());
  // The message has to begin with this text, which is what index 0 means. The comparison stops
  // before the line number, so moving code in the window's source does not break it.
  EXPECT_EQ(0u, AuxFailedCheck([&] { Form.BitBtn_DetachClick(); })
                    .find("Debug Assertion Failed: 'VirtualStringTree_ReferencedByObjects->"
                          "SelectedCount || VirtualStringTree_ReferencedByAttributes->"
                          "SelectedCount'. File: Form_Referencing. Line: "));
  // Group is selected before Box10 on purpose. The calls expected below start with Box10, which
  // shows that detaching goes by row and not by the order of selection.
  Form.ObjectsTree->selectionModel()->select(Form.ObjectsTree->model()->index(2, 0),
                                             QItemSelectionModel::Select);
  Form.ObjectsTree->selectionModel()->select(Form.ObjectsTree->model()->index(0, 0),
                                             QItemSelectionModel::Select);
  EXPECT_TRUE(Form.BitBtn_Detach->isEnabled());
  Form.BitBtn_DetachClick();
  // The group's parts go in the order of their rows, their addresses' order.
  EXPECT_EQ(PartAFirst ? (std::vector<std::string>{"Ball<-Box10", "Ball<-PartA", "Ball<-PartB"})
                       : (std::vector<std::string>{"Ball<-Box10", "Ball<-PartB", "Ball<-PartA"}),
            S.Dialog.Calls);
  // Three links were cut by three pushed commands, yet the manager has to offer a single step,
  // named after the group.
  EXPECT_EQ(1, S.Manager.UndoCount());
  EXPECT_EQ("Undo Detach Ball From Multiple Objects", S.Manager.GetDescription(0));
  // Each observer refers to Ball and nothing else, so a slot count of 0 means the link is gone.
  // Box2 was not selected and keeps its one slot.
  for (const char *Name : {"Box10", "PartA", "PartB"})
    EXPECT_EQ(0, S.Observer(Name).SlotCount()) << Name;
  EXPECT_EQ(1, S.Observer("Box2").SlotCount());
  // One undo restores every cut link.
  S.Manager.Undo(1);
  for (const char *Name : {"Box10", "PartA", "PartB", "Box2"})
    EXPECT_EQ(1, S.Observer(Name).SlotCount()) << Name;
}

// The opposite direction: the window lists what Box2 refers to, and Box2 is the holder in every
// call.
TEST(ReferenceWindows, ReferencingDetachesSelectedObjectsThenAttributesAsOneStep) {
  TAuxReferenceScene S;
  TAuxObserver &Holder = S.Observer("Box2");
  // Gives Box2 a second subject of the other kind, so that both trees have a row. Ball is already
  // held from the scene's constructor.
  Holder.Refer(&S.Paint);
  std::set<PItem *> Subjects;
  Holder.LoadSubjectsRecord(Subjects);
  TForm_Referencing Form(nullptr);
  Form.SetItems(Subjects);
  ASSERT_EQ(1u, Form.ObjectVector.size());
  ASSERT_EQ(1u, Form.OpticalAttributeVector.size());
  EXPECT_EQ("Paint", Form.OpticalAttributeVector[0].Name);
  EXPECT_EQ(9, Form.OpticalAttributeVector[0].ImageIndex);
  Form.Item = &Holder;
  Form.UndoRedoManager = &S.Manager;
  // The attribute is selected first, but the log expected below has Ball before Paint: the
  // objects' tree is worked through before the attributes' tree, whatever the order of selection.
  Form.AttributesTree->selectionModel()->select(Form.AttributesTree->model()->index(0, 0),
                                                QItemSelectionModel::Select);
  Form.ObjectsTree->selectionModel()->select(Form.ObjectsTree->model()->index(0, 0),
                                             QItemSelectionModel::Select);
  Form.BitBtn_DetachClick();
  EXPECT_EQ((std::vector<std::string>{"Ball<-Box2", "Paint<-Box2"}), S.Dialog.Calls);
  EXPECT_EQ(0, Holder.SlotCount());
  EXPECT_EQ(1, S.Manager.UndoCount());
  // The caption says objects although one of the two subjects is an attribute; it depends on the
  // direction and not on the kinds.
  EXPECT_EQ("Undo Detach Multiple Objects From Box2", S.Manager.GetDescription(0));
  // The undo passes through both linking branches of TAuxLinkCommand, the one for the model and
  // the one for the attribute.
  S.Manager.Undo(1);
  std::set<PItem *> Restored;
  Holder.LoadSubjectsRecord(Restored);
  EXPECT_EQ(Subjects, Restored);
  // Lets go of the attribute that the undo brought back, which leaves Box2 with its link to Ball
  // alone, as the scene set it up.
  Holder.Unrefer(&S.Paint);
}

// Detach All works without a selection but needs Item, and it reaches just the objects that
// SetItems() kept.
TEST(ReferenceWindows, DetachAllCutsEveryListedLinkButNotTheOneOutsideTheScene) {
  TAuxReferenceScene S;
  std::set<PItem *> Observers;
  S.Ball.Interface().LoadObserversRecord(Observers);
  TForm_ReferencedBy Form(nullptr);
  Form.SetItems(Observers);
  Form.UndoRedoManager = &S.Manager;
  // Item is not set yet, so the click has to stop at the check. The count of five calls further
  // down also shows that this first click detached nothing.
  EXPECT_EQ(0u, AuxFailedCheck([&] {
                  Form.BitBtn3Click();
                }).find("Debug Assertion Failed: 'Item != NULL'. File: Form_Referencing. Line: "));
  Form.Item = &S.Ball;
  Form.BitBtn3Click();
  // PartA, PartB, Box2, Box10 and lower: one call per object, not one per row, which would have
  // given four.
  EXPECT_EQ(5u, S.Dialog.Calls.size());
  EXPECT_EQ(1, S.Manager.UndoCount());
  EXPECT_EQ(1, S.Observer("Away").SlotCount());
  EXPECT_EQ(0, S.Observer("lower").SlotCount());
  S.Manager.Undo(1);
  EXPECT_EQ(1, S.Observer("lower").SlotCount());

  // The referencing window's captions differ for the selected rows only.
  TForm_Referencing Referencing(nullptr);
  // No SetItems() is needed, since the captions are made from Item's name and the argument alone:
  // false is the caption for detaching all, true the one for the selected rows.
  Referencing.Item = &S.Ball;
  EXPECT_EQ("Detach Multiple Objects From Ball", Referencing.GroupCaption(false));
  EXPECT_EQ("Detach Ball From Multiple Objects", Referencing.GroupCaption(true));

  // No observers: two empty lists, Detach stays disabled and Detach All changes nothing.
  std::set<PItem *> None;
  TForm_ReferencedBy Empty(nullptr);
  Empty.SetItems(None);
  Empty.Item = &S.Ball;
  Empty.UndoRedoManager = &S.Manager;
  EXPECT_FALSE(Empty.BitBtn_Detach->isEnabled());
  // Drops the five calls logged above; without this the emptiness check after the click could not
  // pass.
  S.Dialog.Calls.clear();
  Empty.BitBtn3Click();
  EXPECT_TRUE(S.Dialog.Calls.empty());
}

// ---------------------------------------------------------------------------------------------
// Report windows

struct TAuxReportScene {
  // Declared before Models and so destroyed after them: the models still have their scene when
  // they go.
  TestScene Scene;
  std::vector<std::unique_ptr<TestModel>> Models;
  // The pointer stays valid while further models are added, because a growing vector moves the
  // unique_ptrs and not the models they own.
  PModel *Add(const std::string &Name) {
    Models.push_back(std::make_unique<TestModel>(Name));
    Models.back()->SetScene(&Scene);
    return Models.back().get();
  }
  // The model leaves the scene and is freed, as when its delete command leaves the undo buffer
  // before any window has heard of it: reading it after is a use after free.
  void Free(PModel *Model) {
    for (std::unique_ptr<TestModel> &Owned : Models)
      if (Owned.get() == Model) {
        Owned->SetScene(nullptr);
        Owned.reset();
      }
  }
};

// Model and Item are the same object, meaning that the problem lies in the object itself and not
// in something it owns. The empty owner cell checked in the caption test depends on this.
PScriptSanityCheckReportEntry AuxProblem(PModel *Model, const std::string &Text, bool Error) {
  PScriptSanityCheckReportEntry Entry;
  Entry.Model = Model;
  Entry.Item = Model;
  Entry.Message = Text;
  Entry.IsError = Error;
  return Entry;
}

// The kind is the same for every entry made here; the sorting test overwrites it to get two groups
// of equal rows.
PFileDependencyReportEntry AuxFile(PModel *Model, const std::string &File) {
  PFileDependencyReportEntry Entry;
  Entry.Model = Model;
  Entry.Item = Model;
  Entry.FileName = File;
  Entry.FileKind = "image file";
  return Entry;
}

// Reads the rows through the view's model from top to bottom, so the result is the order on screen
// and not the order in which the report was filled.
std::vector<std::string> AuxShownColumn(TRVLSceneReportForm &Form, int Column) {
  std::vector<std::string> Texts;
  QAbstractItemModel *Model = Form.VirtualStringTree1->model();
  for (int Row = 0; Row < Model->rowCount(); ++Row)
    Texts.push_back(Model->index(Row, Column).data().toString().toStdString());
  return Texts;
}

class ReportWindows : public ::testing::Test {
protected:
  // Runs before each test builds a window, because the report windows read their stored layout and
  // flags while they are being constructed.
  void SetUp() override { TestSupport::SandboxHome(); }
};

// The dependency window counts different file names in its caption, while the inspection window
// counts the rows it shows.
TEST_F(ReportWindows, CaptionsCountDistinctFilesOrRowsInSingularAndPlural) {
  TAuxReportScene S;
  PModel *A = S.Add("Alpha");
  struct TCase {
    std::vector<std::string> Files;
    std::string Caption;
  };
  // Names are compared with case: a.png, A.png and a.png make two files but three rows, so the
  // caption says 2 while RowCount() says 3.
  for (const TCase &Case : {TCase{{}, "Scene Needs no external file"},
                            TCase{{"a.png", "a.png"}, "Scene Needs 1 external file"},
                            TCase{{"a.png", "A.png", "a.png"}, "Scene Needs 2 external files"}}) {
    SCOPED_TRACE(Case.Caption);
    auto *Form = new TForm_FileDependencies(nullptr);
    // The callback refers to Case and A, which is fine only because the window is deleted at the
    // end of the same pass of the loop.
    Form->OnLoadReport = [&](PFileDependencyReport &Report) {
      for (const std::string &File : Case.Files)
        Report.Add(AuxFile(A, File));
    };
    Form->RebuildTree();
    EXPECT_EQ(Case.Caption, Form->windowTitle().toStdString());
    EXPECT_EQ(Case.Files.size(), Form->RowCount());
    delete Form;
  }
  // Errors only: warnings vanish, the caption counts rows.
  auto *Inspect = new TForm_SceneInspect(nullptr);
  bool WithError = false;
  // WithError is captured by reference, so the report grows by an error as soon as the flag is set
  // and the window loads again.
  Inspect->OnLoadReport = [&](PScriptSanityCheckReport &Report) {
    Report.Add(AuxProblem(A, "No texture given", false));
    if (WithError)
      Report.Add(AuxProblem(A, "Broken", true));
  };
  Inspect->RebuildTree();
  EXPECT_EQ("Scene Inspection (1 problem found)", Inspect->windowTitle().toStdString());
  // The only entry so far is a warning, so the filter leaves no row and the caption switches to
  // its wording for none.
  Inspect->MenuItem_ShowErrorsOnly->trigger();
  EXPECT_TRUE(Inspect->FShowErrorsOnly);
  EXPECT_EQ("Scene Inspection (no problems found)", Inspect->windowTitle().toStdString());
  WithError = true;
  // Loads again with the filter still on: of the warning and the new error, only the error counts.
  // Switching the filter off afterwards brings the count to 2.
  Inspect->MenuItem_Update->trigger();
  EXPECT_EQ("Scene Inspection (1 problem found)", Inspect->windowTitle().toStdString());
  Inspect->MenuItem_ShowErrorsOnly->trigger();
  EXPECT_EQ("Scene Inspection (2 problems found)", Inspect->windowTitle().toStdString());
  // The owner cell of an entry whose object is the item is empty and has no glyph.
  EXPECT_EQ("", Inspect->Text(0, 1));
  EXPECT_EQ(-1, Inspect->ImageIndex(0, 1));
  delete Inspect;
}

// Two numberings are in play here: a row index is fixed by the order of loading, a position is
// where the row shows after sorting. PositionOf() leads from the first to the second.
TEST_F(ReportWindows, HeaderClicksSortErrorsFirstAndRemovedTargetDisablesItsOwnRow) {
  TAuxReportScene S;
  PModel *Box10 = S.Add("Box10");
  PModel *Box2 = S.Add("Box2");
  PModel *Apple = S.Add("apple");
  auto *Form = new TForm_SceneInspect(nullptr);
  // The order of these calls fixes the row indices: Box2 is 0, apple is 1 and Box10 is 2.
  Form->OnLoadReport = [&](PScriptSanityCheckReport &Report) {
    Report.Add(AuxProblem(Box2, "b", false));
    Report.Add(AuxProblem(Apple, "c", true));
    Report.Add(AuxProblem(Box10, "a", false));
  };
  Form->RebuildTree();
  // Column 0 ascending at start, byte-wise.
  EXPECT_EQ((std::vector<std::string>{"Box10", "Box2", "apple"}), AuxShownColumn(*Form, 0));
  // A click on the column that already sorts reverses the direction; a click on another column, as
  // in the next step, starts ascending again.
  Form->VirtualStringTree1HeaderClick(0);
  EXPECT_FALSE(Form->SortAscending());
  EXPECT_EQ((std::vector<std::string>{"apple", "Box2", "Box10"}), AuxShownColumn(*Form, 0));
  Form->VirtualStringTree1HeaderClick(2);
  EXPECT_TRUE(Form->SortAscending());
  // Ascending text order is enough to put errors first, since "error" comes before "warning".
  EXPECT_EQ((std::vector<std::string>{"error", "warning", "warning"}), AuxShownColumn(*Form, 2));
  // From here on the positions are Box10, Box2, apple, following the messages a, b, c.
  Form->VirtualStringTree1HeaderClick(3);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), AuxShownColumn(*Form, 3));

  // Box2 (row 0, shown second now) leaves the scene and is freed: exactly its row is disabled,
  // by row index, without reading it.
  std::set<PObject *> Live{Box10, Apple};
  S.Free(Box2);
  Form->OnLoadSceneItems = [&](TRVLSceneReportRows::TSceneItems &Items) { Items.Objects = Live; };
  std::vector<PObject *> Shown;
  Form->OnShowObject = [&](PObject *Object) { Shown.push_back(Object); };
  QAbstractItemModel *View = Form->VirtualStringTree1->model();
  // The focus is put on the row of Box2 so that disabling this row has a focus to take away.
  Form->VirtualStringTree1->setCurrentIndex(View->index(1, 0));
  Form->MarkRemovedItems();
  // The row is neither removed nor moved: row 0 keeps position 1, between its two enabled
  // neighbours.
  EXPECT_EQ(1, Form->PositionOf(0));
  for (int Position = 0; Position < 3; ++Position)
    EXPECT_EQ(Position != 1, (View->index(Position, 0).flags() & Qt::ItemIsEnabled) != 0)
        << Position;
  EXPECT_FALSE(Form->VirtualStringTree1->currentIndex().isValid());
  EXPECT_EQ(1u, Form->FRemovedItems.size());
  // Later notifications change nothing more; a double click on the disabled row does nothing.
  EXPECT_TRUE(Form->CollectRemovedRows().empty());
  Form->VirtualStringTree1DblClick();
  EXPECT_TRUE(Shown.empty());
  // Position 2 is apple, which is still in the scene, so its object reaches OnShowObject.
  Form->VirtualStringTree1->setCurrentIndex(View->index(2, 0));
  Form->VirtualStringTree1DblClick();
  EXPECT_EQ((std::vector<PObject *>{Apple}), Shown);
  // A target that leaves and is freed between notifications is looked up before the double
  // click reads it.
  Live.erase(Apple);
  S.Free(Apple);
  Form->VirtualStringTree1DblClick();
  EXPECT_EQ((std::vector<PObject *>{Apple, nullptr}), Shown);
  EXPECT_EQ(0, static_cast<int>(View->index(2, 0).flags() & Qt::ItemIsEnabled));
  delete Form;
}

// A sort orders the rows as they show: rows equal in the clicked column keep the order of the
// last sort, and the focus stays on its row wherever the row goes, also after rows are added.
TEST_F(ReportWindows, SortsKeepTheLastOrderAmongEqualRowsAndTheFocusOnItsRow) {
  TAuxReportScene S;
  PModel *Alpha = S.Add("Alpha");
  PModel *Beta = S.Add("Beta");
  PModel *Gamma = S.Add("Gamma");
  PModel *Delta = S.Add("Delta");
  bool WithEpsilon = false;
  auto *Form = new TForm_FileDependencies(nullptr);
  Form->OnLoadReport = [&](PFileDependencyReport &Report) {
    // Shortens the table below by setting the file kind as well, which AuxFile() leaves the same
    // for all entries.
    const auto Add = [&Report](PModel *Model, const char *File, const char *Kind) {
      PFileDependencyReportEntry Entry = AuxFile(Model, File);
      Entry.FileKind = Kind;
      Report.Add(Entry);
    };
    // The file names run against the alphabet of the objects and the kinds alternate, so sorting
    // by object, by file and by kind gives three different orders.
    Add(Alpha, "z.png", "image file");
    Add(Beta, "y.ttf", "font file");
    Add(Gamma, "x.png", "image file");
    Add(Delta, "w.ttf", "font file");
    if (WithEpsilon)
      Add(S.Add("Epsilon"), "v.ttf", "font file");
  };
  Form->RebuildTree();
  using TTexts = std::vector<std::string>;
  EXPECT_EQ((TTexts{"Alpha", "Beta", "Delta", "Gamma"}), AuxShownColumn(*Form, 0));
  QAbstractItemModel *View = Form->VirtualStringTree1->model();
  // Position 3 is Gamma at this point. The focus check after each sort looks for the name, because
  // the position changes.
  Form->VirtualStringTree1->setCurrentIndex(View->index(3, 0));
  const auto Focused = [Form] {
    return Form->VirtualStringTree1->currentIndex().data().toString().toStdString();
  };
  // By file name: w.ttf, x.png, y.ttf, z.png, that is Delta, Gamma, Beta, Alpha.
  Form->VirtualStringTree1HeaderClick(2);
  EXPECT_EQ((TTexts{"Delta", "Gamma", "Beta", "Alpha"}), AuxShownColumn(*Form, 0));
  EXPECT_EQ("Gamma", Focused());
  // By kind, font before image. Within the fonts Delta stays ahead of Beta and within the images
  // Gamma ahead of Alpha, both as the sort by file left them.
  Form->VirtualStringTree1HeaderClick(3);
  EXPECT_EQ((TTexts{"Delta", "Beta", "Gamma", "Alpha"}), AuxShownColumn(*Form, 0));
  EXPECT_EQ("Gamma", Focused());
  EXPECT_EQ(2, Form->PositionOf(2));
  EXPECT_EQ(2, Form->RowAt(2));
  // Descending swaps the two groups but not the rows inside them. Simply reversing the list would
  // give Alpha, Gamma, Beta, Delta.
  Form->VirtualStringTree1HeaderClick(3);
  EXPECT_FALSE(Form->SortAscending());
  EXPECT_EQ((TTexts{"Gamma", "Alpha", "Delta", "Beta"}), AuxShownColumn(*Form, 0));
  EXPECT_EQ("Gamma", Focused());
  // A new row joins the sort after the rows shown.
  Form->OnLoadSceneItems = [&S](TRVLSceneReportRows::TSceneItems &Items) {
    for (const std::unique_ptr<TestModel> &Model : S.Models)
      Items.Objects.insert(Model.get());
  };
  WithEpsilon = true;
  // The callback reports the four old entries again along with Epsilon, and only the new one may
  // become a row. As a font file it ties with Delta and Beta and goes behind them, at the end.
  Form->AddNewItems();
  EXPECT_EQ((TTexts{"Gamma", "Alpha", "Delta", "Beta", "Epsilon"}), AuxShownColumn(*Form, 0));
  EXPECT_EQ("Gamma", Focused());
  EXPECT_EQ(4, Form->RowAt(4));
  delete Form;
}

// Changes every stored setting away from its designed value, closes the window and expects a new
// one to start with the changed values.
TEST_F(ReportWindows, LayoutAndFlagsComeBackAfterClosingAndHelpTopics) {
  auto *First = new TForm_SceneInspect(nullptr);
  EXPECT_TRUE(First->FStayOnTop);
  EXPECT_FALSE(First->FShowErrorsOnly);
  EXPECT_TRUE(First->windowFlags() & Qt::WindowStaysOnTopHint);
  std::vector<int> Topics;
  First->OnHelpContext = [&](int Topic) { Topics.push_back(Topic); };
  First->BitBtn3->click();
  First->resize(700, 300);
  First->VirtualStringTree1->setColumnWidth(1, 140);
  First->MenuItem_ShowErrorsOnly->trigger();
  // This flag starts on, so triggering it switches it off, while the other two menu items go from
  // off to on.
  First->MenuItem_StayOnTop->trigger();
  First->MenuItem_ShowOnlyItemsThatWillBeExported->trigger();
  First->close(); // writes and frees the window
  // Deletion on close is only queued, and no event loop runs here to carry it out. Sending the
  // deferred deletes by hand ends the first window before the second is built.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto *Again = new TForm_SceneInspect(nullptr);
  EXPECT_EQ(700, Again->width());
  EXPECT_EQ(300, Again->height());
  EXPECT_EQ(140, Again->VirtualStringTree1->columnWidth(1));
  EXPECT_TRUE(Again->FShowErrorsOnly);
  EXPECT_TRUE(Again->MenuItem_ShowErrorsOnly->isChecked());
  EXPECT_TRUE(Again->FShowOnlyExported);
  EXPECT_FALSE(Again->FStayOnTop);
  EXPECT_FALSE(Again->MenuItem_StayOnTop->isChecked());
  delete Again;
  // The other window keeps its own section: still the designed state.
  auto *Files = new TForm_FileDependencies(nullptr);
  EXPECT_FALSE(Files->FShowOnlyExported);
  EXPECT_TRUE(Files->FStayOnTop);
  Files->OnHelpContext = [&](int Topic) { Topics.push_back(Topic); };
  Files->BitBtn3->click();
  // Both windows append to the same list, so this checks one topic for each window and the order
  // of the clicks too.
  EXPECT_EQ((std::vector<int>{2500, 3900}), Topics);
  EXPECT_EQ(QStringLiteral("File"),
            Files->VirtualStringTree1->model()->headerData(2, Qt::Horizontal).toString());
  delete Files;
}

// ---------------------------------------------------------------------------------------------
// Find

TEST(FindDialog, NamesFollowTheFilterAndOkOnlyForIdentifiersInUse) {
  // These tests do not use the ReportWindows fixture, so they make this call themselves before
  // building a window.
  TestSupport::SandboxHome();
  TestScene Scene;
  // The scene lists names as its items are named within it.
  const std::vector<std::string> None = FindItemNames(nullptr, 0, false);
  EXPECT_TRUE(None.empty());
  EXPECT_TRUE(FindItemNames(&Scene, 0, true).empty());

  TForm_Find Form(nullptr);
  EXPECT_FALSE(Form.BitBtn1->isEnabled());
  Form.SetItemKind(0);
  Form.SetRoot(&Scene);
  // Inserted after SetRoot(), so the OK rule has to ask the scene's list when the text changes and
  // cannot rely on a copy taken when the scene was set.
  Scene.IdentifiersList().InsertIdentifier("Ball");
  struct TCase {
    const char *Text;
    bool Ok;
  };
  // Just the exact name that was inserted is accepted. "ball" differs in case, "1Ball" begins with
  // a digit and the empty text names nothing.
  for (const TCase &Case : {TCase{"Ball", true}, TCase{"ball", false}, TCase{"", false},
                            TCase{"1Ball", false}, TCase{"sphere", false}, TCase{"Other", false}}) {
    SCOPED_TRACE(Case.Text);
    Form.ComboBox_ItemName->setEditText(QString::fromLatin1(Case.Text));
    EXPECT_EQ(Case.Ok, Form.BitBtn1->isEnabled());
  }
  // Without a scene OK stays disabled whatever is typed.
  Form.SetRoot(nullptr);
  // The very text that enabled OK in the loop is entered again, so the missing scene is the only
  // difference.
  Form.ComboBox_ItemName->setEditText(QStringLiteral("Ball"));
  EXPECT_FALSE(Form.BitBtn1->isEnabled());
  std::vector<int> Topics;
  Form.OnHelpContext = [&](int Topic) { Topics.push_back(Topic); };
  Form.BitBtn3->click();
  EXPECT_EQ(std::vector<int>{6800}, Topics);
}

TEST(FindDialog, FilterChoiceIsStoredForTheNextWindow) {
  TestSupport::SandboxHome();
  {
    TForm_Find Form(nullptr);
    EXPECT_FALSE(Form.CheckBox_Filter->isChecked());
    // click() acts like a user and emits the button's clicked signal, which setChecked() would
    // not.
    Form.CheckBox_Filter->click();
    EXPECT_TRUE(Form.Filter());
  }
  // The first window is gone when this one is built, so the tick cannot have been read from it.
  TForm_Find Again(nullptr);
  EXPECT_TRUE(Again.Filter());
  EXPECT_TRUE(Again.CheckBox_Filter->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Viewport settings

TEST(ViewPortSettings, ModifiedOnlyByCameraFieldsAndProjectionAndTheSkyNeverZero) {
  // The view starts in perspective with the sky along y, so that the changes in the table differ
  // from what the window loads and the sky has a single component that is not zero.
  TRVLTavrelView View;
  View.SetLabel("  Top  ");
  View.Camera().SetSky(Vector3D(0, 1, 0));
  View.Projection().SetProjectionMode(pmPerspective);
  struct TCase {
    const char *Name;
    std::function<void(TForm_ViewPortSettings &)> Change;
    bool Modified;
  };
  // The first five cases touch the camera or the projection and have to set Modified. The grid,
  // the appearance, the caption and the axes are settings too but must leave it alone.
  const std::vector<TCase> Cases = {
      {"position", [](TForm_ViewPortSettings &F) { F.RVLEdit_PositionZ->SetValue(3); }, true},
      {"look-at", [](TForm_ViewPortSettings &F) { F.RVLEdit_LookAtX->SetValue(-2); }, true},
      {"roll", [](TForm_ViewPortSettings &F) { F.RVLSpinEdit_RollAngle->SetValue(15); }, true},
      {"sky", [](TForm_ViewPortSettings &F) { F.RVLEdit_SkyZ->SetValue(0.5); }, true},
      {"projection",
       [](TForm_ViewPortSettings &F) {
         TForm_ViewPortSettings::SetItemIndex(F.RadioGroup_Projection, 0);
       },
       true},
      {"grid",
       [](TForm_ViewPortSettings &F) {
         TForm_ViewPortSettings::SetItemIndex(F.RadioGroup_Grid, 2);
       },
       false},
      {"appearance",
       [](TForm_ViewPortSettings &F) {
         TForm_ViewPortSettings::SetItemIndex(F.RadioGroup_ModelAppearence, 2);
       },
       false},
      {"caption", [](TForm_ViewPortSettings &F) { F.Edit_Caption->setText("Other"); }, false},
      {"axes",
       [](TForm_ViewPortSettings &F) {
         F.CheckBox_HideWorldAxes->setChecked(true);
         F.RVLEdit_WorldAxesSize->SetValue(4);
       },
       false}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new window for each case, because a Modified flag set by one case would otherwise hide the
    // result of the next.
    TForm_ViewPortSettings Form(nullptr);
    Form.Edit(&View);
    // Edit() fills the same fields that the cases change. Loading must not count as a change, or
    // every window would open as modified.
    EXPECT_FALSE(Form.Modified);
    Case.Change(Form);
    EXPECT_EQ(Case.Modified, Form.Modified);
  }
  // Loading: the caption trimmed in the title; fields in their formats and ranges.
  TForm_ViewPortSettings Form(nullptr);
  Form.Edit(&View);
  EXPECT_EQ(QStringLiteral("Top Viewport Properties"), Form.windowTitle());
  // The view keeps its label trimmed already; the field shows it as the view gives it.
  EXPECT_EQ(QString::fromStdString(View.GetLabel()), Form.Edit_Caption->text());
  // Perspective is entry 1 of the group, which is why the projection case above selects entry 0 to
  // get a real change.
  EXPECT_EQ(1, TForm_ViewPortSettings::ItemIndex(Form.RadioGroup_Projection));
  EXPECT_EQ(QStringLiteral("1.0"), Form.RVLEdit_SkyY->text());
  EXPECT_EQ(1000.0, Form.RVLEdit_SkyY->Max());
  EXPECT_EQ(1000000.0, Form.RVLEdit_PositionX->Max());
  EXPECT_EQ(0.001, Form.RVLEdit_WorldAxesSize->Min());
  // Clearing x of (0, 1, 0) keeps it; clearing y, the last non-zero, turns it into 0.001.
  Form.RVLEdit_SkyX->SetValue(0);
  EXPECT_EQ(0.0, Form.RVLEdit_SkyX->Value());
  EXPECT_EQ(1.0, Form.RVLEdit_SkyY->Value());
  Form.RVLEdit_SkyY->SetValue(0);
  EXPECT_EQ(0.001, Form.RVLEdit_SkyY->Value());
  // The second argument is the index of the component just changed. Every magnitude in Tiny is
  // below 0.001, so the changed z becomes 0.001. In Kept, y is -0.002, large enough whatever its
  // sign, and x may stay at 0.0005.
  const double Tiny[3] = {0.0005, -0.0009, 0};
  EXPECT_EQ(0.001, TForm_ViewPortSettings::SkyValueAfterChange(Tiny, 2));
  const double Kept[3] = {0.0005, -0.002, 0};
  EXPECT_EQ(0.0005, TForm_ViewPortSettings::SkyValueAfterChange(Kept, 0));
  // Enter in the caption selects the text and leaves the window open.
  QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent() delivers the key before it returns, so the selection can be checked on the next
  // line.
  QCoreApplication::sendEvent(Form.Edit_Caption, &Enter);
  EXPECT_EQ(Form.Edit_Caption->text(), Form.Edit_Caption->selectedText());
  EXPECT_EQ(0, Form.result());
  std::vector<int> Topics;
  Form.OnHelpContext = [&](int Topic) { Topics.push_back(Topic); };
  Form.BitBtn3->click();
  EXPECT_EQ(std::vector<int>{13800}, Topics);
}

// ---------------------------------------------------------------------------------------------
// Plug-in windows

PPluginInfo AuxPluginInfo(const std::string &Name, unsigned Version, const std::string &Mail,
                          int Glyph) {
  // Version and mail address are chosen by the caller, while web page and description are built
  // from the name, so a mix-up of two records shows in every text.
  PPluginInfo Info;
  Info.SetName(Name);
  Info.SetVersion(Version);
  Info.SetAuthor("Ann Author");
  Info.SetEmailAdress(Mail);
  Info.SetWebPage("https://example.org/" + Name);
  Info.SetDescription("Makes " + Name + ".");
  Info.SetPluginGlyphImageIndex(Glyph);
  return Info;
}

TEST(PluginWindows, MissingPluginsListSevenLinesEachAndAddressesOpenOnAClick) {
  const PPluginInfo Grass = AuxPluginInfo("Grass", 1001, "grass@example.org", 0);
  const PPluginInfo Raw = AuxPluginInfo("Raw", 12345, "", 1);
  TForm_MissingPlugins Form(nullptr);
  Form.SetPlugins({&Grass, &Raw});
  const std::string Separator(60, '_');
  EXPECT_EQ(" Plugin: Grass\n Version: 1.0.0.1\n Author: Ann Author\n Contact: grass@example.org\n"
            " Web Page: https://example.org/Grass\n Description: Makes Grass.\n" +
                Separator +
                "\n Plugin: Raw\n Version: 2.3.4.5\n Author: Ann Author\n Contact: \n"
                " Web Page: https://example.org/Raw\n Description: Makes Raw.\n" +
                Separator,
            Form.SynEdit1->text().toStdString());
  // Seven lines for each of two plug-ins. No line break follows the last separator, as that would
  // add an empty fifteenth line.
  EXPECT_EQ(14, Form.SynEdit1->lines());
  EXPECT_TRUE(Form.SynEdit1->isReadOnly());
  struct TCase {
    const char *Line;
    int Column;
    const char *Address;
  };
  for (const TCase &Case :
       {TCase{" Contact: grass@example.org", 15, "mailto:grass@example.org"},
        TCase{" Web Page: https://example.org/Grass", 12, "https://example.org/Grass"},
        TCase{" see www.example.org.", 8, "http://www.example.org"},
        TCase{" Contact: grass@example.org", 3, ""}, TCase{" Contact: ", 9, ""}, TCase{"", 0, ""},
        TCase{"x", 5, ""}}) {
    SCOPED_TRACE(Case.Line);
    EXPECT_EQ(Case.Address, TForm_MissingPlugins::AddressAt(Case.Line, Case.Column));
  }
  // Linux files have no version resource.
  int Numbers[4] = {7, 7, 7, 7};
  RVLGetFileVersionInfo(Numbers[0], Numbers[1], Numbers[2], Numbers[3], "/bin/sh");
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), std::vector<int>(Numbers, Numbers + 4));
}

// The list's lines are as tall as the system font's, at two system font sizes.
TEST(PluginWindows, MissingPluginsListReadsAtTheSystemFontSize) {
  // The font belongs to the whole application, so it is kept here and put back at the end;
  // otherwise later tests would run at 12 points.
  const QFont Saved = QApplication::font();
  for (const double Points : {9.0, 12.0}) {
    SCOPED_TRACE(Points);
    QFont System = Saved;
    System.setPointSizeF(Points);
    // Set before the window is built, so that the window meets this size from its constructor on.
    QApplication::setFont(System);
    TForm_MissingPlugins Form(nullptr);
    const PPluginInfo Grass = AuxPluginInfo("Grass", 1001, "grass@example.org", 0);
    Form.SetPlugins({&Grass});
    const long LineHeight =
        Form.SynEdit1->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, static_cast<unsigned long>(0));
    EXPECT_GE(LineHeight, QFontMetrics(System).height() - 2);
  }
  QApplication::setFont(Saved);
}

TEST(PluginWindows, InspectionShowsTheFocusedRecordAndOpensItsLinksThroughTheHook) {
  const PPluginInfo Grass = AuxPluginInfo("Grass", 1001, "grass@example.org", 1);
  const PPluginInfo Raw = AuxPluginInfo("Raw", 12345, "", 0);
  // The list is built at 48 by 48, the size the tree's icons are expected to take over.
  TRVLImageList Glyphs(QSize(48, 48));
  for (int I = 0; I < 2; ++I) {
    QPixmap Picture(48, 48);
    Picture.fill(I == 0 ? Qt::red : Qt::blue);
    Glyphs.Images.push_back(QIcon(Picture));
  }
  std::vector<QString> Opened;
  // Sends the addresses to a list, so no browser or mail program starts. The hook refers to the
  // local vector and therefore has to be cleared before the test ends.
  RVLOpenUrlHook() = [&](const QString &Address) { Opened.push_back(Address); };
  {
    TForm_InspectPlugins Form(nullptr, std::vector<const PPluginInfo *>{&Grass, &Raw}, &Glyphs);
    EXPECT_EQ(QSize(48, 48), Form.VirtualStringTree_Plugins->iconSize());
    QAbstractItemModel *Rows = Form.VirtualStringTree_Plugins->model();
    EXPECT_EQ(QStringLiteral("Raw"), Rows->index(1, 0).data().toString());
    EXPECT_FALSE(Rows->index(0, 0).data(Qt::DecorationRole).isNull());
    // Nothing has been selected yet, so the window itself has to start on the first record.
    EXPECT_EQ(QStringLiteral("Grass"), Form.Label_Plugin->text());
    EXPECT_EQ(QStringLiteral("1.0.0.1"), Form.Label_Version->text());
    EXPECT_EQ(QStringLiteral("Description: Makes Grass."), Form.Label_Description->text());
    // Both clicks act on Grass, the record in focus, and account for the first two addresses
    // expected at the end.
    Form.Label_ContactClick();
    Form.Label_WebPageClick();
    Form.VirtualStringTree_Plugins->setCurrentIndex(Rows->index(1, 0));
    EXPECT_EQ(QStringLiteral("2.3.4.5"), Form.Label_Version->text());
    // The focus never leaves the rows: one record is always shown.
    Form.VirtualStringTree_Plugins->setCurrentIndex(QModelIndex());
    EXPECT_EQ(1, Form.VirtualStringTree_Plugins->currentIndex().row());
    EXPECT_EQ(QStringLiteral("Raw"), Form.Label_Plugin->text());
    // An empty contact still asks for "mailto:".
    Form.Label_ContactClick();
  }
  RVLOpenUrlHook() = nullptr;
  EXPECT_EQ((std::vector<QString>{QStringLiteral("mailto:grass@example.org"),
                                  QStringLiteral("https://example.org/Grass"),
                                  QStringLiteral("mailto:")}),
            Opened);
}

// ---------------------------------------------------------------------------------------------
// Object creation bar

TEST(ObjectCreationBar, ButtonsCarryHintsImagesAndClassesAndTheBarTurnsWithItsShape) {
  TRVLImageList Glyphs;
  // The red value of each picture equals its index, so one pixel tells later which glyph a button
  // was given.
  for (int I = 0; I < 100; ++I) {
    QPixmap Picture(16, 16);
    Picture.fill(QColor(I, 0, 0));
    Glyphs.Images.push_back(QIcon(Picture));
  }
  // Created with new because closing the bar deletes it. The global is set by hand so that the end
  // of the test can see it being cleared.
  auto *Bar = new TForm_ObjectCreationBar(nullptr, &Glyphs);
  Form_ObjectCreationBar = Bar;
  EXPECT_EQ(QStringLiteral("Objects"), Bar->windowTitle());
  std::vector<std::uint32_t> Created;
  Bar->OnCreateObject = [&](std::uint32_t ClassId) { Created.push_back(ClassId); };
  int Count = 0;
  for (const TRVLCreationBarButton &Place : TForm_ObjectCreationBar::Buttons()) {
    if (Place.Separator())
      continue;
    ++Count;
    SCOPED_TRACE(Place.Name);
    QToolButton *Button = Bar->Button(Place.Name);
    // Stops the test when a button is missing, since the following lines use the pointer.
    ASSERT_NE(nullptr, Button);
    const QString Hint = QString::fromLatin1(Place.Hint);
    // The part before the first '|' is the tool tip and everything after it the status text:
    // "a|b|c" would split into "a" and "b|c".
    EXPECT_EQ(Hint.section('|', 0, 0), Button->defaultAction()->toolTip());
    EXPECT_EQ(Hint.section('|', 1), Button->defaultAction()->statusTip());
    // The picture is the glyph of that index (each glyph drawn in its own red).
    EXPECT_EQ(QColor(Place.ImageIndex, 0, 0),
              Button->icon().pixmap(16, 16).toImage().pixelColor(8, 8));
    Button->click();
    // Checked first because back() on an empty vector is undefined.
    ASSERT_FALSE(Created.empty());
    EXPECT_EQ(Place.ClassId, Created.back());
  }
  EXPECT_EQ(24, Count);
  EXPECT_EQ(24u, Created.size());
  // Separators stand between the groups.
  const QList<QAction *> Places = Bar->ToolBar1->actions();
  // The 24 buttons and 7 separators together; stopping on a mismatch protects the fixed indices
  // used below.
  ASSERT_EQ(31, Places.size());
  EXPECT_EQ(QStringLiteral("Light Source"), Places[0]->toolTip());
  EXPECT_TRUE(Places[1]->isSeparator());
  EXPECT_EQ(QStringLiteral("Light Group"), Places[2]->toolTip());
  EXPECT_TRUE(Places[3]->isSeparator());
  EXPECT_EQ(QStringLiteral("Box"), Places[4]->toolTip());
  Bar->resize(40, 300);
  // The bar is not shown, so Qt holds back the resize event; the handler is called directly.
  // Taller than wide gives a vertical bar, wider than tall a horizontal one.
  Bar->FormResize();
  EXPECT_EQ(Qt::Vertical, Bar->ToolBar1->orientation());
  Bar->resize(300, 40);
  Bar->FormResize();
  EXPECT_EQ(Qt::Horizontal, Bar->ToolBar1->orientation());
  // Closing frees the bar and clears the global.
  Bar->close();
  // The close only queues the deletion, so it is carried out here before the global is looked at.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(nullptr, Form_ObjectCreationBar);
}

// ---------------------------------------------------------------------------------------------
// One picture per window family, under an X server.

TEST(ScreenshotAuxiliaryForms, EachWindowFamilyShown) {
  // Both variables are needed, one for a display to draw on and one for a folder to write to; a
  // run without either is skipped and does not fail.
  if (std::getenv("DISPLAY") == nullptr || std::getenv("TAVREL_SCREENSHOT_DIR") == nullptr)
    GTEST_SKIP() << "needs an X server and TAVREL_SCREENSHOT_DIR";
  TestSupport::SandboxHome();
  const QString Folder = QString::fromLocal8Bit(std::getenv("TAVREL_SCREENSHOT_DIR"));
  // Waits until the window is exposed and the queued events are handled, because a grab taken
  // earlier could miss content that is still to be laid out. A failed ASSERT leaves only this
  // lambda, so the remaining windows still get their pictures.
  auto Save = [&Folder](QWidget &Window, const char *Name) {
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, TestSupport::GenerousMilliseconds));
    ASSERT_TRUE(TestSupport::HandleQueued());
    EXPECT_TRUE(Window.grab().save(Folder + "/" + Name, "PNG")) << Name;
    Window.hide();
  };
  TAuxReferenceScene References;
  std::set<PItem *> Observers;
  References.Ball.Interface().LoadObserversRecord(Observers);
  TForm_ReferencedBy ReferencedBy(nullptr);
  ReferencedBy.setWindowTitle(QStringLiteral("Objects referencing Ball"));
  ReferencedBy.SetItems(Observers);
  Save(ReferencedBy, "auxiliary-references.png");

  TAuxReportScene Reports;
  PModel *A = Reports.Add("Alpha");
  PModel *B = Reports.Add("Beta");
  // Lives on the stack, unlike in the report tests where close() frees the window; Save() only
  // hides it.
  TForm_SceneInspect Inspect(nullptr);
  Inspect.OnLoadReport = [&](PScriptSanityCheckReport &Report) {
    Report.Add(AuxProblem(A, "No texture given", false));
    Report.Add(AuxProblem(B, "Font file missing", true));
  };
  Inspect.RebuildTree();
  Save(Inspect, "auxiliary-reports.png");

  TForm_Find Find(nullptr);
  Save(Find, "auxiliary-find.png");

  TRVLTavrelView View;
  View.SetLabel("Top");
  TForm_ViewPortSettings Settings(nullptr);
  Settings.Edit(&View);
  Save(Settings, "auxiliary-viewport.png");

  const PPluginInfo Grass = AuxPluginInfo("Grass", 1001, "grass@example.org", 0);
  TForm_InspectPlugins Plugins(nullptr, std::vector<const PPluginInfo *>{&Grass});
  Save(Plugins, "auxiliary-plugins.png");
  TForm_MissingPlugins Missing(nullptr);
  Missing.SetPlugins({&Grass});
  Save(Missing, "auxiliary-missing-plugins.png");

  TForm_ObjectCreationBar Bar(nullptr, nullptr);
  // This bar is on the stack too, so a close must not make Qt delete it.
  Bar.setAttribute(Qt::WA_DeleteOnClose, false);
  Save(Bar, "auxiliary-objects-bar.png");
}

} // namespace
} // namespace RVL
