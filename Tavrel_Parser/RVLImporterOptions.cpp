#include "Tavrel_Parser/RVLImporterOptions.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

[[noreturn]] void RaiseIndexOutOfBounds(const char *File, int Line, long long Index) {
  throw PException(UnitName(File).c_str(), Line, "Index out of bounds: " + std::to_string(Index));
}

std::string WithoutTrailingSeparator(std::string Path) {
  if (!Path.empty() && Path.back() == '/')
    Path.pop_back();
  return Path;
}

} // namespace

std::string TRVLImporterConditionalDefinesOptions::Defines(unsigned int Index) const {
  if (Index >= FDefines.size())
    RaiseIndexOutOfBounds(__FILE__, __LINE__, Index);
  return FDefines[Index];
}

void TRVLImporterConditionalDefinesOptions::AssignDefines(const std::vector<std::string> &Defines) {
  FDefines.clear();
  for (const std::string &Define : Defines)
    if (!Define.empty() && Define != ";")
      FDefines.push_back(Define);
}

void TRVLImporterConditionalDefinesOptions::Reset() { FDefines.assign(1, "TAVREL3D_IMPORTER"); }

void TRVLImporterDeclarationsOptions::Reset() {
  FImportObjectDeclarations = false;
  FImportNonUsedTextures = true;
}

void TRVLImporterWarningsOptions::SetParserWarnings(Parser_Warnings rhs) {
  // Compared as the stored 8 bits, so that a value made from a negative number fails the first.
  const std::int8_t Value = static_cast<std::int8_t>(rhs);
  if (!(Value >= pwNone))
    FailPrecondition("rhs >= pwNone", __FILE__, __LINE__);
  if (!(Value <= pwSelected))
    FailPrecondition("rhs <= pwSelected", __FILE__, __LINE__);
  FParserWarnings = rhs;
}

bool TRVLImporterWarningsOptions::IsWarningDisabled(Parser_Warning Warning) const {
  return FDisabledWarnings.count(Warning) != 0;
}

std::string TRVLImporterSearchPathsOptions::Paths(int Index) const {
  if (Index < 0 || static_cast<unsigned int>(Index) >= FSearchPaths.size())
    RaiseIndexOutOfBounds(__FILE__, __LINE__, Index);
  return FSearchPaths[static_cast<std::size_t>(Index)];
}

void TRVLImporterSearchPathsOptions::Add(const std::string &Path) {
  for (const std::string &Entry : FSearchPaths)
    if (Entry == Path)
      return;
  FSearchPaths.push_back(WithoutTrailingSeparator(Path));
}

void TRVLImporterSearchPathsOptions::AssignSearchPaths(const std::vector<std::string> &Paths) {
  FSearchPaths.clear();
  for (const std::string &Path : Paths)
    FSearchPaths.push_back(WithoutTrailingSeparator(Path));
}

void TRVLImporterPovRayPresetsOptions::SetImageWidth(unsigned int rhs) {
  FImageWidth = rhs < 8u ? 8u : (rhs > 16384u ? 16384u : rhs);
}

void TRVLImporterPovRayPresetsOptions::SetImageHeight(unsigned int rhs) {
  FImageHeight = rhs < 8u ? 8u : (rhs > 16384u ? 16384u : rhs);
}

TRVLImporterOptions::TRVLImporterOptions()
    : FModelColorOptions(new TRVLImporterModelColorOptions),
      FFileNameOptions(new TRVLImporterFileNameOptions),
      FConditionalDefinesOptions(new TRVLImporterConditionalDefinesOptions),
      FDeclarationsOptions(new TRVLImporterDeclarationsOptions),
      FWarningsOptions(new TRVLImporterWarningsOptions),
      FSearchPathsOptions(new TRVLImporterSearchPathsOptions),
      FPovRayPresetsOptions(new TRVLImporterPovRayPresetsOptions) {}

TRVLImporterOptions::~TRVLImporterOptions() {}

} // namespace RVL
