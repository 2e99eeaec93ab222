#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearch.h"

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QsciScintilla;

namespace RVL {

class PKey;
class PObject;
class PTrack;
class TRVLOptionsManager;
class TRVLUndoRedoManager;
class TSynPovNumExpressionSyn;

// "View as Text": the keys of one track of one object as lines of frame and value, edited as
// text. OK reads every line back and, when all are sound, replaces the track's keys in one
// undoable command; a line left as it was keeps its key exactly (kind, blend and full value), a
// changed line keeps the old key's kind and blend.
class TForm_ViewAsText : public QDialog {
  Q_OBJECT

public:
  using TKeyChangeEvent = std::function<void(PObject *Object, PTrack *Track)>;
  using TKeyPairs = std::vector<std::pair<int, PKey *>>;

  // The command that exchanges the track's old and new keys; it owns the set not in the track.
  class TRVLCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    TRVLCommand();
    ~TRVLCommand() override;
    void Restore() override;

    TKeyChangeEvent KeyChange;
    PObject *Object = nullptr;
    PTrack *Track = nullptr;
    bool Applied = false;
    TKeyPairs OldKeys;
    TKeyPairs NewKeys;
  };

  explicit TForm_ViewAsText(TRVLOptionsManager &OptionsManager, QWidget *Owner = nullptr);
  ~TForm_ViewAsText() override;

  // A negative frame is stored as 0.
  void SetLastFrame(int Frame) { FLastFrame = Frame < 0 ? 0 : Frame; }
  int LastFrame() const { return FLastFrame; }
  void SetReadOnly(bool Value);
  bool ReadOnly() const;
  void Edit(PObject *AObject, PTrack *ATrack);

  void BitBtn1Click();
  void MenuItem_SaveAsClick();
  void MenuItem_OpenClick();
  void MenuItem_FindClick();
  void MenuItem_FindNextClick();
  void MenuItem_GotoLineNumberClick();
  // The command while the form still owns it.
  TRVLCommand *Command() const { return FCommand; }
  QString StatusText(int Panel) const;

  TKeyChangeEvent OnKeyChange;
  TRVLUndoRedoManager *UndoManager = nullptr;
  // Runs the search and go-to-line forms; tests replace it. By default their own exec().
  std::function<int(QDialog *Form)> OnExecForm;

  QsciScintilla *SynEdit1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;
  QMenuBar *MainMenu1;
  QAction *MenuItem_SaveAs, *MenuItem_Open, *MenuItem_Find, *MenuItem_FindNext;
  QAction *MenuItem_GotoLineNumber;

private:
  void SynEdit1StatusChange();
  int ExecForm(QDialog &Form);

  TRVLOptionsManager &FOptionsManager;
  TSynSearchOptions FLastSearchOptions = 0;
  int FLastFrame = 0;
  TRVLCommand *FCommand;
  TSynPovNumExpressionSyn *FHighlighter;
  // Each written line (trimmed) with a copy of its key, so an untouched line keeps its key.
  std::vector<std::pair<std::string, PKey *>> FShownKeys;
  QLabel *FPanels[4];
};

} // namespace RVL
