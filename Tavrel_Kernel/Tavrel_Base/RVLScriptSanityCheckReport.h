#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <set>
#include <string>
#include <vector>

namespace RVL {

class PItem;
class PModel;
class POpticalAttribute;

// One problem that would make the POV-Ray script wrong or surprising. The pointers are not owned
// and stay valid only while the scene is unchanged.
struct TAVREL3D_KERNEL_API PScriptSanityCheckReportEntry {
  // The optical attribute that holds the item concerned, or null.
  POpticalAttribute *Attribute = nullptr;
  // The model that holds the item concerned, or null.
  PModel *Model = nullptr;
  // The item concerned; never null in an entry that has been added.
  PItem *Item = nullptr;
  std::string Message;
  // Errors make the program refuse to render; warnings are only shown.
  bool IsError = false;
};

// The problems the items of a scene report about their script, in the order they were added.
// The report finds by itself the model that should carry a missing texture.
class TAVREL3D_KERNEL_API PScriptSanityCheckReport {
public:
  using const_iterator = std::vector<PScriptSanityCheckReportEntry>::const_iterator;

  PScriptSanityCheckReport();
  // The copy keeps the models already reported, so it does not report them again.
  PScriptSanityCheckReport(const PScriptSanityCheckReport &rhs);
  PScriptSanityCheckReport &operator=(const PScriptSanityCheckReport &rhs);
  ~PScriptSanityCheckReport();

  // Removes every entry and forgets the models reported.
  void Clear();
  // Appends a copy of Entry.
  void Add(const PScriptSanityCheckReportEntry &Entry);

  const std::vector<PScriptSanityCheckReportEntry> &Entries() const { return FEntries; }
  const_iterator begin() const { return FEntries.begin(); }
  const_iterator end() const { return FEntries.end(); }
  int Count() const { return static_cast<int>(FEntries.size()); }

  // Called for a shape of a scene that has neither texture nor material: reports, once, the
  // outermost of AModel and its ancestors that takes a texture, unless one of them has a texture
  // (the shape inherits it). The warning reads "No texture given". Checks "AModel != NULL" and
  // "AModel->Scene() != NULL".
  void ReportUntexturedParentIfNeeded(PModel *AModel);

private:
  std::vector<PScriptSanityCheckReportEntry> FEntries;
  // The models already reported by ReportUntexturedParentIfNeeded.
  std::set<PModel *> ReportedModels;
};

// One outside file that the script of a scene needs.
struct TAVREL3D_KERNEL_API PFileDependencyReportEntry {
  // The optical attribute that holds the item, or null.
  POpticalAttribute *Attribute = nullptr;
  // The model that holds the item, or null.
  PModel *Model = nullptr;
  // The item that needs the file.
  PItem *Item = nullptr;
  // The file's name as the item stores it.
  std::string FileName;
  // What kind of file it is, in words ("image file", "font file", ...).
  std::string FileKind;
};

// The outside files the items of a scene need, in the order they were added.
class TAVREL3D_KERNEL_API PFileDependencyReport {
public:
  using const_iterator = std::vector<PFileDependencyReportEntry>::const_iterator;

  PFileDependencyReport();
  PFileDependencyReport(const PFileDependencyReport &rhs);
  PFileDependencyReport &operator=(const PFileDependencyReport &rhs);
  ~PFileDependencyReport();

  // Removes every entry.
  void Clear();
  // Appends a copy of Entry.
  void Add(const PFileDependencyReportEntry &Entry);

  const std::vector<PFileDependencyReportEntry> &Entries() const { return FEntries; }
  const_iterator begin() const { return FEntries.begin(); }
  const_iterator end() const { return FEntries.end(); }
  int Count() const { return static_cast<int>(FEntries.size()); }

private:
  std::vector<PFileDependencyReportEntry> FEntries;
};

} // namespace RVL
