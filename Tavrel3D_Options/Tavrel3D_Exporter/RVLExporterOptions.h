#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <string>

namespace RVL {

// "Comments": whether the script writer names each object after its opening and closing brace.
class TRVLExporterCommentsOptions : public TRVLCustomOptions {
public:
  TRVLExporterCommentsOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool CommentClosingBrace() const { return FCommentClosingBrace; }
  void SetCommentClosingBrace(bool value) { FCommentClosingBrace = value; }
  bool CommentOpeningBrace() const { return FCommentOpeningBrace; }
  void SetCommentOpeningBrace(bool value) { FCommentOpeningBrace = value; }

private:
  bool FCommentClosingBrace = true;
  bool FCommentOpeningBrace = true;
};

// "Contents": the summaries that head a script.
class TRVLExporterContentsOptions : public TRVLCustomOptions {
public:
  TRVLExporterContentsOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool IncludeSceneSumary() const { return FIncludeSceneSumary; }
  void SetIncludeSceneSumary(bool value) { FIncludeSceneSumary = value; }
  bool IncludeExternalFilesSumary() const { return FIncludeExternalFilesSumary; }
  void SetIncludeExternalFilesSumary(bool value) { FIncludeExternalFilesSumary = value; }

private:
  bool FIncludeSceneSumary = true;
  bool FIncludeExternalFilesSumary = true;
};

// "File layout": spaces of indentation per nesting level, at most 16.
class TRVLExporterFileLayoutOptions : public TRVLCustomOptions {
public:
  TRVLExporterFileLayoutOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  unsigned int BlockIndent() const { return FBlockIndent; }
  void SetBlockIndent(unsigned int value) { FBlockIndent = value > 16 ? 16 : value; }

private:
  unsigned int FBlockIndent = 2;
};

// "File name decoration": whether generated files carry the decorated name. The decoration text
// is kept and stored only; Reset leaves it as it is.
class TRVLExporterFileNameDecorationOptions : public TRVLCustomOptions {
public:
  TRVLExporterFileNameDecorationOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool DecorateFileName() const { return FDecorateFileName; }
  void SetDecorateFileName(bool value) { FDecorateFileName = value; }
  std::string FileNameDecoration() const { return FFileNameDecoration; }
  void SetFileNameDecoration(std::string value) { FFileNameDecoration = std::move(value); }

private:
  bool FDecorateFileName = true;
  std::string FFileNameDecoration = "_TAVREL3D_GENERATED_";
};

// "Notes and copyright": the notes written at the head of scripts and render settings files, with
// the placeholders "@VERSION", "@DATE" and "@TIME" kept as typed. Both default to one banner.
class TRVLExporterNotesOptions : public TRVLCustomOptions {
public:
  TRVLExporterNotesOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  std::string PovCopyrightNote() const { return FPovCopyrightNote; }
  void SetPovCopyrightNote(const std::string &value) { FPovCopyrightNote = value; }
  std::string IniCopyrightNote() const { return FIniCopyrightNote; }
  void SetIniCopyrightNote(const std::string &value) { FIniCopyrightNote = value; }

  // The default note of both files.
  static std::string DefaultNote();
  // The default of earlier versions, which named another system; read as DefaultNote.
  static std::string FormerDefaultNote();

private:
  std::string FPovCopyrightNote;
  std::string FIniCopyrightNote;
};

// "Sanity check": whether a render first checks the scene.
class TRVLExporterSanityCheckOptions : public TRVLCustomOptions {
public:
  TRVLExporterSanityCheckOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool RunSanityCheck() const { return FRunSanityCheck; }
  void SetRunSanityCheck(bool value) { FRunSanityCheck = value; }

private:
  bool FRunSanityCheck = true;
};

// "Spelling": "colour" for "color" in written scripts.
class TRVLExporterSpellingOptions : public TRVLCustomOptions {
public:
  TRVLExporterSpellingOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool UseBritishSpelling() const { return FUseBritishSpelling; }
  void SetUseBritishSpelling(bool value) { FUseBritishSpelling = value; }

private:
  bool FUseBritishSpelling = false;
};

// "Temporary identifier": the stem of the script writer's temporary declarations.
class TRVLExporterTemporaryIdentifiersOptions : public TRVLCustomOptions {
public:
  TRVLExporterTemporaryIdentifiersOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  std::string GeneralTemporaryIdentifier() const { return FGeneralTemporaryIdentifier; }
  // Keeps the current value, silently, unless the text is a valid scene-language identifier.
  void SetGeneralTemporaryIdentifier(const std::string &value);

private:
  std::string FGeneralTemporaryIdentifier = "TAVREL3D_TEMPORARY_IDENTIFIER";
};

// "Exporter options": no values of its own; help context 7600 for every exporter page.
class TRVLExporterOptions : public TRVLCustomOptions {
public:
  TRVLExporterOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  int HelpId() const override { return 7600; }

  TRVLExporterCommentsOptions *CommentsOptions() { return FComments; }
  const TRVLExporterCommentsOptions *CommentsOptions() const { return FComments; }
  TRVLExporterContentsOptions *ContentsOptions() { return FContents; }
  const TRVLExporterContentsOptions *ContentsOptions() const { return FContents; }
  TRVLExporterFileLayoutOptions *FileLayoutOptions() { return FFileLayout; }
  const TRVLExporterFileLayoutOptions *FileLayoutOptions() const { return FFileLayout; }
  TRVLExporterFileNameDecorationOptions *FileNameDecorationOptions() { return FDecoration; }
  const TRVLExporterFileNameDecorationOptions *FileNameDecorationOptions() const {
    return FDecoration;
  }
  TRVLExporterNotesOptions *NotesOptions() { return FNotes; }
  const TRVLExporterNotesOptions *NotesOptions() const { return FNotes; }
  TRVLExporterSanityCheckOptions *SanityCheckOptions() { return FSanityCheck; }
  const TRVLExporterSanityCheckOptions *SanityCheckOptions() const { return FSanityCheck; }
  TRVLExporterSpellingOptions *SpellingOptions() { return FSpelling; }
  const TRVLExporterSpellingOptions *SpellingOptions() const { return FSpelling; }
  TRVLExporterTemporaryIdentifiersOptions *TemporaryIdentifiersOptions() { return FTemporary; }
  const TRVLExporterTemporaryIdentifiersOptions *TemporaryIdentifiersOptions() const {
    return FTemporary;
  }

private:
  TRVLExporterCommentsOptions *FComments;
  TRVLExporterContentsOptions *FContents;
  TRVLExporterFileLayoutOptions *FFileLayout;
  TRVLExporterFileNameDecorationOptions *FDecoration;
  TRVLExporterNotesOptions *FNotes;
  TRVLExporterSanityCheckOptions *FSanityCheck;
  TRVLExporterSpellingOptions *FSpelling;
  TRVLExporterTemporaryIdentifiersOptions *FTemporary;
};

} // namespace RVL
