// The main window's render files and commands: headers, summaries, the working view's camera,
// the options taken from the scene, the exact settings files of each command, refusals and
// failed writes, and the scene reports.
#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel3D_Shared/RVLThreadCalls.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLText.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPlainTextureBody.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Modeller/RVLFileOperation.h"
#include "Tavrel_Modeller/RVLRenderFiles.h"
#include "Tavrel_Modeller/RVLRenderingOptions.h"
#include "Tavrel_Shared_Units/Form_ExportProgress.h"
#include "Tavrel_Shared_Units/Form_SceneReports.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QProgressBar>
#include <QTreeWidget>

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace RVL {
namespace {

using namespace DocumentsTest;

class DocumentRender : public TDocumentFixture {
protected:
  void SetUp() override {
    TDocumentFixture::SetUp();
    TRVLExporterOptions &Exporter = *Main->OptionsManager().ExporterOptions();
    Exporter.NotesOptions()->SetIniCopyrightNote("Tavrel3D @VERSION\nsettings");
    Exporter.NotesOptions()->SetPovCopyrightNote("Script");
    Main->OnRenderRequest = [this](const TRenderRequestInfo &Info) {
      Requests.push_back(Info);
      return true;
    };
    Main->RenderManager()->SetFrameOnEdition(0);
  }
  void TearDown() override {
    Main->OnRenderRequest = nullptr;
    Main->OnExecuteExportProgress = nullptr;
    Main->OptionsManager().ExporterOptions()->Reset();
    Main->OptionsManager().RenderOptions()->DefaultOptions()->Reset();
    Main->RenderManager()->SetFrameOnEdition(0);
    Main->File.AutoNamed = true;
    Main->File.FileName = "untitled.rvl";
    Main->CloseScene();
    Main->RefreshAfterSessionChange();
    TDocumentFixture::TearDown();
  }

  PScene &Scene() { return *Main->Scene(); }
  // The document as if saved at Path.
  void Name(const std::string &File) {
    Main->File.FileName = Path(File);
    Main->File.AutoNamed = false;
  }
  // The document as if saved as myscene.rvl in a new Folder, of 3 frames, rendered with file
  // names decorated or not and the range ending at FinalFrame.
  void SceneInFolder(const std::string &Folder, bool Decorate, int FinalFrame) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path(Folder))));
    Name(Folder + "/myscene.rvl");
    Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(
        Decorate);
    Defaults().AnimationDefaultOptions()->SetFinalFrame(FinalFrame);
    Scene().SetFrameCount(3);
  }
  PText *AddText(const std::string &Name, const std::string &Font) {
    auto *Text = static_cast<PText *>(PFactories::Factories().ModelFactories().Create(idText));
    Text->SetName(Name);
    if (!Font.empty())
      Text->SetFont(Font);
    Text->SetScene(&Scene());
    Scene().AddChild(Text);
    return Text;
  }
  std::string MemoryText(const std::function<void(PPovStream &)> &Write) {
    PPovStream S;
    Write(S);
    return S.Text();
  }
  TRVLRenderDefaultOptions &Defaults() {
    return *Main->OptionsManager().RenderOptions()->DefaultOptions();
  }
  std::string TempFolder() {
    return Main->RenderManager()->GetFullyQualifiedUserDataFolder("Temp");
  }
  void Trigger(const char *Name) { Main->Action(Name)->trigger(); }

  std::vector<TRenderRequestInfo> Requests;
};

// Every settings file and script a render writes starts with the mark of the program's own
// render files.
const char *const IniHead = "; Tavrel3D render file: each render of its scene writes it anew\n"
                            "; Tavrel3D 1.0.5.2\n;settings\n\n";
const char *const PovMark = "// Tavrel3D render file: each render of its scene writes it anew\n";
// The settings after the font folders, and the script, written for RenderCurrentFrameFilesWholly.
const char *const WholeIniRest = "Library_Path = \"/usr/share/fonts/truetype/dejavu\"\n"
                                 "Width = 320\n"
                                 "Height = 240\n"
                                 "Antialias = Off\n"
                                 "Output_To_File = On\n"
                                 "Output_File_Type = B\n"
                                 "Display = On\n"
                                 "Verbose = Off\n"
                                 "Input_File_Name = whole.pov\n"
                                 "Output_File_Name = whole\n"
                                 "Initial_Frame = 0\n"
                                 "Final_Frame = 9999\n"
                                 "Subset_Start_Frame = 0\n"
                                 "Subset_End_Frame = 0\n"
                                 "Test_Abort = On\n"
                                 "Test_Abort_Count = 100";
const char *const WholePov =
    "// Tavrel3D render file: each render of its scene writes it anew\n"
    "// Script\n"
    "\n"
    "// ****************************************************************************\n"
    "// Scene needs 2 external files:\n"
    "// dejavusans.ttf\n"
    "// tiles.png\n"
    "// ****************************************************************************\n"
    "\n"
    "// ****************************************************************************\n"
    "// Scene contains:\n"
    "// 1 light source\n"
    "// 2 objects\n"
    "// \n"
    "// ****************************************************************************\n"
    "\n"
    "#version 3.6;\n"
    "\n"
    "background { color rgb <0.000,0.000,0.000> }\n"
    "\n"
    "// ****************************************************************************\n"
    "// referenced scene items and forced visible scene items declaration begin\n"
    "// ****************************************************************************\n"
    "\n"
    "#declare Floor =\n"
    "texture {\n"
    "  pigment {\n"
    "    image_map{\n"
    "      png \"tiles.png\"\n"
    "      map_type 0\n"
    "    }\n"
    "  }\n"
    "\n"
    "}\n"
    "\n"
    "#declare View =\n"
    "camera {\n"
    "  perspective\n"
    "  location <5.000,5.000,-5.000>\n"
    "  up y\n"
    "  right -1.3333334*x\n"
    "  angle 67.380\n"
    "  sky <-0.40824829046386296,0.816496580927726,0.408248290463863>\n"
    "  look_at < 0.000, 0.000, 0.000 >\n"
    "}  // end View\n"
    "\n"
    "// ****************************************************************************\n"
    "// referenced scene items and forced visible scene items declaration end\n"
    "// ****************************************************************************\n"
    "\n"
    "light_source {  // Sun\n"
    "  < 0.000000, 3.000000, 0.000000 >, color rgb <1.000,1.000,1.000>\n"
    "  fade_power 0.000\n"
    "  fade_distance 100.000\n"
    "  media_attenuation off\n"
    "  media_interaction on\n"
    "  translate <0.000000,5.000000,0.000000>\n"
    "}  // end Sun\n"
    "\n"
    "plane {  // Ground\n"
    "  y , 0\n"
    "  texture{ Floor }\n"
    "}  // end Ground\n"
    "\n"
    "text {  // Lettering\n"
    "  ttf \"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\", \"\", 0.250000, "
    "<0.000000,0.000000>\n"
    "}  // end Lettering\n"
    "\n"
    "\n"
    "camera{ View }\n"
    "\n";

const char *const PlainSettings =
    "Width = 320\nHeight = 240\nAntialias = Off\nOutput_To_File = On\n"
    "Output_File_Type = B\nDisplay = On\nVerbose = Off\n";

TEST_F(DocumentRender, HeaderNotesByCase) {
  const std::string Date =
      QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
  const struct {
    const char *Note;
    bool ForIni;
    std::string Expected;
  } Cases[] = {
      {" \n\t \n", false, ""},
      {"", true, ""},
      {"made @DATE", false, "// made " + Date + "\n\n"},
      {"\n first\nsecond \n", true, "; first\n;second\n\n"},
      {"one\ntwo", false, "// one\n// two\n\n"},
      {"@VERSION and @VERSION", true, "; 1.0.5.2 and 1.0.5.2\n\n"},
  };
  TRVLExporterNotesOptions &Notes = *Main->OptionsManager().ExporterOptions()->NotesOptions();
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Note);
    Notes.SetIniCopyrightNote(Case.Note);
    Notes.SetPovCopyrightNote(Case.Note);
    EXPECT_EQ(MemoryText([&](PPovStream &S) { Main->WriteScriptHeader(S, Case.ForIni); }),
              Case.Expected);
  }
}

TEST_F(DocumentRender, ExternalFilesSummaryListsEachFileOnce) {
  const std::string Stars = "// " + std::string(76, '*') + "\n";
  auto Summary = [&] {
    return MemoryText([&](PPovStream &S) { Main->WriteExternalFilesSummary(S); });
  };
  EXPECT_EQ(Summary(), Stars + "// Scene needs no external file\n" + Stars + "\n");
  AddText("First", "DejaVuSans.ttf");
  AddText("Second", "DejaVuSans.ttf");
  EXPECT_EQ(Summary(),
            Stars + "// Scene needs 1 external file:\n// DejaVuSans.ttf\n" + Stars + "\n");
  PText *Hidden = AddText("Third", "DejaVuSerif.ttf");
  EXPECT_EQ(Summary(), Stars +
                           "// Scene needs 2 external files:\n// DejaVuSans.ttf\n"
                           "// DejaVuSerif.ttf\n" +
                           Stars + "\n");
  // An item that is not exported needs nothing.
  Hidden->SetVisibleInRender(false);
  EXPECT_EQ(Summary(),
            Stars + "// Scene needs 1 external file:\n// DejaVuSans.ttf\n" + Stars + "\n");
}

// The script names each font so that povray alone finds it; the settings add the fonts' folders,
// whatever the case in which the scene names the file, and make no links to them.
TEST_F(DocumentRender, FontFoldersReachTheRendererWhateverTheCaseOfTheName) {
  auto Lines = [&] {
    return MemoryText([&](PPovStream &S) { Main->WriteFontLibraryPaths(S, 0); });
  };
  AddText("Exact", "DejaVuSans.ttf");
  EXPECT_EQ(Lines(), "Library_Path = \"/usr/share/fonts/truetype/dejavu\"\n");
  AddText("Lower", "dejavusans.ttf");
  AddText("Mixed", "DEJAVUSERIF.ttf");
  AddText("Missing", "nowhere.ttf");
  EXPECT_EQ(Lines(), "Library_Path = \"/usr/share/fonts/truetype/dejavu\"\n");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(TempFolder() + "/Fonts")));
}

TEST_F(DocumentRender, ModelerCameraOfTheWorkingView) {
  TRVLTavrelView &View = *Main->TavrelViewer->PerspectiveView;
  TRVLCamera &Camera = View.Camera();
  TRVLProjection &Projection = View.Projection();
  const TRVLProjectionMode Mode = Projection.ProjectionMode();
  Camera.SetPosition(Vector3D(0, 0, -10));
  Camera.SetLookAt(Vector3D(0, 0, 0));
  Camera.SetSky(Vector3D(0, 1, 0));
  Projection.SetFovy(30);
  Projection.SetRadius(2);
  const std::string Head =
      "camera {  // using modeler camera (no render camera explicitly assigned)\n";
  const std::string Eye = "  location <0.000,0.000,-10.000>\n";
  const std::string Tail = "  sky <0.000,1.000,0.000>\n  look_at <0.000,0.000,-9.000>\n}\n\n\n";
  auto Text = [&](int W, int H) {
    return MemoryText([&](PPovStream &S) { Main->WriteModelerCamera(S, W, H); });
  };

  Projection.SetProjectionMode(pmPerspective);
  // Numbers whose three decimals would lose digits are written with the digits they need.
  char Angle[32];
  const std::to_chars_result Written = std::to_chars(
      Angle, Angle + sizeof Angle,
      static_cast<float>(2 * std::atan(std::tan(15 * M_PI / 180) * 4.0 / 3.0) * 180 / M_PI));
  *Written.ptr = '\0';
  EXPECT_EQ(Text(640, 480), Head + "  perspective\n" + Eye +
                                "  up y\n  right -1.3333334*x\n  angle " + Angle + "\n" + Tail);

  // Orthographic: the view's radius lies along its shorter side.
  Projection.SetProjectionMode(pmOrthogonal);
  const double Aspect = View.GetAspectRatio();
  const double Size = 2 * (Aspect > 0 && Aspect < 1 ? 2 / Aspect : 2.0);
  char Up[32], Right[32], Tall[32];
  std::snprintf(Up, sizeof Up, "%.3f", Size);
  std::snprintf(Right, sizeof Right, "%.3f", Size);
  std::snprintf(Tall, sizeof Tall, "%.3f", Size * 2);
  // 4 by 2 is taken as 8 by 8.
  EXPECT_EQ(Text(4, 2), Head + "  orthographic\n" + Eye + "  up " + Up + "*y\n  right -" + Right +
                            "*x\n" + Tail);
  EXPECT_EQ(Text(300, 600), Head + "  orthographic\n" + Eye + "  up " + Tall + "*y\n  right -" +
                                Right + "*x\n" + Tail);
  Scene().SetHandness(PScene::shLeftHanded);
  EXPECT_EQ(Text(8, 8), Head + "  orthographic\n" + Eye + "  up " + Up + "*y\n  right " + Right +
                            "*x\n" + Tail);
  Scene().SetHandness(PScene::shRightHanded);
  Projection.SetProjectionMode(Mode);
}

TEST_F(DocumentRender, FillRenderingOptionsFollowsAspectAndFrameCount) {
  TRVLRenderOutputDefaultOptions &Output = *Defaults().OutputDefaultOptions();
  const struct {
    int Width;
    int Expected;
  } Heights[] = {{800, 600}, {801, 601}, {320, 240}};
  for (const auto &Case : Heights) {
    SCOPED_TRACE(Case.Width);
    Output.SetWidth(static_cast<unsigned int>(Case.Width));
    RVLRenderingOptions Options;
    Main->FillRenderingOptions(Options);
    EXPECT_EQ(Options.Height(), Case.Expected);
  }
  Output.SetDeformingStrategy(TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  Output.SetHeight(100);
  Scene().SetFrameCount(20);
  Defaults().AnimationDefaultOptions()->SetInitialFrame(30);
  Defaults().AnimationDefaultOptions()->SetFinalFrame(50);
  Defaults().QuickRenderDefaultOptions()->SetDoNotUseAntiAlias(false);
  RVLRenderingOptions Options;
  Main->FillRenderingOptions(Options);
  EXPECT_EQ(Options.Height(), 100);
  EXPECT_EQ(Options.FinalFrame(), 19);
  EXPECT_EQ(Options.InitialFrame(), 19);
  // The quick-render switches are the negations of the defaults' "do not" flags.
  EXPECT_TRUE(Options.QuickRenderAntiAlias());
  EXPECT_FALSE(Options.QuickRenderSaveImage());
  EXPECT_EQ(Options.QuickRenderQuality(), 3);
}

TEST_F(DocumentRender, AdjustedAspectRatioIsWrittenAndPutBack) {
  auto *Camera = static_cast<PCamera *>(AddCamera(Scene(), "RenderCam"));
  Camera->SetAspectRatio(1.5f);
  Scene().SetRenderCamera(Camera);
  Defaults().OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAdjustAspectRatio);
  const std::string Square = MemoryText([&](PPovStream &S) { Main->WritePovScript(S, 200, 200); });
  EXPECT_FLOAT_EQ(Camera->AspectRatio(), 1.5f);
  Defaults().OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  const std::string Kept = MemoryText([&](PPovStream &S) { Main->WritePovScript(S, 200, 200); });
  EXPECT_FLOAT_EQ(Camera->AspectRatio(), 1.5f);
  // The square picture changed what the camera wrote; the unchanged camera writes its own.
  EXPECT_NE(Square, Kept);
  EXPECT_EQ(Kept.find("using modeler camera"), std::string::npos);
  EXPECT_EQ(Kept.rfind("// Script\n\n", 0), 0u);
}

TEST_F(DocumentRender, SettingsFilesOfEachCommand) {
  const std::string Temp = TempFolder() + "/";
  const std::string Tail = "Test_Abort = On\nTest_Abort_Count = 100";
  // Quick render of the current frame of an untitled scene.
  Main->RenderManager()->SetFrameOnEdition(3);
  Trigger("Action_QuickRenderCurrentFrame");
  EXPECT_EQ(ReadBytes(Temp + "untitled.ini"),
            std::string(IniHead) +
                "Width = 320\nHeight = 240\nAntialias = Off\nOutput_To_File = Off\nDisplay = On\n"
                "Verbose = Off\nQuality = 4\nInput_File_Name = untitled.pov\n"
                "Output_File_Name = untitled\nInitial_Frame = 0\nFinal_Frame = 9999\n"
                "Subset_Start_Frame = 3\nSubset_End_Frame = 3\n" +
                Tail);
  EXPECT_EQ(ReadBytes(Temp + "untitled.pov").rfind(std::string(PovMark) + "// Script\n\n", 0), 0u);
  // One frame of an untitled scene.
  Trigger("Action_RenderSelectedFrames");
  EXPECT_EQ(ReadBytes(Temp + "untitled.ini"), std::string(IniHead) + PlainSettings +
                                                  "Input_File_Name = untitled.pov\n"
                                                  "Output_File_Name = untitled\n" +
                                                  Tail);
  // The current frame of a named scene, files decorated.
  Name("my scene.v1.rvl");
  Trigger("Action_RenderCurrentFrame");
  EXPECT_EQ(ReadBytes(Path("my scene.v1_Tavrel3D_Generated_.ini")),
            std::string(IniHead) + PlainSettings +
                "Input_File_Name = my scene.v1_Tavrel3D_Generated_.pov\n"
                "Output_File_Name = my scene.v1_Tavrel3D_Generated_\nInitial_Frame = 0\n"
                "Final_Frame = 9999\nSubset_Start_Frame = 3\nSubset_End_Frame = 3\n" +
                Tail);
  EXPECT_FALSE(ReadBytes(Path("my scene.v1_Tavrel3D_Generated_.pov")).empty());
  // One named frame: the picture's name carries the frame number.
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  Defaults().AnimationDefaultOptions()->SetInitialFrame(5);
  Defaults().AnimationDefaultOptions()->SetFinalFrame(5);
  Trigger("Action_RenderSelectedFrames");
  EXPECT_EQ(ReadBytes(Path("my scene.v1.ini")), std::string(IniHead) + PlainSettings +
                                                    "Input_File_Name = my scene.v1.pov\n"
                                                    "Output_File_Name = my scene.v15\n" +
                                                    Tail);

  ASSERT_EQ(Requests.size(), 4u);
  EXPECT_EQ(Requests[0].FileName, Temp + "untitled.ini");
  EXPECT_EQ(Requests[2].FileName, Path("my scene.v1_Tavrel3D_Generated_.ini"));
  EXPECT_EQ(Requests[3].FileName, Path("my scene.v1.ini"));
  for (const TRenderRequestInfo &Info : Requests) {
    EXPECT_EQ(Info.Width, 320);
    EXPECT_EQ(Info.Height, 240);
    EXPECT_EQ(Info.Bitmap, nullptr);
    EXPECT_FALSE(Info.OnFinished);
  }
  EXPECT_TRUE(Prompts.Log.empty());
}

// Every part of both files of Render Current Frame, byte for byte, for a scene that needs a font
// it names in lower case, an image file and the render camera's adjusted aspect: the settings with
// their library paths, the script with its header, both summaries, the declarations and the
// models.
TEST_F(DocumentRender, RenderCurrentFrameFilesWholly) {
  Name("whole.rvl");
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  Defaults().OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAdjustAspectRatio);
  auto *Camera = static_cast<PCamera *>(AddCamera(Scene(), "View"));
  Camera->Transform().Translation().Z()->SetValue(-5.0, 0);
  Scene().SetRenderCamera(Camera);
  auto *Light = static_cast<PLight *>(PFactories::Factories().ModelFactories().Create(idLight));
  Light->SetName("Sun");
  Light->Transform().Translation().Y()->SetValue(5.0, 0);
  Light->SetScene(&Scene());
  Scene().AddChild(Light);
  auto *Image = static_cast<PImageMapPigmentBody *>(
      PFactories::Factories().OpticalFactories().Create(idImageMapPigmentBody));
  WriteBytes(Path("tiles.png"), "");
  Image->SetImageFileName("tiles.png");
  auto *Pigment =
      static_cast<PPigment *>(PFactories::Factories().OpticalFactories().Create(idPigment));
  Pigment->SetPigmentBody(Image);
  auto *Body = static_cast<PPlainTextureBody *>(
      PFactories::Factories().OpticalFactories().Create(idPlainTextureBody));
  Body->SetPigment(Pigment);
  auto *Floor = static_cast<PNonPatternedTexture *>(
      PFactories::Factories().OpticalFactories().Create(idNonPatternedTexture));
  Floor->SetName("Floor");
  Floor->SetTextureBody(Body);
  Scene().Attributes.Textures.Add(Floor);
  auto *Ground = static_cast<PShape *>(PFactories::Factories().ModelFactories().Create(idPlane));
  Ground->SetName("Ground");
  Ground->SetTexture(Floor);
  Ground->SetScene(&Scene());
  Scene().AddChild(Ground);
  AddText("Lettering", "dejavusans.ttf");
  AddText("Hidden", "DejaVuSerif.ttf")->SetVisibleInRender(false);
  Main->RenderManager()->SetFrameOnEdition(0);

  Trigger("Action_RenderCurrentFrame");
  ASSERT_EQ(Requests.size(), 1u) << (Prompts.Log.empty() ? "" : Prompts.Log.back());
  EXPECT_TRUE(Prompts.Log.empty());
  EXPECT_EQ(ReadBytes(Path("whole.ini")), std::string(IniHead) + WholeIniRest);
  EXPECT_EQ(ReadBytes(Path("whole.pov")), WholePov);
}

TEST_F(DocumentRender, RangeWritesEachFramesScriptThenTheIncludeScript) {
  Name("scene.rvl");
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  Defaults().AnimationDefaultOptions()->SetFinalFrame(2);
  Defaults().OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  Defaults().OutputDefaultOptions()->SetHeight(100);
  std::vector<int> Shown;
  Main->OnExecuteExportProgress = [&](TForm_ExportProgress &Form) {
    Shown = {Form.FirstFrame(), Form.LastFrame(), Form.ImageWidth(), Form.ImageHeight()};
    Form.FormActivate();
  };
  Trigger("Action_RenderSelectedFrames");
  EXPECT_EQ(Shown, (std::vector<int>{0, 2, 320, 100}));
  EXPECT_EQ(ReadBytes(Path("scene.ini")),
            std::string(IniHead) +
                "Width = 320\nHeight = 100\nAntialias = Off\nOutput_To_File = On\n"
                "Output_File_Type = B\nDisplay = On\nVerbose = Off\nInput_File_Name = scene.pov\n"
                "Output_File_Name = scene\nInitial_Frame = 0\nFinal_Frame = 9999\n"
                "Subset_Start_Frame = 0\nSubset_End_Frame = 2\nTest_Abort = On\n"
                "Test_Abort_Count = 100");
  EXPECT_EQ(ReadBytes(Path("scene.pov")),
            std::string(PovMark) +
                "// Script\n\n#include concat( \"scene\", str( frame_number, -4, 0 ) \".pov\" )");
  for (const char *Frame : {"scene0000.pov", "scene0001.pov", "scene0002.pov"})
    EXPECT_EQ(ReadBytes(Path(Frame)).rfind(std::string(PovMark) + "// Script\n\n", 0), 0u) << Frame;
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].FileName, Path("scene.ini"));
  EXPECT_EQ(Requests[0].Height, 100);

  // A folder under a frame's script's name is refused by name before anything is written: No
  // renders nothing.
  std::remove(Path("scene.pov").c_str());
  std::remove(Path("scene0001.pov").c_str());
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("scene0001.pov"))));
  Trigger("Action_RenderSelectedFrames");
  EXPECT_EQ(Requests.size(), 1u);
  EXPECT_TRUE(ReadBytes(Path("scene.pov")).empty());
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_EQ(Prompts.Log[0], "Render Files|" + Path("scene0001.pov") +
                                " is a folder: Tavrel3D does not write through it.\n\n"
                                "Render as \"scene_2_\" instead?");
}

// A render writes only files it made: a file of one of its names that the program did not
// write (a script of the user's, the settings, a picture, a frame's script), with file names
// decorated or not, is replaced only when the user says Yes; No keeps it and renders under the
// first free name; Cancel renders nothing. The program's own files of an earlier render go
// without a question.
TEST_F(DocumentRender, ARenderWritesOnlyFilesItMade) {
  const std::string Mine = "// my own script\n";
  const struct {
    const char *Name;
    bool Decorate;
    const char *Command;
    int FinalFrame;
    const char *Planted; // the user's file
    int Answer;
    const char *Requested; // the settings file rendered, or empty: nothing rendered
    bool Replaced;         // the planted file was written over
  } Rows[] = {
      {"script, cancel", false, "Action_RenderCurrentFrame", 0, "myscene.pov", mrCancel, "", false},
      {"script, keep", false, "Action_RenderCurrentFrame", 0, "myscene.pov", mrNo, "myscene_2_.ini",
       false},
      {"script, replace", false, "Action_RenderCurrentFrame", 0, "myscene.pov", mrYes,
       "myscene.ini", true},
      {"decorated settings, cancel", true, "Action_RenderSelectedFrames", 0,
       "myscene_Tavrel3D_Generated_.ini", mrCancel, "", false},
      {"decorated script, keep", true, "Action_QuickRenderCurrentFrame", 0,
       "myscene_Tavrel3D_Generated_.pov", mrNo, "myscene_Tavrel3D_Generated__2_.ini", false},
      {"picture, keep", false, "Action_RenderCurrentFrame", 0, "myscene0000.bmp", mrNo,
       "myscene_2_.ini", false},
      {"single frame's picture, keep", false, "Action_RenderSelectedFrames", 0, "myscene0.bmp",
       mrNo, "myscene_2_.ini", false},
      {"frame script, keep", false, "Action_RenderSelectedFrames", 2, "myscene0001.pov", mrNo,
       "myscene_2_.ini", false},
      {"range's picture, cancel", false, "Action_QuickRenderSelectedFrames", 2, "myscene0002.bmp",
       mrCancel, "", false},
  };
  // Quick renders save their pictures too, so that a picture's name is taken.
  Defaults().QuickRenderDefaultOptions()->SetDoNotSaveImage(false);
  Main->OnExecuteExportProgress = [](TForm_ExportProgress &Form) { Form.FormActivate(); };
  int Row = 0;
  for (const auto &Case : Rows) {
    SCOPED_TRACE(Case.Name);
    const std::string Folder = "row" + std::to_string(++Row);
    SceneInFolder(Folder, Case.Decorate, Case.FinalFrame);
    const std::string Planted = Path(Folder + "/" + Case.Planted);
    WriteBytes(Planted, Mine);
    Prompts.Log.clear();
    Prompts.Answers = {Case.Answer};
    const std::size_t Before = Requests.size();
    Trigger(Case.Command);
    ASSERT_GE(Prompts.Log.size(), 1u) << "no question";
    EXPECT_EQ(Prompts.Log[0],
              "Render Files|Tavrel3D did not write these files, which the render "
              "would replace:\n" +
                  Planted + "\n\nYes replaces them. No keeps them and renders as \"" +
                  (Case.Decorate ? "myscene_Tavrel3D_Generated__2_" : "myscene_2_") +
                  "\" instead. Cancel renders nothing.");
    if (*Case.Requested != '\0') {
      ASSERT_EQ(Requests.size(), Before + 1);
      EXPECT_EQ(Requests.back().FileName, Path(Folder + "/" + Case.Requested));
      EXPECT_TRUE(TRVLRenderFiles::Written(Requests.back().FileName));
      EXPECT_EQ(Prompts.Log.size(), 1u) << Prompts.Log.back();
    } else {
      EXPECT_EQ(Requests.size(), Before);
    }
    if (Case.Replaced) {
      EXPECT_TRUE(TRVLRenderFiles::Written(Planted));
    } else {
      EXPECT_EQ(ReadBytes(Planted), Mine);
    }
    EXPECT_FALSE(Case.Answer == mrCancel &&
                 QFile::exists(QString::fromStdString(Path(Folder + "/myscene.ini"))));
  }

  // Files of the program's own, from the render before, go without a question.
  Name("row3/myscene.rvl");
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  Defaults().AnimationDefaultOptions()->SetFinalFrame(0);
  WriteBytes(Path("row3/myscene0000.bmp"), "BM");
  Prompts.Log.clear();
  const std::size_t Before = Requests.size();
  Trigger("Action_RenderCurrentFrame");
  EXPECT_TRUE(Prompts.Log.empty()) << Prompts.Log.front();
  ASSERT_EQ(Requests.size(), Before + 1);
  EXPECT_EQ(Requests.back().FileName, Path("row3/myscene.ini"));
}

// Render files never land on a file another user put under one of their names. A named pipe, a
// socket or a link there (C's, in a shared sticky folder, where the test can be the superuser)
// is refused by name before the question, which offers only another name; nothing is written
// through it or into it, nothing waits on it, and none of the set's files is written under the
// refused names. One planted after the check is refused by name as the write comes to it.
TEST_F(DocumentRender, RenderFilesNeverGoThroughALinkAPipeOrASocket) {
  enum class TKind { Pipe, Socket, Link };
  const struct {
    const char *Name;
    bool Decorate;
    const char *Command;
    int FinalFrame;
    const char *Planted;
    TKind Kind;
    const char *KindText;
    bool AfterTheCheck;    // planted between the check and the write of the frames' scripts
    const char *Requested; // the settings file rendered (after Yes), or empty: nothing rendered
  } Rows[] = {
      {"a pipe at the decorated script, F9, Yes", true, "Action_RenderCurrentFrame", 0,
       "myscene_Tavrel3D_Generated_.pov", TKind::Pipe, "a named pipe", false,
       "myscene_Tavrel3D_Generated__2_.ini"},
      {"a socket at the settings, F9, Yes", false, "Action_RenderCurrentFrame", 0, "myscene.ini",
       TKind::Socket, "a socket", false, "myscene_2_.ini"},
      {"a link at the script, decoration off, Yes", false, "Action_RenderCurrentFrame", 0,
       "myscene.pov", TKind::Link, "a link", false, "myscene_2_.ini"},
      {"a pipe at a frame's script after the check", false, "Action_RenderSelectedFrames", 2,
       "myscene0001.pov", TKind::Pipe, "a named pipe", true, ""},
  };
  const bool Superuser = geteuid() == 0;
  // C, who planted the files, where the test can give them to him.
  constexpr uid_t UserC = 4242;
  constexpr gid_t GroupC = 4242;
  const std::string Mine = "A's private notes\n";
  Main->OnExecuteExportProgress = [](TForm_ExportProgress &Form) { Form.FormActivate(); };
  int Row = 0;
  for (const auto &Case : Rows) {
    SCOPED_TRACE(Case.Name);
    const std::string Folder = "shared" + std::to_string(++Row);
    SceneInFolder(Folder, Case.Decorate, Case.FinalFrame);
    ASSERT_EQ(chmod(Path(Folder).c_str(), 01777), 0);
    const std::string Planted = Path(Folder + "/" + Case.Planted);
    const std::string Target = Path(Folder + "/target");
    WriteBytes(Target, Mine);
    int Reader = -1, Socket = -1;
    bool PlantedInTime = !Case.AfterTheCheck;
    const auto Plant = [&] {
      switch (Case.Kind) {
      case TKind::Pipe:
        ASSERT_EQ(mkfifo(Planted.c_str(), 0666), 0);
        // A reader that never reads: a write into the pipe would not wait, and would be seen.
        Reader = open(Planted.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(Reader, 0);
        break;
      case TKind::Socket: {
        Socket = TestSupport::SocketBoundAt(Planted);
        ASSERT_GE(Socket, 0);
        break;
      }
      case TKind::Link:
        ASSERT_EQ(symlink(Target.c_str(), Planted.c_str()), 0);
        break;
      }
      if (Superuser) {
        ASSERT_EQ(lchown(Planted.c_str(), UserC, GroupC), 0);
      }
    };
    if (Case.AfterTheCheck)
      Main->OnExecuteExportProgress = [&](TForm_ExportProgress &Form) {
        PlantedInTime = !QFile::exists(QString::fromStdString(Planted)) &&
                        TRVLRenderFiles::Written(Path(Folder + "/myscene.ini"));
        Plant();
        Form.FormActivate();
      };
    else
      Plant();
    Prompts.Log.clear();
    Prompts.Answers = {mrYes};
    const std::size_t Before = Requests.size();
    Trigger(Case.Command);
    Main->OnExecuteExportProgress = [](TForm_ExportProgress &Form) { Form.FormActivate(); };
    ASSERT_TRUE(PlantedInTime) << "the file could not be planted between the check and the write";
    const std::string Refusal =
        Planted + " is " + Case.KindText + ": Tavrel3D does not write through it.";
    if (Case.AfterTheCheck) {
      EXPECT_EQ(Prompts.Log, std::vector<std::string>({"File Write Error|" + Refusal}));
    } else {
      const std::string Free = Case.Decorate ? "myscene_Tavrel3D_Generated__2_" : "myscene_2_";
      EXPECT_EQ(Prompts.Log, std::vector<std::string>({"Render Files|" + Refusal +
                                                       "\n\nRender as \"" + Free + "\" instead?"}));
    }
    if (*Case.Requested != '\0') {
      ASSERT_EQ(Requests.size(), Before + 1);
      EXPECT_EQ(Requests.back().FileName, Path(Folder + "/" + Case.Requested));
    } else {
      EXPECT_EQ(Requests.size(), Before);
    }
    // Nothing went into the pipe, the link's target keeps its bytes, and the planted file is
    // still what it was.
    if (Reader >= 0) {
      // No byte: the end of a pipe no writer holds, or nothing yet.
      char Byte;
      EXPECT_LE(read(Reader, &Byte, 1), 0);
      close(Reader);
    }
    if (Socket >= 0)
      close(Socket);
    EXPECT_EQ(ReadBytes(Target), Mine);
    struct stat Info;
    ASSERT_EQ(lstat(Planted.c_str(), &Info), 0);
    EXPECT_EQ(Case.Kind == TKind::Pipe     ? S_ISFIFO(Info.st_mode)
              : Case.Kind == TKind::Socket ? S_ISSOCK(Info.st_mode)
                                           : S_ISLNK(Info.st_mode),
              true);
    // The set under the refused name was not begun: none of its other files is there.
    const std::string Base = Case.Decorate ? "myscene_Tavrel3D_Generated_" : "myscene";
    for (const std::string &Other : {Base + ".pov", Base + ".ini"})
      EXPECT_TRUE(Case.AfterTheCheck || Other == Case.Planted ||
                  !QFile::exists(QString::fromStdString(Path(Folder + "/" + Other))))
          << Other;
  }
  if (!Superuser)
    GTEST_SKIP() << "the planted files are the test's own: only the superuser can give them to "
                    "another user";
}

// With decoration off, a script of the user's under the scene's script name keeps the render
// under another name (No): the same set of the program's own each time, not a new one per
// render, and its pictures' frame numbers read apart from the set's.
TEST_F(DocumentRender, KeepingTheUsersScriptReusesOneSetOfTheProgramsOwn) {
  Name("keep/myscene.rvl");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("keep"))));
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  Defaults().AnimationDefaultOptions()->SetFinalFrame(0);
  WriteBytes(Path("keep/myscene.pov"), "// my own script\n");
  for (int Render = 1; Render <= 3; ++Render) {
    SCOPED_TRACE("render " + std::to_string(Render));
    Prompts.Log.clear();
    Prompts.Answers = {mrNo};
    const std::size_t Before = Requests.size();
    Trigger("Action_RenderCurrentFrame");
    ASSERT_EQ(Requests.size(), Before + 1);
    EXPECT_EQ(Requests.back().FileName, Path("keep/myscene_2_.ini"));
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_NE(Prompts.Log[0].find("renders as \"myscene_2_\" instead"), std::string::npos)
        << Prompts.Log[0];
    const std::string Settings = ReadBytes(Path("keep/myscene_2_.ini"));
    EXPECT_NE(Settings.find("\nInput_File_Name = myscene_2_.pov\nOutput_File_Name = myscene_2_\n"),
              std::string::npos)
        << Settings;
  }
  EXPECT_EQ(ReadBytes(Path("keep/myscene.pov")), "// my own script\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("keep/myscene_3_.ini"))));
}

// A file planted in the folder after the render looked at its names and before it wrote them (a
// frame's script of a range, a link in its place, the script that includes the frames) is never
// replaced or written through: the command ends naming it, once, and nothing is rendered.
TEST_F(DocumentRender, AFilePlantedAfterTheCheckIsNotReplaced) {
  const std::string Mine = "// my own script\n";
  const struct {
    const char *Name;
    const char *Planted;
    bool Link;
  } Rows[] = {
      {"a frame's script", "myscene0001.pov", false},
      {"a link as a frame's script", "myscene0000.pov", true},
      {"the script that includes the frames", "myscene.pov", false},
  };
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  Defaults().AnimationDefaultOptions()->SetFinalFrame(2);
  int Row = 0;
  for (const auto &Case : Rows) {
    SCOPED_TRACE(Case.Name);
    const std::string Folder = "planted" + std::to_string(++Row);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path(Folder))));
    Name(Folder + "/myscene.rvl");
    Scene().SetFrameCount(3);
    const std::string Planted = Path(Folder + "/" + Case.Planted);
    const std::string Target = Path(Folder + "/target");
    bool PlantedInTime = false;
    // The settings are written and the names were checked: the frames' scripts come next.
    Main->OnExecuteExportProgress = [&](TForm_ExportProgress &Form) {
      PlantedInTime = !QFile::exists(QString::fromStdString(Planted)) &&
                      TRVLRenderFiles::Written(Path(Folder + "/myscene.ini"));
      if (Case.Link) {
        WriteBytes(Target, Mine);
        PlantedInTime = symlink(Target.c_str(), Planted.c_str()) == 0 && PlantedInTime;
      } else {
        WriteBytes(Planted, Mine);
      }
      Form.FormActivate();
    };
    Prompts.Log.clear();
    const std::size_t Before = Requests.size();
    Trigger("Action_RenderSelectedFrames");
    ASSERT_TRUE(PlantedInTime) << "the file could not be planted between the check and the write";
    EXPECT_EQ(Requests.size(), Before);
    EXPECT_EQ(
        Prompts.Log,
        std::vector<std::string>(
            {Case.Link
                 ? "File Write Error|" + Planted + " is a link: Tavrel3D does not write through it."
                 : "File Write Error|The file \"" + Planted + "\" could not be written."}));
    EXPECT_EQ(ReadBytes(Case.Link ? Target : Planted), Mine);
  }
}

TEST_F(DocumentRender, RefusalsAndFailedWritesSendNothing) {
  Name("scene.rvl");
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  // A text without a font fails the sanity check: nothing is written.
  PText *Broken = AddText("NoFont", "");
  Trigger("Action_RenderCurrentFrame");
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_EQ(Prompts.Log[0], "Sanity Check|The scene failed the sanity check.\n"
                            "Use the Scene Sanity Report Tool to find out what is missing.");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("scene.ini"))));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("scene.pov"))));
  // Without the check, or when the failing item is not rendered, the scene renders anyway.
  Main->OptionsManager().ExporterOptions()->SanityCheckOptions()->SetRunSanityCheck(false);
  Trigger("Action_RenderCurrentFrame");
  EXPECT_EQ(Requests.size(), 1u);
  Main->OptionsManager().ExporterOptions()->SanityCheckOptions()->SetRunSanityCheck(true);
  Broken->SetVisibleInRender(false);
  Trigger("Action_RenderCurrentFrame");
  EXPECT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Prompts.Log.size(), 1u);

  // A folder under the settings' or the script's name is refused by name, and without another
  // name (No) nothing is written and no request sent.
  for (const char *Blocked : {"scene.ini", "scene.pov"}) {
    SCOPED_TRACE(Blocked);
    Prompts.Log.clear();
    std::remove(Path("scene.ini").c_str());
    std::remove(Path("scene.pov").c_str());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path(Blocked))));
    Trigger("Action_RenderCurrentFrame");
    EXPECT_EQ(Requests.size(), 2u);
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_EQ(Prompts.Log[0], "Render Files|" + Path(Blocked) +
                                  " is a folder: Tavrel3D does not write through it.\n\n"
                                  "Render as \"scene_2_\" instead?");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("scene.ini"))) &&
                 std::string(Blocked) != "scene.ini");
    ASSERT_TRUE(QDir().rmdir(QString::fromStdString(Path(Blocked))));
  }
}

// The sanity check and the files of a render of a scene of many models (each walks them all) are
// made as a file is read: off the window's thread, while a call queued to the window is answered
// and the progress bar shows; the files are those the writers make on the window's thread.
TEST_F(DocumentRender, LargeScenesWriteTheirFilesAsFileOperations) {
  Name("large.rvl");
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  for (int I = 0; I < LargeEditModels; ++I) {
    auto *Ball = static_cast<PShape *>(PFactories::Factories().ModelFactories().Create(idSphere));
    Ball->SetName("Ball" + std::to_string(I));
    Ball->Transform().Translation().X()->SetValue(I % 100, 0);
    Ball->Transform().Translation().Y()->SetValue(I / 100, 0);
    Ball->SetScene(&Scene());
    Scene().AddChild(Ball);
  }
  // The script as the writers make it here, with nothing lent.
  const std::string Script = MemoryText([this](PPovStream &S) {
    S << TRVLRenderFiles::MarkLine(false);
    Main->PrepareRenderStream(S);
    S.Frame = 0;
    Main->WritePovScript(S, 320, 240);
  });
  const std::string Tail = "Test_Abort = On\nTest_Abort_Count = 100";
  struct TCase {
    const char *Command;
    std::string Settings;
  };
  const std::vector<TCase> Cases = {
      {"Action_RenderCurrentFrame",
       std::string(IniHead) + PlainSettings +
           "Input_File_Name = large.pov\nOutput_File_Name = large\nInitial_Frame = 0\n"
           "Final_Frame = 9999\nSubset_Start_Frame = 0\nSubset_End_Frame = 0\n" +
           Tail},
      {"Action_RenderSelectedFrames",
       std::string(IniHead) + PlainSettings +
           "Input_File_Name = large.pov\nOutput_File_Name = large0\n" + Tail},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Command);
    std::remove(Path("large.ini").c_str());
    std::remove(Path("large.pov").c_str());
    Requests.clear();
    int Operations = 0, OffThread = 0, Answered = 0, ProgressShown = 0;
    const std::thread::id WindowThread = std::this_thread::get_id();
    std::function<void()> Hook;
    Hook = [&] {
      ++Operations;
      OffThread += std::this_thread::get_id() != WindowThread;
      // The work waits until the window's thread has answered a call queued to it.
      std::promise<void> Answer;
      QueueCall(Main, [&] {
        ProgressShown += Main->ProgressBar_FileOperations->isVisibleTo(Main);
        Answer.set_value();
      });
      Answered +=
          Answer.get_future().wait_for(std::chrono::minutes(2)) == std::future_status::ready;
      // For the command's next operation.
      TRVLFileOperation::BeforeWork = Hook;
    };
    TRVLFileOperation::BeforeWork = Hook;
    Trigger(Case.Command);
    TRVLFileOperation::BeforeWork = nullptr;
    // The sanity check, then the files.
    EXPECT_EQ(Operations, 2);
    EXPECT_EQ(OffThread, 2);
    EXPECT_EQ(Answered, 2);
    EXPECT_EQ(ProgressShown, 2);
    EXPECT_FALSE(TRVLSceneOwner::Lent());
    EXPECT_FALSE(Main->ProgressBar_FileOperations->isVisibleTo(Main));
    EXPECT_TRUE(Prompts.Log.empty());
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].FileName, Path("large.ini"));
    EXPECT_EQ(ReadBytes(Path("large.ini")), Case.Settings);
    EXPECT_TRUE(ReadBytes(Path("large.pov")) == Script) << "the script differs";
  }
  // A range: each frame's script is a file operation of its own, during which the export
  // window takes keys; Esc there ends the export after the frame in progress.
  Defaults().AnimationDefaultOptions()->SetFinalFrame(2);
  Requests.clear();
  {
    int Operations = 0;
    bool Stopped = false;
    TForm_ExportProgress *Export = nullptr;
    std::function<void()> Hook;
    Hook = [&] {
      // The sanity check, the settings, then the first frame.
      if (++Operations == 3) {
        std::promise<void> Answer;
        QueueCall(Main, [&] {
          QKeyEvent Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(Export, &Key);
          Answer.set_value();
        });
        Stopped =
            Answer.get_future().wait_for(std::chrono::minutes(2)) == std::future_status::ready;
      }
      TRVLFileOperation::BeforeWork = Hook;
    };
    Main->OnExecuteExportProgress = [&](TForm_ExportProgress &Form) {
      Export = &Form;
      Form.show();
      Form.FormActivate();
    };
    TRVLFileOperation::BeforeWork = Hook;
    Trigger("Action_RenderSelectedFrames");
    TRVLFileOperation::BeforeWork = nullptr;
    Main->OnExecuteExportProgress = nullptr;
    EXPECT_TRUE(Stopped);
    EXPECT_EQ(Operations, 3);
    EXPECT_TRUE(Prompts.Log.empty());
    EXPECT_TRUE(Requests.empty());
    EXPECT_TRUE(ReadBytes(Path("large0000.pov")) == Script) << "the first frame's script differs";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("large0001.pov"))));
  }
  Defaults().AnimationDefaultOptions()->SetFinalFrame(0);

  // A large scene that fails the check is told so after its operation, and writes nothing.
  std::remove(Path("large.ini").c_str());
  std::remove(Path("large.pov").c_str());
  Requests.clear();
  AddText("NoFont", "");
  int Operations = 0;
  TRVLFileOperation::BeforeWork = [&Operations] { ++Operations; };
  Trigger("Action_RenderCurrentFrame");
  TRVLFileOperation::BeforeWork = nullptr;
  EXPECT_EQ(Operations, 1);
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{
                             "Sanity Check|The scene failed the sanity check.\n"
                             "Use the Scene Sanity Report Tool to find out what is missing."});
  EXPECT_TRUE(Requests.empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("large.ini"))));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("large.pov"))));
}

TEST_F(DocumentRender, ReportWindowsAreReusedAndFreedWithTheScene) {
  AddText("NoFont", "");
  AddText("Lettering", "DejaVuSans.ttf");
  Main->MenuItem_MainMenu_SceneSanityClick();
  TForm_SceneInspect *Window = Form_SceneInspect;
  ASSERT_NE(Window, nullptr);
  const int Entries = Window->VirtualStringTree1->model()->rowCount();
  EXPECT_GE(Entries, 1);
  AddText("AlsoNoFont", "");
  Main->MenuItem_MainMenu_SceneSanityClick();
  EXPECT_EQ(Form_SceneInspect, Window);
  EXPECT_GT(Window->VirtualStringTree1->model()->rowCount(), Entries);
  EXPECT_TRUE(Window->isVisible());

  Main->MenuItem_MainMenu_ExternalFilesClick();
  ASSERT_NE(Form_FileDependencies, nullptr);
  ASSERT_EQ(Form_FileDependencies->VirtualStringTree1->model()->rowCount(), 1);
  // Column 2 is the file.
  EXPECT_EQ(Form_FileDependencies->VirtualStringTree1->model()->index(0, 2).data().toString(),
            QStringLiteral("DejaVuSans.ttf"));

  Main->CloseScene();
  Main->RefreshAfterSessionChange();
  EXPECT_EQ(Form_SceneInspect, nullptr);
  EXPECT_EQ(Form_FileDependencies, nullptr);
}

} // namespace
} // namespace RVL
