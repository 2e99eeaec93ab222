// The "Model Color, Layer and Flags" roll-up on the offscreen platform: every edit with its
// command, notice, undo and redo; the swatch through the prompt service; the layer list (order,
// pictures, layers of one name); the override box's shift with the height notice; the lock
// exceptions; the edit-layer request.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLModelColorDialog.h"
#include "RVLModelColorDialogForm.h"
#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogsManager.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <deque>
#include <functional>
#include <memory>

namespace RVL {
namespace {

using TransformTest::TLog;
using TransformTest::TRecordingHost;

// The notice as "change <name> [{0,1}] redraw|quiet".
std::string ModelColorNotice(PObject *Object, ChangeTypes Types, bool RedrawNeeded) {
  std::string Text = "change " + Object->Name();
  if (!Types.Empty())
    Text += std::string(" {") + (Types.Contains(ctReferences) ? "0" : "") +
            (Types.Contains(ctReferences) && Types.Contains(ctFlags) ? "," : "") +
            (Types.Contains(ctFlags) ? "1" : "") + "}";
  return Text + (RedrawNeeded ? " redraw" : " quiet");
}

class TModelColorAnswers : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteColorDialog(TRVLColorDialogRequest &Request) override {
    Asked.push_back(Request.Rgb);
    if (Answers.empty())
      return false;
    Request.Rgb = Answers.front();
    Answers.pop_front();
    return true;
  }
  std::deque<unsigned> Answers;
  std::vector<unsigned> Asked;
};

// A dialogs pane that only records the height notices.
class TModelColorPane : public TRVLCustomDialogsManager {
public:
  void AddCustomDialog(TRVLCustomDialog *) override {}
  void RemoveCustomDialog(TRVLCustomDialog *) override {}
  void ShowDialogForm(TRVLCustomDialogForm *) override {}
  void HideDialogForm(TRVLCustomDialogForm *) override {}
  void DialogFormHeightChangeNotification(TRVLCustomDialogForm *Form) override {
    Heights.push_back(Form->height());
  }
  std::vector<int> Heights;
};

class ModelColorForm : public ::testing::Test {
protected:
  ModelColorForm() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Scene = Session->Scene();
    Scene->LayersManager().Clear();
    // In the scene's order "Walls", "Attic", "Attic": the list sorts them.
    for (const char *Name : {"Walls", "Attic", "Attic"}) {
      auto *Layer = new PLayer;
      Layer->SetName(Name);
      Scene->LayersManager().Add(Layer);
    }
    Walls = Scene->LayersManager()[0];
    AtticA = Scene->LayersManager()[1];
    AtticB = Scene->LayersManager()[2];
    Walls->SetLocked(true);
    Csg = SceneFileTest::AddTopLevel(*Scene, SceneFileTest::CreateModel<PCSG>(idCSG, "Group"));
    Crate = SceneFileTest::AddTopLevel(*Scene, SceneFileTest::CreateModel<PBox>(idBox, "Crate"));
    Previous = SetPromptService(&Prompts);
    Dialog = std::make_unique<TRVLModelColorDialog>();
    Dialog->ColorDialog = &ColorDialog;
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Dialog->OnChange = [this](TRVLCustomDialog *, PObject *Object, ChangeTypes Types,
                              bool RedrawNeeded) {
      Host->Log.push_back(ModelColorNotice(Object, Types, RedrawNeeded));
    };
    Dialog->OnRequestLayerEdition = [this](PLayer *Layer) { Requested.push_back(Layer); };
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetDialogsManager(&Pane);
    Dialog->SetExpanded(true);
  }
  ~ModelColorForm() noexcept override {
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
    SetPromptService(Previous);
  }
  TRVLModelColorDialogForm &Edit(PModel *Model) {
    Dialog->SetEditionTarget(Model);
    return *static_cast<TRVLModelColorDialogForm *>(Dialog->DialogForm());
  }
  static std::vector<std::string> Items(const TRVLComboBox &Combo) {
    std::vector<std::string> List;
    for (int I = 0; I < Combo.count(); ++I)
      List.push_back(Combo.itemText(I).toStdString());
    return List;
  }
  static void Choose(TRVLComboBox &Combo, int Item) {
    Combo.setCurrentIndex(Item);
    Combo.Changed();
  }

  std::unique_ptr<PSession> Session;
  PScene *Scene = nullptr;
  PLayer *Walls = nullptr;
  PLayer *AtticA = nullptr;
  PLayer *AtticB = nullptr;
  PCSG *Csg = nullptr;
  PBox *Crate = nullptr;
  TModelColorAnswers Prompts;
  TRVLPromptService *Previous = nullptr;
  QColorDialog ColorDialog;
  TModelColorPane Pane;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLModelColorDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
  std::vector<PLayer *> Requested;
};

// Each check box is one "Edit Model" step with its notice; undo and redo swap the flag back and
// forth, notify with the restore's own notice and reload the box.
TEST_F(ModelColorForm, EveryFlagIsOneStepWithItsNotices) {
  Csg->SetLayer(AtticA);
  struct TRow {
    const char *Box;
    std::function<bool()> Get;
    const char *EditNotice;
    const char *RestoreNotice;
  };
  const TRow Rows[] = {
      {"CheckBox_VisibleInEditor", [&] { return Csg->VisibleInEditor(); }, "change Group redraw",
       "change Group {1} redraw"},
      {"CheckBox_VisibleInRender", [&] { return Csg->VisibleInRender(); }, "change Group {1} quiet",
       "change Group {1} quiet"},
      {"CheckBox_ForceDeclaration", [&] { return Csg->ForceDeclaration(); }, "change Group quiet",
       "change Group quiet"},
      {"CheckBox_ForceExport", [&] { return Csg->ForceExport(); }, "change Group quiet",
       "change Group quiet"},
      {"CheckBox_UseLayerColor", [&] { return Csg->UseLayerColor(); }, "change Group redraw",
       "change Group redraw"},
      {"CheckBox_OverrideChildren", [&] { return Csg->Interface().OverrideChildrenColor(); },
       "change Group redraw", "change Group redraw"},
      // The row before left the model in its layer's colour: only the edit is redrawn.
      {"CheckBox_SemiTransparent", [&] { return Csg->ModelColor().TransparencyLevel() != 0; },
       "change Group redraw", "change Group quiet"},
  };
  TRVLModelColorDialogForm &Form = Edit(Csg);
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Box);
    Manager.Clear();
    Host->Log.clear();
    auto *Box = Form.findChild<QCheckBox *>(QString::fromLatin1(Row.Box));
    ASSERT_NE(Box, nullptr);
    const bool Before = Row.Get();
    EXPECT_EQ(Box->isChecked(), Before);
    Box->click();
    EXPECT_EQ(Row.Get(), !Before);
    ASSERT_EQ(Manager.UndoCount(), 1);
    EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Model");
    Manager.Undo(1);
    EXPECT_EQ(Row.Get(), Before);
    EXPECT_EQ(Box->isChecked(), Before);
    Manager.Redo(1);
    EXPECT_EQ(Row.Get(), !Before);
    EXPECT_EQ(Box->isChecked(), !Before);
    EXPECT_EQ(Host->Log, (TLog{Row.EditNotice, Row.RestoreNotice, Row.RestoreNotice}));
  }
  // Semi-transparency writes only the levels 1 and 0.
  Csg->ModelColor().SetTransparencyLevel(7);
  Dialog->Reload();
  Form.CheckBox_SemiTransparent->click();
  EXPECT_EQ(Csg->ModelColor().TransparencyLevel(), 0);
  Manager.Undo(1);
  EXPECT_EQ(Csg->ModelColor().TransparencyLevel(), 1);
}

// The swatch asks the prompt service's colour dialog starting from the model's colour; a new
// colour is one step, a cancelled or unchanged one none. A model drawn in its layer's colour is
// redrawn when the colour is set but not when it is undone.
TEST_F(ModelColorForm, SwatchGoesThroughTheColourDialog) {
  Crate->ModelColor().SetRed(1.0f);
  Crate->ModelColor().SetGreen(0.0f);
  Crate->ModelColor().SetBlue(0.0f);
  Crate->SetLayer(AtticA);
  Crate->SetUseLayerColor(true);
  TRVLModelColorDialogForm &Form = Edit(Crate);
  EXPECT_EQ(Form.Panel1->Color(), QColor(255, 0, 0));
  Form.Panel1Click(Form.Panel1); // cancelled
  Prompts.Answers = {0xFF0000u, 0x336699u};
  Form.Panel1Click(Form.Panel1); // unchanged
  EXPECT_EQ(Manager.UndoCount(), 0);
  Form.Panel1Click(Form.Panel1);
  EXPECT_EQ(Prompts.Asked, (std::vector<unsigned>{0xFF0000u, 0xFF0000u, 0xFF0000u}));
  ASSERT_EQ(Manager.UndoCount(), 1);
  EXPECT_FLOAT_EQ(Crate->ModelColor().Red(), 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(Crate->ModelColor().Green(), 0x66 / 255.0f);
  EXPECT_FLOAT_EQ(Crate->ModelColor().Blue(), 0x99 / 255.0f);
  EXPECT_EQ(Form.Panel1->Color(), QColor(0x33, 0x66, 0x99));
  Manager.Undo(1);
  EXPECT_EQ(Crate->ModelColor().Red(), 1.0f);
  EXPECT_EQ(Form.Panel1->Color(), QColor(255, 0, 0));
  EXPECT_EQ(Host->Log, (TLog{"change Crate redraw", "change Crate quiet"}));
  // Without a colour dialog the swatch does nothing.
  Dialog->ColorDialog = nullptr;
  Prompts.Answers = {0x123456u};
  Form.Panel1Click(Form.Panel1);
  EXPECT_EQ(Prompts.Answers.size(), 1u);
}

// Components outside 0 .. 1 (a file may hold them) show clamped, never wrapped: 1.5 is full
// red, not 126.
TEST(ModelColorConversion, ComponentsAreClampedBeforeTheyBecomeBytes) {
  struct TRow {
    float Red, Green, Blue;
    unsigned Color;
  };
  const TRow Rows[] = {{1.5f, 0.5f, -0.25f, 0x00007FFFu},
                       {0.0f, 1.0f, 3.0f, 0xFFFF00u},
                       {0.2f, 0.4f, 0.6f, 0x996633u}};
  for (const TRow &Row : Rows) {
    SCOPED_TRACE(Row.Red);
    PModelColor Color(Row.Red, Row.Green, Row.Blue, 0);
    EXPECT_EQ(TRVLModelColorDialogForm::ModelColorToColor(Color), Row.Color);
  }
  PModelColor Back(0.0f, 0.0f, 0.0f, 5);
  TRVLModelColorDialogForm::ColorToModelColor(0x336699u, Back);
  EXPECT_FLOAT_EQ(Back.Red(), 0x99 / 255.0f);
  EXPECT_FLOAT_EQ(Back.Blue(), 0x33 / 255.0f);
  EXPECT_EQ(Back.TransparencyLevel(), 5);
}

// The list holds "<<none>>" and the layers by name with the lock pictures; a model on the second
// of two layers of one name shows that entry, and choosing an entry moves the model onto the
// very layer listed there, as one step that undo takes back.
TEST_F(ModelColorForm, LayerListMapsEntriesByPosition) {
  Crate->SetLayer(AtticB);
  TRVLModelColorDialogForm &Form = Edit(Crate);
  TRVLComboBox &Combo = *Form.RVLComboBox_Layers;
  EXPECT_EQ(Items(Combo), (std::vector<std::string>{"<<none>>", "Attic", "Attic", "Walls"}));
  std::vector<int> Pictures;
  for (int I = 0; I < Combo.count(); ++I) {
    int Picture = 0;
    Form.RVLComboBox_LayersGetImageIndex(&Combo, I, Picture);
    Pictures.push_back(Picture);
  }
  EXPECT_EQ(Pictures, (std::vector<int>{-1, 174, 174, 173}));
  const int Second = Combo.ItemIndex();
  ASSERT_GE(Second, 1);
  EXPECT_TRUE(Form.SpeedButton_EditLayer->isEnabled());
  const int Other = Second == 1 ? 2 : 1;
  Choose(Combo, Other);
  EXPECT_EQ(Crate->Layer(), Second == 1 ? AtticB : AtticA);
  EXPECT_NE(Crate->Layer(), nullptr);
  Choose(Combo, 0);
  EXPECT_EQ(Crate->Layer(), nullptr);
  EXPECT_FALSE(Form.SpeedButton_EditLayer->isEnabled());
  ASSERT_EQ(Manager.UndoCount(), 2);
  Manager.Undo(2);
  EXPECT_EQ(Crate->Layer(), AtticB);
  EXPECT_EQ(Combo.ItemIndex(), Second);
  EXPECT_EQ(Host->Log, (TLog{"change Crate {1} redraw", "change Crate {1} redraw",
                             "change Crate {1} redraw", "change Crate {1} redraw"}));
  // The hint shows the layer's colour; "<<none>>" has none.
  QImage Hint(18, 22, QImage::Format_RGB32);
  QPainter Canvas(&Hint);
  bool Shown = true;
  Form.RVLComboBox_LayersDrawHint(&Combo, &Canvas, 0, Shown);
  EXPECT_FALSE(Shown);
  Form.RVLComboBox_LayersDrawHint(&Combo, &Canvas, 3, Shown);
  EXPECT_TRUE(Shown);
}

// A notice of flags from elsewhere rebuilds the list; values only leave it.
TEST_F(ModelColorForm, FlagsNoticeRebuildsTheLayerList) {
  TRVLModelColorDialogForm &Form = Edit(Crate);
  Walls->SetName("Basement");
  Dialog->DoOnChangeNotification(ChangeTypes());
  EXPECT_EQ(Items(*Form.RVLComboBox_Layers)[3], "Walls");
  Dialog->DoOnChangeNotification(ChangeTypes{ctFlags});
  EXPECT_EQ(Items(*Form.RVLComboBox_Layers),
            (std::vector<std::string>{"<<none>>", "Attic", "Attic", "Basement"}));
  EXPECT_EQ(Manager.UndoCount(), 0);
}

// Box -> CSG -> reference -> CSG -> box: the override box shows with its caption and pushes the
// four flags down by 24 pixels, the form grows by 24 and the pane hears each change of height;
// a camera hides "Visible In Render".
TEST_F(ModelColorForm, OverrideBoxShiftsTheFlags) {
  auto *Reference = SceneFileTest::AddTopLevel(
      *Scene, SceneFileTest::CreateModel<PReference>(idReference, "Ref"));
  auto *Camera =
      SceneFileTest::AddTopLevel(*Scene, SceneFileTest::CreateModel<PCamera>(idCamera, "Eye"));
  struct TStep {
    PModel *Model;
    bool Shown;
    const char *Caption;
    int FlagsTop;
    int Height;
  };
  const TStep Steps[] = {{Crate, false, nullptr, 127, 176},
                         {Csg, true, "Override Subcomponents Colors", 151, 200},
                         {Reference, true, "Override Reference Target Colors", 151, 200},
                         {Crate, false, nullptr, 127, 176}};
  TRVLModelColorDialogForm *Form = nullptr;
  for (const TStep &Step : Steps) {
    SCOPED_TRACE(Step.Model->Name());
    Form = &Edit(Step.Model);
    EXPECT_EQ(!Form->CheckBox_OverrideChildren->isHidden(), Step.Shown);
    if (Step.Caption != nullptr) {
      EXPECT_EQ(Form->CheckBox_OverrideChildren->text().toStdString(), Step.Caption);
    }
    // The designed places (9, top) and (125, top + 24), 97 and 84 wide and 17 high; a caption
    // that needs more room than designed gets it, the second column moving right as far.
    const QWidget *Editor = Form->CheckBox_VisibleInEditor;
    const QWidget *Export = Form->CheckBox_ForceExport;
    EXPECT_EQ(Editor->x(), 9);
    EXPECT_EQ(Editor->geometry().center().y(), QRect(9, Step.FlagsTop, 97, 17).center().y());
    EXPECT_EQ(Editor->width(), std::max(97, Editor->sizeHint().width()));
    EXPECT_EQ(Export->geometry().center().y(), QRect(125, Step.FlagsTop + 24, 84, 17).center().y());
    EXPECT_GE(Export->x(), 125);
    EXPECT_LT(Editor->geometry().right(), Form->CheckBox_VisibleInRender->x());
    EXPECT_GE(Export->width(), std::max(84, Export->sizeHint().width()));
    EXPECT_EQ(Form->height(), Step.Height);
    EXPECT_FALSE(Form->CheckBox_VisibleInRender->isHidden());
  }
  EXPECT_EQ(Pane.Heights, (std::vector<int>{176, 200, 176}));
  Form = &Edit(Camera);
  EXPECT_TRUE(Form->CheckBox_VisibleInRender->isHidden());
  EXPECT_FALSE(Form->CheckBox_ForceExport->isHidden());
}

// A model on a locked layer keeps its layer list, label and edit-layer button; all else is
// disabled. Moving it off the locked layer and undoing that sends flags and the form follows.
TEST_F(ModelColorForm, LockedModelKeepsItsLayerControls) {
  Crate->SetLayer(Walls);
  TRVLModelColorDialogForm &Form = Edit(Crate);
  Host->Locked = true;
  Dialog->Reload();
  for (QWidget *Control :
       {static_cast<QWidget *>(Form.RVLComboBox_Layers), static_cast<QWidget *>(Form.Label_Layer),
        static_cast<QWidget *>(Form.SpeedButton_EditLayer)})
    EXPECT_TRUE(Control->isEnabled()) << Control->objectName().toStdString();
  for (QWidget *Control :
       {static_cast<QWidget *>(Form.Panel1), static_cast<QWidget *>(Form.CheckBox_SemiTransparent),
        static_cast<QWidget *>(Form.CheckBox_VisibleInEditor),
        static_cast<QWidget *>(Form.CheckBox_ForceExport)})
    EXPECT_FALSE(Control->isEnabled()) << Control->objectName().toStdString();
  Host->Locked = false;
  Dialog->Reload();
  EXPECT_TRUE(Form.CheckBox_ForceExport->isEnabled());
  EXPECT_TRUE(Form.SpeedButton_EditLayer->isEnabled());

  // Undo of a move off the locked layer: the restore adds flags for the lock change.
  Choose(*Form.RVLComboBox_Layers, 0);
  Host->Log.clear();
  Manager.Undo(1);
  EXPECT_EQ(Crate->Layer(), Walls);
  EXPECT_EQ(Host->Log, (TLog{"change Crate {1} redraw"}));
  // A restore that leaves the lock as it was adds no flags.
  Walls->SetLocked(false);
  auto *Command = new TRVLModelColorDialogForm::TRVLCommand(Crate);
  Command->Kind = 4;
  Command->Flag = true;
  Dialog->PushCommand(Command);
  Host->Log.clear();
  Manager.Undo(1);
  EXPECT_EQ(Host->Log, (TLog{"change Crate quiet"}));
}

// The edit-layer button asks the host for the model's layer; it does nothing without a layer
// or without a handler.
TEST_F(ModelColorForm, EditLayerButtonRequestsTheModelsLayer) {
  Crate->SetLayer(AtticA);
  TRVLModelColorDialogForm &Form = Edit(Crate);
  Form.SpeedButton_EditLayer->click();
  EXPECT_EQ(Requested, (std::vector<PLayer *>{AtticA}));
  Dialog->OnRequestLayerEdition = nullptr;
  Form.SpeedButton_EditLayer->click();
  EXPECT_EQ(Requested.size(), 1u);
  EXPECT_THROW(Dialog->RequestLayerEdition(nullptr), std::exception);
}

} // namespace
} // namespace RVL
