/*
 * Checks what the start-up leaves behind: the splash texts, the kernel's factories and the first
 * session with its tree. Shell() runs the start-up on its first call and keeps the result for the
 * process, so tests that need the main window or the registered factories call it first. The
 * splash tests make a splash of their own and leave the recorded texts alone.
 */
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLKernelFactories.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace RVL {
namespace {

using TestSupport::Shell;

// The start-up's statuses in order, one detail line per registered class between the first two,
// and no detail line after them.
TEST(Startup, SplashShowsTheStepsInOrderWithOneDetailPerFactory) {
  // Recorded once while the shell was built; the two blanks that mark a detail were put there by
  // the recorder in Shell(), not by the splash.
  const std::vector<QString> &Texts = Shell().SplashTexts;
  std::vector<QString> Statuses;
  int Details = 0;
  for (const QString &Text : Texts)
    if (Text.startsWith(QStringLiteral("  ")))
      ++Details;
    else
      Statuses.push_back(Text);
  EXPECT_EQ((std::vector<QString>{"Creating Application Enviroment", "Creating Factories",
                                  "Loading Plugins", "Initiating Session", "Done"}),
            Statuses);
  // Exact on purpose: registering one more class with a detail line, or one fewer, changes this
  // number.
  EXPECT_EQ(87, Details);
  // Keeps the indexes 2 and 3 in range. Two statuses come first, so the first detail is at 2.
  ASSERT_GE(Texts.size(), 4u);
  EXPECT_EQ(QStringLiteral("  Initiating Scene Factory"), Texts[2]);
  EXPECT_EQ(QStringLiteral("  Initiating Camera Factory"), Texts[3]);
  const auto Loading = std::find(Texts.begin(), Texts.end(), QStringLiteral("Loading Plugins"));
  ASSERT_NE(Texts.end(), Loading);
  // Stepping back is valid because the search succeeded and other texts stand before the one
  // found.
  EXPECT_EQ(QStringLiteral("  Initiating Tracks Factory"), *(Loading - 1));
  EXPECT_TRUE(std::all_of(Loading, Texts.end(),
                          [](const QString &Text) { return !Text.startsWith("  "); }));
}

TEST(Startup, SplashIsABorderlessFixedWindowWhoseCloseOnlyHides) {
  TForm_Splash Splash;
  EXPECT_EQ(QSize(480, 270), Splash.size());
  EXPECT_TRUE(Splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(Splash.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(QStringLiteral("Creating Application Enviroment"),
            Splash.Label_MajorDescription->text());
  EXPECT_EQ(QStringLiteral("Creating Factories"), Splash.Label_MinorDescription->text());
  EXPECT_TRUE(Splash.FactoriesPending);
  Splash.show();
  // Qt's close() returns false when the window refuses the close event, yet the splash must be
  // hidden afterwards.
  EXPECT_FALSE(Splash.close());
  EXPECT_FALSE(Splash.isVisible());
}

TEST(Startup, ASecondRegistrationWithTheSameSplashDoesNothing) {
  Shell();
  TForm_Splash Splash;
  // Marks this splash as one whose registration is done, which makes the call below return without
  // a text or a new factory.
  Splash.FactoriesPending = false;
  std::vector<QString> Texts;
  Splash.OnStatusShown = [&Texts](const QString &Text, bool) { Texts.push_back(Text); };
  const int Models = [] {
    std::vector<PModelFactory *> Factories;
    PFactories::Factories().ModelFactories().LoadFactories(Factories);
    return static_cast<int>(Factories.size());
  }();
  EXPECT_NO_THROW(RegisterKernelFactories(&Splash));
  EXPECT_TRUE(Texts.empty());
  std::vector<PModelFactory *> Factories;
  PFactories::Factories().ModelFactories().LoadFactories(Factories);
  EXPECT_EQ(Models, static_cast<int>(Factories.size()));
}

TEST(Startup, TheFirstSessionHoldsTheNamedSceneAndTheTreeShowsIt) {
  Shell();
  ASSERT_NE(nullptr, Form_Main->Scene());
  EXPECT_EQ("Scene", Form_Main->Scene()->Name());
  EXPECT_TRUE(Form_Main->Scene()->Interface().Expanded());
  EXPECT_EQ(QStringLiteral("Tavrel3D 1.0 - untitled.rvl"), Form_Main->windowTitle());
  EXPECT_TRUE(Form_Main->File.AutoNamed);
  EXPECT_FALSE(Form_Main->File.Modified);
  const QAbstractItemModel *Tree = Form_Main->VirtualDrawTree_Main->model();
  ASSERT_EQ(1, Tree->rowCount());
  EXPECT_EQ(QStringLiteral("Scene"), Tree->index(0, 0).data().toString());
  // A session exists since the start-up, and a second one is refused with an exception.
  EXPECT_THROW(Form_Main->CreateSession(), EAssertionFailed);
}

} // namespace
} // namespace RVL
