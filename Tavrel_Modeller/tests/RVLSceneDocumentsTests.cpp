// The main window's documents on real files in a folder of the test: new, open, save, the save
// prompt, the refusals of the reader, backups, failed saves, templates and recent files.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Modeller/RVLFileOperation.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSceneFrameCountDialog.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"
#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

using namespace DocumentsTest;

class Documents : public TDocumentFixture {};

TEST_F(Documents, SaveAsSaveAndTheStatesAndCaptionsOnTheWay) {
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - untitled.rvl");
  EXPECT_TRUE(Main->File.AutoNamed);
  EXPECT_FALSE(Main->File.Modified);
  EXPECT_FALSE(Main->Action("Action_Save")->isEnabled());

  AddCamera(*Main->Scene(), "Camera_Saved");
  Edit();
  EXPECT_TRUE(Main->File.Modified);
  EXPECT_EQ(Main->StatusPanelText(1), "Modified");
  EXPECT_TRUE(Main->Action("Action_Save")->isEnabled());

  // Save of an untitled document asks for the name, proposing the automatic one.
  const std::string Saved = Path("saved.rvl");
  Prompts.Files = {Saved};
  Main->Action("Action_Save")->trigger();
  ASSERT_EQ(Prompts.FileRequests.size(), 1u);
  EXPECT_EQ(Prompts.FileRequests[0].FileName, "untitled.rvl");
  EXPECT_EQ(Prompts.FileRequests[0].Filter, "Tavrel3D files(*.rvl)|*.rvl");
  EXPECT_EQ(Prompts.FileRequests[0].DefaultExt, "rvl");
  EXPECT_TRUE(Prompts.FileRequests[0].OverwritePrompt);
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + Saved);
  EXPECT_FALSE(Main->File.AutoNamed);
  EXPECT_FALSE(Main->File.Modified);
  EXPECT_EQ(Main->StatusPanelText(1), "");
  EXPECT_FALSE(Main->Action("Action_Save")->isEnabled());
  ASSERT_EQ(Recent().Count(), 1);
  EXPECT_EQ(Recent().Files(0), Saved);

  // What the program saved, the kernel reads.
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Read = OpenSceneFile(Saved, PSceneFileReadOptions(), Refusal);
  ASSERT_NE(Read, nullptr) << Refusal.Caption << ": " << Refusal.Text;
  EXPECT_EQ(TopLevelNames(*Read->Scene()), std::vector<std::string>{"Camera_Saved"});
  EXPECT_TRUE(Read->LoadedViewPorts());

  // Save of a named document writes without asking and adds no recent file.
  Main->OptionsManager().ModelerOptions()->RecentFilesOptions()->Assign({});
  Edit();
  Main->Action_SaveExecute();
  EXPECT_EQ(Prompts.FileRequests.size(), 1u);
  EXPECT_EQ(Recent().Count(), 0);
  EXPECT_FALSE(Main->File.Modified);
  EXPECT_TRUE(Prompts.Log.empty());

  // New: untitled and clean again.
  ASSERT_TRUE(Main->NewEmptyScene());
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - untitled.rvl");
  EXPECT_TRUE(Main->File.AutoNamed);
  EXPECT_EQ(Main->Scene()->ChildCount(), 0);
}

TEST_F(Documents, OpenReadsKernelFilesAndThePromptDecidesAboutChanges) {
  const std::string First = Path("first.rvl");
  const std::string Second = Path("second.rvl");
  WriteKernelScene(First, {"Kernel_A"});
  WriteKernelScene(Second, {"Kernel_B", "Kernel_C"});

  Edit();
  Main->OpenSceneFile(First);
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{"Tavrel3D|Save changes to file untitled.rvl?"});
  // Without an answer the prompt is cancelled: nothing happens.
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - untitled.rvl");
  EXPECT_TRUE(Main->File.Modified);
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 1);

  Prompts.Answers = {mrNo};
  Main->OpenSceneFile(First);
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + First);
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Kernel_A"});
  EXPECT_FALSE(Main->File.Modified);
  EXPECT_FALSE(Main->File.AutoNamed);
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 0);
  EXPECT_EQ(Recent().Files(0), First);

  // Yes saves the named document first.
  AddCamera(*Main->Scene(), "Added");
  Edit();
  Prompts.Answers = {mrYes};
  Main->OpenSceneFile(Second);
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + Second);
  EXPECT_EQ(TopLevelNames(*Main->Scene()), (std::vector<std::string>{"Kernel_B", "Kernel_C"}));
  PSceneFileRefusal Refusal;
  EXPECT_EQ(TopLevelNames(*OpenSceneFile(First, PSceneFileReadOptions(), Refusal)->Scene()),
            (std::vector<std::string>{"Kernel_A", "Added"}));
  EXPECT_EQ(Recent().Files(0), Second);
  EXPECT_EQ(Recent().Files(1), First);
}

TEST_F(Documents, ClosingAsksOnlyWhenModifiedAndFollowsTheAnswer) {
  EXPECT_TRUE(Main->FormCloseQuery());
  EXPECT_TRUE(Prompts.Log.empty());
  Edit();
  Prompts.Answers = {mrCancel};
  EXPECT_FALSE(Main->FormCloseQuery());
  // Yes on an untitled document asks for a name; cancelling that cancels the close.
  Prompts.Answers = {mrYes};
  EXPECT_FALSE(Main->FormCloseQuery());
  EXPECT_EQ(Prompts.FileRequests.size(), 1u);
  EXPECT_TRUE(Main->File.Modified);
  Prompts.Answers = {mrYes};
  Prompts.Files = {Path("closing.rvl")};
  EXPECT_TRUE(Main->FormCloseQuery());
  EXPECT_FALSE(Main->File.Modified);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("closing.rvl"))));
  Edit();
  Prompts.Answers = {mrNo};
  EXPECT_TRUE(Main->FormCloseQuery());
  EXPECT_EQ(Prompts.Log.size(), 4u);
  EXPECT_EQ(Prompts.Log.back(), "Tavrel3D|Save changes to file closing.rvl?");
}

// Every refusal and failure of the reader tells the user and changes nothing: the scene, the
// document, its undo history and the recent files stay as they were.
// The title names an opened file as soon as the file is read: replacing the scene and drawing it
// come after, and a large scene takes a while there.
TEST_F(Documents, OpenNamesTheWindowOnceTheFileIsReadBeforeItsSceneIsInstalled) {
  const std::string First = Path("first.rvl");
  const std::string Second = Path("second.rvl");
  WriteKernelScene(First, {"Kernel_A"});
  WriteKernelScene(Second, {"Kernel_B"});
  Prompts.Answers = {};
  Main->OpenSceneFile(First);
  ASSERT_EQ(Caption(), "Tavrel3D 1.0 - " + First);

  std::vector<std::string> SceneWhenNamed;
  const QMetaObject::Connection Named = QObject::connect(
      Main, &QWidget::windowTitleChanged, Main,
      [this, &Second, &SceneWhenNamed](const QString &Title) {
        if (SceneWhenNamed.empty() && Title.toStdString() == "Tavrel3D 1.0 - " + Second)
          SceneWhenNamed = TopLevelNames(*Main->Scene());
      });
  Main->OpenSceneFile(Second);
  QObject::disconnect(Named);
  EXPECT_EQ(SceneWhenNamed, std::vector<std::string>{"Kernel_A"});
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + Second);
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Kernel_B"});
}

// What a file operation's tick shows (the progress bar, drawn with a composition of the whole
// window) goes with the operation: no tick comes once its work has ended, whether the work was
// over before the first tick or ticks came while it ran.
TEST(FileOperation, TicksOnlyWhileItsWorkRuns) {
  for (const int Milliseconds : {0, 350}) {
    SCOPED_TRACE(Milliseconds);
    std::atomic<bool> Ended{false};
    int During = 0, After = 0;
    TRVLFileOperation Operation;
    Operation.Run(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
          Ended = true;
        },
        [&] { ++(Ended ? After : During); });
    EXPECT_EQ(After, 0) << "a tick came once the work had ended";
    if (Milliseconds > 0) {
      EXPECT_GT(During, 0) << "no tick came while the work ran";
    }
  }
}

TEST_F(Documents, RefusedAndDamagedFilesChangeNothing) {
  const std::string Good = Path("good.rvl");
  WriteKernelScene(Good, {"Kept"});
  Prompts.Answers = {};
  Main->OpenSceneFile(Good);
  ASSERT_EQ(Caption(), "Tavrel3D 1.0 - " + Good);
  Edit();
  const std::string GoodBytes = ReadBytes(Good);

  struct TCase {
    const char *Name;
    std::string Bytes;
    std::string Shown;
  };
  std::string Version10383 = GoodBytes;
  const std::string Versions = Le32(PVersionInfo::ThisVersion) + Le32(10382);
  ASSERT_NE(Version10383.find(Versions), std::string::npos);
  Version10383.replace(Version10383.find(Versions), 8, Le32(10500) + Le32(10383));
  std::string UnknownPluginType;
  {
    // A plug-in record of a type that does not exist, after the version record.
    PPluginInfo Record;
    Record.SetPluginIdentifier("test_odd_plugin");
    Record.SetPluginType(0x50200000);
    std::ostringstream Out(std::ios::binary);
    PFiler Filer;
    Filer.SetOutputStream(&Out);
    Filer << Record;
    Filer.SetOutputStream(nullptr);
    UnknownPluginType = GoodBytes;
    // After the version chunk's body and its end mark.
    UnknownPluginType.insert(GoodBytes.find(Versions) + 12, Out.str());
  }
  std::string TooDeep;
  {
    PSession Nested;
    Support::AddNestedGroups(*Nested.Scene(), PScene::MaxNestingDepth + 1);
    std::ostringstream Out(std::ios::binary);
    SaveSceneFile(Out, Nested, PSceneFileWriteOptions());
    TooDeep = Out.str();
  }
  const TCase Cases[] = {
      {"notascene.rvl", "not a scene file at all",
       "Invalid File Signature|Cannot open file notascene.rvl. It is not a Tavrel3D file"},
      {"newer.rvl", Version10383,
       "File Version incompatibility|The file newer.rvl was generated by Tavrel3D Version " +
           PVersionInfo::Description(10500) + ".\nTo load this file you'll need Tavrel3D Version " +
           PVersionInfo::Description(10383) + " or newer."},
      // A file cut short names itself and says what is wrong and where, in the user's words.
      {"truncated.rvl", GoodBytes.substr(0, GoodBytes.size() - 40),
       "File Corrupted|Tavrel3D has encountered problems reading the file. The operation will be "
       "aborted. \nThe file " +
           Path("truncated.rvl") +
           " is damaged: it ends at byte 1,522 in the middle of the scene."},
      {"oddplugin.rvl", UnknownPluginType,
       "File Corrupted|Tavrel3D has encountered problems reading the file. The operation will be "
       "aborted. \nThe file " +
           Path("oddplugin.rvl") +
           " is damaged: at byte 100 it holds a value that cannot be right."},
      // Refused before the kernel holds a tree it could not save, export or destroy.
      {"nested.rvl", TooDeep,
       "Too Deeply Nested|Cannot open file nested.rvl. Its objects are too deeply nested (more "
       "than 256 levels)."},
  };
  PScene *Before = Main->Scene();
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    WriteBytes(Path(Case.Name), Case.Bytes);
    Prompts.Log.clear();
    // The changes are to be discarded; the file then fails.
    Prompts.Answers = {mrNo};
    Main->OpenSceneFile(Path(Case.Name));
    ASSERT_EQ(Prompts.Log.size(), 2u);
    EXPECT_EQ(Prompts.Log[0], "Tavrel3D|Save changes to file good.rvl?");
    EXPECT_EQ(Prompts.Log[1], Case.Shown);
    EXPECT_EQ(Main->Scene(), Before);
    EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Kept"});
    EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + Good);
    EXPECT_TRUE(Main->File.Modified);
    EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 1);
    EXPECT_EQ(Recent().Count(), 1);
    EXPECT_FALSE(Main->ProgressBar_FileOperations->isVisible());
  }
  // A missing file: the reader says so; the open command first offers to look for it.
  Prompts.Log.clear();
  EXPECT_FALSE(Main->LoadScene(Path("missing.rvl"), false));
  EXPECT_EQ(Prompts.Icons.back(), TRVLPromptIcon::Warning) << "a refused file warns";
  Main->OpenSceneFile(Path("missing.rvl"));
  EXPECT_EQ(Prompts.Log, (std::vector<std::string>{"File Not Found|Cannot locate file missing.rvl",
                                                   "Could not Loacate File|Retry ?"}));
  EXPECT_EQ(Main->Scene(), Before);
  // Retry with a file chosen in the dialog.
  Prompts.Answers = {mrYes, mrNo};
  Prompts.Files = {Good};
  Main->OpenSceneFile(Path("missing.rvl"));
  EXPECT_EQ(Prompts.Log.back(), "Tavrel3D|Save changes to file good.rvl?");
  EXPECT_EQ(Prompts.FileRequests.back().FileName, Path("missing.rvl"));
  EXPECT_NE(Main->Scene(), Before);
  EXPECT_FALSE(Main->File.Modified);

  if (::geteuid() == 0)
    GTEST_SKIP() << "run as the superuser, who reads any file: the locked file was not tried";
  const std::string Locked = Path("locked.rvl");
  WriteBytes(Locked, GoodBytes);
  QFile::setPermissions(QString::fromStdString(Locked), QFileDevice::Permissions());
  Prompts.Log.clear();
  EXPECT_FALSE(Main->LoadScene(Locked, false));
  EXPECT_EQ(Prompts.Log,
            std::vector<std::string>{"Access Denied|Cannot open file locked.rvl. Access denied"});
}

TEST_F(Documents, FilerExceptionWindowListsTheFaultsPlace) {
  const std::string Good = Path("good.rvl");
  WriteKernelScene(Good, {"Kept"});
  const std::string Bytes = ReadBytes(Good);
  // The reader's exception for a file cut short, as the window shows it to a reporter.
  std::istringstream Cut(Bytes.substr(0, Bytes.size() - 40), std::ios::binary);
  PFiler Filer;
  Filer.SetInputStream(&Cut);
  PSession Session;
  try {
    // What precedes the session: the signature and the version record.
    ASSERT_TRUE(Filer.GetFileSignature());
    PVersionInfo Version;
    Filer >> Version;
    Filer.SetFileVersion(Version.LoadedVersion());
    Filer >> Session;
    FAIL() << "a file cut short was read";
  } catch (const PFilerException &Failure) {
    Main->ShowFilerException(Failure);
  }
  Filer.SetInputStream(nullptr);
  ASSERT_EQ(Prompts.Log.size(), 1u);
  std::vector<std::string> Lines;
  std::stringstream Text(Prompts.Log[0]);
  for (std::string Line; std::getline(Text, Line);)
    Lines.push_back(Line);
  ASSERT_EQ(Lines.size(), 5u) << Prompts.Log[0];
  EXPECT_EQ(Lines[0].rfind("PFilerException|File: RVL", 0), 0u);
  EXPECT_EQ(Lines[1].rfind("Line: ", 0), 0u);
  EXPECT_EQ(Lines[2].rfind("Description: ", 0), 0u);
  EXPECT_EQ(Lines[3].rfind("ChunkRead: ", 0), 0u);
  EXPECT_EQ(Lines[3].size(), std::string("ChunkRead: ").size() + 8);
  EXPECT_EQ(Lines[4].rfind("PPersistent Id: ", 0), 0u);
  EXPECT_EQ(Lines[4].size(), std::string("PPersistent Id: ").size() + 8);
}

// A folder given as the scene file (on the command line, or by File > Open or Merge) is said to
// be a folder, not a missing file.
TEST_F(Documents, AFolderGivenAsTheFileIsSaidToBeAFolder) {
  const std::string Folder = Path("scenes.rvl");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder)));
  PScene *Before = Main->Scene();
  Prompts.Log.clear();
  Prompts.Answers = {mrNo};
  Main->OpenSceneFile(Folder);
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{"Not a File|" + Folder +
                                                  " is a folder, not a scene file.\nRetry ?"});
  Prompts.Log.clear();
  EXPECT_FALSE(Main->LoadScene(Folder, false));
  EXPECT_EQ(Prompts.Log,
            std::vector<std::string>{"Not a File|" + Folder + " is a folder, not a scene file"});
  Prompts.Log.clear();
  Prompts.Answers = {mrNo};
  Prompts.Files = {Folder};
  Main->MenuItem_MainMenu_MergeClick();
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{"Not a File|" + Folder +
                                                  " is a folder, not a scene file.\nRetry ?"});
  EXPECT_EQ(Main->Scene(), Before);
}

// Nor is a named pipe, a device or a socket given as the scene file said to be missing: it is
// named for what it is, links followed, and never waited on.
TEST_F(Documents, ANamedPipeADeviceOrASocketGivenAsTheFileIsSaidToBeWhatItIs) {
  const std::string Pipe = Path("pipe.rvl");
  ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0) << std::strerror(errno);
  const std::string Link = Path("link.rvl");
  ASSERT_EQ(::symlink(Pipe.c_str(), Link.c_str()), 0) << std::strerror(errno);
  const std::string Socket = Path("socket.rvl");
  const int Listener = TestSupport::SocketBoundAt(Socket);
  ASSERT_GE(Listener, 0) << std::strerror(errno);
  const struct {
    const char *What;
    std::string Name;
    std::string Kind;
  } Cases[] = {
      {"a named pipe", Pipe, "a named pipe"},
      {"a link to a named pipe", Link, "a named pipe"},
      {"a device", "/dev/null", "a device"},
      {"a socket", Socket, "a socket"},
  };
  PScene *Before = Main->Scene();
  TestSupport::PStuckOpenWatchdog Watchdog(Pipe);
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    const std::vector<std::string> Told{"Not a File|" + Case.Name + " is " + Case.Kind +
                                        ", not a scene file.\nRetry ?"};
    // File > Open, the command line and the recent files: Yes offers the dialog on the name.
    Prompts.Log.clear();
    Prompts.FileRequests.clear();
    Prompts.Answers = {mrYes};
    Prompts.Files = {""};
    Main->OpenSceneFile(Case.Name);
    EXPECT_EQ(Prompts.Log, Told);
    ASSERT_EQ(Prompts.FileRequests.size(), 1u);
    EXPECT_EQ(Prompts.FileRequests[0].FileName, Case.Name);
    // File > Merge.
    Prompts.Log.clear();
    Prompts.Answers = {mrNo};
    Prompts.Files = {Case.Name};
    Main->MenuItem_MainMenu_MergeClick();
    EXPECT_EQ(Prompts.Log, Told);
  }
  ::close(Listener);
  EXPECT_FALSE(Watchdog.Stop()) << "an open waited on the pipe";
  EXPECT_EQ(Main->Scene(), Before);
}

TEST_F(Documents, MissingPluginsAskAndOkReadsWithoutThem) {
  PSession Session;
  AddCamera(*Session.Scene(), "Plain");
  std::ostringstream Out;
  SaveSceneFile(Out, Session, PSceneFileWriteOptions());
  // A record of a shape plug-in that is not installed, after the version record.
  PPluginInfo Record;
  Record.SetPluginIdentifier("test_gone_plugin");
  Record.SetName("Gone Plugin");
  Record.SetPluginType(0x50100000);
  std::ostringstream RecordBytes(std::ios::binary);
  PFiler Filer;
  Filer.SetOutputStream(&RecordBytes);
  Filer << Record;
  Filer.SetOutputStream(nullptr);
  std::string Bytes = Out.str();
  const std::string Versions = Le32(PVersionInfo::ThisVersion) + Le32(10382);
  // After the version chunk's body and its end mark.
  Bytes.insert(Bytes.find(Versions) + 12, RecordBytes.str());
  WriteBytes(Path("needs.rvl"), Bytes);

  PScene *Before = Main->Scene();
  Main->OpenSceneFile(Path("needs.rvl"));
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_EQ(Prompts.Log[0].rfind("Skip Missing Plugins?|", 0), 0u) << Prompts.Log[0];
  EXPECT_NE(Prompts.Log[0].find(" Plugin: Gone Plugin"), std::string::npos);
  EXPECT_EQ(Main->Scene(), Before);
  EXPECT_TRUE(Main->File.AutoNamed);
  Prompts.Answers = {mrOk};
  Main->OpenSceneFile(Path("needs.rvl"));
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Plain"});
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + Path("needs.rvl"));
}

// A frame count not above the last key is raised to the key's frame + 1: the writer writes it so,
// and the reader reads files of every version so (older files held such counts), never as
// damaged; the render manager follows the scene.
TEST_F(Documents, FrameCountHeldAboveTheKeysInFilesOfEveryVersion) {
  std::string Bytes;
  {
    PSession Session;
    AnimateAt(*AddCamera(*Session.Scene(), "Animated"), 50);
    Session.Scene()->SetFrameCount(20);
    EXPECT_EQ(TRVLSceneFrameCountDialog::GetSceneHighestFrame(Session.Scene()), 50);
    std::ostringstream Out;
    SaveSceneFile(Out, Session, PSceneFileWriteOptions());
    Bytes = Out.str();
  }
  const std::string Versions = Le32(PVersionInfo::ThisVersion) + Le32(10382);
  const std::size_t At = Bytes.find(Versions);
  ASSERT_NE(At, std::string::npos);
  WriteBytes(Path("new.rvl"), Bytes);
  std::string Old = Bytes;
  Old.replace(At, 8, Le32(10382) + Le32(10382));
  WriteBytes(Path("old.rvl"), Old);

  for (const char *Name : {"new.rvl", "old.rvl"}) {
    SCOPED_TRACE(Name);
    ASSERT_TRUE(Main->LoadScene(Path(Name), false));
    EXPECT_TRUE(Prompts.Log.empty());
    EXPECT_EQ(Main->Scene()->FrameCount(), 51);
    EXPECT_EQ(Main->RenderManager()->GetFrameCount(), 51);
  }
}

// A large scene opened: its tree and the material editor's are each made in a turn of the
// window's events of their own (for hundreds of thousands of objects, tenths of a second each),
// so that the window answers between them.
TEST_F(Documents, OpeningALargeSceneAnswersBetweenItsTreeAndTheMaterialEditor) {
  if (Form_MaterialEditor == nullptr)
    GTEST_SKIP() << "the shell has no material editor";
  {
    PSession Session;
    PScene &Scene = *Session.Scene();
    for (int I = 0; I < LargeEditModels; ++I) {
      PModel *Sphere = PFactories::Factories().ModelFactories().Create(idSphere);
      Sphere->SetName("Ball" + std::to_string(I));
      Sphere->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
    }
    SaveSceneFile(Path("large.rvl"), Session, PSceneFileWriteOptions());
  }
  // Asked once the scene tree has its rows: handled at the window's next turn.
  struct TAnswer {
    bool Handled = false;
    bool MaterialEditorHadTheScene = false;
  };
  const auto Answer = std::make_shared<TAnswer>();
  const QMetaObject::Connection Rows = QObject::connect(
      Main->SceneTreeModel, &QAbstractItemModel::rowsInserted, Main, [this, Answer] {
        QMetaObject::invokeMethod(
            Main,
            [this, Answer] {
              if (Answer->Handled)
                return;
              Answer->Handled = true;
              Answer->MaterialEditorHadTheScene =
                  Form_MaterialEditor->MaterialTreeModel->Attributes() ==
                  &Main->Scene()->Attributes;
            },
            Qt::QueuedConnection);
      });
  const bool Opened = Main->LoadScene(Path("large.rvl"), false);
  QObject::disconnect(Rows);
  const bool HandledWhileOpening = Answer->Handled;
  ASSERT_TRUE(TestSupport::HandleQueued());
  ASSERT_TRUE(Opened);
  EXPECT_TRUE(HandledWhileOpening) << "the window handled no event once the scene tree was made";
  EXPECT_FALSE(Answer->MaterialEditorHadTheScene)
      << "the material editor was made in the same turn as the scene tree";
  EXPECT_EQ(Form_MaterialEditor->MaterialTreeModel->Attributes(), &Main->Scene()->Attributes);
  EXPECT_EQ(Main->SceneTreeModel->rowCount(Main->SceneTreeModel->RootNode()), LargeEditModels);
  // The next test starts from an empty scene: the shell's reset before it would otherwise delete
  // the spheres one at a time, which took most of a minute.
  Main->UndoRedoManager.Clear();
  Main->UndoRedoManager.ResetModified();
  Main->File.ForcedModified = false;
  ASSERT_TRUE(Main->NewEmptyScene());
  EXPECT_TRUE(WaitReleased());
}

TEST_F(Documents, ViewPortsAreStoredAndRestoredWithTheWorkspaceOption) {
  TRVLTavrelView *View = Main->TavrelViewer->GetViews(1);
  View->SetLabel("Saved View");
  View->Camera().SetPosition(Vector3D(1, 2, 3));
  View->Projection().SetProjectionMode(pmPerspective);
  View->FGridPlane = gpYZ;
  View->FShadeModel = 2;
  View->Projection().SetFovy(40.0f);
  const std::string File = Path("views.rvl");
  Prompts.Files = {File};
  Main->MenuItem_MainMenu_SaveAsClick();
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Read = OpenSceneFile(File, PSceneFileReadOptions(), Refusal);
  ASSERT_NE(Read, nullptr);
  const PViewPort &Port = Read->ViewPort(1);
  EXPECT_EQ(Port.Caption(), "Saved View");
  EXPECT_EQ(Port.EyeX(), 1.0);
  EXPECT_EQ(Port.EyeZ(), 3.0);
  EXPECT_EQ(Port.ProjectionMode(), PViewPort::pmPerspective);
  EXPECT_EQ(Port.GridPlane(), PViewPort::gpYZ);
  EXPECT_EQ(Port.ShadeModel(), PViewPort::smWireframe);
  EXPECT_FLOAT_EQ(static_cast<float>(Port.FovY()), 40.0f);

  // Reading restores the views as stored.
  View->SetLabel("Changed");
  View->Camera().SetPosition(Vector3D(9, 9, 9));
  View->FShadeModel = 0;
  ASSERT_TRUE(Main->LoadScene(File, false));
  View = Main->TavrelViewer->GetViews(1);
  EXPECT_EQ(View->GetLabel(), "Saved View");
  EXPECT_EQ(View->Camera().FPosition[1], 2.0);
  EXPECT_EQ(View->FShadeModel, 2);
  EXPECT_EQ(View->FGridPlane, gpYZ);

  // Without the option nothing is stored, and reading keeps the views as they are.
  Main->OptionsManager().ModelerOptions()->StreamingOptions()->SetLoadWorkspace(false);
  Main->SaveScene(Path("noviews.rvl"));
  EXPECT_FALSE(
      OpenSceneFile(Path("noviews.rvl"), PSceneFileReadOptions(), Refusal)->LoadedViewPorts());
  Main->OptionsManager().ModelerOptions()->StreamingOptions()->SetLoadWorkspace(false);
  ASSERT_TRUE(Main->LoadScene(File, false));
  EXPECT_NE(Main->TavrelViewer->GetViews(1)->GetLabel(), "Saved View");
  Main->OptionsManager().ModelerOptions()->StreamingOptions()->SetLoadWorkspace(true);
  Main->TavrelViewer->ResetViewsCamerasAndProjections();
  Main->TavrelViewer->ResetViewsBoundariesAndLabels();
}

// Cancel in the window of an import's installation, whichever step it comes at, leaves the
// document as it was: the same scene with its models, its undo history, its name and state, its
// frame count, its scene tree and its views. An installation let run replaces it.
TEST_F(Documents, CancelledImportInstallationLeavesTheDocumentAsItWas) {
  PScene *Kept = Main->Scene();
  AddCamera(*Kept, "Kept");
  Kept->SetFrameCount(30);
  Main->RenderManager()->SetFrameCount(30);
  Main->RefreshAfterSessionChange();
  Edit();
  Main->SetFileName(Path("kept.rvl"));
  Main->File.AutoNamed = false;
  Main->TavrelViewer->GetViews(1)->SetLabel("Kept View");
  const std::string KeptCaption = Caption();
  auto ImportedSession = [] {
    auto Imported = std::make_unique<PSession>();
    AddCamera(*Imported->Scene(), "Imported");
    Imported->Scene()->SetFrameCount(70);
    return Imported;
  };
  auto ProgressWindow = []() -> QProgressDialog * {
    for (QWidget *Window : QApplication::topLevelWidgets())
      if (auto *Progress = qobject_cast<QProgressDialog *>(Window))
        if (Progress->objectName() == "ProgressDialog_ImportInstall" && Progress->isVisible())
          return Progress;
    return nullptr;
  };
  // The installation has a step before any change and one after each window it refreshes.
  for (int CancelAt = 0; CancelAt <= 4; ++CancelAt) {
    SCOPED_TRACE("cancelled at step " + std::to_string(CancelAt));
    bool Shown = false;
    QTimer Clicker;
    Clicker.setInterval(0);
    QObject::connect(&Clicker, &QTimer::timeout, [&] {
      QProgressDialog *Progress = ProgressWindow();
      if (Progress == nullptr || Progress->value() < CancelAt)
        return;
      Shown = true;
      Clicker.stop();
      Progress->cancel();
    });
    Clicker.start();
    EXPECT_FALSE(Main->InstallImportedSession(ImportedSession()));
    EXPECT_TRUE(Shown);
    EXPECT_EQ(Main->Scene(), Kept);
    EXPECT_EQ(TopLevelNames(*Kept), std::vector<std::string>{"Kept"});
    EXPECT_EQ(Main->SceneTreeModel->ItemOf(Main->SceneTreeModel->RootNode()), Kept);
    EXPECT_TRUE(Main->UndoRedoManager.GetCanUndo());
    EXPECT_TRUE(Main->File.Modified);
    EXPECT_FALSE(Main->File.AutoNamed);
    EXPECT_EQ(Main->File.FileName, Path("kept.rvl"));
    EXPECT_EQ(Caption(), KeptCaption);
    EXPECT_EQ(Main->RenderManager()->GetFrameCount(), 30);
    EXPECT_EQ(Main->TavrelViewer->GetViews(1)->GetLabel(), "Kept View");
    EXPECT_FALSE(Main->ViewsSuspended());
    EXPECT_EQ(ProgressWindow(), nullptr);
  }

  EXPECT_TRUE(Main->InstallImportedSession(ImportedSession()));
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Imported"});
  EXPECT_EQ(Main->RenderManager()->GetFrameCount(), 70);
  EXPECT_FALSE(Main->UndoRedoManager.GetCanUndo());
  EXPECT_TRUE(Main->File.AutoNamed);
  EXPECT_FALSE(Main->ViewsSuspended());
  EXPECT_EQ(ProgressWindow(), nullptr);
}

// The previous file becomes the backup (replacing an older one) only with the option; the
// backup name replaces the extension.
TEST_F(Documents, BackupTable) {
  struct TCase {
    bool CreateBackup;
    bool OldFile;
    bool OldBackup;
    const char *Backup; // the backup's bytes afterwards, "" for none
  };
  const TCase Cases[] = {
      {true, false, false, ""},
      {true, false, true, "older backup"},
      {true, true, false, "previous file"},
      {true, true, true, "previous file"},
      {false, true, true, "older backup"},
      {false, true, false, ""},
  };
  int Index = 0;
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Index);
    const std::string File = Path("scene" + std::to_string(Index) + ".rvl");
    const std::string Backup = Path("scene" + std::to_string(Index) + ".rvl.bak");
    ++Index;
    EXPECT_EQ(RVLBackupFileName(File), Backup);
    if (Case.OldFile)
      WriteBytes(File, "previous file");
    if (Case.OldBackup)
      WriteBytes(Backup, "older backup");
    Main->OptionsManager().ModelerOptions()->BackupOptions()->SetCreateBackup(Case.CreateBackup);
    ASSERT_TRUE(Main->SaveScene(File));
    PSceneFileRefusal Refusal;
    EXPECT_NE(OpenSceneFile(File, PSceneFileReadOptions(), Refusal), nullptr);
    EXPECT_EQ(ReadBytes(Backup), Case.Backup);
    EXPECT_EQ(QDir(Folder.path()).entryList({"*saving*"}).size(), 0);
  }
  EXPECT_EQ(RVLBackupFileName("/a.b/scene"), "/a.b/scene.bak");
}

// A backup, or a scene file under any other name, opens as a scene, not as text in the script
// editor, and can be saved back under a scene name.
TEST_F(Documents, ABackupOrARenamedSceneOpensAsASceneAndSavesUnderASceneName) {
  const std::string First = Path("first.rvl");
  WriteKernelScene(First, {"Before"});
  Main->OpenSceneFile(First);
  AddCamera(*Main->Scene(), "After");
  Edit();
  ASSERT_TRUE(Main->SaveScene(First));
  WriteKernelScene(Path("other.rvl.bak"), {"Other"});
  WriteKernelScene(Path("renamed.txt"), {"Renamed"});
  const struct {
    std::string File;
    std::vector<std::string> Names;
  } Cases[] = {
      {RVLBackupFileName(First), {"Before"}},
      {Path("other.rvl.bak"), {"Other"}},
      {Path("renamed.txt"), {"Renamed"}},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.File);
    Prompts.Log.clear();
    Main->OpenSceneFile(Case.File);
    EXPECT_EQ(Prompts.Log, std::vector<std::string>());
    EXPECT_EQ(TopLevelNames(*Main->Scene()), Case.Names);
    EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + Case.File);
    EXPECT_FALSE(Main->File.Modified);
  }
  Main->OpenSceneFile(RVLBackupFileName(First));
  Prompts.Files = {Path("restored.rvl")};
  Main->MenuItem_MainMenu_SaveAsClick();
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Restored =
      OpenSceneFile(Path("restored.rvl"), PSceneFileReadOptions(), Refusal);
  ASSERT_NE(Restored, nullptr) << Refusal.Text;
  EXPECT_EQ(TopLevelNames(*Restored->Scene()), std::vector<std::string>{"Before"});
}

// A scene that a save stopped while writing it in place left incomplete: opening it tells of it
// and offers the complete version beside it, the backup, naming its owner where it is not this
// user's; Yes opens that version under the file's name, modified, so that Ctrl+S puts it back
// under that name (with backups on, the backup stays as it was); No leaves the document as it
// was.
TEST_F(Documents, OpeningAnIncompleteSceneOffersTheCompleteVersionBesideIt) {
  const std::string File = Path("x.rvl");
  const struct {
    const char *Name;
    int Answer;
    uid_t Owner; // of the scene and its backup; -1 for this user
    const char *Whose;
  } Cases[] = {
      {"yes", mrYes, static_cast<uid_t>(-1), ""},
      {"no", mrNo, static_cast<uid_t>(-1), ""},
      {"yes, another user's scene", mrYes, 4242, " (a file of user 4242)"},
  };
  Main->OptionsManager().ModelerOptions()->BackupOptions()->SetCreateBackup(true);
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    WriteKernelScene(Path("other.rvl"), {"Other"});
    Main->OpenSceneFile(Path("other.rvl"));
    WriteKernelScene(File, {"Saved"});
    WriteKernelScene(RVLBackupFileName(File), {"Previous"});
    std::string Bytes = ReadBytes(File);
    std::fill(Bytes.begin(), Bytes.begin() + std::min<std::size_t>(Bytes.size(), 512), '\0');
    WriteBytes(File, Bytes);
    const std::string Backup = ReadBytes(RVLBackupFileName(File));
    if (Case.Owner != static_cast<uid_t>(-1) &&
        (::chown(File.c_str(), Case.Owner, Case.Owner) != 0 ||
         ::chown(RVLBackupFileName(File).c_str(), Case.Owner, Case.Owner) != 0))
      GTEST_SKIP() << "only the superuser can give files to other users";
    Prompts.Log.clear();
    Prompts.Answers = {mrOk, Case.Answer};
    Main->OpenSceneFile(File);
    ASSERT_EQ(Prompts.Log.size(), 2u);
    EXPECT_EQ(Prompts.Log[1], std::string("Complete Version Found|The file x.rvl is incomplete or "
                                          "damaged. Its last complete version is x.rvl.bak") +
                                  Case.Whose + ", beside it.\nOpen x.rvl.bak?");
    const bool Yes = Case.Answer == mrYes;
    EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{Yes ? "Previous" : "Other"});
    EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + (Yes ? File : Path("other.rvl")));
    EXPECT_EQ(Main->File.Modified, Yes);
    EXPECT_EQ(Main->StatusPanelText(1), Yes ? "Modified" : "");
    EXPECT_EQ(Main->Action("Action_Save")->isEnabled(), Yes);
    if (!Yes)
      continue;
    Prompts.Log.clear();
    Main->Action("Action_Save")->trigger();
    EXPECT_EQ(Prompts.Log, std::vector<std::string>());
    EXPECT_FALSE(Main->File.Modified);
    PSceneFileRefusal Refusal;
    std::unique_ptr<PSession> Restored = OpenSceneFile(File, PSceneFileReadOptions(), Refusal);
    ASSERT_NE(Restored, nullptr) << Refusal.Text;
    EXPECT_EQ(TopLevelNames(*Restored->Scene()), std::vector<std::string>{"Previous"});
    EXPECT_TRUE(ReadBytes(RVLBackupFileName(File)) == Backup);
  }
}

// Ctrl+S with backups on: a scene named as backups are keeps its old bytes under a name of their
// own, and the saved scene keeps the file's extended attributes. Run as an ordinary user, in an
// entry of its own, since the test folder's file system may take no user attributes.
TEST_F(Documents, SavingKeepsTheScenesAttributesAndNeverMakesItItsOwnBackup) {
  Main->OptionsManager().ModelerOptions()->BackupOptions()->SetCreateBackup(true);
  const std::string File = Path("s.bak");
  WriteBytes(File, "previous file");
  const bool Attributes = ::setxattr(File.c_str(), "user.tavrel.note", "kept", 4, 0) == 0;
  const int Why = errno;
  ASSERT_TRUE(Main->SaveScene(File));
  PSceneFileRefusal Refusal;
  EXPECT_NE(OpenSceneFile(File, PSceneFileReadOptions(), Refusal), nullptr);
  EXPECT_EQ(ReadBytes(Path("s.bak.bak")), "previous file");
  if (!Attributes)
    GTEST_SKIP() << "the test folder's file system takes no user attributes: "
                 << std::strerror(Why);
  char Value[16] = {};
  const ssize_t Size = ::getxattr(File.c_str(), "user.tavrel.note", Value, sizeof Value);
  EXPECT_EQ(std::string(Value, Size > 0 ? static_cast<std::size_t>(Size) : 0), "kept");
}

// A scene whose name is as long as the system allows saves, with and without a backup, and opens
// again: the temporary takes a shorter name, and the backup's name is cut where it would be too
// long.
TEST_F(Documents, NamesAsLongAsTheSystemAllowsSave) {
  const std::string Names[] = {std::string(NAME_MAX - 4, 'l') + ".rvl", std::string(NAME_MAX, 'l')};
  for (const std::string &Name : Names) {
    for (const bool Backup : {false, true}) {
      SCOPED_TRACE(Name.substr(Name.size() - 4) + (Backup ? ", with a backup" : ""));
      const std::string File = Path(Name);
      WriteBytes(File, "previous file");
      // As the document found it: the save asks nothing about a change on disk.
      Main->File.Identity = RVLFileIdentity(File);
      Main->OptionsManager().ModelerOptions()->BackupOptions()->SetCreateBackup(Backup);
      Prompts.Log.clear();
      ASSERT_TRUE(Main->SaveScene(File));
      EXPECT_EQ(Prompts.Log, std::vector<std::string>());
      PSceneFileRefusal Refusal;
      EXPECT_NE(OpenSceneFile(File, PSceneFileReadOptions(), Refusal), nullptr) << Refusal.Text;
      EXPECT_EQ(ReadBytes(RVLBackupFileName(File)), Backup ? "previous file" : "");
      EXPECT_EQ(QDir(Folder.path()).entryList({"*saving*"}).size(), 0);
      std::filesystem::remove(RVLBackupFileName(File));
    }
  }
  Main->OptionsManager().ModelerOptions()->BackupOptions()->SetCreateBackup(true);
}

// A save that fails tells why, keeps the old file and its backup byte for byte, and leaves the
// document modified under its old name.
TEST_F(Documents, FailedSavesKeepTheOldBytesAndTheDocument) {
  const std::string File = Path("kept.rvl");
  Prompts.Files = {File};
  Main->MenuItem_MainMenu_SaveAsClick();
  Main->SaveScene(File); // a backup exists now
  const std::string OldBytes = ReadBytes(File);
  const std::string OldBackup = ReadBytes(RVLBackupFileName(File));
  ASSERT_FALSE(OldBackup.empty());
  for (int I = 0; I < 60; ++I)
    AddCamera(*Main->Scene(), "Camera" + std::to_string(I));
  Edit();
  Prompts.Log.clear();

  // Missing folder.
  const std::string Nowhere = Path("missing/folder.rvl");
  Prompts.Files = {Nowhere};
  Main->MenuItem_MainMenu_SaveAsClick();
  EXPECT_EQ(Prompts.Log,
            std::vector<std::string>{
                "File Not Saved|Cannot save file folder.rvl. No such file or directory"});
  EXPECT_EQ(Prompts.Icons.back(), TRVLPromptIcon::Error) << "a failed save shows the error icon";
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - " + File);
  EXPECT_TRUE(Main->File.Modified);
  EXPECT_EQ(Recent().Files(0), File);
  EXPECT_EQ(Recent().Count(), 1);

  // The file-size limit stops the write half-way.
  Prompts.Log.clear();
  struct rlimit Saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Saved), 0);
  const auto PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit Small = Saved;
  Small.rlim_cur = static_cast<rlim_t>(OldBytes.size() + 512);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
  bool Cancel = false;
  Prompts.Answers = {mrYes};
  Main->QuerySaveChanges(Cancel);
  ::setrlimit(RLIMIT_FSIZE, &Saved);
  std::signal(SIGXFSZ, PreviousHandler);
  EXPECT_TRUE(Cancel) << "a save prompt whose save failed counts as cancelled";
  ASSERT_EQ(Prompts.Log.size(), 2u);
  EXPECT_EQ(Prompts.Log[1], "File Not Saved|Cannot save file kept.rvl. File too large");
  EXPECT_EQ(ReadBytes(File), OldBytes);
  EXPECT_EQ(ReadBytes(RVLBackupFileName(File)), OldBackup);
  EXPECT_EQ(QDir(Folder.path()).entryList({"*saving*"}).size(), 0);
  EXPECT_TRUE(Main->File.Modified);

  if (::geteuid() == 0)
    GTEST_SKIP() << "run as the superuser, who writes anywhere: the locked folder was not tried";
  QFile::setPermissions(Folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  Prompts.Log.clear();
  EXPECT_FALSE(Main->SaveScene(File));
  QFile::setPermissions(Folder.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The folder refuses, not the file: the folder is named.
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{"File Not Saved|Cannot save file kept.rvl. "
                                                  "The folder " +
                                                  Folder.path().toStdString() +
                                                  " does not let you create files in it "
                                                  "(Permission denied)"});
  EXPECT_EQ(ReadBytes(File), OldBytes);
}

// Two sessions (or accounts) open the same scene and each saves: the later save asks before it
// replaces the other's version, through the prompt service; No keeps the other's file and the
// document modified (so closing asks again), Yes saves. A file opened, or saved, and unchanged
// since is saved without a question.
TEST_F(Documents, ASaveOfAFileChangedOnDiskSinceItWasOpenedAsksFirst) {
  const std::string File = Path("shared.rvl");
  WriteKernelScene(File, {"Opened"});
  Main->OpenSceneFile(File);
  ASSERT_EQ(Caption(), "Tavrel3D 1.0 - " + File);
  AddCamera(*Main->Scene(), "Mine");
  Edit();
  Prompts.Log.clear();
  // The other session saves first.
  WriteKernelScene(File, {"Theirs"});
  const std::string Theirs = ReadBytes(File);
  const std::string Question =
      "File Changed|shared.rvl was changed on disk since you opened it. Replace it?";
  Prompts.Answers = {mrNo};
  Main->Action_SaveExecute();
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{Question});
  EXPECT_TRUE(ReadBytes(File) == Theirs) << "the other session's file was replaced";
  EXPECT_TRUE(Main->File.Modified);

  Prompts.Log.clear();
  Prompts.Answers = {mrYes};
  Main->Action_SaveExecute();
  EXPECT_EQ(Prompts.Log, std::vector<std::string>{Question});
  EXPECT_FALSE(Main->File.Modified);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Read = OpenSceneFile(File, PSceneFileReadOptions(), Refusal);
  ASSERT_NE(Read, nullptr) << Refusal.Text;
  EXPECT_EQ(TopLevelNames(*Read->Scene()), (std::vector<std::string>{"Opened", "Mine"}));

  // Saved by this document since: no question.
  Prompts.Log.clear();
  Edit();
  Main->Action_SaveExecute();
  EXPECT_TRUE(Prompts.Log.empty());
  EXPECT_FALSE(Main->File.Modified);
}

// While another save holds the file, the save waits for it and the progress bar says so, naming
// who holds it; once that save ends, this one goes on.
TEST_F(Documents, ASaveWaitingForAnotherSaveOfTheFileSaysSoInTheProgressBar) {
  const std::string File = Path("held.rvl");
  Prompts.Files = {File};
  Main->MenuItem_MainMenu_SaveAsClick();
  Edit();
  auto Holder = std::make_unique<PFileReplacement>();
  ASSERT_TRUE(Holder->Begin(File));
  Holder->Stream() << "held";
  QString Shown;
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, [&] {
    const QString Format = Main->ProgressBar_FileOperations->format();
    if (Holder != nullptr && Format.startsWith(QStringLiteral("Waiting for"))) {
      Shown = Format;
      // The other save ends: this one goes on.
      Holder.reset();
    }
  });
  Watch.start(5);
  EXPECT_TRUE(Main->SaveScene(File));
  Watch.stop();
  const struct passwd *Me = ::getpwuid(::geteuid());
  EXPECT_EQ(Shown.toStdString(), "Waiting for " + std::string(Me != nullptr ? Me->pw_name : "") +
                                     " (process " + std::to_string(::getpid()) + ")");
  EXPECT_EQ(Main->ProgressBar_FileOperations->format().toStdString(), "%p%");
  EXPECT_FALSE(Main->File.Modified);
  PSceneFileRefusal Refusal;
  EXPECT_NE(OpenSceneFile(File, PSceneFileReadOptions(), Refusal), nullptr) << Refusal.Text;
}

// Through a link, the save writes the file the link names, with its backup beside it, and the
// link stays; a read-only file is refused with the reason and stays as it was; a private file
// and its temporary stay private. With the backup option on, a file is under the name at every
// moment of every save.
// A save goes to a new file beside the name, renamed over it: a name that leads to a named pipe
// (with a reader waiting), a device or the program's own output (a pipe here) is refused before a
// byte is written, naming the file, and the document stays as it was. The scene is larger than
// the writer's buffer, whose chunk sizes a stream that cannot seek would fail to patch.
TEST_F(Documents, ASaveToAPipeADeviceOrTheProgramsOutputIsRefusedBeforeAByteIsWritten) {
  for (int I = 0; I < 400; ++I)
    AddCamera(*Main->Scene(), "Camera" + std::to_string(I));
  {
    std::ostringstream Out;
    SaveSceneFile(Out, *Main->Session(), PSceneFileWriteOptions());
    ASSERT_GT(Out.str().size(), std::size_t(1) << 17) << "the scene fits in the writer's buffer";
  }
  const std::string Pipe = Path("pipe.rvl");
  ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0) << std::strerror(errno);
  const int Reader = ::open(Pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(Reader, 0) << std::strerror(errno);
  const std::string Untitled = Main->File.FileName;
  int Output[2];
  ASSERT_EQ(::pipe2(Output, O_CLOEXEC | O_NONBLOCK), 0) << std::strerror(errno);
  const struct {
    const char *What;
    std::string Name;
    int Read; // what would receive the bytes; -1: nothing
    std::string Told;
  } Cases[] = {
      {"a named pipe with a reader", Pipe, Reader,
       "File Not Saved|Cannot save file pipe.rvl. It is not a regular file"},
      {"a device", "/dev/null", -1,
       "File Not Saved|Cannot save file null. It is not a regular file"},
      {"the output, a pipe", "/dev/stdout", Output[0],
       "File Not Saved|Cannot save file stdout. It is not a regular file"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.What);
    Prompts.Log.clear();
    const int Kept = ::dup(1);
    ASSERT_GE(Kept, 0);
    ASSERT_EQ(::dup2(Output[1], 1), 1);
    const bool Saved = Main->SaveScene(Case.Name);
    ASSERT_EQ(::dup2(Kept, 1), 1);
    ::close(Kept);
    EXPECT_FALSE(Saved);
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_EQ(Prompts.Log[0], Case.Told);
    if (Case.Read >= 0) {
      char Byte;
      EXPECT_LE(::read(Case.Read, &Byte, 1), 0) << "a byte was written";
    }
    EXPECT_TRUE(Main->File.AutoNamed);
    EXPECT_EQ(Main->File.FileName, Untitled);
  }
  struct stat Info;
  ASSERT_EQ(::lstat(Pipe.c_str(), &Info), 0);
  EXPECT_TRUE(S_ISFIFO(Info.st_mode));
  EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{"pipe.rvl"});
  ::close(Reader);
  ::close(Output[0]);
  ::close(Output[1]);
}

TEST_F(Documents, SavesThroughLinksKeepModesRefuseReadOnlyFilesAndAlwaysLeaveAFile) {
  AddCamera(*Main->Scene(), "Camera_Saved");
  struct TCase {
    const char *Name;
    mode_t Mode;
    bool Link;
    const char *Refusal;
  };
  const TCase Cases[] = {
      {"link", 0644, true, nullptr},
      {"read-only", 0444, false,
       "File Not Saved|Cannot save file scene.rvl. The file is read-only"},
      {"private", 0600, false, nullptr},
  };
  const mode_t Mask = ::umask(022);
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Sub = Path(Case.Name);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Sub + "/real")));
    const std::string File = Sub + "/real/scene.rvl";
    WriteBytes(File, "previous file");
    ::chmod(File.c_str(), Case.Mode);
    const std::string Named = Case.Link ? Sub + "/scene.rvl" : File;
    if (Case.Link) {
      ASSERT_EQ(::symlink("real/scene.rvl", Named.c_str()), 0);
    }
    std::vector<unsigned> WrittenModes;
    PFileReplacement::Hooks().AfterStep = [&](const std::string &Step) {
      if (Step != "written")
        return;
      const QDir Real(QString::fromStdString(Sub + "/real"));
      for (const QString &Name : Real.entryList({"*saving*"}, QDir::Files | QDir::Hidden)) {
        struct stat Info;
        if (::stat(Real.filePath(Name).toStdString().c_str(), &Info) == 0)
          WrittenModes.push_back(Info.st_mode & 07777);
      }
    };
    Prompts.Log.clear();
    const bool Saved = Main->SaveScene(Named);
    PFileReplacement::Hooks() = PFileReplacement::THooks();
    EXPECT_EQ(Saved, Case.Refusal == nullptr);
    const QStringList Files = QDir(QString::fromStdString(Sub + "/real")).entryList(QDir::Files);
    if (Case.Refusal != nullptr) {
      EXPECT_EQ(Prompts.Log, std::vector<std::string>{Case.Refusal});
      EXPECT_EQ(ReadBytes(File), "previous file");
      EXPECT_EQ(Files, QStringList{"scene.rvl"});
    } else {
      EXPECT_TRUE(Prompts.Log.empty());
      PSceneFileRefusal Refusal;
      std::unique_ptr<PSession> Read = OpenSceneFile(File, PSceneFileReadOptions(), Refusal);
      ASSERT_NE(Read, nullptr) << Refusal.Text;
      EXPECT_EQ(TopLevelNames(*Read->Scene()), std::vector<std::string>{"Camera_Saved"});
      EXPECT_EQ(ReadBytes(Sub + "/real/scene.rvl.bak"), "previous file");
      EXPECT_EQ(WrittenModes, std::vector<unsigned>{static_cast<unsigned>(Case.Mode)});
      EXPECT_EQ(Files, (QStringList{"scene.rvl", "scene.rvl.bak"}));
    }
    struct stat Info;
    ASSERT_EQ(::stat(File.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, Case.Mode);
    if (Case.Link) {
      const QFileInfo Link(QString::fromStdString(Named));
      EXPECT_TRUE(Link.isSymLink());
      EXPECT_EQ(QDir(QString::fromStdString(Sub))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                (QStringList{"real", "scene.rvl"}));
    }
  }
  ::umask(Mask);

  // A thread that looks for the file all through a hundred saves never misses it.
  const std::string File = Path("present.rvl");
  ASSERT_TRUE(Main->SaveScene(File));
  std::atomic<bool> Saving{true};
  std::atomic<long> Looks{0}, Missed{0};
  std::thread Looker([&] {
    struct stat Info;
    while (Saving) {
      ++Looks;
      if (::stat(File.c_str(), &Info) != 0)
        ++Missed;
    }
  });
  int Saves = 0;
  while (Saves < 100 && Main->SaveScene(File))
    ++Saves;
  Saving = false;
  Looker.join();
  EXPECT_EQ(Saves, 100);
  EXPECT_GT(Looks, 0);
  EXPECT_EQ(Missed, 0) << "times the file was missing, of " << Looks << " looks";
  EXPECT_EQ(ReadBytes(RVLBackupFileName(File)), ReadBytes(File));
}

TEST_F(Documents, RecentFilesMenuAndPathsWithBlanksCommasAndQuotes) {
  // The menu shows "(empty)", disabled, without recent files.
  Main->MenuItem_MainMenu_ReopenClick();
  QAction *First = Main->findChild<QAction *>("Reopen0");
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(First->text(), "(empty)");
  EXPECT_FALSE(First->isEnabled());

  for (int I = 0; I < 17; ++I)
    Main->AddRecentFile("/scenes/file" + std::to_string(I) + ".rvl");
  EXPECT_EQ(Recent().Count(), 16);
  EXPECT_EQ(Recent().Files(0), "/scenes/file16.rvl");
  EXPECT_EQ(Recent().Files(15), "/scenes/file1.rvl");
  Main->AddRecentFile("/SCENES/FILE5.RVL");
  EXPECT_EQ(Recent().Files(0), "/scenes/file5.rvl");
  Main->MenuItem_MainMenu_ReopenClick();
  for (int I = 0; I < 10; ++I) {
    QAction *Item = Main->findChild<QAction *>(QStringLiteral("Reopen%1").arg(I));
    EXPECT_TRUE(Item->isVisible());
    EXPECT_EQ(Item->text().toStdString(), Recent().Files(I));
  }

  // A reopened entry opens and moves to the front.
  const std::string Scene = Path("a, \"quoted\" scene.rvl");
  WriteKernelScene(Scene, {"Reopened"});
  Main->AddRecentFile(Scene);
  Main->AddRecentFile("/scenes/last.rvl");
  Main->MenuItem_MainMenu_ReopenClick();
  Main->Reopen0Click(Main->findChild<QAction *>("Reopen1"));
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Reopened"});
  EXPECT_EQ(Recent().Files(0), Scene);

  // Stored as comma text, such paths come back whole.
  Main->SaveOptions();
  TRVLOptionsManager Stored;
  TRVLRegistry Registry;
  Registry >> Stored;
  const TRVLRecentFilesOptions &Back = *Stored.ModelerOptions()->RecentFilesOptions();
  ASSERT_EQ(Back.Count(), Recent().Count());
  for (int I = 0; I < Back.Count(); ++I)
    EXPECT_EQ(Back.Files(I), Recent().Files(I));
}

TEST_F(Documents, TemplatesAreListedOnceAndOpenUntitled) {
  const std::string UserFolder =
      Main->RenderManager()->GetFullyQualifiedUserDataFolder("Templates");
  const std::string ProgramTemplates = Main->ProgramFolder + "/Templates";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ProgramTemplates)));
  const std::string User = QDir(QString::fromStdString(UserFolder)).absolutePath().toStdString();
  WriteKernelScene(User + "/both.rvl", {"From_User"});
  WriteKernelScene(ProgramTemplates + "/both.rvl", {"From_Program"});
  WriteKernelScene(ProgramTemplates + "/Alpha.rvl", {"Alpha"});
  WriteKernelScene(ProgramTemplates + "/NEW_SCENE_TEMPLATE.rvl", {"Upper"});
  WriteKernelScene(ProgramTemplates + "/new_scene_template.rvl", {"Template_Content"});
  WriteBytes(ProgramTemplates + "/notes.txt", "not a template");

  std::vector<std::string> Names;
  Main->ListSceneTemplates(&Names);
  EXPECT_EQ(Names, (std::vector<std::string>{"Alpha.rvl", "both.rvl"}));
  Main->MenuItem_OpenSceneTemplateClick();
  QAction *Second = Main->findChild<QAction *>("OpenTemplate1");
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(Second->text(), "both.rvl");
  EXPECT_FALSE(Main->findChild<QAction *>("OpenTemplate2")->isVisible());
  Main->OpenTemplate9Click(Second);
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"From_User"});
  EXPECT_EQ(Caption(), "Tavrel3D 1.0 - untitled.rvl");
  EXPECT_TRUE(Main->File.AutoNamed);

  // New with the new-scene template: its content, untitled, clean, nothing to undo; Save then
  // asks for a name.
  Main->MenuItem_MainMenu_NewClick();
  EXPECT_EQ(TopLevelNames(*Main->Scene()), std::vector<std::string>{"Template_Content"});
  EXPECT_TRUE(Main->File.AutoNamed);
  EXPECT_FALSE(Main->File.Modified);
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 0);
  Edit();
  Main->Action_SaveExecute();
  ASSERT_EQ(Prompts.FileRequests.size(), 1u);
  EXPECT_EQ(Prompts.FileRequests[0].FileName, "untitled.rvl");

  QFile::remove(QString::fromStdString(User + "/both.rvl"));
  QDir(QString::fromStdString(ProgramTemplates)).removeRecursively();
  Names.clear();
  Main->ListSceneTemplates(&Names);
  EXPECT_TRUE(Names.empty());
  Main->MenuItem_OpenSceneTemplateClick();
  EXPECT_EQ(Main->findChild<QAction *>("OpenTemplate0")->text(), "(empty)");
  EXPECT_FALSE(Main->findChild<QAction *>("OpenTemplate0")->isEnabled());
}

TEST_F(Documents, FilesOtherThanScenesOpenInTheScriptEditor) {
  WriteBytes(Path("SCENE.RVL"), "sphere { 0, 1 }");
  WriteBytes(Path("scene.pov"), "sphere { 0, 1 }");
  WriteBytes(Path("scene.POV"), "sphere { 0, 1 }");
  PScene *Before = Main->Scene();
  for (const char *Name : {"SCENE.RVL", "scene.POV", "scene.pov"}) {
    Prompts.Log.clear();
    Main->OpenSceneFile(Path(Name));
    EXPECT_EQ(Prompts.Log,
              std::vector<std::string>{"Text Editor - " + Path(Name) + "|" + Path(Name)});
  }
  EXPECT_EQ(Main->Scene(), Before);
  ASSERT_EQ(Recent().Count(), 1);
  EXPECT_EQ(Recent().Files(0), Path("scene.pov"));
}

// File > New over a large scene returns before that scene is deleted: the window handles its
// events between the pieces of the teardown, and the scene is gone in the end.
TEST_F(Documents, ALargeClosedSceneGoesBetweenTheWindowsEvents) {
  constexpr int Spheres = 20000;
  const std::string Large = Path("large.rvl");
  {
    PSession Session;
    PScene &Scene = *Session.Scene();
    auto &Models = PFactories::Factories().ModelFactories();
    for (int I = 0; I < Spheres; ++I) {
      std::unique_ptr<PModel> Sphere(Models.Create(idSphere));
      Sphere->SetName(Scene.IdentifiersList().MakeUniqueValidIdentifier("Sphere", true));
      Sphere->Interface().SetScene(&Scene);
      Sphere->Interface().InsertTo(Scene.Interface().ChildCount(), Scene.Interface());
      Sphere.release();
    }
    SaveSceneFile(Large, Session, PSceneFileWriteOptions());
  }
  Main->OpenSceneFile(Large);
  ASSERT_EQ(Main->Scene()->ChildCount(), Spheres);
  ASSERT_TRUE(WaitReleased());

  Main->MenuItem_MainMenu_NewClick();
  EXPECT_NE(Main->Scene()->ChildCount(), Spheres);
  ASSERT_TRUE(Main->ReleasingSessions()) << "the large scene went before File > New returned";
  bool AnsweredMeanwhile = false;
  QTimer::singleShot(0, Main, [&] { AnsweredMeanwhile = Main->ReleasingSessions(); });
  EXPECT_TRUE(WaitReleased()) << "the large scene was still being deleted after a minute";
  if (!AnsweredMeanwhile)
    GTEST_SKIP() << "this machine deleted " << Spheres << " spheres in one piece";
}

} // namespace
} // namespace RVL
