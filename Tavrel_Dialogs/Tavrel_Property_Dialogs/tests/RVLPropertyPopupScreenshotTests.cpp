// Each property popup shown under Xvfb and saved into the folder named by TAVREL_SCREENSHOT_DIR
// for a person to look at; nothing is compared.

#include "RVLPropertyDialogsTestSupport.h"

#include "RVLCommentDialog.h"
#include "RVLCommentDialogForm.h"
#include "RVLGlobalSettingsDialog.h"
#include "RVLGlobalSettingsDialogForm.h"
#include "RVLIkDialog.h"
#include "RVLIkDialogForm.h"
#include "RVLLightPhotonsDialog.h"
#include "RVLLightPhotonsDialogForm.h"
#include "RVLPhotonMapDialog.h"
#include "RVLPhotonMapDialogForm.h"
#include "RVLRadiosityDialog.h"
#include "RVLRadiosityDialogForm.h"
#include "RVLRenderSettingsDialog.h"
#include "RVLRenderSettingsDialogForm.h"
#include "RVLShapePhotonsDialog.h"
#include "RVLShapePhotonsDialogForm.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace {

using namespace PropertyDialogsTest;

// An unset variable and an empty one both come back as an empty string, which the test takes as a
// request to skip.
QString PopupScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

// Opens the popup on Property, waits until it is drawn and saves its picture as Name.png.
template <class TDialog, class TForm>
void ShootPopup(PPersistent *Property, const char *Name,
                const std::function<void(TForm &)> &Prepare = nullptr) {
  // Names the popup in any failure message, as the same checks run for all of them.
  SCOPED_TRACE(Name);
  TPopupHost<TDialog> Host;
  Host.template Open<TForm>(Property, [&](TForm &Form) {
    // The default argument makes an empty function, which tests false, so popups without
    // preparation skip this.
    if (Prepare)
      Prepare(Form);
    // Grabbing before the window is exposed could catch it half laid out; the 30 seconds are an
    // upper limit, not a fixed delay. Pending events are then handled so that late repaints are in
    // the picture.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form, 30000));
    QCoreApplication::processEvents();
    const QPixmap Picture = Form.grab();
    // save reports a missing or unwritable folder by returning false, which fails the test here.
    EXPECT_TRUE(Picture.save(PopupScreenshotFolder() + "/" + QString::fromLatin1(Name) + ".png"));
    // Ends the popup by cancelling, so that Open can return and the shared scene goes on to the
    // next popup.
    Form.reject();
  });
}

TEST(Screenshot, EachPropertyPopup) {
  if (PopupScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  // Creates missing parent folders too and is content with a folder that already exists.
  QDir().mkpath(PopupScreenshotFolder());
  TPopupScene Scene;
  // Sample content, so that the comment, photon map and IK popups have something to show.
  Scene.Comment->Strings() = {"// a ball of glass", "// lit from above"};
  Scene.PhotonMap->SetSaveToFileFlag(true);
  Scene.PhotonMap->SetSaveFileName("caustics.ph");
  Scene.Ik->SetConstrainedX(true);
  ShootPopup<TRVLPhotonMapDialog, TRVLPhotonMapDialogForm>(Scene.PhotonMap, "popup-photon-map");
  ShootPopup<TRVLRadiosityDialog, TRVLRadiosityDialogForm>(Scene.Radiosity, "popup-radiosity");
  ShootPopup<TRVLGlobalSettingsDialog, TRVLGlobalSettingsDialogForm>(Scene.GlobalSettings,
                                                                     "popup-global-settings");
  ShootPopup<TRVLLightPhotonsDialog, TRVLLightPhotonsDialogForm>(Scene.LightPhotons,
                                                                 "popup-light-photons");
  ShootPopup<TRVLShapePhotonsDialog, TRVLShapePhotonsDialogForm>(Scene.ShapePhotons,
                                                                 "popup-shape-photons");
  ShootPopup<TRVLIkDialog, TRVLIkDialogForm>(Scene.Ik, "popup-ik");
  ShootPopup<TRVLCommentDialog, TRVLCommentDialogForm>(Scene.Comment, "popup-comment");
  ShootPopup<TRVLRenderSettingsDialog, TRVLRenderSettingsDialogForm>(Scene.RenderSettings,
                                                                     "popup-render-settings");
  // Second picture of the same popup, turned to its Quick Render page at index 1 before the grab.
  ShootPopup<TRVLRenderSettingsDialog, TRVLRenderSettingsDialogForm>(
      Scene.RenderSettings, "popup-render-settings-quick",
      [](TRVLRenderSettingsDialogForm &Form) { Form.PageControl1->setCurrentIndex(1); });
}

} // namespace
} // namespace RVL
