/*
 * Tests the editor's find, replace, confirm and go-to-line forms, then the search function that
 * works on the document. The forms are never shown: a test finds their controls by object name,
 * types or clicks, and compares the modal result and the stored options with what it expects. The
 * search tests call RVLSearchReplace directly on an editor and check its count, the selection and
 * the text. Each test makes its own options and editor, so no state passes between them.
 */
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorGotoLineNumberForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorPromptReplaceForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorReplaceDialogForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearch.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearchDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace RVL;

namespace {

// Returns an empty string when the action does not fail. A find on that gives npos, so the
// callers' EXPECT_NE reports a missing failure. Other exceptions pass through.
std::string FailureText(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const EAssertionFailed &Failure) {
    return Failure.Message();
  }
  return std::string();
}

// Matches both name and type, so a control of the right name but another class counts as missing
// too.
template <class T> T *Child(QWidget *Form, const char *Name) {
  T *Found = Form->findChild<T *>(QString::fromLatin1(Name));
  EXPECT_NE(nullptr, Found) << Name;
  return Found;
}

} // namespace

// The first form is cancelled and the second confirmed over the same Options, so the second also
// shows that Cancel left the stored choices as they were.
TEST(SearchDialogForm, StartsFromTheOptionsAndStoresThemOnOk) {
  TRVLTextEditorOptions Options;
  TRVLTextEditorSearchOptions &Search = *Options.SearchOptions();
  Search.AddSearchString("older");
  Search.AddSearchString("newer");
  Search.SetSelectedOnly(true);
  Search.SetBackwards(true);
  Search.SetFromCursor(false);
  Search.SetMatchCase(true);
  QsciScintilla Edit;
  Edit.setText("one\ntwo\nthree");
  // The file name in the message is the Unit text the find form hands to its base constructor.
  EXPECT_NE(
      std::string::npos,
      FailureText([&] {
        TRVLTextEditorSearchDialogForm Form(nullptr, nullptr, Options);
      }).find("Precondition Check Failed: 'Edit != NULL'. File: RVLTextEditorSearchDialogForm"));
  {
    // No selection: global scope even with selected-only stored; the button waits for text.
    TRVLTextEditorSearchDialogForm Form(nullptr, &Edit, Options);
    EXPECT_EQ(QStringLiteral("Find Text"), Form.windowTitle());
    auto *Combo = Child<QComboBox>(&Form, "ComboBox_SearchFor");
    auto *Button = Child<QPushButton>(&Form, "BitBtn_Search");
    EXPECT_EQ(2, Combo->count());
    // The history lists the latest string first, though "newer" was added last.
    EXPECT_EQ(QStringLiteral("newer"), Combo->itemText(0));
    // The list is filled but the edit field stays empty, as FillChoices clears what the first
    // added entry put there.
    EXPECT_TRUE(Combo->currentText().isEmpty());
    EXPECT_FALSE(Button->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(&Form, "RadioButton_Global")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(&Form, "RadioButton_Backward")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(&Form, "RadioButton_EntireScope")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&Form, "CheckBox_CaseSensitive")->isChecked());
    // Typing into the line edit sends the same change signal as a user would, which is what
    // switches the button.
    QTest::keyClicks(Combo->lineEdit(), "x");
    EXPECT_TRUE(Button->isEnabled());
    QTest::keyClick(Combo->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(Button->isEnabled());
    // Selected-only is absent although it is stored as true, because without a selection the form
    // fell back to Global.
    EXPECT_EQ(ssoMatchCase | ssoBackwards | ssoEntireScope, Form.GetSearchOptions());
    // Cancel stores nothing.
    QTest::keyClicks(Combo->lineEdit(), "lost");
    // Ends in done(mrCancel), where FormClose returns before storing, so "lost" does not become a
    // third entry.
    Form.reject();
    EXPECT_EQ(2, Search.SearchListCount());
  }
  // A selection of several lines becomes the search text; selected text is preselected.
  Edit.setSelection(0, 1, 1, 2);
  TRVLTextEditorSearchDialogForm Form(nullptr, &Edit, Options);
  auto *Combo = Child<QComboBox>(&Form, "ComboBox_SearchFor");
  EXPECT_EQ(QStringLiteral("ne\ntw"), Combo->currentText());
  // The stored selected-only choice survived the cancelled form and applies now that there is a
  // selection.
  EXPECT_TRUE(Child<QRadioButton>(&Form, "RadioButton_SelectedText")->isChecked());
  EXPECT_EQ(ssoMatchCase | ssoBackwards | ssoEntireScope | ssoSelectedOnly,
            Form.GetSearchOptions());
  Child<QCheckBox>(&Form, "CheckBox_RegularExpressions")->setChecked(true);
  Child<QRadioButton>(&Form, "RadioButton_FromCursor")->setChecked(true);
  Combo->setEditText("older");
  Child<QPushButton>(&Form, "BitBtn_Search")->click();
  EXPECT_EQ(mrOk, Form.result());
  EXPECT_TRUE(Search.RegularExpressions());
  EXPECT_TRUE(Search.FromCursor());
  EXPECT_TRUE(Search.SelectedOnly());
  EXPECT_EQ("older", Search.SearchString());
  // Searching again for "older" makes it the latest string without adding a second copy, so the
  // count stays at 2.
  EXPECT_EQ(2, Search.SearchListCount());
}

// Both buttons must store the same things and differ only in the modal result, so the whole test
// runs once for each.
TEST(ReplaceDialogForm, ReplaceAndReplaceAllStoreBothHistories) {
  for (int Result : {int(mrOk), int(mrAll)}) {
    SCOPED_TRACE(Result);
    TRVLTextEditorOptions Options;
    TRVLTextEditorReplaceOptions &Replace = *Options.ReplaceOptions();
    Replace.AddReplaceString("with");
    // Starts as false so that checking the box below makes a change the test can see in the stored
    // options.
    Replace.SetPromptOnReplace(false);
    QsciScintilla Edit;
    Edit.setText("alpha beta");
    Edit.setSelection(0, 0, 0, 5);
    TRVLTextEditorReplaceDialogForm Form(nullptr, &Edit, Options);
    EXPECT_EQ(QStringLiteral("Replace Text"), Form.windowTitle());
    auto *With = Child<QComboBox>(&Form, "ComboBox_ReplaceWith");
    EXPECT_EQ(1, With->count());
    // The earlier replacement "with" is offered in the list but not filled in.
    EXPECT_TRUE(With->currentText().isEmpty());
    EXPECT_EQ(QStringLiteral("alpha"), Form.GetSearchFor());
    auto *ReplaceButton = Child<QPushButton>(&Form, "BitBtn_Replace");
    auto *AllButton = Child<QPushButton>(&Form, "BitBtn_ReplaceAll");
    EXPECT_TRUE(ReplaceButton->isEnabled());
    EXPECT_TRUE(AllButton->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(&Form, "CheckBox_Prompt")->isChecked());
    Child<QCheckBox>(&Form, "CheckBox_Prompt")->setChecked(true);
    // The mask leaves out bits this check does not care about. The result shows the prompt bit set
    // and the entire-scope bit clear, so new options search from the cursor.
    EXPECT_EQ(ssoPrompt, Form.GetSearchOptions() & (ssoPrompt | ssoEntireScope));
    With->setEditText("gamma");
    (Result == mrOk ? ReplaceButton : AllButton)->click();
    EXPECT_EQ(Result, Form.result());
    EXPECT_EQ("alpha", Replace.SearchString());
    EXPECT_EQ("gamma", Replace.ReplaceString());
    // "with" from the start plus "gamma" from this form.
    EXPECT_EQ(2, Replace.ReplaceListCount());
    EXPECT_TRUE(Replace.PromptOnReplace());
    // The replace form keeps its search text in the replace options; the find form's history stays
    // empty.
    EXPECT_EQ(0, Options.SearchOptions()->SearchListCount());
  }
}

TEST(PromptReplaceForm, AsksWithTheQuestionIconAndFourAnswers) {
  TRVLTextEditorPromptReplaceForm Form(nullptr);
  EXPECT_EQ(QStringLiteral("Confirm"), Form.windowTitle());
  EXPECT_EQ(QStringLiteral("Replace this occurrence?"), Form.Label_Question->text());
  EXPECT_FALSE(Form.Image1->pixmap().isNull());
  // Pairs each button's object name with the modal result it must give.
  const std::vector<std::pair<const char *, int>> Buttons = {
      {"BitBtn1", mrNo}, {"BitBtn2", mrYes}, {"BitBtn3", mrAll}, {"BitBtn4", mrCancel}};
  // One form serves all four clicks, since closing it only sets the result anew and does not
  // destroy it.
  for (const auto &[Name, Result] : Buttons) {
    Child<QPushButton>(&Form, Name)->click();
    EXPECT_EQ(Result, Form.result()) << Name;
  }
  EXPECT_TRUE(Child<QPushButton>(&Form, "BitBtn2")->isDefault());
  Form.reject();
  EXPECT_EQ(mrCancel, Form.result());
}

// A line is valid from 1 up to the number of lines the editor had when the form was made, here 5.
TEST(GotoLineNumberForm, AcceptsOnlyLinesOfTheEditor) {
  TRVLTextEditorGoToLineOptions Lines;
  Lines.AddLine(4);
  QsciScintilla Edit;
  Edit.setText("1\n2\n3\n4\n5");
  EXPECT_NE(std::string::npos, FailureText([&] {
                                 TRVLTextEditorGotoLineNumberForm Form(nullptr, nullptr, Lines);
                               }).find("'Edit != NULL'. File: RVLTextEditorGotoLineNumberForm"));
  TRVLTextEditorGotoLineNumberForm Form(nullptr, &Edit, Lines);
  Edit.append("\n6"); // the count is the one when the form was made
  auto *Combo = Child<QComboBox>(&Form, "ComboBox_LineNumber");
  auto *Ok = Child<QPushButton>(&Form, "BitBtn1");
  EXPECT_EQ(1, Combo->count());
  // -1 stands for no valid line, both before any input and after a bad one.
  EXPECT_EQ(-1, Form.LineNumber);
  // In turn: below the first line, negative, past the five counted lines although the editor has
  // six by now, a number with a trailing letter, and empty.
  for (const char *Text : {"0", "-2", "6", "12a", ""}) {
    Combo->setEditText(QString::fromLatin1(Text));
    EXPECT_FALSE(Ok->isEnabled()) << Text;
    EXPECT_EQ(-1, Form.LineNumber) << Text;
  }
  Combo->setEditText("5");
  EXPECT_TRUE(Ok->isEnabled());
  // The last counted line is still accepted, so the upper limit is inclusive.
  EXPECT_EQ(5, Form.LineNumber);
  Ok->click();
  EXPECT_EQ(mrOk, Form.result());
  EXPECT_EQ("5", Lines.Line());
  EXPECT_EQ(2, Lines.LineCount());
}

// ---- The search over the document

namespace {

// One search: the text and selection before it, the call's arguments, then the expected return
// value and selection. A miss expects 0 and the old selection.
struct TSearchCase {
  const char *Name;
  const char *Text;
  int Anchor, Caret; // the selection before, as byte positions
  const char *Search;
  TSynSearchOptions Options;
  bool Regex;
  int Found;
  int SelStart, SelEnd; // after
};

} // namespace

TEST(DocumentSearch, FindsWithinScopeInDirectionWithoutWrapping) {
  // "box Box box" has matches at 0 to 3, 4 to 7 and 8 to 11. From caret 1 the next one ignoring
  // case is at 4, and with case it is at 8. From caret 9 there is none ahead, so the selection
  // stays 9 to 9, while entire scope starts over and finds 0. In "box x box x box" the selection 4
  // to 11 contains only the match at 6.
  const std::vector<TSearchCase> Cases = {
      {"forward from the caret", "box Box box", 1, 1, "box", 0, false, 1, 4, 7},
      {"match case", "box Box box", 1, 1, "box", ssoMatchCase, false, 1, 8, 11},
      {"no wrap-around", "box Box box", 9, 9, "box", ssoMatchCase, false, 0, 9, 9},
      {"entire scope", "box Box box", 9, 9, "box", ssoEntireScope, false, 1, 0, 3},
      {"backwards", "box Box box", 8, 8, "box", ssoBackwards, false, 1, 4, 7},
      {"backwards whole word", "boxes box", 9, 9, "box", ssoBackwards | ssoWholeWord, false, 1, 6,
       9},
      {"whole word", "boxes box", 0, 0, "box", ssoWholeWord, false, 1, 6, 9},
      {"selected only", "box x box x box", 4, 11, "box", ssoSelectedOnly, false, 1, 6, 9},
      {"selected only, nothing inside", "box x box", 3, 6, "box", ssoSelectedOnly, false, 0, 3, 6},
      {"regular expression", "a1 b22 c333", 0, 0, "[a-z]\\d{2,}", 0, true, 1, 3, 6},
      {"regular expression backwards", "a1 b22 c333", 11, 11, "[a-z]\\d+", ssoBackwards, true, 1, 7,
       11},
      {"pattern text searched plainly", "a.c abc", 0, 0, "a.c", ssoWholeWord, false, 1, 0, 3},
      {"across lines", "one\ntwo", 0, 0, "e\nt", 0, false, 1, 2, 5},
  };
  for (const TSearchCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QsciScintilla Edit;
    Edit.setText(QString::fromLatin1(Case.Text));
    // Set by byte position rather than by line and index; the texts are plain ASCII, so bytes and
    // characters agree.
    Edit.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(Case.Anchor),
                       static_cast<long>(Case.Caret));
    // The replacement is empty and no case sets a replace bit, so this only moves the selection.
    EXPECT_EQ(Case.Found, RVLSearchReplace(Edit, QString::fromLatin1(Case.Search), QString(),
                                           Case.Options, Case.Regex));
    EXPECT_EQ(Case.SelStart, Edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    EXPECT_EQ(Case.SelEnd, Edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
  }
}

TEST(DocumentSearch, ReplacesOneAllOrAsksAndReportsBadPatterns) {
  QsciScintilla Edit;
  Edit.setText("red green red blue red");
  // Without ssoReplaceAll one match is replaced, the first after the caret at the start of the
  // text.
  EXPECT_EQ(1, RVLSearchReplace(Edit, "red", "RED", ssoReplace | ssoMatchCase, false));
  EXPECT_EQ(QStringLiteral("RED green red blue red"), Edit.text());
  // Match case keeps the "RED" just written from matching, which leaves the two remaining "red".
  EXPECT_EQ(2, RVLSearchReplace(Edit, "red", "x", ssoReplaceAll | ssoMatchCase, false));
  EXPECT_EQ(QStringLiteral("RED green x blue x"), Edit.text());
  Edit.setText("v1 v22 v333");
  // \1 in the replacement stands for the digits caught by the group, so "v22" becomes "<22>".
  // Entire scope makes the result independent of where the caret is.
  EXPECT_EQ(3, RVLSearchReplace(Edit, "v(\\d+)", "<\\1>", ssoReplaceAll | ssoEntireScope, true));
  EXPECT_EQ(QStringLiteral("<1> <22> <333>"), Edit.text());
  // Asked: no, yes, then all the rest.
  Edit.setText("a a a a");
  // Holds the scripted answers and how many were used; it reaches the callback through the context
  // pointer.
  struct TAnswers {
    std::vector<int> Answers;
    int Asked = 0;
  } Answers{{mrNo, mrYes, mrAll}};
  const int Count = RVLSearchReplace(
      Edit, "a", "b", ssoReplaceAll | ssoPrompt | ssoEntireScope, false, nullptr,
      [](void *Context, const QString &) {
        auto &State = *static_cast<TAnswers *>(Context);
        // There are just three answers for four matches, so the search must stop asking after
        // mrAll.
        return State.Answers[static_cast<std::size_t>(State.Asked++)];
      },
      &Answers);
  // The first "a" is refused and not counted; the second is replaced by yes, and the third and
  // fourth by all.
  EXPECT_EQ(3, Count);
  EXPECT_EQ(3, Answers.Asked);
  EXPECT_EQ(QStringLiteral("a b b b"), Edit.text());
  QString Error;
  // A pattern that does not compile gives -1, distinct from the 0 of a search without a match, and
  // fills the error text.
  EXPECT_EQ(-1, RVLSearchReplace(Edit, "(unclosed", "", 0, true, &Error));
  EXPECT_FALSE(Error.isEmpty());
  // The failed call left the document as it was.
  EXPECT_EQ(QStringLiteral("a b b b"), Edit.text());
}
