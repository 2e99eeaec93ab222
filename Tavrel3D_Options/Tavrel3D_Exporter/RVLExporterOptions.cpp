/*
 * Implements the pages of exporter settings, each of which loads its values from a registry, saves
 * them under the same names and resets them to defaults. Those names are the storage format: a
 * name changed in Load or Save, even in its spelling, no longer finds what users have stored. A
 * default stands in Load and again in Reset or the member's initialiser, and these must agree. The
 * root builds the pages and hands their ownership to AddChild, keeping plain pointers that must
 * not be used after the root is gone.
 */
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"

#include <memory>

namespace RVL {

// --- Comments

TRVLExporterCommentsOptions::TRVLExporterCommentsOptions() : TRVLCustomOptions("Comments") {}

// A value missing from the registry turns its switch on, as Reset does.
void TRVLExporterCommentsOptions::Load(TRVLCustomRegistry &registry) {
  FCommentClosingBrace = registry.ReadBool("Comment closing brace", true);
  FCommentOpeningBrace = registry.ReadBool("Comment opening brace", true);
}

void TRVLExporterCommentsOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Comment closing brace", FCommentClosingBrace);
  registry.WriteBool("Comment opening brace", FCommentOpeningBrace);
}

void TRVLExporterCommentsOptions::Reset() {
  FCommentClosingBrace = true;
  FCommentOpeningBrace = true;
  // The page sets its own fields first and then lets the base class do its part of the reset; the
  // other pages follow the same order.
  TRVLCustomOptions::Reset();
}

// --- Contents

TRVLExporterContentsOptions::TRVLExporterContentsOptions() : TRVLCustomOptions("Contents") {}

// The spelling "sumary" is part of the stored names and has to match Save exactly, otherwise a
// stored choice is read as true.
void TRVLExporterContentsOptions::Load(TRVLCustomRegistry &registry) {
  FIncludeSceneSumary = registry.ReadBool("Include scene sumary", true);
  FIncludeExternalFilesSumary = registry.ReadBool("Include external files sumary", true);
}

void TRVLExporterContentsOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Include scene sumary", FIncludeSceneSumary);
  registry.WriteBool("Include external files sumary", FIncludeExternalFilesSumary);
}

void TRVLExporterContentsOptions::Reset() {
  FIncludeSceneSumary = true;
  FIncludeExternalFilesSumary = true;
  TRVLCustomOptions::Reset();
}

// --- File layout

TRVLExporterFileLayoutOptions::TRVLExporterFileLayoutOptions() : TRVLCustomOptions("File layout") {}

void TRVLExporterFileLayoutOptions::Load(TRVLCustomRegistry &registry) {
  // Stored signed: a negative number taken as unsigned is above 16 and so becomes 16.
  SetBlockIndent(static_cast<unsigned int>(registry.ReadInt("Block indent", 2)));
}

void TRVLExporterFileLayoutOptions::Save(TRVLCustomRegistry &registry) const {
  // The cast loses nothing, because SetBlockIndent and Reset keep the number between 0 and 16.
  registry.WriteInt("Block indent", static_cast<int>(FBlockIndent));
}

void TRVLExporterFileLayoutOptions::Reset() {
  // Set directly, as 2 is within the limit that SetBlockIndent enforces.
  FBlockIndent = 2;
  TRVLCustomOptions::Reset();
}

// --- File name decoration

TRVLExporterFileNameDecorationOptions::TRVLExporterFileNameDecorationOptions()
    : TRVLCustomOptions("File name decoration") {}

void TRVLExporterFileNameDecorationOptions::Load(TRVLCustomRegistry &registry) {
  FDecorateFileName = registry.ReadBool("Decorate file name", true);
  // The text is read even when decoration is switched off, so it is still there when the user
  // switches it on again.
  SetFileNameDecoration(registry.ReadString("File name decoration", "_TAVREL3D_GENERATED_"));
}

void TRVLExporterFileNameDecorationOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Decorate file name", FDecorateFileName);
  registry.WriteString("File name decoration", FFileNameDecoration);
}

// Only the switch changes here, so a Save after Reset writes the user's decoration text back.
void TRVLExporterFileNameDecorationOptions::Reset() {
  FDecorateFileName = true;
  TRVLCustomOptions::Reset();
}

// --- Notes and copyright

TRVLExporterNotesOptions::TRVLExporterNotesOptions() : TRVLCustomOptions("Notes and copyright") {
  // Not virtual here: a derived class is not built yet.
  TRVLExporterNotesOptions::Reset();
}

namespace {

// Builds a banner of five lines with no line break after the last: a row of 76 stars, the system,
// the version, the date and time, and the stars again. Both the current and the former default
// come from this text. Changing it changes the former default too, and notes stored with the old
// wording would then no longer be recognised in Load and would stay as if the user had typed them.
std::string NoteOfSystem(const char *System) {
  const std::string stars(76, '*');
  return stars + "\nCreated with Tavrel3D for " + System +
         "\nTavrel3D Version @VERSION\n@DATE - @TIME\n" + stars;
}

} // namespace

std::string TRVLExporterNotesOptions::DefaultNote() { return NoteOfSystem("Linux"); }

// Kept for the comparison in Load; it has to match the stored text character for character.
std::string TRVLExporterNotesOptions::FormerDefaultNote() { return NoteOfSystem("Windows"); }

void TRVLExporterNotesOptions::Load(TRVLCustomRegistry &registry) {
  // Puts the defaults into both fields first, since the calls below pass the fields themselves as
  // the defaults for missing values.
  Reset();
  // The options are saved at exit, defaults too: a note stored exactly as the former default was
  // never the user's, and follows the default; any other text is the user's and stays.
  const auto Read = [&registry](const char *Name, const std::string &Default) {
    const std::string Stored = registry.ReadString(Name, Default);
    // The whole text is compared, so a former default with one changed character counts as the
    // user's own note and is kept.
    return Stored == FormerDefaultNote() ? DefaultNote() : Stored;
  };
  // The two notes are judged separately: one may move to the new default while the other keeps the
  // user's text.
  FPovCopyrightNote = Read("POV-Ray file notes", FPovCopyrightNote);
  FIniCopyrightNote = Read("Ini file notes", FIniCopyrightNote);
}

void TRVLExporterNotesOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteString("POV-Ray file notes", FPovCopyrightNote);
  registry.WriteString("Ini file notes", FIniCopyrightNote);
}

void TRVLExporterNotesOptions::Reset() {
  FPovCopyrightNote = DefaultNote();
  // A copy, not a link: a later SetPovCopyrightNote leaves the note for the ini file alone.
  FIniCopyrightNote = FPovCopyrightNote;
  TRVLCustomOptions::Reset();
}

// --- Sanity check

TRVLExporterSanityCheckOptions::TRVLExporterSanityCheckOptions()
    : TRVLCustomOptions("Sanity check") {}

void TRVLExporterSanityCheckOptions::Load(TRVLCustomRegistry &registry) {
  FRunSanityCheck = registry.ReadBool("Run sanity check", true);
}

void TRVLExporterSanityCheckOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Run sanity check", FRunSanityCheck);
}

void TRVLExporterSanityCheckOptions::Reset() {
  FRunSanityCheck = true;
  TRVLCustomOptions::Reset();
}

// --- Spelling

TRVLExporterSpellingOptions::TRVLExporterSpellingOptions() : TRVLCustomOptions("Spelling") {}

void TRVLExporterSpellingOptions::Load(TRVLCustomRegistry &registry) {
  // Off when nothing is stored, unlike the other switches of the exporter, which default to on.
  FUseBritishSpelling = registry.ReadBool("Use British spelling", false);
}

void TRVLExporterSpellingOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Use British spelling", FUseBritishSpelling);
}

void TRVLExporterSpellingOptions::Reset() {
  FUseBritishSpelling = false;
  TRVLCustomOptions::Reset();
}

// --- Temporary identifier

TRVLExporterTemporaryIdentifiersOptions::TRVLExporterTemporaryIdentifiersOptions()
    : TRVLCustomOptions("Temporary identifier") {}

void TRVLExporterTemporaryIdentifiersOptions::SetGeneralTemporaryIdentifier(
    const std::string &value) {
  // The check belongs to the scene language object, so the page has no naming rules of its own. A
  // refused text raises no error; a caller that needs to know can compare
  // GeneralTemporaryIdentifier afterwards.
  if (PPovSDL::PovSDL().IsValidIdentifier(value))
    FGeneralTemporaryIdentifier = value;
}

void TRVLExporterTemporaryIdentifiersOptions::Load(TRVLCustomRegistry &registry) {
  // Going through the setter keeps an invalid stored text out. The field then holds what it had
  // before Load, which is the built-in default on a new object but an earlier setting on one
  // already in use.
  SetGeneralTemporaryIdentifier(
      registry.ReadString("Temporary identifier", "TAVREL3D_TEMPORARY_IDENTIFIER"));
}

void TRVLExporterTemporaryIdentifiersOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteString("Temporary identifier", FGeneralTemporaryIdentifier);
}

void TRVLExporterTemporaryIdentifiersOptions::Reset() {
  // Assigned without the check in the setter, so a new default must itself be a valid identifier.
  FGeneralTemporaryIdentifier = "TAVREL3D_TEMPORARY_IDENTIFIER";
  TRVLCustomOptions::Reset();
}

// --- Root

TRVLExporterOptions::TRVLExporterOptions()
    : TRVLCustomOptions("Exporter options"),
      FComments(AddChild(std::make_unique<TRVLExporterCommentsOptions>())),
      FContents(AddChild(std::make_unique<TRVLExporterContentsOptions>())),
      FFileLayout(AddChild(std::make_unique<TRVLExporterFileLayoutOptions>())),
      FDecoration(AddChild(std::make_unique<TRVLExporterFileNameDecorationOptions>())),
      FNotes(AddChild(std::make_unique<TRVLExporterNotesOptions>())),
      FSanityCheck(AddChild(std::make_unique<TRVLExporterSanityCheckOptions>())),
      FSpelling(AddChild(std::make_unique<TRVLExporterSpellingOptions>())),
      FTemporary(AddChild(std::make_unique<TRVLExporterTemporaryIdentifiersOptions>())) {}

// Nothing to read: the values belong to the child pages, and this function does not load them
// itself.
void TRVLExporterOptions::Load(TRVLCustomRegistry &) {}

// Writes nothing, for the same reason as Load.
void TRVLExporterOptions::Save(TRVLCustomRegistry &) const {}

} // namespace RVL
