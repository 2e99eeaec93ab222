#include "Tavrel_Text_Editor/tests/RVLTextEditorTestSupport.h"

#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorGotoLineNumberForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearchDialogForm.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

namespace RVL {
namespace EditorTest {
namespace {

using TextEditorSearch = EditorFixture;

TEST_F(TextEditorSearch, FindNextSearchesOnFromTheCaretWithoutWrapping) {
  RVLEditorTextFile *File = Open("a.pov", "box sphere\nsphere box\n");
  // A history kept from an earlier use: Find Next works before any Find, ignoring case.
  Manager.TextEditorOptions()->SearchOptions()->AddSearchString("SPHERE");
  ASSERT_TRUE(Window->CanFindNext());
  Window->FindNext();
  EXPECT_EQ(File->Editor->selectedText(), "sphere");
  int Line, Index;
  File->Editor->getCursorPosition(&Line, &Index);
  EXPECT_EQ(Line, 0);
  Window->FindNext();
  File->Editor->getCursorPosition(&Line, &Index);
  EXPECT_EQ(Line, 1);
  EXPECT_TRUE(Prompts.Log.empty());
  // At the end: the message each time, nothing wraps.
  for (int I = 0; I < 2; ++I) {
    Window->FindNext();
    ASSERT_EQ(Prompts.Log.size(), static_cast<std::size_t>(I + 1));
    EXPECT_EQ(Prompts.Log.back(), "Information|Search string 'SPHERE' not found.");
  }
  // Find Next drops the scope flags and adds the prompt flag.
  EXPECT_EQ(Window->SearchOptions() & (ssoEntireScope | ssoSelectedOnly), 0);
  EXPECT_NE(Window->SearchOptions() & ssoPrompt, 0);
}

TEST_F(TextEditorSearch, FindWithSelectedOnlyAndNoSelectionSearchesNothing) {
  RVLEditorTextFile *File = Open("a.pov", "box sphere\n");
  File->Editor->setCursorPosition(0, 2);
  Window->OnExecForm = [](QDialog *Form) {
    Form->findChild<QComboBox *>(QStringLiteral("ComboBox_SearchFor"))
        ->setEditText(QStringLiteral("sphere"));
    Form->findChild<QRadioButton *>(QStringLiteral("RadioButton_SelectedText"))->setChecked(true);
    Form->done(mrOk);
    return mrOk;
  };
  Window->Find();
  ASSERT_EQ(Prompts.Log.size(), 1u);
  EXPECT_EQ(Prompts.Log[0], "Information|Tried to search selected text but no text is selected");
  int Line, Index;
  File->Editor->getCursorPosition(&Line, &Index);
  EXPECT_EQ(Index, 2);
}

TEST_F(TextEditorSearch, BookmarksKeepLineAndColumnAndToggleOnlyOnTheirLine) {
  RVLEditorTextFile *File = Open("a.pov", "zero\none\ntwo\nthree\n");
  File->Editor->setCursorPosition(1, 2);
  Window->ToggleBookmark(3);
  EXPECT_EQ(Window->BookmarkLine(3), 1);
  // On another line nothing changes.
  File->Editor->setCursorPosition(2, 0);
  Window->ToggleBookmark(3);
  EXPECT_EQ(Window->BookmarkLine(3), 1);
  // An inserted line moves the mark with its text.
  File->Editor->setCursorPosition(0, 0);
  QTest::keyClick(File->Editor, Qt::Key_Return);
  EXPECT_EQ(Window->BookmarkLine(3), 2);
  Window->GotoBookmark(3);
  int Line, Index;
  File->Editor->getCursorPosition(&Line, &Index);
  EXPECT_EQ(Line, 2);
  EXPECT_EQ(Index, 2);
  Window->ToggleBookmark(3);
  EXPECT_FALSE(Window->BookmarkSet(3));
  // Other bookmarks are apart.
  EXPECT_FALSE(Window->BookmarkSet(0));
}

TEST_F(TextEditorSearch, GotoLineTabCyclingAndTheDeleteKey) {
  std::string Ten;
  for (int I = 1; I <= 10; ++I)
    Ten += "line " + std::to_string(I) + "\n";
  RVLEditorTextFile *File = Open("a.pov", Ten);
  File->Editor->setCursorPosition(7, 3);
  Window->GotoLine(1);
  int Line, Index;
  File->Editor->getCursorPosition(&Line, &Index);
  EXPECT_EQ(Line, 0);
  EXPECT_EQ(Index, 0);
  EXPECT_EQ(File->Editor->firstVisibleLine(), 0);

  // One tab: Ctrl+Tab does nothing; on the third of three it selects the first.
  Window->Forward();
  EXPECT_EQ(Window->TabControl_Main->currentIndex(), 0);
  Open("b.pov", "b");
  Open("c.pov", "c");
  EXPECT_EQ(Window->TabControl_Main->currentIndex(), 2);
  Window->show();
  QApplication::setActiveWindow(Window.get());
  QTest::keyClick(Window->CurrentEditor(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Window->TabControl_Main->currentIndex(), 0);
  QTest::keyClick(Window->CurrentEditor(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Window->TabControl_Main->currentIndex(), 2);

  // Del without a selection deletes right of the caret once; with one the action removes it.
  Window->CurrentEditor()->setCursorPosition(0, 0);
  RVLEditorTextFile *C = Window->CurrentFile();
  WriteBytes(Path("d.pov"), "abcdef");
  Window->OpenFile(Path("d.pov"), true);
  C = Window->CurrentFile();
  C->Editor->setCursorPosition(0, 1);
  QTest::keyClick(C->Editor, Qt::Key_Delete);
  EXPECT_EQ(C->EditorText(), "acdef");
  C->Editor->setSelection(0, 1, 0, 3);
  Window->CurrentEditorStatusChange(scAll);
  ASSERT_TRUE(Window->Action_Delete->isEnabled());
  QTest::keyClick(C->Editor, Qt::Key_Delete);
  EXPECT_EQ(C->EditorText(), "aef");
  Window->hide();
}

// Each editing key acts once: through the window's action, not again in the editor.
TEST_F(TextEditorSearch, EditingKeysActOnce) {
  RVLEditorTextFile *File = Open("a.pov", "");
  Window->show();
  QApplication::setActiveWindow(Window.get());
  File->Editor->setFocus();
  QTest::keyClicks(File->Editor, "ab");
  File->Editor->selectAll();
  Window->CurrentEditorStatusChange(scAll);
  QTest::keyClick(File->Editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "ab");
  File->Editor->setCursorPosition(0, 2);
  Window->CurrentEditorStatusChange(scAll);
  QTest::keyClick(File->Editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(File->EditorText(), "abab");
  QTest::keyClick(File->Editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(File->EditorText(), "ab");
  Window->hide();
}

// The colour of a line near the right edge of the editor, far beyond its characters.
QColor LineEndColour(QsciScintilla &Editor, int Line) {
  const QImage Picture = Editor.viewport()->grab().toImage();
  const long Position = Editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                             static_cast<unsigned long>(Line));
  const long Top = Editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, Position);
  const long Height =
      Editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(Line));
  const int Y = static_cast<int>(Top + Height / 2) * Picture.height() / Editor.viewport()->height();
  // A line scrolled out of sight has no colour (invalid).
  return Y >= 0 && Y < Picture.height() ? Picture.pixelColor(Picture.width() - 3, Y) : QColor();
}

TEST_F(TextEditorSearch, MessagesReadAsSpecifiedAndJumpToTheirPlace) {
  RVLEditorTextFile *Main = Open("main.pov", "one\ntwo\nthree\n");
  WriteBytes(Path("inc.inc"), "a\nb\n");
  struct Case {
    int Kind; // 0 error, 1 warning, 2 debug
    int Line;
    const char *Text;
    std::string File;
    std::string Shown;
    int EntryLine;
  };
  const std::string M = Path("main.pov"), I = Path("inc.inc");
  const Case Cases[] = {
      {0, 2, "Bad token", M, "[Error: " + M + " Line: 3] Bad token", 3},
      {0, -1, "Parser Canceled by User", "", "[Error] Parser Canceled by User", 0},
      {1, -1, "No camera", I, "[Warning: " + I + "] No camera", -1},
      {1, 0, "Odd", M, "[Warning: " + M + " Line: 1] Odd", 1},
      {2, 1, "x = 2", I, "[Debug: " + I + " Line: 2] x = 2", 2},
      {0, 0, "At the start", M, "[Error: " + M + " Line: 1] At the start", 1},
  };
  for (const Case &C : Cases) {
    const char *F = C.File.empty() ? nullptr : C.File.c_str();
    if (C.Kind == 0)
      Window->LogParserError(C.Line, C.Text, F);
    else if (C.Kind == 1)
      Window->LogParserWarning(C.Line, C.Text, F);
    else
      Window->LogParserDebug(C.Line, C.Text, F);
  }
  ASSERT_EQ(Window->ListBox_MessageView->count(), 6);
  for (int K = 0; K < 6; ++K) {
    SCOPED_TRACE(K);
    EXPECT_EQ(Window->ListBox_MessageView->item(K)->text().toStdString(), Cases[K].Shown);
    EXPECT_EQ(Window->ErrorLog().Entries[static_cast<std::size_t>(K)].Line, Cases[K].EntryLine);
  }
  // A message in a file that is not open opens it and adds it to the recent files; one
  // without a line moves no caret.
  Window->ListBox_MessageView->setCurrentRow(2);
  Window->GotoMessage();
  EXPECT_EQ(Window->CurrentFile()->FileName(), I);
  EXPECT_EQ(Window->HighlightedLine(), -1);
  // An error at line 0 puts the caret on the first line, painted yellow until the first change.
  Window->ListBox_MessageView->setCurrentRow(0);
  Window->GotoMessage();
  EXPECT_EQ(Window->CurrentFile(), Main);
  int Line, Index;
  Main->Editor->getCursorPosition(&Line, &Index);
  EXPECT_EQ(Line, 2);
  EXPECT_EQ(Window->HighlightedLine(), 2);
  // The yellow spans the editor's whole width, not only the line's characters.
  Window->show();
  QCoreApplication::processEvents();
  Main->Editor->setFirstVisibleLine(0);
  EXPECT_EQ(LineEndColour(*Main->Editor, 2), QColor(255, 255, 0));
  const QColor Plain = LineEndColour(*Main->Editor, 1);
  EXPECT_TRUE(Plain.isValid());
  EXPECT_NE(Plain, QColor(255, 255, 0));
  QTest::keyClicks(Main->Editor, "x");
  EXPECT_EQ(Window->HighlightedLine(), -1);
  Main->Editor->setFirstVisibleLine(0);
  EXPECT_EQ(LineEndColour(*Main->Editor, 2), Plain);
  Window->hide();
  EXPECT_EQ(Window->SelectedMessage(), nullptr);
  Window->ListBox_MessageView->setCurrentRow(5);
  Window->GotoMessage();
  Main->Editor->getCursorPosition(&Line, &Index);
  EXPECT_EQ(Line, 0);
  // Saving writes the lines; clearing empties list and log.
  Prompts.Files = {{Path("messages.txt"), 1}};
  Window->SaveMessages();
  std::string Expected;
  for (const Case &C : Cases)
    Expected += C.Shown + "\n";
  EXPECT_EQ(ReadBytes(Path("messages.txt")), Expected);
  Window->ClearMessages();
  EXPECT_EQ(Window->ListBox_MessageView->count(), 0);
  EXPECT_EQ(Window->ErrorLog().Count(), 0);
  EXPECT_EQ(Window->HighlightedLine(), -1);
}

} // namespace
} // namespace EditorTest
} // namespace RVL
