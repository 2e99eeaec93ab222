// The "Light Source Geometry" roll-up on the offscreen platform: enabling by type and switches,
// typed numbers and settings as undoable commands, and the wide point_at fields.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLLightGeometryDialog.h"
#include "RVLLightGeometryDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::TLog;
using TransformTest::TRecordingHost;

void TypeIntoGeometry(TRVLEdit *Edit, const QString &Text) {
  Edit->setText(Text);
  Edit->ValidateInput();
}

class LightGeometryForm : public ::testing::Test {
protected:
  LightGeometryForm() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Session->Scene()->SetFrameCount(30);
    Sun = SceneFileTest::AddTopLevel(*Session->Scene(),
                                     SceneFileTest::CreateModel<PLight>(idLight, "Sun"));
    Dialog = std::make_unique<TRVLLightGeometryDialog>();
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Sun);
    Form = static_cast<TRVLLightGeometryDialogForm *>(Dialog->DialogForm());
  }
  ~LightGeometryForm() noexcept override {
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Locked = false;
    Manager.Clear();
  }
  // S: cone fields, P: point_at fields, A: area fields, C: circular, O: orient.
  std::string Enabled() const {
    std::string S;
    S += Form->RVLSpinEdit_Radius->isEnabled() && Form->RVLSpinEdit_Falloff->isEnabled() &&
                 Form->RVLSpinEdit_Tightness->isEnabled()
             ? "S"
             : "-";
    S += Form->RVLEdit_PointAtX->isEnabled() && Form->RVLEdit_PointAtZ->isEnabled() ? "P" : "-";
    S += Form->RVLSpinEdit_RowCount->isEnabled() && Form->RVLEdit_Axis2Z->isEnabled() ? "A" : "-";
    S += Form->CheckBox_Circular->isEnabled() ? "C" : "-";
    S += Form->CheckBox_Orient->isEnabled() ? "O" : "-";
    return S;
  }

  std::unique_ptr<PSession> Session;
  PLight *Sun;
  struct TLockableManager : TRVLUndoRedoManager {
    bool GetLocked() const override { return Locked || TRVLUndoRedoManager::GetLocked(); }
    bool Locked = false;
  } Manager;
  std::unique_ptr<TRVLLightGeometryDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
  TRVLLightGeometryDialogForm *Form = nullptr;
};

// The fields follow the type and the switches through edits and their undo.
TEST_F(LightGeometryForm, EnablingFollowsTypeAndSwitches) {
  Sun->SetLightType(PLight::ltPoint);
  Sun->SetParallel(false);
  Sun->SetAreaLight(false);
  Sun->SetRowCount(1);
  Sun->SetColumnCount(1);
  Sun->SetCircular(false);
  Dialog->Reload();
  EXPECT_EQ(Enabled(), "-----");
  Form->ComboBox_LightType->setCurrentIndex(1);
  EXPECT_EQ(Sun->LightType(), PLight::ltSpotlight);
  EXPECT_EQ(Enabled(), "SP---");
  Manager.Undo(1);
  EXPECT_EQ(Sun->LightType(), PLight::ltPoint);
  EXPECT_EQ(Enabled(), "-----");
  // A parallel point light uses point_at; the change and its undo redraw the views.
  Host->Log.clear();
  Form->CheckBox_Parallel->click();
  EXPECT_EQ(Enabled(), "-P---");
  Manager.Undo(1);
  EXPECT_EQ(Enabled(), "-----");
  EXPECT_EQ(Host->Log, (TLog{"change Sun redraw", "change Sun redraw"}));
  // Area light: circular needs more than one row and column, orient also a square circle.
  Form->CheckBox_AreaLight->click();
  EXPECT_EQ(Enabled(), "--A--");
  Form->RVLSpinEdit_RowCount->SetValue(3);
  Form->SettingChanged(8);
  Form->RVLSpinEdit_ColumnCount->SetValue(3);
  Form->SettingChanged(9);
  EXPECT_EQ(Sun->RowCount(), 3);
  EXPECT_EQ(Enabled(), "--AC-");
  Form->CheckBox_Circular->click();
  EXPECT_EQ(Enabled(), "--ACO");
  Form->RVLSpinEdit_ColumnCount->SetValue(2);
  Form->SettingChanged(9);
  EXPECT_EQ(Enabled(), "--AC-");
  EXPECT_EQ(Manager.UndoCount(), 5);
  Manager.Undo(5);
  EXPECT_FALSE(Sun->AreaLight());
  EXPECT_EQ(Sun->RowCount(), 1);
  EXPECT_EQ(Enabled(), "-----");
}

// A tightness with a fraction, read from a script, comes back whole with the undo of a change.
TEST_F(LightGeometryForm, UndoBringsBackATightnessFraction) {
  Sun->SetTightness(2.5);
  Form->RVLSpinEdit_Tightness->SetValue(7);
  Form->SettingChanged(0);
  EXPECT_EQ(Sun->Tightness(), 7.0);
  Manager.Undo(1);
  EXPECT_EQ(Sun->Tightness(), 2.5);
}

// Tightness rounds to the nearest integer; each setting is one step, pushed before it is applied.
TEST_F(LightGeometryForm, SettingsAreStepsPushedFirst) {
  const std::pair<double, int> Cases[] = {{10.6, 11}, {10.4, 10}};
  for (const auto &Case : Cases) {
    Form->RVLSpinEdit_Tightness->SetValue(Case.first);
    Form->SettingChanged(0);
    EXPECT_EQ(static_cast<int>(Sun->Tightness()), Case.second);
  }
  EXPECT_EQ(Manager.UndoCount(), 2);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Sun");
  // An axis component keeps its full width through undo and redo.
  const double Before = Sun->AreaAxis1()[1];
  TypeIntoGeometry(Form->RVLEdit_Axis1Y, QStringLiteral("0.1"));
  EXPECT_EQ(Sun->AreaAxis1()[1], 0.1);
  Manager.Undo(1);
  EXPECT_EQ(Sun->AreaAxis1()[1], Before);
  Manager.Redo(1);
  EXPECT_EQ(Sun->AreaAxis1()[1], 0.1);
  // Locked: the setting stays, without a step.
  const int Steps = Manager.UndoCount();
  Manager.Locked = true;
  const bool Area = Sun->AreaLight();
  Form->CheckBox_AreaLight->click();
  Manager.Locked = false;
  EXPECT_EQ(Sun->AreaLight(), !Area);
  EXPECT_EQ(Form->CheckBox_AreaLight->isChecked(), !Area);
  EXPECT_EQ(Manager.UndoCount(), Steps);
}

// A typed number: the kernel's value shown back, a key made on an animated parameter, and under
// a locked manager the edit undone at once.
TEST_F(LightGeometryForm, TypedNumbersKeyAndShowKernelValue) {
  Sun->SetLightType(PLight::ltSpotlight);
  Dialog->Reload();
  Form->RVLSpinEdit_Radius->SetValue(95);
  Form->RVLSpinEdit_FalloffChanged(Form->RVLSpinEdit_Radius);
  EXPECT_LE(Sun->Radius().Value(10), 90.0);
  EXPECT_EQ(Form->RVLSpinEdit_Radius->GetValue(), Sun->Radius().Value(10));
  Manager.Clear();
  Host->Log.clear();
  PFloatSequence *Sequence = AnimateParameter(Sun->Falloff(), {{0, 20.0}, {20, 20.0}});
  Host->NameTrack(Sun->Falloff(), "falloff");
  Form->RVLSpinEdit_Falloff->SetValue(40);
  Form->RVLSpinEdit_FalloffChanged(Form->RVLSpinEdit_Falloff);
  ASSERT_TRUE(Sequence->HasKey(10));
  PKey *Made = Sequence->GetKey(10);
  EXPECT_EQ(Host->Log, (TLog{"change Sun redraw", "keycount Sun falloff"}));
  Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(10));
  Manager.Redo(1);
  EXPECT_EQ(Sequence->GetKey(10), Made);
  // A far point_at is shown as it is.
  TypeIntoGeometry(Form->RVLEdit_PointAtX, QStringLiteral("-5000000"));
  EXPECT_EQ(Sun->PointAt().X().Value(10), -5000000.0);
  EXPECT_EQ(Form->RVLEdit_PointAtX->Value(), -5000000.0);
  Manager.Locked = true;
  TypeIntoGeometry(Form->RVLEdit_LocationZ, QStringLiteral("7"));
  Manager.Locked = false;
  EXPECT_NE(Sun->Position().Z().Value(10), 7.0);
}

// Unlocking enables circular and orient whenever the light is an area light.
TEST_F(LightGeometryForm, UnlockingEnablesAreaControls) {
  Sun->SetAreaLight(true);
  Host->Locked = true;
  Dialog->Reload();
  EXPECT_FALSE(Form->CheckBox_Orient->isEnabled());
  Host->Locked = false;
  Dialog->Reload();
  EXPECT_TRUE(Form->CheckBox_Circular->isEnabled());
  EXPECT_TRUE(Form->CheckBox_Orient->isEnabled());
}

} // namespace
} // namespace RVL
