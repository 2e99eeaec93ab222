/*
 * Runs a tabbed script editor in which a file is a tab, an entry of TextEditorManager and a
 * Scintilla editor, all found by the tab's index. Opening reads the file, cuts it to the limits,
 * fills an editor and adds the tab; TabControl_MainChange then shows that editor and makes it
 * FEditor, which the menus and status panels work on. Code that moves tabs blocks the tab bar's
 * signals and calls TabControl_MainChange itself. Saving goes through SaveFile, whose callers
 * settle the name before it and clear the modified mark after it.
 */
#include "Tavrel_Text_Editor/Form_TextEditor.h"

#include "Tavrel3D_Controls/RVLWindowPlacement.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLOptionsManagerForm.h"
#include "Tavrel3D_Options/RVLRegistryIniFile.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorAssign.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLCompleteVersion.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"
#include "Tavrel_Text_Editor/RVLTextEditorExport.h"
#include "Tavrel_Text_Editor/RVLTextEditorHost.h"
#include "Tavrel_Text_Editor/RVLTextEditorKeywords.h"
#include "highlighters/SynEditHighlighter.h"
#include "highlighters/SynHighlighterPov.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <vector>

namespace RVL {
namespace {

// Cuts at the last slash: "/a/b.pov" gives "b.pov", a name without a slash comes back whole, and
// "/a/" gives an empty string.
std::string EditorNameWithoutFolder(const std::string &Name) {
  const std::size_t Slash = Name.rfind('/');
  return Slash == std::string::npos ? Name : Name.substr(Slash + 1);
}

// A file in the root keeps its slash, so "/x.pov" gives "/", while a bare "x.pov" gives an empty
// string. OpenFile relies on that empty answer to leave such a name out of FFolders.
std::string EditorFolderOf(const std::string &Name) {
  const std::size_t Slash = Name.rfind('/');
  if (Slash == std::string::npos)
    return std::string();
  return Slash == 0 ? std::string("/") : Name.substr(0, Slash);
}

// The dot is looked for in the last part of the path, so "/a.b/scene" has no extension. The answer
// includes the dot and is in lower case, ".POV" giving ".pov", which is the form the highlighter
// lookup and AskFileName compare with. A name that ends in a dot yields "." and so counts as
// having an extension.
std::string EditorLowerExtension(const std::string &Name) {
  const std::string Base = EditorNameWithoutFolder(Name);
  const std::size_t Dot = Base.rfind('.');
  if (Dot == std::string::npos)
    return std::string();
  return QString::fromStdString(Base.substr(Dot)).toLower().toStdString();
}

std::string EditorTrimmed(const std::string &Text) {
  return QString::fromStdString(Text).trimmed().toStdString();
}

// An empty name stays empty rather than being resolved against the current folder: FormActivate
// takes an empty pending name to mean that there is nothing to open. Other names lose their "."
// and ".." parts, so that one file reached by two spellings is found as one open tab.
std::string EditorAbsolute(const std::string &Name) {
  if (Name.empty())
    return Name;
  return QDir::cleanPath(QFileInfo(QString::fromStdString(Name)).absoluteFilePath()).toStdString();
}

// Without a prompt service nothing is shown and the answer is mrOk, so code that reports a failure
// this way still has to return its own failure value.
int EditorInformation(const std::string &Text, TRVLPromptIcon Icon = TRVLPromptIcon::Information) {
  TRVLPrompt Prompt;
  Prompt.Text = Text;
  Prompt.Caption = "Information";
  Prompt.Icon = Icon;
  if (PromptService() == nullptr)
    return mrOk;
  return PromptService()->Show(Prompt);
}

// A size as a user reads it: "950 bytes", "100 KB", "2.5 MB", "1.2 GB".
std::string EditorSizeText(std::size_t Bytes) {
  // The steps are decimal, not powers of two: 999 gives "999 bytes" and 1000 gives "1 KB".
  if (Bytes < 1000)
    return std::to_string(Bytes) + " bytes";
  const char *Unit = Bytes < 1000000 ? " KB" : Bytes < 1000000000 ? " MB" : " GB";
  const double Value = static_cast<double>(Bytes) / (Bytes < 1000000      ? 1e3
                                                     : Bytes < 1000000000 ? 1e6
                                                                          : 1e9);
  // Values under 10 get one decimal, larger ones none: 2500000 gives "2.5 MB" and 150000 gives
  // "150 KB". A whole value then drops its ".0"; 9960 is 9.96, is rounded to "10.0" and ends as
  // "10 KB".
  QString Text = QString::number(Value, 'f', Value < 10 ? 1 : 0);
  if (Text.endsWith(QStringLiteral(".0")))
    Text.chop(2);
  return Text.toStdString() + Unit;
}

// The file's first MaxBytes bytes (all of them when it is no larger) and its whole size: a file
// past what the editor holds is never read whole.
bool EditorReadHead(const std::string &Name, std::size_t MaxBytes, std::string &Bytes,
                    std::size_t &FullSize, std::string &Error, PFileIdentity *Identity = nullptr) {
  // Never waits on a named pipe or a device: they are refused, as a folder is.
  return RVLReadRegularFileHead(Name, MaxBytes, Bytes, FullSize, Error, Identity);
}

// Cuts Bytes, the first bytes of the file Name (FullSize in all), to what the editor shows as it
// is: a file past the largest ends at its last line end within it, a line past the longest keeps
// its first bytes (whole characters of UTF-8). True when anything was cut, with the notice to
// give the user.
bool EditorCutToLimits(const std::string &Name, std::string &Bytes, std::size_t FullSize,
                       const RVLEditorLimits &Limits, std::string &Notice) {
  std::vector<std::string> Reasons;
  std::string Shown;
  // Bytes holds the head that was read, which may stop in the middle of a line. Cutting after the
  // last line end drops that partial line: a head "ab\ncd" becomes "ab\n". A head without a line
  // end is kept as it is, and the line length pass below still applies to it.
  if (FullSize > Limits.LargestFile) {
    const std::size_t LastEnd = Bytes.find_last_of("\r\n");
    if (LastEnd != std::string::npos)
      Bytes.resize(LastEnd + 1);
    Reasons.push_back(Name + " is " + EditorSizeText(FullSize) +
                      " in size, and the editor shows files up to " +
                      EditorSizeText(Limits.LargestFile) + ": only its first " +
                      EditorSizeText(Bytes.size()) + " are shown");
  }
  const char *const Data = Bytes.data();
  const std::size_t Size = Bytes.size();
  std::size_t FirstLong = 0, FirstLength = 0, LongLines = 0;
  std::size_t LineStart = 0, Line = 0;
  for (std::size_t I = 0; I <= Size; ++I) {
    if (I < Size && Data[I] != '\n' && Data[I] != '\r')
      continue;
    // The count goes up only for a line over the limit, because the second half of the condition
    // is not evaluated otherwise; its old value of 0 marks the first such line.
    if (I - LineStart > Limits.LongestLine && LongLines++ == 0) {
      FirstLong = Line;
      FirstLength = I - LineStart;
    }
    // CR LF is one line end. In "ab\r\ncd" the loop stops at 2, steps to 3 and starts the next
    // line at 4. Without the step an empty line would be counted between the two bytes, and the
    // line number in the notice would be too high.
    if (I + 1 < Size && Data[I] == '\r' && Data[I + 1] == '\n')
      ++I;
    LineStart = I + 1;
    ++Line;
  }
  if (LongLines > 0) {
    // An upper bound for the cut text: a line keeps at most LongestLine bytes plus two for its
    // line end, and the result cannot be longer than the input.
    Shown.reserve(std::min(Size, (Line + 1) * (Limits.LongestLine + 2)));
    LineStart = 0;
    for (std::size_t I = 0; I <= Size; ++I) {
      if (I < Size && Data[I] != '\n' && Data[I] != '\r')
        continue;
      std::size_t Kept = I - LineStart;
      if (Kept > Limits.LongestLine) {
        // The byte at LineStart + Kept is the first one dropped, and it exists because the line is
        // longer than Kept. If it is a continuation byte (binary 10xxxxxx), the cut would split a
        // character, so the loop below moves back to that character's first byte. With a two-byte
        // character across the limit, one byte less is kept.
        Kept = Limits.LongestLine;
        // Not inside a character of UTF-8: the rest of the text keeps its encoding.
        while (Kept > 0 && (static_cast<unsigned char>(Data[LineStart + Kept]) & 0xC0) == 0x80)
          --Kept;
      }
      Shown.append(Data + LineStart, Kept);
      if (I == Size)
        break;
      const std::size_t End =
          I + 1 < Size && Data[I] == '\r' && Data[I + 1] == '\n' ? I + 2 : I + 1;
      Shown.append(Data + I, End - I);
      I = End - 1;
      LineStart = End;
    }
    Bytes.swap(Shown);
    std::string Reason = "line " + std::to_string(FirstLong + 1) + " of " + Name + " is " +
                         EditorSizeText(FirstLength) + " long";
    if (LongLines > 1)
      Reason += " (and " + std::to_string(LongLines - 1) +
                (LongLines == 2 ? " more line is over " : " more lines are over ") +
                EditorSizeText(Limits.LongestLine) + ")";
    Reasons.push_back(
        Reason + ", and the editor shows lines up to " + EditorSizeText(Limits.LongestLine) +
        ": longer lines are cut to their first " + EditorSizeText(Limits.LongestLine));
  }
  if (Reasons.empty())
    return false;
  Notice.clear();
  for (const std::string &Reason : Reasons)
    Notice += (Notice.empty() ? std::string() : "; ") + Reason;
  // A reason starts with the file's name or with "line", so only the finished text gets a capital.
  // The cast is needed because toupper is undefined for negative char values; a path that starts
  // with a slash is left as it is.
  Notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Notice[0])));
  Notice += ".\n\nThe file is opened read-only and without colours. Replace Current Scene and "
            "Merge With Current Scene import the whole file as it is on the disk.";
  return true;
}

// AskFileName counts these three entries from 1, both to preselect a filter and to append ".pov"
// or ".txt". A new or moved entry has to be matched by its FilterIndex values.
const char *const EditorOpenFilter =
    "POV-Ray files(*.pov,*.inc)|*.pov;*.inc|Text files(.txt)|*.txt|All files(*.*)|*.*";

} // namespace

// FFirstShow 1 makes the first showEvent read the stored window place. No file is pending, so the
// window comes up with no tab.
TForm_TextEditor::TForm_TextEditor(TRVLOptionsManager &OptionsManager, QWidget *Owner)
    : QDialog(Owner), FFirstShow(1), FOptionsManager(OptionsManager) {
  // Numbers in scripts and messages use the point whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  CreateControls();
}

// The file is not opened here but kept in FPendingFileName until the window is shown or activated,
// so that prompts about it appear over a visible window. FFileName stays set afterwards for
// ShowModal's caption. FFirstShow 0 means that the stored window place is not read.
TForm_TextEditor::TForm_TextEditor(const std::string &FileName, TRVLOptionsManager &OptionsManager,
                                   QWidget *Owner)
    : QDialog(Owner), FFirstShow(0), FPendingFileName(EditorAbsolute(FileName)),
      FOptionsManager(OptionsManager), FFileName(EditorAbsolute(FileName)) {
  std::setlocale(LC_NUMERIC, "C");
  CreateControls();
}

// The editors are children of Panel_BackPanel and are deleted by Qt with the widget tree, after
// this body has run. The lexers therefore have to be released here, while the editors can still be
// reached through TextEditorManager.
TForm_TextEditor::~TForm_TextEditor() {
  if (FEditor != nullptr && FCompletionEditor != nullptr)
    FCompletionEditor = nullptr;
  // The shared highlighters outlive this window: detach them from its editors.
  for (int I = 0; I < TextEditorManager.Count(); ++I)
    if (QsciScintilla *E = TextEditorManager.File(I)->Editor)
      E->setLexer(nullptr);
}

// Builds the widgets from the outside in. The order matters in places: the tool bar shares actions
// that CreateMenus makes, and the last call, TabControl_MainChange, touches the panels, actions
// and buttons, so all of them must exist by then.
void TForm_TextEditor::CreateControls() {
  setObjectName(QStringLiteral("Form_TextEditor"));
  setWindowTitle(QStringLiteral("Text Editor"));
  setMinimumSize(400, 300);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  Layout->setMenuBar(MainMenu);
  auto *Tools = new QToolBar(this);
  Tools->setObjectName(QStringLiteral("ToolBar_Edit"));
  Layout->addWidget(Tools);
  TabControl_Main = new QTabBar(this);
  TabControl_Main->setObjectName(QStringLiteral("TabControl_Main"));
  TabControl_Main->setExpanding(false);
  Layout->addWidget(TabControl_Main);
  Splitter_MainSplitter = new QSplitter(Qt::Vertical, this);
  Splitter_MainSplitter->setObjectName(QStringLiteral("Splitter_MainSplitter"));
  Panel_BackPanel = new QWidget(Splitter_MainSplitter);
  Panel_BackPanel->setObjectName(QStringLiteral("Panel_BackPanel"));
  auto *Back = new QVBoxLayout(Panel_BackPanel);
  Back->setContentsMargins(0, 0, 0, 0);
  ListBox_MessageView = new QListWidget(Splitter_MainSplitter);
  ListBox_MessageView->setObjectName(QStringLiteral("ListBox_MessageView"));
  ListBox_MessageView->setContextMenuPolicy(Qt::CustomContextMenu);
  ListBox_MessageView->installEventFilter(this);
  Splitter_MainSplitter->addWidget(Panel_BackPanel);
  Splitter_MainSplitter->addWidget(ListBox_MessageView);
  // The editor's half cannot be dragged shut, but the message view can. A height of 0 is how
  // MessageViewHeight's callers recognise a hidden message view.
  Splitter_MainSplitter->setCollapsible(0, false);
  Splitter_MainSplitter->setSizes({400, 70});
  Layout->addWidget(Splitter_MainSplitter, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  const int Widths[5] = {250, 55, 55, 80, 50};
  // The widths follow the panels' order, which the status code addresses by number: 1 is the line,
  // 2 the column, 3 the modified mark and 4 the insert mode.
  for (int I = 0; I < 5; ++I) {
    FPanels[I] = new QLabel(StatusBar);
    FPanels[I]->setMinimumWidth(Widths[I]);
    StatusBar->addWidget(FPanels[I]);
  }
  Layout->addWidget(StatusBar);
  CreateMenus();
  for (QAction *A :
       {Action_Undo, Action_Redo, Action_Cut, Action_Copy, Action_Paste, Action_Delete})
    Tools->addAction(A);
  Tools->addSeparator();
  Tools->addAction(MenuItem_New);
  Tools->addAction(MenuItem_Open);
  // The buttons start disabled; CurrentEditorStatusChange enables them once an editor is shown
  // and, for the two save buttons, once there is something to save.
  auto Button = [&](const char *Name, const QString &Text, const QString &Hint) {
    auto *B = new QToolButton(Tools);
    B->setObjectName(QString::fromLatin1(Name));
    B->setText(Text);
    B->setToolTip(Hint);
    B->setEnabled(false);
    Tools->addWidget(B);
    return B;
  };
  ToolButton_Save =
      Button("ToolButton_Save", QStringLiteral("Save"), QStringLiteral("Save Current File"));
  ToolButton_SaveAll =
      Button("ToolButton_SaveAll", QStringLiteral("Save All"), QStringLiteral("Save All FIles"));
  ToolButton_Close = Button("ToolButton_Close", QStringLiteral("Close"), QStringLiteral("Close"));
  connect(ToolButton_Save, &QToolButton::clicked, this, [this] { Save(); });
  connect(ToolButton_SaveAll, &QToolButton::clicked, this, [this] { SaveAll(); });
  connect(ToolButton_Close, &QToolButton::clicked, this, [this] { Close(); });
  Tools->addSeparator();
  Tools->addAction(Action_HelpContents);
  connect(TabControl_Main, &QTabBar::currentChanged, this,
          [this](int) { TabControl_MainChange(); });
  connect(ListBox_MessageView, &QListWidget::itemDoubleClicked, this, [this] { GotoMessage(); });
  connect(ListBox_MessageView, &QListWidget::currentRowChanged, this,
          [this] { CurrentEditorStatusChange(scAll); });
  connect(ListBox_MessageView, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
    // A right click selects the row under the pointer first, because Edit Source works on the
    // current row. The focus then has to move to the list, since CurrentEditorStatusChange decides
    // by focus whether Copy belongs to the messages or to the editor.
    if (QListWidgetItem *Item = ListBox_MessageView->itemAt(P))
      ListBox_MessageView->setCurrentItem(Item);
    ListBox_MessageView->setFocus();
    PopupMenu_Messages->popup(ListBox_MessageView->mapToGlobal(P));
  });
  resize(760, 560);
  // No tab exists yet, so this takes the branch without a file and disables the editing actions.
  TabControl_MainChange();
}

// Makes the actions, their shortcuts and the menus. Most menus set the state of their items just
// before they open instead of on each change; the editing actions are the exception, as they are
// also on the tool bar and are kept current by CurrentEditorStatusChange.
void TForm_TextEditor::CreateMenus() {
  auto Act = [this](QMenu *Menu, const char *Name, const QString &Caption, const QString &Hint,
                    const QKeySequence &Key = QKeySequence()) {
    auto *A = new QAction(Caption, this);
    A->setObjectName(QString::fromLatin1(Name));
    A->setStatusTip(Hint);
    A->setToolTip(Hint);
    if (!Key.isEmpty()) {
      A->setShortcut(Key);
      A->setShortcutContext(Qt::WindowShortcut);
    }
    // The action is added to the window as well as to its menu, so its shortcut works while the
    // menu is closed. Forward and Backward pass no menu at all and can be reached through their
    // keys alone because of this line.
    addAction(A);
    if (Menu != nullptr)
      Menu->addAction(A);
    return A;
  };
  QMenu *File = MainMenu->addMenu(QStringLiteral("&File"));
  File->setObjectName(QStringLiteral("MenuItem_File"));
  MenuItem_New = Act(File, "MenuItem_New", QStringLiteral("New"), QStringLiteral("New File"));
  MenuItem_Open = Act(File, "MenuItem_Open", QStringLiteral("Open"), QStringLiteral("Open File"));
  MenuItem_Reopen = File->addMenu(QStringLiteral("Reopen"));
  MenuItem_Reopen->setObjectName(QStringLiteral("MenuItem_Reopen"));
  MenuItem_Reopen->setStatusTip(QStringLiteral("Reopen Recent File"));
  // Ten fixed entries are made once, and FillReopenMenu gives them their texts whenever the menu
  // opens. An entry knows its position, not its file, so ReopenFile looks the name up again and
  // checks the range.
  for (int I = 0; I < 10; ++I) {
    QAction *A = MenuItem_Reopen->addAction(QString());
    connect(A, &QAction::triggered, this, [this, I] { ReopenFile(I); });
  }
  connect(MenuItem_Reopen, &QMenu::aboutToShow, this, [this] { FillReopenMenu(); });
  MenuItem_Close = Act(File, "MenuItem_Close", QStringLiteral("Close"),
                       QStringLiteral("Close Current File"), QKeySequence(Qt::CTRL | Qt::Key_F4));
  MenuItem_CloseAll = Act(File, "MenuItem_CloseAll", QStringLiteral("Close All"),
                          QStringLiteral("Close All Files"));
  MenuItem_Save = Act(File, "MenuItem_Save", QStringLiteral("Save"),
                      QStringLiteral("Save Current File"), QKeySequence(Qt::CTRL | Qt::Key_S));
  MenuItem_SaveAs = Act(File, "MenuItem_SaveAs", QStringLiteral("Save As..."),
                        QStringLiteral("Save Current File With a Different Name"));
  MenuItem_SaveAll = Act(File, "MenuItem_SaveAll", QStringLiteral("Save All"),
                         QStringLiteral("Save All Modified Files"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  File->addSeparator();
  MenuItem_Exit = Act(File, "MenuItem_Exit", QStringLiteral("Exit"), QString());
  connect(MenuItem_New, &QAction::triggered, this, [this] { New(); });
  connect(MenuItem_Open, &QAction::triggered, this, [this] { Open(); });
  connect(MenuItem_Close, &QAction::triggered, this, [this] { Close(); });
  connect(MenuItem_CloseAll, &QAction::triggered, this, [this] { CloseAll(false); });
  connect(MenuItem_Save, &QAction::triggered, this, [this] { Save(); });
  connect(MenuItem_SaveAs, &QAction::triggered, this, [this] { SaveAs(); });
  connect(MenuItem_SaveAll, &QAction::triggered, this, [this] { SaveAll(); });
  connect(MenuItem_Exit, &QAction::triggered, this, [this] { close(); });
  connect(File, &QMenu::aboutToShow, this, [this] {
    const bool HasEditor = FEditor != nullptr;
    MenuItem_Close->setEnabled(HasEditor);
    MenuItem_CloseAll->setEnabled(HasEditor);
    MenuItem_Save->setEnabled(HasEditor && FEditor->isModified());
    MenuItem_SaveAll->setEnabled(HasEditor && (FEditor->isModified() || AnyFileModified()));
    MenuItem_SaveAs->setEnabled(HasEditor);
  });

  QMenu *Edit = MainMenu->addMenu(QStringLiteral("&Edit"));
  Action_Undo = Act(Edit, "Action_Undo", QStringLiteral("Undo"), QStringLiteral("Undo Last Action"),
                    QKeySequence(Qt::CTRL | Qt::Key_Z));
  Action_Redo = Act(Edit, "Action_Redo", QStringLiteral("Redo"),
                    QStringLiteral("Redo Last Undone Action"), QKeySequence(Qt::CTRL | Qt::Key_Y));
  Action_Cut = Act(Edit, "Action_Cut", QStringLiteral("Cut"),
                   QStringLiteral("Cuts the Selection and Puts it on the Clipboard"),
                   QKeySequence(Qt::CTRL | Qt::Key_X));
  Action_Copy = Act(Edit, "Action_Copy", QStringLiteral("Copy"),
                    QStringLiteral("Copies the Selection and Puts it on the Clipboard"),
                    QKeySequence(Qt::CTRL | Qt::Key_C));
  Action_Paste =
      Act(Edit, "Action_Paste", QStringLiteral("Paste"),
          QStringLiteral("Inserts Clipboard Contents"), QKeySequence(Qt::CTRL | Qt::Key_V));
  Action_Delete = Act(Edit, "Action_Delete", QStringLiteral("Delete"),
                      QStringLiteral("Erases the Selection"), QKeySequence(Qt::Key_Delete));
  Action_SelectAll =
      Act(Edit, "Action_SelectAll", QStringLiteral("Select &All"),
          QStringLiteral("Selects the Entire Document"), QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(Action_Undo, &QAction::triggered, this, [this] {
    if (FEditor != nullptr)
      FEditor->undo();
  });
  connect(Action_Redo, &QAction::triggered, this, [this] {
    if (FEditor != nullptr)
      FEditor->redo();
  });
  connect(Action_Cut, &QAction::triggered, this, [this] {
    if (FEditor != nullptr)
      FEditor->cut();
  });
  connect(Action_Copy, &QAction::triggered, this, [this] { Copy(); });
  connect(Action_Paste, &QAction::triggered, this, [this] {
    if (FEditor != nullptr)
      FEditor->paste();
  });
  connect(Action_Delete, &QAction::triggered, this, [this] {
    if (FEditor != nullptr)
      FEditor->removeSelectedText();
  });
  // The focus decides which text is meant: all messages when the message list has it, else the
  // shown editor's text.
  connect(Action_SelectAll, &QAction::triggered, this, [this] {
    if (ListBox_MessageView->hasFocus())
      ListBox_MessageView->selectAll();
    else if (FEditor != nullptr)
      FEditor->selectAll();
  });
  Action_Forward = Act(nullptr, "Action_Forward", QStringLiteral("Forward"), QString(),
                       QKeySequence(Qt::CTRL | Qt::Key_Tab));
  Action_Backward = Act(nullptr, "Action_Backward", QStringLiteral("Backward"), QString(),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
  connect(Action_Forward, &QAction::triggered, this, [this] { Forward(); });
  connect(Action_Backward, &QAction::triggered, this, [this] { Backward(); });

  QMenu *Search = MainMenu->addMenu(QStringLiteral("&Search"));
  MenuItem_Find = Act(Search, "MenuItem_Find", QStringLiteral("&Find..."),
                      QStringLiteral("Find Text"), QKeySequence(Qt::CTRL | Qt::Key_F));
  MenuItem_Replace =
      Act(Search, "MenuItem_Replace", QStringLiteral("Replace..."),
          QStringLiteral("Find and Replace Text"), QKeySequence(Qt::CTRL | Qt::Key_R));
  MenuItem_FindNext =
      Act(Search, "MenuItem_FindNext", QStringLiteral("Find Next"),
          QStringLiteral("Repeat the Last Find ( not Replace )"), QKeySequence(Qt::Key_F3));
  MenuItem_GotoLineNumber =
      Act(Search, "MenuItem_GotoLineNumber", QStringLiteral("Go to Line Number..."), QString());
  QMenu *SearchBookmarks = Search->addMenu(QStringLiteral("Goto Bookmark"));
  SearchBookmarks->setStatusTip(QStringLiteral("Go to a Preset File Bookmark"));
  connect(MenuItem_Find, &QAction::triggered, this, [this] { Find(); });
  connect(MenuItem_Replace, &QAction::triggered, this, [this] { Replace(); });
  connect(MenuItem_FindNext, &QAction::triggered, this, [this] { FindNext(); });
  connect(MenuItem_GotoLineNumber, &QAction::triggered, this, [this] { GotoLineNumber(); });
  connect(Search, &QMenu::aboutToShow, this, [this, SearchBookmarks] {
    const bool HasEditor = FEditor != nullptr;
    MenuItem_GotoLineNumber->setEnabled(HasEditor);
    MenuItem_Find->setEnabled(HasEditor);
    SearchBookmarks->setEnabled(HasEditor);
    MenuItem_Replace->setEnabled(HasEditor && !FEditor->isReadOnly());
    MenuItem_FindNext->setEnabled(CanFindNext());
  });
  // Serves three menus. With Toggle the items carry check marks and set or clear a bookmark;
  // without it they jump, and an item whose bookmark is not set is disabled when the menu opens.
  // The item's position is the bookmark's number, so nothing may be inserted before these ten.
  auto BookmarkMenu = [this](QMenu *Menu, bool Toggle, const char *Format) {
    for (int I = 0; I < 10; ++I) {
      QString Caption = QString::fromLatin1(Format).arg(I);
      if (Toggle && I == 2)
        Caption = QStringLiteral("Bookmark  &2");
      QAction *A = Menu->addAction(Caption);
      A->setCheckable(Toggle);
      connect(A, &QAction::triggered, this, [this, I, Toggle] {
        if (Toggle)
          ToggleBookmark(I);
        else
          GotoBookmark(I);
      });
    }
    connect(Menu, &QMenu::aboutToShow, this, [this, Menu, Toggle] {
      const QList<QAction *> Items = Menu->actions();
      for (int I = 0; I < Items.size() && I < 10; ++I) {
        if (Toggle)
          Items[I]->setChecked(BookmarkSet(I));
        else
          Items[I]->setEnabled(BookmarkSet(I));
      }
    });
  };
  BookmarkMenu(SearchBookmarks, false, "Bookmark %1");

  QMenu *Import = MainMenu->addMenu(QStringLiteral("Import"));
  MenuItem_ReplaceCurrentScene =
      Act(Import, "MenuItem_ReplaceCurrentScene", QStringLiteral("Replace Current Scene"),
          QStringLiteral("Import the Current File "));
  MenuItem_MergeWithCurrentScene = Act(Import, "MenuItem_MergeWithCurrentScene",
                                       QStringLiteral("Merge With Current Scene"), QString());
  connect(MenuItem_ReplaceCurrentScene, &QAction::triggered, this,
          [this] { ReplaceCurrentScene(); });
  connect(MenuItem_MergeWithCurrentScene, &QAction::triggered, this,
          [this] { MergeWithCurrentScene(); });
  connect(Import, &QMenu::aboutToShow, this, [this] {
    const bool HasLines = FEditor != nullptr && FEditor->lines() >= 1;
    MenuItem_ReplaceCurrentScene->setEnabled(HasLines);
    MenuItem_MergeWithCurrentScene->setEnabled(HasLines);
  });

  QMenu *Export = MainMenu->addMenu(QStringLiteral("Export"));
  QMenu *ExportAs = Export->addMenu(QStringLiteral("Export Text As.."));
  QAction *Rtf = ExportAs->addAction(QStringLiteral("Rtf File"));
  Rtf->setStatusTip(QStringLiteral("Export the Current File as Rich Text"));
  QAction *Html = ExportAs->addAction(QStringLiteral("Html File"));
  Html->setStatusTip(QStringLiteral("Export the Current File as html file"));
  connect(Rtf, &QAction::triggered, this, [this] { ExportText(false); });
  connect(Html, &QAction::triggered, this, [this] { ExportText(true); });
  connect(Export, &QMenu::aboutToShow, this, [this, ExportAs] {
    RVLEditorTextFile *File = CurrentFile();
    // The exporters take the highlighter by reference to colour the text, so a file without one,
    // such as one opened as plain text, offers no export.
    ExportAs->setEnabled(FEditor != nullptr && FEditor->lines() >= 1 && File != nullptr &&
                         File->Highlighter != nullptr);
  });

  QMenu *Settings = MainMenu->addMenu(QStringLiteral("Settings"));
  QAction *Options = Settings->addAction(QStringLiteral("Options"));
  Options->setStatusTip(QStringLiteral("Set the Text Editor and Importer Options"));
  connect(Options, &QAction::triggered, this, [this] {
    {
      // The inner block destroys the options form before the options are applied. The result of
      // exec is not looked at, so the editors are refreshed however the form was closed.
      TRVLOptionsManagerForm Form(this, FOptionsManager, FOptionsManager.TextEditorOptions());
      Form.exec();
    }
    ApplyOptions();
    if (Host != nullptr)
      Host->ApplyUserPreferences();
  });

  QMenu *Help = MainMenu->addMenu(QStringLiteral("Help"));
  Action_HelpContents = Act(Help, "Action_HelpContents", QStringLiteral("&Contents"),
                            QStringLiteral("Help Contents"), QKeySequence(Qt::Key_F1));
  connect(Action_HelpContents, &QAction::triggered, this, [this] {
    if (Host != nullptr)
      Host->HelpContents();
  });
  QAction *HelpOnEditor = Help->addAction(QStringLiteral("Help on Text Editor"));
  HelpOnEditor->setStatusTip(QStringLiteral("Help on Text Editor"));
  QAction *About = Help->addAction(QStringLiteral("About"));
  About->setStatusTip(QStringLiteral("About Tavrel3D"));
  connect(About, &QAction::triggered, this, [this] {
    if (Host != nullptr)
      Host->About();
  });

  PopupMenu_Editor = new QMenu(this);
  PopupMenu_Editor->setObjectName(QStringLiteral("PopupMenu_Editor"));
  MenuItem_OpenFileAtCursor = Act(PopupMenu_Editor, "MenuItem_OpenFileAtCursor",
                                  QStringLiteral("Open File at cursor"), QString());
  connect(MenuItem_OpenFileAtCursor, &QAction::triggered, this, [this] { OpenFileAtCursor(); });
  QAction *NewFile = PopupMenu_Editor->addAction(QStringLiteral("New File"));
  NewFile->setStatusTip(QStringLiteral("New Text File"));
  connect(NewFile, &QAction::triggered, this, [this] { New(); });
  QAction *CloseFile = PopupMenu_Editor->addAction(QStringLiteral("Close File"));
  CloseFile->setStatusTip(QStringLiteral("Close Current File"));
  connect(CloseFile, &QAction::triggered, this, [this] { Close(); });
  MenuItem_CloseAllButThis =
      Act(PopupMenu_Editor, "MenuItem_CloseAllButThis", QStringLiteral("Close All Files but This"),
          QStringLiteral("Close All Files Except the Current Selected One"));
  connect(MenuItem_CloseAllButThis, &QAction::triggered, this, [this] { CloseAll(true); });
  QMenu *Toggle = PopupMenu_Editor->addMenu(QStringLiteral("&Toggle Bookmarks"));
  Toggle->setStatusTip(QStringLiteral("Set a File Bookmark"));
  BookmarkMenu(Toggle, true, "Bookmark &%1");
  QMenu *Goto = PopupMenu_Editor->addMenu(QStringLiteral("&Goto Bookmark"));
  Goto->setStatusTip(QStringLiteral("Go to a Preset Bookmark"));
  BookmarkMenu(Goto, false, "Bookmark &%1");
  MenuItem_ReadOnly = Act(PopupMenu_Editor, "MenuItem_ReadOnly", QStringLiteral("Read Only"),
                          QStringLiteral("Set The Current File Status as Read Only"));
  MenuItem_ReadOnly->setCheckable(true);
  connect(MenuItem_ReadOnly, &QAction::triggered, this, [this] { ToggleReadOnly(); });
  MenuItem_HideMessageView = Act(PopupMenu_Editor, "MenuItem_HideMessageView",
                                 QStringLiteral("Hide Message View"), QString());
  connect(MenuItem_HideMessageView, &QAction::triggered, this, [this] { ToggleMessageView(); });
  MenuItem_ClearMessages =
      Act(PopupMenu_Editor, "MenuItem_ClearMessages", QStringLiteral("Clear Messages"),
          QStringLiteral("Clear All Messages In the Message View"));
  connect(MenuItem_ClearMessages, &QAction::triggered, this, [this] { ClearMessages(); });
  connect(PopupMenu_Editor, &QMenu::aboutToShow, this, [this, NewFile, CloseFile] {
    // The item shows the very name it would open, found anew each time the menu opens because the
    // caret may have moved. An empty name means that the caret is not in a quoted file name of a
    // known kind.
    const std::string Name = FileNameAtCursor();
    MenuItem_OpenFileAtCursor->setEnabled(!Name.empty());
    MenuItem_OpenFileAtCursor->setText(
        Name.empty() ? QStringLiteral("Open File at cursor")
                     : QStringLiteral("Open File \"%1\"").arg(QString::fromStdString(Name)));
    const bool Shown = MessageViewHeight() > 0;
    MenuItem_HideMessageView->setText(Shown ? QStringLiteral("Hide Message View")
                                            : QStringLiteral("Show Message View"));
    MenuItem_HideMessageView->setStatusTip(
        Shown ? QStringLiteral("Hides the Parser Message View at the Bottom of the Page")
              : QStringLiteral("Shows the Parser Message View at the Bottom of the Page"));
    MenuItem_CloseAllButThis->setEnabled(FEditor != nullptr && TextEditorManager.Count() > 1);
    MenuItem_ReadOnly->setChecked(FEditor != nullptr && FEditor->isReadOnly());
    CloseFile->setEnabled(FEditor != nullptr);
    NewFile->setEnabled(FEditor != nullptr);
    MenuItem_ClearMessages->setEnabled(ListBox_MessageView->count() > 0);
  });

  PopupMenu_Messages = new QMenu(this);
  PopupMenu_Messages->setObjectName(QStringLiteral("PopupMenu_Messages"));
  MenuItem_EditSource = PopupMenu_Messages->addAction(QStringLiteral("Edit Source"));
  connect(MenuItem_EditSource, &QAction::triggered, this, [this] { GotoMessage(); });
  // This is the Edit menu's own action, not a second one, so its enabled state depends on the
  // focus. The refresh when this menu opens makes it follow the message list's current row.
  PopupMenu_Messages->addAction(Action_Copy);
  QAction *ClearInList = PopupMenu_Messages->addAction(QStringLiteral("Clear Messages"));
  connect(ClearInList, &QAction::triggered, this, [this] { ClearMessages(); });
  MenuItem_SaveMessages = PopupMenu_Messages->addAction(QStringLiteral("Save Messages"));
  connect(MenuItem_SaveMessages, &QAction::triggered, this, [this] { SaveMessages(); });
  QAction *HideInList = PopupMenu_Messages->addAction(QStringLiteral("Hide Message View"));
  connect(HideInList, &QAction::triggered, this, [this] { ToggleMessageView(); });
  connect(PopupMenu_Messages, &QMenu::aboutToShow, this, [this, ClearInList] {
    CurrentEditorStatusChange(scAll);
    MenuItem_EditSource->setEnabled(ListBox_MessageView->currentRow() >= 0);
    ClearInList->setEnabled(ListBox_MessageView->count() > 0);
    MenuItem_SaveMessages->setEnabled(ListBox_MessageView->count() > 0);
  });
}

int TForm_TextEditor::ShowModal() {
  TRVLPrompt Prompt;
  Prompt.Caption = FFileName.empty() ? std::string("Text Editor") : "Text Editor - " + FFileName;
  Prompt.Text = FFileName;
  return ShowModalWindow(Prompt, this);
}

// The layout is read before the base class handles the event, and the flag is cleared afterwards,
// so hiding and showing the window again keeps the place the user gave it.
void TForm_TextEditor::showEvent(QShowEvent *Event) {
  if (FFirstShow == 1)
    LoadWindowLayout();
  QDialog::showEvent(Event);
  FFirstShow = 0;
  FormActivate();
}

void TForm_TextEditor::LoadWindowLayout() {
  // Read only: the window never writes its place back.
  const TRVLRegistryIniFile Ini;
  // The defaults are the window's present place and size, so a value missing from the stored
  // section leaves that part unchanged.
  const char *Section = "Text Editor Window";
  const int Top = Ini.ReadInteger(Section, "Top", y());
  const int Left = Ini.ReadInteger(Section, "Left", x());
  const int Width = Ini.ReadInteger(Section, "Width", width());
  const int Height = Ini.ReadInteger(Section, "Height", height());
  if (Ini.ReadBool(Section, "Maximized", false))
    setWindowState(windowState() | Qt::WindowMaximized);
  // A stored place on a screen that is gone comes back onto one that exists, title bar included.
  PlaceWindow(this, QRect(Left, Top, Width, Height), nullptr);
}

// Activation is a second way to FormActivate besides showEvent. Whichever comes first opens the
// pending file, and the other finds nothing left to do.
bool TForm_TextEditor::event(QEvent *Event) {
  if (Event->type() == QEvent::WindowActivate)
    FormActivate();
  return QDialog::event(Event);
}

void TForm_TextEditor::FormActivate() {
  if (FPendingFileName.empty())
    return;
  // The pending name is copied and cleared before the file is opened. OpenFile can show a prompt,
  // and closing it activates this window again; with the name still set, that activation would
  // start opening the same file a second time.
  const std::string Name = FPendingFileName;
  FPendingFileName.clear();
  OpenFile(Name, true);
}

// Whether the window may close is read from the number of files left, not from CloseAll's answer.
// A cancelled question or a failed save leaves at least one file, so the event is ignored and the
// window stays, without the tabs that were already closed.
void TForm_TextEditor::closeEvent(QCloseEvent *Event) {
  if (TextEditorManager.Count() > 0)
    CloseAll(false);
  if (TextEditorManager.Count() > 0)
    Event->ignore();
  else
    QDialog::closeEvent(Event);
}

// Tabs and files are kept in the same order, so one index serves both; code that adds or removes
// one must do the same to the other. With no tab the index is -1, and callers take a null answer
// as no open file.
RVLEditorTextFile *TForm_TextEditor::CurrentFile() const {
  return TextEditorManager.File(TabControl_Main->currentIndex());
}

QsciScintilla *TForm_TextEditor::CreateEditor() {
  auto *Editor = new QsciScintilla(Panel_BackPanel);
  SetupEditor(Editor);
  return Editor;
}

// Prepares an editor once, before any text is put in. All editors sit in the same layout and start
// hidden; TabControl_MainChange shows the one that belongs to the selected tab. Signals also come
// from hidden editors, which is why the handlers compare their editor with FEditor before they
// touch the status panels.
void TForm_TextEditor::SetupEditor(QsciScintilla *Editor) {
  RVL_CHECK_TEXT(Editor != nullptr, "Editor != NULL");
  Editor->hide();
  Panel_BackPanel->layout()->addWidget(Editor);
  Editor->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Editor, &QWidget::customContextMenuRequested, this,
          [this, Editor](const QPoint &P) { PopupMenu_Editor->popup(Editor->mapToGlobal(P)); });
  Editor->setMarginType(1, QsciScintilla::SymbolMargin);
  Editor->setMarginWidth(1, 16);
  for (int I = 0; I < 10; ++I)
    Editor->markerDefine(QsciScintilla::Bookmark, I);
  // The window's actions own these keys: the editor must not act on them a second time.
  QsciCommandSet *Commands = Editor->standardCommands();
  for (QsciCommand::Command C :
       {QsciCommand::Undo, QsciCommand::Redo, QsciCommand::SelectionCut, QsciCommand::SelectionCopy,
        QsciCommand::Paste, QsciCommand::SelectAll, QsciCommand::Delete}) {
    // A command can have a main and an alternate key, and both are checked. The comparison is
    // exact, so other bindings stay with the editor: Shift+Delete, for example, is not equal to
    // Delete and is left alone.
    if (QsciCommand *Cmd = Commands->find(C)) {
      for (Qt::Key Letter : {Qt::Key_Z, Qt::Key_Y, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_A}) {
        const int Key = (Qt::CTRL | Letter).toCombined();
        if (Cmd->key() == Key)
          Cmd->setKey(0);
        if (Cmd->alternateKey() == Key)
          Cmd->setAlternateKey(0);
      }
      if (Cmd->key() == Qt::Key_Delete)
        Cmd->setKey(0);
      if (Cmd->alternateKey() == Qt::Key_Delete)
        Cmd->setAlternateKey(0);
    }
  }
  ApplyGeneralOptions(Editor);
  Editor->installEventFilter(this);
  connect(Editor, &QsciScintilla::cursorPositionChanged, this, [this, Editor] {
    if (Editor == FEditor)
      CurrentEditorStatusChange(scCaretX | scCaretY);
  });
  // The caption is refreshed for whichever file changed, shown or not, because Save All clears the
  // modified mark of hidden editors as well. The status panels follow the shown editor alone.
  connect(Editor, &QsciScintilla::modificationChanged, this, [this, Editor] {
    for (int I = 0; I < TextEditorManager.Count(); ++I)
      if (TextEditorManager.File(I)->Editor == Editor)
        ShowFileCaptions(TextEditorManager.File(I));
    if (Editor == FEditor)
      CurrentEditorStatusChange(scModified);
  });
  // With no change bits set, the call leaves the panels alone and refreshes just the enabled state
  // of the actions, which is what a new selection affects.
  connect(Editor, &QsciScintilla::selectionChanged, this, [this, Editor] {
    if (Editor == FEditor)
      CurrentEditorStatusChange(0);
  });
  connect(Editor, &QsciScintilla::textChanged, this, [this, Editor] {
    if (Editor == FEditor)
      CurrentEditorStatusChange(0);
    // The first change of the text removes a message's yellow line.
    if (Editor == FHighlightedEditor)
      DropSelectedMessage();
  });
}

void TForm_TextEditor::ApplyGeneralOptions(QsciScintilla *Editor) {
  RVL_CHECK_TEXT(Editor != nullptr, "Editor != NULL");
  if (const TRVLTextEditorOptions *Options = FOptionsManager.TextEditorOptions())
    if (const TRVLTextEditorGeneralOptions *General = Options->GeneralOptions())
      RVLAssign(*General, Editor);
}

// Picks the highlighter by the file's extension and stores it in the file; it goes to the editor
// here only if that editor is the shown one. A hidden file gets it from TabControl_MainChange
// later. File->Plain has to be set before the call, since it keeps the highlighter null.
void TForm_TextEditor::SelectFileHighlighter(RVLEditorTextFile *File) {
  RVL_CHECK_TEXT(File != nullptr, "File != NULL");
  RVL_CHECK_TEXT(File->Editor != nullptr, "File->Editor != NULL");
  File->Highlighter = nullptr;
  if (File->Plain) {
    if (File->Editor == FEditor)
      AttachHighlighter();
    return;
  }
  if (TRVLTextEditorOptions *Options = FOptionsManager.TextEditorOptions())
    if (TRVLTextEditorHighlighters *Set = Options->SyntaxHighlightingOptions()->Highlighters())
      File->Highlighter = Set->SelectHighlighter(EditorLowerExtension(File->FileName()));
  if (File->Editor == FEditor)
    AttachHighlighter();
}

void TForm_TextEditor::AttachHighlighter() {
  // The highlighters are shared by all tabs; a highlighter styles the one editor it is attached
  // to, so only the shown editor has one.
  for (int I = 0; I < TextEditorManager.Count(); ++I) {
    // The other editors let go of their lexers before the shown one takes its own, so a
    // highlighter shared by two tabs is not attached to both at once.
    QsciScintilla *E = TextEditorManager.File(I)->Editor;
    if (E != nullptr && E != FEditor && E->lexer() != nullptr)
      E->setLexer(nullptr);
  }
  RVLEditorTextFile *File = CurrentFile();
  if (FEditor == nullptr || File == nullptr)
    return;
  // The lexer is set only when it differs, so repeated calls for an unchanged tab do not make the
  // editor restyle its text. Without a highlighter there is nothing to supply fonts, and a fixed
  // one is set on the editor itself.
  if (FEditor->lexer() != File->Highlighter)
    FEditor->setLexer(File->Highlighter);
  if (File->Highlighter == nullptr) {
    FEditor->setFont(QFont(QStringLiteral("Courier New"), 10));
    return;
  }
  TRVLTextEditorHighlighters *Set =
      FOptionsManager.TextEditorOptions()->SyntaxHighlightingOptions()->Highlighters();
  // Completion on POV-Ray tabs only.
  if (Set != nullptr && File->Highlighter == Set->PovHighlighter())
    FCompletionEditor = FEditor;
}

// Offers the keywords that begin with the word left of the caret. It works for an editor that
// AttachHighlighter marked as a POV-Ray one and does nothing elsewhere. After a space the prefix
// is empty, and the whole keyword list is offered.
void TForm_TextEditor::CompleteKeyword() {
  if (FEditor == nullptr || FCompletionEditor != FEditor)
    return;
  // Scintilla's positions count bytes, not characters, so the prefix is cut from the editor's
  // bytes. With "tor" typed, Pos - Start is 3.
  const long Pos = FEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const long Start = FEditor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION,
                                            static_cast<unsigned long>(Pos), 1L);
  const QString Prefix = QString::fromStdString(RVLEditorBytes(*FEditor).substr(
      static_cast<std::size_t>(Start), static_cast<std::size_t>(Pos - Start)));
  QStringList Words;
  for (const char *Word : RVLTextEditorKeywords()) {
    const QString W = QString::fromLatin1(Word);
    if (W.startsWith(Prefix, Qt::CaseInsensitive) && !Words.contains(W))
      Words << W;
  }
  if (Words.isEmpty())
    return;
  // The separator has to be the character that joins Words below. The words keep the order of
  // RVLTextEditorKeywords, which matters because Scintilla by default expects a list that is
  // already sorted. Typing one of the fill-up characters accepts the selected word.
  FEditor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR,
                         static_cast<unsigned long>('\n'));
  FEditor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1UL);
  FEditor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETFILLUPS, "()[].");
  FEditor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, 6UL);
  FEditor->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(Pos - Start),
                         Words.join(QLatin1Char('\n')).toLatin1().constData());
}

// Reads the file before it creates anything, so a null answer leaves no tab and no entry behind.
// On success the new tab is the last one and is not yet shown; OpenFile does that.
RVLEditorTextFile *TForm_TextEditor::AddOpenedFile(const std::string &Name) {
  std::string Bytes, Error, Notice;
  std::size_t FullSize = 0;
  // A save stopped while it wrote the script left its head cleared: the complete version beside
  // it is offered in its place, as a scene's is, and taken it is the tab's modified text, which
  // Save puts back under the script's name.
  std::string Read = Name, Version;
  // An empty Version means that no complete version was found: the user is warned and the
  // incomplete script is opened. If there is one, an answer other than yes also opens the script
  // as it is on the disk.
  if (!RVLIsCompleteScript(Name, Version)) {
    if (Version.empty())
      EditorInformation("The file " + EditorNameWithoutFolder(Name) +
                            " is incomplete: a save that was stopped while it wrote the file "
                            "left its first bytes cleared.",
                        TRVLPromptIcon::Warning);
    else if (ShowQuestionBox(RVLCompleteVersionQuestion(Name, Version),
                             RVLCompleteVersionCaption) == mrYes)
      Read = Version;
  }
  PFileIdentity Identity;
  if (!EditorReadHead(Read, Limits.LargestFile, Bytes, FullSize, Error, &Identity)) {
    EditorInformation(Error, TRVLPromptIcon::Error);
    return nullptr;
  }
  const bool Cut = EditorCutToLimits(Name, Bytes, FullSize, Limits, Notice);
  RVLEditorTextFile *File = TextEditorManager.AddFile(Name);
  File->Identity = Identity;
  // Identity describes the file as it was read, and IdentityName says which name it was read
  // under. SaveFile compares the two names, so that a file saved under another name is not checked
  // against the old file's identity.
  File->IdentityName = Name;
  File->Editor = CreateEditor();
  File->ShownCut = Cut;
  // Two cases go without colours: a text that was cut, and one that is whole but larger than
  // ColouredFile. This has to be settled before SelectFileHighlighter, which reads it.
  File->Plain = Cut || FullSize > Limits.ColouredFile;
  SelectFileHighlighter(File);
  if (Read != Name) {
    // What the disk holds is the text unmodified, which Undo goes back to; the complete version
    // is one edit over it, which Save writes, over the file the name holds (its identity, not
    // the version's, is what the save expects to find).
    std::string OnDisk;
    std::size_t DiskSize = 0;
    if (EditorReadHead(Name, Limits.LargestFile, OnDisk, DiskSize, Error, &File->Identity))
      RVLSetEditorBytes(*File->Editor, OnDisk);
    RVLReplaceEditorBytes(*File->Editor, Bytes);
  } else {
    RVLSetEditorBytes(*File->Editor, Bytes);
  }
  // Read-only comes after the text is in, because a read-only Scintilla document refuses changes
  // to its text.
  File->Editor->setReadOnly(Cut);
  // The first tab added to an empty bar becomes the current one at once and would signal it. The
  // signal is blocked so that the switch happens in OpenFile, once the file is complete.
  TabControl_Main->blockSignals(true);
  TabControl_Main->addTab(QString::fromStdString(EditorNameWithoutFolder(Name)));
  TabControl_Main->blockSignals(false);
  if (Cut)
    EditorInformation(Notice, TRVLPromptIcon::Warning);
  return File;
}

// Opens a file or, if a tab already has that name, just turns to it without reading the disk
// again, so unsaved changes stay. The folder is remembered even if the opening fails;
// OpenFileAtCursor later searches these folders for included files.
void TForm_TextEditor::OpenFile(const std::string &AName, bool Activate) {
  const std::string Name = EditorTrimmed(AName);
  const std::string Folder = EditorFolderOf(Name);
  bool Known = false;
  for (const std::string &F : FFolders)
    if (QString::fromStdString(F).compare(QString::fromStdString(Folder), Qt::CaseInsensitive) == 0)
      Known = true;
  if (!Known && !Folder.empty())
    FFolders.push_back(Folder);
  int Index = TextEditorManager.IndexOf(Name);
  if (Index == -1) {
    if (AddOpenedFile(Name) == nullptr)
      return;
    // Reached only after a successful opening, so a file that could not be read does not enter the
    // recent list.
    AddRecentFile(Name);
    Index = TextEditorManager.Count() - 1;
  }
  if (Activate) {
    // Setting an index that is already current sends no signal, as happens with the first tab. The
    // signal is therefore blocked and the switch done by a direct call, which runs once in both
    // cases.
    TabControl_Main->blockSignals(true);
    TabControl_Main->setCurrentIndex(Index);
    TabControl_Main->blockSignals(false);
    TabControl_MainChange();
  }
}

void TForm_TextEditor::AddRecentFile(const std::string &Name) {
  if (TRVLTextEditorOptions *Options = FOptionsManager.TextEditorOptions())
    Options->RecentFilesOptions()->AddRecentFile(Name);
}

// Makes FEditor match the selected tab. It is called after every change of tabs and may be called
// again for the same tab. With no tab left it takes the second half, which hides what is shown,
// forgets both editor pointers and disables the actions.
void TForm_TextEditor::TabControl_MainChange() {
  RVLEditorTextFile *File = CurrentFile();
  if (File != nullptr) {
    // Insert or overwrite mode belongs to the window rather than to a tab: it is read from the
    // editor being left and given to the next one. With no previous editor, insert mode is used.
    bool Insert = true;
    if (FEditor != nullptr) {
      Insert = !FEditor->overwriteMode();
      if (FEditor != File->Editor)
        FEditor->hide();
    }
    FEditor = File->Editor;
    FEditor->show();
    FEditor->setOverwriteMode(!Insert);
    AttachHighlighter();
    // The focus is set before the status is refreshed, because CurrentEditorStatusChange treats
    // the actions differently while the message list has the focus.
    FEditor->setFocus();
    ShowFileCaptions(File);
    CurrentEditorStatusChange(scAll);
    return;
  }
  if (FEditor != nullptr)
    FEditor->hide();
  FEditor = nullptr;
  FCompletionEditor = nullptr;
  setWindowTitle(QStringLiteral("Text Editor"));
  for (int I = 1; I < 5; ++I)
    FPanels[I]->clear();
  for (QAction *A :
       {Action_Undo, Action_Redo, Action_Paste, Action_Delete, Action_Cut, Action_Copy})
    A->setEnabled(false);
  ToolButton_Save->setEnabled(false);
  ToolButton_SaveAll->setEnabled(false);
  ToolButton_Close->setEnabled(false);
}

// The file's tab is found by comparing pointers, so the call also works for a file that is not
// selected. The tab shows the name without its folder, the window title the full name, and both
// get a "*" while the text is modified.
void TForm_TextEditor::ShowFileCaptions(RVLEditorTextFile *File) {
  const QString Mark =
      File->Editor != nullptr && File->Editor->isModified() ? QStringLiteral("*") : QString();
  for (int I = 0; I < TextEditorManager.Count(); ++I) {
    if (TextEditorManager.File(I) != File)
      continue;
    TabControl_Main->setTabText(
        I, QString::fromStdString(EditorNameWithoutFolder(File->FileName())) + Mark);
    if (I == TabControl_Main->currentIndex())
      setWindowTitle(QString::fromStdString(File->FileName()) + Mark);
  }
}

// The bits in Changes choose which panels are rewritten; the actions are refreshed on every call.
// Copy, Cut and the rest belong to the message list while it has the focus, even if an editor is
// shown, and there only Copy can be enabled.
void TForm_TextEditor::CurrentEditorStatusChange(unsigned Changes) {
  ToolButton_Close->setEnabled(FEditor != nullptr);
  if (ListBox_MessageView->hasFocus()) {
    for (QAction *A : {Action_Undo, Action_Redo, Action_Paste, Action_Delete, Action_Cut})
      A->setEnabled(false);
    Action_Copy->setEnabled(ListBox_MessageView->currentRow() >= 0);
  } else if (FEditor != nullptr) {
    const bool R = FEditor->isReadOnly();
    Action_Undo->setEnabled(!R && FEditor->isUndoAvailable());
    Action_Redo->setEnabled(!R && FEditor->isRedoAvailable());
    Action_Paste->setEnabled(!R && FEditor->SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0);
    Action_Delete->setEnabled(!R && FEditor->hasSelectedText());
    Action_Cut->setEnabled(!R && FEditor->hasSelectedText());
    Action_Copy->setEnabled(FEditor->hasSelectedText());
  } else {
    for (QAction *A :
         {Action_Undo, Action_Redo, Action_Paste, Action_Delete, Action_Cut, Action_Copy})
      A->setEnabled(false);
  }
  if (FEditor == nullptr)
    return;
  int Line = 0, Index = 0;
  FEditor->getCursorPosition(&Line, &Index);
  if (Changes & scCaretY)
    FPanels[1]->setText(QStringLiteral(" L:%1").arg(Line + 1));
  if (Changes & scCaretX) {
    const long Pos = FEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The column is the visible one, which counts a tab by its width: with tabs of 8, a caret
    // behind one leading tab shows "C:9". The index from getCursorPosition would not give that.
    const long Column =
        FEditor->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, static_cast<unsigned long>(Pos));
    FPanels[2]->setText(QStringLiteral(" C:%1").arg(Column + 1));
  }
  // Read-only is shown in preference to the insert mode, since typing has no effect in that state.
  if (Changes & (scInsertMode | scReadOnly))
    FPanels[4]->setText(FEditor->isReadOnly()      ? QStringLiteral("ReadOnly")
                        : FEditor->overwriteMode() ? QStringLiteral("Overwrite")
                                                   : QStringLiteral("Insert"));
  if (Changes & scModified) {
    const bool Modified = FEditor->isModified();
    FPanels[3]->setText(Modified ? QStringLiteral("Modified") : QString());
    ToolButton_Save->setEnabled(Modified);
    ToolButton_SaveAll->setEnabled(Modified || AnyFileModified());
  }
}

QString TForm_TextEditor::StatusText(int Panel) const {
  return Panel >= 0 && Panel < 5 ? FPanels[Panel]->text() : QString();
}

bool TForm_TextEditor::AnyFileModified() const {
  for (int I = 0; I < TextEditorManager.Count(); ++I)
    if (QsciScintilla *E = TextEditorManager.File(I)->Editor)
      if (E->isModified())
        return true;
  return false;
}

// The highlighter is chosen again for every file, not just for the shown one, because changed
// options may give an extension a different highlighter or none.
void TForm_TextEditor::ApplyOptions() {
  for (int I = 0; I < TextEditorManager.Count(); ++I) {
    ApplyGeneralOptions(TextEditorManager.File(I)->Editor);
    SelectFileHighlighter(TextEditorManager.File(I));
  }
  AttachHighlighter();
}

// Adds an empty file under a made-up name that no open file has. AutoNamed records that the user
// has not chosen the name, so the first save asks for one. The name's extension, if it has one,
// already selects the highlighter.
void TForm_TextEditor::New() {
  const std::string Name = TextEditorManager.UniqueFileName(FNewFileSuffix);
  RVLEditorTextFile *File = TextEditorManager.AddFile(Name);
  File->Editor = CreateEditor();
  File->AutoNamed = true;
  SelectFileHighlighter(File);
  TabControl_Main->blockSignals(true);
  TabControl_Main->setCurrentIndex(TabControl_Main->addTab(QString::fromStdString(Name)));
  TabControl_Main->blockSignals(false);
  TabControl_MainChange();
}

// Goes through the recent files in order and stops at the first whose folder still exists. If none
// exists, the last folder tried is returned; with no recent files the answer is empty.
std::string TForm_TextEditor::RecentFolder() const {
  std::string Folder;
  const TRVLRecentFilesOptions &Recent = *FOptionsManager.TextEditorOptions()->RecentFilesOptions();
  for (int I = 0; I < Recent.Count(); ++I) {
    Folder = EditorFolderOf(Recent.Files(I));
    if (QFileInfo(QString::fromStdString(Folder)).isDir())
      break;
  }
  return Folder;
}

void TForm_TextEditor::Open() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  Request.Filter = EditorOpenFilter;
  Request.PathMustExist = true;
  Request.FileMustExist = true;
  Request.InitialDir = RecentFolder();
  Request.MultiSelect = true;
  if (!ExecuteFileDialog(Request))
    return;
  // A dialog that reports a single choice in FileName alone is brought into the list form. The
  // files are opened in order and each is activated, so the last one ends up shown.
  if (Request.FileNames.empty())
    Request.FileNames.push_back(Request.FileName);
  for (const std::string &Name : Request.FileNames)
    OpenFile(EditorAbsolute(Name), true);
}

void TForm_TextEditor::FillReopenMenu() {
  const TRVLRecentFilesOptions &Recent = *FOptionsManager.TextEditorOptions()->RecentFilesOptions();
  const QList<QAction *> Items = MenuItem_Reopen->actions();
  for (int I = 0; I < Items.size(); ++I) {
    if (I < Recent.Count()) {
      Items[I]->setText(QString::fromStdString(Recent.Files(I)));
      Items[I]->setVisible(true);
      // The item has to be enabled again here, because the first one may have been disabled
      // earlier as the "(empty)" entry.
      Items[I]->setEnabled(true);
    } else {
      Items[I]->setVisible(false);
    }
  }
  if (Recent.Count() == 0 && !Items.isEmpty()) {
    Items[0]->setText(QStringLiteral("(empty)"));
    Items[0]->setVisible(true);
    Items[0]->setEnabled(false);
  }
}

void TForm_TextEditor::ReopenFile(int Index) {
  TRVLRecentFilesOptions &Recent = *FOptionsManager.TextEditorOptions()->RecentFilesOptions();
  if (Index < 0 || Index >= Recent.Count())
    return;
  // A copy of the name is taken, since it is still needed for the dialog after Delete has removed
  // the entry. A recent file that no longer exists leaves the list, and the user can then point to
  // where it is now.
  const std::string Name = Recent.Files(Index);
  if (QFileInfo(QString::fromStdString(Name)).isFile()) {
    OpenFile(Name, true);
    return;
  }
  Recent.Delete(Index);
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  Request.Filter = EditorOpenFilter;
  Request.PathMustExist = true;
  Request.FileMustExist = true;
  Request.FileName = Name;
  if (ExecuteFileDialog(Request))
    OpenFile(EditorAbsolute(Request.FileName), true);
}

// Writes the editor's bytes under the file's present name and answers whether that worked. It does
// not clear the modified mark: callers do so after a true answer, and those that changed the name
// restore it after a false one.
bool TForm_TextEditor::SaveFile(RVLEditorTextFile *File) {
  RVL_CHECK_TEXT(File != nullptr, "File != NULL");
  RVL_CHECK_TEXT(File->Editor != nullptr, "File->Editor != NULL");
  if (File->ShownCut) {
    // Its text is not the file's: writing it would lose what was cut.
    EditorInformation("The editor shows " + File->FileName() + " cut short: it cannot save it.",
                      TRVLPromptIcon::Error);
    return false;
  }
  const bool Backup = FOptionsManager.TextEditorOptions()->BackupOptions()->CreateBackup();
  std::string Error;
  std::string Notice;
  // The expected identity is filled in only if it was taken under the name now being written.
  // After a new name was chosen it stays empty, as the dialog has already asked about replacing an
  // existing file.
  RVLSafeWriteCheck Check;
  if (File->IdentityName == File->FileName())
    Check.Expected = File->Identity;
  // The loop repeats for one reason: the file changed on the disk and the user agreed to replace
  // it. The expected identity is then emptied so that the next attempt does not stop at the same
  // difference. Other failures are shown and end the save.
  while (!RVLSafeWriteFile(File->FileName(), RVLEditorBytes(*File->Editor), Backup, Error, &Notice,
                           &Check)) {
    // Another program or user saved it meanwhile: theirs goes only when the user says so.
    if (Check.Changed) {
      if (ShowQuestionBox(EditorNameWithoutFolder(File->FileName()) +
                              " was changed on disk since you opened it. Replace it?",
                          "File Changed") != mrYes)
        return false;
      Check.Expected = PFileIdentity();
      continue;
    }
    EditorInformation(Error, TRVLPromptIcon::Error);
    return false;
  }
  // What was just written becomes the state the next save expects, so the editor's own save is not
  // later taken for someone else's change.
  File->Identity = Check.Saved;
  File->IdentityName = File->FileName();
  // Saved, but its backup is not where it always is, or there is none: the user is told.
  if (!Notice.empty())
    StatusBar->showMessage(QString::fromStdString(Notice));
  return true;
}

// Asks until it has a usable name or the user cancels, which gives false. A refused name is
// proposed again in the next dialog, so the user can correct it. On success Name is absolute; File
// itself is not changed.
bool TForm_TextEditor::AskFileName(RVLEditorTextFile *File, bool CheckOpenNames,
                                   std::string &Name) {
  const int Index = TextEditorManager.IndexOf(File->FileName());
  const std::string Extension = EditorLowerExtension(File->FileName());
  std::string Proposed = File->FileName();
  for (;;) {
    TRVLFileDialogRequest Request;
    Request.Kind = TRVLFileDialogRequest::TKind::Save;
    Request.Filter = EditorOpenFilter;
    Request.PathMustExist = true;
    Request.OverwritePrompt = true;
    Request.FilterIndex = Extension == ".pov" || Extension == ".inc" ? 1
                          : Extension == ".txt"                      ? 2
                                                                     : 3;
    Request.FileName = Proposed;
    if (!ExecuteFileDialog(Request))
      return false;
    Name = EditorAbsolute(Request.FileName);
    if (EditorLowerExtension(Name).empty()) {
      // A name typed without an extension gets that of the chosen filter: "scene" with the first
      // filter becomes "scene.pov". With the third filter it stays as typed.
      const char *Appended = Request.FilterIndex == 1   ? ".pov"
                             : Request.FilterIndex == 2 ? ".txt"
                                                        : "";
      if (*Appended != '\0') {
        Name += Appended;
        // The dialog asked about the name typed, not about this one.
        if (QFileInfo::exists(QString::fromStdString(Name)) &&
            ShowQuestionBox("File " + Name + " already exists. Do you want to replace it?",
                            "Confirm Save As") != mrYes) {
          Proposed = Name;
          continue;
        }
      }
    }
    if (CheckOpenNames) {
      // Two tabs must not stand for one file, or saving one would overwrite the other's text. The
      // file's own index is exempt, so it can keep its name.
      const int Other = TextEditorManager.IndexOf(Name);
      if (Other != -1 && Other != Index) {
        EditorInformation("File " + Name + " is open in the editor", TRVLPromptIcon::Error);
        Proposed = Name;
        continue;
      }
    }
    return true;
  }
}

// The new name is set before SaveFile, because that writes to whatever name the file has; if the
// save fails, the name and AutoNamed go back to what they were. The highlighter is chosen again
// only when the extension changed, and the new name enters the recent list.
bool TForm_TextEditor::SaveFileAs(RVLEditorTextFile *File) {
  RVL_CHECK_TEXT(File != nullptr, "File != NULL");
  // Refused, with the reason, before a name is asked for.
  if (File->ShownCut)
    return SaveFile(File);
  std::string Name;
  if (!AskFileName(File, true, Name))
    return false;
  const std::string OldName = File->FileName();
  const bool OldAutoNamed = File->AutoNamed;
  File->SetFileName(Name);
  File->AutoNamed = false;
  if (!SaveFile(File)) {
    // Nothing was written: the file keeps its old name and stays modified.
    File->SetFileName(OldName);
    File->AutoNamed = OldAutoNamed;
    return false;
  }
  if (EditorLowerExtension(Name) != EditorLowerExtension(OldName))
    SelectFileHighlighter(File);
  // Saved, the text keeps its undo history: undoing past the save makes it modified again.
  File->Editor->setModified(false);
  ShowFileCaptions(File);
  AddRecentFile(Name);
  return true;
}

// Saves one file and clears its modified mark if that worked. An automatic name has to be replaced
// first: with CheckOpenNames the full SaveFileAs does it, with recent list and highlighter.
// Without it, which for such a name happens when a tab is being closed, the name is asked for and
// the text is just written.
bool TForm_TextEditor::SaveModified(RVLEditorTextFile *File, bool CheckOpenNames) {
  if (File->AutoNamed) {
    if (CheckOpenNames)
      return SaveFileAs(File);
    std::string Name;
    if (!AskFileName(File, true, Name))
      return false;
    const std::string OldName = File->FileName();
    File->SetFileName(Name);
    File->AutoNamed = false;
    if (!SaveFile(File)) {
      File->SetFileName(OldName);
      File->AutoNamed = true;
      return false;
    }
  } else if (!SaveFile(File)) {
    return false;
  }
  File->Editor->setModified(false);
  ShowFileCaptions(File);
  return true;
}

void TForm_TextEditor::Save() {
  RVLEditorTextFile *File = CurrentFile();
  if (File == nullptr || !File->Editor->isModified())
    return;
  if (File->AutoNamed)
    SaveFileAs(File);
  else
    SaveModified(File, false);
  CurrentEditorStatusChange(scAll);
}

void TForm_TextEditor::SaveAs() {
  if (RVLEditorTextFile *File = CurrentFile())
    SaveFileAs(File);
  CurrentEditorStatusChange(scAll);
}

// Goes through the tabs in order and stops at the first file that is not saved, whether by a
// failure or a cancelled dialog. The files before it stay saved.
void TForm_TextEditor::SaveAll() {
  for (int I = 0; I < TextEditorManager.Count(); ++I) {
    RVLEditorTextFile *File = TextEditorManager.File(I);
    if (File->Editor->isModified() && !SaveModified(File, true))
      break;
  }
  CurrentEditorStatusChange(scAll);
}

// Runs before the tab at Index is removed, so the numbers are those of the full bar. The tab to
// the left is preferred; for the first tab it is tab 1, which becomes tab 0 after the removal. For
// the only tab there is no neighbour, and DeleteFileAt brings the window into its empty state.
void TForm_TextEditor::SelectNeighbourOf(int Index) {
  int Next = Index > 0 ? Index - 1 : (TextEditorManager.Count() > 1 ? 1 : -1);
  TabControl_Main->blockSignals(true);
  TabControl_Main->setCurrentIndex(Next);
  TabControl_Main->blockSignals(false);
  TabControl_MainChange();
}

// Drops the file without asking or saving; that has to be done before. The window's pointers to
// the editor are cleared first, then the tab, the editor and the entry go.
void TForm_TextEditor::DeleteFileAt(int Index) {
  RVLEditorTextFile *File = TextEditorManager.File(Index);
  if (File == nullptr)
    return;
  if (FSelectedMessage && FHighlightedEditor == File->Editor)
    DropSelectedMessage();
  if (FEditor == File->Editor)
    FEditor = nullptr;
  if (FCompletionEditor == File->Editor)
    FCompletionEditor = nullptr;
  // Removing the selected tab would signal a change while TextEditorManager still has the file,
  // and TabControl_MainChange would then find the wrong file by index. It is called at the end,
  // when both lists agree again.
  TabControl_Main->blockSignals(true);
  const int Current = TabControl_Main->currentIndex();
  TabControl_Main->removeTab(Index);
  TabControl_Main->blockSignals(false);
  // The lexer is shared with other tabs, so it is detached before the editor is deleted.
  File->Editor->setLexer(nullptr);
  delete File->Editor;
  TextEditorManager.RemoveFile(Index);
  // Removing a tab before the selected one moves the selection without a change event.
  if (Current != TabControl_Main->currentIndex() || FEditor == nullptr)
    TabControl_MainChange();
}

// Answers false when the user cancels or the save fails, and the tab then stays open. With no file
// there is nothing to close, which counts as success. The neighbour is shown first so that the
// editor being deleted is no longer the visible one.
bool TForm_TextEditor::Close() {
  RVLEditorTextFile *File = CurrentFile();
  if (File == nullptr)
    return true;
  const int Index = TabControl_Main->currentIndex();
  if (File->Editor->isModified()) {
    const int Answer =
        PromptSave("Save changes to file " + EditorNameWithoutFolder(File->FileName()) + "?", -1);
    switch (Answer) {
    case mrCancel:
      return false;
    case mrNo:
      break;
    case mrYes:
      // An automatic name gets a chosen one, which must not be another tab's file either.
      if (!SaveModified(File, false))
        return false;
      break;
    default:
      RVL_CHECK_TEXT(false, "false");
    }
  }
  SelectNeighbourOf(Index);
  DeleteFileAt(Index);
  return true;
}

// Closes from the last tab to the first and stops when Keep files are left. With tabs 0, 1 and 2
// and the last one kept, tab 1 goes first; the kept tab moves to 1, and then tab 0 goes.
// KeepCurrent needs an open file, and the menu offers it only with more than one.
bool TForm_TextEditor::CloseAll(bool KeepCurrent) {
  bool YesToAll = false, NoToAll = false;
  const int Keep = KeepCurrent ? 1 : 0;
  while (TextEditorManager.Count() != Keep) {
    int Index = TextEditorManager.Count() - 1;
    if (KeepCurrent && Index == TabControl_Main->currentIndex()) {
      RVL_CHECK_TEXT(TextEditorManager.Count() > 1, "TextEditorManager.Count > 1");
      --Index;
    }
    RVLEditorTextFile *File = TextEditorManager.File(Index);
    if (File->Editor->isModified() && !NoToAll) {
      bool DoSave = YesToAll;
      if (!YesToAll) {
        const std::string Question =
            "Save changes to file " + EditorNameWithoutFolder(File->FileName()) + "?";
        // The answers for all files are offered only while more than one file is still to be
        // closed; for the last one, plain yes and no are enough.
        const int Answer = TextEditorManager.Count() - Keep == 1 ? PromptSave(Question, -1)
                                                                 : PromptSaveAll(Question, -1);
        switch (Answer) {
        case mrCancel:
          return false;
        case mrNo:
          break;
        case mrNoToAll:
          // From here on modified files are closed without a question and without being saved.
          // After yes to all they are saved without a question, though an automatic name is still
          // asked for.
          NoToAll = true;
          break;
        case mrYesToAll:
          YesToAll = true;
          DoSave = true;
          break;
        case mrYes:
          DoSave = true;
          break;
        default:
          RVL_CHECK_TEXT(false, "all cases handled");
        }
      }
      // A failed or cancelled save ends the whole run, so no unsaved text is lost. Tabs closed
      // before it stay closed.
      if (DoSave && !SaveModified(File, true))
        return false;
    }
    if (Index == TabControl_Main->currentIndex()) {
      RVL_CHECK_TEXT(!KeepCurrent, "DoNotCloseCurrentFile == false");
      SelectNeighbourOf(Index);
    }
    DeleteFileAt(Index);
  }
  return true;
}

// Finds a quoted file name around the caret by means of the styles the highlighter gave the text,
// so it finds nothing in a file without one. It returns the name as written between the quotes,
// which may have no folder, or an empty string.
std::string TForm_TextEditor::FileNameAtCursor() const {
  RVLEditorTextFile *File = CurrentFile();
  if (FEditor == nullptr || File == nullptr || File->Highlighter == nullptr)
    return std::string();
  const long Pos = FEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const long Length = FEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  // The token under the caret: the run of one style around it (the character before the caret
  // at a token's end).
  long At = Pos < Length ? Pos : Pos - 1;
  if (At < 0)
    return std::string();
  const int Style = static_cast<int>(
      FEditor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(At)));
  TSynHighlighterAttributes *Attribute = File->Highlighter->KindAttribute(Style);
  if (Attribute == nullptr || Attribute->Name() != "String")
    return std::string();
  long Start = At, End = At + 1;
  // Both ends move outwards while the style stays the same. The text is then cut out by bytes,
  // which is what Scintilla's positions count.
  while (Start > 0 && FEditor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                             static_cast<unsigned long>(Start - 1)) == Style)
    --Start;
  while (End < Length && FEditor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                                static_cast<unsigned long>(End)) == Style)
    ++End;
  const std::string Bytes = RVLEditorBytes(*FEditor);
  const std::string Token =
      Bytes.substr(static_cast<std::size_t>(Start), static_cast<std::size_t>(End - Start));
  // At least one character must stand between two quotes: an empty "" has size 2 and is refused,
  // as is a string whose closing quote has not been typed yet.
  if (Token.size() <= 2 || Token.front() != '"' || Token.back() != '"')
    return std::string();
  const std::string Name = EditorTrimmed(Token.substr(1, Token.size() - 2));
  TRVLTextEditorHighlighters *Set =
      FOptionsManager.TextEditorOptions()->SyntaxHighlightingOptions()->Highlighters();
  const std::string Extension = EditorLowerExtension(Name);
  // A string is taken for a file name only if a highlighter is found for its extension, which
  // keeps the menu from offering to open ordinary texts.
  if (Set == nullptr || Extension.empty() || Set->SelectHighlighter(Extension) == nullptr)
    return std::string();
  return Name;
}

void TForm_TextEditor::OpenFileAtCursor() {
  const std::string Name = FileNameAtCursor();
  if (Name.empty())
    return;
  // The folders are tried in the order in which files from them were first opened, and the first
  // that holds the file wins. If none does, the dialog opens with the name filled in.
  for (const std::string &Folder : FFolders) {
    const std::string Path = Folder + "/" + Name;
    if (QFileInfo(QString::fromStdString(Path)).isFile()) {
      OpenFile(EditorAbsolute(Path), true);
      return;
    }
  }
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  Request.Filter = EditorOpenFilter;
  Request.PathMustExist = true;
  Request.FileMustExist = true;
  Request.FileName = Name;
  if (ExecuteFileDialog(Request))
    OpenFile(EditorAbsolute(Request.FileName), true);
}

// Exports the whole text as it is in the editor, unsaved changes included, and leaves the file and
// its modified mark alone. The proposed name swaps the extension: "scene.pov" becomes "scene.rtf"
// or "scene.htm". An existing export is replaced after the dialog's question, without a backup.
void TForm_TextEditor::ExportText(bool Html) {
  RVLEditorTextFile *File = CurrentFile();
  if (FEditor == nullptr || File == nullptr)
    return;
  if (File->Highlighter != nullptr) {
    const std::string Base = EditorNameWithoutFolder(File->FileName());
    const std::size_t Dot = Base.rfind('.');
    TRVLFileDialogRequest Request;
    Request.Kind = TRVLFileDialogRequest::TKind::Save;
    Request.FileName =
        (Dot == std::string::npos ? Base : Base.substr(0, Dot)) + (Html ? ".htm" : ".rtf");
    Request.Filter =
        Html ? "HTML Document (*.htm,*.html)|*.htm;*.html" : "Rich Text Format (*.rtf)|*.rtf";
    Request.DefaultExt = Html ? "htm" : "rtf";
    Request.FilterIndex = 1;
    Request.OverwritePrompt = true;
    if (ExecuteFileDialog(Request)) {
      const std::string Bytes = RVLEditorBytes(*FEditor);
      const bool Utf8 = FEditor->isUtf8();
      std::string Error;
      if (!RVLSafeWriteFile(Request.FileName,
                            Html ? RVLExportHtml(*File->Highlighter, Bytes, Utf8)
                                 : RVLExportRtf(*File->Highlighter, Bytes, Utf8),
                            false, Error))
        EditorInformation(Error, TRVLPromptIcon::Error);
    }
  }
  FEditor->setFocus();
}

int TForm_TextEditor::MessageViewHeight() const {
  const QList<int> Sizes = Splitter_MainSplitter->sizes();
  return Sizes.size() > 1 ? Sizes[1] : 0;
}

// The editor gets what the message view leaves of the total, but not less than 0. The 470 is used
// if the splitter reports fewer than two sizes and equals the starting heights, 400 and 70.
void TForm_TextEditor::SetMessageViewHeight(int Height) {
  const QList<int> Sizes = Splitter_MainSplitter->sizes();
  const int Total = Sizes.size() > 1 ? Sizes[0] + Sizes[1] : 470;
  Splitter_MainSplitter->setSizes({std::max(0, Total - Height), Height});
}

void TForm_TextEditor::ToggleMessageView() {
  if (MessageViewHeight() != 0) {
    SetMessageViewHeight(0);
    return;
  }
  const int Back = Panel_BackPanel->height();
  // A view that comes back gets 100 pixels if the editor is taller than 133, else the editor's
  // height less 33: 120 gives 87. The minimum is 1, as 0 would mean that the view is still hidden.
  SetMessageViewHeight(Back <= 133 ? std::max(1, Back - 33) : 100);
}

void TForm_TextEditor::ToggleReadOnly() {
  if (FEditor == nullptr)
    return;
  // A file shown cut short cannot be made editable, since SaveFile would refuse to write the
  // changes.
  if (const RVLEditorTextFile *File = CurrentFile(); File != nullptr && File->ShownCut) {
    EditorInformation("The editor shows " + File->FileName() + " cut short: it stays read-only.",
                      TRVLPromptIcon::Warning);
    return;
  }
  FEditor->setReadOnly(!FEditor->isReadOnly());
  CurrentEditorStatusChange(scAll);
}

// Sees the events of the message list and of the editors before they do. Returning true keeps an
// event from the widget, which is needed for the keys handled here; the rest goes on to the base
// class.
bool TForm_TextEditor::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == ListBox_MessageView) {
    // Focus, keys and clicks in the list can change what Copy applies to, so the actions are
    // refreshed for each of them.
    switch (Event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
      CurrentEditorStatusChange(scAll);
      break;
    case QEvent::KeyPress: {
      auto *Key = static_cast<QKeyEvent *>(Event);
      CurrentEditorStatusChange(scAll);
      if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
        GotoMessage();
        return true;
      }
      break;
    }
    default:
      break;
    }
    return QDialog::eventFilter(Watched, Event);
  }
  if (Watched == FEditor && FEditor != nullptr) {
    if (Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent *>(Event)->modifiers() == Qt::NoModifier) {
      // Reached only while the Delete action is disabled (nothing selected, or read-only): the
      // character at the caret goes, as in any editor, unless the editor is read-only.
      if (!FEditor->isReadOnly())
        FEditor->SendScintilla(QsciScintillaBase::SCI_CLEAR);
      return true;
    } else if (Event->type() == QEvent::KeyPress) {
      auto *Key = static_cast<QKeyEvent *>(Event);
      // Ctrl+Space is consumed even when no keyword fits, so the editor does not act on it.
      if (Key->key() == Qt::Key_Space && Key->modifiers() == Qt::ControlModifier) {
        CompleteKeyword();
        return true;
      }
      // Insert is switched here and not left to the editor, so that the mode panel can be updated
      // at the same moment. Consuming the key keeps the editor from switching the mode back.
      if (Key->key() == Qt::Key_Insert && Key->modifiers() == Qt::NoModifier) {
        FEditor->setOverwriteMode(!FEditor->overwriteMode());
        CurrentEditorStatusChange(scInsertMode);
        return true;
      }
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

} // namespace RVL
