// Files past what the editor shows as it is (a very long line, a very large file) open read-only,
// without colours and cut short, with a message saying why; their import reads the file itself.
// The bounds are lowered so that a few kilobytes stand for hundreds of megabytes.

#include "Tavrel_Text_Editor/tests/RVLTextEditorTestSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLSession.h"
#include "Tavrel_Parser/Form_ParserProgress.h"
#include "Tavrel_Text_Editor/RVLTextEditorHost.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace RVL {
namespace EditorTest {
namespace {

using TextEditorLimits = EditorFixture;

std::string LimitsRepeat(const std::string &Piece, int Count) {
  std::string Text;
  for (int I = 0; I < Count; ++I)
    Text += Piece;
  return Text;
}

// The test bounds: lines up to 1 KB, files up to 8 KB, colours up to 1.5 KB.
RVLEditorLimits LimitsForTests() {
  RVLEditorLimits Limits;
  Limits.LongestLine = 1000;
  Limits.LargestFile = 8000;
  Limits.ColouredFile = 1500;
  return Limits;
}

const char *const LimitsCutTail =
    ".\n\nThe file is opened read-only and without colours. Replace Current Scene and Merge With "
    "Current Scene import the whole file as it is on the disk.";

// What each file shows, whether it is editable and coloured, and what the user is told.
TEST_F(TextEditorLimits, FilesPastTheBoundsOpenCutReadOnlyAndPlainWithAMessage) {
  struct Case {
    const char *Name;
    std::string Bytes;
    std::string Shown;
    bool ReadOnly;
    bool Coloured;
    // The message after "Information|" with the file's path for %, or "" for none.
    std::string Message;
  };
  const std::string Comment = "// " + std::string(4997, 'x');
  const std::string Euro = "\xE2\x82\xAC";
  const Case Cases[] = {
      {"normal.pov", "sphere { 0, 1 }\n// note\n", "sphere { 0, 1 }\n// note\n", false, true, ""},
      // At the bound exactly: still whole.
      {"at-bound.pov", std::string(1000, 'a') + "\nb\n", std::string(1000, 'a') + "\nb\n", false,
       true, ""},
      // Past the colours' bound only: editable, no colours, nothing said.
      {"large-plain.pov", LimitsRepeat("sphere{0,1}\n", 150), LimitsRepeat("sphere{0,1}\n", 150),
       false, false, ""},
      {"long-line.pov", Comment + "\r\nsphere { 0, 1 }\r\n",
       Comment.substr(0, 1000) + "\r\nsphere { 0, 1 }\r\n", true, false,
       "Line 1 of % is 5 KB long, and the editor shows lines up to 1 KB: longer lines are cut to "
       "their first 1 KB" +
           std::string(LimitsCutTail)},
      // A cut inside a character of UTF-8 keeps the character out, and the text stays UTF-8.
      {"long-utf8.pov", "a\n" + std::string(999, 'b') + Euro + "c\n" + LimitsRepeat("d", 1200),
       "a\n" + std::string(999, 'b') + "\n" + std::string(1000, 'd'), true, false,
       "Line 2 of % is 1 KB long (and 1 more line is over 1 KB), and the editor shows lines up "
       "to 1 KB: longer lines are cut to their first 1 KB" +
           std::string(LimitsCutTail)},
      {"large.pov", LimitsRepeat("sphere{0,1}\n", 800), LimitsRepeat("sphere{0,1}\n", 666), true,
       false,
       "% is 9.6 KB in size, and the editor shows files up to 8 KB: only its first 8 KB are shown" +
           std::string(LimitsCutTail)},
  };
  Window->Limits = LimitsForTests();
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Prompts.Log.clear();
    RVLEditorTextFile *File = Open(C.Name, C.Bytes);
    ASSERT_NE(File, nullptr);
    Settle();
    EXPECT_EQ(RVLEditorBytes(*File->Editor), C.Shown);
    EXPECT_EQ(File->Editor->isReadOnly(), C.ReadOnly);
    EXPECT_EQ(File->Editor->lexer() != nullptr, C.Coloured);
    EXPECT_EQ(File->Highlighter == Highlighters.PovHighlighter(), C.Coloured);
    EXPECT_EQ(File->ReadFromDisk(), C.ReadOnly);
    std::string Message = C.Message;
    if (const std::size_t At = Message.find('%'); At != std::string::npos)
      Message.replace(At, 1, Path(C.Name));
    EXPECT_EQ(Prompts.Log, Message.empty() ? std::vector<std::string>()
                                           : std::vector<std::string>{"Information|" + Message});
    if (!C.ReadOnly) {
      // Typed into: editable as any file.
      File->Editor->setCursorPosition(0, 0);
      QTest::keyClick(File->Editor, Qt::Key_Z);
      EXPECT_EQ(RVLEditorBytes(*File->Editor), "z" + C.Bytes);
    }
  }
}

// A file shown cut stays read-only and is never written from the editor: its text is not the
// file's.
TEST_F(TextEditorLimits, AFileShownCutStaysReadOnlyAndIsNotSaved) {
  Window->Limits = LimitsForTests();
  const std::string Bytes = std::string(3000, 'x') + "\n";
  RVLEditorTextFile *File = Open("cut.pov", Bytes);
  ASSERT_NE(File, nullptr);
  Settle();
  Prompts.Log.clear();
  Window->ToggleReadOnly();
  EXPECT_TRUE(File->Editor->isReadOnly());
  Prompts.Files.push_back({Path("copy.pov"), 1});
  Window->SaveAs();
  // Refused before a name is asked for.
  EXPECT_TRUE(Prompts.Requests.empty());
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("copy.pov"))));
  EXPECT_EQ(ReadBytes(Path("cut.pov")), Bytes);
  EXPECT_EQ(
      Prompts.Log,
      (std::vector<std::string>{
          "Information|The editor shows " + Path("cut.pov") + " cut short: it stays read-only.",
          "Information|The editor shows " + Path("cut.pov") + " cut short: it cannot save it."}));
}

// The main window as far as a merge needs it: the scene it would merge into, and what it got.
class TLimitsMergeHost : public TRVLTextEditorHost {
public:
  bool QuerySaveChanges() override { return true; }
  std::unique_ptr<PSession> NewImportSession() override { return std::make_unique<PSession>(); }
  bool InstallImportedSession(std::unique_ptr<PSession>) override { return false; }
  PScene *Scene() override { return Document->Scene(); }
  void SetSceneLoading(bool) override {}
  void CheckRenderCameraChange() override {}
  bool PerspectiveViewAspectRatio(float &) override { return false; }
  void SetPerspectiveViewCamera(float) override {}
  void SetViewerLeftHanded(bool) override {}
  void SetModified() override {}
  void SetFileName(const std::string &) override {}
  void InvalidateViews() override {}
  void ReloadObjectDialogs() override {}
  void MergeImportedScene(PScene *Imported) override { Merged.push_back(Imported->ChildCount()); }
  // Held apart: a session's teardown may throw, a host's may not.
  std::unique_ptr<PSession> Document = std::make_unique<PSession>();
  // The number of objects of each merged scene.
  std::vector<int> Merged;
};

// Merge With Current Scene on a tab shown cut imports the whole file from the disk: every object
// of the long line and of the part past the shown size reaches the scene.
TEST_F(TextEditorLimits, ImportOfAFileShownCutReadsTheWholeFile) {
  struct Case {
    const char *Name;
    std::string Bytes;
    int Objects;
  };
  const Case Cases[] = {
      {"one-line.pov", LimitsRepeat("sphere{0,1} ", 400) + "\n", 400},
      {"many-lines.pov", LimitsRepeat("sphere{0,1}\n", 800), 800},
  };
  // What the program registers at start-up for the scene and its objects.
  Support::RegisterKernelFactories();
  Window->Limits = LimitsForTests();
  TLimitsMergeHost Host;
  Window->Host = &Host;
  // Presses the progress window's "Ok" once the run has ended.
  QTimer Closer;
  QObject::connect(&Closer, &QTimer::timeout, [this] {
    for (TForm_ParserProgress *P : Window->findChildren<TForm_ParserProgress *>())
      if (P->isVisible() && P->BitBtn1->text() == "Ok")
        P->BitBtn1->click();
  });
  Closer.start(5);
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    RVLEditorTextFile *File = Open(C.Name, C.Bytes);
    ASSERT_NE(File, nullptr);
    ASSERT_TRUE(File->ShownCut);
    Host.Merged.clear();
    Window->MergeWithCurrentScene();
    std::string Messages;
    for (int I = 0; I < Window->ListBox_MessageView->count(); ++I)
      Messages += Window->ListBox_MessageView->item(I)->text().toStdString() + "\n";
    EXPECT_EQ(Messages, "");
    EXPECT_EQ(Host.Merged, std::vector<int>{C.Objects});
  }
  Window->Host = nullptr;
}

} // namespace
} // namespace EditorTest
} // namespace RVL
