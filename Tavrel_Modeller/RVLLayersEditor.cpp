/*
 * Runs a layers dialog on the live scene layers: Edit copies the manager's layer pointers into
 * LayersVector and saves their names, flags and colours in parallel vectors. Renames, flag toggles
 * and colour choices then act at once on the layer objects, while additions, deletions and row
 * order stay in LayersVector. Ok rebuilds the manager from that list; Cancel frees the created
 * layers and writes the saved values back. Either one ends the session by setting FClosed. A layer
 * missing from OriginalLayers belongs to the editor until Ok.
 */
#include "Tavrel_Modeller/RVLLayersEditor.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayersManager.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>

namespace RVL {

namespace {

bool LayersEditorLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool LayersEditorDigit(char C) { return C >= '0' && C <= '9'; }

// The flag a flag column shows and sorts by.
bool LayersEditorFlag(const PLayer &Layer, int Column) {
  switch (Column) {
  case 2:
    return Layer.Color.TransparencyLevel() != 0;
  case 3:
    return Layer.Locked();
  case 4:
    return Layer.VisibleInEditor();
  case 5:
    return Layer.VisibleInRender();
  default:
    RVL_UNREACHABLE();
  }
}

} // namespace

TRVLLayersEditor::TRVLLayersEditor() = default;

TRVLLayersEditor::~TRVLLayersEditor() {
  // After Ok the manager holds the listed layers, and after Cancel the created ones are already
  // freed, so the deletion below is for an editor closed by neither. Edits made on original layers
  // are not rolled back on this path.
  if (FClosed)
    return;
  for (PLayer *Layer : LayersVector)
    if (!IsOriginal(Layer))
      delete Layer;
}

void TRVLLayersEditor::Changed() {
  if (OnChanged)
    OnChanged();
}

bool TRVLLayersEditor::IsOriginal(const PLayer *Layer) const {
  // Compares addresses, not names, so a renamed original still counts as original.
  return std::find(OriginalLayers.begin(), OriginalLayers.end(), Layer) != OriginalLayers.end();
}

void TRVLLayersEditor::Edit(PLayersManager *Manager, PLayer *LayerToFocus) {
  FLayersManager = Manager;
  RVL_CHECK_TEXT(FLayersManager != nullptr, "FLayersManager != NULL");
  for (int I = 0; I < FLayersManager->Count(); ++I) {
    PLayer *Layer = (*FLayersManager)[I];
    LayersVector.push_back(Layer);
    OriginalLayers.push_back(Layer);
    OriginalNames.push_back(Layer->Name());
    OriginalLocked.push_back(Layer->Locked() ? 1 : 0);
    OriginalVisibleInEditor.push_back(Layer->VisibleInEditor() ? 1 : 0);
    OriginalVisibleInRender.push_back(Layer->VisibleInRender() ? 1 : 0);
    OriginalColors.push_back(TRVLEditLayersCommand::ColorOf(*Layer));
    OriginalTransparencyLevels.push_back(Layer->Color.TransparencyLevel());
    OriginalChannels.push_back({Layer->Color.Red(), Layer->Color.Green(), Layer->Color.Blue()});
  }
  // Matches the initial FSortColumn 0 and ascending direction, so a first click on the name header
  // turns the order to descending.
  if (!LayersVector.empty())
    SortLayers(0, true);
  // Looked up after the sort, since sorting moves the rows.
  Focused = LayerToFocus != nullptr ? RowOf(LayerToFocus) : -1;
  Changed();
}

PLayer *TRVLLayersEditor::Layer(int Row) const {
  RVL_CHECK_TEXT(Row >= 0 && Row < RowCount(), "Node->Index < LayersVector.size()");
  return LayersVector[static_cast<std::size_t>(Row)];
}

int TRVLLayersEditor::RowOf(const PLayer *Layer) const {
  const auto It = std::find(LayersVector.begin(), LayersVector.end(), Layer);
  return It == LayersVector.end() ? -1 : static_cast<int>(It - LayersVector.begin());
}

std::string TRVLLayersEditor::CellText(int Row, int Column) const {
  const PLayer &Item = *Layer(Row);
  if (Column == 0)
    return Item.Name();
  if (Column == 1)
    return std::string(12, ' ');
  return LayersEditorFlag(Item, Column) ? "true" : "false";
}

int TRVLLayersEditor::CellImage(int Row, int Column) const {
  const PLayer &Item = *Layer(Row);
  if (Column < 2)
    return -1;
  return LayersEditorFlag(Item, Column) ? 1 : 0;
}

bool TRVLLayersEditor::IsValidLayerName(const std::string &Name) const {
  // A legal name has 1 to 256 characters, ASCII letters, digits or underscores, and does not start
  // with a digit: "_a1" passes, "1a" and "a b" fail.
  if (Name.empty() || Name.size() > 256)
    return false;
  if (Name[0] != '_' && !LayersEditorLetter(Name[0]))
    return false;
  for (char C : Name)
    if (C != '_' && !LayersEditorLetter(C) && !LayersEditorDigit(C))
      return false;
  // The layer being renamed is in the list too, so its own current name is refused like any other
  // duplicate.
  for (const PLayer *Layer : LayersVector)
    if (Layer->Name() == Name)
      return false;
  return true;
}

void TRVLLayersEditor::FindUnusedName(std::string &Name) const {
  const std::string Base = Name;
  // Numbers the base from 1 up to the first free name: with Layer1 and Layer2 listed, "Layer"
  // becomes Layer3. The base must itself obey the naming rule and leave room for the digits,
  // because a valid candidate is the loop's one way out.
  for (unsigned long long N = 1;; ++N) {
    const std::string Candidate = Base + std::to_string(N);
    if (IsValidLayerName(Candidate)) {
      Name = Candidate;
      return;
    }
  }
}

void TRVLLayersEditor::SortLayers(int Column, bool Ascending) {
  // Stability keeps rows with the same flag in their earlier order, so sorting by name and then by
  // locked leaves the names ordered inside both groups. Ascending puts the rows whose flag is set
  // first.
  std::stable_sort(LayersVector.begin(), LayersVector.end(),
                   [Column, Ascending](const PLayer *Left, const PLayer *Right) {
                     if (Column == 0)
                       return Ascending ? Left->Name() < Right->Name()
                                        : Right->Name() < Left->Name();
                     const bool L = LayersEditorFlag(*Left, Column);
                     const bool R = LayersEditorFlag(*Right, Column);
                     return Ascending ? (L && !R) : (!L && R);
                   });
}

void TRVLLayersEditor::ClearSortIndication() {
  // Column -1 matches no header, so the next sort click starts ascending whichever column it hits.
  FHeaderSortColumn = -1;
  FSortColumn = -1;
  FSortAscending = true;
}

void TRVLLayersEditor::HeaderClick(int Column) {
  if (LayersVector.empty())
    return;
  // Focus is held as a row number, so the layer is remembered here and its new row looked up after
  // the sort.
  PLayer *FocusedLayer = nullptr;
  if (Focused >= 0) {
    RVL_CHECK_TEXT(Focused < RowCount(),
                   "VirtualStringTree1->FocusedNode->Index < LayersVector.size()");
    FocusedLayer = LayersVector[static_cast<std::size_t>(Focused)];
  }
  if (Column == 1 || Column != FSortColumn)
    FSortAscending = true;
  else
    FSortAscending = !FSortAscending;
  // Has to precede the sort: LayersEditorFlag has no answer for a column past 5.
  RVL_CHECK_TEXT(Column < ColumnCount, "false");
  if (Column == 1)
    return;
  FSortColumn = Column;
  SortLayers(Column, FSortAscending);
  if (FocusedLayer != nullptr)
    Focused = RowOf(FocusedLayer);
  FHeaderSortColumn = Column;
  FHeaderSortAscending = FSortAscending;
  Changed();
}

void TRVLLayersEditor::ChooseLayerColor(int Row) {
  PLayer &Item = *Layer(Row);
  const TColor Packed = TRVLEditLayersCommand::ColorOf(Item);
  TRVLColorDialogRequest Request;
  // The dialog speaks 0xRRGGBB; the packed colour keeps red in the low byte.
  const auto Swap = [](unsigned Value) {
    // Exchanges the lowest and third bytes and leaves the middle one: 0x332211 becomes 0x112233.
    // Applying it twice gives the value back, so the same function serves both directions.
    return ((Value & 0xFFu) << 16) | (Value & 0xFF00u) | ((Value >> 16) & 0xFFu);
  };
  Request.Rgb = Swap(static_cast<unsigned>(Packed));
  if (!ExecuteColorDialog(Request))
    return;
  TRVLEditLayersCommand::SetColor(Item, static_cast<TColor>(Swap(Request.Rgb & 0xFFFFFFu)));
  // The sort glyph can stay, as rows are never sorted by colour.
  Changed();
}

void TRVLLayersEditor::DoubleClick(int Row, int Column) {
  if (Row < 0 || Column == 0)
    return;
  RVL_CHECK_TEXT(Row < RowCount(), "MyNode->Index < LayersVector.size()");
  PLayer &Item = *LayersVector[static_cast<std::size_t>(Row)];
  switch (Column) {
  case 1:
    // Returns past the shared ending because ChooseLayerColor reports its own change, and reports
    // none when the dialog is dismissed.
    ChooseLayerColor(Row);
    return;
  case 2:
    // A non-zero level goes to 0, and 0 goes to 1, so level 128 becomes 0 and then 1. For an
    // original layer Cancel still has the 128.
    Item.Color.SetTransparencyLevel(Item.Color.TransparencyLevel() != 0 ? 0 : 1);
    break;
  case 3:
    Item.SetLocked(!Item.Locked());
    break;
  case 4:
    Item.SetVisibleInEditor(!Item.VisibleInEditor());
    break;
  case 5:
    Item.SetVisibleInRender(!Item.VisibleInRender());
    break;
  default:
    return;
  }
  // The rows stay where they are, and the changed flag may have broken the order the glyph shows.
  ClearSortIndication();
  Changed();
}

void TRVLLayersEditor::EndNameEdit(int Row, int Column, const std::string &Text) {
  RVL_CHECK_TEXT(Column == 0, "Column == 0");
  PLayer &Item = *Layer(Row);
  if (!IsValidLayerName(Text))
    return;
  Item.SetName(Text);
  ClearSortIndication();
  Changed();
}

TRVLLayersEditor::TPopupState TRVLLayersEditor::PopupState(int RowUnderMouse) const {
  TPopupState State;
  const bool OnRow = RowUnderMouse >= 0 && RowUnderMouse < RowCount();
  // A click below the rows opens nothing unless the list is empty; then the menu offers just a new
  // layer.
  if (!OnRow && !LayersVector.empty())
    return State;
  State.Opens = true;
  State.NewLayer = true;
  State.DeleteLayer = OnRow && !Layer(RowUnderMouse)->HasAnyModelInScene();
  State.BulkEntries = OnRow;
  return State;
}

void TRVLLayersEditor::NewLayer() {
  ClearSortIndication();
  auto *Created = new PLayer();
  std::string Name = "Layer";
  FindUnusedName(Name);
  Created->SetName(Name);
  if (Focused >= 0) {
    LayersVector.insert(LayersVector.begin() + Focused + 1, Created);
  } else {
    if (!LayersVector.empty()) {
      // Created is in no list yet, so it is freed before the check fails.
      delete Created;
      FailCheck("VirtualStringTree1->RootNodeCount == 0", __FILE__, __LINE__);
    }
    LayersVector.push_back(Created);
  }
  Changed();
}

void TRVLLayersEditor::DeleteLayer() {
  RVL_CHECK_TEXT(Focused >= 0 && Focused < RowCount(), "MyNode != NULL");
  PLayer *Removed = LayersVector[static_cast<std::size_t>(Focused)];
  // With three rows, deleting row 2 leaves the focus on row 1; deleting the only row leaves -1, no
  // focus.
  LayersVector.erase(LayersVector.begin() + Focused);
  // The row after it moves up into its place; the last row's place passes to the row before.
  if (Focused >= RowCount())
    Focused = RowCount() - 1;
  // An original stays alive because the manager still lists it until Ok, and Cancel needs it for
  // restoring.
  if (!IsOriginal(Removed))
    delete Removed;
  Changed();
}

void TRVLLayersEditor::SetAll(int Column, bool Value) {
  // Once the flags are all equal that column orders nothing; a sort by another column still holds.
  if (FSortColumn == Column)
    ClearSortIndication();
  for (PLayer *Item : LayersVector) {
    if (Column == 3)
      Item->SetLocked(Value);
    else if (Column == 4)
      Item->SetVisibleInEditor(Value);
    else
      Item->SetVisibleInRender(Value);
  }
  Changed();
}

void TRVLLayersEditor::SetAllLocked(bool Value) { SetAll(3, Value); }
void TRVLLayersEditor::SetAllVisibleInEditor(bool Value) { SetAll(4, Value); }
void TRVLLayersEditor::SetAllVisibleInRender(bool Value) { SetAll(5, Value); }

void TRVLLayersEditor::Drop(int TargetRow, TDropPosition Position) {
  RVL_CHECK_TEXT(Focused >= 0 && Focused < RowCount(), "VirtualStringTree1->FocusedNode != NULL");
  RVL_CHECK_TEXT(TargetRow >= 0 && TargetRow < RowCount(),
                 "VirtualStringTree1->DropTargetNode != NULL");
  const int Dragged = Focused;
  // An insertion index in the list as it is before the move; On counts as Above.
  const int Destination = TargetRow + (Position == TDropPosition::Below ? 1 : 0);
  if (Destination == Dragged)
    return;
  PLayer *Moved = LayersVector[static_cast<std::size_t>(Dragged)];
  if (Destination >= RowCount())
    LayersVector.push_back(Moved);
  else
    LayersVector.insert(LayersVector.begin() + Destination, Moved);
  // Inserting before the old place pushes the old entry down by one. For A B C D, dropping row 3
  // above row 1 gives A D B C D and entry 4 is erased; dropping row 0 below row 2 gives A B C A D,
  // entry 0 is erased and the focus lands on row 2.
  LayersVector.erase(LayersVector.begin() + (Destination < Dragged ? Dragged + 1 : Dragged));
  Focused = Destination < Dragged ? Destination : Destination - 1;
  ClearSortIndication();
  Changed();
}

void TRVLLayersEditor::Ok() {
  RVL_CHECK_TEXT(FLayersManager != nullptr, "FLayersManager != NULL");
  // The same pointers are added back below in row order, so this relies on Remove leaving the
  // layer objects alive.
  while (FLayersManager->Count() > 0)
    FLayersManager->Remove((*FLayersManager)[FLayersManager->Count() - 1]);
  for (PLayer *Item : LayersVector)
    FLayersManager->Add(Item);
  FClosed = true;
}

void TRVLLayersEditor::Cancel() {
  for (PLayer *Item : LayersVector)
    if (!IsOriginal(Item))
      delete Item;
  // Some of these pointers are now freed, so the list must not keep them.
  LayersVector.clear();
  FClosed = true;
  if (FLayersManager == nullptr)
    return;
  // The editor changes the manager's list in Ok alone, so the count must still be the one Edit
  // saw. The loop runs over OriginalLayers, so layers deleted from the rows get their values back
  // too.
  RVL_CHECK_TEXT(FLayersManager->Count() == static_cast<int>(OriginalLayers.size()),
                 "FLayersManager->Count() == (int)OriginalLayers.size()");
  for (std::size_t I = 0; I < OriginalLayers.size(); ++I) {
    PLayer &Item = *OriginalLayers[I];
    Item.SetName(OriginalNames[I]);
    Item.SetLocked(OriginalLocked[I] != 0);
    Item.SetVisibleInEditor(OriginalVisibleInEditor[I] != 0);
    Item.SetVisibleInRender(OriginalVisibleInRender[I] != 0);
    // The exact channels, not the packed colour's bytes, which would round 0.3 to 0.29804.
    Item.Color.SetRed(OriginalChannels[I][0]);
    Item.Color.SetGreen(OriginalChannels[I][1]);
    Item.Color.SetBlue(OriginalChannels[I][2]);
    Item.Color.SetTransparencyLevel(OriginalTransparencyLevels[I]);
  }
}

} // namespace RVL
