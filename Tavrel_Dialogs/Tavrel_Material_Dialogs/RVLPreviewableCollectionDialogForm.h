#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"

#include <QImage>
#include <QWidget>

class QFrame;
class QLabel;
class QModelIndex;
class QPainter;
class QPushButton;
class QRect;
class QTableView;

namespace RVL {

class PAttributeCollection;
class POptical;
class TRVLThumbsModel;

// The large preview of the focused element: one 240 x 180 picture in the compressor's B, G, R
// layout, drawn stretched. A renderer writes into Picture while it renders (on the GUI thread:
// the render link's thread writes a picture of the renderer's own), so the picture is never
// reallocated: new contents are copied into its pixels.
class TRVLThumbnailPreview : public QWidget {
  Q_OBJECT

public:
  explicit TRVLThumbnailPreview(QWidget *Parent = nullptr);
  ~TRVLThumbnailPreview() override;

  QImage Picture;

protected:
  void paintEvent(QPaintEvent *Event) override;
};

// The thumbnail grid of a collection of textures or materials, two elements a row, with the
// large preview of the focused one and the buttons that render missing thumbnails (through the
// controller's render request) or select an element for editing. It edits no field.
class TRVLPreviewableCollectionDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  explicit TRVLPreviewableCollectionDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLPreviewableCollectionDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void DoOnChangeNotification(ChangeTypes Types) override;

  void LoadCollection();
  void SetButtonsStatus();
  void DoOnConclusionNotification(QObject *Sender);
  void DoOnFailureNotifycation(QObject *Sender, int Code);
  void DoOnRenderProgress(QObject *Sender);
  void DoBeforeRenderThumbnail(QObject *Sender, int Index, bool &Cancel);
  void DoAfterRenderThumbnail(QObject *Sender, int Index, bool &Cancel);

  // Paints the cell of Row and Column into Rect.
  void VirtualDrawTree_ThumbsDrawNode(QPainter &Canvas, const QRect &Rect, int Row, int Column);
  void VirtualDrawTree_ThumbsResize();
  // Whether the focus may move from the old cell to the new one (a row of -1: no row).
  bool VirtualDrawTree_ThumbsFocusChanging(int OldRow, int OldColumn, int NewRow, int NewColumn);
  // The focus-changed step: shows the focused element (an invalid index: none) in the preview.
  void VirtualDrawTree_ThumbsFocusChanged(const QModelIndex &Node);
  void RequestTargetSelection();
  void SpeedButton_RenderSelectedClick(QObject *Sender);
  void FormDestroy();

  // Whether the element has a stored picture.
  static bool Rendered(POptical *Element);
  // Whether the element can be previewed, has a thumbnail and no stored picture.
  static bool NotRendered(POptical *Element);

  QTableView *VirtualDrawTree_Thumbs;
  QPushButton *SpeedButton_EditSelected;
  QPushButton *SpeedButton_RenderSelected;
  QPushButton *SpeedButton_RenderAll;
  TRVLThumbnailPreview *Image_Preview;
  QLabel *Label_Name;
  QFrame *Bevel1;

  PAttributeCollection *Collection = nullptr;
  bool CollectionLoaded = false;
  QImage ThumbnailBitmap;
  QImage PlaceholderBitmap;

protected:
  void resizeEvent(QResizeEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  int ExpectedRowCount() const;
  // Decodes the element's thumbnail into ThumbnailBitmap; false when there is none or it does
  // not decode.
  bool DecodeThumbnail(POptical *Element);
  // Copies From into the preview's own pixels, scaled when the sizes differ.
  void ShowInPreview(const QImage &From);
  TRVLThumbsModel *FModel;
  bool FRevertingFocus = false;
};

} // namespace RVL
