#pragma once

#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearch.h"
#include "Tavrel_Text_Editor/RVLTextEditorManager.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTabBar;
class QToolButton;
class QsciScintilla;

namespace RVL {

class PNonPatternedTexture;
class PPovMemoryBudget;
class PScene;
class PSession;
class TRVLOptionsManager;
class TRVLTextEditorHost;

// A parser message line's place: its line (from 1; 0 or less when it has none) and its file.
struct RVLErrorLogEntry {
  int Line = 0;
  std::string FileName;
  // An error's line, not a warning's or a debug message's.
  bool Error = false;
};

// The parser messages, one entry per line of the message view, filled and cleared with it.
class RVLErrorLog {
public:
  void AddEntry(int Line, const std::string &FileName, bool Error = false) {
    Entries.push_back({Line, FileName, Error});
  }
  // The line of the first error, or -1.
  int FirstError() const;
  void Clear() { Entries.clear(); }
  int Count() const { return static_cast<int>(Entries.size()); }
  std::vector<RVLErrorLogEntry> Entries;
};

// What the editor shows as it is. QScintilla lays out a whole line to paint any of it (about a
// second per megabyte, and some ten bytes of memory per byte of the line), and keeps a style byte
// beside each byte of text: past these bounds a file still opens, read-only and without colours,
// cut short, and its import reads the file itself.
struct RVLEditorLimits {
  // A longer line is shown cut to its first bytes.
  std::size_t LongestLine = 100000;
  // Of a larger file the first bytes are shown, up to a line's end.
  std::size_t LargestFile = 50000000;
  // A larger file is shown without colours (styling it to its end would hold the window).
  std::size_t ColouredFile = 16000000;
};

// Status changes of an editor, as the status bar and the actions follow them.
enum TSynStatusChange : unsigned {
  scCaretX = 1,
  scCaretY = 2,
  scInsertMode = 4,
  scModified = 8,
  scReadOnly = 16,
  scAll = 0xFFFF
};

// "Text Editor": the modal POV-Ray script editor. It keeps any number of files open, one tab and
// one editor each; a file's bytes pass through unchanged (encoding, NULs, line ends), and every
// file it writes goes through the safe writer, so a failed write costs nothing and is reported.
// The importer reads the open files from TextEditorManager. Its two import commands turn the
// current tab's script into scene objects through the host (the main window).
class TForm_TextEditor : public QDialog {
  Q_OBJECT

public:
  // Empty window; the layout is read on first show.
  explicit TForm_TextEditor(TRVLOptionsManager &OptionsManager, QWidget *Owner = nullptr);
  // The window opens FileName (made absolute) when first activated.
  TForm_TextEditor(const std::string &FileName, TRVLOptionsManager &OptionsManager,
                   QWidget *Owner = nullptr);
  ~TForm_TextEditor() override;

  TRVLOptionsManager &OptionsManager() const { return FOptionsManager; }
  // The file named to the second constructor (absolute), "" after the first.
  const std::string &FileName() const { return FFileName; }
  // Shows the window modally through the prompt service.
  int ShowModal();

  // Files and tabs.
  void OpenFile(const std::string &Name, bool Activate);
  // False, with a message naming the file and the reason, when it cannot be written.
  bool SaveFile(RVLEditorTextFile *File);
  bool SaveFileAs(RVLEditorTextFile *File);
  void SelectFileHighlighter(RVLEditorTextFile *File);
  void SetupEditor(QsciScintilla *Editor);
  void ApplyGeneralOptions(QsciScintilla *Editor);
  void ApplyOptions();
  bool AnyFileModified() const;
  void AddRecentFile(const std::string &Name);
  void TabControl_MainChange();
  void CurrentEditorStatusChange(unsigned Changes);
  // The file's tab shows its name without the folder, the window's title (while its tab is the
  // selected one) its full name; both end in "*" while its text differs from the file.
  void ShowFileCaptions(RVLEditorTextFile *File);
  QsciScintilla *CurrentEditor() const { return FEditor; }
  RVLEditorTextFile *CurrentFile() const;

  // Commands.
  void New();
  void Open();
  void Save();
  void SaveAs();
  void SaveAll();
  // False when a prompt or a failed save stopped it.
  bool Close();
  bool CloseAll(bool KeepCurrent);
  void OpenFileAtCursor();
  // Ctrl+Space on a POV-Ray tab: the keywords that start with the word before the caret.
  void CompleteKeyword();
  // The quoted file name under the caret that Open File At Cursor would open, or "".
  std::string FileNameAtCursor() const;
  // Export Text As: the current file as an HTML or RTF document with its highlighting.
  void ExportText(bool Html);
  void ToggleMessageView();
  void ToggleReadOnly();
  void ReopenFile(int Index);
  void FillReopenMenu();

  // Search, bookmarks and navigation.
  void Find();
  void Replace();
  void FindNext();
  bool CanFindNext() const;
  void GotoLine(int Line);
  void GotoLineNumber();
  void ToggleBookmark(int Number);
  void GotoBookmark(int Number);
  bool BookmarkSet(int Number) const;
  int BookmarkLine(int Number) const;
  void Forward();
  void Backward();
  void Copy();
  TSynSearchOptions SearchOptions() const { return FSearchOptions; }

  // Parser messages and the import commands.
  void LogParserError(int Line, const char *Text, const char *File);
  void LogParserWarning(int Line, const char *Text, const char *File);
  void LogParserDebug(int Line, const char *Text, const char *File);
  void ClearMessages();
  void GotoMessage();
  void SaveMessages();
  void ReplaceCurrentScene();
  void MergeWithCurrentScene();
  const RVLErrorLog &ErrorLog() const { return FErrorLog; }
  const RVLErrorLogEntry *SelectedMessage() const { return FSelectedMessage.get(); }
  // The editor line painted yellow for the selected message, or -1.
  int HighlightedLine() const;

  // The status bar's panel text (0 to 4).
  QString StatusText(int Panel) const;

  // Runs the window's modal forms (search, replace, prompt, go to line); tests replace it. By
  // default the form's own exec().
  std::function<int(QDialog *Form)> OnExecForm;

  // Called with each import's memory budget before it runs (tests lower its limit).
  std::function<void(PPovMemoryBudget &Budget)> OnImportBudget;

  // The bounds of what opens editable and in colours; tests lower them.
  RVLEditorLimits Limits;

  // Set by the main window before showing; without it the import commands do nothing.
  TRVLTextEditorHost *Host = nullptr;

  RVLEditorFileList TextEditorManager;

  QMenuBar *MainMenu;
  QTabBar *TabControl_Main;
  QWidget *Panel_BackPanel;
  QSplitter *Splitter_MainSplitter;
  QListWidget *ListBox_MessageView;
  QStatusBar *StatusBar;
  QMenu *PopupMenu_Editor;
  QMenu *PopupMenu_Messages;
  QMenu *MenuItem_Reopen;
  QAction *Action_Undo, *Action_Redo, *Action_Cut, *Action_Copy, *Action_Paste, *Action_Delete;
  QAction *Action_SelectAll, *Action_Forward, *Action_Backward, *Action_HelpContents;
  QAction *MenuItem_New, *MenuItem_Open, *MenuItem_Close, *MenuItem_CloseAll, *MenuItem_Save;
  QAction *MenuItem_SaveAs, *MenuItem_SaveAll, *MenuItem_Exit;
  QAction *MenuItem_Find, *MenuItem_Replace, *MenuItem_FindNext, *MenuItem_GotoLineNumber;
  QAction *MenuItem_ReplaceCurrentScene, *MenuItem_MergeWithCurrentScene;
  QAction *MenuItem_OpenFileAtCursor, *MenuItem_ReadOnly, *MenuItem_HideMessageView;
  QAction *MenuItem_ClearMessages, *MenuItem_EditSource, *MenuItem_SaveMessages;
  QAction *MenuItem_CloseAllButThis;
  QToolButton *ToolButton_Save, *ToolButton_SaveAll, *ToolButton_Close;

protected:
  void showEvent(QShowEvent *Event) override;
  // The bounds and state stored under "Text Editor Window", read on the first show of an editor
  // opened empty.
  void LoadWindowLayout();
  bool event(QEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;

private:
  void CreateControls();
  void CreateMenus();
  void FormActivate();
  // The editor of a new record: set up and loaded with the file's bytes; false (with a message)
  // when the file cannot be read, and then no record stays. A file past Limits is shown cut
  // short and read-only, with a message saying what and why.
  RVLEditorTextFile *AddOpenedFile(const std::string &Name);
  QsciScintilla *CreateEditor();
  void DeleteFileAt(int Index);
  void SelectNeighbourOf(int Index);
  bool SaveModified(RVLEditorTextFile *File, bool CheckOpenNames);
  // Asks for a name as Save As does; false when cancelled.
  bool AskFileName(RVLEditorTextFile *File, bool CheckOpenNames, std::string &Name);
  void AttachHighlighter();
  void UpdateActions();
  void SetMessageViewHeight(int Height);
  int MessageViewHeight() const;
  void AddMessageLine(const std::string &Text, int Line, const std::string &File,
                      bool Error = false);
  // Selects the first error's line of the message view and scrolls it into sight: an import's
  // error is what the user must see first, however many warnings came before it.
  void ShowFirstError();
  void DropSelectedMessage();
  void SearchAndReport(const QString &Search, const QString &ReplaceText);
  // Runs the importer on the current tab's file into Target; true when it ended without error.
  // The script's #defaults start from StartingDefault when Target has no default texture; its
  // image size is the one Rendered is rendered at, unless the user set the importer's own.
  bool ImportGuardedRun(PScene &Target, const PScene &Rendered,
                        const PNonPatternedTexture *StartingDefault = nullptr);
  // The imported session becomes the document, with the camera, handedness and name a replacing
  // import gives it.
  void InstallReplacingScene(std::unique_ptr<PSession> Imported);
  std::string RecentFolder() const;

  int FFirstShow;
  std::string FPendingFileName;
  QsciScintilla *FEditor = nullptr;
  TSynSearchOptions FSearchOptions = 0;
  std::vector<std::string> FFolders;
  TRVLOptionsManager &FOptionsManager;
  std::string FNewFileSuffix;
  RVLErrorLog FErrorLog;
  std::unique_ptr<RVLErrorLogEntry> FSelectedMessage;
  QsciScintilla *FHighlightedEditor = nullptr;
  std::string FFileName;
  QLabel *FPanels[5];
  QsciScintilla *FCompletionEditor = nullptr;
  bool FActivated = false;
};

} // namespace RVL
