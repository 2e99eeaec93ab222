// The render window on the program's main window: the settings files and names it writes for
// saved, decorated and untitled documents through the main window's writers, its layout and
// status texts, the sanity check, and the main window's Render Window command.
#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLText.h"
#include "Tavrel_Modeller/Form_RenderPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

namespace RVL {
namespace {

using namespace DocumentsTest;

// Every settings file and script a render writes starts with the mark of the program's own
// render files.
const char *const RenderWindowIniHead =
    "; Tavrel3D render file: each render of its scene writes it anew\n"
    "; Tavrel3D 1.0.5.2\n;settings\n\n";
// The first test compares this block, between the head and the input and output names, with the
// whole settings file, so the order of the lines and the line ends count. The 320 and 240 are also
// the width and height expected in the request.
const char *const RenderWindowSettings =
    "Width = 320\nHeight = 240\nAntialias = Off\nOutput_To_File = On\n"
    "Output_File_Type = B\nDisplay = On\nVerbose = Off\n";

// Records the requests of the window and accepts them; its per-user folder is the test's.
class TRenderWindowRecordingManager : public TRVLManager {
public:
  // Options and Link are passed on to the base, while the folder is taken by value and moved into
  // FData.
  TRenderWindowRecordingManager(TRVLOptionsManager &Options, TRVLTavrelPovCommunicator &Link,
                                std::string Data)
      : TRVLManager(Options, Link), FData(std::move(Data)) {}
  // Accepting without starting a renderer leaves the window in its rendering state until a test
  // calls the callbacks kept in the recorded request.
  bool RequestRender(const TRenderRequestInfo &Info) override {
    Requests.push_back(Info);
    return true;
  }
  // With "Temp" this gives the data/Temp folder that SetUp creates, which is where the untitled
  // case looks for its files.
  std::string GetFullyQualifiedUserDataFolder(const std::string &Sub) override {
    return FData + "/" + Sub;
  }
  // These are copies, but their Bitmap still points at the window's own image, so it may be used
  // only while that window exists.
  std::vector<TRenderRequestInfo> Requests;

private:
  std::string FData;
};

// The tests change the main window's options and document name directly, so TearDown has to put
// these back. The manager lives for a whole test and may serve several windows in turn.
class DocumentRenderWindow : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    TRVLExporterOptions &Exporter = *Main->OptionsManager().ExporterOptions();
    Exporter.NotesOptions()->SetIniCopyrightNote("Tavrel3D @VERSION\nsettings");
    Exporter.NotesOptions()->SetPovCopyrightNote("Script");
    // A fatal failure here makes the test framework skip the test body, so no test runs with a
    // null Manager; TearDown still runs.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("data/Temp"))));
    Manager =
        std::make_unique<TRenderWindowRecordingManager>(Main->OptionsManager(), Link, Path("data"));
  }
  void TearDown() override {
    Main->OptionsManager().ExporterOptions()->Reset();
    Main->OptionsManager().RenderOptions()->DefaultOptions()->Reset();
    Main->File.AutoNamed = true;
    Main->File.FileName = "untitled.rvl";
    Main->CloseScene();
    Main->RefreshAfterSessionChange();
    // The base goes last because the steps above still work on the main window.
    TDocumentFixture::TearDown();
  }
  // Everything but the frame range comes from the main window. Both ends count: 2 to 4 is three
  // frames, and equal ends give one.
  RVLRenderingOptions Options(int Initial, int Final) {
    RVLRenderingOptions Made;
    Main->FillRenderingOptions(Made);
    Made.SetInitialFrame(Initial);
    Made.SetFinalFrame(Final);
    return Made;
  }

  // Declared before Manager because members are destroyed in reverse order: the manager, built on
  // this link, must go first.
  TRVLTavrelPovCommunicator Link;
  std::unique_ptr<TRenderWindowRecordingManager> Manager;
};

// The number at the end of each expected output name is the first frame, so "ball" becomes
// "ball2". The third case asks for decoration and still expects plain names, because the document
// is untitled.
TEST_F(DocumentRenderWindow, SettingsFilesOfSavedDecoratedAndUntitledDocuments) {
  // There is no line end after the last setting, since the comparison covers the file to its last
  // byte.
  const std::string Tail = "Test_Abort = On\nTest_Abort_Count = 100";
  const struct {
    bool AutoNamed;
    const char *Document;
    bool Decorate;
    std::string Ini, Pov, Output;
  } Cases[] = {
      {false, "ball.rvl", false, Path("ball.ini"), "ball.pov", "ball2"},
      {false, "ball.rvl", true, Path("ball_Tavrel3D_Generated_.ini"),
       "ball_Tavrel3D_Generated_.pov", "ball_Tavrel3D_Generated_2"},
      {true, "untitled.rvl", true, Path("data/Temp/untitled.ini"), "untitled.pov", "untitled2"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Output);
    Main->File.AutoNamed = Case.AutoNamed;
    // A saved document has a full path and an untitled one a bare name; the first gets its files
    // beside it, the second in data/Temp.
    Main->File.FileName = Case.AutoNamed ? std::string(Case.Document) : Path(Case.Document);
    Manager->Requests.clear();
    // Each case needs a window of its own, because no frame is ever reported finished and the
    // render buttons stay disabled after the click.
    TForm_RenderPreview Form(Main, Manager.get());
    Form.SetRenderingOptions(Options(2, 4));
    Form.FDecorateFileNames = Case.Decorate;
    // The click runs its handler before returning, so the files and the request can be checked at
    // once.
    Form.ToolButton_Render->click();
    EXPECT_EQ(ReadBytes(Case.Ini), std::string(RenderWindowIniHead) + RenderWindowSettings +
                                       "Input_File_Name = " + Case.Pov +
                                       "\nOutput_File_Name = " + Case.Output + "\n" + Tail);
    // Keeps the path up to and including the last slash, because the settings file names its
    // script without a folder.
    const std::string Folder = Case.Ini.substr(0, Case.Ini.rfind('/') + 1);
    // A reverse search limited to position 0 tests for a prefix: it returns 0 when the script
    // starts with this text and npos otherwise.
    EXPECT_EQ(ReadBytes(Folder + Case.Pov)
                  .rfind("// Tavrel3D render file: each render of its scene writes it anew\n"
                         "// Script\n\n",
                         0),
              0u);
    ASSERT_EQ(Manager->Requests.size(), 1u);
    const TRenderRequestInfo &Info = Manager->Requests[0];
    EXPECT_EQ(Info.FileName, Case.Ini);
    EXPECT_EQ(Info.Width, 320);
    EXPECT_EQ(Info.Height, 240);
    // The addresses are compared: the renderer must draw into the window's own image, not into a
    // copy.
    EXPECT_EQ(Info.Bitmap, &Form.Bitmap());
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Rendering Frame 2 (1 of 3)"));
    EXPECT_FALSE(Form.ToolButton_Render->isEnabled());
    EXPECT_FALSE(Form.ToolButton_QuickRender->isEnabled());
    EXPECT_TRUE(Form.ToolButton_Cancel->isEnabled());
  }
  EXPECT_TRUE(Prompts.Log.empty());
}

// The window is held by pointer so that it can be destroyed in the middle of the test while its
// callbacks live on in Held.
TEST_F(DocumentRenderWindow, NotificationsAreDeferredAndNeverReachAClosedWindow) {
  Main->File.AutoNamed = false;
  Main->File.FileName = Path("ball.rvl");
  auto Form = std::make_unique<TForm_RenderPreview>(Main, Manager.get());
  Form->SetRenderingOptions(Options(0, 1));
  Form->ToolButton_QuickRender->click();
  ASSERT_EQ(Manager->Requests.size(), 1u);
  // The pixels arrive in the request's image; the window shows them once the event loop runs.
  TRenderRequestInfo Held = Manager->Requests[0];
  // Held is a copy because the next request is appended to Requests, which may move its elements.
  // Filling the bitmap stands for the renderer's drawing.
  Held.Bitmap->fill(QColor(10, 200, 30));
  Held.OnPixels(nullptr);
  // This must be checked before events are processed, or it could not tell a deferred update from
  // an immediate one.
  EXPECT_NE(Form->Image->pixmap().toImage().pixelColor(0, 0), QColor(10, 200, 30));
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->Image->pixmap().toImage().pixelColor(0, 0), QColor(10, 200, 30));
  // The next frame waits for the event loop too.
  Held.OnFinished(nullptr);
  EXPECT_EQ(Manager->Requests.size(), 1u);
  QCoreApplication::processEvents();
  ASSERT_EQ(Manager->Requests.size(), 2u);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Rendering Frame 1 (2 of 2)"));
  // The quick render writes a Quality line; the settings text compared for the ordinary render has
  // none.
  EXPECT_NE(ReadBytes(Path("ball.ini")).find("Quality = "), std::string::npos);
  // Done, then closed before the deferred step ran: nothing more happens.
  Held = Manager->Requests[1];
  // This queues the step after the last frame, and the window is destroyed before the event loop
  // can run it.
  Held.OnFinished(nullptr);
  Form.reset();
  // The callbacks themselves must cope with a window that is gone, both when called and when
  // events run afterwards.
  Held.OnFinished(nullptr);
  Held.OnPixels(nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(Manager->Requests.size(), 2u);
}

TEST_F(DocumentRenderWindow, LayoutStatusTextsAndSizeRules) {
  TForm_RenderPreview Form(Main, Manager.get());
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("Render"));
  RVLRenderingOptions Made = Options(0, 9);
  Made.SetSaveImage(true);
  Made.SetQuickRenderSaveImage(false);
  Form.SetRenderingOptions(Made);
  EXPECT_EQ(Form.StatusPanelText(0), QStringLiteral("Image Resolution 320x240"));
  EXPECT_EQ(Form.StatusPanelText(2), QStringLiteral("10 Frames selected: start 0, end 9"));
  EXPECT_EQ(Form.Image->size(), QSize(320, 240));
  EXPECT_EQ(Form.Panel->size(), QSize(320, 240));
  // The quick render's save option is off here, and 4 is its button's image for that; the ordinary
  // button shows 3 in the same state further down.
  EXPECT_EQ(Form.ToolButton_QuickRender->property("ImageIndex").toInt(), 4);
  EXPECT_FALSE(Form.ToolButton_Cancel->isEnabled());
  EXPECT_EQ(Form.ToolButton_Render->toolTip(), QStringLiteral("Render"));
  EXPECT_EQ(Form.ToolButton_QuickRender->statusTip(),
            QStringLiteral("Quick Render the Scene with POV-Ray\u2122"));
  EXPECT_EQ(Form.ToolButton_Cancel->toolTip(), QStringLiteral("Stop"));

  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, 30000));
  // The window is at least as large as its rules allow and the picture fits in it.
  EXPECT_GE(Form.width(), 530);
  EXPECT_GE(Form.height(), 240);
  Form.resize(400, 100);
  QCoreApplication::processEvents();
  // Both sides of the requested 400 x 100 are below the minimum, so each is raised to its own
  // limit.
  EXPECT_EQ(Form.size(), QSize(530, 140));
  // The panel is centred across the wider scroll box.
  Form.resize(900, 600);
  QCoreApplication::processEvents();
  // The spare width is halved in whole pixels: a viewport 880 wide would put the panel at 280.
  EXPECT_EQ(Form.Panel->x(), (Form.ScrollBox->viewport()->width() - 320) / 2);

  QMouseEvent Move(QEvent::MouseMove, QPointF(0, 0), QPointF(0, 0), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // Sending the event directly delivers it at once and does not depend on where the real pointer
  // is.
  QCoreApplication::sendEvent(Form.Image, &Move);
  EXPECT_EQ(Form.StatusPanelText(1), QStringLiteral("0,0"));
  QEvent Leave(QEvent::Leave);
  QCoreApplication::sendEvent(Form.Image, &Leave);
  EXPECT_EQ(Form.StatusPanelText(1), QString());
  Form.hide();

  // One frame; nothing saved.
  Made = Options(5, 5);
  Made.SetSaveImage(false);
  Form.SetRenderingOptions(Made);
  EXPECT_EQ(Form.StatusPanelText(2), QStringLiteral(" 1 Frame selected: start 5, end 5"));
  EXPECT_EQ(Form.ToolButton_Render->property("ImageIndex").toInt(), 3);
  EXPECT_EQ(Form.Control().FCurrentFrame, 5);
}

// A text object without a font makes the check fail. The refusal has to come before any file is
// written or request sent, and must leave the window ready for another try.
TEST_F(DocumentRenderWindow, AFailedSanityCheckWritesNothing) {
  Main->File.AutoNamed = false;
  Main->File.FileName = Path("ball.rvl");
  auto *Text = static_cast<PText *>(PFactories::Factories().ModelFactories().Create(idText));
  Text->SetName("NoFont");
  Text->SetScene(Main->Scene());
  Main->Scene()->AddChild(Text);
  TForm_RenderPreview Form(Main, Manager.get());
  Form.SetRenderingOptions(Options(0, 0));
  Form.ToolButton_Render->click();
  ASSERT_EQ(Prompts.Log.size(), 1u);
  // A log entry is the caption and the message joined by a bar.
  EXPECT_EQ(Prompts.Log[0], "Sanity Check|The scene failed the sanity check.\n"
                            "Use the Scene Sanity Report Tool to find out what is missing.");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("ball.ini"))));
  EXPECT_TRUE(Manager->Requests.empty());
  EXPECT_TRUE(Form.ToolButton_Render->isEnabled());
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("Render"));
}

TEST_F(DocumentRenderWindow, RenderWindowCommandOpensTheWindowForSizesItTakes) {
  TRVLRenderDefaultOptions &Defaults = *Main->OptionsManager().RenderOptions()->DefaultOptions();
  Defaults.OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  Defaults.AnimationDefaultOptions()->SetInitialFrame(2);
  Defaults.AnimationDefaultOptions()->SetFinalFrame(4);
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(true);
  // Frame 7 lies outside the range 2 to 4, so a frame left over from drawing the first picture
  // would be noticed.
  Main->Scene()->SetFrame(7);
  const struct {
    unsigned int Width, Height;
    bool Shown;
  } Cases[] = {{1024, 768, true}, {1025, 768, false}, {1024, 769, false}, {64, 48, true}};
  for (const auto &Case : Cases) {
    // Packs the size into one number for the trace: 1024 x 768 reads 10240768.
    SCOPED_TRACE(Case.Width * 10000 + Case.Height);
    Defaults.OutputDefaultOptions()->SetWidth(Case.Width);
    Defaults.OutputDefaultOptions()->SetHeight(Case.Height);
    std::vector<std::string> Seen;
    Prompts.Log.clear();
    Prompts.OnWindow = [&](QDialog *Window) {
      auto *Form = qobject_cast<TForm_RenderPreview *>(Window);
      // A fatal check leaves only this lambda; Seen then stays empty and the comparison after the
      // command fails as well.
      ASSERT_NE(Form, nullptr);
      Seen = {Form->StatusPanelText(0).toStdString(), Form->StatusPanelText(2).toStdString(),
              Form->FDecorateFileNames ? "decorated" : "plain"};
      // The scene's frame was only borrowed for the first picture.
      EXPECT_EQ(Main->Scene()->Frame(), 7);
    };
    Main->Action("Action_RenderWindow")->trigger();
    if (Case.Shown) {
      EXPECT_EQ(Prompts.Log, std::vector<std::string>{"Render|"});
      EXPECT_EQ(Seen, (std::vector<std::string>{"Image Resolution " + std::to_string(Case.Width) +
                                                    "x" + std::to_string(Case.Height),
                                                "3 Frames selected: start 2, end 4", "decorated"}));
    } else {
      // A size that is too large opens no window and shows no message either.
      EXPECT_TRUE(Prompts.Log.empty());
      EXPECT_TRUE(Seen.empty());
    }
  }
  EXPECT_EQ(Main->Scene()->Frame(), 7);
  Main->Scene()->SetFrame(0);
}

// The window as a person sees it while the first frame of a range renders: the working view's
// picture, the caption and the three status panels.
class ScreenshotRenderWindow : public DocumentRenderWindow {};

TEST_F(ScreenshotRenderWindow, WindowWithTheWorkingViewsPicture) {
  // Without a display or a target folder there is nothing to capture, so the test is skipped
  // rather than failed.
  if (std::getenv("DISPLAY") == nullptr || std::getenv("TAVREL_SCREENSHOT_DIR") == nullptr)
    GTEST_SKIP() << "needs an X server and TAVREL_SCREENSHOT_DIR";
  const QString Folder = QString::fromLocal8Bit(std::getenv("TAVREL_SCREENSHOT_DIR"));
  auto *Ball = static_cast<PShape *>(PFactories::Factories().ModelFactories().Create(idSphere));
  Ball->SetName("Ball");
  Ball->SetScene(Main->Scene());
  Main->Scene()->AddChild(Ball);
  Main->File.AutoNamed = false;
  Main->File.FileName = Path("ball.rvl");
  TForm_RenderPreview Form(Main, Manager.get());
  Form.SetRenderingOptions(Options(0, 9));
  // The preview is drawn before the render starts. The recording manager delivers no pixels, so
  // this picture is still there when the window is grabbed.
  Form.DrawPreview();
  Form.ToolButton_Render->click();
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form, TestSupport::GenerousMilliseconds));
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_TRUE(Form.grab().save(Folder + "/render-window.png", "PNG"));
  EXPECT_EQ(Form.windowTitle(), QStringLiteral("Rendering Frame 0 (1 of 10)"));
  Form.hide();
}

} // namespace
} // namespace RVL
