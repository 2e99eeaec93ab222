#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"

#include <QAbstractTableModel>
#include <QTreeView>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;

namespace RVL {

class POpticalAttribute;
class POpticalMap;
class TRVLFaderSpinEdit;
class TRVLMapListDialog;
class TRVLMapListDialogForm;

// The rows of a map list: each row keeps the entry optical it shows (its node data), and the
// rows always stand in the map's order. Column 0 shows the entry's position and is edited in
// place; column 1 the entry's caption and class glyph.
class TRVLMapListModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit TRVLMapListModel(TRVLMapListDialogForm &Form);
  ~TRVLMapListModel() override;

  int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex &Index) const override;
  bool setData(const QModelIndex &Index, const QVariant &Value, int Role) override;

  // Count rows, each initialised from the map's entry of its index.
  void SetRowCount(int Count);
  // Reads every row's entry again by its index and repaints.
  void ReinitRows();
  void RepaintRow(int Row);
  // Re-orders the rows by the form's node comparison; the focus stays on its entry.
  void SortRows();
  POpticalAttribute *RowEntry(int Row) const;

private:
  TRVLMapListDialogForm &FForm;
  std::vector<POpticalAttribute *> FRows;
};

// The form shared by the four map list dialogs: the map's entries as a two-column list in the
// map's ascending order, and a fader for the position of the focused entry. A position changed by
// the fader goes into the map live and is committed on release; one typed into the list is
// committed at once. Each commit is one command; whenever the dialog re-orders the map it asks
// the host, through the controller's OnSortChildrenRequest, to re-sort the map's children.
class TRVLMapListDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores the position of one entry (Code 0; any other code fails "false").
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    TRVLCommand(POpticalMap *AMap, const std::string &Kind);
    ~TRVLCommand() override;
    void Restore() override;

    TRVLMapListDialog *MapDialog = nullptr;
    std::uint8_t Code = 0;
    float Value = 0;
    POpticalAttribute *Entry = nullptr;
    POpticalMap *Map;

  private:
    std::string FKind;
  };

  // Kind is the entry kind's word ("Pigment", "Normal", "Density", "Texture"), which names the
  // column, the command, the checks and the form's unit.
  TRVLMapListDialogForm(TRVLMapListDialog *MapListDialog, const std::string &Kind);
  ~TRVLMapListDialogForm() override;

  void DoOnChangeNotification(ChangeTypes Types) override;
  void Edit(PPersistent *Target) override;
  void Reload() override;
  // The loader: sorts an unsorted map (and asks the host to sort its children), rebuilds the
  // list and focuses the first row.
  void SetMap();
  void SetEntry();
  // The map's Sort(), the rows' sort and the host's sort request, in that order.
  void SortMap();

  void VirtualStringTree_EntriesInitNode(int Row, POpticalAttribute *&NodeData);
  QString VirtualStringTree_EntriesGetText(int Row, int Column);
  int VirtualStringTree_EntriesGetImageIndex(int Row, int Column, bool Overlay);
  int VirtualStringTree_EntriesCompareNodes(POpticalAttribute *Node1, POpticalAttribute *Node2);
  void VirtualStringTree_EntriesFocusChanged();
  bool VirtualStringTree_EntriesEditing(int Column) const { return Column == 0; }
  void VirtualStringTree_EntriesNewText(int Row, int Column, const QString &NewText);
  void VirtualStringTree_EntriesEdited(int Row, int Column);
  void RVLFaderSpinEdit_PositionChange(QObject *Sender);
  void RVLFaderSpinEdit_PositionChanged(QObject *Sender);

  const std::string &Kind() const { return FKind; }
  POpticalMap *Map() const { return FMap; }
  TRVLMapListDialog *MapDialog() const { return FMapDialog; }
  // The entry of the focused row; null when no row is focused.
  POpticalAttribute *WorkingEntry() const { return FWorkingEntry; }

  QTreeView *VirtualStringTree_Entries;
  QLabel *Label_EndtryPositon;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Position;
  TRVLMapListModel *Entries;
  bool Loading = false;
  float WorkingPosition = 0;

protected:
  // The map when Target is one of this dialog's kind, else null.
  virtual POpticalMap *CastMap(PPersistent *Target) const = 0;
  // Fails the check Text in the form's own unit.
  void MapListCheck(bool Condition, const std::string &Text) const;
  void PlaceList(int Left, int Top, int Column1Width);

private:
  std::string Named(const char *Pattern) const;

  std::string FKind;
  std::string FUnit;
  POpticalMap *FMap = nullptr;
  TRVLMapListDialog *FMapDialog;
  POpticalAttribute *FWorkingEntry = nullptr;
  bool FSortingRows = false;
};

} // namespace RVL
