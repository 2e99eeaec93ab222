// The modifier dialogs' forms stacked in a host window and the collection preview's grid, under
// Xvfb, saved into the folder named by TAVREL_SCREENSHOT_DIR for a person to look at; nothing is
// compared.

#include "RVLModifierDialogs.h"
#include "RVLPreviewableCollectionDialogForm.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace ModifierDialogsScreenshotTests {

using namespace MaterialDialogsTest;

// Renders dialog forms offscreen and writes them as PNG files for viewing, and does nothing but
// skip when no output folder is given. An unset variable and an empty one both give an empty
// string here, so either one skips a test. Both tests take the same path: register the factories,
// create dialogs by name, bind them to a host double, give them an edition target, show the
// window, wait for exposure, then grab and save. The target is set before the grab so that the
// form has something to show, and is cleared at the end while the edited objects still exist.
QString ModifierScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

TEST(Screenshot, ModifierDialogFormsStacked) {
  if (ModifierScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TestSupport::RegisterOpticalFactories();
  // Each dialog name is paired with the id of the optical it edits, so a new dialog needs both in
  // one row.
  const std::pair<const char *, std::uint32_t> Kinds[] = {
      {"RVLReflectionDialog", idReflection},
      {"RVLIridescenceDialog", idIridescence},
      {"RVLInteriorDialog", idInterior},
      {"RVLScatteringDialog", idScattering},
      {"RVLMediaDialog", idMedia},
      {"RVLTurbulenceDialog", idTurbulence},
      {"RVLWarpTurbulenceDialog", idWarpTurbulence},
      {"RVLWarpBlackHoleDialog", idWarpBlackHole},
      {"RVLWarpMappingDialog", idWarpMapping},
      {"RVLWarpRepeatDialog", idWarpRepeat},
      {"RVLPatternTransformDialog", idPatternTransform},
      {"RVLWaveModifierDialog", idWaveModifier},
      {"RVLNormalModifierDialog", idNormalModifier},
      {"RVLQuickColorDialog", idQuickColor}};
  // Locals are destroyed in reverse order, so the dialogs go before the opticals they edit and
  // before the host they are bound to.
  THost Host;
  std::vector<std::unique_ptr<POptical>> Opticals;
  std::vector<std::unique_ptr<TRVLCustomOpticalDialog>> Dialogs;
  QWidget Window;
  Window.resize(420, 1000);
  auto *Scroll = new QScrollArea(&Window);
  auto *Stack = new QWidget;
  auto *Layout = new QVBoxLayout(Stack);
  Layout->setSpacing(4);
  for (const auto &Kind : Kinds) {
    Opticals.emplace_back(TestSupport::CreateOptical<PCustomOpticalAttribute>(Kind.second));
    Dialogs.emplace_back(CreateModifierDialog(Kind.first, nullptr));
    TRVLCustomOpticalDialog *Dialog = Dialogs.back().get();
    ASSERT_NE(Dialog, nullptr) << Kind.first;
    Dialog->setObjectName(Kind.first);
    Host.Bind(*Dialog);
    Dialog->SetEditionTarget(Opticals.back().get());
    TRVLCustomDialogForm *Form = Dialog->DialogForm();
    ASSERT_NE(Form, nullptr) << Kind.first;
    // The current size becomes the minimum, so the layout cannot squeeze the form when it stacks
    // it.
    Form->setMinimumSize(Form->size());
    Layout->addWidget(Form);
  }
  // The stack is handed over only once its layout is filled, because a scroll area that does not
  // resize its widget takes the size from the layout's hint at this point.
  Scroll->setWidget(Stack);
  Scroll->setGeometry(0, 0, 420, 1000);
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 30000));
  QCoreApplication::processEvents();
  // Grabbing the stack rather than the window also captures the forms scrolled out of the
  // 1000-pixel view.
  const QPixmap Picture = Stack->grab();
  QDir().mkpath(ModifierScreenshotFolder());
  EXPECT_TRUE(Picture.save(ModifierScreenshotFolder() + "/modifier-dialogs.png"));
  for (auto &Dialog : Dialogs)
    Dialog->SetEditionTarget(nullptr);
}

TEST(Screenshot, CollectionPreviewGrid) {
  if (ModifierScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TestSupport::RegisterOpticalFactories();
  PFactories &Registry = PFactories::Factories();
  // An exception from the lookup is taken to mean that no scene factory is registered; one
  // registered earlier in the same process is kept.
  try {
    Registry.SceneFactory();
  } catch (const PException &) {
    PSceneInterfaceInfoInitStruct Init;
    Init.Attributes = PAttributesInterfaceInfo::StandardInit();
    Init.Object.DefaultName = "Scene";
    Init.Object.Caption = "Scene";
    Registry.RegisterSceneFactory(new PSceneFactory(Init));
  }
  PSession Session;
  PTextureCollection &Textures = Session.Scene()->Attributes.Textures;
  // Only the first of the three textures gets a thumbnail below, so the grid shows filled and
  // unfilled entries together.
  for (const char *Name : {"Brass", "Oak", "Slate"})
    Textures.Add(TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, Name));
  QImage Rendered(240, 180, QImage::Format_BGR888);
  {
    // The inner scope ends the painter before the image is read. The fill covers all 240 x 180
    // pixels, which a new QImage leaves uninitialised.
    QPainter Canvas(&Rendered);
    QLinearGradient Sweep(0, 0, 240, 180);
    Sweep.setColorAt(0, QColor(240, 200, 60));
    Sweep.setColorAt(1, QColor(90, 50, 10));
    Canvas.fillRect(Rendered.rect(), Sweep);
  }
  CopyImageToThumbnailBuffer(Rendered, Textures[0]->Interface().Thumbnail());

  THost Host;
  std::unique_ptr<TRVLCustomOpticalDialog> Dialog(
      CreateModifierDialog("RVLPreviewableCollectionDialog", nullptr));
  ASSERT_NE(Dialog, nullptr);
  Dialog->setObjectName("RVLPreviewableCollectionDialog");
  Host.Bind(*Dialog);
  Dialog->SetEditionTarget(&Textures);
  // The cast is unchecked, so the form class must match the dialog name passed to
  // CreateModifierDialog.
  auto *Form = static_cast<TRVLPreviewableCollectionDialogForm *>(Dialog->DialogForm());
  Form->resize(420, 560);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form, 30000));
  Form->VirtualDrawTree_Thumbs->setCurrentIndex(Form->VirtualDrawTree_Thumbs->model()->index(0, 0));
  QCoreApplication::processEvents();
  QDir().mkpath(ModifierScreenshotFolder());
  EXPECT_TRUE(Form->grab().save(ModifierScreenshotFolder() + "/collection-preview.png"));
  Dialog->SetEditionTarget(nullptr);
}

} // namespace ModifierDialogsScreenshotTests
} // namespace RVL
