/*
 * Declares the script editor's branch of the options tree: two sets of plain switches with
 * accessors, and the node that ties them to the other editor settings. The sets stream themselves
 * through Load and Save and return to their defaults with Reset. The node hands out pointers to
 * its parts, so callers read and change the live settings in place. Nothing here touches an
 * editor: changed general options reach one only when RVLAssign is called with them.
 */
#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <memory>

namespace RVL {

// Forward declarations are enough for the pointers below; code that uses these objects must
// include their own headers.
class TRVLRecentFilesOptions;
class TRVLTextEditorGoToLineOptions;
class TRVLTextEditorReplaceOptions;
class TRVLTextEditorSearchOptions;
class TRVLTextEditorSyntaxHighlightingOptions;

// "Backup": whether saving a script over a file keeps the old one as "<file>.bak".
class TRVLTextEditorBackupOptions : public TRVLCustomOptions {
public:
  TRVLTextEditorBackupOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool CreateBackup() const { return FCreateBackup; }
  void SetCreateBackup(bool value) { FCreateBackup = value; }

private:
  // This value counts until Load or SetCreateBackup is called, and equals the default used by Load
  // and Reset.
  bool FCreateBackup = true;
};

// "General": the script editor's behaviour.
class TRVLTextEditorGeneralOptions : public TRVLCustomOptions {
public:
  TRVLTextEditorGeneralOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool ShowLineNumbers() const { return FShowLineNumbers; }
  // Setters here only store the value; they neither save it nor update an open editor.
  void SetShowLineNumbers(bool value) { FShowLineNumbers = value; }
  bool CursorBeyondEOL() const { return FCursorBeyondEOL; }
  void SetCursorBeyondEOL(bool value) { FCursorBeyondEOL = value; }
  // RVLAssign passes the opposite of this to Scintilla, whose setting asks whether scrolling ends
  // at the last line.
  bool ScrollBeyondEOF() const { return FScrollBeyondEOF; }
  void SetScrollBeyondEOF(bool value) { FScrollBeyondEOF = value; }
  bool TabCharacter() const { return FTabCharacter; }
  void SetTabCharacter(bool value) { FTabCharacter = value; }
  bool SmartTabs() const { return FSmartTabs; }
  void SetSmartTabs(bool value) { FSmartTabs = value; }
  bool ShowScrollHint() const { return FShowScrollHint; }
  void SetShowScrollHint(bool value) { FShowScrollHint = value; }
  bool FloatingScrollHint() const { return FFloatingScrollHint; }
  void SetFloatingScrollHint(bool value) { FFloatingScrollHint = value; }
  // RVLAssign does not pass on this option or SearchTextAtCursor; code that needs them reads them
  // here.
  bool MultiLineTabs() const { return FMultiLineTabs; }
  void SetMultiLineTabs(bool value) { FMultiLineTabs = value; }
  bool SearchTextAtCursor() const { return FSearchTextAtCursor; }
  void SetSearchTextAtCursor(bool value) { FSearchTextAtCursor = value; }

private:
  // These initialisers match the defaults in Load and Reset, so a set that was never loaded
  // behaves like a reset one.
  bool FShowLineNumbers = false;
  bool FCursorBeyondEOL = true;
  bool FScrollBeyondEOF = true;
  bool FTabCharacter = true;
  bool FSmartTabs = true;
  bool FShowScrollHint = true;
  // Kept even while FShowScrollHint is false, so the choice returns when the hint is switched on
  // again.
  bool FFloatingScrollHint = false;
  bool FMultiLineTabs = false;
  bool FSearchTextAtCursor = true;
};

// "Text editor options": the three sets with a page as children, and the search, replace and
// go-to-line histories and the editor's recent files as members streamed by the node itself.
// Help context 1900. Reset resets the children only.
class TRVLTextEditorOptions : public TRVLCustomOptions {
public:
  TRVLTextEditorOptions();
  // Declared here and defined in the source file, where the types held by the unique_ptr members
  // are complete.
  ~TRVLTextEditorOptions() override;

  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  int HelpId() const override { return 1900; }

  // The pointers returned here and below stay the node's property and are valid only as long as it
  // lives; callers must not delete them.
  TRVLTextEditorSyntaxHighlightingOptions *SyntaxHighlightingOptions() { return FSyntax; }
  const TRVLTextEditorSyntaxHighlightingOptions *SyntaxHighlightingOptions() const {
    return FSyntax;
  }
  TRVLTextEditorGeneralOptions *GeneralOptions() { return FGeneral; }
  const TRVLTextEditorGeneralOptions *GeneralOptions() const { return FGeneral; }
  TRVLTextEditorBackupOptions *BackupOptions() { return FBackup; }
  const TRVLTextEditorBackupOptions *BackupOptions() const { return FBackup; }
  TRVLTextEditorSearchOptions *SearchOptions() { return FSearch.get(); }
  const TRVLTextEditorSearchOptions *SearchOptions() const { return FSearch.get(); }
  TRVLTextEditorReplaceOptions *ReplaceOptions() { return FReplace.get(); }
  const TRVLTextEditorReplaceOptions *ReplaceOptions() const { return FReplace.get(); }
  TRVLTextEditorGoToLineOptions *GoToLineOptions() { return FGoToLine.get(); }
  const TRVLTextEditorGoToLineOptions *GoToLineOptions() const { return FGoToLine.get(); }
  TRVLRecentFilesOptions *RecentFilesOptions() { return FRecentFiles.get(); }
  const TRVLRecentFilesOptions *RecentFilesOptions() const { return FRecentFiles.get(); }

private:
  // Plain pointers to children that were handed over to AddChild, so they are not deleted here.
  // Members are initialised in declaration order, which makes this the order in which the children
  // are added: backup, general, syntax.
  TRVLTextEditorBackupOptions *FBackup;
  TRVLTextEditorGeneralOptions *FGeneral;
  TRVLTextEditorSyntaxHighlightingOptions *FSyntax;
  // Owned directly and not added as children, so the node's Load and Save must name them one by
  // one.
  std::unique_ptr<TRVLTextEditorSearchOptions> FSearch;
  std::unique_ptr<TRVLTextEditorReplaceOptions> FReplace;
  std::unique_ptr<TRVLTextEditorGoToLineOptions> FGoToLine;
  std::unique_ptr<TRVLRecentFilesOptions> FRecentFiles;
};

} // namespace RVL
