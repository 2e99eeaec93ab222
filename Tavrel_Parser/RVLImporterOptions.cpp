/*
 * Moves the importer's settings between memory and a TRVLCustomRegistry, and checks values that
 * callers set or ask for by index. Lists travel as one comma text: Save joins the items with
 * CommaText, and Load splits them with ParseCommaText and filters or trims them before they are
 * kept. Load passes a fallback for each value; where a set has its own Reset, the fallbacks of its
 * flags and numbers equal what Reset gives, so the two change together. Key strings must stay the
 * same in Load and Save, or a stored setting is no longer found. The root node at the end creates
 * the sets as its children.
 */
#include "Tavrel_Parser/RVLImporterOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel3D_Options/RVLCommaText.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cctype>
#include <cstdlib>

namespace RVL {

namespace {

// Index is a long long so that the unsigned index of Defines and the int index of Paths and Delete
// both arrive unchanged: Paths(-1) reports "Index out of bounds: -1". File and Line come from the
// caller, so the exception points at the check that failed. The callers index their vector
// straight after the check and rely on this never returning.
[[noreturn]] void RaiseIndexOutOfBounds(const char *File, int Line, long long Index) {
  throw PException(UnitName(File).c_str(), Line, "Index out of bounds: " + std::to_string(Index));
}

} // namespace

std::string TRVLImporterConditionalDefinesOptions::Defines(unsigned int Index) const {
  // One test is enough because Index is unsigned: with a single define, 0 passes and 1 raises, and
  // a negative argument has already become a huge number.
  if (Index >= FDefines.size())
    RaiseIndexOutOfBounds(__FILE__, __LINE__, Index);
  return FDefines[Index];
}

// Load comes through here too, so stored and newly entered lists are filtered alike. The filter
// runs on the copy, and the caller's vector keeps its entries.
void TRVLImporterConditionalDefinesOptions::AssignDefines(const std::vector<std::string> &Defines) {
  FDefines = Defines;
  SanitizeConditionalDefines();
}

void TRVLImporterConditionalDefinesOptions::SanitizeConditionalDefines() {
  // The index advances only when an entry is kept, because erase moves the next entry into
  // position i. Stepping on after an erase would skip the second of two neighbouring bad entries:
  // {"A", "", ";", "B"} becomes {"A", "B"}.
  for (std::size_t i = 0; i < FDefines.size();)
    if (FDefines[i].empty() || FDefines[i] == ";")
      FDefines.erase(FDefines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
}

void TRVLImporterConditionalDefinesOptions::Reset() {
  FDefines.assign(1, "TAVREL3D_IMPORTER");
  TRVLCustomOptions::Reset();
}

void TRVLImporterConditionalDefinesOptions::Load(TRVLCustomRegistry &registry) {
  AssignDefines(ParseCommaText(registry.ReadString("Defines", "TAVREL3D_IMPORTER")));
}

void TRVLImporterConditionalDefinesOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteString("Defines", CommaText(FDefines));
}

void TRVLImporterModelColorOptions::Load(TRVLCustomRegistry &registry) {
  FUseDefault = registry.ReadBool("Use default model color", false);
}

void TRVLImporterModelColorOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Use default model color", FUseDefault);
}

void TRVLImporterModelColorOptions::Reset() {
  FUseDefault = false;
  TRVLCustomOptions::Reset();
}

void TRVLImporterFileNameOptions::Load(TRVLCustomRegistry &registry) {
  FUseOriginalFileName = registry.ReadBool("Use original file name", true);
}

void TRVLImporterFileNameOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Use original file name", FUseOriginalFileName);
}

void TRVLImporterFileNameOptions::Reset() {
  FUseOriginalFileName = true;
  TRVLCustomOptions::Reset();
}

void TRVLImporterDeclarationsOptions::Load(TRVLCustomRegistry &registry) {
  FImportObjectDeclarations = registry.ReadBool("Import object declarations", false);
  FImportNonUsedTextures = registry.ReadBool("Import non-used textures", true);
}

void TRVLImporterDeclarationsOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Import object declarations", FImportObjectDeclarations);
  registry.WriteBool("Import non-used textures", FImportNonUsedTextures);
}

// The two flags have opposite defaults, false and true, which also stand in the fallbacks of Load
// and in the member initializers.
void TRVLImporterDeclarationsOptions::Reset() {
  FImportObjectDeclarations = false;
  FImportNonUsedTextures = true;
  TRVLCustomOptions::Reset();
}

void TRVLImporterWarningsOptions::Load(TRVLCustomRegistry &registry) {
  // The mode is kept in 8 bits; one the setter would refuse must not stop the program from
  // starting, so it is reported and the default taken.
  const std::int8_t Mode = static_cast<std::int8_t>(
      static_cast<std::uint8_t>(static_cast<unsigned>(registry.ReadInt("Parser warnings", 1))));
  // Both bounds matter because Mode is signed: a stored 3 fails the upper one, and a stored -1
  // passes through the unsigned byte as 255, comes back as -1 and fails the lower one.
  if (Mode >= pwNone && Mode <= pwSelected) {
    FParserWarnings = static_cast<Parser_Warnings>(Mode);
  } else {
    registry.RejectValue("Parser warnings");
    FParserWarnings = pwAll;
  }
  // Emptied first, so that loading again replaces the disabled warnings instead of adding to them.
  FDisabledWarnings.clear();
  for (const std::string &Item : ParseCommaText(registry.ReadString("Disabled warnings", ""))) {
    char *End = nullptr;
    const long Id = std::strtol(Item.c_str(), &End, 10);
    // The whole item has to be a number: "12" is taken, "12x" leaves End at the x and is skipped.
    // The empty item needs its own test, since strtol stops at its terminator and returns 0, which
    // would otherwise count as warning 0.
    if (Item.empty() || End == nullptr || *End != '\0')
      continue;
    FDisabledWarnings.insert(static_cast<Parser_Warning>(static_cast<std::uint8_t>(Id)));
  }
}

void TRVLImporterWarningsOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteInt("Parser warnings", FParserWarnings);
  std::vector<std::string> Items;
  // The set iterates in ascending order, so the text does not depend on the order in which
  // warnings were disabled: 12 and then 3 are written as 3, 12.
  for (Parser_Warning Id : FDisabledWarnings)
    Items.push_back(std::to_string(static_cast<int>(Id)));
  registry.WriteString("Disabled warnings", Items.empty() ? std::string() : CommaText(Items));
}

void TRVLImporterSearchPathsOptions::Load(TRVLCustomRegistry &registry) {
  // Goes through AssignSearchPaths so that a stored "/inc/" is held as "/inc", and a reload
  // replaces the list.
  AssignSearchPaths(ParseCommaText(registry.ReadString("Paths", "")));
  FSetByUser = registry.ReadBool("Set by user", false);
}

void TRVLImporterSearchPathsOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteString("Paths", FSearchPaths.empty() ? std::string() : CommaText(FSearchPaths));
  registry.WriteBool("Set by user", FSetByUser);
}

void TRVLImporterSearchPathsOptions::Reset() {
  Clear();
  // Clear leaves this flag alone, so it is dropped separately; with both gone, NeverSet() is true
  // again.
  FSetByUser = false;
  TRVLCustomOptions::Reset();
}

void TRVLImporterPovRayPresetsOptions::Load(TRVLCustomRegistry &registry) {
  FInitialFrame = static_cast<unsigned int>(registry.ReadInt("Initial frame", 0));
  FFinalFrame = static_cast<unsigned int>(registry.ReadInt("Final frame", 0));
  FFrameNumber = static_cast<unsigned int>(registry.ReadInt("Frame number", 0));
  // Taken as stored; only the setters clamp.
  FImageWidth = static_cast<unsigned int>(registry.ReadInt("Image width", 360));
  FImageHeight = static_cast<unsigned int>(registry.ReadInt("Image height", 240));
  FImageSizeSetByUser = registry.ReadBool("Image size set by user", false);
  FClock = static_cast<float>(registry.ReadFloat("Clock", 0.0));
  FFinalClock = static_cast<float>(registry.ReadFloat("Final clock", 0.0));
  FInitialClock = static_cast<float>(registry.ReadFloat("Initial clock", 0.0));
  FClockDelta = static_cast<float>(registry.ReadFloat("Clock detal", 1.0));
  FClockOn = registry.ReadBool("Clock on", false);
}

void TRVLImporterPovRayPresetsOptions::Save(TRVLCustomRegistry &registry) const {
  // Unsigned values are written as int and cast back in Load, so one above 2147483647 is stored as
  // a negative number: 4294967295 goes out as -1.
  registry.WriteInt("Initial frame", static_cast<int>(FInitialFrame));
  registry.WriteInt("Final frame", static_cast<int>(FFinalFrame));
  registry.WriteInt("Frame number", static_cast<int>(FFrameNumber));
  registry.WriteInt("Image width", static_cast<int>(FImageWidth));
  registry.WriteInt("Image height", static_cast<int>(FImageHeight));
  registry.WriteBool("Image size set by user", FImageSizeSetByUser);
  registry.WriteFloat("Clock", FClock);
  registry.WriteFloat("Final clock", FFinalClock);
  registry.WriteFloat("Initial clock", FInitialClock);
  registry.WriteFloat("Clock detal", FClockDelta);
  registry.WriteBool("Clock on", FClockOn);
}

// Writes the fields directly instead of through the setters; 360 and 240 must therefore lie within
// the setters' range themselves.
void TRVLImporterPovRayPresetsOptions::Reset() {
  FInitialFrame = FFinalFrame = FFrameNumber = 0;
  FImageWidth = 360;
  FImageHeight = 240;
  FImageSizeSetByUser = false;
  FClock = FFinalClock = FInitialClock = 0.0f;
  FClockDelta = 1.0f;
  FClockOn = false;
  TRVLCustomOptions::Reset();
}

void TRVLImporterWarningsOptions::SetParserWarnings(Parser_Warnings rhs) {
  // Compared as the stored 8 bits, so that a value made from a negative number fails the first.
  const std::int8_t Value = static_cast<std::int8_t>(rhs);
  // A mode cast from 200 reads as -56 here and fails; 3 passes this test and fails the next. Load
  // does not use this setter, because it falls back on a bad mode.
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
  // The sign is tested first, so the cast to unsigned only sees values from 0 up.
  if (Index < 0 || static_cast<unsigned int>(Index) >= FSearchPaths.size())
    RaiseIndexOutOfBounds(__FILE__, __LINE__, Index);
  return FSearchPaths[static_cast<std::size_t>(Index)];
}

// Later paths move up by one and keep their search order, so positions a caller holds beyond Index
// are out of date. FSetByUser is not touched: if it is false, removing the last path makes
// NeverSet() true.
void TRVLImporterSearchPathsOptions::Delete(int Index) {
  if (Index < 0 || static_cast<unsigned int>(Index) >= FSearchPaths.size())
    RaiseIndexOutOfBounds(__FILE__, __LINE__, Index);
  FSearchPaths.erase(FSearchPaths.begin() + Index);
}

bool TRVLImporterSearchPathsOptions::SamePath(const std::string &A, const std::string &B) {
  // As the file system compares names: two folders that differ in case are two folders.
  return A == B;
}

std::string TRVLImporterSearchPathsOptions::WithoutTrailingSeparator(std::string Path) {
  // The length test keeps the root "/" and also guards back() against an empty string. Only one
  // separator goes: "/inc/" becomes "/inc", "/inc//" becomes "/inc/".
  if (Path.size() > 1 && Path.back() == '/')
    Path.pop_back();
  return Path;
}

// Searches from the front, so the lowest matching position is returned.
int TRVLImporterSearchPathsOptions::IndexOf(const std::string &Path) const {
  for (std::size_t i = 0; i < FSearchPaths.size(); ++i)
    if (SamePath(FSearchPaths[i], Path))
      return static_cast<int>(i);
  return -1;
}

void TRVLImporterSearchPathsOptions::Add(const std::string &Path) {
  if (IndexOf(Path) == -1)
    FSearchPaths.push_back(WithoutTrailingSeparator(Path));
}

// Keeps the order given and, unlike Add, does not look for duplicates. Paths must not be the
// reference from SearchPathsList(), since the list is cleared before Paths is read.
void TRVLImporterSearchPathsOptions::AssignSearchPaths(const std::vector<std::string> &Paths) {
  FSearchPaths.clear();
  for (const std::string &Path : Paths)
    FSearchPaths.push_back(WithoutTrailingSeparator(Path));
}

// Out-of-range sizes are moved to the nearest bound without an error: 5 becomes 8, 20000 becomes
// 16384, and 360 stays.
void TRVLImporterPovRayPresetsOptions::SetImageWidth(unsigned int rhs) {
  FImageWidth = rhs < 8u ? 8u : (rhs > 16384u ? 16384u : rhs);
}

void TRVLImporterPovRayPresetsOptions::SetImageHeight(unsigned int rhs) {
  FImageHeight = rhs < 8u ? 8u : (rhs > 16384u ? 16384u : rhs);
}

// Each set is handed to the base class as a unique_ptr, and the member keeps only a plain pointer
// for typed access, so these pointers must not be deleted here. The base is initialized before the
// members, which is what lets AddChild run in this list.
TRVLImporterOptions::TRVLImporterOptions()
    : TRVLCustomOptions("Importer options"),
      FModelColorOptions(AddChild(std::make_unique<TRVLImporterModelColorOptions>())),
      FFileNameOptions(AddChild(std::make_unique<TRVLImporterFileNameOptions>())),
      FConditionalDefinesOptions(
          AddChild(std::make_unique<TRVLImporterConditionalDefinesOptions>())),
      FDeclarationsOptions(AddChild(std::make_unique<TRVLImporterDeclarationsOptions>())),
      FWarningsOptions(AddChild(std::make_unique<TRVLImporterWarningsOptions>())),
      FSearchPathsOptions(AddChild(std::make_unique<TRVLImporterSearchPathsOptions>())),
      FPovRayPresetsOptions(AddChild(std::make_unique<TRVLImporterPovRayPresetsOptions>())) {}

TRVLImporterOptions::~TRVLImporterOptions() = default;

// Does not call Load of the sets; it is empty because this node has no values to read.
void TRVLImporterOptions::Load(TRVLCustomRegistry &) {}

void TRVLImporterOptions::Save(TRVLCustomRegistry &) const {}

} // namespace RVL
