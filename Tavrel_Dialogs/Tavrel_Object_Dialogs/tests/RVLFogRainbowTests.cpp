// The "Fog" and "Rainbow" roll-ups on the offscreen platform: the ground fog's enabling through
// the type and its undo, numbers as keyed steps, the octaves pushed without a notice, and the
// near-zero rule of the up and direction vectors.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLFogDialog.h"
#include "RVLRainbowDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRainbow.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::TLog;
using TransformTest::TRecordingHost;

void TypeInto(TRVLEdit *Edit, const QString &Text) {
  Edit->setText(Text);
  Edit->ValidateInput();
}

class FogAndRainbow : public ::testing::Test {
protected:
  FogAndRainbow() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Session->Scene()->SetFrameCount(30);
    Fog = SceneFileTest::AddTopLevel(*Session->Scene(),
                                     SceneFileTest::CreateModel<PFog>(idFog, "Mist"));
    Bow = SceneFileTest::AddTopLevel(*Session->Scene(),
                                     SceneFileTest::CreateModel<PRainbow>(idRainbow, "Bow"));
  }
  ~FogAndRainbow() noexcept override {
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Clear();
  }
  template <class TForm> TForm *Open(TRVLCustomObjectDialog *Made, PObject *Target) {
    Dialog.reset(Made);
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Target);
    return static_cast<TForm *>(Dialog->DialogForm());
  }

  std::unique_ptr<PSession> Session;
  PFog *Fog;
  PRainbow *Bow;
  TRVLUndoRedoManager Manager;
  std::unique_ptr<TRVLCustomObjectDialog> Dialog;
  std::unique_ptr<TRecordingHost> Host;
};

TEST_F(FogAndRainbow, GroundFogEnablingTypeAndOctaves) {
  Fog->SetFogType(PFog::ftConstant);
  auto *Form = Open<TRVLFogDialogForm>(new TRVLFogDialog, Fog);
  EXPECT_FALSE(Form->RVLEdit_FogAlt->isEnabled());
  EXPECT_FALSE(Form->RVLEdit_UpY->isEnabled());
  EXPECT_TRUE(Form->RVLEdit_Distance->isEnabled());
  Host->Log.clear();
  Form->ComboBox_FogType->setCurrentIndex(1);
  Form->ComboBox_FogTypeChange();
  EXPECT_EQ(Fog->FogType(), PFog::ftGround);
  EXPECT_TRUE(Form->RVLEdit_FogAlt->isEnabled());
  EXPECT_TRUE(Form->RVLEdit_UpY->isEnabled());
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Fog Mist");
  Manager.Undo(1);
  EXPECT_EQ(Fog->FogType(), PFog::ftConstant);
  EXPECT_FALSE(Form->RVLEdit_FogOffset->isEnabled());
  // The type and its undo: no notice at the edit, a quiet one at the undo.
  EXPECT_EQ(Host->Log, (TLog{"change Mist"}));
  // The same octaves again is still a step.
  Form->RVLSpinEdit_Octaves->SetValue(Fog->Octaves());
  Form->RVLSpinEdit_OctavesChanged();
  EXPECT_EQ(Manager.UndoCount(), 1);
}

TEST_F(FogAndRainbow, NumbersAreKeyedSteps) {
  auto *Form = Open<TRVLFogDialogForm>(new TRVLFogDialog, Fog);
  PFloatSequence *Sequence = AnimateParameter(Fog->Distance(), {{0, 5}, {20, 5}});
  Host->NameTrack(Fog->Distance(), "distance");
  Dialog->Reload();
  Host->Log.clear();
  TypeInto(Form->RVLEdit_Distance, QStringLiteral("12"));
  EXPECT_TRUE(Sequence->HasKey(10));
  EXPECT_EQ(Host->Log, (TLog{"change Mist redraw", "keycount Mist distance"}));
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Mist");
  PKey *Made = Sequence->GetKey(10);
  Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(10));
  Manager.Redo(1);
  EXPECT_EQ(Sequence->GetKey(10), Made);
  // A static number.
  TypeInto(Form->RVLEdit_TurbulenceY, QStringLiteral("0.5"));
  EXPECT_DOUBLE_EQ(Fog->Turbulence().Y().Value(-1), 0.5);
}

// With the typed value in place, a vector whose three components lie within 0.001 of zero takes
// 0.001 with the typed sign instead, as an ordinary step, and shows it.
TEST_F(FogAndRainbow, NearZeroVectorsTable) {
  EXPECT_EQ(TRVLFloatFieldsForm::NonZeroComponent(0, 0, 0), 0.001);
  EXPECT_EQ(TRVLFloatFieldsForm::NonZeroComponent(-0.0005, 0.0002, 0), -0.001);
  EXPECT_EQ(TRVLFloatFieldsForm::NonZeroComponent(0, 0.5, 0), 0.0);
  EXPECT_EQ(TRVLFloatFieldsForm::NonZeroComponent(0.3, 0, 0), 0.3);

  Bow->Direction().X().SetValue(0, -1);
  Bow->Direction().Z().SetValue(1, -1);
  auto *Form = Open<TRVLRainbowDialogForm>(new TRVLRainbowDialog, Bow);
  TypeInto(Form->RVLEdit_DirectionZ, QStringLiteral("0"));
  EXPECT_EQ(Manager.UndoCount(), 1);
  EXPECT_DOUBLE_EQ(Bow->Direction().Z().Value(10), 0.001);
  EXPECT_DOUBLE_EQ(Form->RVLEdit_DirectionZ->Value(), 0.001);
  TypeInto(Form->RVLEdit_DirectionZ, QStringLiteral("-0.0004"));
  EXPECT_DOUBLE_EQ(Bow->Direction().Z().Value(10), -0.001);
  EXPECT_EQ(Manager.UndoCount(), 2);
  Manager.Undo(2);
  EXPECT_DOUBLE_EQ(Bow->Direction().Z().Value(10), 1.0);
  // An arc angle beyond 180 is held by the field; the kernel's value is shown back.
  Form->RVLSpinEdit_ArcAngle->SetValue(500);
  Form->FloatFieldChanged(Form->RVLSpinEdit_ArcAngle);
  EXPECT_LE(Bow->ArcAngle().Value(10), 180.0);
  EXPECT_EQ(Form->RVLSpinEdit_ArcAngle->GetValue(), Bow->ArcAngle().Value(10));
}

} // namespace
} // namespace RVL
