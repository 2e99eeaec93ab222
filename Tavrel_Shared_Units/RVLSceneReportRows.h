#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace RVL {

class PFileDependencyReport;
struct PFileDependencyReportEntry;
class PItem;
class PObject;
class POptical;
class PScriptSanityCheckReport;
struct PScriptSanityCheckReportEntry;

// The rows of a report window, without the window: one row per report entry that passes the
// filters, in report order, as parallel sequences; the cell texts and glyphs, the order of two
// rows by a column, the window's caption, and the targets that left the scene.
//
// Targets are kept as addresses only. An item removed from the scene may be freed at any later
// time (when its command leaves the undo buffer), so a target is never dereferenced unless it is
// found, by address, among the items the scene holds now (OnLoadSceneItems).
class TRVLSceneReportRows {
public:
  // Inspection: the scene inspection's columns, filter and caption; else the external files'.
  explicit TRVLSceneReportRows(bool Inspection) : FInspection(Inspection) {}

  void Clear();
  // Rebuilds every sequence from the report (the kind must match the window's).
  void Build(const PFileDependencyReport &Report);
  void Build(const PScriptSanityCheckReport &Report);

  // Appends a row for every entry of a fresh report that passes the filters and that no enabled
  // row shows yet (the same item, target and file or problem); the rows already there stay as
  // they are. Answers how many rows were added.
  std::size_t AddNew(const PFileDependencyReport &Report);
  std::size_t AddNew(const PScriptSanityCheckReport &Report);

  std::size_t RowCount() const { return FItemNames.size(); }
  // Column text and glyph of a row (0 "Item", 1 "Owner", 2 "File"/"Type", 3 "Description").
  std::string Text(std::size_t Row, int Column) const;
  int ImageIndex(std::size_t Row, int Column) const;
  // Negative, zero or positive: the rows' order by the column, ascending.
  int Compare(std::size_t Row1, std::size_t Row2, int Column) const;
  // The window's caption after a rebuild.
  std::string Caption() const;

  // The objects and opticals the scene holds now, by address.
  struct TSceneItems {
    std::set<PObject *> Objects;
    std::set<POptical *> Opticals;
  };
  std::function<void(TSceneItems &Items)> OnLoadSceneItems;
  // Adds to FRemovedItems every target the scene no longer holds and returns the rows newly
  // found removed, in row order (one row per target).
  std::vector<std::size_t> CollectRemovedRows();
  // Whether the row's target is (now) known to be removed; looks it up in the scene first, so a
  // target freed since the last mark is found removed without being read.
  bool TargetRemoved(std::size_t Row);
  bool RowDisabled(std::size_t Row) const { return Row < FDisabled.size() && FDisabled[Row]; }

  bool FShowErrorsOnly = false;
  bool FShowOnlyExported = false;
  bool FStayOnTop = true;

  std::vector<std::string> FOwnerNames;
  std::vector<std::string> FItemNames;
  std::vector<int> FOwnerImageIndex;
  std::vector<int> FItemImageIndex;
  std::vector<std::string> FFileNames;
  std::vector<std::string> FFileTypes;
  std::vector<std::string> FProblems;
  std::vector<bool> FWarnings;
  // The report's item of each row: compared by address only, never read.
  std::vector<const PItem *> FItems;
  std::vector<POptical *> FOpticalTargets;
  std::vector<PObject *> FObjectTargets;
  std::set<const void *> FRemovedItems;

private:
  bool Removed(std::size_t Row) const;
  bool Gone(std::size_t Row, const TSceneItems &Items) const;
  void AddRow(PItem *Item, PObject *Object, POptical *Optical);
  // Whether the last row repeats an enabled row below First that is not in Matched yet; that
  // row then joins Matched.
  bool LastRowShown(std::size_t First, std::vector<bool> &Matched) const;
  // A row for the entry unless the filters hide it; true when one was added.
  bool AddEntry(const PFileDependencyReportEntry &Entry);
  bool AddEntry(const PScriptSanityCheckReportEntry &Entry);
  template <typename TReport> void BuildRows(const TReport &Report);
  template <typename TReport> std::size_t AddNewRows(const TReport &Report);
  void RemoveLastRow();
  void CheckSizes() const;
  static const void *Key(PObject *Object);
  static const void *Key(POptical *Optical);

  bool FInspection;
  // Rows disabled by MarkRemovedItems or a refused double click, by row index.
  std::vector<bool> FDisabled;
};

} // namespace RVL
