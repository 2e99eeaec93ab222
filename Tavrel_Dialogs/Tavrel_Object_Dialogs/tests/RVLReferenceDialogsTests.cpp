// The "Target", "Object Array" and "Offsets" roll-ups on the offscreen platform: the candidate
// list with its refused entries over a scene of references inside CSG objects and chains of
// references and arrays; choosing, clearing and detaching a target; copies, frequency and phase;
// the offsets' fifteen values, thirty flags and remembered page.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLCustomReferenceDialog.h"
#include "RVLCustomReferenceDialogForm.h"
#include "RVLReferenceArrayDialog.h"
#include "RVLReferenceArrayDialogForm.h"
#include "RVLReferenceArrayOffsetsDialog.h"
#include "RVLReferenceArrayOffsetsDialogForm.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using TransformTest::TLog;
using TransformTest::TRecordingHost;

void CommitReferenceField(QLineEdit *Edit, const QString &Text) {
  Edit->selectAll();
  QTest::keyClicks(Edit, Text);
  QTest::keyClick(Edit, Qt::Key_Return);
}

// The notices with their kinds: "change <name> [{0,1}] redraw|quiet".
void LogReferenceNotices(TRVLCustomObjectDialog &Dialog, TRecordingHost &Host) {
  Dialog.OnChange = [&Host](TRVLCustomDialog *, PObject *Object, ChangeTypes Types,
                            bool RedrawNeeded) {
    Host.Log.push_back("change " + Object->Name() +
                       (Types.Contains(ctReferences) && Types.Contains(ctFlags) ? " {0,1}" : "") +
                       (RedrawNeeded ? " redraw" : " quiet"));
  };
}

class ReferenceForms : public ::testing::Test {
protected:
  ReferenceForms() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Scene = Session->Scene();
    Scene->SetFrameCount(30);
    // Crate, beam and Beam stand alone; Pair holds the edited reference Ref and Ball; Echo
    // refers to Ref and the array Row to Echo; Outer holds Deep, which refers to Ref, and Other
    // refers to Outer.
    Crate = Top<PBox>(idBox, "Crate");
    LowAlpha = Top<PBox>(idBox, "beam");
    HighAlpha = Top<PBox>(idBox, "Beam");
    Pair = Top<PCSG>(idCSG, "Pair");
    Ref = Inside<PReference>(Pair, idReference, "Ref");
    Ball = Inside<PSphere>(Pair, idSphere, "Ball");
    Echo = Top<PReference>(idReference, "Echo");
    Echo->SetTarget(Ref);
    Row = Top<PReferenceArray>(idReferenceArray, "Row");
    Row->SetTarget(Echo);
    Outer = Top<PCSG>(idCSG, "Outer");
    Deep = Inside<PReference>(Outer, idReference, "Deep");
    Deep->SetTarget(Ref);
    Other = Top<PReference>(idReference, "Other");
    Other->SetTarget(Outer);
  }
  ~ReferenceForms() noexcept override {
    Dialogs.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }
  template <class T> T *Top(std::uint32_t Id, const char *Name) {
    return SceneFileTest::AddTopLevel(*Scene, SceneFileTest::CreateModel<T>(Id, Name));
  }
  template <class T> T *Inside(PCSG *Parent, std::uint32_t Id, const char *Name) {
    T *Model = SceneFileTest::CreateModel<T>(Id, Name);
    Model->SetScene(Scene);
    Parent->AddChild(Model);
    return Model;
  }
  template <class D, class F> F &Edit(PModel *Model) {
    auto Dialog = std::make_unique<D>();
    Hosts.push_back(std::make_unique<TRecordingHost>(*Dialog));
    Hosts.back()->Frame = 4;
    LogReferenceNotices(*Dialog, *Hosts.back());
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Model);
    auto &Form = *static_cast<F *>(Dialog->DialogForm());
    Dialogs.push_back(std::move(Dialog));
    return Form;
  }
  TRecordingHost &Host() { return *Hosts.back(); }
  static std::vector<std::string> Entries(TRVLComboBox &Combo) {
    std::vector<std::string> List;
    for (int I = 0; I < Combo.count(); ++I)
      List.push_back(Combo.itemText(I).toStdString() + (Combo.IsItemEnabled(I) ? "" : " -"));
    return List;
  }
  static void Choose(TRVLComboBox &Combo, int Item) {
    Combo.setCurrentIndex(Item);
    Combo.Changed();
  }
  static int ItemOf(TRVLComboBox &Combo, const char *Text, int From = 0) {
    for (int I = From; I < Combo.count(); ++I)
      if (Combo.itemText(I) == QLatin1String(Text))
        return I;
    return -1;
  }

  std::unique_ptr<PSession> Session;
  PScene *Scene = nullptr;
  PBox *Crate, *LowAlpha, *HighAlpha;
  PCSG *Pair, *Outer;
  PReference *Ref, *Echo, *Deep, *Other;
  PSphere *Ball;
  PReferenceArray *Row;
  TRVLUndoRedoManager Manager;
  std::vector<std::unique_ptr<TRecordingHost>> Hosts;
  std::vector<std::unique_ptr<TRVLCustomObjectDialog>> Dialogs;
};

// The candidates by name, byte order, the edited model left out, and disabled ("-") wherever the
// choice would close a cycle: ancestors, references to the edited one directly or through a
// chain, and CSG objects holding such references. The reference array sees the same scene from
// its own place.
TEST_F(ReferenceForms, CandidatesAndRefusalsForEachReference) {
  struct TCase {
    PCustomReference *Edited;
    std::vector<std::string> Expected;
  };
  const std::vector<TCase> Cases = {
      {Ref,
       {"<<none>>", "Ball", "Beam", "Crate", "Deep -", "Echo -", "Other -", "Outer -", "Pair -",
        "Row -", "beam"}},
      // Row refers to Echo, which refers to Ref: nothing refers to Row, so only Row is left out.
      {Row,
       {"<<none>>", "Ball", "Beam", "Crate", "Deep", "Echo", "Other", "Outer", "Pair", "Ref",
        "beam"}},
      // Deep sits in Outer, which Other uses: both refused.
      {Deep,
       {"<<none>>", "Ball", "Beam", "Crate", "Echo", "Other -", "Outer -", "Pair", "Ref", "Row",
        "beam"}},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Edited->Name());
    TRVLComboBox *Combo;
    if (auto *Array = dynamic_cast<PReferenceArray *>(Case.Edited))
      Combo =
          Edit<TRVLReferenceArrayDialog, TRVLReferenceArrayDialogForm>(Array).RVLComboBox_Target;
    else
      Combo = Edit<TRVLCustomReferenceDialog, TRVLCustomReferenceDialogForm>(Case.Edited)
                  .RVLComboBox_Target;
    EXPECT_EQ(Entries(*Combo), Case.Expected);
    int Picture = 0;
    Combo->OnGetImageIndex(Combo, ItemOf(*Combo, "Crate"), Picture);
    EXPECT_EQ(Picture, Crate->Interface().Info().ImageIndex);
    Combo->OnGetImageIndex(Combo, 0, Picture);
    EXPECT_EQ(Picture, -1);
  }
  EXPECT_EQ(Manager.UndoCount(), 0);
}

// Selection and choice go by identity: a target "beam" shows its own entry, not "Beam"; the
// entry chosen is the model set. A refused entry reached anyway sets nothing. Every choice sends
// its notice, and one undo step each swaps the target back.
TEST_F(ReferenceForms, ChoosingMapsEntriesToModelsByPosition) {
  Ref->SetTarget(LowAlpha);
  auto &Form = Edit<TRVLCustomReferenceDialog, TRVLCustomReferenceDialogForm>(Ref);
  TRVLComboBox &Combo = *Form.RVLComboBox_Target;
  EXPECT_EQ(Combo.ItemIndex(), ItemOf(Combo, "beam"));
  EXPECT_TRUE(Form.SpeedButton_EditCustomReference->isEnabled());

  Choose(Combo, ItemOf(Combo, "Beam"));
  EXPECT_EQ(Ref->Target(), HighAlpha);
  Choose(Combo, ItemOf(Combo, "Echo")); // refused: Echo uses Ref
  EXPECT_EQ(Ref->Target(), HighAlpha);
  Choose(Combo, ItemOf(Combo, "Beam")); // the target already: no step
  Choose(Combo, 0);
  EXPECT_EQ(Ref->Target(), nullptr);
  EXPECT_FALSE(Form.SpeedButton_EditCustomReference->isEnabled());
  ASSERT_EQ(Manager.UndoCount(), 2);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Set reference target");
  EXPECT_EQ(Host().Log, TLog(4, "change Ref {0,1} redraw"));
  Manager.Undo(1);
  EXPECT_EQ(Ref->Target(), HighAlpha);
  EXPECT_EQ(Combo.ItemIndex(), ItemOf(Combo, "Beam"));
  Manager.Undo(1);
  EXPECT_EQ(Ref->Target(), LowAlpha);
  Manager.Redo(2);
  EXPECT_EQ(Ref->Target(), nullptr);

  // The edit button asks for the target's selection.
  std::vector<PObject *> Asked;
  Dialogs.back().get()->OnRequestObjectSelection = [&](PObject *Object) {
    Asked.push_back(Object);
  };
  Ref->SetTarget(Crate);
  Dialogs.back()->Reload();
  Form.SpeedButton_EditCustomReference->click();
  EXPECT_EQ(Asked, (std::vector<PObject *>{Crate}));
}

// A reference outside any scene lists only "<<none>>"; choosing it changes nothing but is
// still announced.
TEST_F(ReferenceForms, ReferenceWithoutSceneListsOnlyNone) {
  std::unique_ptr<PReference> Loose(SceneFileTest::CreateModel<PReference>(idReference, "Loose"));
  auto &Form = Edit<TRVLCustomReferenceDialog, TRVLCustomReferenceDialogForm>(Loose.get());
  EXPECT_EQ(Entries(*Form.RVLComboBox_Target), (std::vector<std::string>{"<<none>>"}));
  EXPECT_EQ(Form.RVLComboBox_Target->ItemIndex(), 0);
  Form.RVLComboBox_Target->Changed();
  EXPECT_EQ(Host().Log, (TLog{"change Loose {0,1} redraw"}));
  EXPECT_EQ(Manager.UndoCount(), 0);
  Dialogs.clear();
}

// Detach clears the target inside the host's group, so undoing the group brings it back; an
// item that is not the target is left alone. Both dialogs do it, without a form.
TEST_F(ReferenceForms, DetachClearsTheTargetInsideTheGroup) {
  struct TCase {
    std::unique_ptr<TRVLCustomObjectDialog> Dialog;
    PCustomReference *Holder;
    PCustomShape *Target;
  };
  TCase Cases[2];
  Cases[0] = {std::make_unique<TRVLCustomReferenceDialog>(), Echo, Ref};
  Cases[1] = {std::make_unique<TRVLReferenceArrayDialog>(), Row, Echo};
  for (TCase &Case : Cases) {
    SCOPED_TRACE(Case.Holder->Name());
    TRecordingHost Recorder(*Case.Dialog);
    LogReferenceNotices(*Case.Dialog, Recorder);
    Case.Dialog->UndoRedoManager = &Manager;
    Manager.Clear();
    Case.Dialog->Detach(Crate, Case.Holder);
    EXPECT_EQ(Case.Holder->Target(), Case.Target);
    Manager.StartGrouping("Clear Dependencies and Delete Object X");
    Case.Dialog->Detach(Case.Target, Case.Holder);
    Manager.FinishGrouping();
    EXPECT_EQ(Case.Holder->Target(), nullptr);
    ASSERT_EQ(Manager.UndoCount(), 1);
    Manager.Undo(1);
    EXPECT_EQ(Case.Holder->Target(), Case.Target);
    EXPECT_EQ(Recorder.Log, (TLog{"change " + Case.Holder->Name() + " {0,1} redraw",
                                  "change " + Case.Holder->Name() + " {0,1} redraw"}));
    Manager.Clear();
    Case.Dialog.reset();
  }
}

// The array's copies, frequency and phase: a new array shows 5, 0 and 0; copies is a step of
// its own; a frequency edit at a frame without a key of its animation creates one (key-count
// notices both ways); a phase edit without animation sends no key notice; the phase stops at
// -10000; a right click on a label asks for its parameter's menu.
TEST_F(ReferenceForms, ArrayCopiesFrequencyAndPhase) {
  auto &Form = Edit<TRVLReferenceArrayDialog, TRVLReferenceArrayDialogForm>(Row);
  EXPECT_EQ(Form.RVLSpinEdit_Copies->GetValue(), 5.0);
  EXPECT_EQ(Form.RVLEdit_Frequency->Value(), 0.0);
  EXPECT_EQ(Form.RVLEdit_Phase->Value(), 0.0);

  CommitReferenceField(Form.RVLSpinEdit_Copies->EditPart(), "12");
  EXPECT_EQ(Row->Copies(), 12);
  ASSERT_EQ(Manager.UndoCount(), 1);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Array Row");
  Manager.Undo(1);
  EXPECT_EQ(Row->Copies(), 5);
  EXPECT_EQ(Form.RVLSpinEdit_Copies->GetValue(), 5.0);

  TransformTest::AnimateParameter(Row->Frequency(), {{0, 1.0}, {10, 3.0}});
  Dialogs.back()->Reload();
  Host().NameTrack(Row->Frequency(), "frequency");
  Host().Log.clear();
  CommitReferenceField(Form.RVLEdit_Frequency, "2.5");
  EXPECT_TRUE(Row->Frequency().Track()->Sequence()->HasKey(4));
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Row");
  Manager.Undo(1);
  EXPECT_FALSE(Row->Frequency().Track()->Sequence()->HasKey(4));
  EXPECT_EQ(Host().Log, (TLog{"change Row redraw", "keycount Row frequency", "change Row redraw",
                              "keycount Row frequency"}));

  Host().Log.clear();
  CommitReferenceField(Form.RVLEdit_Phase, "-20000");
  EXPECT_EQ(Row->Phase().Value(4), -10000.0);
  EXPECT_EQ(Host().Log, (TLog{"change Row redraw"}));

  Form.RVLParameterLabel_FrequencyMouseUp(Form.RVLParameterLabel_Phase, Qt::LeftButton, 2, 2);
  Form.RVLParameterLabel_FrequencyMouseUp(Form.RVLParameterLabel_Phase, Qt::RightButton, 2, 2);
  EXPECT_EQ(Host().Log.back(), "menu Row phase");
}

// A new array shows translate x 1, every Global clear, every Ignore Wave set. Each of the thirty
// boxes flips its own flag only, as one step that undo takes back, reloading without a command.
TEST_F(ReferenceForms, OffsetsFlagsOneStepEach) {
  using Form_t = TRVLReferenceArrayOffsetsDialogForm;
  auto &Form = Edit<TRVLReferenceArrayOffsetsDialog, Form_t>(Row);
  EXPECT_EQ(Form.Edits[0]->Value(), 1.0);
  for (int Kind = 0; Kind < 30; ++Kind) {
    SCOPED_TRACE(Kind);
    const int Offset = 3 * (Kind / 6) + Kind % 3;
    QCheckBox *Box = Kind % 6 < 3 ? Form.GlobalBoxes[static_cast<std::size_t>(Offset)]
                                  : Form.IgnoreBoxes[static_cast<std::size_t>(Offset)];
    const bool Before = Kind % 6 >= 3;
    EXPECT_EQ(Box->isChecked(), Before);
    EXPECT_EQ(Form_t::KindFlag(*Row, Kind), Before);
    Manager.Clear();
    Box->click();
    for (int K = 0; K < 30; ++K)
      EXPECT_EQ(Form_t::KindFlag(*Row, K), (K % 6 >= 3) != (K == Kind)) << K;
    Manager.Undo(1);
    EXPECT_EQ(Form_t::KindFlag(*Row, Kind), Before);
    EXPECT_EQ(Box->isChecked(), Before);
    EXPECT_EQ(Manager.UndoCount(), 0);
    EXPECT_EQ(Manager.RedoCount(), 1);
  }
  // The captions name the flags as the kernel does.
  EXPECT_EQ(Form.findChild<QCheckBox *>("CheckBox_GlobalOrbitY"), Form.GlobalBoxes[13]);
  EXPECT_EQ(Form.findChild<QCheckBox *>("CheckBox_IgnoreScaleZ")->text(), "Ignore Wave");
}

// Scale factors keep their magnitude at 0.000001 or more; an animated offset gets a key that undo
// removes; the right click on "Scale Factor z:" asks for that parameter's menu.
TEST_F(ReferenceForms, OffsetValuesKeysAndMenus) {
  using Form_t = TRVLReferenceArrayOffsetsDialogForm;
  auto &Form = Edit<TRVLReferenceArrayOffsetsDialog, Form_t>(Row);
  TRVLEdit *ScaleX = Form.findChild<TRVLEdit *>("RVLEdit_ScaleX");
  ASSERT_EQ(ScaleX, Form.Edits[6]);
  CommitReferenceField(ScaleX, "0");
  EXPECT_EQ(ScaleX->Value(), 0.000001);
  CommitReferenceField(ScaleX, "-2");
  CommitReferenceField(ScaleX, "0");
  EXPECT_EQ(Row->ElementsTransform().Scaling().X()->Value(4), -0.000001);
  EXPECT_EQ(ScaleX->Value(), -0.000001);

  PFloatParameter &Orbit = *Row->ElementsOrbit().Orbit().Y();
  TransformTest::AnimateParameter(Orbit, {{0, 10.0}});
  Dialogs.back()->Reload();
  Host().NameTrack(Orbit, "orbit.y");
  Host().Log.clear();
  CommitReferenceField(Form.findChild<TRVLEdit *>("RVLEdit_OrbitY"), "45");
  EXPECT_TRUE(Orbit.Track()->Sequence()->HasKey(4));
  Manager.Undo(1);
  EXPECT_FALSE(Orbit.Track()->Sequence()->HasKey(4));
  EXPECT_EQ(Host().Log, (TLog{"change Row redraw", "keycount Row orbit.y", "change Row redraw",
                              "keycount Row orbit.y"}));

  auto *Label = Form.findChild<TRVLParameterLabel *>("RVLParameterLabel_ScaleZ");
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->text(), "Scale Factor z:");
  Host().Log.clear();
  Form.RVLParameterLabel_TranslateXMouseUp(Label, Qt::LeftButton, 1, 1);
  Form.RVLParameterLabel_TranslateXMouseUp(Label, Qt::RightButton, 1, 1);
  EXPECT_EQ(Host().Log,
            (TLog{"menu Row " + Row->ElementsTransform().Scaling().Z()->Interface().Caption()}));
}

// The open page outlives the form: the next form of the same dialog opens on it.
TEST_F(ReferenceForms, OffsetsRememberTheOpenPage) {
  TRVLReferenceArrayOffsetsDialog Dialog;
  Dialog.SetExpanded(true);
  Dialog.SetEditionTarget(Row);
  auto *Form = static_cast<TRVLReferenceArrayOffsetsDialogForm *>(Dialog.DialogForm());
  EXPECT_EQ(Form->PageControl_Offsets->currentIndex(), 0);
  EXPECT_EQ(Form->PageControl_Offsets->tabText(3), "Rotate Scaling Axis");
  Form->PageControl_Offsets->setCurrentIndex(4);
  Dialog.SetEditionTarget(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Dialog.DialogForm(), nullptr);
  EXPECT_EQ(Dialog.FActivePageIndex, 4);
  Dialog.SetEditionTarget(Row);
  Form = static_cast<TRVLReferenceArrayOffsetsDialogForm *>(Dialog.DialogForm());
  EXPECT_EQ(Form->PageControl_Offsets->tabText(Form->PageControl_Offsets->currentIndex()), "Orbit");
}

} // namespace
} // namespace RVL
