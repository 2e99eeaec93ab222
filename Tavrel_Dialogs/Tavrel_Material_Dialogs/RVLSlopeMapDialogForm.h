#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSlopeMap.h"

#include <cstdint>

class QPainter;
class QToolButton;

namespace RVL {

class TRVLFaderSpinEdit;
class TRVLMapEntriesView;
class TRVLMapImage;

// The slope map editor: a graph of the map's curve with a square marker per entry and the current
// entry's tangent, the list of entries and the position, height and slope faders. It works as the
// colour map editor does: live fader changes go into the map, the commit (release, or the end of
// a marker drag, which moves in position and height at once) pushes one "Edit SlopeMap" command.
class TRVLSlopeMapDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  static constexpr int GraphWidth = 370;

  // Code 0 swaps the stored entry with the one at Index; 1 removes the entry at Index and turns
  // into 2; 2 inserts the stored entry at Index and turns into 1. The map is sorted after each.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PSlopeMap *ASlopeMap);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    PSlopeMap *SlopeMap;
    float Height = 0;
    float Slope = 0;
    float Position = 0;
    std::int32_t Index = 0;
  };

  explicit TRVLSlopeMapDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLSlopeMapDialogForm() override;

  // Completes a map of fewer than two entries without a command, then loads it.
  void Edit(PPersistent *Target) override;
  void Reload() override;
  void SetSlopeMap();
  void SetEntry();
  void RepaintBitmap();
  // Samples the curve at the graph's columns into Samples; nothing without entries.
  void SetVector();
  int GetEntryIndex(int X, int Y);
  // The pixel row of a height on the graph's present scale.
  float GraphRow(float Height) const;

  void ImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void ImageMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void ImageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void VirtualDrawTree_EntriesDrawNode(QPainter &Canvas, const QRect &Cell, int Row, bool Focused,
                                       bool ListFocused);
  void VirtualDrawTree_EntriesFocusChanged();
  int VirtualDrawTree_EntriesGetNodeWidth() const { return 50; }
  void RVLFaderSpinEdit_HeightChange(QObject *Sender);
  void RVLFaderSpinEdit_SlopeChange(QObject *Sender);
  void RVLFaderSpinEdit_PositionChange(QObject *Sender);
  void RVLFaderSpinEdit_PositionChanged(QObject *Sender);
  void SpeedButton_InsertEntryClick(QObject *Sender);

  TRVLMapImage *Image;
  TRVLMapEntriesView *VirtualDrawTree_Entries;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Position;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Height;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Slope;
  QToolButton *SpeedButton_InsertEntry;
  QToolButton *SpeedButton_DeleteEntry;

  bool Loading = false;
  PSlopeMap *SlopeMap = nullptr;
  float WorkingHeight = 0;
  float WorkingSlope = 0;
  float WorkingPosition = 0;
  std::int32_t EntryIndex = -1;
  bool Dragging = false;
  bool Dragged = false;
  std::int32_t LastX = 0;
  std::int32_t LastY = 0;
  float GraphMin = 0;
  float GraphMax = 0;
  float Samples[GraphWidth] = {};
  PSlopeMap::PSlopeMapEntry Entry;

private:
  // A live change of the current entry through Change, then the repaint.
  template <class Change> void SlopeMapLiveChange(Change &&Apply);
  void SlopeMapEnableButtons();
};

} // namespace RVL
