/*
 * Keeps a recent-names list in a vector whose order is the recency order, so no time stamps are
 * needed. Lookup and insertion share one linear, case-blind search. Loading replaces the whole
 * list with the parsed value, and saving writes it back under the same name; neither applies the
 * limit.
 */
#include "Tavrel3D_Options/RVLRecentFilesOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel3D_Options/RVLCommaText.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {
namespace {

// Folds only A to Z; other bytes, such as those of accented letters in UTF-8, must match exactly.
bool SameText(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

int Find(const std::vector<std::string> &list, const std::string &name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (SameText(list[i], name))
      return static_cast<int>(i);
  return -1;
}

} // namespace

TRVLCustomRecentOptions::TRVLCustomRecentOptions(std::string name, std::size_t limit)
    : TRVLCustomOptions(std::move(name)), FLimit(limit) {}

std::string TRVLCustomRecentOptions::Files(int Index) const {
  RVL_PRECONDITION(Index >= 0);
  // On an empty list even index 0 fails here.
  if (Index >= Count())
    FailPrecondition("Index < FRecentFiles->Count", __FILE__, __LINE__);
  return FRecentFiles[static_cast<std::size_t>(Index)];
}

int TRVLCustomRecentOptions::IndexOf(const std::string &Name) const {
  return Find(FRecentFiles, Name);
}

// Later entries move down one index, so indexes obtained earlier may now name another entry.
void TRVLCustomRecentOptions::Delete(int Index) {
  RVL_PRECONDITION(Index >= 0);
  if (Index >= Count())
    FailPrecondition("Index < FRecentFiles->Count", __FILE__, __LINE__);
  FRecentFiles.erase(FRecentFiles.begin() + Index);
}

void TRVLCustomRecentOptions::AddStringToList(std::vector<std::string> &AList,
                                              const std::string &Name) const {
  if (Name.empty())
    return;
  const int at = Find(AList, Name);
  if (at < 0) {
    AList.insert(AList.begin(), Name);
    // Can cut more than one entry: with a limit of 16, a loaded list of 20 grows to 21 and drops
    // to 16.
    if (AList.size() > FLimit)
      AList.resize(FLimit);
    return;
  }
  // Copied before the erase, which shifts the next entry into this slot: adding "b" to {a, B, c}
  // gives {a, c}, then {B, a, c}.
  const std::string kept = AList[static_cast<std::size_t>(at)];
  AList.erase(AList.begin() + at);
  AList.insert(AList.begin(), kept);
}

void TRVLCustomRecentOptions::Load(TRVLCustomRegistry &registry) {
  FRecentFiles = ParseCommaText(registry.ReadString(Name(), ""));
}

void TRVLCustomRecentOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteString(Name(), CommaText(FRecentFiles));
}

TRVLRecentFilesOptions::TRVLRecentFilesOptions() : TRVLCustomRecentOptions("Recent files", 16) {}

TRVLRecentLibrariesOptions::TRVLRecentLibrariesOptions()
    : TRVLCustomRecentOptions("Recent libraries", 64) {}

} // namespace RVL
