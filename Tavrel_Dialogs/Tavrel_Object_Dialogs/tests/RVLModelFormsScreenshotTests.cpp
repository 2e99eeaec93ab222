// Under Xvfb: the model colour form of a CSG object on a layer, and the offsets form of a
// reference array on its "Scale" page, saved into the folder named by TAVREL_SCREENSHOT_DIR for
// a person to look at.

#include "RVLTransformDialogsTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include "RVLModelColorDialog.h"
#include "RVLReferenceArrayOffsetsDialog.h"
#include "RVLReferenceArrayOffsetsDialogForm.h"

#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace RVL {
namespace {

QString ModelFormsScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

// Shows a dialog's form as a window of its own and saves its picture under Name.
void SaveModelFormPicture(TRVLCustomDialog &Dialog, const char *Name) {
  TRVLCustomDialogForm *Form = Dialog.DialogForm();
  ASSERT_NE(Form, nullptr);
  Form->setParent(nullptr);
  Form->move(100, 100);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form, TestSupport::GenerousMilliseconds));
  // The grab paints the form afresh: what the show queued (layouts) is done first.
  ASSERT_TRUE(TestSupport::HandleQueued());
  QDir().mkpath(ModelFormsScreenshotFolder());
  EXPECT_TRUE(Form->grab().save(ModelFormsScreenshotFolder() + "/" + Name));
}

TEST(Screenshot, ModelColorAndOffsetsForms) {
  if (ModelFormsScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  SceneFileTest::InstallFactories();
  auto Session = std::make_unique<PSession>();
  PScene &Scene = *Session->Scene();
  auto *Csg = SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PCSG>(idCSG, "Group"));
  Csg->SetLayer(Scene.LayersManager()[0]);
  Csg->ModelColor().SetRed(0.2f);
  Csg->ModelColor().SetGreen(0.6f);
  Csg->ModelColor().SetBlue(0.9f);
  auto *Array = SceneFileTest::AddTopLevel(
      Scene, SceneFileTest::CreateModel<PReferenceArray>(idReferenceArray, "Row"));

  {
    TRVLModelColorDialog Dialog;
    Dialog.Caption = QStringLiteral("Model Color, Layer and Flags");
    Dialog.SetExpanded(true);
    Dialog.SetEditionTarget(Csg);
    SaveModelFormPicture(Dialog, "model-color-form.png");
    Dialog.SetEditionTarget(nullptr);
  }
  {
    TRVLReferenceArrayOffsetsDialog Dialog;
    Dialog.Caption = QStringLiteral("Offsets");
    Dialog.FActivePageIndex = 2;
    Dialog.SetExpanded(true);
    Dialog.SetEditionTarget(Array);
    auto *Form = static_cast<TRVLReferenceArrayOffsetsDialogForm *>(Dialog.DialogForm());
    EXPECT_EQ(Form->PageControl_Offsets->currentIndex(), 2);
    SaveModelFormPicture(Dialog, "reference-array-offsets-form.png");
    Dialog.SetEditionTarget(nullptr);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace RVL
