// The export progress window: the per-frame names, the clamps of its range and sizes, the
// export run from its modal showing, and Stop, closing and a file that cannot be written.
#include "Tavrel_Shared_Units/Form_ExportProgress.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Reads the whole file in binary mode, so the comparison is byte for byte. A file that cannot be
// opened gives an empty string, which then fails the caller's comparison.
std::string ExportProgressRead(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

TEST(ExportProgressWindow, FrameNamesCarryAtLeastFourDigits) {
  // Four digits is a minimum and not a fixed width: 7 becomes 0007, while 12345 keeps its five
  // digits. The number goes before the last dot only, so "a.b.pov" gives "a.b0001.pov", and a name
  // without an extension gains ".pov".
  const struct {
    const char *Script;
    int Frame;
    const char *Name;
  } Cases[] = {{"ball.pov", 7, "ball0007.pov"},      {"ball.pov", 0, "ball0000.pov"},
               {"ball.pov", 998, "ball0998.pov"},    {"ball.pov", 1000, "ball1000.pov"},
               {"ball.pov", 12345, "ball12345.pov"}, {"a.b.pov", 1, "a.b0001.pov"},
               {"plain", 12, "plain0012.pov"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(TForm_ExportProgress::FrameScriptName(Case.Script, Case.Frame), Case.Name);
  }
}

TEST(ExportProgressWindow, RangeAndSizesAreClamped) {
  // A negative first frame becomes 0, and a last frame below the first is raised to it, so -3 to
  // -7 ends as the single frame 0. Sizes have a minimum of 8 but are not rounded to a multiple of
  // it: 5 becomes 8 and 9 stays 9.
  const struct {
    int First, Last, Width, Height;
    int ExpectedFirst, ExpectedLast, ExpectedWidth, ExpectedHeight;
  } Cases[] = {
      {-3, 2, 4, 5, 0, 2, 8, 8}, {5, 3, 320, 240, 5, 5, 320, 240}, {-3, -7, 8, 9, 0, 0, 8, 9}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.First * 100 + Case.Last);
    TForm_ExportProgress Form(nullptr, Case.First, Case.Last, Case.Width, Case.Height, "a.pov",
                              "/tmp/");
    EXPECT_EQ(Form.FirstFrame(), Case.ExpectedFirst);
    EXPECT_EQ(Form.LastFrame(), Case.ExpectedLast);
    EXPECT_EQ(Form.ImageWidth(), Case.ExpectedWidth);
    EXPECT_EQ(Form.ImageHeight(), Case.ExpectedHeight);
    // The bar counts frames, both ends included: the range 5 to 5 has a maximum of 1.
    EXPECT_EQ(Form.ProgressBar1->maximum(), Case.ExpectedLast - Case.ExpectedFirst + 1);
    EXPECT_EQ(Form.ProgressBar1->value(), 0);
    EXPECT_FALSE(Form.FCompleted);
  }
}

class ExportProgressRun : public testing::Test {
protected:
  // The closing slash is needed because file names are appended directly.
  std::string Folder() const { return Temporary.path().toStdString() + "/"; }
  // Sorted by name, so that tests can compare against a fixed list; subdirectories are left out.
  std::vector<std::string> Files() const {
    std::vector<std::string> Names;
    for (const QString &Name : QDir(Temporary.path()).entryList(QDir::Files, QDir::Name))
      Names.push_back(Name.toStdString());
    return Names;
  }
  // Each frame's script names its frame and the sizes; the labels shown are kept.
  void Prepare(TForm_ExportProgress &Form) {
    // The label and bar are sampled inside the writer, so they show what the window displays while
    // that frame is being produced.
    Form.OnWritePovScript = [this, &Form](PPovStream &S, int Width, int Height) {
      S << "frame " << S.Frame << " " << Width << "x" << Height;
      Labels.push_back(Form.Label1->text().toStdString());
      Positions.push_back(Form.ProgressBar1->value());
      // Only some tests set this hook, and calling an empty std::function would throw.
      if (OnFrame)
        OnFrame(S.Frame);
    };
  }

  QTemporaryDir Temporary;
  std::vector<std::string> Labels;
  std::vector<int> Positions;
  std::function<void(int Frame)> OnFrame;
};

TEST_F(ExportProgressRun, EveryFrameOfTheRangeIsWritten) {
  // The range crosses from 999 to 1000, where padding stops, and the height of 4 is raised to 8,
  // hence "320x8" below.
  TForm_ExportProgress Form(nullptr, 998, 1000, 320, 4, "ball.pov", Folder());
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("Generating Script"));
  EXPECT_EQ(Form.BitBtn2->text(), QStringLiteral("Stop"));
  Prepare(Form);
  // Nothing here presses a button: the dialog has to accept itself once the last frame is done, or
  // exec() would not return.
  EXPECT_EQ(Form.exec(), QDialog::Accepted);
  EXPECT_TRUE(Form.FCompleted);
  EXPECT_EQ(Files(), (std::vector<std::string>{"ball0998.pov", "ball0999.pov", "ball1000.pov"}));
  EXPECT_EQ(ExportProgressRead(Folder() + "ball0999.pov"), "frame 999 320x8");
  EXPECT_EQ(Labels, (std::vector<std::string>{"Exporting Frame 998 (1 of 3)",
                                              "Exporting Frame 999 (2 of 3)",
                                              "Exporting Frame 1000 (3 of 3)"}));
  EXPECT_EQ(Positions, (std::vector<int>{1, 2, 3}));
  // A later activation does not export again.
  Form.FormActivate();
  EXPECT_EQ(Labels.size(), 3u);
}

TEST_F(ExportProgressRun, StopCloseAndEscEndAfterTheFrameInProgress) {
  const char *const Ways[] = {"Stop", "close", "Esc"};
  for (const char *Way : Ways) {
    SCOPED_TRACE(Way);
    // The three ways share one temporary folder, so files left by the previous pass would distort
    // the list checked below.
    for (const std::string &Name : Files())
      QFile::remove(QString::fromStdString(Folder() + Name));
    Labels.clear();
    TForm_ExportProgress Form(nullptr, 0, 9, 64, 48, "ball.pov", Folder());
    Prepare(Form);
    // Asked for while the second frame is written: served by the window's event loop.
    OnFrame = [&Form, Way](int Frame) {
      if (Frame != 1)
        return;
      // The calls below are queued, so they run after the writer has returned and events are
      // processed, not in the middle of frame 1.
      const std::string Which = Way;
      if (Which == "Stop")
        QMetaObject::invokeMethod(Form.BitBtn2, "click", Qt::QueuedConnection);
      else if (Which == "close")
        QMetaObject::invokeMethod(&Form, "close", Qt::QueuedConnection);
      else
        QMetaObject::invokeMethod(&Form, "reject", Qt::QueuedConnection);
    };
    Form.exec();
    EXPECT_FALSE(Form.FCompleted);
    // Frame 1 is still finished and frame 2 is not started, although the range runs to 9.
    EXPECT_EQ(Files(), (std::vector<std::string>{"ball0000.pov", "ball0001.pov"}));
    // Stopping leaves the export incomplete but is not reported as a file failure.
    EXPECT_TRUE(Form.FFailedFile.empty());
  }
}

TEST_F(ExportProgressRun, AFileThatCannotBeWrittenEndsTheExport) {
  // A directory that already has the second frame's file name makes writing that file fail,
  // whatever the user's permissions.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder() + "ball0001.pov")));
  TForm_ExportProgress Form(nullptr, 0, 3, 64, 48, "ball.pov", Folder());
  Prepare(Form);
  Form.exec();
  EXPECT_FALSE(Form.FCompleted);
  EXPECT_EQ(Form.FFailedFile, Folder() + "ball0001.pov");
  // This stays unset for a file failure; only an exception from the writer sets it, as the second
  // half shows.
  EXPECT_FALSE(Form.FError);
  // The writer was still called for frame 1, whose file failed, but not for frames 2 and 3.
  EXPECT_EQ(Labels.size(), 2u);
  // A writer that throws ends it too; the caller gets the exception.
  TForm_ExportProgress Throwing(nullptr, 5, 6, 64, 48, "x.pov", Folder());
  Throwing.OnWritePovScript = [](PPovStream &, int, int) { throw PException("X", 1, "broken"); };
  // The exception does not escape from exec(); it is held in FError, and FFailedFile names the
  // frame being written, here 5.
  Throwing.exec();
  EXPECT_FALSE(Throwing.FCompleted);
  EXPECT_TRUE(Throwing.FError);
  EXPECT_EQ(Throwing.FFailedFile, Folder() + "x0005.pov");
}

} // namespace
} // namespace RVL
