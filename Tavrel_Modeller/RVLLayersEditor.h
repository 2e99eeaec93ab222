#pragma once

#include "Tavrel_Modeller/RVLEditLayersCommand.h"

#include <functional>
#include <string>
#include <vector>

namespace RVL {

class PLayer;
class PLayersManager;

// What the layers dialog does with the scene's layers, without a window: the list of rows (row
// i shows LayersVector[i]), the focused row, the sort and its header glyph, renames, flag and
// colour changes made directly on the live layers, and the additions, deletions and new order
// that reach the manager only on Ok. Cancel puts every layer back as it was when Edit ran,
// colours to the exact components they had.
class TRVLLayersEditor {
public:
  // Where a dragged row was dropped on the target row.
  enum class TDropPosition { Above, On, Below };
  // The popup menu's state for a right click.
  struct TPopupState {
    bool Opens = false;
    bool NewLayer = false;
    bool DeleteLayer = false;
    bool BulkEntries = false;
  };
  static constexpr int ColumnCount = 6;

  TRVLLayersEditor();
  // Layers created here and never handed to the manager go with the editor.
  ~TRVLLayersEditor();
  TRVLLayersEditor(const TRVLLayersEditor &) = delete;
  TRVLLayersEditor &operator=(const TRVLLayersEditor &) = delete;

  // Loads the manager's layers, sorted by name, focusing LayerToFocus when it is listed.
  void Edit(PLayersManager *Manager, PLayer *LayerToFocus);

  int RowCount() const { return static_cast<int>(LayersVector.size()); }
  // The layer of a row; "Node->Index < LayersVector.size()" for a row beyond the list.
  PLayer *Layer(int Row) const;
  int RowOf(const PLayer *Layer) const;
  std::string CellText(int Row, int Column) const;
  // The bullet of a flag column: 1 true, 0 false; -1 for the name and colour columns.
  int CellImage(int Row, int Column) const;

  bool IsValidLayerName(const std::string &Name) const;
  void FindUnusedName(std::string &Name) const;

  // The focused row, -1 for none; the window keeps its current row in step with it.
  int Focused = -1;
  // The sort last applied and the header's glyph (column -1: none shown).
  int SortColumn() const { return FSortColumn; }
  bool SortAscending() const { return FSortAscending; }
  int HeaderSortColumn() const { return FHeaderSortColumn; }
  bool HeaderSortAscending() const { return FHeaderSortAscending; }

  // A click on a column header.
  void HeaderClick(int Column);
  void ClearSortIndication();
  // A double-click with that cell focused; Row -1 for none.
  void DoubleClick(int Row, int Column);
  // The colour dialog preset to the layer's colour; the layer takes the chosen colour.
  void ChooseLayerColor(int Row);
  // Only names are edited in place.
  static bool CanEdit(int Column) { return Column == 0; }
  // The end of an in-place edit: an acceptable name renames the layer, any other is ignored.
  void EndNameEdit(int Row, int Column, const std::string &Text);
  // The popup for a right click on a row (-1: on no row).
  TPopupState PopupState(int RowUnderMouse) const;
  void NewLayer();
  void DeleteLayer();
  void SetAllLocked(bool Value);
  void SetAllVisibleInEditor(bool Value);
  void SetAllVisibleInRender(bool Value);
  // Whether a drop on that row would be taken (a row must be there).
  bool AcceptsDrop(int TargetRow) const { return TargetRow >= 0 && TargetRow < RowCount(); }
  // Moves the focused row to the drop place.
  void Drop(int TargetRow, TDropPosition Position);
  // The manager takes exactly the listed layers, in list order.
  void Ok();
  // Created layers go, every original layer is put back as it was.
  void Cancel();

  // Told after every change of the rows, their content or the header's glyph.
  std::function<void()> OnChanged;

private:
  void Changed();
  void SortLayers(int Column, bool Ascending);
  bool IsOriginal(const PLayer *Layer) const;
  void SetAll(int Column, bool Value);

  int FSortColumn = 0;
  bool FSortAscending = true;
  int FHeaderSortColumn = 0;
  bool FHeaderSortAscending = true;
  PLayersManager *FLayersManager = nullptr;
  std::vector<PLayer *> LayersVector;
  std::vector<PLayer *> OriginalLayers;
  std::vector<std::string> OriginalNames;
  std::vector<int> OriginalLocked;
  std::vector<int> OriginalVisibleInEditor;
  std::vector<int> OriginalVisibleInRender;
  std::vector<TColor> OriginalColors;
  std::vector<unsigned char> OriginalTransparencyLevels;
  // The exact channels of each original layer: the packed colour keeps 8 bits of each, and a
  // Cancel must not round the scene's colours.
  std::vector<std::vector<float>> OriginalChannels;
  bool FClosed = false;
};

} // namespace RVL
