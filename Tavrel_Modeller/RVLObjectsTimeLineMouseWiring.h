#pragma once

#include "Tavrel_Time_Line_Objects/Form_DragImage.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineMouse.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QImage>
#include <QModelIndex>
#include <QPoint>
#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

class QAction;
class QWidget;

namespace RVL {

class TForm_Main;
class TForm_ObjectsTimeLine;
class TRVLTimeLineScanner;

// The objects time-line window under the mouse: its painted tree's presses, moves, releases and
// double clicks, Esc, the focus leaving it and its four scanners, handed to the window's
// time-line mouse. Objects dragged over the tree's first column take the scene tree's decisions
// and show where they would land with a drop mark; the picture of the dragged row's first cell
// goes with the pointer. A child of the window, made with its tree.
class TRVLObjectsTimeLineMouseWiring : public QObject {
public:
  TRVLObjectsTimeLineMouseWiring(TForm_Main &Main, TForm_ObjectsTimeLine &Window);
  ~TRVLObjectsTimeLineMouseWiring() override;

  // The window's own, or null before its tree exists.
  static TRVLObjectsTimeLineMouseWiring *Of(TForm_ObjectsTimeLine &Window);

  TRVLObjectsTimeLineMouse Mouse;
  TForm_DragImage *DragImage() const { return FDragImage; }
  // The mark of an object drop's place, hidden when the last drag over refused.
  QWidget *DropMark() const { return FDropMark; }

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  TRVLObjectsTimeLineTree *Tree() const;
  TRVLTimeLineHit HitTest(const TRVLTimeLinePoint &Point) const;
  bool ObjectDragOver(const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point);
  void ObjectDrop(const TRVLTimeLineHit &Hit, const TRVLTimeLinePoint &Point);
  void FocusNode(const TRVLTimeLineHit &Hit);
  void SuspendActions(bool Suspended);
  void ShowDropMark(const QModelIndex &Node, int Mode);
  void HideDropMark();
  void TakeObjectRowPicture(const QPoint &Press);
  void FollowObjectDrag(const QPoint &Point);
  void DropObjectPicture();
  template <class F> void Guarded(F &&Handler);

  TForm_Main &FMain;
  TForm_ObjectsTimeLine &FWindow;
  // The window's children go before this one when it closes: the tree may be gone first.
  QPointer<QObject> FTree;
  QPointer<TForm_DragImage> FDragImage;
  QPointer<QWidget> FDropMark;
  int FDragStartOffset = 0;
  // An object drag shows the first cell of the dragged row under the pointer, taken at the press
  // (before any drop mark) and held where the pointer gripped it.
  QImage FObjectRowPicture;
  QPoint FObjectGrip;
  bool FObjectPicture = false;
  std::vector<std::pair<QPointer<QAction>, bool>> FBlockedActions;
};

// Makes the window's mouse wiring over its tree, once.
void WireObjectsTimeLineMouse(TForm_Main &Main, TForm_ObjectsTimeLine &Window);

} // namespace RVL
