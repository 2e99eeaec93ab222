/*
 * Lays out and paints the rows of a node's animated tracks with QPainter: captions, key bands,
 * expanded graphs and the frame ruler. ApplyFrameCount derives the horizontal origin from the
 * header font, and the ruler, the column width and the key hit test read it, so it has to run
 * again when the font or the frame count changes. RowHeight is the one source of vertical layout:
 * node height, row tops, hit tests and both painting passes add it up in track order.
 * PaintTrackSequences hands each visible row to PaintSequenceRow, which reads the keys within the
 * clip and passes them to PaintSequenceKeys. The clip only saves work; it never alters positions,
 * so partial repaints line up with full ones.
 */
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <climits>

// The checks of the time line's rows name the main window's unit, which they were written for.
#define RVL_ROWS_CHECK(condition, text)                                                            \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "Main", __LINE__);                                                    \
  } while (0)

namespace RVL {
namespace {

const QColor RowsSilver(192, 192, 192);
const QColor RowsGrey(128, 128, 128);
const QColor RowsNavy(0, 0, 128);
// This pair replaces the palette's highlight colours on the selected caption while the tree is not
// focused.
const QColor RowsInactiveCaption(191, 205, 219);
const QColor RowsInactiveCaptionText(0, 0, 0);

// Both edges are exclusive, one past the last pixel, unlike QRect::right() and QRect::bottom().
// The loops and overlap tests below count on that.
int RowsRight(const QRect &R) { return R.x() + R.width(); }
int RowsBottom(const QRect &R) { return R.y() + R.height(); }

// The painter's clip in device pixels, or the fallback without clipping.
QRect RowsClip(const QPainter &Canvas, const QRect &Fallback) {
  if (!Canvas.hasClipping())
    return Fallback;
  // toAlignedRect rounds outwards, so a fractional clip keeps the pixels it only partly covers:
  // 10.4 to 20.2 becomes 10 to 21.
  return Canvas.clipBoundingRect().toAlignedRect();
}

} // namespace

// --- canvas -------------------------------------------------------------------------------------

void TRVLTimeLineCanvas::LineTo(int X, int Y, const QColor &Color) {
  // The pen position moves even when nothing is painted, so chained calls continue from the right
  // point.
  const QPoint From = FPen;
  FPen = QPoint(X, Y);
  if (From == FPen)
    return;
  // Horizontal and vertical lines are all the time line draws.
  FPainter.save();
  // The hint and the pen colour set below stay between save and restore and do not leak into the
  // caller's painter.
  FPainter.setRenderHint(QPainter::Antialiasing, false);
  if (From.y() == Y) {
    // The end point is excluded in either direction, while QRect built from two points includes
    // both corners. From x 2 to 6 this fills pixels 2 to 5; from 6 to 2 it fills 3 to 6.
    const int Step = X > From.x() ? 1 : -1;
    FPainter.fillRect(
        QRect(QPoint(std::min(From.x(), X - Step), Y), QPoint(std::max(From.x(), X - Step), Y)),
        Color);
  } else if (From.x() == X) {
    // The same rule downwards and upwards: the start row is painted, the end row is not.
    const int Step = Y > From.y() ? 1 : -1;
    FPainter.fillRect(
        QRect(QPoint(X, std::min(From.y(), Y - Step)), QPoint(X, std::max(From.y(), Y - Step))),
        Color);
  } else {
    FPainter.setPen(Color);
    FPainter.drawLine(From, QPoint(X, Y));
    // The end point is left as it was; drawLine paints it, so it is painted over by nothing.
  }
  FPainter.restore();
}

// Right and Bottom are exclusive, and an empty or inverted area paints nothing.
void TRVLTimeLineCanvas::FillRect(int Left, int Top, int Right, int Bottom, const QColor &Color) {
  if (Right <= Left || Bottom <= Top)
    return;
  FPainter.fillRect(QRect(Left, Top, Right - Left, Bottom - Top), Color);
}

// Paints Width nested one-pixel frames and moves the caller's four edges inwards by Width, leaving
// them around the interior. Edges are exclusive on entry and on return: with Left 10, Right 20 and
// Width 1, columns 10 and 19 are painted and the caller gets back 11 and 19.
void TRVLTimeLineCanvas::Frame3D(int &Left, int &Top, int &Right, int &Bottom,
                                 const QColor &TopLeft, const QColor &BottomRight, int Width) {
  --Bottom;
  --Right;
  while (Width > 0) {
    --Width;
    MoveTo(Left, Bottom);
    LineTo(Left, Top, TopLeft);
    LineTo(Right, Top, TopLeft);
    MoveTo(Right, Top);
    LineTo(Right, Bottom, BottomRight);
    // Since the end point is not painted, the line runs to Left - 1 to cover column Left. The
    // bottom-left corner thereby ends up in the BottomRight colour, over the TopLeft pixel painted
    // first.
    LineTo(Left - 1, Bottom, BottomRight);
    ++Left;
    ++Top;
    --Right;
    --Bottom;
  }
  ++Bottom;
  ++Right;
}

// --- the rows -----------------------------------------------------------------------------------

TRVLTimeLineRows::TRVLTimeLineRows() {
  // These are the palette roles the painting below reads. A new role used there needs a colour
  // here too, or it takes whatever a default QPalette holds.
  Palette.setColor(QPalette::Base, QColor(255, 255, 255));
  Palette.setColor(QPalette::Text, QColor(0, 0, 0));
  Palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
  Palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  Palette.setColor(QPalette::Button, QColor(240, 240, 240));
  Palette.setColor(QPalette::Light, QColor(255, 255, 255));
  Palette.setColor(QPalette::Dark, QColor(160, 160, 160));
}

// Frame zero is placed so that the ruler's centred "0 F" label starts 2 pixels right of the button
// margin: a label 20 pixels wide and a margin of 18 give 10 + 18 + 2 = 30. HeaderFont therefore
// has to be the font given to DrawHeaderColumn. The half-frame offset truncates, so a frame width
// of 7 gives -3.
void TRVLTimeLineRows::ApplyFrameCount(int Count, const QFont &HeaderFont) {
  FRulerFrameCount = Count;
  FFrameZeroX =
      QFontMetrics(HeaderFont).horizontalAdvance(QStringLiteral("0 F")) / 2 + FButtonMargin + 2;
  FHalfFrameOffset = -static_cast<int>(FFrameWidth * 0.5);
}

// The column ends about half a frame after frame count - 1. With frame zero at 30, a frame width
// of 7 and 100 frames it is 30 - 3 + 700 = 727 pixels wide.
int TRVLTimeLineRows::KeysColumnWidth() const {
  const std::int64_t Width = static_cast<std::int64_t>(FFrameZeroX) + FHalfFrameOffset +
                             static_cast<std::int64_t>(FFrameWidth) * FRulerFrameCount;
  // The sum is built in 64 bits because a large frame count would overflow int. Negative widths
  // become 0, and the cap at half of INT_MAX leaves room to add a column offset in int.
  return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(Width, 0), INT_MAX / 2));
}

// A track without a sequence counts as collapsed.
bool TRVLTimeLineRows::SequenceExpanded(const PTrack *Track) {
  PSequence *Sequence = Track->Sequence();
  return Sequence != nullptr && Sequence->Interface()->Expanded();
}

// Layout, hit test and painting all take a row's height from here, so a change to it moves them
// together. With a row of 18 and a graph of 73, an expanded track takes 91 pixels.
int TRVLTimeLineRows::RowHeight(const PTrack *Track) const {
  return FTrackRowHeight + (SequenceExpanded(Track) ? FExpandedHeight : 0);
}

int TRVLTimeLineRows::NodeHeight(const std::vector<PTrack *> &Tracks) const {
  int Height = 0;
  for (const PTrack *Track : Tracks)
    Height += RowHeight(Track);
  // A node without tracks still gets one row's height, so that it does not vanish from the tree.
  return Height == 0 ? FTrackRowHeight : Height;
}

// The result is relative to the node's top, so callers add the node's own position. Index has to
// name an existing track. With heights 91, 18 and 18, index 2 gives 109.
int TRVLTimeLineRows::TrackRowTop(const std::vector<PTrack *> &Tracks, int Index) const {
  const int c = static_cast<int>(Tracks.size());
  RVL_ROWS_CHECK(Index >= 0, "Index >= 0");
  RVL_ROWS_CHECK(Index < c, "Index < c");
  int Top = 0;
  for (int I = 0; I < Index; ++I)
    Top += RowHeight(Tracks[I]);
  return Top;
}

// Top is the node's top in the same coordinates as Point; x plays no part. Each row owns its first
// pixel but not the one after its last: with Top 100 and rows of 18, y 118 belongs to row 1.
// Points above or below the rows give -1.
int TRVLTimeLineRows::TrackRowAtPoint(int Top, const QPoint &Point,
                                      const std::vector<PTrack *> &Tracks) const {
  for (int I = 0; I < static_cast<int>(Tracks.size()); ++I) {
    const int Height = RowHeight(Tracks[I]);
    if (Point.y() >= Top && Point.y() < Top + Height)
      return I;
    Top += Height;
  }
  return -1;
}

// Gives two answers: Frame is the frame under the point, whether or not a key lies there, and the
// return value is that frame only if the row's sequence has a key on it, else -1. A negative Row
// sets both to -1; a Row past the last track still sets Frame.
int TRVLTimeLineRows::KeyFrameAtPoint(int KeysLeft, int Row, const std::vector<PTrack *> &Tracks,
                                      const QPoint &Point, int &Frame) const {
  if (Row < 0) {
    Frame = -1;
    return -1;
  }
  // Adding 0.5 before truncation centres each frame's zone on its tick. With keys at 0, frame zero
  // at 30 and a frame width of 7, frame 3 has its tick at 51 and owns x 48 to 54. Truncation goes
  // toward zero, so frame 0 reaches further left, from x 20 to 33.
  const double Position =
      (static_cast<double>(Point.x()) - KeysLeft - FFrameZeroX) / FFrameWidth + 0.5;
  // The value is clamped first because converting a double outside int's range is undefined
  // behaviour.
  Frame = static_cast<int>(std::max<double>(std::min<double>(Position, INT_MAX), INT_MIN));
  if (Row >= static_cast<int>(Tracks.size()))
    return -1;
  PSequence *Sequence = Tracks[Row]->Sequence();
  return Sequence != nullptr && Sequence->HasKey(Frame) ? Frame : -1;
}

// Measures what PaintTrackCaptions paints, so Font has to match the font of that canvas and the
// glyph and gap terms have to stay the same in both. Without tracks the width is 0.
int TRVLTimeLineRows::CaptionsWidth(const std::vector<PTrack *> &Tracks, const QFont &Font) const {
  if (Tracks.empty())
    return 0;
  const QFontMetrics Metrics(Font);
  int Widest = 0;
  for (std::size_t i = 0; i < Tracks.size(); ++i) {
    RVL_ROWS_CHECK(Tracks[i]->Interface().Parent() != nullptr,
                   "TracksVector[ i ]->Interface().Parent() != NULL");
    const QString Caption =
        QString::fromStdString(Tracks[i]->Interface().Parent()->Interface().Caption());
    // The 4 pixels are the caption's padding; PaintTrackCaptions starts the text 2 pixels into its
    // box.
    Widest = std::max(Widest, Metrics.horizontalAdvance(Caption) + 4);
  }
  return Widest + FGlyphWidth + FGlyphGap;
}

void TRVLTimeLineRows::PaintTrackCaptions(QPainter &Canvas, const QRect &Content, bool TreeFocused,
                                          bool FocusedNode, int SelectedRow,
                                          const std::vector<PTrack *> &Tracks) const {
  const QFontMetrics Metrics(Canvas.font());
  int Top = Content.y();
  for (int i = 0; i < static_cast<int>(Tracks.size()); ++i) {
    PTrack *Track = Tracks[i];
    QColor Brush = FocusedNode ? FCaptionBackgroundColor : Palette.color(QPalette::Base);
    QColor Text = Palette.color(QPalette::Text);
    // SelectedRow counts only in the focused node, so the same index in another node's rows is not
    // highlighted.
    const bool Selected = i == SelectedRow && FocusedNode;
    if (Selected) {
      Brush = TreeFocused ? Palette.color(QPalette::Highlight) : RowsInactiveCaption;
      Text = TreeFocused ? Palette.color(QPalette::HighlightedText) : RowsInactiveCaptionText;
    }
    // Without an image list the glyph is left out, but the caption keeps its indent, so captions
    // still line up.
    if (TrackImages != nullptr)
      TrackImages->Draw(Canvas, Content.x(), Top, Track->Interface().Info().ImageIndex());
    PParameter *Parameter = Track->Interface().Parent();
    RVL_ROWS_CHECK(Parameter != nullptr, "TrackInterface.Parent() != NULL");
    const QString Caption = QString::fromStdString(Parameter->Interface().Caption());
    const int Left = Content.x() + FGlyphWidth + FGlyphGap;
    // The background covers the caption's box only, not the full row, and stays one track row high
    // even when the track is expanded.
    const QRect TextRect(Left, Top, Metrics.horizontalAdvance(Caption) + 4, FTrackRowHeight);
    Canvas.fillRect(TextRect, Brush);
    Canvas.setPen(Text);
    // drawText takes the baseline, so the ascent is added to get from the row's top to it.
    Canvas.drawText(QPoint(Left + 2, Top + Metrics.ascent()), Caption);
    if (Selected && TreeFocused) {
      Canvas.save();
      QPen Dots(Text);
      Dots.setStyle(Qt::DotLine);
      Canvas.setPen(Dots);
      Canvas.setBrush(Qt::NoBrush);
      // An outline drawn with a one-pixel pen extends one pixel past the rectangle's width and
      // height, hence the reduction that keeps the dots inside the box.
      Canvas.drawRect(TextRect.adjusted(0, 0, -1, -1));
      Canvas.restore();
    }
    Top += RowHeight(Track);
  }
}

// Paints in two passes: first every visible row except one being edited in its graph, then that
// row on top. A track without a sequence paints nothing but still takes up its height, which keeps
// the rows level with the captions.
void TRVLTimeLineRows::PaintTrackSequences(QPainter &Canvas, const QRect &Content,
                                           const std::set<int> *Selected, int FocusedKey,
                                           int SelectedSequence,
                                           const std::vector<PTrack *> &Tracks,
                                           int ScrollOffset) const {
  QRect Work = Content;
  // setLeft keeps the right edge, so the width shrinks by the margin. PaintSequenceRow subtracts
  // the margin again to place the button and the frames.
  Work.setLeft(Content.x() + FButtonMargin);
  // A row paints only within its own height, so the rows above and below the clip are passed
  // over: a node of many tracks is mostly scrolled out of sight.
  const QRect Clip = RowsClip(Canvas, Content);
  // True when the row and the clip share at least one pixel row; rows that merely touch the clip's
  // edge are skipped.
  const auto Shows = [&Clip](int RowTop, int Height) {
    return RowTop < RowsBottom(Clip) && RowTop + Height > Clip.y();
  };
  int Deferred = -1;
  int Top = Content.y();
  for (int i = 0; i < static_cast<int>(Tracks.size()); ++i) {
    PTrack *Track = Tracks[i];
    const int Height = RowHeight(Track);
    if (PSequence *Sequence = Track->Sequence()) {
      TRVLCustomTrackDialog *Dialog = Track->Interface().Info().Dialog();
      if (Dialog != nullptr && Dialog->IsEditing(Track)) {
        Deferred = i;
      } else if (Shows(Top, Height)) {
        const bool IsSelected = i == SelectedSequence;
        // Only the selected sequence receives the focused key and the key set; passing them to
        // other rows would mark their keys on the same frames as selected.
        PaintSequenceRow(Canvas, QRect(Work.x(), Top, Work.width(), Height), ScrollOffset, Sequence,
                         IsSelected, IsSelected ? FocusedKey : -1, IsSelected ? Selected : nullptr);
      }
    }
    Top += Height;
  }
  // The track whose keys are being dragged in its graph is painted over the others.
  if (Deferred >= 0) {
    PSequence *MySequence = Tracks[Deferred]->Sequence();
    RVL_ROWS_CHECK(MySequence != nullptr, "MySequence != NULL");
    // Top has already run past the last row by now, so the deferred row's position is computed
    // afresh.
    const int RowTop = Content.y() + TrackRowTop(Tracks, Deferred);
    const int Height = RowHeight(Tracks[Deferred]);
    if (Shows(RowTop, Height))
      PaintSequenceRow(Canvas, QRect(Work.x(), RowTop, Work.width(), Height), ScrollOffset,
                       MySequence, Deferred == SelectedSequence, FocusedKey, Selected);
  }
}

// Row starts right of the button margin, and its height includes the graph when expanded. The
// painting order matters: tiles, then the dialog's graph, then the key band and the keys, each
// over the one before.
void TRVLTimeLineRows::PaintSequenceRow(QPainter &Canvas, const QRect &Row, int ScrollOffset,
                                        PSequence *Sequence, bool IsSelectedSequence,
                                        int FocusedKey, const std::set<int> *Selected) const {
  RVL_ROWS_CHECK(Sequence != nullptr, "Sequence != NULL");
  RVL_ROWS_CHECK(Sequence->Parent() != nullptr, "Sequence->Parent() != NULL");
  const bool Expanded = Sequence->Interface()->Expanded();
  Canvas.drawImage(QPoint(Row.x() - FButtonMargin, Row.y()), ButtonGlyph(Expanded));
  const int KeysLeft = Row.x() - FButtonMargin;
  const QRect Clip = RowsClip(Canvas, Row);
  if (Expanded) {
    const int TileTop = Row.y() + FKeyBandHeight;
    const int TileWidth = ExpandedTile().width();
    int X = Row.x() + 2;
    // Skips whole tiles only, which keeps the pattern in step with a full repaint. With X at 20, a
    // clip from 200 and tiles of 70, two tiles are skipped and painting starts at 160.
    if (Clip.x() > X)
      X += (Clip.x() - X) / TileWidth * TileWidth;
    while (X <= RowsRight(Clip) && X < RowsRight(Row)) {
      Canvas.drawImage(QPoint(X, TileTop), ExpandedTile());
      X += TileWidth;
    }
    PTrack *Track = Sequence->Parent();
    if (TRVLCustomTrackDialog *Dialog = Track->Interface().Info().Dialog()) {
      // The graph's frame f lies under the ruler's tick of f.
      QRect Graph(QPoint(KeysLeft + FFrameZeroX - 3, TileTop),
                  QPoint(RowsRight(Row) - 1, TileTop + FExpandedHeight - 1));
      Canvas.save();
      Canvas.setBrush(Qt::black);
      // While its keys are edited, the graph is confined to its own area, shifted by the scroll
      // offset. IntersectClip narrows the clip already set instead of replacing it.
      const bool Editing = Dialog->IsEditing(Track);
      if (Editing)
        Canvas.setClipRect(Graph.translated(ScrollOffset, 0), Qt::IntersectClip);
      // The dialogs' interface takes the set as changeable; painting only reads it.
      std::set<int> *Keys = const_cast<std::set<int> *>(Selected);
      // The painter has to be restored on an exception too, or the caller would go on with this
      // brush and clip and an unbalanced save.
      try {
        Dialog->Draw(&Canvas, Graph, Track, SceneFrameCount, IsSelectedSequence, Keys);
      } catch (...) {
        Canvas.restore();
        throw;
      }
      Canvas.restore();
    }
  }
  // The key band, 4 pixels high, in its 3D frame.
  int Left = Row.x();
  int Top = Row.y() + 7;
  int Right = RowsRight(Row);
  int Bottom = Row.y() + FKeyBandHeight - 7;
  // Taken before Frame3D, which moves the four edges inwards; PaintSequenceKeys works out the
  // frame positions from this rectangle's left edge.
  const QRect Band(Left, Top, Right - Left, Bottom - Top);
  TRVLTimeLineCanvas Lines(Canvas);
  // The band turns navy only when the sequence itself is the selection; a focused or selected key
  // takes the highlight over.
  const bool NoKeys = FocusedKey < 0 && (Selected == nullptr || Selected->empty());
  Lines.FillRect(Left, Top, Right, Bottom,
                 IsSelectedSequence && NoKeys ? RowsNavy : Palette.color(QPalette::Button));
  Lines.Frame3D(Left, Top, Right, Bottom, RowsSilver, RowsGrey, 1);
  // Only the keys whose glyphs can show are read.
  const std::int64_t FirstX = static_cast<std::int64_t>(Clip.x()) - KeysLeft - FFrameZeroX - 3;
  const std::int64_t LastX =
      static_cast<std::int64_t>(RowsRight(Clip)) - KeysLeft - FFrameZeroX + 3;
  // The range is slightly wider than the clip, and PaintSequenceKeys drops what does not show.
  // With keys at 0, frame zero at 30, a frame width of 7 and a clip from 100 to 200, frames 9 to
  // 25 are read.
  const int First = static_cast<int>(std::max<std::int64_t>(FirstX / FFrameWidth, 0));
  const int Last = static_cast<int>(std::min<std::int64_t>(LastX / FFrameWidth + 1, INT_MAX));
  std::vector<int> Keys;
  // A clip that lies wholly left of frame zero makes Last negative, and no keys are read.
  if (Last >= First)
    Sequence->GetKeys(Keys, First, Last);
  PaintSequenceKeys(Canvas, Band, Keys, FocusedKey, false, Selected);
}

// Half of the 5-pixel glyph is 2 in integer division, which puts its middle column on the frame's
// x.
int TRVLTimeLineRows::GlyphLeft(int KeysLeft, int Frame) const {
  return static_cast<int>(FrameX(KeysLeft, Frame) - KeyGlyph(false).width() / 2);
}

// Band has to start at the button margin, since the keys' left edge is derived from it. With
// OnlySelected, keys that are neither focused nor in the set are left out.
void TRVLTimeLineRows::PaintSequenceKeys(QPainter &Canvas, const QRect &Band,
                                         const std::vector<int> &Keys, int FocusedKey,
                                         bool OnlySelected, const std::set<int> *Selected) const {
  const int KeysLeft = Band.x() - FButtonMargin;
  // The glyph is 14 pixels high and the band 4, so it stands out 5 pixels above and 5 below.
  const int GlyphTop = Band.y() - 5;
  const QRect Clip = RowsClip(Canvas, Band);
  const std::int64_t ClipLeft = Clip.x() - KeyGlyph(false).width();
  const std::int64_t ClipRight = RowsRight(Clip);
  for (const int Key : Keys) {
    const bool IsSelected = (Selected != nullptr && Selected->count(Key) != 0) || Key == FocusedKey;
    if (!IsSelected && OnlySelected)
      continue;
    // Compared with the clip in 64 bits and narrowed to int only once it is known to be visible,
    // so a key on a very distant frame cannot wrap round into view.
    const std::int64_t X = FrameX(KeysLeft, Key) - KeyGlyph(false).width() / 2;
    if (X >= ClipLeft && X < ClipRight)
      Canvas.drawImage(QPoint(static_cast<int>(X), GlyphTop), KeyGlyph(IsSelected));
    // Without a set only the focused key can match, so nothing is left to find after it.
    if (IsSelected && OnlySelected && Selected == nullptr)
      break;
  }
}

// Rect is the whole column and Clip its part to be painted; captions and ticks are placed by Rect,
// the edge lines by Clip. Index 0 is the object caption, 1 the track caption and 2 the ruler;
// another index gets only the background.
void TRVLTimeLineRows::DrawHeaderColumn(QPainter &Canvas, const QRect &Rect, const QRect &Clip,
                                        int Index, const QFont &Font) const {
  TRVLTimeLineCanvas Lines(Canvas);
  Canvas.save();
  Canvas.setFont(Font);
  const QFontMetrics Metrics(Font);
  Canvas.fillRect(Rect, Palette.color(QPalette::Button));
  const auto Centred = [&](const QString &Caption) {
    const int X = (Rect.x() + RowsRight(Rect) - Metrics.horizontalAdvance(Caption)) / 2;
    const int Y = (Rect.y() + RowsBottom(Rect) - Metrics.height()) / 2;
    Canvas.setPen(Palette.color(QPalette::Text));
    Canvas.drawText(QPoint(X, Y + Metrics.ascent()), Caption);
  };
  // Drawn at the clip's left edge, not the column's, and called after the column's content so that
  // ticks and labels do not cover it.
  const auto LeftEdge = [&] {
    Lines.MoveTo(Clip.x(), 0);
    Lines.LineTo(Clip.x(), RowsBottom(Clip), Palette.color(QPalette::Button));
    Lines.MoveTo(Clip.x() + 1, 0);
    Lines.LineTo(Clip.x() + 1, RowsBottom(Clip), Palette.color(QPalette::Dark));
  };
  if (Index == 0 || Index == 1) {
    Lines.MoveTo(RowsRight(Clip) - 1, 0);
    Lines.LineTo(RowsRight(Clip) - 1, RowsBottom(Clip), Palette.color(QPalette::Light));
    Centred(Index == 0 ? QStringLiteral("Objects") : QStringLiteral("Tracks"));
    if (Index == 1)
      LeftEdge();
  } else if (Index == 2) {
    // Limits the ruler to the ticks in the clip. With the column at 0, frame zero at 30, a frame
    // width of 7 and a clip from 100 to 200, that is frames 10 to 25, unless the frame count is
    // lower. The frame count itself also gets a tick.
    const int First = std::max((Clip.x() - Rect.x() - FFrameZeroX) / FFrameWidth, 0);
    const int Last =
        std::min((RowsRight(Clip) - Rect.x() - FFrameZeroX) / FFrameWidth + 1, FRulerFrameCount);
    const int Bottom = RowsBottom(Rect);
    for (int f = First; f <= Last; ++f) {
      const int X = Rect.x() + FFrameZeroX + FFrameWidth * f;
      if (f % 10 == 0) {
        const QString Label = QString::number(f) + QStringLiteral(" F");
        const int Top = Bottom - 6 - Metrics.height();
        Canvas.setPen(Qt::black);
        Canvas.drawText(QPoint(X - Metrics.horizontalAdvance(Label) / 2, Top + Metrics.ascent()),
                        Label);
        // LineTo leaves out its end point, so this tick is 4 pixels high and the unlabelled ones
        // below are 6. The label's box ends 6 pixels above the bottom, clear of the tick.
        Lines.MoveTo(X, Bottom - 1);
        Lines.LineTo(X, Bottom - 5, Qt::black);
      } else {
        Lines.MoveTo(X, Bottom - 1);
        Lines.LineTo(X, Bottom - 7, RowsGrey);
      }
    }
    LeftEdge();
  }
  Canvas.restore();
}

// Both glyphs are built once, on the first call, and the returned reference stays valid until
// static destruction at exit. They have to keep the same size, because positions are computed from
// the unselected glyph's width alone.
const QImage &TRVLTimeLineRows::KeyGlyph(bool Selected) {
  static const QImage Glyphs[2] = {[] {
                                     QImage Image(5, 14, QImage::Format_ARGB32_Premultiplied);
                                     Image.fill(QColor(0, 0, 0));
                                     // The painter is a temporary that ends with this statement,
                                     // so painting is finished before the image is returned.
                                     QPainter(&Image).fillRect(1, 1, 3, 12, QColor(160, 160, 160));
                                     return Image;
                                   }(),
                                   [] {
                                     QImage Image(5, 14, QImage::Format_ARGB32_Premultiplied);
                                     Image.fill(QColor(128, 0, 0));
                                     QPainter(&Image).fillRect(1, 1, 3, 12, QColor(255, 0, 0));
                                     return Image;
                                   }()};
  return Glyphs[Selected ? 1 : 0];
}

// Index 0, for a collapsed row, shows a plus; index 1, for an expanded one, shows a minus.
const QImage &TRVLTimeLineRows::ButtonGlyph(bool Expanded) {
  static const QImage Buttons[2] = {[] {
                                      QImage Image(16, 16, QImage::Format_ARGB32_Premultiplied);
                                      Image.fill(Qt::transparent);
                                      QPainter P(&Image);
                                      P.fillRect(3, 3, 9, 9, QColor(128, 128, 128));
                                      P.fillRect(4, 4, 7, 7, Qt::white);
                                      P.fillRect(5, 7, 5, 1, Qt::black);
                                      // The vertical bar that makes the plus; the expanded glyph
                                      // is the same box without it.
                                      P.fillRect(7, 5, 1, 5, Qt::black);
                                      return Image;
                                    }(),
                                    [] {
                                      QImage Image(16, 16, QImage::Format_ARGB32_Premultiplied);
                                      Image.fill(Qt::transparent);
                                      QPainter P(&Image);
                                      P.fillRect(3, 3, 9, 9, QColor(128, 128, 128));
                                      P.fillRect(4, 4, 7, 7, Qt::white);
                                      P.fillRect(5, 7, 5, 1, Qt::black);
                                      return Image;
                                    }()};
  return Buttons[Expanded ? 1 : 0];
}

// The tile is drawn unscaled and repeated sideways only, so its 73 rows have to match the height
// of the expanded part. The darker line at row 36 marks the middle, with 36 rows on either side.
const QImage &TRVLTimeLineRows::ExpandedTile() {
  static const QImage Tile = [] {
    QImage Image(70, 73, QImage::Format_ARGB32_Premultiplied);
    Image.fill(QColor(255, 255, 240));
    QPainter P(&Image);
    P.fillRect(0, 36, 70, 1, QColor(224, 224, 208));
    return Image;
  }();
  return Tile;
}

} // namespace RVL
