// The script editor's saves write the file it opened: a file another program or user saved
// since it was opened, or last saved, is replaced only once the user says so.

#include "Tavrel_Text_Editor/tests/RVLTextEditorTestSupport.h"

#include <QTest>

#include <fstream>

namespace RVL {
namespace EditorTest {
namespace {

using TextEditorSaving = EditorFixture;

// Where the file changed on disk since it was opened (another program saved it, or another file
// took its name), Save asks; No writes nothing and the text stays modified, Yes saves. Saved
// since and unchanged: no question.
TEST_F(TextEditorSaving, ASaveOfAScriptChangedOnDiskSinceItWasOpenedAsksFirst) {
  struct TCase {
    const char *Name;
    std::function<void(const std::string &File)> Meanwhile;
  };
  const TCase Cases[] = {
      {"saved by another program", [](const std::string &File) { WriteBytes(File, "theirs\n"); }},
      {"another file renamed over it",
       [](const std::string &File) {
         WriteBytes(File + ".new", "theirs\n");
         ASSERT_EQ(::rename((File + ".new").c_str(), File.c_str()), 0);
       }},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string File = Path("x.pov");
    RVLEditorTextFile *Opened = Open("x.pov", "mine\n");
    ASSERT_NE(Opened, nullptr);
    Settle();
    Case.Meanwhile(File);
    QTest::keyClick(Opened->Editor, Qt::Key_Z);
    const std::string Question =
        "File Changed|x.pov was changed on disk since you opened it. Replace it?";
    Prompts.Log.clear();
    Prompts.Answers = {mrNo};
    Window->Save();
    EXPECT_EQ(Prompts.Log, std::vector<std::string>{Question});
    EXPECT_EQ(ReadBytes(File), "theirs\n");
    EXPECT_TRUE(Opened->Editor->isModified());

    Prompts.Log.clear();
    Prompts.Answers = {mrYes};
    Window->Save();
    EXPECT_EQ(Prompts.Log, std::vector<std::string>{Question});
    EXPECT_EQ(ReadBytes(File), "zmine\n");
    EXPECT_FALSE(Opened->Editor->isModified());

    // Saved by this editor since: no question.
    Prompts.Log.clear();
    QTest::keyClick(Opened->Editor, Qt::Key_Y);
    Window->Save();
    EXPECT_TRUE(Prompts.Log.empty());
    EXPECT_EQ(ReadBytes(File), "zymine\n");
    EXPECT_TRUE(Window->CloseAll(false));
  }
}

} // namespace
} // namespace EditorTest
} // namespace RVL
