#include "Tavrel_Text_Editor/tests/RVLTextEditorTestSupport.h"

#include "Tavrel_Kernel/testsupport/RVLRunAs.h"
#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"

#include "Tavrel3D_Options/RVLOptionsManagerForm.h"
#include "Tavrel3D_Options/RVLRecentFilesOptions.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"

#include <QApplication>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

namespace RVL {
namespace EditorTest {
namespace {

using TextEditorFiles = EditorFixture;

std::string EveryByte() {
  std::string Bytes;
  for (int I = 0; I < 256; ++I)
    Bytes += static_cast<char>(I);
  return Bytes;
}

// Every file's bytes reach the importer and the disk unchanged, whatever they hold; typing
// Enter writes the file's own line end.
TEST_F(TextEditorFiles, BytesSurviveOpenEditAndSave) {
  struct Case {
    const char *Name;
    std::string Bytes;
    std::string LineEnd;
  };
  const Case Cases[] = {
      {"every-byte.txt", EveryByte(), "\n"},
      {"crlf.pov", "a\r\nb\r\n", "\r\n"},
      {"lone-cr.pov", "a\rb\rc", "\r"},
      {"no-last-eol.pov", "sphere{0,1}\nbox{0,1}", "\n"},
      {"nul.pov", std::string("a\0b\n", 4), "\n"},
      {"utf8.pov", "// \xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n", "\n"},
      {"latin1.pov", "// \xE9t\xE9\n\xFF", "\n"},
      {"mixed.pov", "a\nb\r\nc\rd", "\n"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    RVLEditorTextFile *File = Open(C.Name, C.Bytes);
    ASSERT_NE(File, nullptr);
    EXPECT_EQ(File->EditorText(), C.Bytes);
    EXPECT_FALSE(File->Editor->isModified());
    // The lines the editor numbers are povray's: a LF, a CR LF and a lone CR each end one.
    int Lines = 1;
    for (std::size_t I = 0; I < C.Bytes.size(); ++I)
      Lines += C.Bytes[I] == '\n' ||
               (C.Bytes[I] == '\r' && (I + 1 == C.Bytes.size() || C.Bytes[I + 1] != '\n'));
    EXPECT_EQ(File->Editor->lines(), Lines);
    // An edit at the start: Enter, typed into the real control.
    File->Editor->setCursorPosition(0, 0);
    QTest::keyClick(File->Editor, Qt::Key_Return);
    EXPECT_EQ(File->EditorText(), C.LineEnd + C.Bytes);
    EXPECT_TRUE(File->Editor->isModified());
    Window->Save();
    EXPECT_EQ(ReadBytes(Path(C.Name)), C.LineEnd + C.Bytes);
    EXPECT_FALSE(File->Editor->isModified());
    EXPECT_EQ(Window->StatusText(3), "");
  }
  EXPECT_TRUE(Prompts.Log.empty());
}

TEST_F(TextEditorFiles, OpenTakesSeveralFilesAtOnce) {
  WriteBytes(Path("a.pov"), "a");
  WriteBytes(Path("b.inc"), "b");
  Prompts.Selections.push_back({Path("a.pov"), Path("b.inc")});
  Window->Open();
  ASSERT_EQ(Prompts.Requests.size(), 1u);
  EXPECT_TRUE(Prompts.Requests[0].MultiSelect);
  EXPECT_EQ(TabNames(), (std::vector<std::string>{Path("a.pov"), Path("b.inc")}));
  EXPECT_EQ(Window->CurrentFile()->FileName(), Path("b.inc"));
}

TEST_F(TextEditorFiles, UnreadableFilesGetAMessageAndNoTab) {
  const std::string Fifo = Path("pipe.pov");
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  QDir(Folder.path()).mkdir(QStringLiteral("folder.pov"));
  for (const std::string &Name :
       {Path("missing.pov"), Path("folder.pov"), Fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(Name);
    Prompts.Log.clear();
    Window->OpenFile(Name, true);
    EXPECT_EQ(Window->TextEditorManager.Count(), 0);
    EXPECT_EQ(Window->TabControl_Main->count(), 0);
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_NE(Prompts.Log[0].find(Name), std::string::npos) << Prompts.Log[0];
  }
  EXPECT_EQ(Window->windowTitle(), "Text Editor");
}

TEST_F(TextEditorFiles, NewNamesOpenedTabsAndClosingSelectsTheNeighbour) {
  Window->New();
  Window->New();
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"File1", "File2"}));
  Window->TabControl_Main->setCurrentIndex(0);
  ASSERT_TRUE(Window->Close());
  Window->New();
  EXPECT_EQ(TabNames(), (std::vector<std::string>{"File2", "File1"}));
  // The recent files know nothing of automatic names.
  EXPECT_EQ(Manager.TextEditorOptions()->RecentFilesOptions()->Count(), 0);

  Open("a.pov", "a");
  Open("b.pov", "b");
  Window->OpenFile(Path("a.pov"), true);
  EXPECT_EQ(Window->TextEditorManager.Count(), 4);
  EXPECT_EQ(Window->TabControl_Main->currentIndex(), 2);
  EXPECT_EQ(Window->windowTitle().toStdString(), Path("a.pov"));
  // Another letter case is another file.
  WriteBytes(Path("A.pov"), "A");
  Window->OpenFile(Path("A.pov"), true);
  EXPECT_EQ(Window->TextEditorManager.Count(), 5);
  EXPECT_EQ(Window->TabControl_Main->count(), 5);
  // The recent files match names without regard to case: the old entry moves first.
  EXPECT_EQ(Manager.TextEditorOptions()->RecentFilesOptions()->Files(0), Path("a.pov"));

  // Closing the first tab selects the old second one.
  Window->TabControl_Main->setCurrentIndex(0);
  ASSERT_TRUE(Window->Close());
  EXPECT_EQ(Window->TabControl_Main->currentIndex(), 0);
  EXPECT_EQ(Window->CurrentFile()->FileName(), "File1");
  EXPECT_EQ(Window->CurrentEditor(), Window->CurrentFile()->Editor);
  ASSERT_TRUE(Window->CloseAll(false));
  EXPECT_EQ(Window->windowTitle(), "Text Editor");
  EXPECT_EQ(Window->CurrentEditor(), nullptr);
  for (int Panel = 1; Panel < 5; ++Panel)
    EXPECT_EQ(Window->StatusText(Panel), "");
  EXPECT_FALSE(Window->Action_Copy->isEnabled());
}

TEST_F(TextEditorFiles, StatusBarFollowsCaretModeAndModifiedState) {
  RVLEditorTextFile *A = Open("a.pov", "line one\n\tline two\n");
  Open("b.pov", "b\n");
  Window->TabControl_Main->setCurrentIndex(0);
  A->Editor->setCursorPosition(1, 1);
  Settle();
  EXPECT_EQ(Window->StatusText(1), " L:2");
  EXPECT_EQ(Window->StatusText(2), " C:9"); // after a tab of width 8
  EXPECT_EQ(Window->StatusText(4), "Insert");
  QTest::keyClick(A->Editor, Qt::Key_Insert);
  EXPECT_EQ(Window->StatusText(4), "Overwrite");
  // Overwrite carries over to the next tab.
  Window->Forward();
  EXPECT_EQ(Window->TabControl_Main->currentIndex(), 1);
  EXPECT_TRUE(Window->CurrentEditor()->overwriteMode());
  EXPECT_EQ(Window->StatusText(4), "Overwrite");
  QTest::keyClicks(Window->CurrentEditor(), "x");
  Settle();
  EXPECT_EQ(Window->StatusText(3), "Modified");
  EXPECT_TRUE(Window->ToolButton_Save->isEnabled());
  EXPECT_EQ(Window->TextEditorManager.File(1)->EditorText(), "x\n");
  Window->ToggleReadOnly();
  EXPECT_EQ(Window->StatusText(4), "ReadOnly");
  EXPECT_FALSE(Window->Action_Paste->isEnabled());
}

// Save keeps the text's undo history. The file's tab and the window's title carry a mark while
// the text differs from the file: it comes with an edit, goes with the save, comes back with an
// undo past the save and goes with the redo to it; Save As and a second tab keep it right.
TEST_F(TextEditorFiles, SaveKeepsUndoAndTheModifiedMarkFollowsTheText) {
  RVLEditorTextFile *File = Open("kept.pov", "kept");
  ASSERT_NE(File, nullptr);
  auto Marked = [&](const std::string &Name, bool Modified) {
    const int Tab = Window->TabControl_Main->currentIndex();
    const std::string Mark = Modified ? "*" : "";
    EXPECT_EQ(Window->TabControl_Main->tabText(Tab).toStdString(), Name + Mark);
    EXPECT_EQ(Window->windowTitle().toStdString(), Path(Name) + Mark);
  };
  Marked("kept.pov", false);
  File->Editor->setCursorPosition(0, 0);
  QTest::keyClicks(File->Editor, "more ");
  Marked("kept.pov", true);
  Window->Save();
  EXPECT_EQ(ReadBytes(Path("kept.pov")), "more kept");
  Marked("kept.pov", false);
  ASSERT_TRUE(Window->Action_Undo->isEnabled());
  Window->Action_Undo->trigger();
  EXPECT_NE(File->EditorText(), "more kept");
  Marked("kept.pov", true);
  while (File->Editor->isRedoAvailable())
    Window->Action_Redo->trigger();
  EXPECT_EQ(File->EditorText(), "more kept");
  Marked("kept.pov", false);

  QTest::keyClicks(File->Editor, "x");
  Prompts.Files = {{Path("other.pov"), 1}};
  ASSERT_TRUE(Window->SaveFileAs(File));
  Marked("other.pov", false);
  EXPECT_TRUE(File->Editor->isUndoAvailable());
  // A change in a tab that is not shown marks that tab alone.
  Open("second.pov", "second");
  File->Editor->undo();
  EXPECT_EQ(Window->TabControl_Main->tabText(0).toStdString(), "other.pov*");
  Marked("second.pov", false);
}

TEST_F(TextEditorFiles, SaveWithBackupMovesTheOldTextToTheBakFile) {
  Manager.TextEditorOptions()->BackupOptions()->SetCreateBackup(true);
  WriteBytes(Path("scene.pov.bak"), "older backup");
  RVLEditorTextFile *File = Open("scene.pov", "old");
  chmod(Path("scene.pov").c_str(), 0604);
  QTest::keyClicks(File->Editor, "new ");
  Window->Save();
  EXPECT_EQ(ReadBytes(Path("scene.pov")), "new old");
  EXPECT_EQ(ReadBytes(Path("scene.pov.bak")), "old");
  struct stat Info;
  ASSERT_EQ(stat(Path("scene.pov").c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0604u);
}

// A write that fails leaves old file, backup and the tab's modified text; Close, Close All and
// Save All stop at that file.
TEST_F(TextEditorFiles, AFailedSaveIsReportedAndStopsClosing) {
  Manager.TextEditorOptions()->BackupOptions()->SetCreateBackup(true);
  WriteBytes(Path("scene.pov.bak"), "older");
  RVLEditorTextFile *File = Open("scene.pov", "old");
  Open("other.pov", "other");
  Window->TabControl_Main->setCurrentIndex(0);
  QTest::keyClicks(File->Editor, "new ");
  {
    TFileSizeLimit Limit(5);
    Window->Save();
    ASSERT_EQ(Prompts.Log.size(), 1u);
    EXPECT_EQ(Prompts.Log[0],
              "Information|Cannot write file " + Path("scene.pov") + ": File too large");
    EXPECT_TRUE(File->Editor->isModified());
    Prompts.Answers = {mrYes};
    EXPECT_FALSE(Window->Close());
    EXPECT_EQ(Window->TextEditorManager.Count(), 2);
    Prompts.Answers = {mrYes};
    EXPECT_FALSE(Window->CloseAll(false));
    // Close All starts with the last file, which is not modified and closes.
    EXPECT_EQ(TabNames(), std::vector<std::string>{Path("scene.pov")});
    Window->SaveAll();
    EXPECT_TRUE(File->Editor->isModified());
    // Closing the window runs Close All: the failure keeps it open.
    Window->show();
    Prompts.Answers = {mrYes};
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
  }
  EXPECT_EQ(ReadBytes(Path("scene.pov")), "old");
  EXPECT_EQ(ReadBytes(Path("scene.pov.bak")), "older");
  EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files).join(' '),
            "other.pov scene.pov scene.pov.bak");
  Window->SaveAll();
  EXPECT_FALSE(File->Editor->isModified());
  EXPECT_EQ(ReadBytes(Path("scene.pov")), "new old");
  EXPECT_EQ(ReadBytes(Path("scene.pov.bak")), "old");
}

// A script's backup replaces only an older backup of that script: never the backup of the scene
// beside it, a backup named as saves once named them, or a file the user named so.
TEST_F(TextEditorFiles, SaveWithBackupReplacesOnlyTheScriptsOwnBackup) {
  Manager.TextEditorOptions()->BackupOptions()->SetCreateBackup(true);
  using TFiles = std::vector<std::pair<std::string, std::string>>;
  struct TCase {
    const char *Saved;
    TFiles There;        // besides the script, which holds "old"
    std::string Remains; // every file afterwards with its bytes
  };
  const TCase Cases[] = {
      {"scene.pov",
       {{"scene.rvl", "scene"}, {"scene.rvl.bak", "scene's backup"}},
       "scene.pov=new old scene.pov.bak=old scene.rvl=scene scene.rvl.bak=scene's backup"},
      {"scene.pov",
       {{"scene.bak", "an older save's backup"}, {"scene.pov.bak", "older"}},
       "scene.bak=an older save's backup scene.pov=new old scene.pov.bak=old"},
      {"x.pov",
       {{"x.bak", "scene saved as x.bak"}},
       "x.bak=scene saved as x.bak x.pov=new old x.pov.bak=old"},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Remains);
    QTemporaryDir Here;
    for (const auto &[Name, Bytes] : Case.There)
      WriteBytes(Here.filePath(QString::fromStdString(Name)).toStdString(), Bytes);
    const std::string Script = Here.filePath(Case.Saved).toStdString();
    WriteBytes(Script, "old");
    Window->OpenFile(Script, true);
    RVLEditorTextFile *File = Window->TextEditorManager.FindEditorFile(Script);
    ASSERT_NE(File, nullptr);
    QTest::keyClicks(File->Editor, "new ");
    Window->Save();
    std::string Remains;
    for (const QString &Name : QDir(Here.path()).entryList(QDir::Files))
      Remains += (Remains.empty() ? "" : " ") + Name.toStdString() + "=" +
                 ReadBytes(Here.filePath(Name).toStdString());
    EXPECT_EQ(Remains, Case.Remains);
  }
  EXPECT_TRUE(Prompts.Log.empty());
}

// A script that a save stopped while it wrote it in place left with its head cleared offers, when
// it is opened, the complete version that the save left beside it, as a scene does: Yes shows
// that version under the script's name, modified, and Save puts it back there (the complete
// backup stays); No shows the script as it is. Without a complete version beside it, the user is
// told that the script is incomplete.
TEST_F(TextEditorFiles, OpeningAScriptAStoppedSaveLeftIncompleteOffersItsCompleteVersion) {
  Manager.TextEditorOptions()->BackupOptions()->SetCreateBackup(true);
  const std::string Old = std::string(700, 'o') + "\n";
  const std::string New = std::string(700, 'n') + "\n";
  const struct {
    const char *Name;
    int Answer;
    bool Beside; // the stopped save's backup and copies are left
  } Cases[] = {
      {"yes", mrYes, true},
      {"no", mrNo, true},
      {"nothing beside it", mrOk, false},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Here;
    const std::string Script = Here.filePath("x.pov").toStdString();
    WriteBytes(Script, Old);
    // A second name: the save writes the script in place, and is killed once its head is cleared.
    ASSERT_EQ(link(Script.c_str(), Here.filePath("second.pov").toStdString().c_str()), 0);
    ASSERT_EQ(SceneFileTest::RunAs(geteuid(), getegid(), {},
                                   [&] {
                                     PFileReplacement::Hooks().AfterStep =
                                         [](const std::string &Step) {
                                           if (Step == "overwriting")
                                             raise(SIGKILL);
                                         };
                                     std::string Error;
                                     return RVLSafeWriteFile(Script, New, true, Error) ? 0 : 1;
                                   }),
              -1);
    const std::string Left = ReadBytes(Script);
    if (!Case.Beside)
      for (const QString &Name : QDir(Here.path()).entryList(QDir::Files))
        if (Name.startsWith(QStringLiteral("x.pov.")))
          QFile::remove(Here.filePath(Name));
    Prompts.Log.clear();
    Prompts.Answers = {Case.Answer};
    Window->OpenFile(Script, true);
    RVLEditorTextFile *File = Window->TextEditorManager.FindEditorFile(Script);
    ASSERT_NE(File, nullptr);
    EXPECT_EQ(Prompts.Log,
              std::vector<std::string>{
                  Case.Beside ? "Complete Version Found|The file x.pov is incomplete or damaged. "
                                "Its last complete version is x.pov.bak, beside it.\nOpen "
                                "x.pov.bak?"
                              : "Information|The file x.pov is incomplete: a save that was "
                                "stopped while it wrote the file left its first bytes cleared."});
    const bool Yes = Case.Answer == mrYes;
    EXPECT_TRUE(File->EditorText() == (Yes ? Old : Left));
    EXPECT_EQ(File->Editor->isModified(), Yes);
    EXPECT_EQ(Window->TabControl_Main->tabText(Window->TabControl_Main->currentIndex()),
              Yes ? "x.pov*" : "x.pov");
    if (Yes) {
      Window->Save();
      EXPECT_TRUE(ReadBytes(Script) == Old);
      EXPECT_TRUE(ReadBytes(Script + ".bak") == Old);
      EXPECT_FALSE(File->Editor->isModified());
      QTest::keyClicks(File->Editor, "typed ");
      Window->Save();
      EXPECT_TRUE(ReadBytes(Script) == "typed " + Old);
      EXPECT_TRUE(ReadBytes(Script + ".bak") == Old);
    }
    Window->CloseAll(false);
  }
}

TEST_F(TextEditorFiles, SaveAsRefusesAFileOpenInAnotherTabAlsoWhenClosing) {
  Open("taken.pov", "taken");
  Window->New();
  RVLEditorTextFile *New = Window->CurrentFile();
  QTest::keyClicks(New->Editor, "mine");
  // Save As: the taken name is refused and the dialog comes again.
  Prompts.Files = {{Path("taken.pov"), 1}, {Path("mine"), 1}};
  ASSERT_TRUE(Window->SaveFileAs(New));
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_EQ(Prompts.Log[0], "Information|File " + Path("taken.pov") + " is open in the editor");
  // Filter 1 appends ".pov" to a name without extension.
  EXPECT_EQ(New->FileName(), Path("mine.pov"));
  EXPECT_EQ(ReadBytes(Path("mine.pov")), "mine");
  EXPECT_EQ(Window->windowTitle().toStdString(), Path("mine.pov"));
  EXPECT_EQ(Window->TabControl_Main->tabText(1), "mine.pov");

  // Close of an automatic name checks too, so the stale tab can never overwrite it later.
  Window->New();
  QTest::keyClicks(Window->CurrentEditor(), "second");
  Prompts.Log.clear();
  Prompts.Answers = {mrYes};
  Prompts.Files = {{Path("taken.pov"), 1}, {Path("second.pov"), 1}};
  ASSERT_TRUE(Window->Close());
  ASSERT_EQ(Prompts.Log.size(), 2u);
  EXPECT_EQ(Prompts.Log[0], "Tavrel3D|Save changes to file File1?");
  EXPECT_EQ(Prompts.Log[1], "Information|File " + Path("taken.pov") + " is open in the editor");
  EXPECT_EQ(ReadBytes(Path("taken.pov")), "taken");
  EXPECT_EQ(ReadBytes(Path("second.pov")), "second");
}

TEST_F(TextEditorFiles, AnAppendedExtensionAsksBeforeReplacingAFile) {
  WriteBytes(Path("kept.pov"), "kept");
  Window->New();
  QTest::keyClicks(Window->CurrentEditor(), "text");
  Prompts.Answers = {mrNo};
  Prompts.Files = {{Path("kept"), 1}, {Path("other.txt"), 2}};
  ASSERT_TRUE(Window->SaveFileAs(Window->CurrentFile()));
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_NE(Prompts.Log[0].find(Path("kept.pov") + " already exists"), std::string::npos);
  EXPECT_EQ(ReadBytes(Path("kept.pov")), "kept");
  EXPECT_EQ(ReadBytes(Path("other.txt")), "text");
  // The proposals follow the file's extension.
  EXPECT_EQ(Prompts.Requests[0].FilterIndex, 3);
}

TEST_F(TextEditorFiles, CloseAllAsksWithTheFiveAnswers) {
  for (const char *Name : {"a.pov", "b.pov", "c.pov", "d.pov"}) {
    QTest::keyClicks(Open(Name, "")->Editor, Name);
  }
  // Last to first: d No, c Yes to all (c and b saved), then a is saved without asking.
  Prompts.Answers = {mrNo, mrYesToAll};
  ASSERT_TRUE(Window->CloseAll(false));
  EXPECT_EQ(Prompts.Log.size(), 2u);
  EXPECT_EQ(ReadBytes(Path("d.pov")), "");
  EXPECT_EQ(ReadBytes(Path("c.pov")), "c.pov");
  EXPECT_EQ(ReadBytes(Path("a.pov")), "a.pov");

  for (const char *Name : {"a.pov", "b.pov", "c.pov"})
    QTest::keyClicks(Open(Name, "")->Editor, "x");
  Window->TabControl_Main->setCurrentIndex(2);
  Prompts.Log.clear();
  Prompts.Answers = {mrNoToAll};
  ASSERT_TRUE(Window->CloseAll(true));
  EXPECT_EQ(TabNames(), std::vector<std::string>{Path("c.pov")});
  EXPECT_EQ(Prompts.Log.size(), 1u);
  EXPECT_EQ(ReadBytes(Path("b.pov")), "");
  // Cancel stops at once.
  Prompts.Answers = {mrCancel};
  EXPECT_FALSE(Window->CloseAll(false));
  EXPECT_EQ(Window->TextEditorManager.Count(), 1);
}

TEST_F(TextEditorFiles, OpenFileAtCursorOffersQuotedIncludeFiles) {
  WriteBytes(Path("colors.inc"), "#declare Red = 1;\n");
  struct Case {
    std::string Text;
    int Column;
    std::string Offered;
  };
  const Case Cases[] = {
      {"#include \"colors.inc\"\n", 13, "colors.inc"},
      {"#include \"notes.txt\"\n", 13, ""},
      {"#include \"\"\n", 10, ""},
      {"sphere { 0, 1 }\n", 2, ""},
  };
  int N = 0;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Text);
    RVLEditorTextFile *File = Open("main" + std::to_string(N++) + ".pov", C.Text);
    File->Editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    File->Editor->setCursorPosition(0, C.Column);
    EXPECT_EQ(Window->FileNameAtCursor(), C.Offered);
  }
  Window->TabControl_Main->setCurrentIndex(0);
  Window->CurrentEditor()->setCursorPosition(0, 13);
  Window->OpenFileAtCursor();
  EXPECT_EQ(Window->CurrentFile()->FileName(), Path("colors.inc"));
}

TEST(TextEditorFileList, UniqueNamesAndRemoval) {
  RVLEditorFileList List;
  List.AddFile("/x/File1");
  List.AddFile("File3");
  EXPECT_EQ(List.UniqueFileName(""), "File2");
  List.AddFile("File2");
  EXPECT_EQ(List.UniqueFileName(""), "File4");
  EXPECT_EQ(List.IndexOf("File2"), 2);
  EXPECT_EQ(List.IndexOf("file2"), -1);
  List.RemoveFile(7);
  List.RemoveFile(0);
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(List.File(-1), nullptr);
  EXPECT_EQ(List.FindFile("File3"), List.File(0));
}

} // namespace
} // namespace EditorTest
} // namespace RVL

namespace RVL {
namespace EditorTest {
namespace {

TEST_F(TextEditorFiles, ExportsHighlightedHtmlAndRtf) {
  Open("scene.pov", "// note <&>\r\nsphere { 0, 1 }\n");
  Prompts.Files = {{Path("scene.htm"), 1}, {Path("scene.rtf"), 1}};
  Window->ExportText(true);
  Window->ExportText(false);
  ASSERT_EQ(Prompts.Requests.size(), 2u);
  EXPECT_EQ(Prompts.Requests[0].FileName, "scene.htm");
  EXPECT_EQ(Prompts.Requests[1].FileName, "scene.rtf");
  const std::string Html = ReadBytes(Path("scene.htm"));
  EXPECT_NE(Html.find("<title>Untitled</title>"), std::string::npos);
  // The comment and the keyword are painted with their own attributes, the text escaped.
  EXPECT_NE(Html.find("// note &lt;&amp;&gt;</span>\n"), std::string::npos) << Html;
  EXPECT_NE(Html.find(">sphere</span>"), std::string::npos) << Html;
  const std::string Rtf = ReadBytes(Path("scene.rtf"));
  EXPECT_EQ(Rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(Rtf.find("// note <&>}\\par\n"), std::string::npos) << Rtf;
  EXPECT_NE(Rtf.find("\\colortbl"), std::string::npos);
}

} // namespace
} // namespace EditorTest
} // namespace RVL

namespace RVL {
namespace {

using EditorTest::TEditorPrompts;

// An editor opened empty takes its place from "Text Editor Window" on its first show; Options
// opens the options dialog on the editor's own set.
TEST(TextEditorWindow, FirstShowReadsTheStoredPlaceAndOptionsOpensTheEditorSet) {
  TEditorPrompts Prompts;
  {
    TRVLRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey("Text Editor Window"));
    Registry.WriteInt("Left", 40);
    Registry.WriteInt("Top", 30);
    Registry.WriteInt("Width", 500);
    Registry.WriteInt("Height", 320);
    Registry.CloseKey();
  }
  TRVLOptionsManager Manager;
  TForm_TextEditor Window(Manager);
  Window.show();
  EXPECT_EQ(Window.geometry(), QRect(40, 30, 500, 320));
  EXPECT_FALSE(Window.isMaximized());

  TRVLCustomOptions *Shown = nullptr;
  QTimer::singleShot(0, [&Shown] {
    for (QWidget *Top : QApplication::topLevelWidgets())
      if (auto *Form = qobject_cast<TRVLOptionsManagerForm *>(Top)) {
        if (!Form->isVisible())
          continue;
        Shown = Form->FocusedOption();
        Form->reject();
      }
  });
  QAction *Options = nullptr;
  for (QAction *Action : Window.findChildren<QAction *>())
    if (Action->text() == QStringLiteral("Options"))
      Options = Action;
  ASSERT_NE(Options, nullptr);
  Options->trigger();
  EXPECT_EQ(Shown, Manager.TextEditorOptions());
}

} // namespace
} // namespace RVL
