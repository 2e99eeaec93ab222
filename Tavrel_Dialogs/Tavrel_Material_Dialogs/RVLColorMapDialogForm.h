#pragma once

#include "RVLGradientFill.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"

#include <QPoint>

#include <cstdint>
#include <vector>

class QLabel;
class QPainter;
class QToolButton;

namespace RVL {

class TRVLColorPanel;
class TRVLFaderSpinEdit;
class TRVLMapEntriesView;
class TRVLMapImage;

// The colour map editor: a picture of the colour, filter and transmit gradients with a marker per
// entry, a list of the entries, and the faders of the current entry. The faders write the entry
// into the map live; their release (or the end of a marker drag) pushes one "Edit ColorMap"
// command that holds the entry as it was at the last load or commit. Entries are inserted and
// deleted with two buttons; the form keeps at least two.
class TRVLColorMapDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Code 0 swaps the stored entry with the one at Index; 1 removes the entry at Index and turns
  // into 2; 2 inserts the stored entry at Index and turns into 1. The map is sorted after each.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PColorMap *AColorMap);
    // The stored colour's destructor may report a failed check; a command never fails there.
    ~TRVLCommand() noexcept override;
    void Restore() override;

    std::uint8_t Code = 0;
    PColorMap *ColorMap;
    PColor Color{0.0f};
    float Position = 0;
    std::int32_t Index = 0;
  };

  explicit TRVLColorMapDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLColorMapDialogForm() noexcept override;

  // Completes a map of fewer than two entries without a command, then loads it.
  void Edit(PPersistent *Target) override;
  void Reload() override;
  void SetColorMap();
  void SetEntry();
  void RepaintBitmap();
  void AssignRGBToV(TColor Color, TRIVERTEX &Vertex);
  // The entry whose marker lies within 4 pixels of column X, at any height; -1 for none.
  int GetEntryIndex(int X, int Y);

  void ImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void ImageMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void ImageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void VirtualDrawTree_EntriesDrawNode(QPainter &Canvas, const QRect &Cell, int Row, bool Focused,
                                       bool ListFocused);
  void VirtualDrawTree_EntriesFocusChanged();
  int VirtualDrawTree_EntriesGetNodeWidth() const { return 50; }
  void RVLFaderSpinEdit_PositionChange(QObject *Sender);
  void RVLFaderSpinEdit_PositionChanged(QObject *Sender);
  void RVLFaderSpinEdit_RedChange(QObject *Sender);
  void RVLFaderSpinEdit_GreenChange(QObject *Sender);
  void RVLFaderSpinEdit_BlueChange(QObject *Sender);
  void RVLFaderSpinEdit_FilterChange(QObject *Sender);
  void RVLFaderSpinEdit_TransmitChange(QObject *Sender);
  void Panel_ColorClick(QObject *Sender);
  void SpeedButton_InsertEntryMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                                      int Y);
  void SpeedButton_InsertDeleteClick(QObject *Sender);

  TRVLMapImage *Image;
  TRVLMapEntriesView *VirtualDrawTree_Entries;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Position;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Red;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Green;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Blue;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Filter;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Transmit;
  TRVLColorPanel *Panel_Color;
  TRVLColorPanel *Panel_Filter;
  TRVLColorPanel *Panel_Transmit;
  QToolButton *SpeedButton_InsertEntry;
  QToolButton *SpeedButton_DeleteEntry;

  bool Loading = false;
  // Sized for the entries of the map being painted and kept between paints, so painting a map
  // of any length stays within them and a steady map allocates nothing.
  std::vector<TRIVERTEX> Vertices;
  std::vector<GRADIENT_RECT> Rectangles;
  PColorMap *ColorMap = nullptr;
  PColor WorkingColor{0.0f};
  float WorkingPosition = 0;
  std::int32_t EntryIndex = -1;
  bool Dragging = false;
  bool Dragged = false;
  std::int32_t LastX = 0;
  std::int32_t LastY = 0;
  PColorMap::PColorMapEntry Entry;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  // One entry as a repaint reads it: the position and the five components.
  struct TColorMapPaintEntry {
    float Position;
    float Components[5];
  };

  // A live change of one colour component of the current entry (0..4).
  void ColorMapComponentChange(int Component, double Value);
  void ColorMapEnableButtons();
  // The vertices of one band: entry colours by Colour, x scaled by Scale, from Top to Bottom.
  void ColorMapPlaceBand(int Top, int Bottom, int Scale, int Right,
                         TColor (*Colour)(const TColorMapPaintEntry &, int), int Component);

  // Read once per repaint and kept, like the vertices, between repaints.
  std::vector<TColorMapPaintEntry> FPaintEntries;
  std::vector<QPoint> FCurve;
};

} // namespace RVL
