// The script editor's Find, Replace, Find Next, Go to line, bookmarks, tab cycling and Copy.

#include "Tavrel_Text_Editor/Form_TextEditor.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorGotoLineNumberForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorPromptReplaceForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorReplaceDialogForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearchDialogForm.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>

namespace RVL {
namespace {

// Carries what EditorReplacePrompt needs through the untyped Context pointer of RVLSearchReplace.
// SearchAndReport keeps it on its own stack, so it is valid only while that call runs.
struct TEditorReplacePromptContext {
  TForm_TextEditor *Window;
  QString Search;
};

// Called back by RVLSearchReplace for an occurrence that needs an answer. Context must point to a
// TEditorReplacePromptContext, since the cast is unchecked.
int EditorReplacePrompt(void *Context, const QString &) {
  auto *C = static_cast<TEditorReplacePromptContext *>(Context);
  TRVLTextEditorPromptReplaceForm Form(C->Window);
  Form.Label_Question->setText(QStringLiteral("Replace this occurrence of '%1'").arg(C->Search));
  const int Result = C->Window->OnExecForm ? C->Window->OnExecForm(&Form) : Form.exec();
  // Results other than the three known answers count as cancel. Closing the form with Escape, for
  // instance, makes exec() return 0, which ends up as mrCancel.
  switch (Result) {
  case mrYes:
  case mrNo:
  case mrAll:
    return Result;
  default:
    return mrCancel;
  }
}

// OnExecForm, when set, stands in for the modal loop, and its return value is used as the dialog
// result.
int EditorSearchExec(TForm_TextEditor &Window, QDialog &Form) {
  return Window.OnExecForm ? Window.OnExecForm(&Form) : Form.exec();
}

} // namespace

// Shared by Find, Replace and FindNext. It reads FSearchOptions, so the caller must have set the
// flags first; ReplaceText is empty for a plain search.
void TForm_TextEditor::SearchAndReport(const QString &Search, const QString &ReplaceText) {
  const bool Regex = FOptionsManager.TextEditorOptions()->SearchOptions()->RegularExpressions();
  TEditorReplacePromptContext Context{this, Search};
  QString Error;
  const int Found = RVLSearchReplace(*FEditor, Search, ReplaceText, FSearchOptions, Regex, &Error,
                                     &EditorReplacePrompt, &Context);
  // A negative count means the pattern was rejected and Error holds the reason; zero means no
  // match. A positive count shows no message.
  if (Found < 0)
    ShowMessageBox("Invalid regular expression '" + Search.toStdString() +
                       "': " + Error.toStdString(),
                   "Information", TRVLPromptIcon::Warning);
  else if (Found == 0)
    ShowMessageBox("Search string '" + Search.toStdString() + "' not found.", "Information");
}

void TForm_TextEditor::Find() {
  if (FEditor == nullptr)
    return;
  TRVLTextEditorSearchDialogForm Form(this, FEditor, *FOptionsManager.TextEditorOptions());
  if (EditorSearchExec(*this, Form) == mrCancel)
    return;
  // The mask drops the prompt and replace flags. With a replace flag left in, a later FindNext
  // would take its replace branch and read the replace history instead of the search history.
  FSearchOptions = Form.GetSearchOptions() &
                   (ssoMatchCase | ssoWholeWord | ssoBackwards | ssoEntireScope | ssoSelectedOnly);
  // A selected-only search needs a selection, so that case gets its own message rather than a
  // misleading "not found".
  if ((FSearchOptions & ssoSelectedOnly) == 0 || FEditor->hasSelectedText())
    SearchAndReport(Form.GetSearchFor(), QString());
  else
    ShowMessageBox("Tried to search selected text but no text is selected", "Information");
  // CanFindNext depends on FSearchOptions and on the stored search list, so the menu item is
  // refreshed after the search has run.
  MenuItem_FindNext->setEnabled(CanFindNext());
}

void TForm_TextEditor::Replace() {
  if (FEditor == nullptr)
    return;
  TRVLTextEditorReplaceDialogForm Form(this, FEditor, *FOptionsManager.TextEditorOptions());
  const int Result = EditorSearchExec(*this, Form);
  if (Result == mrCancel)
    return;
  // Unlike Find, this keeps ssoPrompt, so the user's choice to confirm replacements survives.
  FSearchOptions = Form.GetSearchOptions() & (ssoMatchCase | ssoWholeWord | ssoBackwards |
                                              ssoEntireScope | ssoSelectedOnly | ssoPrompt);
  // The button pressed decides the mode: mrOk adds ssoReplace, mrAll adds ssoReplaceAll. These
  // bits also tell FindNext later that the last operation was a replace.
  if (Result == mrOk)
    FSearchOptions |= ssoReplace;
  else if (Result == mrAll)
    FSearchOptions |= ssoReplaceAll;
  else
    RVL_CHECK_TEXT(false, "all cases handled");
  if ((FSearchOptions & ssoSelectedOnly) == 0 || FEditor->hasSelectedText())
    SearchAndReport(Form.GetSearchFor(), Form.GetReplaceWith());
  else
    ShowMessageBox("Tried to search selected text but no text is selected", "Information");
  MenuItem_FindNext->setEnabled(CanFindNext());
}

// FindNext repeats whichever dialog was used last, so the test follows the mode stored in
// FSearchOptions. Repeating a replace also needs a writable editor, while a plain search works in
// a read-only one.
bool TForm_TextEditor::CanFindNext() const {
  if (FEditor == nullptr)
    return false;
  const TRVLTextEditorOptions &Options = *FOptionsManager.TextEditorOptions();
  if (FSearchOptions & (ssoReplace | ssoReplaceAll))
    return !FEditor->isReadOnly() && Options.ReplaceOptions()->SearchListCount() > 0;
  return Options.SearchOptions()->SearchListCount() > 0;
}

// Repeats the last search or replace without a dialog. The text comes from the stored options, and
// only the mode and flags come from FSearchOptions.
void TForm_TextEditor::FindNext() {
  if (!CanFindNext())
    return;
  const TRVLTextEditorOptions &Options = *FOptionsManager.TextEditorOptions();
  std::string Search, ReplaceText;
  if (FSearchOptions & (ssoReplace | ssoReplaceAll)) {
    RVL_CHECK_TEXT(Options.ReplaceOptions()->SearchListCount() > 0,
                   "ReplaceOptions->SearchListCount() > 0");
    Search = Options.ReplaceOptions()->SearchString();
    ReplaceText = Options.ReplaceOptions()->ReplaceString();
  } else {
    RVL_CHECK_TEXT(Options.SearchOptions()->SearchListCount() > 0,
                   "SearchOptions->SearchListCount() > 0");
    Search = Options.SearchOptions()->SearchString();
  }
  RVL_CHECK_TEXT(!Search.empty(), "SearchText != \"\"");
  // Dropping the scope flags lets the repeat carry on from the caret instead of covering the whole
  // text or the selection again. ssoPrompt is forced on, so a repeated replace asks first. The
  // change is stored and also applies to later repeats.
  FSearchOptions = static_cast<TSynSearchOptions>(
      (FSearchOptions & ~(ssoSelectedOnly | ssoEntireScope)) | ssoPrompt);
  SearchAndReport(QString::fromStdString(Search), QString::fromStdString(ReplaceText));
}

// Line counts from 1, while the editor counts from 0. Values outside the text are clamped to the
// first or last line.
void TForm_TextEditor::GotoLine(int Line) {
  if (FEditor == nullptr)
    return;
  const int Visible =
      static_cast<int>(FEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  const int Last = std::max(0, FEditor->lines() - 1);
  const int Target = std::min(std::max(0, Line - 1), Last);
  FEditor->setFirstVisibleLine(std::max(0, Line - Visible / 2 - 1));
  FEditor->setCursorPosition(Target, 0);
}

void TForm_TextEditor::GotoLineNumber() {
  if (FEditor == nullptr)
    return;
  TRVLTextEditorGotoLineNumberForm Form(this, FEditor,
                                        *FOptionsManager.TextEditorOptions()->GoToLineOptions());
  // A line number below 1 is treated like a cancel, so the caret stays where it is.
  if (EditorSearchExec(*this, Form) == mrCancel || Form.LineNumber < 1)
    return;
  GotoLine(Form.LineNumber);
}

// Returns the zero-based line of bookmark 0 to 9, or -1 when there is no editor, the number is out
// of range or the bookmark is not set.
int TForm_TextEditor::BookmarkLine(int Number) const {
  if (FEditor == nullptr || Number < 0 || Number > 9)
    return -1;
  return FEditor->markerFindNext(0, 1u << Number);
}

bool TForm_TextEditor::BookmarkSet(int Number) const { return BookmarkLine(Number) >= 0; }

// Clears the bookmark if it is on the caret's line and sets it if it is nowhere. When it sits on
// another line, neither branch runs and it stays there.
void TForm_TextEditor::ToggleBookmark(int Number) {
  RVL_CHECK_TEXT(Number >= 0 && Number <= 9, "false");
  if (FEditor == nullptr)
    return;
  int Line = 0, Index = 0;
  FEditor->getCursorPosition(&Line, &Index);
  const int At = BookmarkLine(Number);
  if (At == Line) {
    FEditor->markerDelete(Line, Number);
    // Assigning an invalid QVariant removes the dynamic property, so no stale column outlives the
    // marker.
    FEditor->setProperty(QStringLiteral("BookmarkColumn%1").arg(Number).toLatin1().constData(),
                         QVariant());
  } else if (At < 0) {
    FEditor->markerAdd(Line, Number);
    // The marker keeps the line through edits; the column is the caret's when it was set.
    FEditor->setProperty(QStringLiteral("BookmarkColumn%1").arg(Number).toLatin1().constData(),
                         Index);
  }
}

void TForm_TextEditor::GotoBookmark(int Number) {
  const int Line = BookmarkLine(Number);
  if (Line < 0)
    return;
  const QVariant Column =
      FEditor->property(QStringLiteral("BookmarkColumn%1").arg(Number).toLatin1().constData());
  const int Length = FEditor->text(Line).size();
  // The line may have become shorter since the bookmark was set. A stored column of 20 on a line
  // now 8 long puts the caret at 8; with no stored column it goes to 0.
  FEditor->setCursorPosition(Line, std::min(Column.isValid() ? Column.toInt() : 0, Length));
  FEditor->ensureLineVisible(Line);
}

void TForm_TextEditor::Forward() {
  const int Count = TabControl_Main->count();
  if (Count == 0)
    return;
  // The modulo wraps from the last tab to the first. With a single tab the target equals the
  // current index and nothing happens.
  const int Target = (TabControl_Main->currentIndex() + 1) % Count;
  if (Target == TabControl_Main->currentIndex())
    return;
  // Signals are held back during the switch and TabControl_MainChange is called by hand
  // afterwards, so the change is handled once, with the new index in place.
  TabControl_Main->blockSignals(true);
  TabControl_Main->setCurrentIndex(Target);
  TabControl_Main->blockSignals(false);
  TabControl_MainChange();
}

void TForm_TextEditor::Backward() {
  const int Count = TabControl_Main->count();
  if (Count == 0)
    return;
  // Count is added before subtracting so that the left operand cannot go negative. With 3 tabs at
  // index 0, (0 + 3 - 1) % 3 = 2, the last tab.
  const int Target = (TabControl_Main->currentIndex() + Count - 1) % Count;
  if (Target == TabControl_Main->currentIndex())
    return;
  TabControl_Main->blockSignals(true);
  TabControl_Main->setCurrentIndex(Target);
  TabControl_Main->blockSignals(false);
  TabControl_MainChange();
}

void TForm_TextEditor::Copy() {
  if (ListBox_MessageView->hasFocus()) {
    if (QListWidgetItem *Item = ListBox_MessageView->currentItem())
      QApplication::clipboard()->setText(Item->text());
    // While the message list has the focus, the editor's selection is not copied, even if no
    // message is current.
    return;
  }
  if (FEditor != nullptr)
    FEditor->copy();
}

} // namespace RVL
