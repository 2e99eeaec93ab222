// The render window end to end: a scene animated over three frames rendered from the window
// through the render manager, the pvengine host and Debian's povray; each frame's picture equals
// the one povray writes alone from the same files; Stop in the middle, then Render again from
// the stopped frame.
#include "Tavrel_Modeller/tests/RVLRenderHostTestSupport.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"
#include "Tavrel_Modeller/Form_RenderPreview.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <QToolButton>

#include <csignal>
#include <cstdlib>
#include <set>

namespace RVL {
namespace {

using namespace DocumentsTest;

class RenderPreviewWindow : public TRenderHostFixture {
protected:
  void TearDown() override {
    if (!IsSkipped())
      Main->OptionsManager().ExporterOptions()->Reset();
    TRenderHostFixture::TearDown();
  }
};

TEST_F(RenderPreviewWindow, ThreeFramesStopInTheMiddleAndRenderAgain) {
  const std::string Folder = Path("scenes");
  const std::string Alone = Path("alone");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder)));
  BuildMovingBallScene();
  TRVLRenderDefaultOptions &Defaults = *Main->OptionsManager().RenderOptions()->DefaultOptions();
  Defaults.OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  Defaults.OutputDefaultOptions()->SetWidth(64);
  Defaults.OutputDefaultOptions()->SetHeight(48);
  Defaults.AnimationDefaultOptions()->SetInitialFrame(0);
  Defaults.AnimationDefaultOptions()->SetFinalFrame(2);
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  Main->File.FileName = Folder + "/ball.rvl";
  Main->File.AutoNamed = false;

  std::vector<std::string> Captions;
  bool Driven = false;
  // The extension is registered in pvengine.ini when asked.
  Prompts.Answers.push_back(mrYes);
  Prompts.OnWindow = [&](QDialog *Window) {
    auto *Form = qobject_cast<TForm_RenderPreview *>(Window);
    ASSERT_NE(Form, nullptr);
    bool StopAtFrameOne = false;
    // The files of a frame are written just before its caption: each frame's pair is kept.
    QObject::connect(Form, &QWidget::windowTitleChanged, Form, [&, Form](const QString &Title) {
      Captions.push_back(Title.toStdString());
      if (!Title.startsWith(QStringLiteral("Rendering Frame ")))
        return;
      const std::string Frame = Title.mid(16, 1).toStdString();
      const std::string Copy = Alone + "/" + Frame;
      QDir().mkpath(QString::fromStdString(Copy));
      WriteBytes(Copy + "/ball.ini", ReadBytes(Folder + "/ball.ini"));
      WriteBytes(Copy + "/ball.pov", ReadBytes(Folder + "/ball.pov"));
      // Stop lands once the request is out, before the renderer can answer it.
      if (StopAtFrameOne && Frame == "1") {
        StopAtFrameOne = false;
        QMetaObject::invokeMethod(Form->ToolButton_Cancel, "click", Qt::QueuedConnection);
      }
    });
    // What the window showed and what it said, for a failure.
    auto Said = [&] {
      return ::testing::PrintToString(Captions) + "\n" + ::testing::PrintToString(Prompts.Log);
    };
    auto RunUntil = [&](const char *Caption) {
      return TestSupport::WaitUntil([&] { return !Captions.empty() && Captions.back() == Caption; },
                                    120000);
    };

    Form->ToolButton_Render->click();
    NoteHosts();
    ASSERT_TRUE(RunUntil("Render Job Finished")) << Said();
    EXPECT_EQ(Captions,
              (std::vector<std::string>{"Rendering Frame 0 (1 of 3)", "Rendering Frame 1 (2 of 3)",
                                        "Rendering Frame 2 (3 of 3)", "Render Job Finished"}));
    EXPECT_TRUE(Form->ToolButton_Render->isEnabled());
    EXPECT_FALSE(Form->ToolButton_Cancel->isEnabled());
    // The window ends on the last frame: povray's file of it, every pixel (black ones too).
    const QImage Last =
        QImage(QString::fromStdString(Folder + "/ball2.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage Shown = Form->Bitmap().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Shown.size(), Last.size());
    int Apart = 0;
    for (int Y = 0; Y < Last.height(); ++Y)
      for (int X = 0; X < Last.width(); ++X)
        Apart += Shown.pixel(X, Y) != Last.pixel(X, Y);
    EXPECT_EQ(Apart, 0) << "pixels of the window that are not the last frame's";

    Captions.clear();
    StopAtFrameOne = true;
    Form->ToolButton_Render->click();
    ASSERT_TRUE(RunUntil("Render Canceled By User")) << Said();
    EXPECT_EQ(Captions,
              (std::vector<std::string>{"Rendering Frame 0 (1 of 3)", "Rendering Frame 1 (2 of 3)",
                                        "Render canceled by user", "Render Canceled By User"}));
    EXPECT_EQ(Form->Control().FCurrentFrame, 1);
    Captions.clear();
    Form->ToolButton_Render->click();
    ASSERT_TRUE(RunUntil("Render Job Finished")) << Said();
    EXPECT_EQ(Captions,
              (std::vector<std::string>{"Rendering Frame 1 (2 of 3)", "Rendering Frame 2 (3 of 3)",
                                        "Render Job Finished"}));
    Driven = true;
  };
  Main->Action("Action_RenderWindow")->trigger();
  ASSERT_TRUE(Driven);
  TestSupport::WaitUntil([&] { return !Main->RVLTavrelPovCommunicator->RenderingByRequest(); },
                         30000);

  // povray alone on each frame's own files, unchanged.
  for (const char *Frame : {"0", "1", "2"}) {
    SCOPED_TRACE(Frame);
    const std::string Copy = Alone + "/" + Frame;
    std::string Settings = ReadBytes(Copy + "/ball.ini");
    EXPECT_NE(Settings.find(std::string("Output_File_Name = ball") + Frame + "\n"),
              std::string::npos)
        << Settings;
    EXPECT_NE(Settings.find("Output_File_Type = B\n"), std::string::npos) << Settings;
    const std::string Command =
        "cd '" + Copy + "' && timeout 120 povray ball.ini +W64 +H48 -D > log.txt 2>&1";
    // povray's own start may time out on a loaded machine: that start is made again.
    ASSERT_EQ(Testing::RunPovRay(Command, Copy + "/log.txt"), 0) << ReadBytes(Copy + "/log.txt");
    const std::string Expected = ReadBytes(Copy + "/ball" + Frame + ".bmp");
    ASSERT_FALSE(Expected.empty());
    EXPECT_EQ(ReadBytes(Folder + "/ball" + Frame + ".bmp"), Expected);
  }
  // The frames differ: the ball moved, lit and red.
  const std::string First = ReadBytes(Alone + "/0/ball0.bmp");
  EXPECT_NE(First, ReadBytes(Alone + "/2/ball2.bmp"));
  EXPECT_NE(First.substr(54).find_first_not_of('\0'), std::string::npos);
  EXPECT_LE(Prompts.Log.size(), 2u) << ::testing::PrintToString(Prompts.Log);
}

} // namespace
} // namespace RVL
