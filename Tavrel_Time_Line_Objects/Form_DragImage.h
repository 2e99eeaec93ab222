#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <set>

namespace RVL {

class PSequence;
class TRVLTimeLineRows;

// The picture of what is dragged between the rows of a time line: an overlay that covers the
// tree's viewport exactly, lets every mouse event through to the tree (so the drag goes on
// there) and never takes the focus. Its picture is drawn at 120 of 255 opacity, and its white
// pixels are fully see-through.
class TForm_DragImage : public QWidget {
public:
  // Over the viewport (its parent), hidden until moved.
  explicit TForm_DragImage(QWidget *Viewport);
  ~TForm_DragImage() override;

  static constexpr int Alpha = 120;

  const QImage &Picture() const { return FPicture; }
  void SetPicture(const QImage &Picture);
  // The picture's top left corner in the overlay.
  QPoint ImagePos() const { return FImagePos; }
  // Puts the picture's top left corner at the point of the overlay and shows the overlay.
  void MoveImage(const QPoint &Point);

  // The picture of dragged keys: AWidth wide and 2 (ScrollBar + FormHeight + 28) high, white,
  // the keys of AKeys (or the key at AFrame without AKeys) in the selected style on a row at
  // FormHeight + 7, and through each of them a vertical guide line at frame * 7 + 5.
  static QImage KeysPicture(const TRVLTimeLineRows &Rows, PSequence *ASequence, int AFrame,
                            const std::set<int> *AKeys, int AWidth, int FormHeight, int ScrollBar,
                            const QColor &Guide);
  // The picture of a dragged sequence's row, with its graph when expanded.
  static QImage SequencePicture(const TRVLTimeLineRows &Rows, PSequence *ASequence, int AFocusedKey,
                                bool IsSelectedTrack, int AWidth);

protected:
  void paintEvent(QPaintEvent *Event) override;

private:
  QImage FPicture;
  // The picture as shown: white see-through, the rest at the overlay's alpha.
  QImage FShown;
  QPoint FImagePos;
};

} // namespace RVL
