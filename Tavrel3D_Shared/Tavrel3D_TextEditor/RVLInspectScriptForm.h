#pragma once

#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearch.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QMenuBar;
class QStatusBar;
class QsciScintilla;

namespace RVL {

class TRVLOptionsManager;

// "Generated Script": a modal viewer of script the program has just written. The caller fills
// SynEdit1 and shows the window; the text may be edited, searched, and saved under a new name,
// but nothing flows back into the scene.
class TRVLInspectScriptForm : public QDialog {
  Q_OBJECT

public:
  TRVLInspectScriptForm(QWidget *Owner, TRVLOptionsManager &Manager);
  ~TRVLInspectScriptForm() override;

  QsciScintilla *SynEdit1;
  QStatusBar *StatusBar;
  QMenuBar *MainMenu1;
  QAction *MenuItem_SaveAs;
  QAction *MenuItem_Find;
  QAction *MenuItem_FindNext;
  QAction *MenuItem_GotoLineNumber;

  // The save dialog's filter, file name and chosen filter (1 to 4) when confirmed. Tests replace
  // it; by default a file dialog of the platform.
  static const char *const SaveDialogFilter;
  std::function<bool(QString &FileName, int &FilterIndex)> OnExecuteSaveDialog;

  // Grows the window, not yet shown, so that it shows the whole script, as far as the screen
  // leaves room; a size the user gave the window and that is restored later wins.
  void FitToScript();
  void MenuItem_SaveAsClick();
  void MenuItem_FindClick();
  void MenuItem_FindNextClick();
  void MenuItem_GotoLineNumberClick();

  // The work of Find and Go to line once their forms have answered.
  void DoFind(const QString &SearchFor, TSynSearchOptions Options);
  void GotoLine(int Line);
  // Writes the editor's text to the file through a temporary file beside it; false (with a
  // message naming the file) when it cannot be written, the old file then stays as it was.
  bool SaveToFile(const QString &FileName);
  // The caret's line and column as the status bar shows them, panels 0 to 3.
  QString StatusText(int Panel) const;
  TSynSearchOptions LastSearchOptions() const { return FLastSearchOptions; }

protected:
  void showEvent(QShowEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void FormActivate();
  void SynEdit1StatusChange();
  void SynEdit1KeyPress();
  bool SearchAndReport(const QString &SearchFor, TSynSearchOptions Options);

  TRVLOptionsManager &FManager;
  TSynSearchOptions FLastSearchOptions = 0;
  bool FFirstActivation = true;
  QLabel *FPanels[4];
};

} // namespace RVL
