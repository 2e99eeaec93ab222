/*
 * Streams the script editor's settings between memory and the registry and puts them back to their
 * defaults. The backup and general sets read and write plain booleans under fixed value names,
 * whereas the syntax set forwards to a highlighter collection that must be handed to it once with
 * SetHighlighters. The parent node creates these three as children and itself streams only the
 * search, replace, go-to-line and recent-files members. Value names and defaults must agree
 * between Load, Save and Reset.
 */
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel3D_Options/RVLRecentFilesOptions.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorHighlighters.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSearchOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Text_Editor/RVLTextEditorSyntaxHighlightingOptions.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// --- Backup

TRVLTextEditorBackupOptions::TRVLTextEditorBackupOptions() : TRVLCustomOptions("Backup") {}

void TRVLTextEditorBackupOptions::Load(TRVLCustomRegistry &registry) {
  // The same default stands in the field's initialiser and in Reset; change the three together.
  FCreateBackup = registry.ReadBool("Create backup", true);
}

void TRVLTextEditorBackupOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Create backup", FCreateBackup);
}

void TRVLTextEditorBackupOptions::Reset() {
  FCreateBackup = true;
  // The base class's Reset runs last, after this set's own fields have their defaults.
  TRVLCustomOptions::Reset();
}

// --- General

TRVLTextEditorGeneralOptions::TRVLTextEditorGeneralOptions() : TRVLCustomOptions("General") {}

void TRVLTextEditorGeneralOptions::Load(TRVLCustomRegistry &registry) {
  // Three options default to off here, line numbers, the floating hint and multi-line tabs, apart
  // from the six that default to on. Reset and the field initialisers repeat these values.
  FShowLineNumbers = registry.ReadBool("Show line numbers", false);
  FCursorBeyondEOL = registry.ReadBool("Cursor beyond EOL", true);
  FScrollBeyondEOF = registry.ReadBool("Scroll beyond EOF", true);
  FTabCharacter = registry.ReadBool("Tab character", true);
  FSmartTabs = registry.ReadBool("Smart tabs", true);
  FShowScrollHint = registry.ReadBool("Show scroll hint", true);
  // The stored name is "Float scroll hint", not the "Floating scroll hint" shown on the options
  // page. Save uses the same text, and changing it would lose the value users have stored.
  FFloatingScrollHint = registry.ReadBool("Float scroll hint", false);
  FMultiLineTabs = registry.ReadBool("Multi line tabs", false);
  FSearchTextAtCursor = registry.ReadBool("Search text at cursor", true);
}

void TRVLTextEditorGeneralOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Show line numbers", FShowLineNumbers);
  registry.WriteBool("Cursor beyond EOL", FCursorBeyondEOL);
  registry.WriteBool("Scroll beyond EOF", FScrollBeyondEOF);
  registry.WriteBool("Tab character", FTabCharacter);
  registry.WriteBool("Smart tabs", FSmartTabs);
  registry.WriteBool("Show scroll hint", FShowScrollHint);
  registry.WriteBool("Float scroll hint", FFloatingScrollHint);
  registry.WriteBool("Multi line tabs", FMultiLineTabs);
  registry.WriteBool("Search text at cursor", FSearchTextAtCursor);
}

void TRVLTextEditorGeneralOptions::Reset() {
  FShowLineNumbers = false;
  FCursorBeyondEOL = true;
  FScrollBeyondEOF = true;
  FTabCharacter = true;
  FSmartTabs = true;
  FShowScrollHint = true;
  FFloatingScrollHint = false;
  FMultiLineTabs = false;
  FSearchTextAtCursor = true;
  TRVLCustomOptions::Reset();
}

// --- Syntax highlighting

TRVLTextEditorSyntaxHighlightingOptions::TRVLTextEditorSyntaxHighlightingOptions()
    : TRVLCustomOptions("Syntax highlighting") {}

void TRVLTextEditorSyntaxHighlightingOptions::SetHighlighters(TRVLTextEditorHighlighters *rhs) {
  // The collection is attached once and not replaced; this object only keeps the pointer and does
  // not delete it.
  if (FHighlighters != nullptr)
    FailPrecondition("FHighlighters == NULL", __FILE__, __LINE__);
  if (rhs == nullptr)
    FailPrecondition("rhs != NULL", __FILE__, __LINE__);
  FHighlighters = rhs;
}

void TRVLTextEditorSyntaxHighlightingOptions::Load(TRVLCustomRegistry &registry) {
  // Without a collection there is nothing to read into, so loading before SetHighlighters does
  // nothing and is not repeated later.
  if (FHighlighters != nullptr)
    FHighlighters->Load(registry);
}

void TRVLTextEditorSyntaxHighlightingOptions::Save(TRVLCustomRegistry &registry) const {
  // Leaves before the batch is opened, as nothing would be written.
  if (FHighlighters == nullptr)
    return;
  // Every attribute of every highlighter is a value: one write of the settings file for all.
  TRVLSettingsStore::TWriteBatch batch;
  // The batch is a local declared before this call, so it lives until the last attribute has been
  // written.
  FHighlighters->Save(registry);
}

void TRVLTextEditorSyntaxHighlightingOptions::Reset() {
  // Resets the highlighters themselves, so editors using them are affected, not just this set.
  if (FHighlighters != nullptr)
    FHighlighters->Reset();
  TRVLCustomOptions::Reset();
}

// --- The node

TRVLTextEditorOptions::TRVLTextEditorOptions()
    : TRVLCustomOptions("Text editor options"),
      FBackup(AddChild(std::make_unique<TRVLTextEditorBackupOptions>())),
      FGeneral(AddChild(std::make_unique<TRVLTextEditorGeneralOptions>())),
      FSyntax(AddChild(std::make_unique<TRVLTextEditorSyntaxHighlightingOptions>())),
      FSearch(std::make_unique<TRVLTextEditorSearchOptions>()),
      FReplace(std::make_unique<TRVLTextEditorReplaceOptions>()),
      FGoToLine(std::make_unique<TRVLTextEditorGoToLineOptions>()),
      FRecentFiles(std::make_unique<TRVLRecentFilesOptions>()) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
TRVLTextEditorOptions::~TRVLTextEditorOptions() = default;

void TRVLTextEditorOptions::Load(TRVLCustomRegistry &registry) {
  // Only the four members that are not children are streamed here; the backup, general and syntax
  // sets have their own Load and Save.
  registry >> *FSearch;
  registry >> *FReplace;
  registry >> *FGoToLine;
  registry >> *FRecentFiles;
}

void TRVLTextEditorOptions::Save(TRVLCustomRegistry &registry) const {
  // The same four members as in Load; one added to the node has to appear in both.
  registry << *FSearch;
  registry << *FReplace;
  registry << *FGoToLine;
  registry << *FRecentFiles;
}

} // namespace RVL
