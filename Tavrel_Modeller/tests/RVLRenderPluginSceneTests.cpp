// The shipped plug-ins' objects rendered end to end: a grass patch and a sphere carrying a raw
// script, loaded into the shell's window as the start-up loads them, saved, and rendered by Render
// Current Frame through the render manager and the pvengine host to Debian's povray; the picture
// equals povray's own of the same files. In the render commands' process (label render).
#include "Tavrel_Modeller/tests/RVLRenderHostTestSupport.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/RVLPluginInitializer.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <set>

namespace RVL {
namespace {

using namespace DocumentsTest;

// Loads a shipped plug-in into the shell's window as the start-up does; true once its factory
// is registered under Identifier.
bool LoadShippedPlugin(TForm_Main *Main, const char *Library, const std::string &Identifier,
                       bool Shape) {
  // The lookup is asked twice, before loading and after the plug-in's own registration. Shape
  // picks the registry: the grass patch is sought among the shape factories, the raw script among
  // the object property factories.
  const auto Installed = [&] {
    return Shape ? PFactories::Factories().ShapePluginFactories().IsFactoryInstalled(Identifier)
                 : PFactories::Factories().ObjectPropertyPluginFactories().IsFactoryInstalled(
                       Identifier);
  };
  // A factory registered earlier in this process ends the work here, so its library is not
  // initialised a second time.
  if (Installed())
    return true;
  // RTLD_NOW resolves the library's functions at once, so an unresolved one gives null here
  // instead of ending the program at a later call. The handle stays open on success, since the
  // plug-in's code has to remain mapped while its factory is in use.
  void *Handle = dlopen(Library, RTLD_NOW | RTLD_LOCAL);
  if (Handle == nullptr)
    return false;
  using TInit = void (*)(TRVLAbstractPluginInitializer *);
  // The entry point is found by its plain name, so a plug-in has to export it unmangled. Nothing
  // checks the cast: the function's real signature has to match TInit.
  auto Init = reinterpret_cast<TInit>(dlsym(Handle, "InitPlugin"));
  if (Init == nullptr)
    return false;
  TRVLPluginInitializer Initializer;
  // The dialogs and the library handle are set before Init, which receives the initializer and can
  // read them from it.
  SetPluginHostDialogs(Initializer, *Main);
  Initializer.SetDLLInstance(Handle);
  Init(&Initializer);
  // Init returns nothing, so success is read from the registry. A plug-in that registered under
  // another identifier gives false.
  return Installed();
}

// The subclass adds nothing to the fixture. It gives the test a suite name of its own, while the
// pvengine settings and the ending of the hosts come from the base.
class RenderCommandsPluginScene : public TRenderHostFixture {
protected:
};

TEST_F(RenderCommandsPluginScene, GrassAndRawScriptRenderedAsPovrayRendersTheSameFiles) {
  // Both plug-ins come first, because the grass patch and the raw script are created below by
  // these same identifiers.
  ASSERT_TRUE(LoadShippedPlugin(Main, TAVREL_PLUGIN_DIR "/libRVLGrassPlugin.so",
                                "tavrelhub_grass_plugin", true));
  ASSERT_TRUE(LoadShippedPlugin(Main, TAVREL_PLUGIN_DIR "/libRVLRawScriptPlugin.so",
                                "tavrelhub_raw_script_plugin", false));
  const std::string Folder = Path("scenes");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder)));
  PScene &Scene = *Main->Scene();

  auto *Camera = static_cast<PCamera *>(AddCamera(Scene, "View"));
  // The camera stands at (0, 2, -4) and the light at (0, 6, -4), so the scene is lit from straight
  // above the viewer.
  Camera->Transform().Translation().Y()->SetValue(2.0, 0);
  Camera->Transform().Translation().Z()->SetValue(-4.0, 0);
  Scene.SetRenderCamera(Camera);
  Main->CheckRenderCameraChange();
  auto *Light = dynamic_cast<PLight *>(PFactories::Factories().ModelFactories().Create(idLight));
  ASSERT_NE(Light, nullptr);
  Light->SetName("Sun");
  Light->Transform().Translation().Y()->SetValue(6.0, 0);
  Light->Transform().Translation().Z()->SetValue(-4.0, 0);
  Light->SetScene(&Scene);
  Scene.AddChild(Light);

  Main->CreatePluginObject("tavrelhub_grass_plugin", &Scene);
  Main->CreateObject(idSphere, &Scene);
  // New objects are appended, so the sphere is the last child and the patch the one before it. The
  // captions are checked because the script's marks are searched for by the name Sphere0 further
  // down.
  PObject *Ball = Scene.Interface().Children(Scene.Interface().ChildCount() - 1);
  ASSERT_EQ(Scene.Interface().Children(Scene.Interface().ChildCount() - 2)->Interface().Caption(),
            "GrassPatch0");
  ASSERT_EQ(Ball->Interface().Caption(), "Sphere0");
  // The raw script, typed into its own editor and taken with OK.
  PObjectProperty *Script =
      PFactories::Factories().ObjectPropertyPluginFactories().Create("tavrelhub_raw_script_plugin");
  ASSERT_NE(Script, nullptr);
  Script->Interface().InsertTo(Ball->Interface());
  const std::string Raw = "light_source { <-3, 4, -2> color rgb <0.2, 0.2, 0.7> }";
  // The editor is modal and is opened by SetEditionTarget below. The typing is therefore queued
  // beforehand and runs from the event loop while the dialog is up. A failed ASSERT in here leaves
  // the lambda, not the test.
  QTimer::singleShot(0, Main, [&Raw] {
    TestSupport::WaitUntil([] { return QApplication::activeModalWidget() != nullptr; });
    QWidget *Form = QApplication::activeModalWidget();
    ASSERT_NE(Form, nullptr);
    QWidget *Text = Form->findChild<QWidget *>("SynEdit1");
    QWidget *Ok = Form->findChild<QWidget *>("BitBtn1");
    ASSERT_NE(Text, nullptr);
    ASSERT_NE(Ok, nullptr);
    // The test knows the editor and its button just as QWidget, so both are driven by method name
    // through Qt's meta-object system.
    QMetaObject::invokeMethod(Text, "setText", Q_ARG(QString, QString::fromStdString(Raw)));
    QMetaObject::invokeMethod(Ok, "click");
  });
  Script->Interface().Info().PopupDialog()->SetEditionTarget(Script);

  TRVLRenderDefaultOptions &Defaults = *Main->OptionsManager().RenderOptions()->DefaultOptions();
  Defaults.OutputDefaultOptions()->SetDeformingStrategy(
      TRVLRenderOutputDefaultOptions::dsAllowDeformation);
  // The same 64 by 48 is given to povray as +W64 +H48 below, and the two have to change together.
  Defaults.OutputDefaultOptions()->SetWidth(64);
  Defaults.OutputDefaultOptions()->SetHeight(48);
  // Undecorated, the render files take the scene's own name, "grass scene.ini" and "grass
  // scene.pov", under which they are read below. The blank in the name is carried through saving
  // and rendering as well.
  Main->OptionsManager().ExporterOptions()->FileNameDecorationOptions()->SetDecorateFileName(false);
  const std::string SceneFile = Folder + "/grass scene.rvl";
  // The answer to the file dialog is queued before the command that asks for it. The same holds
  // for mrYes before the render.
  Prompts.Files.push_back(SceneFile);
  Main->MenuItem_MainMenu_SaveAsClick();
  ASSERT_EQ(Main->File.FileName, SceneFile);

  // The extension is registered in pvengine.ini when asked.
  Prompts.Answers.push_back(mrYes);
  Main->Action("Action_RenderCurrentFrame")->trigger();
  // The host gets its handle right after the start, while the link knows it. TearDown calls this
  // again, which skips the numbers already held.
  NoteHosts();
  const std::string Picture = Folder + "/grass scene0000.bmp";
  ASSERT_TRUE(TestSupport::WaitUntil([&] { return QFile::exists(QString::fromStdString(Picture)); },
                                     120000))
      << ReadBytes(Folder + "/grass scene.pov");
  // A file can exist before its last bytes are written, so the end of the request is awaited too
  // before the picture is compared.
  TestSupport::WaitUntil([&] { return !Main->RVLTavrelPovCommunicator->RenderingByRequest(); },
                         30000);
  const std::string PovText = ReadBytes(Folder + "/grass scene.pov");
  // The patch's blades come from its macro; the raw block follows the sphere.
  EXPECT_NE(PovText.find("#macro "), std::string::npos) << PovText;
  const std::size_t Begin = PovText.find("//------- Sphere0 Raw Script Begin -------\n");
  ASSERT_NE(Begin, std::string::npos) << PovText;
  // Searching from Begin makes the raw text and the end mark count only after the opening mark.
  EXPECT_NE(PovText.find(Raw + "\n", Begin), std::string::npos) << PovText;
  EXPECT_NE(PovText.find("//------- Sphere0 Raw Script End ---------\n", Begin), std::string::npos);

  // povray alone on copies of the same files, unchanged.
  const std::string Settings = ReadBytes(Folder + "/grass scene.ini");
  const std::string Alone = Path("alone");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Alone)));
  WriteBytes(Alone + "/grass scene.ini", Settings);
  WriteBytes(Alone + "/grass scene.pov", PovText);
  // The shell removes the single quotes and povray receives the double ones, so the name with its
  // blank arrives as one quoted argument. The command runs in the folder of the copies, away from
  // the host's picture.
  const std::string Command =
      "cd '" + Alone + "' && timeout 120 povray '\"grass scene.ini\"' +W64 +H48 -D > log.txt 2>&1";
  ASSERT_EQ(Testing::RunPovRay(Command, Alone + "/log.txt"), 0) << ReadBytes(Alone + "/log.txt");
  const std::string Expected = ReadBytes(Alone + "/grass scene0000.bmp");
  // An empty expectation would agree with an empty picture, so it is ruled out first.
  ASSERT_FALSE(Expected.empty());
  // Whole files are compared, header included, so size and pixel format have to agree as well as
  // the pixels.
  EXPECT_EQ(ReadBytes(Picture), Expected);
}

} // namespace
} // namespace RVL
