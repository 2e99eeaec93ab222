#pragma once

#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"

#include <QImage>
#include <QMainWindow>

#include <cstddef>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QTimer;

namespace RVL {

class TRVLPvengineHost;

// The renderer host's window: a menu bar with the Render and View menus and the extensions'
// menus, the picture as povray draws it, then the last frame, and the status bar with the
// render's progress and the menus' tips. The window takes the picture's size when a render
// starts, as far as the screen has room; a picture larger than that is shown whole, shrunk to
// fit, or pixel for pixel with scroll bars (View > Actual Size). It comes to the front when a
// render starts and when it ends (unless the user stopped it), so that the user who asked for the
// render in the modeler sees it, but not for a render asked to stay behind (a preview the modeler
// shows itself), and when an extension asks for it. Closing it shuts the host down.
class TRVLPvengineWindow : public QMainWindow {
public:
  explicit TRVLPvengineWindow(int interfaceVersion);
  ~TRVLPvengineWindow() override;

  TRVLPvengineHost &Host() { return *FHost; }
  // Loads the extensions of pvengine.ini and shows their menus.
  void LoadExtensions();
  // Stops the render and lets the extensions go; safe to call twice.
  void Shutdown();
  // Shows the window over the others: a minimised one is restored; where the window manager
  // refuses to hand over the focus, or another window takes the front back within a few
  // seconds, the window asks for the user's attention instead.
  void BringToFront();

protected:
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void RenderStarted(int width, int height, bool toFront);
  void RenderProgress(long done, long total);
  // The room the screen leaves for the picture in this window, and the window sized to the
  // picture within it.
  QSize PictureRoom() const;
  void FitToPicture();
  // Shows the picture: whole, shrunk when it is larger than the room, or pixel for pixel.
  void ShowPicture();
  void RenderEnded(TRVLRenderEnd end, const std::string &error);
  // One look, as the X server has it, at whether the window came to the front; the window asks
  // for attention when it did not.
  void LookAtFront();

  std::unique_ptr<TRVLPvengineHost> FHost;
  QScrollArea *FScroller;
  QLabel *FFrame;
  // The picture of the running render as far as povray drew it (null once the frame came), and
  // the timer that shows it.
  QImage FPicture;
  QTimer *FPictureShown = nullptr;
  // The picture shown, at its own size.
  QImage FShown;
  QAction *FActualSize = nullptr;
  QProgressBar *FProgress;
  QLabel *FState;
  // "Rendering frame 2 of 3" while a range renders, or empty.
  QString FFrameText;
  QLabel *FPreviewNote;
  QAction *FStop;
  // The running render (or the last one) brings the window to the front.
  bool FToFront = true;
  // The looks after a bring to the front: the timer of the next one, and how many were taken.
  QTimer *FFrontLook = nullptr;
  std::size_t FFrontLooks = 0;
};

} // namespace RVL
