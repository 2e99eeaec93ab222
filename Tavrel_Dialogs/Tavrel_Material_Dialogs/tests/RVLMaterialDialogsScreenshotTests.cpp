// A host window stacking the four kinds of material dialog form under Xvfb, saved into the folder
// named by TAVREL_SCREENSHOT_DIR for a person to look at; nothing is compared.

#include "RVLColorMapDialog.h"
#include "RVLFinishDialog.h"
#include "RVLPigmentMapDialog.h"
#include "RVLSlopeMapDialog.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"

#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace MaterialDialogsScreenshotTests {

using namespace MaterialDialogsTest;

QString MaterialScreenshotFolder() {
  // An unset variable and one set to nothing both give an empty string, and the test is skipped
  // for either.
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

TEST(Screenshot, MaterialDialogFormsStacked) {
  if (MaterialScreenshotFolder().isEmpty())
    GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  TestSupport::RegisterOpticalFactories();
  auto Colours = NewOptical<PColorMap>(idColorMap, "Sunset");
  Colours->Entries.Add(PColorMap::PColorMapEntry(0.1f, PColor(1, 0.5f, 0, 0, 0)));
  Colours->Entries.Add(PColorMap::PColorMapEntry(0.5f, PColor(0.8f, 0, 0.4f, 0.5f, 0.2f)));
  Colours->Entries.Add(PColorMap::PColorMapEntry(0.9f, PColor(0, 0, 0.3f, 0, 1)));
  auto Slopes = NewOptical<PSlopeMap>(idSlopeMap, "Ridges");
  Slopes->Entries.Add(PSlopeMap::PSlopeMapEntry(0, 0, 1));
  Slopes->Entries.Add(PSlopeMap::PSlopeMapEntry(0.5f, 1, 0));
  Slopes->Entries.Add(PSlopeMap::PSlopeMapEntry(1, 0, -1));
  auto Pigments = NewOptical<PPigmentMap>(idPigmentMap, "Marble");
  const std::pair<const char *, float> Entries[] = {
      {"Vein", 0.0f}, {"Stone", 0.45f}, {"Dust", 1.0f}};
  // SetPosition finds the entry by its pigment, so the pigment has to be in the map first.
  for (const auto &Entry : Entries) {
    PPigment *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, Entry.first);
    Pigments->AddPigment(Pigment);
    Pigments->SetPosition(Entry.second, Pigment);
  }
  auto Finish = NewOptical<PFinish>(idFinish, "Glossy");
  Finish->SetPhong(0.6f);

  // The opticals above are declared earlier and so outlive the host and the dialogs that show
  // them.
  THost Host;
  TRVLColorMapDialog ColorMapDialog;
  TRVLSlopeMapDialog SlopeMapDialog;
  TRVLPigmentMapDialog PigmentMapDialog;
  TRVLFinishDialog FinishDialog;
  // Row i here belongs to Captions[i], and the loop below runs to 4; a further dialog needs a
  // change in all three places.
  const std::pair<TRVLCustomOpticalDialog *, PPersistent *> Shown[] = {
      {&ColorMapDialog, Colours.get()},
      {&SlopeMapDialog, Slopes.get()},
      {&PigmentMapDialog, Pigments.get()},
      {&FinishDialog, Finish.get()}};
  const char *Captions[] = {"Color Map", "Slope Map", "Pigment Map", "Finish"};

  QWidget Window;
  Window.resize(420, 900);
  auto *Scroll = new QScrollArea(&Window);
  auto *Stack = new QWidget;
  auto *Layout = new QVBoxLayout(Stack);
  Layout->setSpacing(4);
  for (int i = 0; i < 4; ++i) {
    TRVLCustomOpticalDialog *Dialog = Shown[i].first;
    Dialog->Caption = Captions[i];
    Dialog->setObjectName(QString("RVLDialog%1").arg(i));
    Host.Bind(*Dialog);
    Dialog->SetEditionTarget(Shown[i].second);
    // The form is fetched once Bind has expanded the dialog and the target is set.
    TRVLCustomDialogForm *Form = Dialog->DialogForm();
    ASSERT_NE(Form, nullptr);
    // Fixing the present size as the minimum keeps the layout from squeezing a form; the stack
    // grows taller instead.
    Form->setMinimumSize(Form->size());
    Layout->addWidget(Form);
  }
  // The stack is handed over after its layout is filled, because a scroll area does not show a
  // widget whose layout is added later.
  Scroll->setWidget(Stack);
  Scroll->setGeometry(0, 0, 420, 900);
  Window.show();
  // Waits up to 30 seconds for the window to appear, and the events handled next let pending
  // layout and paint work finish before the picture is taken.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 30000));
  QCoreApplication::processEvents();
  // Grabbing the stack and not the window also takes in the forms that lie below the 900 visible
  // pixels.
  const QPixmap Picture = Stack->grab();
  QDir().mkpath(MaterialScreenshotFolder());
  // A picture that can't be written is a failure; its content is left to the viewer.
  EXPECT_TRUE(Picture.save(MaterialScreenshotFolder() + "/material-dialogs.png"));
  // The targets are cleared while the window still exists, since adding the forms to the layout
  // made them children of its stack.
  for (const auto &Pair : Shown)
    Pair.first->SetEditionTarget(nullptr);
}

} // namespace MaterialDialogsScreenshotTests
} // namespace RVL
