#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"

#include <QPointer>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QsciScintilla;

namespace RVL {

class TRVLOptionsColorBox;
class TRVLStringEdit;
class TRVLSynEdit;
class TRVLTextEditorBackupOptions;
class TRVLTextEditorGeneralOptions;
class TRVLTextEditorSyntaxHighlightingOptions;
class TSynCustomHighlighter;
class TSynHighlighterAttributes;

// The script editor's "Backup": written when the page goes.
class TRVLTextEditorBackupOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLTextEditorBackupOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_Backup;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLTextEditorBackupOptions *FBackupOptions = nullptr;
};

// "General": nine choices written when the page goes; the floating hint can be chosen only
// while the hint is shown, and keeps its state while it cannot.
class TRVLTextEditorGeneralOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLTextEditorGeneralOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_ShowScrollHint;
  QCheckBox *CheckBox_FloatingScrollHint;
  QCheckBox *CheckBox_ScrollBeyondEOF;
  QCheckBox *CheckBox_CursorBeyondEOL;
  QCheckBox *CheckBox_TabCharacter;
  QCheckBox *CheckBox_SmartTabs;
  QCheckBox *CheckBox_ShowLineNumbers;
  QCheckBox *CheckBox_MultiLineTabs;
  QCheckBox *CheckBox_FindTextAtCursor;

  void CheckBox_ShowScrollHintClick();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLTextEditorGeneralOptions *FGeneralOptions = nullptr;
};

// "Syntax highlighting": the file extensions of each highlighter and the colours and style of
// its elements, changed in the highlighters themselves as the user acts, so that every open
// editor and the preview show them at once. Cancel in the options dialog reads them back.
class TRVLTextEditorSyntaxHighlightingOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLTextEditorSyntaxHighlightingOptionsDialogFrame(QWidget *Owner);
  ~TRVLTextEditorSyntaxHighlightingOptionsDialogFrame() override;

  QComboBox *ComboBox_Highlighter;
  TRVLStringEdit *RVLStringEdit_Extensions;
  QComboBox *ComboBox_Elements;
  QCheckBox *CheckBox_Bold;
  QCheckBox *CheckBox_Italic;
  QCheckBox *CheckBox_Underline;
  TRVLOptionsColorBox *ColorBox_Foreground;
  TRVLOptionsColorBox *ColorBox_Background;
  TRVLSynEdit *SynEdit1;

  void ComboBox_HighlighterChange();
  void ComboBox_ElementsChange();
  void RVLStringEdit_ExtensionsChanged();
  void ColorBox_ForegroundChange();
  void ColorBox_BackgroundChange();
  void CheckBox_BoldClick();
  void CheckBox_ItalicClick();
  void CheckBox_UnderlineClick();

  TSynHighlighterAttributes *GetSelectedAttributes() const;

  // A filter text reads "name(patterns)|ext;ext": the extensions after the last bar, trimmed and
  // without trailing semicolons; the name before the last bar and its first parenthesis,
  // trimmed; and a filter built back from a name and extensions.
  static std::string GetFilterExtensions(std::string Filter);
  static std::string GetFilterName(std::string Filter);
  static std::string BuildFilter(const std::string &Name, const std::string &Extensions);
  // Blanks, line feeds, carriage returns and tabs off the end, then off the start.
  static void Trim(std::string &Text);

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  void ApplyStyle(int Member, bool On);
  // Gives the preview the highlighter (or none), handing the highlighter back to the editor it
  // styled before.
  void SetPreviewHighlighter(TSynCustomHighlighter *Highlighter);

  std::vector<TSynCustomHighlighter *> FHighlighters;
  std::vector<TSynHighlighterAttributes *> FAttributes;
  TRVLTextEditorSyntaxHighlightingOptions *FOptions = nullptr;
  TSynCustomHighlighter *FPreviewHighlighter = nullptr;
  QPointer<QsciScintilla> FPreviewHighlighterEditor;
};

} // namespace RVL
