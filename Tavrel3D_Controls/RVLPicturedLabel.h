#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QLabel>
#include <QPointer>

namespace RVL {

class TRVLImageList;

// A caption with a small image in front of it: the image at x = 5, centred upright, the text 25
// pixels from the left edge. Without an image list or with a negative index only the caption is
// drawn; an image list that is destroyed is forgotten.
class TAVREL3D_CONTROLS_API TRVLPicturedLabel : public QLabel {
  Q_OBJECT

public:
  explicit TRVLPicturedLabel(QWidget *Parent = nullptr);
  ~TRVLPicturedLabel() override;

  TRVLImageList *ImageList() const { return FImageList; }
  void SetImageList(TRVLImageList *Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Sizes to the caption, at least 18 pixels high.
  void AdjustBounds();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *Event) override;

private:
  QPointer<TRVLImageList> FImageList;
  int FImageIndex = -1;
};

} // namespace RVL
