#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <set>
#include <vector>

class QFont;
class QPainter;

namespace RVL {

class PSequence;
class PTrack;
class TRVLImageList;

// Painting on a QPainter by the rules the time lines' pictures are laid out with: a line from the
// pen to a point leaves that end point out, a filled rectangle leaves out its right column and
// bottom row, and a 3D frame paints its top-left and bottom-right edges in two colours and
// shrinks the rectangle by its width. Rectangles here are (left, top)-(right, bottom) with right
// and bottom excluded.
class TRVLTimeLineCanvas {
public:
  explicit TRVLTimeLineCanvas(QPainter &Painter) : FPainter(Painter) {}
  QPainter &Painter() { return FPainter; }
  void MoveTo(int X, int Y) { FPen = QPoint(X, Y); }
  // From the pen to (X, Y) without (X, Y); the pen moves there.
  void LineTo(int X, int Y, const QColor &Color);
  void FillRect(int Left, int Top, int Right, int Bottom, const QColor &Color);
  // Draws the frame and moves the four edges inward by Width.
  void Frame3D(int &Left, int &Top, int &Right, int &Bottom, const QColor &TopLeft,
               const QColor &BottomRight, int Width);

private:
  QPainter &FPainter;
  QPoint FPen;
};

// The layout, painting and hit tests of the rows of a time line: one row per track of an object
// (its caption on the left, its sequence's keys over the frame columns on the right) and the
// header with the frame ruler. Both time lines use it: everything that depends on the selection
// or on the object takes the tracks and the selection values as arguments.
class TRVLTimeLineRows {
public:
  TRVLTimeLineRows();

  int FFrameWidth = 7;
  int FTrackRowHeight = 18;
  int FExpandedHeight = 73;
  int FKeyBandHeight = 18;
  int FButtonMargin = 18;
  int FGlyphWidth = 16;
  int FGlyphGap = 5;
  // x of frame 0 from the keys column's left edge.
  int FFrameZeroX = 20;
  int FHalfFrameOffset = -3;
  int FRulerFrameCount = 0;
  QColor FCaptionBackgroundColor = QColor(240, 240, 240);
  // The tracks' glyphs by the image index of their kind; not owned, may be null.
  const TRVLImageList *TrackImages = nullptr;
  // The colours of the host (window, highlight, button face ...).
  QPalette Palette;
  // The scene's frame count, handed to the track dialogs that draw expanded sequences.
  int SceneFrameCount = 0;

  // The frame count takes effect: the frame origin is measured from "0 F" in the header font.
  void ApplyFrameCount(int Count, const QFont &HeaderFont);
  // The keys column's width for the frame count last applied; as wide as the frames need.
  int KeysColumnWidth() const;
  // x of frame f from the keys column's left edge, in 64 bits: files may hold any frame.
  std::int64_t FrameX(int KeysLeft, int Frame) const {
    return static_cast<std::int64_t>(KeysLeft) + FFrameZeroX +
           static_cast<std::int64_t>(FFrameWidth) * Frame;
  }

  static bool SequenceExpanded(const PTrack *Track);
  int RowHeight(const PTrack *Track) const;
  // The height of the node of these tracks (one row when there is none).
  int NodeHeight(const std::vector<PTrack *> &Tracks) const;
  // Fails "Index >= 0" and "Index < c".
  int TrackRowTop(const std::vector<PTrack *> &Tracks, int Index) const;
  int TrackRowAtPoint(int Top, const QPoint &Point, const std::vector<PTrack *> &Tracks) const;
  // The frame of the key of row Row under the point, or -1; Frame receives the frame under the
  // point (-1 for a negative row).
  int KeyFrameAtPoint(int KeysLeft, int Row, const std::vector<PTrack *> &Tracks,
                      const QPoint &Point, int &Frame) const;
  // The captions column's width for these tracks in the font (0 without tracks).
  int CaptionsWidth(const std::vector<PTrack *> &Tracks, const QFont &Font) const;

  void PaintTrackCaptions(QPainter &Canvas, const QRect &Content, bool TreeFocused,
                          bool FocusedNode, int SelectedRow,
                          const std::vector<PTrack *> &Tracks) const;
  void PaintTrackSequences(QPainter &Canvas, const QRect &Content, const std::set<int> *Selected,
                           int FocusedKey, int SelectedSequence,
                           const std::vector<PTrack *> &Tracks, int ScrollOffset) const;
  // Row is the row's rectangle right of the button margin.
  void PaintSequenceRow(QPainter &Canvas, const QRect &Row, int ScrollOffset, PSequence *Sequence,
                        bool IsSelectedSequence, int FocusedKey,
                        const std::set<int> *Selected) const;
  // Band is the key band of a row whose left edge is the button margin's right edge.
  void PaintSequenceKeys(QPainter &Canvas, const QRect &Band, const std::vector<int> &Keys,
                         int FocusedKey, bool OnlySelected, const std::set<int> *Selected) const;
  // Index 0 "Objects", 1 "Tracks", 2 the frame ruler.
  void DrawHeaderColumn(QPainter &Canvas, const QRect &Rect, const QRect &Clip, int Index,
                        const QFont &Font) const;

  // The pictures: 5 x 14 key glyphs, 16 x 16 expand buttons and the 70 x 73 tile of an expanded
  // row.
  static const QImage &KeyGlyph(bool Selected);
  static const QImage &ButtonGlyph(bool Expanded);
  static const QImage &ExpandedTile();

private:
  int GlyphLeft(int KeysLeft, int Frame) const;
};

} // namespace RVL
