// The render window's logic without its window: the texts and size rules, and the frames of a
// range rendered through a manager that records the requests and answers as the test says.
#include "Tavrel_Modeller/RVLRenderPreviewControl.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

// Reads the bytes as they are, without translating line ends. A file that cannot be opened gives
// an empty string, so a missing file shows up as a failed expectation in the test that asked for
// it.
std::string PreviewControlRead(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

TEST(PreviewWindowControl, StatusTextsAndSizeRules) {
  EXPECT_EQ(TRVLRenderPreviewControl::ResolutionText(320, 240), "Image Resolution 320x240");
  // The count includes both ends: 0 to 9 is 9 - 0 + 1 = 10 frames. A range that runs backwards, 7
  // to 3, is told as the single frame 7. The singular text begins with a blank.
  const struct {
    int Initial, Final;
    const char *Text;
  } Ranges[] = {{0, 9, "10 Frames selected: start 0, end 9"},
                {5, 5, " 1 Frame selected: start 5, end 5"},
                {7, 3, " 1 Frame selected: start 7, end 7"},
                {98, 99, "2 Frames selected: start 98, end 99"}};
  for (const auto &Case : Ranges) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(TRVLRenderPreviewControl::FrameRangeText(Case.Initial, Case.Final), Case.Text);
  }
  // Positions run from 0 to one less than the size: in a 320x240 picture 319,239 has a text, while
  // 320, 240 and negative values give an empty one.
  const struct {
    int X, Y;
    const char *Text;
  } Mice[] = {{0, 0, "0,0"}, {120, 45, "120,45"}, {319, 239, "319,239"},
              {320, 10, ""}, {10, 240, ""},       {-1, 0, ""},
              {0, -1, ""}};
  for (const auto &Case : Mice) {
    SCOPED_TRACE(Case.Text);
    EXPECT_EQ(TRVLRenderPreviewControl::MousePositionText(Case.X, Case.Y, 320, 240), Case.Text);
  }
  // Sizes that are too small are corrected through the arguments, not refused. A width below 510
  // jumps to 530 while 510 itself stays, and a height below 140 becomes 140.
  const struct {
    int Width, Height, ExpectedWidth, ExpectedHeight;
  } Sizes[] = {
      {400, 100, 530, 140}, {509, 139, 530, 140}, {510, 140, 510, 140}, {800, 600, 800, 600}};
  for (const auto &Case : Sizes) {
    SCOPED_TRACE(Case.Width);
    int Width = Case.Width, Height = Case.Height;
    EXPECT_TRUE(TRVLRenderPreviewControl::CanResize(Width, Height));
    EXPECT_EQ(Width, Case.ExpectedWidth);
    EXPECT_EQ(Height, Case.ExpectedHeight);
  }
  // The position is half the free space, rounded down and not below zero, less the scroll offset.
  // 501 - 320 = 181 gives 90. For a client of 300 the space is negative and counts as 0, so a
  // scroll of 15 gives -15.
  const struct {
    int Client, Panel, Scroll, Expected;
  } Centres[] = {{500, 320, 0, 90},
                 {501, 320, 0, 90},
                 {320, 320, 0, 0},
                 {300, 320, 15, -15},
                 {500, 321, 0, 89}};
  for (const auto &Case : Centres) {
    SCOPED_TRACE(Case.Client);
    EXPECT_EQ(TRVLRenderPreviewControl::CentredPosition(Case.Client, Case.Panel, Case.Scroll),
              Case.Expected);
  }
}

TEST(PreviewWindowControl, ButtonPicturesFollowTheSavedImage) {
  // The quick button's saving picture needs both options: with Save off, QuickSave changes
  // nothing. In the last case the -1 is the value preset below, so Render is left untouched there.
  const struct {
    bool Save, QuickSave;
    int Render, Quick;
  } Cases[] = {{false, false, 3, 4}, {false, true, 3, 4}, {true, true, 0, 1}, {true, false, -1, 4}};
  for (const auto &Case : Cases) {
    // The trace number tells the cases apart: Save counts 2 and QuickSave 1, so saving without the
    // quick variant is 2.
    SCOPED_TRACE(Case.Save * 2 + Case.QuickSave);
    RVLRenderingOptions Options;
    Options.SetSaveImage(Case.Save);
    Options.SetQuickRenderSaveImage(Case.QuickSave);
    int Render = -1, Quick = -1;
    TRVLRenderPreviewControl::ButtonPictures(Options, Render, Quick);
    EXPECT_EQ(Render, Case.Render);
    EXPECT_EQ(Quick, Case.Quick);
  }
}

TEST(PreviewWindowControl, FileNamesAndTheSettingsTail) {
  // Only the last extension is dropped, so a.b.rvl gives a.b.ini. An automatically named scene
  // ignores both its document path and the decoration: its files are untitled in the temporary
  // folder, which gains its closing slash.
  const struct {
    bool AutoNamed, Decorate;
    const char *Document, *Folder, *Ini, *Pov;
  } Cases[] = {
      {false, false, "/data/ball.rvl", "/data/", "ball.ini", "ball.pov"},
      {false, true, "/data/ball.rvl", "/data/", "ball_Tavrel3D_Generated_.ini",
       "ball_Tavrel3D_Generated_.pov"},
      {false, false, "/my data/a.b.rvl", "/my data/", "a.b.ini", "a.b.pov"},
      {true, true, "/data/ball.rvl", "/tmp/Temp/", "untitled.ini", "untitled.pov"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Ini);
    std::string Folder, Ini, Pov;
    TRVLRenderPreviewControl::RenderFileNames(Case.AutoNamed, Case.Document, Case.Decorate,
                                              "/tmp/Temp", Folder, Ini, Pov);
    EXPECT_EQ(Folder, Case.Folder);
    EXPECT_EQ(Ini, Case.Ini);
    EXPECT_EQ(Pov, Case.Pov);
  }
  // The picture's name is the script's name without its extension, followed by the frame without
  // padding: ball.pov and 7 give ball7. The last line has no line break.
  PPovStream S;
  TRVLRenderPreviewControl::WriteIniTail(S, "ball.pov", 7);
  EXPECT_EQ(S.Text(), "Input_File_Name = ball.pov\nOutput_File_Name = ball7\nTest_Abort = On\n"
                      "Test_Abort_Count = 100");
}

TEST(PreviewWindowControl, WithoutAManagerThePreconditionFails) {
  // A site with the least possible answers, there to satisfy the constructor's second argument:
  // the null manager has to be what stops the construction.
  struct TNoSite : TRVLRenderPreviewSite {
    PScene *Scene() override { return nullptr; }
    bool FileAutoNamed() override { return true; }
    std::string FileName() override { return {}; }
    void WriteIniHead(PPovStream &, int) override {}
    void WriteScript(PPovStream &, int, int) override {}
    void DrawPreview() override {}
    void AbandonRenderJob() override {}
    void ReportException(const std::exception &) override {}
    void SetCaption(const std::string &) override {}
    void SetButtons(bool, bool) override {}
    void PostRefreshImage() override {}
    void PostNextFrame() override {}
    QImage *PreviewBitmap() override { return nullptr; }
    int ImageWidth() override { return 8; }
    int ImageHeight() override { return 8; }
  } Site;
  try {
    TRVLRenderPreviewControl Control(nullptr, Site);
    FAIL() << "no precondition failure";
  } catch (const EAssertionFailed &Error) {
    // The whole message is compared, file and line included, so a change to either in the check
    // has to be repeated here.
    EXPECT_STREQ(Error.what(),
                 "Precondition Check Failed: 'FManager'. File: Form_RenderPreview. Line: 35");
  }
}

// The manager of these tests: records every request, accepts it unless told otherwise, and
// answers a cancel as the render link does, with the failure notification of status 2.
class TRecordingRenderManager : public TRVLManager {
public:
  TRecordingRenderManager(TRVLOptionsManager &Options, TRVLTavrelPovCommunicator &Link,
                          std::string Temp)
      : TRVLManager(Options, Link), FTemp(std::move(Temp)) {}
  // Refused requests are recorded as well. A refusal is told by the return value alone, with no
  // notification after it.
  bool RequestRender(const TRenderRequestInfo &Info) override {
    Requests.push_back(Info);
    Running = Accept;
    return Accept;
  }
  void RequestCancelRender() override {
    // Each call is counted, even when nothing runs, so a test can tell that no cancel was sent.
    // The notification arrives before this method returns, which means inside the caller's Stop.
    ++Cancels;
    if (!Running)
      return;
    Running = false;
    Requests.back().OnFailed(nullptr, 2);
  }
  // Keeps the user data folder inside the folder given by the test, away from the real account.
  std::string GetFullyQualifiedUserDataFolder(const std::string &Sub) override {
    return FTemp + "/" + Sub;
  }
  // The running request ends.
  void Finish() {
    // The callback is run from the vector's last element, so it must not send a request itself:
    // push_back could move that element meanwhile. The recording site merely counts PostNextFrame,
    // so the next request comes after the callback has returned.
    Running = false;
    Requests.back().OnFinished(nullptr);
  }
  void Fail(int Status) {
    Running = false;
    Requests.back().OnFailed(nullptr, Status);
  }

  // Copies of the requests, callbacks included, so a test can still call them after the job is
  // over.
  std::vector<TRenderRequestInfo> Requests;
  bool Accept = true;
  bool Running = false;
  int Cancels = 0;

private:
  std::string FTemp;
};

const PSceneInterfaceInfo &PreviewControlSceneInfo() {
  // Built at the first call and kept until the program ends, so it outlives the scenes that are
  // made with it.
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

// The window as these tests see it: captions and button states in order, deferred calls held
// until the test runs them, files written into a folder, the scene's frame at each preview.
class TRecordingPreviewSite : public TRVLRenderPreviewSite {
public:
  PScene *Scene() override { return OwnScene.get(); }
  bool FileAutoNamed() override { return false; }
  std::string FileName() override { return Document; }
  // The head carries the frame and the script carries the stream's frame and the size, so a test
  // can read from the bytes what the control passed: frame 3 gives "// frame 3 64x48".
  void WriteIniHead(PPovStream &S, int Frame) override { S << "; head " << Frame << "\n"; }
  void WriteScript(PPovStream &S, int Width, int Height) override {
    S << "// frame " << S.Frame << " " << Width << "x" << Height;
  }
  // Notes the frame the scene stands at during the call, which shows whether the control moved the
  // scene before asking for the preview.
  void DrawPreview() override { Previews.push_back(OwnScene->Frame()); }
  void AbandonRenderJob() override { ++Abandons; }
  void ReportException(const std::exception &Error) override { Reports.push_back(Error.what()); }
  void SetCaption(const std::string &Caption) override { Captions.push_back(Caption); }
  void SetButtons(bool Render, bool Stop) override {
    RenderEnabled = Render;
    StopEnabled = Stop;
  }
  void PostRefreshImage() override { ++Refreshes; }
  // Counted, not run. The test decides when the step happens and can act between two frames, for
  // example with Stop.
  void PostNextFrame() override { ++PendingNextFrames; }
  // The control gets no bitmap here, and its pixel notification still has to post a refresh.
  QImage *PreviewBitmap() override { return nullptr; }
  int ImageWidth() override { return 64; }
  int ImageHeight() override { return 48; }

  // Held by pointer: the scene's destructor may throw, the site's may not.
  std::unique_ptr<PScene> OwnScene = std::make_unique<PScene>(PreviewControlSceneInfo());
  std::string Document;
  std::vector<std::string> Captions;
  std::vector<int> Previews;
  std::vector<std::string> Reports;
  // The buttons start as in an idle window: Render available, Stop not.
  bool RenderEnabled = true;
  bool StopEnabled = false;
  int Refreshes = 0;
  int PendingNextFrames = 0;
  int Abandons = 0;
};

class PreviewWindowRange : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    Site.Document = Folder.path().toStdString() + "/ball.rvl";
    // Frame 40 lies outside the range 3 to 5, so finding it again after the job proves that it was
    // restored and is not left over from a rendered frame.
    Site.OwnScene->SetFrame(40);
    // This local Options hides the fixture's options manager of the same name.
    RVLRenderingOptions Options;
    Options.SetWidth(64);
    Options.SetHeight(48);
    Options.SetInitialFrame(3);
    Options.SetFinalFrame(5);
    Control.SetRenderingOptions(Options);
  }
  // Runs the deferred next frame, as the window's event loop would.
  void RunNextFrame() {
    // Exactly one step may be waiting: none would mean the range has stalled, two that a frame
    // would be started twice. The count is cleared before the call, so a step posted during it is
    // not lost.
    ASSERT_EQ(Site.PendingNextFrames, 1);
    Site.PendingNextFrames = 0;
    Control.RenderNextFrame();
  }
  std::vector<std::string> TakeCaptions() {
    std::vector<std::string> Taken;
    // The swap empties the site's list, so each check sees just the captions since the one before.
    Taken.swap(Site.Captions);
    return Taken;
  }
  std::string File(const std::string &Name) {
    return PreviewControlRead(Folder.path().toStdString() + "/" + Name);
  }

  // The order of these members matters. The manager is built from the folder, the options and the
  // link, and the control from the manager and the site. Destruction runs backwards, so the
  // control goes before what it points to.
  QTemporaryDir Folder;
  TRVLOptionsManager Options;
  TRVLTavrelPovCommunicator Link;
  TRecordingRenderManager Manager{Options, Link, Folder.path().toStdString()};
  TRecordingPreviewSite Site;
  TRVLRenderPreviewControl Control{&Manager, Site};
};

TEST_F(PreviewWindowRange, EachFrameIsWrittenRequestedAndPreviewed) {
  // The second argument asks for the quick variant, as FQuickRender shows. The first frame is
  // written and requested before Render returns.
  Control.Render(true, true);
  EXPECT_TRUE(Control.FQuickRender);
  EXPECT_FALSE(Site.RenderEnabled);
  EXPECT_TRUE(Site.StopEnabled);
  // The picture's name carries the frame; the display is always on, the quick variant holds.
  const std::string Settings = File("ball.ini");
  EXPECT_EQ(Settings.rfind("; Tavrel3D render file: each render of its scene writes it anew\n"
                           "; head 3\nWidth = 64\nHeight = 48\n",
                           0),
            0u)
      << Settings;
  EXPECT_NE(Settings.find("Display = On\n"), std::string::npos);
  EXPECT_NE(Settings.find("Quality = "), std::string::npos);
  EXPECT_NE(Settings.find("Output_File_Name = ball3\nTest_Abort = On\nTest_Abort_Count = 100"),
            std::string::npos);
  EXPECT_EQ(File("ball.pov"),
            "// Tavrel3D render file: each render of its scene writes it anew\n// frame 3 64x48");
  for (int Frame = 3; Frame <= 5; ++Frame) {
    SCOPED_TRACE(Frame);
    // The loop begins with the request already sent, by Render for frame 3 and by the deferred
    // step for the others: frame 3 finds one request, frame 5 finds three.
    ASSERT_EQ(Manager.Requests.size(), static_cast<std::size_t>(Frame - 2));
    const TRenderRequestInfo &Info = Manager.Requests.back();
    EXPECT_EQ(Info.FileName, Folder.path().toStdString() + "/ball.ini");
    EXPECT_EQ(Info.Width, 64);
    EXPECT_EQ(Info.Height, 48);
    Info.OnPixels(nullptr);
    EXPECT_EQ(Site.Refreshes, Frame - 2);
    Manager.Finish();
    // Between two frames Stop stays available and nothing else happens yet.
    EXPECT_TRUE(Control.FRendering);
    EXPECT_TRUE(Site.StopEnabled);
    // The step is posted after the last frame too. For frame 5 it finds nothing left to render and
    // ends the job, which gives the closing caption and no fourth request.
    RunNextFrame();
  }
  // Frames 4 and 5 were previewed at their frame; the scene's frame is back.
  EXPECT_EQ(Site.Previews, (std::vector<int>{4, 5}));
  EXPECT_EQ(Site.OwnScene->Frame(), 40);
  EXPECT_NE(File("ball.ini").find("Output_File_Name = ball5\n"), std::string::npos);
  EXPECT_NE(File("ball.ini").find("Quality = "), std::string::npos);
  EXPECT_EQ(TakeCaptions(),
            (std::vector<std::string>{"Rendering Frame 3 (1 of 3)", "Rendering Frame 4 (2 of 3)",
                                      "Rendering Frame 5 (3 of 3)", "Render Job Finished"}));
  // A finished job goes back to the first frame of the range, so another Render would start from 3
  // and not from the end.
  EXPECT_EQ(Control.FCurrentFrame, 3);
  EXPECT_FALSE(Control.FRendering);
  EXPECT_TRUE(Site.RenderEnabled);
  EXPECT_FALSE(Site.StopEnabled);
}

TEST_F(PreviewWindowRange, FailuresEndAtTheFrameThatDidNotComplete) {
  const struct {
    int Status;
    const char *Caption;
  } Cases[] = {{0, "Render job failed"},
               {1, "Render job failed"},
               {2, "Render canceled by user outside Tavrel3D"},
               {3, "Render job failed"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Status);
    Control.Render(true, false);
    // Frame 3 completes and frame 4 is the one that fails, so the frame the job stops at differs
    // from the start of the range.
    Manager.Finish();
    RunNextFrame();
    TakeCaptions();
    Manager.Fail(Case.Status);
    EXPECT_EQ(TakeCaptions(), std::vector<std::string>{Case.Caption});
    EXPECT_FALSE(Control.FRendering);
    EXPECT_TRUE(Site.RenderEnabled);
    EXPECT_FALSE(Site.StopEnabled);
    // The next Render goes on from the frame that failed.
    EXPECT_EQ(Control.FCurrentFrame, 4);
    // A failure leaves the control at frame 4. Without this reset the next case would complete 4
    // and fail at 5.
    Control.FCurrentFrame = 3;
  }
}

TEST_F(PreviewWindowRange, StopCancelsTheFrameAndRenderGoesOnFromIt) {
  Control.Render(true, false);
  Manager.Finish();
  RunNextFrame();
  TakeCaptions();
  // Two captions come from one Stop. The first belongs to the failure notification, which arrives
  // during the cancel, and the second, with capitals, to Stop itself. Status 2 reads as the user's
  // own cancel here because Stop is under way.
  Control.Stop();
  EXPECT_EQ(Manager.Cancels, 1);
  EXPECT_EQ(TakeCaptions(),
            (std::vector<std::string>{"Render canceled by user", "Render Canceled By User"}));
  EXPECT_TRUE(Site.RenderEnabled);
  EXPECT_FALSE(Site.StopEnabled);
  // Stop when idle does nothing.
  Control.Stop();
  EXPECT_EQ(Manager.Cancels, 1);
  EXPECT_TRUE(Site.Captions.empty());

  // The position is counted from the start of the range and not from this Render: frame 4 is 4 - 3
  // + 1 = 2 of 3.
  Control.Render(true, false);
  EXPECT_EQ(TakeCaptions(), std::vector<std::string>{"Rendering Frame 4 (2 of 3)"});
  EXPECT_NE(File("ball.ini").find("Output_File_Name = ball4\n"), std::string::npos);
  // A cancel from outside the program after Stop was used before reads as outside again.
  Manager.Fail(2);
  EXPECT_EQ(TakeCaptions(), std::vector<std::string>{"Render canceled by user outside Tavrel3D"});
}

TEST_F(PreviewWindowRange, StopBetweenTwoFramesKeepsTheFinishedOne) {
  Control.Render(true, false);
  Manager.Finish();
  TakeCaptions();
  // Nothing runs at the renderer now: no cancel goes out, and the pending step does nothing.
  Control.Stop();
  EXPECT_EQ(Manager.Cancels, 0);
  EXPECT_EQ(TakeCaptions(), std::vector<std::string>{"Render Canceled By User"});
  EXPECT_FALSE(Control.FRendering);
  EXPECT_TRUE(Site.RenderEnabled);
  // Stop does not withdraw the step already posted, and RunNextFrame confirms that it is still
  // waiting. The step has to notice by itself that the job is over, or it would send a second
  // request.
  RunNextFrame();
  EXPECT_EQ(Manager.Requests.size(), 1u);
  EXPECT_TRUE(Site.Captions.empty());
  // Frame 3 was complete when Stop came, so the job resumes at 4 and does not render 3 again.
  Control.Render(true, false);
  EXPECT_EQ(TakeCaptions(), std::vector<std::string>{"Rendering Frame 4 (2 of 3)"});
}

TEST_F(PreviewWindowRange, RefusedRequestBringsTheButtonsBack) {
  // With a refusal no notification follows, so the control has to end the job from the return
  // value. The current frame stays at 3 and a new Render would try it again.
  Manager.Accept = false;
  Control.Render(true, false);
  EXPECT_EQ(TakeCaptions(),
            (std::vector<std::string>{"Rendering Frame 3 (1 of 3)", "Render job failed"}));
  EXPECT_FALSE(Control.FRendering);
  EXPECT_TRUE(Site.RenderEnabled);
  EXPECT_FALSE(Site.StopEnabled);
  EXPECT_EQ(Control.FCurrentFrame, 3);
}

TEST_F(PreviewWindowRange, AnUnwritableFileSendsNoRequest) {
  // Takes the place of the message window: it records caption and text and answers OK at once, so
  // nothing waits for a user.
  struct TShownMessages : TRVLPromptService {
    int Show(const TRVLPrompt &Prompt) override {
      Shown.push_back(Prompt.Caption + "|" + Prompt.Text);
      return mrOk;
    }
    std::vector<std::string> Shown;
  } Messages;
  TRVLPromptService *Previous = SetPromptService(&Messages);
  // The folder "missing" is not created, so the settings file cannot be opened. A single message
  // about ball.ini is expected, so the control gives up before the script. The "Rendering Frame"
  // caption is absent as well, which places the writing before it.
  Site.Document = Folder.path().toStdString() + "/missing/ball.rvl";
  Control.Render(true, false);
  // The former service is put back before the checks, because Messages is a local and must not
  // stay installed after the test.
  SetPromptService(Previous);
  EXPECT_TRUE(Manager.Requests.empty());
  EXPECT_EQ(Messages.Shown,
            std::vector<std::string>{"File Write Error|The file \"" + Folder.path().toStdString() +
                                     "/missing/ball.ini\" could not be written."});
  EXPECT_EQ(TakeCaptions(), std::vector<std::string>{"Render job failed"});
  EXPECT_TRUE(Site.RenderEnabled);
}

TEST_F(PreviewWindowRange, ClosingAbandonsAndSilencesTheNotifications) {
  Control.Render(true, false);
  // A copy, because the test plays a renderer that still answers after the window was closed. The
  // callbacks have to stay callable then and change nothing: no caption, no next frame, no
  // refresh.
  const TRenderRequestInfo Held = Manager.Requests.back();
  Control.Abandon();
  EXPECT_EQ(Site.Abandons, 1);
  TakeCaptions();
  Held.OnFinished(nullptr);
  Held.OnFailed(nullptr, 1);
  Held.OnPixels(nullptr);
  EXPECT_TRUE(Site.Captions.empty());
  EXPECT_EQ(Site.PendingNextFrames, 0);
  EXPECT_EQ(Site.Refreshes, 0);
  // Closing while idle abandons nothing.
  TRecordingPreviewSite IdleSite;
  {
    // The inner block destroys the control before the count is checked, so its destructor is
    // covered as well as Abandon.
    TRVLRenderPreviewControl Idle(&Manager, IdleSite);
    Idle.Abandon();
  }
  EXPECT_EQ(IdleSite.Abandons, 0);
}

} // namespace
} // namespace RVL
