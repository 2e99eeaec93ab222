/*
 * Shows the keys of one track as lines of frame and value, lets the user edit them and turns the
 * text back into keys as one undoable command. Edit fills the editor and keeps a clone of each key
 * beside its line; OK parses the lines, collects old and new keys in FCommand and applies them
 * only if no line failed. Restore swaps the two key sets, so the same call applies and reverts the
 * edit. The form owns FCommand until a successful OK hands it to the undo manager or deletes it.
 * The remaining handlers search, move around in, save and load the text.
 */
#include "Tavrel_Text_Editor/Form_ViewAsText.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorGotoLineNumberForm.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearchDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"
#include "Tavrel_Text_Editor/RVLTextEditorManager.h"
#include "highlighters/SynHighlighterPovNumExpression.h"

#include <Qsci/qsciscintilla.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace RVL {
namespace {

// Strips spaces and control characters, including the line ending that the editor returns with a
// line. The cast to unsigned keeps bytes above 127, as in UTF-8 text, from comparing as negative
// and being trimmed.
std::string ViewTrimmed(const std::string &Text) {
  std::size_t Start = 0, End = Text.size();
  while (Start < End && static_cast<unsigned char>(Text[Start]) <= ' ')
    ++Start;
  while (End > Start && static_cast<unsigned char>(Text[End - 1]) <= ' ')
    --End;
  return Text.substr(Start, End - Start);
}

// Accepts a whole decimal number and nothing after it: "12" passes, "12a" stops at the "a" and
// fails. Value is written only on success.
bool ViewToInt(const std::string &Text, int &Value) {
  if (Text.empty())
    return false;
  errno = 0;
  char *End = nullptr;
  const long N = std::strtol(Text.c_str(), &End, 10);
  // The explicit int limits matter where long is wider than int, since strtol then reports no
  // error for a value that would not fit.
  if (*End != '\0' || errno != 0 || N < INT_MIN || N > INT_MAX)
    return false;
  Value = static_cast<int>(N);
  return true;
}

// The value as the view shows it: the locale's separator is read as well as the point.
bool ViewToFloat(std::string Text, double &Value) {
  if (Text.empty())
    return false;
  const std::string Separator = QLocale().decimalPoint().toStdString();
  if (Separator != ".") {
    // Only the first separator is replaced. With a comma locale "1,5" becomes "1.5", while "1,2,3"
    // becomes "1.2,3" and is refused below for its leftover text.
    const std::size_t At = Text.find(Separator);
    if (At != std::string::npos)
      Text.replace(At, Separator.size(), ".");
  }
  std::istringstream In(Text);
  // The classic locale fixes the point as the decimal mark, whatever the global C++ locale is.
  In.imbue(std::locale::classic());
  In >> Value;
  // fail() has to be tested before peek(), because peek() on a stream that has already reached its
  // end sets the fail bit itself.
  return !In.fail() && In.peek() == std::char_traits<char>::eof();
}

// Deletes the keys as well as the list entries, so it may only be used on a list whose keys are
// not in the track.
void ViewDeleteKeys(TForm_ViewAsText::TKeyPairs &Keys) {
  for (auto &Pair : Keys)
    delete Pair.second;
  Keys.clear();
}

} // namespace

TForm_ViewAsText::TRVLCommand::TRVLCommand() : TRVLCustomUndoRedoManager::TRVLCommand() {}

// Of the two key sets, one is in the track and belongs to it, and the other is held by the
// command. Once applied, the command holds the old keys; before that, or after an undo, it holds
// the new ones. Only the held set is deleted.
TForm_ViewAsText::TRVLCommand::~TRVLCommand() { ViewDeleteKeys(Applied ? OldKeys : NewKeys); }

// Swaps the key sets and flips Applied, so calling it again reverses the change. Track must be
// set, and the sequence must hold exactly the outgoing key objects at their recorded frames.
void TForm_ViewAsText::TRVLCommand::Restore() {
  TKeyPairs &Out = Applied ? NewKeys : OldKeys;
  TKeyPairs &In = Applied ? OldKeys : NewKeys;
  PSequence *Sequence = Track->Sequence();
  // All outgoing keys leave before a new one enters, because both sets may use the same frame.
  // With old keys at 0 and 10 and new ones at 10 and 20, inserting first would find frame 10
  // taken.
  for (auto It = Out.begin(); It != Out.end(); ++It) {
    RVL_CHECK_TEXT((*It).first >= 0, "(*It).first >= 0");
    RVL_CHECK_TEXT((*It).second != nullptr, "(*It).second != NULL");
    RVL_CHECK_TEXT((*It).second == Sequence->GetKey((*It).first),
                   "(*It).second == Track->Sequence()->GetKey( (*It).first )");
    // The key is taken out of the sequence but kept alive, since the command needs it for the next
    // swap.
    Sequence->RemoveKey((*It).second);
  }
  for (auto It = In.begin(); It != In.end(); ++It) {
    RVL_CHECK_TEXT((*It).first >= 0, "(*It).first >= 0");
    RVL_CHECK_TEXT((*It).second != nullptr, "(*It).second != NULL");
    RVL_CHECK_TEXT(Sequence->HasKey((*It).first) == false,
                   "Track->Sequence()->HasKey( (*It).first ) == false");
    (*It).second->Interface()->InsertTo((*It).first, *Sequence->Interface());
  }
  Applied = !Applied;
  // Notified last, so the listener sees the finished key set. This happens on each swap, in either
  // direction.
  if (KeyChange)
    KeyChange(Object, Track);
}

// Builds the window in code and creates an empty command for Edit to fill. Widgets, layouts and
// the highlighter are parented to the form and freed by Qt; FCommand and FShownKeys are plain
// pointers that the destructor handles.
TForm_ViewAsText::TForm_ViewAsText(TRVLOptionsManager &OptionsManager, QWidget *Owner)
    : QDialog(Owner), FOptionsManager(OptionsManager), FCommand(new TRVLCommand) {
  setObjectName(QStringLiteral("Form_ViewAsText"));
  setWindowTitle(QStringLiteral("View as Text"));
  setMinimumSize(300, 200);
  resize(464, 377);
  auto *Layout = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  Layout->setMenuBar(MainMenu1);
  QMenu *File = MainMenu1->addMenu(QStringLiteral("File"));
  MenuItem_SaveAs = File->addAction(QStringLiteral("Save As..."));
  MenuItem_Open = File->addAction(QStringLiteral("Open"));
  QMenu *Search = MainMenu1->addMenu(QStringLiteral("Search"));
  MenuItem_Find = Search->addAction(QStringLiteral("Find..."));
  MenuItem_Find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  MenuItem_FindNext = Search->addAction(QStringLiteral("Find Next"));
  MenuItem_FindNext->setShortcut(QKeySequence(Qt::Key_F3));
  Search->addSeparator();
  MenuItem_GotoLineNumber = Search->addAction(QStringLiteral("Go to Line Number..."));
  connect(MenuItem_SaveAs, &QAction::triggered, this, [this] { MenuItem_SaveAsClick(); });
  connect(MenuItem_Open, &QAction::triggered, this, [this] { MenuItem_OpenClick(); });
  connect(MenuItem_Find, &QAction::triggered, this, [this] { MenuItem_FindClick(); });
  connect(MenuItem_FindNext, &QAction::triggered, this, [this] { MenuItem_FindNextClick(); });
  connect(MenuItem_GotoLineNumber, &QAction::triggered, this,
          [this] { MenuItem_GotoLineNumberClick(); });
  SynEdit1 = new QsciScintilla(this);
  SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
  SynEdit1->setFont(QFont(QStringLiteral("Courier New"), 10));
  SynEdit1->setAutoIndent(true);
  SynEdit1->setIndentationsUseTabs(false);
  FHighlighter = new TSynPovNumExpressionSyn(this);
  SynEdit1->setLexer(FHighlighter);
  Layout->addWidget(SynEdit1, 1);
  connect(SynEdit1, &QsciScintilla::cursorPositionChanged, this,
          [this] { SynEdit1StatusChange(); });
  // The modified state can change without the caret moving, so the status panels listen to this
  // signal too.
  connect(SynEdit1, &QsciScintilla::modificationChanged, this, [this] { SynEdit1StatusChange(); });
  auto *Buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  Buttons->addStretch();
  Buttons->addWidget(BitBtn1);
  Buttons->addWidget(BitBtn2);
  Buttons->addWidget(BitBtn3);
  Layout->addLayout(Buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
  auto *Status = new QStatusBar(this);
  const int Widths[4] = {120, 55, 55, 50};
  for (int I = 0; I < 4; ++I) {
    FPanels[I] = new QLabel(Status);
    FPanels[I]->setMinimumWidth(Widths[I]);
    Status->addWidget(FPanels[I]);
  }
  Layout->addWidget(Status);
}

TForm_ViewAsText::~TForm_ViewAsText() {
  // The lexer and the editor are both children of the form and are destroyed later by the base
  // class, so they are separated first.
  SynEdit1->setLexer(nullptr);
  // FCommand is null here if OK has already passed it on, and deleting null does nothing.
  // Otherwise it was never applied, and its destructor frees just the new keys that were parsed.
  delete FCommand;
  for (auto &Shown : FShownKeys)
    delete Shown.second;
}

void TForm_ViewAsText::SetReadOnly(bool Value) { SynEdit1->setReadOnly(Value); }

bool TForm_ViewAsText::ReadOnly() const { return SynEdit1->isReadOnly(); }

// Panels count from 0 to 3; other numbers give an empty string.
QString TForm_ViewAsText::StatusText(int Panel) const {
  return Panel >= 0 && Panel < 4 ? FPanels[Panel]->text() : QString();
}

void TForm_ViewAsText::SynEdit1StatusChange() {
  int Line = 0, Index = 0;
  SynEdit1->getCursorPosition(&Line, &Index);
  // The editor counts lines and columns from 0 and the panels from 1, so the start of the text
  // reads L:1 and C:1.
  FPanels[1]->setText(QStringLiteral(" L:%1").arg(Line + 1));
  FPanels[2]->setText(QStringLiteral(" C:%1").arg(Index + 1));
  FPanels[3]->setText(SynEdit1->isModified() ? QStringLiteral("Modified") : QString());
}

// Loads a track into the editor. It fills FCommand, so it must run while the form still has one,
// before an OK that applies changes. OnKeyChange is copied here, so it has to be assigned earlier
// to take effect.
void TForm_ViewAsText::Edit(PObject *AObject, PTrack *ATrack) {
  SynEdit1->clear();
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ATrack->Sequence() != nullptr, "ATrack->Sequence()!= NULL");
  TRVLCustomKeyDialog *KeyDialog = ATrack->Interface().Info().KeyDialog();
  RVL_CHECK_TEXT(KeyDialog != nullptr, "ATrack->Interface().Info().KeyDialog() != NULL");
  FCommand->Track = ATrack;
  FCommand->Object = AObject;
  FCommand->SetDescription("Edit Keys for " + ATrack->Interface().Parent()->Interface().Caption() +
                           " track of object " + AObject->Interface().Caption());
  FCommand->KeyChange = OnKeyChange;
  for (auto &Shown : FShownKeys)
    delete Shown.second;
  FShownKeys.clear();
  std::vector<int> Frames;
  ATrack->Sequence()->GetKeys(Frames);
  std::string Text;
  for (int Frame : Frames) {
    PKey *MyKey = ATrack->Sequence()->GetKey(Frame);
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    // Pads the frame number so that values start in the same column: frame 5 is 1 digit plus 6
    // blanks and frame 250 is 3 plus 4, both 7 wide. From frame 10000 on, the value moves right.
    const int Blanks = Frame < 10 ? 6 : Frame < 100 ? 5 : Frame < 1000 ? 4 : 3;
    const std::string Line = std::to_string(Frame) +
                             std::string(static_cast<std::size_t>(Blanks), ' ') +
                             KeyDialog->GetKeyValue(MyKey);
    Text += Line + "\n";
    // The clone keeps what the text does not carry, such as interpolation and blend, and stays
    // valid whatever happens to the track's own key. The line is stored trimmed because
    // BitBtn1Click compares trimmed lines.
    FShownKeys.emplace_back(ViewTrimmed(Line), MyKey->Clone());
  }
  RVLSetEditorBytes(*SynEdit1, Text);
  SynEdit1StatusChange();
}

// Parses the whole text before touching the track. If a line is wrong, the track stays as it was
// and the dialog stays open for correction.
void TForm_ViewAsText::BitBtn1Click() {
  // With nothing to apply, the dialog closes with mrOk and no undo step is created.
  if (FCommand == nullptr || FCommand->Track == nullptr || SynEdit1->isReadOnly() ||
      !SynEdit1->isModified()) {
    done(mrOk);
    return;
  }
  int ErrorLine = -1;
  std::string ErrorText;
  int Frame = -1;
  double Value = 0;
  PSequence *Sequence = FCommand->Track->Sequence();
  // These pointers are the track's own keys, so the list is cleared without deleting them. It is
  // rebuilt from the present sequence because Restore checks that each recorded key is the very
  // object at that frame.
  FCommand->OldKeys.clear();
  std::vector<int> Frames;
  Sequence->GetKeys(Frames);
  for (int F : Frames) {
    PKey *MyKey = Sequence->GetKey(F);
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    FCommand->OldKeys.emplace_back(F, MyKey);
  }
  // An earlier OK that ended in an error leaves its parsed keys here. They never entered the
  // track, so they are freed.
  ViewDeleteKeys(FCommand->NewKeys);
  const int Lines = SynEdit1->lines();
  for (int L = 0; L < Lines; ++L) {
    std::string Line = SynEdit1->text(L).toStdString();
    Line = ViewTrimmed(Line);
    if (Line.empty())
      continue;
    // The first space is preferred and a tab is used only if there is none. In "10", tab, space,
    // "5" the split falls at the space, and trimming then removes the tab from the frame part.
    std::size_t Separator = Line.find(' ');
    if (Separator == std::string::npos)
      Separator = Line.find('\t');
    if (Separator == std::string::npos) {
      ErrorLine = L + 1;
      ErrorText = "no frame/key pair";
      continue;
    }
    int Parsed = 0;
    if (!ViewToInt(ViewTrimmed(Line.substr(0, Separator)), Parsed)) {
      ErrorLine = L + 1;
      ErrorText = "frame number: bad format";
    } else {
      Frame = Parsed;
      // Frames from 0 up to and including FLastFrame are accepted.
      if (Frame < 0 || Frame > FLastFrame) {
        ErrorLine = L + 1;
        ErrorText = "invalid frame number";
      } else {
        // Each frame may appear once, since Restore requires a free frame for every key it
        // inserts.
        for (const auto &Pair : FCommand->NewKeys)
          if (Pair.first == Frame) {
            ErrorLine = L + 1;
            ErrorText = "duplicated frame number";
          }
      }
    }
    if (!ViewToFloat(ViewTrimmed(Line.substr(Separator + 1)), Value)) {
      ErrorLine = L + 1;
      ErrorText = "key value: bad format";
    }
    // An untouched line keeps a copy of its key; a changed one the kind and blend of the key
    // the track has at that frame (or had on that line).
    PKey *NewKey = nullptr;
    // The stored text includes the frame number, so an untouched line is recognised even if it has
    // moved to another row.
    for (const auto &Shown : FShownKeys)
      if (Shown.first == Line) {
        NewKey = Shown.second->Clone();
        break;
      }
    if (NewKey == nullptr) {
      auto *Float = new PFloatKey;
      Float->SetValue(Value);
      PFloatKey *Model = dynamic_cast<PFloatKey *>(Sequence->GetKey(Frame));
      if (Model == nullptr && L < static_cast<int>(FShownKeys.size()))
        Model = dynamic_cast<PFloatKey *>(FShownKeys[static_cast<std::size_t>(L)].second);
      if (Model != nullptr) {
        Float->SetInterpolationKind(Model->InterpolationKind());
        Float->SetBlend(Model->Blend());
      }
      NewKey = Float;
    }
    // A line with a bad frame or value is added too. That does no harm to the track, as an error
    // prevents Restore and the command still owns the key.
    FCommand->NewKeys.emplace_back(Frame, NewKey);
  }
  if (ErrorLine == -1) {
    // The first Restore call puts the new keys into the track; from then on the command holds the
    // old ones.
    FCommand->Restore();
    // The undo manager receives the command already applied. Without a manager it is deleted at
    // once, which frees the replaced keys, and the edit cannot be undone.
    if (UndoManager != nullptr)
      UndoManager->PushCommand(FCommand);
    else
      delete FCommand;
    // The form no longer owns the command, so the pointer is cleared to keep the destructor from
    // deleting it again.
    FCommand = nullptr;
    done(mrOk);
    return;
  }
  ShowMessageBox("Error [line " + std::to_string(ErrorLine) + "] : " + ErrorText, "Information",
                 TRVLPromptIcon::Error);
}

int TForm_ViewAsText::ExecForm(QDialog &Form) {
  return OnExecForm ? OnExecForm(&Form) : Form.exec();
}

void TForm_ViewAsText::MenuItem_FindClick() {
  TRVLTextEditorSearchDialogForm Form(this, SynEdit1, *FOptionsManager.TextEditorOptions());
  if (ExecForm(Form) == mrCancel)
    return;
  // Kept for Find Next, which reuses these flags with the search text stored in the options.
  FLastSearchOptions = Form.GetSearchOptions();
  const QString Search = Form.GetSearchFor();
  if ((FLastSearchOptions & ssoSelectedOnly) != 0 && !SynEdit1->hasSelectedText()) {
    ShowMessageBox("Tried to search selected text but no text is selected", "Information");
  } else if (RVLSearchReplace(
                 *SynEdit1, Search, QString(), FLastSearchOptions,
                 FOptionsManager.TextEditorOptions()->SearchOptions()->RegularExpressions()) <= 0) {
    ShowMessageBox("Search string '" + Search.toStdString() + "' not found.", "Information");
  }
  MenuItem_FindNext->setEnabled(
      FOptionsManager.TextEditorOptions()->SearchOptions()->SearchListCount() > 0);
}

void TForm_ViewAsText::MenuItem_FindNextClick() {
  const TRVLTextEditorSearchOptions &Search = *FOptionsManager.TextEditorOptions()->SearchOptions();
  if (Search.SearchListCount() == 0 || Search.SearchString().empty())
    return;
  // Without the scope flags the repeat continues from the caret. Direction, case and whole-word
  // choices stay as they were in the dialog.
  FLastSearchOptions &= static_cast<TSynSearchOptions>(~(ssoSelectedOnly | ssoEntireScope));
  const QString Text = QString::fromStdString(Search.SearchString());
  if (RVLSearchReplace(*SynEdit1, Text, QString(), FLastSearchOptions,
                       Search.RegularExpressions()) <= 0)
    ShowMessageBox("Search string '" + Text.toStdString() + "' not found.", "Information");
}

void TForm_ViewAsText::MenuItem_GotoLineNumberClick() {
  TRVLTextEditorGotoLineNumberForm Form(this, SynEdit1,
                                        *FOptionsManager.TextEditorOptions()->GoToLineOptions());
  if (ExecForm(Form) == mrCancel || Form.LineNumber < 1)
    return;
  const int Visible =
      static_cast<int>(SynEdit1->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  SynEdit1->setFirstVisibleLine(std::max(0, Form.LineNumber - 1 - Visible / 2));
  SynEdit1->setCursorPosition(std::min(Form.LineNumber - 1, std::max(0, SynEdit1->lines() - 1)), 0);
}

// Asks for a name until the user cancels or a name is accepted, then writes the text once. A
// failed write is reported and ends the command without asking again.
void TForm_ViewAsText::MenuItem_SaveAsClick() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Save;
  Request.Filter = "POV-Ray files(*.pov)|*.pov|POV-Ray include files(*.inc)|*.inc|"
                   "Text files(.txt)|*.txt|All files|*.*";
  Request.OverwritePrompt = true;
  for (;;) {
    if (!ExecuteFileDialog(Request))
      return;
    std::string Name = Request.FileName;
    if (QFileInfo(QString::fromStdString(Name)).suffix().isEmpty()) {
      static const char *const Extensions[] = {".pov", ".inc", ".txt", ""};
      // FilterIndex counts from 1 in the order of the filter list, so "scene" with filter 2
      // becomes "scene.inc". The fourth entry, also used for an index out of range, adds nothing.
      const int Index =
          Request.FilterIndex >= 1 && Request.FilterIndex <= 4 ? Request.FilterIndex : 4;
      Name += Extensions[Index - 1];
      // The dialog asked about the name typed, not about this one.
      if (Name != Request.FileName && QFileInfo::exists(QString::fromStdString(Name)) &&
          ShowQuestionBox("File " + Name + " already exists. Do you want to replace it?",
                          "Confirm Save As") != mrYes)
        continue;
    }
    std::string Error;
    if (!RVLSafeWriteFile(Name, RVLEditorBytes(*SynEdit1), false, Error))
      ShowMessageBox(Error, "Information", TRVLPromptIcon::Error);
    return;
  }
}

void TForm_ViewAsText::MenuItem_OpenClick() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  Request.Filter = "Text files(.txt)|*.txt|All files|*.*";
  Request.PathMustExist = true;
  Request.FileMustExist = true;
  if (!ExecuteFileDialog(Request))
    return;
  std::string Bytes, Error;
  if (!RVLReadRegularFile(Request.FileName, Bytes, Error)) {
    ShowMessageBox(Error, "Information", TRVLPromptIcon::Error);
    return;
  }
  RVLSetEditorBytes(*SynEdit1, Bytes);
  // BitBtn1Click ignores text that is not marked as modified, so without this a loaded file would
  // be dropped on OK.
  SynEdit1->setModified(true);
}

} // namespace RVL
