#pragma once

#include "Tavrel_Modeller/RVLRenderPreviewControl.h"

#include <QDialog>
#include <QIcon>
#include <QImage>

#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace RVL {

class TRVLManager;
class TForm_Main;

// The "Render" window: renders the frames of the rendering options' range one after the other
// through the render manager and shows each frame's pixels as they arrive, with the picture of
// the working view drawn between two frames. Its logic lives in TRVLRenderPreviewControl; the
// window supplies the main window's writers and its own controls.
class TForm_RenderPreview : public QDialog, private TRVLRenderPreviewSite {
  Q_OBJECT

public:
  // Fails the precondition "FManager" without a manager. The main window is the program's.
  TForm_RenderPreview(QWidget *Owner, TRVLManager *Manager);
  ~TForm_RenderPreview() override;

  // Copies the options and prepares the image, the status bar and the buttons' pictures.
  void SetRenderingOptions(const RVLRenderingOptions &Options);
  // Draws the working view at the scene's current frame into the image.
  void DrawPreview() override;

  // The render window's state, shared with its control.
  TRVLRenderPreviewControl &Control() { return *FControl; }

  void ToolButton_RenderClick(QObject *Sender);
  void ToolButton_CancelClick();
  void FormDestroy();
  bool FormCanResize(int &NewWidth, int &NewHeight);
  void ScrollBoxResize();
  void ImageMouseMove(int X, int Y);
  void ImageMouseDown();
  void RefreshImage();

  // The status panel's text (0 resolution, 1 mouse, 2 frame range).
  QString StatusPanelText(int Index) const;
  // The picture the render link fills: blue, green, red bytes.
  QImage &Bitmap() { return FBitmap; }

  QToolBar *ToolBar1;
  QToolButton *ToolButton_Render;
  QToolButton *ToolButton_QuickRender;
  QToolButton *ToolButton_Cancel;
  QStatusBar *StatusBar;
  QScrollArea *ScrollBox;
  QWidget *Panel;
  QLabel *Image;
  // The five pictures of the buttons, normal and greyed: 0 render, 1 quick render (both saving
  // the image), 2 stop, 3 render and 4 quick render without saving.
  std::vector<QIcon> ImageList_Render;

private:
  std::unique_ptr<TRVLRenderPreviewControl> FControl;

public:
  // Set by the main window: the files carry "_Tavrel3D_Generated_".
  bool &FDecorateFileNames;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  bool event(QEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;

private:
  PScene *Scene() override;
  bool FileAutoNamed() override;
  std::string FileName() override;
  void WriteIniHead(PPovStream &S, int Frame) override;
  void WriteScript(PPovStream &S, int Width, int Height) override;
  void AbandonRenderJob() override;
  void ReportException(const std::exception &Error) override;
  void SetCaption(const std::string &Caption) override;
  void SetButtons(bool RenderEnabled, bool StopEnabled) override;
  void PostRefreshImage() override;
  void PostNextFrame() override;
  QImage *PreviewBitmap() override { return &FBitmap; }
  int ImageWidth() override { return FBitmap.width(); }
  int ImageHeight() override { return FBitmap.height(); }

  void SetButtonPicture(QToolButton *Button, int Index);
  TForm_Main *Main() const;

  QLabel *FStatusPanels[3];
  QImage FBitmap;
  bool FDestroyed = false;
};

} // namespace RVL
