// The "Camera" roll-up and its look-at handle, offscreen: drags as one undo step with the keys
// they make, a click that changes nothing, snapping, and the form's enabling and commands.

#include "RVLTransformDialogsTestSupport.h"

#include "RVLCameraDialog.h"
#include "RVLCameraDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"

#include "Tavrel3D_Controls/RVLNumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace RVL {
namespace {

using TransformTest::AnimateParameter;
using TransformTest::SameBits;
using TransformTest::TLog;
using TransformTest::TRecordingHost;

struct TCameraDialogProbe : TRVLCameraDialog {
  using TRVLCameraDialog::HandlePosition;
};

class CameraDialog : public ::testing::Test {
protected:
  CameraDialog() {
    SceneFileTest::InstallFactories();
    Session = std::make_unique<PSession>();
    Session->Scene()->SetFrameCount(30);
    Cam = SceneFileTest::AddTopLevel(*Session->Scene(),
                                     SceneFileTest::CreateModel<PCamera>(idCamera, "Cam"));
    Dialog = std::make_unique<TCameraDialogProbe>();
    Host = std::make_unique<TRecordingHost>(*Dialog);
    Host->Frame = 10;
    Dialog->UndoRedoManager = &Manager;
    Dialog->SetExpanded(true);
    Dialog->SetEditionTarget(Cam);
    Form = static_cast<TRVLCameraDialogForm *>(Dialog->DialogForm());
  }
  ~CameraDialog() noexcept override {
    Dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Manager.Locked = false;
    Manager.Clear();
  }
  void Drag(const std::vector<Vector3D> &Steps) {
    Dialog->Select(0);
    Dialog->DoOnStartMouseEdition(Host->Frame);
    for (const Vector3D &D : Steps)
      Dialog->DoOnMouseEdition(static_cast<float>(D[0]), static_cast<float>(D[1]),
                               static_cast<float>(D[2]), Host->Frame);
    Dialog->DoOnFinishMouseEdition();
  }
  Vector3D LookAt() const {
    return Vector3D(Cam->LookAt().X().Value(10), Cam->LookAt().Y().Value(10),
                    Cam->LookAt().Z().Value(10));
  }
  static void Type(TRVLEdit *Edit, const QString &Text) {
    Edit->setText(Text);
    Edit->ValidateInput();
  }

  std::unique_ptr<PSession> Session;
  PCamera *Cam;
  struct TLockableManager : TRVLUndoRedoManager {
    bool GetLocked() const override { return Locked || TRVLUndoRedoManager::GetLocked(); }
    bool Locked = false;
  } Manager;
  std::unique_ptr<TCameraDialogProbe> Dialog;
  std::unique_ptr<TRecordingHost> Host;
  TRVLCameraDialogForm *Form = nullptr;
};

// The handle sits on the look-at point, drawn in the camera's frame (origin at its location).
TEST_F(CameraDialog, HandleIsTheLookAtPointRelativeToTheLocation) {
  Cam->Transform().Translation().X()->SetValue(1, -1);
  Cam->Transform().Translation().Y()->SetValue(0, -1);
  Cam->Transform().Translation().Z()->SetValue(-10, -1);
  Cam->LookAt().X().SetValue(4, -1);
  Cam->LookAt().Y().SetValue(2, -1);
  const Vector3D P = Dialog->HandlePosition(*Cam, 0, 10);
  EXPECT_EQ(P, Vector3D(3, 2, 10));
  EXPECT_EQ(Dialog->GetInnerControlsCount(), 1);
  EXPECT_THROW(Dialog->Select(1), std::exception);
  // Without a selected handle a drag is a programming error.
  EXPECT_THROW(Dialog->DoOnStartMouseEdition(10), std::exception);
}

// Animated components without a key at the frame: the start keys them, the first step tells the
// host that keys were added, later steps that values changed; undo takes the keys out, redo puts
// the same key objects back. A press and release without a move leaves nothing.
TEST_F(CameraDialog, DragIsOneStepWithItsKeys) {
  PFloatSequence *Sequences[3] = {AnimateParameter(Cam->LookAt().X(), {{0, 1}, {20, 1}}),
                                  AnimateParameter(Cam->LookAt().Y(), {{0, 2}, {20, 2}}),
                                  AnimateParameter(Cam->LookAt().Z(), {{0, 3}, {20, 3}})};
  Drag({});
  EXPECT_EQ(Manager.UndoCount(), 0);
  for (PFloatSequence *S : Sequences)
    EXPECT_FALSE(S->HasKey(10));
  EXPECT_TRUE(Host->Log.empty());

  Drag({Vector3D(1, 0, 0), Vector3D(2, 0.5, -1)});
  EXPECT_EQ(LookAt(), Vector3D(3, 2.5, 2));
  EXPECT_EQ(Host->Log,
            (TLog{"change Cam redraw", "keycount Cam null", "change Cam redraw", "key Cam null"}));
  ASSERT_EQ(Manager.UndoCount(), 1);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit object Cam");
  PKey *Made[3];
  for (int I = 0; I < 3; ++I) {
    ASSERT_TRUE(Sequences[I]->HasKey(10));
    Made[I] = Sequences[I]->GetKey(10);
  }
  Manager.Undo(1);
  EXPECT_EQ(LookAt(), Vector3D(1, 2, 3));
  for (PFloatSequence *S : Sequences)
    EXPECT_FALSE(S->HasKey(10));
  Manager.Redo(1);
  for (int I = 0; I < 3; ++I)
    EXPECT_EQ(Sequences[I]->GetKey(10), Made[I]);
  EXPECT_EQ(LookAt(), Vector3D(3, 2.5, 2));
  EXPECT_EQ(Dialog->LookAtCommand(), nullptr);
}

// Values keep their full width: a click changes nothing, and undo restores the exact start.
TEST_F(CameraDialog, ClickAndUndoKeepFullWidth) {
  Cam->LookAt().X().SetValue(0.1, -1);
  Drag({});
  EXPECT_TRUE(SameBits(Cam->LookAt().X().Value(10), 0.1));
  Drag({Vector3D(0.25, 0, 0)});
  Manager.Undo(1);
  EXPECT_TRUE(SameBits(Cam->LookAt().X().Value(10), 0.1));
  // A snapper quantizes the moved value as a single control point.
  Dialog->OnRequestSnapQuantize = [](TRVLCustomSnapper::PSnapType Type, double &Value,
                                     double Offset) {
    EXPECT_EQ(Type, TRVLCustomSnapper::stSingleVectorControlPoint);
    Value = std::round(Value + Offset);
  };
  Drag({Vector3D(1.3, 0, 0)});
  EXPECT_EQ(Cam->LookAt().X().Value(10), 1.0);
}

// The projection decides which of fovx and horizontal range are enabled, through the choice and
// its undo; the focal blur switch enables its fourteen controls unless the camera is locked.
TEST_F(CameraDialog, FormEnablingFollowsTypeAndFocalBlur) {
  EXPECT_EQ(Form->ComboBox_CameraType->currentIndex(), 0);
  EXPECT_TRUE(Form->RVLSpinEdit_Fovx->isEnabled());
  EXPECT_FALSE(Form->RVLEdit_HorizontalRange->isEnabled());
  Form->ComboBox_CameraType->setCurrentIndex(1);
  Form->SettingChanged(1);
  EXPECT_EQ(Cam->CameraType(), PCamera::ctOrthogonal);
  EXPECT_FALSE(Form->RVLSpinEdit_Fovx->isEnabled());
  EXPECT_FALSE(Form->RVLParameterLabel_Fovx->isEnabled());
  EXPECT_TRUE(Form->RVLEdit_HorizontalRange->isEnabled());
  Manager.Undo(1);
  EXPECT_EQ(Cam->CameraType(), PCamera::ctPerspective);
  EXPECT_TRUE(Form->RVLSpinEdit_Fovx->isEnabled());
  EXPECT_FALSE(Form->RVLParameterLabel_HorizontalRange->isEnabled());

  QWidget *Group[] = {Form->RVLSpinEdit_Aperture,   Form->RVLSpinEdit_Samples,
                      Form->RVLSpinEdit_Confidence, Form->RVLSpinEdit_Variance,
                      Form->RVLEdit_FocalPointX,    Form->RVLParameterLabel_FocalPointZ};
  for (QWidget *W : Group)
    EXPECT_FALSE(W->isEnabled());
  Form->CheckBox_FocalBlur->click();
  EXPECT_TRUE(Cam->UseFocalBlur());
  for (QWidget *W : Group)
    EXPECT_TRUE(W->isEnabled());
  Host->Locked = true;
  Dialog->Reload();
  for (QWidget *W : Group)
    EXPECT_FALSE(W->isEnabled());
}

// Each spin shows its whole number: a variance of 1/128 in six decimals is "0.007813", not its
// tail.
TEST_F(CameraDialog, SpinsShowTheirWholeNumbers) {
  Cam->SetVariance(1.0f / 128.0f);
  Cam->SetConfidence(0.999f);
  Dialog->Reload();
  struct TCase {
    TRVLSpinEdit *Spin;
    double Value; // the value with the most digits the spin shows, or NAN for the loaded one
  };
  const TCase Cases[] = {
      {Form->RVLSpinEdit_Variance, NAN},         {Form->RVLSpinEdit_Confidence, NAN},
      {Form->RVLSpinEdit_RollAngle, -99999.999}, {Form->RVLSpinEdit_AspectRatio, 99.999},
      {Form->RVLSpinEdit_Fovx, 178.999},         {Form->RVLSpinEdit_Aperture, 99.999},
      {Form->RVLSpinEdit_Samples, 9999}};
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Spin->objectName().toStdString());
    if (!std::isnan(Case.Value))
      Case.Spin->SetValue(Case.Value);
    QLineEdit *Edit = Case.Spin->EditPart();
    QStyleOptionFrame Option;
    Option.initFrom(Edit);
    Option.rect = Edit->rect();
    Option.lineWidth = Edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, Edit);
    const QRect Contents =
        Edit->style()->subElementRect(QStyle::SE_LineEditContents, &Option, Edit);
    // A line edit keeps 2 pixels of margin on each side of its text.
    EXPECT_LE(Edit->fontMetrics().horizontalAdvance(Edit->text()), Contents.width() - 4)
        << Edit->text().toStdString();
    EXPECT_LE(Case.Spin->x() + Case.Spin->width(), Form->width());
  }
  EXPECT_EQ(Form->RVLSpinEdit_Variance->EditPart()->text(), QStringLiteral("0.007813"));
}

// Plain settings: one step each, redrawn on undo only where the picture changes; a sky component
// change of any size is one step.
TEST_F(CameraDialog, SettingsAndSkyAreSteps) {
  Form->RVLSpinEdit_Samples->SetValue(7);
  Form->SettingChanged(5);
  EXPECT_EQ(Cam->Samples(), 7);
  Form->RVLSpinEdit_AspectRatio->SetValue(2);
  Form->SettingChanged(0);
  Form->RVLSpinEdit_Confidence->SetValue(0.5);
  Form->SettingChanged(3);
  EXPECT_EQ(Manager.UndoCount(), 3);
  EXPECT_EQ(Manager.GetDescription(0), "Undo Edit Object Cam");
  Host->Log.clear();
  Manager.Undo(2);
  EXPECT_EQ(Host->Log, (TLog{"change Cam", "change Cam redraw"}));

  Host->Log.clear();
  const float SkyY = Cam->SkyY();
  Type(Form->RVLEdit_SkyY, QString::number(SkyY + 0.0005, 'f', 4));
  EXPECT_NE(Cam->SkyY(), SkyY);
  EXPECT_EQ(Manager.UndoCount(), 2);
  EXPECT_EQ(Host->Log, (TLog{"change Cam redraw"}));
  Manager.Undo(1);
  EXPECT_EQ(Cam->SkyY(), SkyY);
  // An unchanged component is no step.
  Type(Form->RVLEdit_SkyY, QString::number(Cam->SkyY()));
  EXPECT_EQ(Manager.UndoCount(), 1);
}

// A typed look_at.x on an animated look-at makes a key at the frame; undo takes it out.
TEST_F(CameraDialog, TypedAnimatedNumberMakesAKey) {
  PFloatSequence *Sequence = AnimateParameter(Cam->LookAt().X(), {{0, 1}, {20, 1}});
  Host->NameTrack(Cam->LookAt().X(), "look_at.x");
  Dialog->Reload();
  EXPECT_EQ(Form->RVLParameterLabel_LookAtX->State(), tsSequence);
  Type(Form->RVLEdit_LookAtX, QStringLiteral("5"));
  EXPECT_TRUE(Sequence->HasKey(10));
  EXPECT_EQ(Form->RVLParameterLabel_LookAtX->State(), tsKey);
  EXPECT_EQ(Host->Log, (TLog{"change Cam redraw", "keycount Cam look_at.x"}));
  Manager.Undo(1);
  EXPECT_FALSE(Sequence->HasKey(10));
  EXPECT_EQ(Form->RVLParameterLabel_LookAtX->State(), tsSequence);
}

} // namespace
} // namespace RVL
