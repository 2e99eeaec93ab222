#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QComboBox>
#include <QIcon>
#include <QList>
#include <QSize>

#include <functional>

class QPainter;

namespace RVL {

class TRVLComboBoxHintWindow;

// The drop-down list of the dialogs. The owner may refuse items (OnGetEnabledItem: they are
// greyed and cannot be chosen), give items an image (OnGetImageIndex over ImageList) and draw a
// picture hint beside the open list for the item under the keyboard focus (OnDrawHint).
// OnChanged fires once when the user completes the choice of another item: a refused choice in
// the open list falls back to the item accepted last, a refused one in the closed list (the
// wheel) goes on to the nearest enabled item in the direction of the move. Any key but a modifier
// opens a closed list.
class TAVREL3D_CONTROLS_API TRVLCustomComboBox : public QComboBox {
  Q_OBJECT

public:
  using TGetEnabledItemEvent = std::function<void(QObject *Sender, int Index, bool &ItemEnabled)>;
  using TDrawHintEvent =
      std::function<void(QObject *Sender, QPainter *Canvas, int Index, bool &showHint)>;
  using TGetImageIndexEvent = std::function<void(QObject *Sender, int Index, int &ImageIndex)>;

  explicit TRVLCustomComboBox(QWidget *Parent = nullptr);
  ~TRVLCustomComboBox() override;

  int ItemIndex() const { return currentIndex(); }
  // Selects the item unless the owner refuses it; fires no OnChanged. The item becomes the one
  // that a refused choice falls back to and the one a later change is measured from.
  void SetItemIndex(int Index);
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int Count);
  int HintWidth() const { return FHintWidth; }
  void SetHintWidth(int Width) { FHintWidth = Width; }
  int HintHeight() const { return FHintHeight; }
  void SetHintHeight(int Height) { FHintHeight = Height; }
  // The icons that OnGetImageIndex indexes, drawn at the given size.
  void SetImageList(const QList<QIcon> &Images, const QSize &ImageSize = QSize(16, 16));
  const QList<QIcon> &ImageList() const { return FImages; }
  QSize ImageSize() const { return FImageSize; }
  // The hint window while one may be shown, else none.
  TRVLComboBoxHintWindow *HintWindow() const { return FHintWindow; }
  bool DroppedDown() const { return FDroppedDown; }
  // Whether the owner lets the item be chosen.
  bool IsItemEnabled(int Index) const;
  // The image index of an item, -1 for none.
  int ImageIndexOf(int Index) const;

  virtual void Changed();

  void showPopup() override;
  void hidePopup() override;

  TGetEnabledItemEvent OnGetEnabledItem;
  TNotifyEvent OnChanged;
  TDrawHintEvent OnDrawHint;
  TGetImageIndexEvent OnGetImageIndex;

protected:
  void keyPressEvent(QKeyEvent *Event) override;
  void wheelEvent(QWheelEvent *Event) override;
  void paintEvent(QPaintEvent *Event) override;

  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

private:
  void SelectionEnded();
  void ItemHighlighted(int Index);
  void DoOnDrawHint(const QRect &ItemRect, int Index);
  void PrepareFormHint();
  void ReleaseHint();
  void Select(int Index);

  QList<QIcon> FImages;
  QSize FImageSize;
  int FLastAccepted;
  int FHintHeld;
  TRVLComboBoxHintWindow *FHintWindow;
  int FHintWidth;
  int FHintHeight;
  int FLastNotified;
  bool FDroppedDown;
  // The selection is being moved in the closed list (wheel, or a key with a modifier).
  bool FClosedMove;
};

} // namespace RVL
