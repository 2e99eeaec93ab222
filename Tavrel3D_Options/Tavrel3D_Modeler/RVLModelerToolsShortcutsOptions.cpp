/*
 * Keeps the tool keys in one array, where the position decides the tool, and stores them as one
 * text in the same order. Reset, Load and SetKey write the array, and each leaves upper-case,
 * valid, pairwise different keys, so InUse needs to upper-case only the key it is asked about.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerToolsShortcutsOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

#include <cstring>

namespace RVL {
namespace {

// Position 7, the space, belongs to Toggle. KeyCount leaves out the terminating zero, for which
// FKeys has no room.
const char DefaultKeys[] = "ZWPDLBE CTRSAI";
const std::size_t KeyCount = 14;

char Upper(char key) { return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key; }

} // namespace

TRVLModelerToolsShortcutsOptions::TRVLModelerToolsShortcutsOptions()
    : TRVLCustomOptions("Tools shortcuts") {
  TRVLModelerToolsShortcutsOptions::Reset();
}

void TRVLModelerToolsShortcutsOptions::Reset() {
  std::memcpy(FKeys, DefaultKeys, KeyCount);
  TRVLCustomOptions::Reset();
}

bool TRVLModelerToolsShortcutsOptions::IsValid(char key) {
  const char upper = Upper(key);
  return upper == ' ' || (upper >= 'A' && upper <= 'Z');
}

bool TRVLModelerToolsShortcutsOptions::InUse(char key) const {
  const char upper = Upper(key);
  for (char used : FKeys)
    if (used == upper)
      return true;
  return false;
}

std::string TRVLModelerToolsShortcutsOptions::Description(char key) {
  return key == ' ' ? std::string("Space") : std::string(1, key);
}

// Two tools cannot swap keys directly: with the defaults, SetZoomDynamic('W') is ignored until
// ZoomTarget has moved off W.
void TRVLModelerToolsShortcutsOptions::SetKey(int index, char key) {
  char &current = FKeys[index];
  if (Upper(key) == current)
    return;
  // Stored upper-cased: a lower-case key kept as given would let another tool take its
  // upper-case form, since the checks compare upper-cased keys.
  if (IsValid(key) && !InUse(key))
    current = Upper(key);
}

void TRVLModelerToolsShortcutsOptions::Load(TRVLCustomRegistry &registry) {
  std::string text = registry.ReadString("Shortcuts", "");
  bool accepted = text.size() == KeyCount;
  for (std::size_t i = 0; accepted && i < KeyCount; ++i) {
    text[i] = Upper(text[i]);
    // find returns the first position of the key, so a repeat fails: in "zZ" the second key is
    // found at 0, not 1.
    accepted = IsValid(text[i]) && text.find(text[i]) == i;
  }
  if (!accepted) {
    Reset();
    return;
  }
  std::memcpy(FKeys, text.data(), KeyCount);
}

void TRVLModelerToolsShortcutsOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteString("Shortcuts", std::string(FKeys, KeyCount));
}

} // namespace RVL
