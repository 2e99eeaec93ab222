// The render commands end to end: the program saves a scene under a name with a blank, writes
// its render files, and the request goes through the render manager and the pvengine host to
// Debian's povray; the picture equals povray's own of the same files.
#include "Tavrel_Modeller/tests/RVLRenderHostTestSupport.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLText.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorPigmentBody.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Shared_Units/Form_ExportProgress.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace RVL {
namespace {

using namespace DocumentsTest;

template <class T> T *MakeRenderCommandsItem(std::uint32_t Id) {
  return dynamic_cast<T *>(PFactories::Factories().ModelFactories().Create(Id));
}

template <class T> T *MakeRenderCommandsOptical(std::uint32_t Id, const std::string &Name) {
  T *Made = dynamic_cast<T *>(PFactories::Factories().OpticalFactories().Create(Id));
  if (!Name.empty())
    Made->SetName(Name);
  return Made;
}

class RenderCommands : public TRenderHostFixture {
protected:
  void TearDown() override {
    if (!IsSkipped()) {
      Main->OnRenderRequest = nullptr;
      Main->OnExecuteExportProgress = nullptr;
      Main->RenderManager()->SetFrameOnEdition(0);
    }
    TRenderHostFixture::TearDown();
  }

  // What a failed render leaves to read: the files of the folder, the messages shown.
  std::string RenderCommandsLog(const std::string &Folder) {
    std::string Text = "files:";
    for (const QString &Name : QDir(QString::fromStdString(Folder)).entryList(QDir::Files))
      Text += " [" + Name.toStdString() + "]";
    for (const std::string &Line : Prompts.Log)
      Text += "\nshown: " + Line;
    Text += "\nsettings:\n" + ReadBytes(Folder + "/my scene.ini");
    // povray's own account of the same files.
    const std::string Command = "cd '" + Folder + "' && cp 'my scene.ini' probe.ini " +
                                "&& timeout 60 povray probe.ini -D > probe.log 2>&1";
    if (std::system(Command.c_str()) != 0)
      Text += "\npovray:\n" + ReadBytes(Folder + "/probe.log");
    return Text;
  }

protected:
  // Render camera, light, a sphere, a plane image-mapped with the sys type and a line of text.
  void BuildScene(const std::string &Folder) {
    PScene &Scene = *Main->Scene();
    QImage Tiles(4, 4, QImage::Format_RGB888);
    for (int Y = 0; Y < 4; ++Y)
      for (int X = 0; X < 4; ++X)
        Tiles.setPixelColor(X, Y, (X + Y) % 2 != 0 ? QColor(200, 40, 40) : QColor(240, 240, 240));
    ASSERT_TRUE(Tiles.save(QString::fromStdString(Folder + "/tiles.png"), "PNG"));

    auto *Camera = MakeRenderCommandsItem<PCamera>(idCamera);
    Camera->SetName("View");
    Camera->Transform().Translation().Y()->SetValue(1.5, 0);
    Camera->Transform().Translation().Z()->SetValue(-5.0, 0);
    Camera->LookAt().Y().SetValue(0.3, 0);
    Camera->SetScene(&Scene);
    Scene.AddChild(Camera);
    Scene.SetRenderCamera(Camera);
    Main->CheckRenderCameraChange();

    auto *Light = MakeRenderCommandsItem<PLight>(idLight);
    Light->SetName("Sun");
    Light->Transform().Translation().X()->SetValue(3.0, 0);
    Light->Transform().Translation().Y()->SetValue(5.0, 0);
    Light->Transform().Translation().Z()->SetValue(-4.0, 0);
    Light->SetScene(&Scene);
    Scene.AddChild(Light);

    auto *Ball = MakeRenderCommandsItem<PShape>(idSphere);
    Ball->SetName("Ball");
    Ball->SetScene(&Scene);
    Scene.AddChild(Ball);

    auto *Pigment = MakeRenderCommandsOptical<PPigment>(idPigment, "");
    auto *Image = MakeRenderCommandsOptical<PImageMapPigmentBody>(idImageMapPigmentBody, "");
    Image->SetImageFileName("tiles.png");
    Image->SetBitmapType(PImageMapPigmentBody::btSys);
    Pigment->SetPigmentBody(Image);
    auto *Texture = MakeRenderCommandsOptical<PNonPatternedTexture>(idNonPatternedTexture, "Floor");
    auto *Body = MakeRenderCommandsOptical<PPlainTextureBody>(idPlainTextureBody, "");
    Body->SetPigment(Pigment);
    Texture->SetTextureBody(Body);
    Scene.Attributes.Textures.Add(Texture);
    auto *Ground = MakeRenderCommandsItem<PShape>(idPlane);
    Ground->SetName("Ground");
    Ground->Transform().Translation().Y()->SetValue(-1.0, 0);
    Ground->SetTexture(Texture);
    Ground->SetScene(&Scene);
    Scene.AddChild(Ground);

    auto *Lettering = MakeRenderCommandsItem<PText>(idText);
    Lettering->SetName("Lettering");
    Lettering->SetText("Hi");
    // Stored in lower case, as older scenes stored names: the script names the file, whose name
    // has capitals, as it is.
    Lettering->SetFont("dejavusans.ttf");
    Lettering->Transform().Translation().X()->SetValue(-2.0, 0);
    Lettering->SetScene(&Scene);
    Scene.AddChild(Lettering);
  }
};

TEST_F(RenderCommands, RenderedThroughTheHostAsPovrayRendersTheSameFiles) {
  const std::string Folder = Path("scenes");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder)));
  BuildScene(Folder);
  if (HasFatalFailure())
    return;
  TRVLRenderDefaultOptions &Defaults = *Main->OptionsManager().RenderOptions()->DefaultOptions();
  Defaults.OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  Defaults.OutputDefaultOptions()->SetWidth(64);
  Defaults.OutputDefaultOptions()->SetHeight(48);
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);

  const std::string Scene = Folder + "/my scene.rvl";
  Prompts.Files.push_back(Scene);
  Main->MenuItem_MainMenu_SaveAsClick();
  ASSERT_FALSE(Main->File.AutoNamed);
  ASSERT_EQ(Main->File.FileName, Scene);
  PScriptSanityCheckReport Report;
  Main->LoadSceneSanityReport(Report);
  for (const PScriptSanityCheckReportEntry &Entry : Report)
    EXPECT_FALSE(Entry.IsError) << Entry.Item->Interface().Caption() << ": " << Entry.Message;

  // The extension is registered in pvengine.ini when asked.
  Prompts.Answers.push_back(mrYes);
  Main->Action("Action_RenderCurrentFrame")->trigger();
  NoteHosts();
  // The settings name the frame range, so povray numbers the picture by its frame.
  const std::string Picture = Folder + "/my scene0000.bmp";
  ASSERT_TRUE(
      TestSupport::WaitUntil([&] { return QFile::exists(QString::fromStdString(Picture)); }, 90000))
      << RenderCommandsLog(Folder);
  // povray writes the file as it ends; the request ends after it.
  TestSupport::WaitUntil([&] { return !Main->RVLTavrelPovCommunicator->RenderingByRequest(); },
                         30000);
  const std::string Settings = ReadBytes(Folder + "/my scene.ini");
  EXPECT_NE(Settings.find("Library_Path = \"/usr/share/fonts/truetype/dejavu\"\n"),
            std::string::npos)
      << Settings;
  EXPECT_NE(ReadBytes(Folder + "/my scene.pov")
                .find("ttf \"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\""),
            std::string::npos);
  EXPECT_NE(Settings.find("Output_File_Type = B\n"), std::string::npos);
  // The renderer's script names the image's own type: povray here has no sys type.
  EXPECT_EQ(ReadBytes(Folder + "/my scene.pov").find("sys"), std::string::npos);
  EXPECT_NE(ReadBytes(Folder + "/my scene.pov").find("png \""), std::string::npos);

  // povray alone on copies of the same files, unchanged.
  const std::string Alone = Path("alone");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Alone)));
  WriteBytes(Alone + "/my scene.ini", Settings);
  WriteBytes(Alone + "/my scene.pov", ReadBytes(Folder + "/my scene.pov"));
  WriteBytes(Alone + "/tiles.png", ReadBytes(Folder + "/tiles.png"));
  const std::string Command =
      "cd '" + Alone + "' && timeout 120 povray '\"my scene.ini\"' +W64 +H48 -D > log.txt 2>&1";
  ASSERT_EQ(Testing::RunPovRay(Command, Alone + "/log.txt"), 0) << ReadBytes(Alone + "/log.txt");
  const std::string Expected = ReadBytes(Alone + "/my scene0000.bmp");
  ASSERT_FALSE(Expected.empty());
  EXPECT_EQ(ReadBytes(Picture), Expected);

  // A range of three frames: three pictures and the scripts of each frame.
  std::remove(Picture.c_str());
  Defaults.AnimationDefaultOptions()->SetFinalFrame(2);
  Main->Action("Action_RenderSelectedFrames")->trigger();
  for (const char *Frame : {"0000", "0001", "0002"}) {
    SCOPED_TRACE(Frame);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Folder + "/my scene" + Frame + ".pov")));
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] {
          return QFile::exists(QString::fromStdString(Folder + "/my scene" + Frame + ".bmp"));
        },
        90000));
  }
  TestSupport::WaitUntil([&] { return !Main->RVLTavrelPovCommunicator->RenderingByRequest(); },
                         30000);
  EXPECT_TRUE(Prompts.Log.size() <= 1) << (Prompts.Log.empty() ? "" : Prompts.Log.back());
}

// Every render command, on a saved scene and an unsaved one, of one frame and of a range, ends
// with povray's picture of its last frame: the modeler receives it through the render link (what
// POV-Ray's window shows at the end), and where the command keeps a picture, povray's file of it
// is on disk. povray alone renders the same files for the pictures expected.
TEST_F(RenderCommands, EveryCommandEndsWithPovraysPictureOfItsLastFrame) {
  const std::string Folder = Path("scenes");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder)));
  PScene &Scene = *Main->Scene();
  Scene.SetFrameCount(3);
  BuildMovingBallScene();
  TRVLRenderDefaultOptions &Defaults = *Main->OptionsManager().RenderOptions()->DefaultOptions();
  Defaults.OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  Defaults.OutputDefaultOptions()->SetWidth(32);
  Defaults.OutputDefaultOptions()->SetHeight(24);
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  Main->RenderManager()->SetFrameOnEdition(1);

  // Each request gets a picture of the modeler's, and its end is noted.
  QImage Picture;
  int Finished = 0, Failed = 0;
  Main->OnRenderRequest = [&](const TRenderRequestInfo &Info) {
    TRenderRequestInfo Request = Info;
    Picture = QImage(Info.Width, Info.Height, QImage::Format_BGR888);
    Picture.fill(Qt::gray);
    Request.Bitmap = &Picture;
    Request.OnFinished = [&](TRVLTavrelPovCommunicator *) { ++Finished; };
    Request.OnFailed = [&](TRVLTavrelPovCommunicator *, int) { ++Failed; };
    return Main->RenderManager()->RequestRender(Request);
  };
  Main->OnExecuteExportProgress = [](TForm_ExportProgress &Form) { Form.FormActivate(); };

  const struct {
    const char *Command;
    bool Saved, Range;
    // The picture kept on disk, or empty: the command keeps none (a quick render's capture).
    const char *Kept;
  } Rows[] = {
      {"Action_RenderCurrentFrame", true, false, "scene0001.bmp"},
      {"Action_RenderCurrentFrame", true, true, "scene0001.bmp"},
      {"Action_RenderCurrentFrame", false, false, "untitled0001.bmp"},
      {"Action_RenderCurrentFrame", false, true, "untitled0001.bmp"},
      {"Action_QuickRenderCurrentFrame", true, false, ""},
      {"Action_QuickRenderCurrentFrame", true, true, ""},
      {"Action_QuickRenderCurrentFrame", false, false, ""},
      {"Action_QuickRenderCurrentFrame", false, true, ""},
      {"Action_RenderSelectedFrames", true, false, "scene0.bmp"},
      {"Action_RenderSelectedFrames", true, true, "scene0002.bmp"},
      {"Action_RenderSelectedFrames", false, false, "untitled.bmp"},
      {"Action_RenderSelectedFrames", false, true, "untitled0002.bmp"},
      {"Action_QuickRenderSelectedFrames", true, false, ""},
      {"Action_QuickRenderSelectedFrames", true, true, ""},
      {"Action_QuickRenderSelectedFrames", false, false, ""},
      {"Action_QuickRenderSelectedFrames", false, true, ""},
  };
  // The extension is registered in pvengine.ini when asked, at the first render.
  Prompts.Answers.push_back(mrYes);
  int Row = 0;
  for (const auto &Case : Rows) {
    SCOPED_TRACE(std::string(Case.Command) + (Case.Saved ? ", saved" : ", unsaved") +
                 (Case.Range ? ", range" : ", one frame"));
    Main->File.AutoNamed = !Case.Saved;
    Main->File.FileName = Case.Saved ? Folder + "/scene.rvl" : "untitled.rvl";
    const std::string Where =
        Case.Saved ? Folder : Main->RenderManager()->GetFullyQualifiedUserDataFolder("Temp");
    const std::string Base = Case.Saved ? "scene" : "untitled";
    Defaults.AnimationDefaultOptions()->SetFinalFrame(Case.Range ? 2 : 0);
    const int Ends = Finished + Failed;
    Main->Action(Case.Command)->trigger();
    NoteHosts();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Finished + Failed > Ends; }, 120000))
        << ::testing::PrintToString(Prompts.Log) << " rendering "
        << Main->RVLTavrelPovCommunicator->RenderingByRequest();
    ASSERT_EQ(Failed, 0) << ::testing::PrintToString(Prompts.Log);

    // povray alone on copies of the same files, its pictures in a folder of the test's.
    const std::string Alone = Path("alone" + std::to_string(++Row));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Alone)));
    for (const QString &Name : QDir(QString::fromStdString(Where))
                                   .entryList({QString::fromStdString(Base + "*.pov"),
                                               QString::fromStdString(Base + ".ini")},
                                              QDir::Files))
      WriteBytes(Alone + "/" + Name.toStdString(), ReadBytes(Where + "/" + Name.toStdString()));
    const std::string Command = "cd '" + Alone + "' && timeout 120 povray " + Base +
                                ".ini +W32 +H24 -D +FB +O\"" + Alone + "/ref.bmp\" > log.txt 2>&1";
    ASSERT_EQ(Testing::RunPovRay(Command, Alone + "/log.txt"), 0) << ReadBytes(Alone + "/log.txt");
    QStringList References =
        QDir(QString::fromStdString(Alone)).entryList({"ref*.bmp"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(References.isEmpty());
    const QImage Expected = QImage(QString::fromStdString(Alone) + "/" + References.back())
                                .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(References.size(),
              Case.Range && std::string(Case.Command).find("Selected") != std::string::npos ? 3
                                                                                            : 1);
    // The pixels in which a picture differs from povray's; all of them for another size.
    const auto Apart = [&Expected](const QImage &Shown) {
      if (Shown.size() != Expected.size())
        return Expected.width() * Expected.height();
      const QImage Own = Shown.convertToFormat(QImage::Format_RGB32);
      int Count = 0;
      for (int Y = 0; Y < Own.height(); ++Y)
        for (int X = 0; X < Own.width(); ++X)
          Count += Own.pixel(X, Y) != Expected.pixel(X, Y);
      return Count;
    };
    // A range's frames differ (the ball moved): its first is not what it ends on.
    if (References.size() > 1) {
      EXPECT_GT(Apart(QImage(QString::fromStdString(Alone) + "/" + References.front())), 0);
    }
    EXPECT_EQ(Apart(Picture), 0) << References.back().toStdString() << ": "
                                 << QColor(Picture.pixel(16, 12)).name().toStdString()
                                 << " where povray's is "
                                 << QColor(Expected.pixel(16, 12)).name().toStdString();
    if (*Case.Kept != '\0') {
      const QImage Kept = QImage(QString::fromStdString(Where + "/" + Case.Kept))
                              .convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(Apart(Kept), 0) << Case.Kept;
      std::remove((Where + "/" + Case.Kept).c_str());
    }
    TestSupport::WaitUntil([&] { return !Main->RVLTavrelPovCommunicator->RenderingByRequest(); },
                           30000);
  }
  EXPECT_LE(Prompts.Log.size(), 1u) << ::testing::PrintToString(Prompts.Log);
}

// F9 while a render of ours runs (the user who cannot see it asks again): the user is told that
// POV-Ray is busy, and the running render goes on untouched. Its files are not written again:
// povray that still parses a script written over fails.
TEST_F(RenderCommands, AnF9WhileARenderRunsIsRefusedAsBusyAndLeavesItsFilesAlone) {
  const std::string Folder = Path("scenes");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder)));
  BuildScene(Folder);
  if (HasFatalFailure())
    return;
  // A light of 100 by 100 samples: povray renders for minutes.
  PScene &Built = *Main->Scene();
  for (int I = 0; I < Built.ChildCount(); ++I)
    if (auto *Sun = dynamic_cast<PLight *>(Built.Children(I))) {
      Sun->SetAreaLight(true);
      Sun->SetRowCount(100);
      Sun->SetColumnCount(100);
      Sun->SetAreaAxis1(Vector3D(4, 0, 0));
      Sun->SetAreaAxis2(Vector3D(0, 0, 4));
    }
  TRVLRenderDefaultOptions &Defaults = *Main->OptionsManager().RenderOptions()->DefaultOptions();
  Defaults.OutputDefaultOptions()->SetWidth(320);
  Defaults.OutputDefaultOptions()->SetHeight(240);
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  const std::string Scene = Folder + "/slow.rvl";
  Prompts.Files.push_back(Scene);
  Main->MenuItem_MainMenu_SaveAsClick();
  ASSERT_EQ(Main->File.FileName, Scene);

  Prompts.Answers.push_back(mrYes);
  Main->Action("Action_RenderCurrentFrame")->trigger();
  NoteHosts();
  ASSERT_TRUE(TestSupport::WaitUntil(
      [&] { return Main->RVLTavrelPovCommunicator->GetClientID() != 0; }, 30000));
  ASSERT_TRUE(Main->RVLTavrelPovCommunicator->RenderingByRequest());
  // Dated an hour back, so that a file written again, at once or later, shows a new date.
  const QDateTime Script = QDateTime::currentDateTime().addSecs(-3600);
  const QDateTime Settings = Script;
  for (const char *Name : {"/slow.pov", "/slow.ini"}) {
    QFile File(QString::fromStdString(Folder + Name));
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    ASSERT_TRUE(File.setFileTime(Script, QFileDevice::FileModificationTime));
  }

  const std::size_t Shown = Prompts.Log.size();
  for (const char *Command : {"Action_RenderCurrentFrame", "Action_RenderSelectedFrames"}) {
    SCOPED_TRACE(Command);
    Main->Action(Command)->trigger();
    ASSERT_EQ(Prompts.Log.size(), Shown + 1);
    EXPECT_EQ(Prompts.Log.back(), "POV-Ray is Busy|POV-Ray is busy rendering by Tavrel3D request");
    Prompts.Log.pop_back();
    EXPECT_EQ(QFileInfo(QString::fromStdString(Folder + "/slow.pov")).lastModified(), Script);
    EXPECT_EQ(QFileInfo(QString::fromStdString(Folder + "/slow.ini")).lastModified(), Settings);
  }
  // The first render still runs, and ends only when it is cancelled: once what the refusals queued
  // has been handled.
  ASSERT_TRUE(TestSupport::HandleQueued());
  EXPECT_TRUE(Main->RVLTavrelPovCommunicator->RenderingByRequest());
  EXPECT_EQ(Prompts.Log.size(), Shown);
  Main->RenderManager()->RequestCancelRender();
  EXPECT_FALSE(Main->RVLTavrelPovCommunicator->RenderingByRequest());
}

} // namespace
} // namespace RVL
