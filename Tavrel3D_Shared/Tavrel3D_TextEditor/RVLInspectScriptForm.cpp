/*
 * Builds a window that shows a script in a QScintilla editor, with menus to save, search and go to
 * a line, and a status bar for the caret. The constructor wires everything: menu actions and
 * editor signals lead to the handlers below, and a replaceable callback asks for the file name.
 * Find and Find Next both end in SearchAndReport and share the last search options, while the
 * search text and the regular expression switch are read from the options manager. Saving settles
 * the name first and then hands it to SaveToFile.
 */
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLInspectScriptForm.h"

#include "Tavrel3D_Controls/RVLWindowSizing.h"
#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsManager.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorAssign.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorGotoLineNumberForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearchDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/RVLSynEdit.h"
#include "highlighters/SynHighlighterPov.h"

#include <Qsci/qsciscintilla.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace RVL {

// Description and pattern pairs split by bars. InspectSaveFilters gives the same four choices in
// the same order for Qt.
const char *const TRVLInspectScriptForm::SaveDialogFilter =
    "POV-Ray files(*.pov)|*.pov|POV-Ray include files(*.inc)|*.inc|Text files(.txt)|*.txt|"
    "All files|*.*";

namespace {

// The save dialog's filter in the toolkit's form: "description (patterns)" per line.
QStringList InspectSaveFilters() {
  // The order matters: the position here plus one becomes the FilterIndex from which
  // MenuItem_SaveAsClick picks an extension, so a new entry must go into both lists.
  return {QStringLiteral("POV-Ray files(*.pov) (*.pov)"),
          QStringLiteral("POV-Ray include files(*.inc) (*.inc)"),
          QStringLiteral("Text files(.txt) (*.txt)"), QStringLiteral("All files (*)")};
}

} // namespace

TRVLInspectScriptForm::TRVLInspectScriptForm(QWidget *Owner, TRVLOptionsManager &Manager)
    : QDialog(Owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      FManager(Manager) {
  setObjectName(QStringLiteral("TRVLInspectScriptForm"));
  setWindowTitle(tr("Generated Script"));
  setMinimumSize(300, 200);
  resize(694, 296);

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  QMenu *File = MainMenu1->addMenu(tr("File"));
  MenuItem_SaveAs = File->addAction(tr("Save As..."));
  MenuItem_SaveAs->setObjectName(QStringLiteral("MenuItem_SaveAs"));
  QMenu *Search = MainMenu1->addMenu(tr("Search"));
  MenuItem_Find = Search->addAction(tr("Find..."));
  MenuItem_Find->setObjectName(QStringLiteral("MenuItem_Find"));
  MenuItem_Find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  MenuItem_FindNext = Search->addAction(tr("Find Next"));
  MenuItem_FindNext->setObjectName(QStringLiteral("MenuItem_FindNext"));
  MenuItem_FindNext->setShortcut(QKeySequence(Qt::Key_F3));
  // Stays off until DoFind has run, because Find Next reuses the options that DoFind stores.
  MenuItem_FindNext->setEnabled(false);
  Search->addSeparator();
  MenuItem_GotoLineNumber = Search->addAction(tr("Go to Line Number..."));
  MenuItem_GotoLineNumber->setObjectName(QStringLiteral("MenuItem_GotoLineNumber"));
  // The actions are put on the window as well as in the menus, so their shortcuts belong to the
  // window itself.
  for (QAction *Action :
       {MenuItem_SaveAs, MenuItem_Find, MenuItem_FindNext, MenuItem_GotoLineNumber})
    addAction(Action);
  connect(MenuItem_SaveAs, &QAction::triggered, this, [this] { MenuItem_SaveAsClick(); });
  connect(MenuItem_Find, &QAction::triggered, this, [this] { MenuItem_FindClick(); });
  connect(MenuItem_FindNext, &QAction::triggered, this, [this] { MenuItem_FindNextClick(); });
  connect(MenuItem_GotoLineNumber, &QAction::triggered, this,
          [this] { MenuItem_GotoLineNumberClick(); });

  SynEdit1 = new QsciScintilla(this);
  SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
  // Governs the line ends that typing inserts; those of text already loaded are not converted.
  SynEdit1->setEolMode(QsciScintilla::EolUnix);
  SynEdit1->setUtf8(true);
  QFont Courier(QStringLiteral("Courier New"));
  Courier.setStyleHint(QFont::Monospace);
  Courier.setPixelSize(13);
  SynEdit1->setFont(Courier);
  SynEdit1->setAutoIndent(true);
  SynEdit1->setTabIndents(true);
  SynEdit1->setBackspaceUnindents(true);
  SynEdit1->setIndentationsUseTabs(false);
  // Key presses go to the editor, not to this form, so the form has to watch them through
  // eventFilter.
  SynEdit1->installEventFilter(this);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  // SynEdit1StatusChange writes the line into panel 1 and the column into panel 2. The count of
  // four is repeated in StatusText's range check.
  const int Widths[4] = {120, 55, 55, 50};
  for (int Panel = 0; Panel < 4; ++Panel) {
    FPanels[Panel] = new QLabel(StatusBar);
    FPanels[Panel]->setFixedWidth(Widths[Panel]);
    StatusBar->addWidget(FPanels[Panel]);
  }

  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->setMenuBar(MainMenu1);
  Layout->addWidget(SynEdit1, 1);
  Layout->addWidget(StatusBar);

  TRVLTextEditorOptions &Options = *FManager.TextEditorOptions();
  // The lexer is borrowed from the highlighter set, so this form must not delete it. With no set
  // or no POV highlighter the editor simply gets no lexer.
  if (TRVLTextEditorHighlighters *Set = Options.SyntaxHighlightingOptions()->Highlighters())
    if (TSynPovSyn *Pov = Set->PovHighlighter())
      SynEdit1->setLexer(Pov);
  // Applied after the settings above, so where the user's options cover the same ones, they win.
  RVLAssign(*Options.GeneralOptions(), SynEdit1);
  connect(SynEdit1, &QsciScintilla::cursorPositionChanged, this,
          [this] { SynEdit1StatusChange(); });
  connect(SynEdit1, &QsciScintilla::textChanged, this, [this] { SynEdit1StatusChange(); });
  // No signal has fired yet, so the panels are filled by hand; an empty editor shows " L:1" and "
  // C:1".
  SynEdit1StatusChange();
  // Held in a member so that a caller can put another way of choosing a name in its place. False
  // means that nothing was chosen, and the save is dropped.
  OnExecuteSaveDialog = [this](QString &FileName, int &FilterIndex) {
    QFileDialog Dialog(this);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setNameFilters(InspectSaveFilters());
    // The dialog asks before replacing the chosen name; a name given an extension afterwards is
    // asked about separately.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
      return false;
    FileName = Dialog.selectedFiles().front();
    // Counts from 1: the .pov filter gives 1 and "All files" gives 4. An unknown filter has index
    // -1 and so gives 0, which adds no extension.
    FilterIndex = static_cast<int>(InspectSaveFilters().indexOf(Dialog.selectedNameFilter())) + 1;
    return true;
  };
}

TRVLInspectScriptForm::~TRVLInspectScriptForm() {
  // The lexer belongs to the highlighter set and serves other editors after this one.
  SynEdit1->setLexer(nullptr);
}

// The zero timer puts the size adjustment off until the event loop runs again, after this show
// event has been handled.
void TRVLInspectScriptForm::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  if (FFirstActivation)
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TRVLInspectScriptForm::FormActivate() {
  // Checked again here, since two shows before the timer fires would queue two calls.
  if (!FFirstActivation)
    return;
  AdjustBoundsRect(this);
  FFirstActivation = false;
}

// The filter sees the key before the editor does, so the scrolling waits on a zero timer until the
// typed text is in place. Keys without text, such as the arrows, are left out, and the event is
// passed on, not consumed.
bool TRVLInspectScriptForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == SynEdit1 && Event->type() == QEvent::KeyPress &&
      !static_cast<QKeyEvent *>(Event)->text().isEmpty())
    QTimer::singleShot(0, this, [this] { SynEdit1KeyPress(); });
  return QDialog::eventFilter(Watched, Event);
}

void TRVLInspectScriptForm::SynEdit1KeyPress() {
  if (SynEdit1->wrapMode() == QsciScintilla::WrapNone)
    SynEdit1->ensureCursorVisible();
}

// The column comes from Scintilla, not from Index, because Index counts a tab as one character.
// With a tab width of 4, a caret just after a leading tab has Index 1 but column 4, shown as "
// C:5".
void TRVLInspectScriptForm::SynEdit1StatusChange() {
  int Line = 0;
  int Index = 0;
  SynEdit1->getCursorPosition(&Line, &Index);
  const long Position = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const long Column = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN,
                                              static_cast<unsigned long>(Position));
  FPanels[1]->setText(QStringLiteral(" L:%1").arg(Line + 1));
  FPanels[2]->setText(QStringLiteral(" C:%1").arg(Column + 1));
}

QString TRVLInspectScriptForm::StatusText(int Panel) const {
  return Panel >= 0 && Panel < 4 ? FPanels[Panel]->text() : QString();
}

// A negative result means a bad regular expression and zero means no match; each gets its own
// message and returns false.
bool TRVLInspectScriptForm::SearchAndReport(const QString &SearchFor, TSynSearchOptions Options) {
  QString Error;
  const bool Regex = FManager.TextEditorOptions()->SearchOptions()->RegularExpressions();
  const int Found = RVLSearchReplace(*SynEdit1, SearchFor, QString(), Options, Regex, &Error);
  if (Found < 0) {
    ShowMessageBox("Invalid regular expression '" + SearchFor.toStdString() +
                       "': " + Error.toStdString(),
                   "Information", TRVLPromptIcon::Warning);
    return false;
  }
  if (Found == 0)
    ShowMessageBox("Search string '" + SearchFor.toStdString() + "' not found.", "Information");
  return Found > 0;
}

void TRVLInspectScriptForm::DoFind(const QString &SearchFor, TSynSearchOptions Options) {
  // Stored before the selection check, so Find Next has options to work with even when this search
  // is refused.
  FLastSearchOptions = Options;
  if ((FLastSearchOptions & ssoSelectedOnly) == 0 || SynEdit1->hasSelectedText())
    SearchAndReport(SearchFor, Options);
  else
    ShowMessageBox("Tried to search selected text but no text is selected", "Information");
  MenuItem_FindNext->setEnabled(true);
}

void TRVLInspectScriptForm::MenuItem_FindClick() {
  TRVLTextEditorSearchDialogForm Form(this, SynEdit1, *FManager.TextEditorOptions());
  if (Form.exec() == mrCancel)
    return;
  DoFind(Form.GetSearchFor(), Form.GetSearchOptions());
}

void TRVLInspectScriptForm::MenuItem_FindNextClick() {
  const TRVLTextEditorSearchOptions &Search = *FManager.TextEditorOptions()->SearchOptions();
  if (Search.SearchListCount() == 0)
    return;
  const std::string Text = Search.SearchString();
  RVL_CHECK(!Text.empty());
  // Find Next does not repeat DoFind's check for a selection, so the selection limit is dropped
  // along with the entire scope flag. Both stay cleared until the next DoFind; the other flags are
  // kept.
  FLastSearchOptions &= static_cast<TSynSearchOptions>(~(ssoSelectedOnly | ssoEntireScope));
  SearchAndReport(QString::fromStdString(Text), FLastSearchOptions);
}

void TRVLInspectScriptForm::GotoLine(int Line) {
  const int Visible =
      static_cast<int>(SynEdit1->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  SynEdit1->setFirstVisibleLine(std::max(0, Line - 1 - Visible / 2));
  SynEdit1->setCursorPosition(Line - 1, 0);
}

void TRVLInspectScriptForm::MenuItem_GotoLineNumberClick() {
  TRVLTextEditorGotoLineNumberForm Form(this, SynEdit1,
                                        *FManager.TextEditorOptions()->GoToLineOptions());
  // Numbers below 1 are dropped here, because GotoLine does not check its argument.
  if (Form.exec() == mrCancel || Form.LineNumber < 1)
    return;
  GotoLine(Form.LineNumber);
}

void TRVLInspectScriptForm::FitToScript() {
  // A pending layout is carried out first, so that the editor is measured at its real size.
  if (layout() != nullptr)
    layout()->activate();
  GrowWindow(*this, ScriptRoomMissing(*SynEdit1));
}

void TRVLInspectScriptForm::MenuItem_SaveAsClick() {
  QString FileName;
  int FilterIndex = 0;
  if (!OnExecuteSaveDialog || !OnExecuteSaveDialog(FileName, FilterIndex))
    return;
  // Any suffix counts, so "scene.v2" is kept as typed, while "scene" with FilterIndex 2 becomes
  // "scene.inc".
  if (QFileInfo(FileName).suffix().isEmpty()) {
    static const char *const Extensions[] = {".pov", ".inc", ".txt"};
    if (FilterIndex >= 1 && FilterIndex <= 3) {
      FileName += QString::fromLatin1(Extensions[FilterIndex - 1]);
      // The dialog asked about the name as typed, not about this one.
      if (QFileInfo::exists(FileName) &&
          PromptYesNoQuestion(
              FileName.toStdString() + " already exists.\nDo you want to replace it?", -1) != mrYes)
        return;
    }
  }
  SaveToFile(FileName);
}

// Begin and Commit must both succeed. If either fails, the user is told here, which is why
// MenuItem_SaveAsClick can ignore the result.
bool TRVLInspectScriptForm::SaveToFile(const QString &FileName) {
  // Written beside the target and renamed over it only once every byte is on disk, with the
  // target's owner, group, ACL and extended attributes.
  const QByteArray Bytes = SynEdit1->text().toUtf8();
  PFileReplacement File;
  if (File.Begin(FileName.toStdString())) {
    File.Stream().write(Bytes.constData(), Bytes.size());
    if (File.Commit(false))
      return true;
  }
  ShowMessageBox("The file '" + FileName.toStdString() + "' could not be written.", "Information",
                 TRVLPromptIcon::Error);
  return false;
}

} // namespace RVL
