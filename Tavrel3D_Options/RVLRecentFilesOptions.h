#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <string>
#include <vector>

namespace RVL {

// A most-recent-first list of file names kept in one comma text value named like its key. Names
// compare without regard to case. The owners stream the list themselves; it is no child of theirs
// and has no page in the options dialog. Reset leaves the list as it is.
class TRVLCustomRecentOptions : public TRVLCustomOptions {
public:
  int Count() const { return static_cast<int>(FRecentFiles.size()); }
  // Preconditions "Index >= 0" and "Index < FRecentFiles->Count".
  std::string Files(int Index) const;
  // The first entry equal to the name ignoring case, or -1.
  int IndexOf(const std::string &Name) const;
  void Delete(int Index);
  // Records a use of the name: an absent name goes first (the oldest entries beyond the limit
  // drop out), a present one moves first keeping its own letter case; the empty name is ignored.
  void AddRecentFile(const std::string &Name) { AddStringToList(FRecentFiles, Name); }
  void AddStringToList(std::vector<std::string> &AList, const std::string &Name) const;
  // Copies in either direction, without the limit and without removing duplicates.
  void Assign(const std::vector<std::string> &AStringList) { FRecentFiles = AStringList; }
  void AssignTo(std::vector<std::string> &AStringList) const { AStringList = FRecentFiles; }

  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;

protected:
  TRVLCustomRecentOptions(std::string name, std::size_t limit);

private:
  std::size_t FLimit;
  std::vector<std::string> FRecentFiles;
};

// "Recent files": at most 16 entries.
class TRVLRecentFilesOptions : public TRVLCustomRecentOptions {
public:
  TRVLRecentFilesOptions();
};

// "Recent libraries": at most 64 entries.
class TRVLRecentLibrariesOptions : public TRVLCustomRecentOptions {
public:
  TRVLRecentLibrariesOptions();
};

} // namespace RVL
