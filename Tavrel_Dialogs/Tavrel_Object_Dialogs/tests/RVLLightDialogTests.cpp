// The "Light Dialog" roll-up on the offscreen platform: committed numbers, the colour dialog's
// answer through a scripted prompt service, the switches, and detaching a shape held twice.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLLightDialog.h"
#include "RVLLightDialogForm.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLLightGroup.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::TLog;
using TransformTest::TRecordingHost;

// Answers the colour dialog with the queued colours (cancels when none is left) and records
// the colour each request opened on.
class TLightColorPrompts : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteColorDialog(TRVLColorDialogRequest &Request) override {
    Opened.push_back(QColor::fromRgb(Request.Rgb | 0xFF000000u));
    if (Answers.empty())
      return false;
    Request.Rgb = Answers.front().rgb() & 0xFFFFFFu;
    Answers.pop_front();
    return true;
  }
  std::deque<QColor> Answers;
  std::vector<QColor> Opened;
};

class LightForm : public ::testing::Test {
protected:
  LightForm() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Session->Scene()->SetFrameCount(30);
    Sun = SceneFileTest::AddTopLevel(*Session->Scene(),
                                     SceneFileTest::CreateModel<PLight>(idLight, "Sun"));
    Ball = SceneFileTest::AddTopLevel(*Session->Scene(),
                                      SceneFileTest::CreateModel<PSphere>(idSphere, "Ball"));
    Previous = SetPromptService(&Prompts);
    Dialog = std::make_unique<TRVLLightDialog>();
    Dialog->ColorDialog = &ColorDialog;
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Sun);
    Form = static_cast<TRVLLightDialogForm *>(Dialog->DialogForm());
  }
  ~LightForm() noexcept override {
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Locked = false;
    Manager.Clear();
    SetPromptService(Previous);
  }
  void SetColor(double R, double G, double B) {
    Sun->LightColor().Red().SetValue(R, -1);
    Sun->LightColor().Green().SetValue(G, -1);
    Sun->LightColor().Blue().SetValue(B, -1);
    Dialog->Reload();
  }
  double Channel(int I) {
    PLightColorParameter &C = Sun->LightColor();
    return (I == 0 ? C.Red() : I == 1 ? C.Green() : C.Blue()).Value(Host->Frame);
  }

  std::unique_ptr<PSession> Session;
  PLight *Sun;
  PSphere *Ball;
  TLightColorPrompts Prompts;
  TRVLPromptService *Previous = nullptr;
  QColorDialog ColorDialog;
  // A manager that can be held locked, as it is while it undoes or redoes.
  struct TLockableManager : TRVLUndoRedoManager {
    bool GetLocked() const override { return Locked || TRVLUndoRedoManager::GetLocked(); }
    bool Locked = false;
  } Manager;
  std::unique_ptr<TRVLLightDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
  TRVLLightDialogForm *Form = nullptr;
};

// Each committed number changes its own parameter alone, as one step that undo and redo swap.
TEST_F(LightForm, CommittedNumberIsOneStepOnItsParameter) {
  struct TCase {
    const char *Name;
    std::function<PFloatParameter &(PLight &)> Parameter;
    std::function<void(TRVLLightDialogForm &, double)> Commit;
    double Value;
  };
  auto Fader = [](TRVLFaderSpinEdit *TRVLLightDialogForm::*Member) {
    return [Member](TRVLLightDialogForm &F, double V) {
      (F.*Member)->SetValue(V);
      F.RVLFaderSpinEdit_RedChanged(F.*Member);
    };
  };
  auto Spin = [](TRVLSpinEdit *TRVLLightDialogForm::*Member) {
    return [Member](TRVLLightDialogForm &F, double V) {
      (F.*Member)->SetValue(V);
      F.RVLFaderSpinEdit_RedChanged(F.*Member);
    };
  };
  const TCase Cases[] = {
      {"red", [](PLight &L) -> PFloatParameter & { return L.LightColor().Red(); },
       Fader(&TRVLLightDialogForm::RVLFaderSpinEdit_Red), 0.25},
      {"green", [](PLight &L) -> PFloatParameter & { return L.LightColor().Green(); },
       Fader(&TRVLLightDialogForm::RVLFaderSpinEdit_Green), 0.5},
      {"blue", [](PLight &L) -> PFloatParameter & { return L.LightColor().Blue(); },
       Fader(&TRVLLightDialogForm::RVLFaderSpinEdit_Blue), 0.75},
      {"multiplier", [](PLight &L) -> PFloatParameter & { return L.Multiplier(); },
       Spin(&TRVLLightDialogForm::RVLSpinEdit_Multiplier), 2.5},
      {"fade distance", [](PLight &L) -> PFloatParameter & { return L.FadeDistance(); },
       Spin(&TRVLLightDialogForm::RVLSpinEdit_FadeDistance), 12.125},
      {"fade power", [](PLight &L) -> PFloatParameter & { return L.FadePower(); },
       Spin(&TRVLLightDialogForm::RVLSpinEdit_FadePower), 3},
  };
  PFloatParameter *All[] = {&Sun->LightColor().Red(),  &Sun->LightColor().Green(),
                            &Sun->LightColor().Blue(), &Sun->Multiplier(),
                            &Sun->FadeDistance(),      &Sun->FadePower()};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Manager.Clear();
    Host->Log.clear();
    std::vector<double> Before;
    for (PFloatParameter *P : All)
      Before.push_back(P->Value(10));
    PFloatParameter &P = Case.Parameter(*Sun);
    Case.Commit(*Form, Case.Value);
    EXPECT_DOUBLE_EQ(P.Value(10), Case.Value);
    for (size_t I = 0; I < 6; ++I)
      if (All[I] != &P) {
        EXPECT_EQ(All[I]->Value(10), Before[I]);
      }
    ASSERT_EQ(Manager.UndoCount(), 1);
    EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Sun");
    EXPECT_EQ(Host->Log, TLog{"change Sun redraw"});
    Manager.Undo(1);
    for (size_t I = 0; I < 6; ++I)
      EXPECT_EQ(All[I]->Value(10), Before[I]);
    Manager.Redo(1);
    EXPECT_DOUBLE_EQ(P.Value(10), Case.Value);
    Manager.Undo(1);
  }
}

// The swatch's byte of a channel value: rounded, held within 0..255.
TEST(LightFormColorByte, RoundsAndClamps) {
  const std::pair<double, int> Cases[] = {{0, 0},     {-0.5, 0},  {0.5, 128}, {0.498, 127},
                                          {1, 255},   {1.5, 255}, {0.2, 51},  {1 / 3.0, 85},
                                          {0.001, 0}, {0.003, 1}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(TRVLLightDialogForm::ColorByte(Case.first), Case.second);
  }
}

// Moving a fader recolours the swatch alone.
TEST_F(LightForm, FaderMoveRecoloursSwatchOnly) {
  SetColor(0.5, 1, 0);
  EXPECT_EQ(Form->Panel_Color->Color(), QColor(128, 255, 0));
  Form->RVLFaderSpinEdit_Blue->SetValue(0.2);
  EXPECT_EQ(Form->Panel_Color->Color(), QColor(128, 255, 51));
  EXPECT_EQ(Channel(2), 0.0);
  EXPECT_EQ(Manager.UndoCount(), 0);
}

// A commit on an animated channel without a key at the frame creates the key; undo takes it out,
// redo puts the same key back.
TEST_F(LightForm, CommitOnAnimatedChannelKeysIt) {
  AnimateParameter(Sun->LightColor().Red(), {{0, 1.0}, {20, 1.0}});
  Host->NameTrack(Sun->LightColor().Red(), "red");
  Dialog->Reload();
  PFloatSequence *Sequence =
      static_cast<PFloatSequence *>(Sun->LightColor().Red().Track()->Sequence());
  Form->RVLFaderSpinEdit_Red->SetValue(0.25);
  Form->RVLFaderSpinEdit_RedChanged(Form->RVLFaderSpinEdit_Red);
  ASSERT_TRUE(Sequence->HasKey(10));
  PKey *Made = Sequence->GetKey(10);
  EXPECT_EQ(Host->Log, (TLog{"change Sun redraw", "keycount Sun red"}));
  Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(10));
  EXPECT_DOUBLE_EQ(Channel(0), 1.0);
  Manager.Redo(1);
  EXPECT_EQ(Sequence->GetKey(10), Made);
  EXPECT_DOUBLE_EQ(Channel(0), 0.25);
}

// The colour dialog opens on the swatch and its answer moves the channels whose byte differs
// from the one shown, as one step; bytes equal to those shown, and a cancel, change nothing.
TEST_F(LightForm, ColourDialogAnswerIsOneStepOverMovedChannels) {
  struct TCase {
    const char *Name;
    double R, G, B;
    QColor Answer; // invalid: cancel
    bool Step;
    double NewR, NewG, NewB;
  };
  const TCase Cases[] = {
      {"cancel", 0.2, 0.4, 0.6, QColor(), false, 0.2, 0.4, 0.6},
      {"unchanged half", 0.5, 0.5, 0.5, QColor(128, 128, 128), false, 0.5, 0.5, 0.5},
      {"unchanged thirds", 1 / 3.0, 2 / 3.0, 1, QColor(85, 170, 255), false, 1 / 3.0, 2 / 3.0, 1},
      {"red", 1, 1, 1, QColor(255, 0, 0), true, 1, 0, 0},
      {"one channel", 0.5, 1, 0, QColor(128, 255, 51), true, 0.5, 1, 51 / 255.0},
      {"exact undo", 0.1, 0.7, 0.3, QColor(0, 0, 0), true, 0, 0, 0},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Manager.Clear();
    SetColor(Case.R, Case.G, Case.B);
    Host->Log.clear();
    Prompts.Opened.clear();
    if (Case.Answer.isValid())
      Prompts.Answers.push_back(Case.Answer);
    Form->Panel_ColorClick(Form->Panel_Color);
    ASSERT_EQ(Prompts.Opened.size(), 1u);
    EXPECT_EQ(Prompts.Opened[0],
              QColor(TRVLLightDialogForm::ColorByte(Case.R), TRVLLightDialogForm::ColorByte(Case.G),
                     TRVLLightDialogForm::ColorByte(Case.B)));
    EXPECT_NEAR(Channel(0), Case.NewR, 1e-6);
    EXPECT_NEAR(Channel(1), Case.NewG, 1e-6);
    EXPECT_NEAR(Channel(2), Case.NewB, 1e-6);
    EXPECT_EQ(Manager.UndoCount(), Case.Step ? 1 : 0);
    EXPECT_EQ(Host->Log, Case.Answer.isValid() ? TLog{"change Sun redraw"} : TLog{});
    if (Case.Step) {
      Manager.Undo(1);
      EXPECT_EQ(Channel(0), Case.R);
      EXPECT_EQ(Channel(1), Case.G);
      EXPECT_EQ(Channel(2), Case.B);
      Manager.Redo(1);
      EXPECT_NEAR(Channel(1), Case.NewG, 1e-6);
    }
  }
}

// Each switch is one step "Edit Light", pushed before it is set: under a locked manager the
// click stays without a step. Its undo notifies without redraw.
TEST_F(LightForm, SwitchesAreStepsPushedFirst) {
  struct TCase {
    QCheckBox *TRVLLightDialogForm::*Box;
    std::function<bool(PLight &)> Get;
  };
  const TCase Cases[] = {
      {&TRVLLightDialogForm::CheckBox_Shadowless, [](PLight &L) { return L.Shadowless(); }},
      {&TRVLLightDialogForm::CheckBox_MediaAttenuation,
       [](PLight &L) { return L.MediaAttenuation(); }},
      {&TRVLLightDialogForm::CheckBox_MediaInteraction,
       [](PLight &L) { return L.MediaInteraction(); }},
  };
  for (const TCase &Case : Cases) {
    QCheckBox *Box = Form->*Case.Box;
    SCOPED_TRACE(Box->text().toStdString());
    Manager.Clear();
    const bool Initial = Case.Get(*Sun);
    EXPECT_EQ(Box->isChecked(), Initial);
    Host->Log.clear();
    Box->click();
    EXPECT_EQ(Case.Get(*Sun), !Initial);
    ASSERT_EQ(Manager.UndoCount(), 1);
    EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Light");
    Manager.Undo(1);
    EXPECT_EQ(Case.Get(*Sun), Initial);
    EXPECT_EQ(Box->isChecked(), Initial);
    EXPECT_EQ(Host->Log, (TLog{"change Sun", "change Sun"}));
    Manager.Locked = true;
    Box->click();
    Manager.Locked = false;
    EXPECT_EQ(Case.Get(*Sun), !Initial);
    EXPECT_EQ(Manager.RedoCount(), 1);
    EXPECT_EQ(Manager.UndoCount(), 0);
  }
}

// A shape that is both looks_like and projected_through goes as one command inside the host's
// group; undo gives both back.
TEST_F(LightForm, DetachOfShapeHeldTwiceIsOneCommand) {
  Sun->SetLooksLike(Ball);
  Sun->SetProjectedThrough(Ball);
  Host->Log.clear();
  Manager.StartGrouping("Delete");
  Dialog->Detach(Ball, Sun);
  Manager.FinishGrouping();
  EXPECT_EQ(Sun->LooksLike(), nullptr);
  EXPECT_EQ(Sun->ProjectedThrough(), nullptr);
  EXPECT_EQ(Manager.UndoCount(), 1);
  EXPECT_EQ(Host->Log, TLog{"change Sun redraw"});
  Manager.Undo(1);
  EXPECT_EQ(Sun->LooksLike(), Ball);
  EXPECT_EQ(Sun->ProjectedThrough(), Ball);
  // Another item, or one the light does not hold, leaves it alone.
  Dialog->Detach(Sun, Sun);
  Dialog->Detach(nullptr, Sun);
  EXPECT_EQ(Sun->LooksLike(), Ball);
  EXPECT_EQ(Manager.RedoCount(), 1);
}

// The target lists: "<<none>>", then the scene's shapes sorted by name, the group that holds the
// light greyed; a choice is one step only when it changes the target; the lists follow shapes
// added elsewhere.
TEST_F(LightForm, TargetListsSortedGreyedAndChosenOnce) {
  SceneFileTest::AddTopLevel(*Session->Scene(), SceneFileTest::CreateModel<PBox>(idBox, "Apple"));
  auto *Bulb = SceneFileTest::CreateModel<PLightGroup>(idLightGroup, "Bulb");
  auto *Lamp = SceneFileTest::CreateModel<PLight>(idLight, "Lamp");
  SceneFileTest::AddTopLevel(*Session->Scene(), Bulb);
  Lamp->SetScene(Session->Scene());
  Bulb->AddChild(Lamp);
  ASSERT_EQ(Lamp->Interface().Scene(), Session->Scene());
  Dialog->SetEditionTarget(Lamp);
  TRVLComboBox *Looks = Form->RVLComboBox_LooksLike;
  TRVLComboBox *Through = Form->RVLComboBox_ProjectedThrough;
  auto Items = [](TRVLComboBox *Box) {
    std::vector<std::string> Texts;
    for (int I = 0; I < Box->count(); ++I)
      Texts.push_back(Box->itemText(I).toStdString() + (Box->IsItemEnabled(I) ? "" : " (off)"));
    return Texts;
  };
  const std::vector<std::string> Expected = {"<<none>>", "Apple", "Ball", "Bulb (off)"};
  EXPECT_EQ(Items(Looks), Expected);
  EXPECT_EQ(Items(Through), Expected);
  EXPECT_EQ(Looks->ItemIndex(), 0);
  EXPECT_EQ(Looks->ImageIndexOf(0), -1);
  EXPECT_EQ(Looks->ImageIndexOf(2), Ball->Interface().ImageIndex());
  EXPECT_FALSE(Form->SpeedButton_EditLooksLike->isEnabled());

  // "<<none>>" without a target, then Ball twice: one step.
  Host->Log.clear();
  Form->RVLComboBox_LooksLikeChanged(Looks);
  Looks->setCurrentIndex(2);
  Form->RVLComboBox_LooksLikeChanged(Looks);
  Form->RVLComboBox_LooksLikeChanged(Looks);
  EXPECT_EQ(Lamp->LooksLike(), Ball);
  EXPECT_EQ(Lamp->ProjectedThrough(), nullptr);
  EXPECT_TRUE(Form->SpeedButton_EditLooksLike->isEnabled());
  ASSERT_EQ(Manager.UndoCount(), 1);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Light");
  EXPECT_EQ(Host->Log, TLog{"change Lamp"});
  Manager.Undo(1);
  EXPECT_EQ(Lamp->LooksLike(), nullptr);
  EXPECT_EQ(Looks->ItemIndex(), 0);
  Manager.Redo(1);
  EXPECT_EQ(Looks->ItemIndex(), 2);

  // A shape added elsewhere joins the lists on a structure change, not on a value change.
  SceneFileTest::AddTopLevel(*Session->Scene(), SceneFileTest::CreateModel<PBox>(idBox, "Aaron"));
  Dialog->DoOnChangeNotification(ChangeTypes());
  EXPECT_EQ(Looks->count(), 4);
  Dialog->DoOnChangeNotification(ChangeTypes{ctReferences});
  EXPECT_EQ(Looks->count(), 5);
  EXPECT_EQ(Looks->itemText(1), QStringLiteral("Aaron"));
  EXPECT_EQ(Looks->currentText(), QStringLiteral("Ball"));
  EXPECT_EQ(Manager.UndoCount(), 1);
}

// A light outside a scene offers "<<none>>" alone.
TEST(LightFormTargets, LightOutsideSceneOffersNoneAlone) {
  SceneFileTest::InstallFactories();
  std::unique_ptr<PLight> Loose(SceneFileTest::CreateModel<PLight>(idLight, "Loose"));
  TRVLLightDialog Dialog;
  Dialog.SetExpanded(true);
  Dialog.SetEditionTarget(Loose.get());
  auto *Form = static_cast<TRVLLightDialogForm *>(Dialog.DialogForm());
  EXPECT_EQ(Form->RVLComboBox_LooksLike->count(), 1);
  EXPECT_EQ(Form->RVLComboBox_ProjectedThrough->count(), 1);
  EXPECT_EQ(Form->RVLComboBox_LooksLike->ItemIndex(), 0);
  Dialog.SetEditionTarget(nullptr);
}

} // namespace
} // namespace RVL
