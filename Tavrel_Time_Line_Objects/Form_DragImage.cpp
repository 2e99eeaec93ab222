/*
 * Draws the picture that follows the mouse while keys or a sequence are dragged, and the overlay
 * that shows it. KeysPicture and SequencePicture render onto opaque white; SetPicture turns that
 * into a see-through copy, and MoveImage places and shows it. The original and the shown copy are
 * kept side by side, so the translucency never reaches the picture that callers read back.
 */
#include "Tavrel_Time_Line_Objects/Form_DragImage.h"

#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineRows.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <vector>

namespace RVL {

TForm_DragImage::TForm_DragImage(QWidget *Viewport) : QWidget(Viewport) {
  setObjectName(QStringLiteral("Form_DragImage"));
  // The drag goes on in the tree underneath: no mouse, no focus, nothing painted but the picture.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  if (Viewport != nullptr)
    setGeometry(Viewport->rect());
  hide();
}

TForm_DragImage::~TForm_DragImage() = default;

void TForm_DragImage::SetPicture(const QImage &Picture) {
  FPicture = Picture;
  // ARGB32 keeps colours unmultiplied, so the loop can change the alpha byte alone without
  // darkening the colour.
  FShown = Picture.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < FShown.height(); ++Y) {
    auto *Line = reinterpret_cast<QRgb *>(FShown.scanLine(Y));
    for (int X = 0; X < FShown.width(); ++X) {
      const QRgb Pixel = Line[X];
      // Opaque red 0xFFFF0000 becomes 0x78FF0000, as 120 is 0x78, while white becomes 0. The
      // pixel's old alpha is dropped in both cases.
      Line[X] =
          (Pixel & 0x00FFFFFFu) == 0x00FFFFFFu ? 0u : (Pixel & 0x00FFFFFFu) | (QRgb(Alpha) << 24);
    }
  }
  update();
}

void TForm_DragImage::MoveImage(const QPoint &Point) {
  FImagePos = Point;
  // A child widget does not follow its parent's size by itself, so the overlay is fitted again on
  // each move.
  if (parentWidget() != nullptr && geometry() != parentWidget()->rect())
    setGeometry(parentWidget()->rect());
  raise();
  show();
  update();
}

void TForm_DragImage::paintEvent(QPaintEvent *) {
  QPainter Canvas(this);
  Canvas.drawImage(FImagePos, FShown);
}

QImage TForm_DragImage::KeysPicture(const TRVLTimeLineRows &Rows, PSequence *ASequence, int AFrame,
                                    const std::set<int> *AKeys, int AWidth, int FormHeight,
                                    int ScrollBar, const QColor &Guide) {
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  const int Width = std::max(AWidth, 1);
  // QImage is null for a zero or negative size, hence the lower bound of 1 here and for the width.
  const int Height = std::max((ScrollBar + FormHeight + 28) * 2, 1);
  QImage Picture(Width, Height, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter Canvas(&Picture);
  const int RowTop = FormHeight + 7;
  std::vector<int> Frames;
  ASequence->GetKeys(Frames);
  const QImage &Glyph = TRVLTimeLineRows::KeyGlyph(true);
  const int GlyphTop = RowTop + (Rows.FTrackRowHeight - Glyph.height()) / 2;
  const auto Dragged = [&](int Frame) {
    return AKeys != nullptr ? AKeys->count(Frame) != 0 : Frame == AFrame;
  };
  // Glyphs are drawn just for frames that have a key in the sequence, whereas the guide lines
  // below follow the requested frames.
  for (const int Frame : Frames)
    if (Dragged(Frame))
      Canvas.drawImage(QPoint(Frame * Rows.FFrameWidth + 5 - Glyph.width() / 2, GlyphTop), Glyph);
  Canvas.setPen(Guide);
  const auto Line = [&](int Frame) {
    // With a frame width of 7, frame 10 has its line at x = 75, the centre of its glyph.
    const int X = Frame * Rows.FFrameWidth + 5;
    Canvas.drawLine(X, 0, X, Height);
  };
  if (AKeys != nullptr) {
    for (const int Frame : *AKeys)
      Line(Frame);
  } else if (AFrame >= 0) {
    Line(AFrame);
  }
  return Picture;
}

QImage TForm_DragImage::SequencePicture(const TRVLTimeLineRows &Rows, PSequence *ASequence,
                                        int AFocusedKey, bool IsSelectedTrack, int AWidth) {
  RVL_CHECK_TEXT(ASequence != nullptr, "Sequence != NULL");
  RVL_CHECK_TEXT(ASequence->Parent() != nullptr, "Sequence->Parent() != NULL");
  // A track without a dialog is drawn at plain row height even when its sequence is marked as
  // expanded.
  const bool Expanded = ASequence->Interface()->Expanded() &&
                        ASequence->Parent()->Interface().Info().Dialog() != nullptr;
  const int Height = Rows.FTrackRowHeight + (Expanded ? Rows.FExpandedHeight : 0);
  QImage Picture(std::max(AWidth, 1), Height, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter Canvas(&Picture);
  // The row starts at the button margin but keeps the picture's full width, so its right end is
  // clipped by that margin.
  Rows.PaintSequenceRow(Canvas, QRect(Rows.FButtonMargin, 0, Picture.width(), Height), 0, ASequence,
                        IsSelectedTrack, AFocusedKey, nullptr);
  return Picture;
}

} // namespace RVL
