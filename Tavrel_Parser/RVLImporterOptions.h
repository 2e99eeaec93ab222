#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"
#include "Tavrel_Parser/RVLParserWarnings.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {

// The settings of the scene-language importer: the node "Importer options" of the options tree
// and its seven sets, each stored in the key of its name. Each set starts with its defaults.

// "Model color": whether imported models keep the default model colour (true) or take it from
// their texture (false).
class TRVLImporterModelColorOptions : public TRVLCustomOptions {
public:
  TRVLImporterModelColorOptions() : TRVLCustomOptions("Model color") {}
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  bool UseDefault() const { return FUseDefault; }
  void SetUseDefault(bool rhs) { FUseDefault = rhs; }
  void Reset() override;

private:
  bool FUseDefault = false;
};

// "File name": whether a replaced scene takes the script's file name.
class TRVLImporterFileNameOptions : public TRVLCustomOptions {
public:
  TRVLImporterFileNameOptions() : TRVLCustomOptions("File name") {}
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  bool UseOriginalFileName() const { return FUseOriginalFileName; }
  void SetUseOriginalFileName(bool rhs) { FUseOriginalFileName = rhs; }
  void Reset() override;

private:
  bool FUseOriginalFileName = true;
};

// "Conditional defines": names the importer declares before it reads a script. Empty when
// built; Reset, and reading a store without the value, leave the one entry "TAVREL3D_IMPORTER".
// Empty and ";" entries are dropped. Stored as one comma text "Defines".
class TRVLImporterConditionalDefinesOptions : public TRVLCustomOptions {
public:
  TRVLImporterConditionalDefinesOptions() : TRVLCustomOptions("Conditional defines") {}
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  unsigned int Count() const { return static_cast<unsigned int>(FDefines.size()); }
  // The define at Index (0 .. Count() - 1); PException "Index out of bounds: <index>" outside.
  std::string Defines(unsigned int Index) const;
  void AssignDefines(const std::vector<std::string> &Defines);
  const std::vector<std::string> &DefinesList() const { return FDefines; }
  // Drops every entry that is empty or exactly ";".
  void SanitizeConditionalDefines();
  void Reset() override;

private:
  std::vector<std::string> FDefines;
};

// "Contents": what of a script's declarations stays in the scene.
class TRVLImporterDeclarationsOptions : public TRVLCustomOptions {
public:
  TRVLImporterDeclarationsOptions() : TRVLCustomOptions("Contents") {}
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  bool ImportObjectDeclarations() const { return FImportObjectDeclarations; }
  void SetImportObjectDeclarations(bool rhs) { FImportObjectDeclarations = rhs; }
  bool ImportNonUsedTextures() const { return FImportNonUsedTextures; }
  void SetImportNonUsedTextures(bool rhs) { FImportNonUsedTextures = rhs; }
  void Reset() override;

private:
  bool FImportObjectDeclarations = false;
  bool FImportNonUsedTextures = true;
};

// "Warnings": which parser warnings the user sees. Reset keeps both values.
class TRVLImporterWarningsOptions : public TRVLCustomOptions {
public:
  enum Parser_Warnings : std::uint8_t { pwNone = 0, pwAll = 1, pwSelected = 2 };

  TRVLImporterWarningsOptions() : TRVLCustomOptions("Warnings") {}
  // A stored mode outside 0 to 2 is rejected and the default (all) taken; items of the disabled
  // list that are no number are skipped.
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;

  Parser_Warnings ParserWarnings() const { return FParserWarnings; }
  // Preconditions "rhs >= pwNone" and "rhs <= pwSelected".
  void SetParserWarnings(Parser_Warnings rhs);
  std::set<Parser_Warning> &DisabledWarnings() { return FDisabledWarnings; }
  const std::set<Parser_Warning> &DisabledWarnings() const { return FDisabledWarnings; }
  // From the set alone, whatever the mode.
  bool IsWarningDisabled(Parser_Warning Warning) const;

private:
  Parser_Warnings FParserWarnings = pwAll;
  std::set<Parser_Warning> FDisabledWarnings;
};

// "Search paths": the folders searched for included files, in order. No entry but the root "/"
// ends with '/': one trailing separator is removed when a path is taken. Paths are compared
// without regard to letter case, so two folders that differ only in case count as one.
// Stored as one comma text "Paths", and whether the user set the list as "Set by user": a list
// that is empty and was never set is the renderer's to fill (its library paths), while one the
// user emptied stays empty. A store written before the flag existed reads as never set.
class TRVLImporterSearchPathsOptions : public TRVLCustomOptions {
public:
  TRVLImporterSearchPathsOptions() : TRVLCustomOptions("Search paths") {}
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  unsigned int Count() const { return static_cast<unsigned int>(FSearchPaths.size()); }
  // The path at Index; PException "Index out of bounds: <index>" outside 0 .. Count() - 1.
  std::string Paths(int Index) const;
  // Removes the path at Index; the same bounds and exception as Paths.
  void Delete(int Index);
  // The position of Path, compared without regard to case, or -1.
  int IndexOf(const std::string &Path) const;
  void Clear() { FSearchPaths.clear(); }
  // Appends Path less one trailing '/' unless the list holds it already.
  void Add(const std::string &Path);
  void AssignSearchPaths(const std::vector<std::string> &Paths);
  const std::vector<std::string> &SearchPathsList() const { return FSearchPaths; }
  // One trailing '/' removed, but "/" itself kept.
  static std::string WithoutTrailingSeparator(std::string Path);
  // Whether two paths are the same, compared as the file system compares names (case counts).
  static bool SamePath(const std::string &A, const std::string &B);
  // Whether the list is the user's own: edited in the options, or read so from the store.
  bool SetByUser() const { return FSetByUser; }
  void SetSetByUser(bool rhs) { FSetByUser = rhs; }
  // Empty and never set by the user: the list the renderer's settings may fill.
  bool NeverSet() const { return FSearchPaths.empty() && !FSetByUser; }
  // Empties the list and forgets that the user set it.
  void Reset() override;

private:
  std::vector<std::string> FSearchPaths;
  bool FSetByUser = false;
};

// "POV-Ray presets": what the script's built-in render values read. The image size setters clamp
// to 8 .. 16384; Load takes the stored size as it is. Whether the user set the image size is
// stored as "Image size set by user": an import in the program reads the size it will render at
// unless the user set one (a store written before the flag existed reads as not set).
class TRVLImporterPovRayPresetsOptions : public TRVLCustomOptions {
public:
  TRVLImporterPovRayPresetsOptions() : TRVLCustomOptions("POV-Ray presets") {}
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  unsigned int InitialFrame() const { return FInitialFrame; }
  void SetInitialFrame(unsigned int rhs) { FInitialFrame = rhs; }
  unsigned int FinalFrame() const { return FFinalFrame; }
  void SetFinalFrame(unsigned int rhs) { FFinalFrame = rhs; }
  unsigned int FrameNumber() const { return FFrameNumber; }
  void SetFrameNumber(unsigned int rhs) { FFrameNumber = rhs; }
  unsigned int ImageWidth() const { return FImageWidth; }
  void SetImageWidth(unsigned int rhs);
  unsigned int ImageHeight() const { return FImageHeight; }
  void SetImageHeight(unsigned int rhs);
  bool ImageSizeSetByUser() const { return FImageSizeSetByUser; }
  void SetImageSizeSetByUser(bool rhs) { FImageSizeSetByUser = rhs; }
  float Clock() const { return FClock; }
  void SetClock(float rhs) { FClock = rhs; }
  float FinalClock() const { return FFinalClock; }
  void SetFinalClock(float rhs) { FFinalClock = rhs; }
  float InitialClock() const { return FInitialClock; }
  void SetInitialClock(float rhs) { FInitialClock = rhs; }
  float ClockDelta() const { return FClockDelta; }
  void SetClockDelta(float rhs) { FClockDelta = rhs; }
  bool ClockOn() const { return FClockOn; }
  void SetClockOn(bool rhs) { FClockOn = rhs; }
  void Reset() override;

private:
  unsigned int FInitialFrame = 0;
  unsigned int FFinalFrame = 0;
  unsigned int FFrameNumber = 0;
  unsigned int FImageWidth = 360;
  unsigned int FImageHeight = 240;
  bool FImageSizeSetByUser = false;
  float FClock = 0.0f;
  float FFinalClock = 0.0f;
  float FInitialClock = 0.0f;
  float FClockDelta = 1.0f;
  bool FClockOn = false;
};

// "Importer options": the seven sets as children, never null. No values of its own; help
// context 11700.
class TRVLImporterOptions : public TRVLCustomOptions {
public:
  TRVLImporterOptions();
  ~TRVLImporterOptions() override;
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  int HelpId() const override { return 11700; }

  TRVLImporterModelColorOptions *ModelColorOptions() const { return FModelColorOptions; }
  TRVLImporterFileNameOptions *FileNameOptions() const { return FFileNameOptions; }
  TRVLImporterConditionalDefinesOptions *ConditionalDefinesOptions() const {
    return FConditionalDefinesOptions;
  }
  TRVLImporterDeclarationsOptions *DeclarationsOptions() const { return FDeclarationsOptions; }
  TRVLImporterWarningsOptions *WarningsOptions() const { return FWarningsOptions; }
  TRVLImporterSearchPathsOptions *SearchPathsOptions() const { return FSearchPathsOptions; }
  TRVLImporterPovRayPresetsOptions *PovRayPresetsOptions() const { return FPovRayPresetsOptions; }

private:
  TRVLImporterModelColorOptions *FModelColorOptions;
  TRVLImporterFileNameOptions *FFileNameOptions;
  TRVLImporterConditionalDefinesOptions *FConditionalDefinesOptions;
  TRVLImporterDeclarationsOptions *FDeclarationsOptions;
  TRVLImporterWarningsOptions *FWarningsOptions;
  TRVLImporterSearchPathsOptions *FSearchPathsOptions;
  TRVLImporterPovRayPresetsOptions *FPovRayPresetsOptions;
};

} // namespace RVL
