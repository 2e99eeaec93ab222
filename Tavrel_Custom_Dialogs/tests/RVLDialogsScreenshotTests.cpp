// The roll-up pane and the labels under Xvfb, saved into the folder named by
// TAVREL_SCREENSHOT_DIR for a person to look at; nothing is compared.
#include "RVLDialogsTestSupport.h"

#include "Tavrel3D_Controls/Tavrel3DControls.h"
#include "Tavrel3D_Controls/tests/RVLControlsTestSupport.h"
#include "Tavrel_Custom_Dialogs/RVLAboutBoxForm.h"
#include "Tavrel_Custom_Dialogs/RVLProgressReportForm.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

namespace RVL {
namespace {

using namespace DialogsTest;

// The variable is read afresh on each call. Unset, it gives a null QString, which isEmpty()
// reports just like a variable set to nothing, so both cases skip the tests.
QString ScreenshotFolder() {
  const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
  return Folder != nullptr ? QString::fromLocal8Bit(Folder) : QString();
}

class Screenshot : public testing::Test {
protected:
  // A skip raised in SetUp() keeps the test body from running, so without a folder no window is
  // opened and the run does not fail.
  void SetUp() override {
    if (ScreenshotFolder().isEmpty())
      GTEST_SKIP() << "TAVREL_SCREENSHOT_DIR is not set";
  }
};

TEST_F(Screenshot, RollUpPaneAndLabels) {
  // Declared first so that it is destroyed last: a TTestForm holds a reference to it and writes to
  // it from its destructor.
  TLog Log;
  QWidget Window;
  Window.resize(460, 360);
  auto *Layout = new QHBoxLayout(&Window);

  // The pane: the manager's bars over the scroll area that holds the stacked forms.
  auto *Pane = new QWidget;
  Pane->setFixedWidth(230);
  auto *PaneLayout = new QVBoxLayout(Pane);
  PaneLayout->setContentsMargins(0, 0, 0, 0);
  PaneLayout->setSpacing(2);
  auto *Manager = new TRVLDialogsManager;
  Manager->SetOnColor(Qt::gray);
  PaneLayout->addWidget(Manager);
  auto *Scroll = new QScrollArea;
  auto *Panel_Dialogs = new QWidget;
  // The width fits the 230-pixel pane. The height starts at zero and is left to the manager, which
  // UpdateDialogs() is expected to bring to 180; without setWidgetResizable() the scroll area
  // keeps the panel's own size.
  Panel_Dialogs->resize(210, 0);
  Scroll->setWidget(Panel_Dialogs);
  PaneLayout->addWidget(Scroll, 1);
  Layout->addWidget(Pane);

  // Each label kind.
  auto *Labels = new QWidget;
  auto *LabelsLayout = new QVBoxLayout(Labels);
  const struct {
    const char *Caption;
    TRVLParameterLabelState State;
  } States[] = {{"Not animated", tsClear}, {"Animated", tsSequence}, {"Key here", tsKey}};
  for (const auto &S : States) {
    auto *Label = new TRVLParameterLabel;
    Label->setText(S.Caption);
    Label->SetCheckLabelState(S.State);
    LabelsLayout->addWidget(Label);
  }
  auto *Images = new TRVLImageList(QSize(16, 16), &Window);
  QPixmap Swatch(16, 16);
  Swatch.fill(QColor(200, 60, 40));
  Images->Images << QIcon(Swatch);
  auto *Pictured = new TRVLPicturedLabel;
  Pictured->setText("Pigment");
  Pictured->SetImageList(Images);
  Pictured->SetImageIndex(0);
  LabelsLayout->addWidget(Pictured);
  auto *Color = new TRVLColorPanel;
  Color->setFixedSize(60, 20);
  Color->SetColor(QColor(40, 120, 200));
  LabelsLayout->addWidget(Color);
  auto *Status = new TRVLStatusBar;
  Status->addPermanentWidget(new QLineEdit("on the status bar"));
  LabelsLayout->addStretch(1);
  LabelsLayout->addWidget(Status);
  Layout->addWidget(Labels, 1);

  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window, 30000));
  ProcessEvents();
  Manager->SetDialogsParent(Panel_Dialogs);

  // Six dialogs: two rows of bars; three of them expanded, the middle one on a locked item.
  std::vector<std::unique_ptr<TTestDialog>> Dialogs;
  std::vector<TRVLCustomDialog *> InUse;
  const char *Captions[] = {"Sphere", "Transform", "Model colour", "Texture", "Photons", "Comment"};
  const int Heights[] = {60, 70, 50, 40, 40, 40};
  for (int i = 0; i < 6; ++i) {
    Dialogs.push_back(std::make_unique<TTestDialog>(Captions[i], Log, Heights[i]));
    Dialogs.back()->SetDialogsManager(Manager);
    // Only indices 0 to 2 are expanded, so the panel's height should be 60 + 70 + 50 = 180; the
    // three forms of height 40 add nothing.
    Dialogs.back()->SetExpanded(i < 3);
    InUse.push_back(Dialogs.back().get());
  }
  PFloatParameter Target("T", PParameter::PInterface::pkShape);
  // The callback has to be in place before UpdateDialogs() hands out the target, since the form's
  // lock is checked just after.
  Dialogs[1]->OnGetLocked = [](TRVLCustomDialog *, PPersistent *, bool &Locked) { Locked = true; };
  Manager->UpdateDialogs(InUse, &Target);
  ProcessEvents();
  EXPECT_EQ(Manager->CaptionRectangles().back().y(), 16); // a second row
  EXPECT_EQ(Panel_Dialogs->height(), 180);
  EXPECT_TRUE(Dialogs[1]->Form()->GetLocked());

  const QPixmap Picture = Window.grab();
  ASSERT_FALSE(Picture.isNull());
  const QString Path = ScreenshotFolder() + "/dialogs-roll-up-pane.png";
  EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
  // The order matters: the manager first lets go of the dialogs, then they are destroyed, and only
  // then are the forms released with deleteLater() freed, while Log still exists. InUse holds
  // plain pointers that dangle after the clear.
  Manager->UpdateDialogs({}, nullptr);
  Dialogs.clear();
  FlushDeletes();
}

// ASSERT_FALSE needs a void function and returns only from here, so on a null picture the calling
// test carries on, though marked as failed.
void Save(QWidget &Window, const char *Name) {
  const QPixmap Picture = Window.grab();
  ASSERT_FALSE(Picture.isNull());
  const QString Path = ScreenshotFolder() + "/" + Name;
  EXPECT_TRUE(Picture.save(Path, "PNG")) << Path.toStdString();
}

// The about box with its credits playing over the picture, and without.
TEST_F(Screenshot, AboutBoxWithItsCredits) {
  TRVLAboutBoxForm Form(nullptr);
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, 30000));
  ProcessEvents();
  Save(Form, "about-box.png");
  Form.ShowCredits();
  ProcessEvents();
  Save(Form, "about-box-credits.png");
  Form.hide();
}

// A box whose evaluation takes a few reported steps.
class TSlowBox : public PBox {
public:
  TSlowBox() : PBox(TestDoubles::ModelInfo()) { SetName("Crate"); }
  void Evaluate(PProgressReporter &Reporter, int) override {
    // Five steps are announced and five reported, so that the bar passes through values short of
    // the end; the int argument plays no part.
    Reporter.SetCount(5);
    Reporter.SetDescription("Evaluating Crate");
    for (int Step = 0; Step < 5; ++Step)
      Reporter.IncrementDoneAndNotifyProgress();
  }
};

// The evaluation window in the middle of a run.
TEST_F(Screenshot, EvaluationWindowDuringARun) {
  TSlowBox Box;
  TRVLProgressReportForm Form(nullptr, 0, &Box);
  bool Saved = false;
  QObject::connect(Form.ProgressBar1, &QProgressBar::valueChanged, &Form, [&](int Value) {
    if (Value != 2 || Saved)
      return;
    // Set before the wait, because qWaitForWindowExposed() processes events and a further
    // valueChanged could enter this handler again; the flag then turns it away.
    Saved = true;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form, 30000));
    Save(Form, "evaluation-window.png");
  });
  EXPECT_EQ(Form.exec(), 1);
  // Without this check a run whose bar never showed 2 would save no picture and still pass.
  EXPECT_TRUE(Saved);
}

} // namespace
} // namespace RVL
