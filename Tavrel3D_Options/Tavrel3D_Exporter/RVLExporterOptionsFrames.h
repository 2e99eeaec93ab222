#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"

class QCheckBox;
class QTabWidget;
class QsciScintilla;

namespace RVL {

class TRVLExporterCommentsOptions;
class TRVLExporterContentsOptions;
class TRVLExporterFileLayoutOptions;
class TRVLExporterFileNameDecorationOptions;
class TRVLExporterNotesOptions;
class TRVLExporterSanityCheckOptions;
class TRVLExporterSpellingOptions;
class TRVLExporterTemporaryIdentifiersOptions;
class TRVLNumEdit;
class TRVLStringEdit;

// The exporter's pages. The check boxes write at each click; the block indent and the notes are
// written when the page goes; an identifier is written when committed, and only a valid one.

class TRVLExporterCommentsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLExporterCommentsOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_CommentClosingBrace;
  QCheckBox *CheckBox_CommentOpeningBrace;

  void CheckBox_CommentClosingBraceClick();
  void CheckBox_CommentOpeningBraceClick();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLExporterCommentsOptions *FCommentsOptions = nullptr;
};

class TRVLExporterContentsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLExporterContentsOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_Scene;
  QCheckBox *CheckBox_ExternalFiles;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLExporterContentsOptions *FContentsOptions = nullptr;
};

class TRVLExporterFileLayoutOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLExporterFileLayoutOptionsDialogFrame(QWidget *Owner);

  TRVLNumEdit *RVLNumEdit_BlockIndentation;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLExporterFileLayoutOptions *FFileLayoutOptions = nullptr;
};

class TRVLExporterFileNameDecorationOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLExporterFileNameDecorationOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_AppendDecoration;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLExporterFileNameDecorationOptions *FFileNameDecorationOptions = nullptr;
};

// The two notes in plain script editors, one tab each.
class TRVLExporterNotesOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLExporterNotesOptionsDialogFrame(QWidget *Owner);

  QTabWidget *tsyst;
  QsciScintilla *SynEdit_PovNotes;
  QsciScintilla *SynEdit_IniNotes;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLExporterNotesOptions *FNotesOptions = nullptr;
};

class TRVLExporterSanityCheckOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLExporterSanityCheckOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_RunSanityTest;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLExporterSanityCheckOptions *FSanityCheckOptions = nullptr;
};

class TRVLExporterSpellingOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLExporterSpellingOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_UseBritishSpelling;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLExporterSpellingOptions *FSpellingOptions = nullptr;
};

class TRVLExporterTemporaryIdentifiersOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLExporterTemporaryIdentifiersOptionsDialogFrame(QWidget *Owner);

  TRVLStringEdit *RVLStringEdit_TemporaryIdentifier;

  void RVLStringEdit_TemporaryIdentifierChanged();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLExporterTemporaryIdentifiersOptions *FTemporaryIdentifiersOptions = nullptr;
};

} // namespace RVL
