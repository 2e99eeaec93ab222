#pragma once

#include "Tavrel_Modeller/RVLRenderingOptions.h"

#include <exception>
#include <memory>
#include <string>

class QImage;

namespace RVL {

class PPovStream;
class PScene;
class TRVLManager;

// What the render window needs of the program and of its own controls: the document and its
// writers, the working view's picture, the render link's abandon, and the window's caption,
// buttons and deferred work. The window implements it over the main window; tests record it.
class TRVLRenderPreviewSite {
public:
  virtual ~TRVLRenderPreviewSite();

  virtual PScene *Scene() = 0;
  // Whether the document has no file of its own yet, and its full file name.
  virtual bool FileAutoNamed() = 0;
  virtual std::string FileName() = 0;
  // The lines of a settings file before the rendering options: the comment header, then what
  // the renderer here needs to find the scene's fonts at Frame.
  virtual void WriteIniHead(PPovStream &S, int Frame) = 0;
  // The whole script of the scene at the stream's frame, for a picture of Width x Height.
  virtual void WriteScript(PPovStream &S, int Width, int Height) = 0;
  // Draws the working view of the scene, at the scene's current frame, into the preview image.
  virtual void DrawPreview() = 0;
  // Tells the render link to forget the running job: no notification follows.
  virtual void AbandonRenderJob() = 0;
  // Shows an exception that ended a step.
  virtual void ReportException(const std::exception &Error) = 0;

  virtual void SetCaption(const std::string &Caption) = 0;
  // Render and Quick Render share one state; Stop has its own.
  virtual void SetButtons(bool RenderEnabled, bool StopEnabled) = 0;
  // Deferred calls: they run after the current notification has returned, and never once the
  // window is gone.
  virtual void PostRefreshImage() = 0;
  virtual void PostNextFrame() = 0;
  // The preview image the render link copies pixels into (may be null), and its size.
  virtual QImage *PreviewBitmap() = 0;
  virtual int ImageWidth() = 0;
  virtual int ImageHeight() = 0;
};

// The render window's logic without the window: renders the frames of a range one after the
// other through the render manager, writing each frame's settings file and script first, and
// keeps the caption and the buttons in step with the render link's notifications.
class TRVLRenderPreviewControl {
public:
  // Fails the precondition "FManager" without a manager.
  TRVLRenderPreviewControl(TRVLManager *Manager, TRVLRenderPreviewSite &Site);
  TRVLRenderPreviewControl(const TRVLRenderPreviewControl &) = delete;
  TRVLRenderPreviewControl &operator=(const TRVLRenderPreviewControl &) = delete;
  ~TRVLRenderPreviewControl();

  // Takes a copy of the options; the range starts at their initial frame.
  void SetRenderingOptions(const RVLRenderingOptions &Options);
  const RVLRenderingOptions &RenderingOptions() const { return FRenderingOptions; }

  // Render and Quick Render (FromButton), or the next frame of a range (the quick switch of the
  // range's first frame holds).
  void Render(bool FromButton, bool Quick);
  // Stop: cancels the running frame; the next Render goes on from it.
  void Stop();
  // The window is closing: a running job is abandoned and no notification reaches it any more.
  void Abandon();
  // The deferred step between two frames: the next frame's preview, then its render.
  void RenderNextFrame();

  // The render link's notifications.
  void RenderDone();
  void RenderFailed(int Status);
  void RenderPixels();

  bool FCancelledByUser = false;
  bool FRendering = false;
  bool FQuickRender = false;
  int FCurrentFrame = 0;
  bool FDecorateFileNames = false;

  // The texts and rules of the window, as plain functions.
  // "Image Resolution 320x240".
  static std::string ResolutionText(int Width, int Height);
  // "10 Frames selected: start 0, end 9", or " 1 Frame selected: start 5, end 5".
  static std::string FrameRangeText(int InitialFrame, int FinalFrame);
  // "120,45" inside the image, empty outside.
  static std::string MousePositionText(int X, int Y, int Width, int Height);
  // A width below 510 becomes 530, a height below 140 becomes 140; the resize is always allowed.
  static bool CanResize(int &NewWidth, int &NewHeight);
  // The panel's position along one axis of the scroll box: centred while it is smaller than
  // the client area, else at 0, less the scroll position.
  static int CentredPosition(int ClientSize, int PanelSize, int ScrollPosition);
  // The tool buttons' pictures for the options; Render keeps its picture where none is set.
  static void ButtonPictures(const RVLRenderingOptions &Options, int &RenderPicture,
                             int &QuickRenderPicture);
  // "Rendering Frame 3 (4 of 10)".
  static std::string RenderingCaption(int Frame, int InitialFrame, int FinalFrame);
  // The caption of a failure notification.
  static std::string FailureCaption(int Status, bool CancelledByUser);
  // The folder (with its trailing "/") and the names of the settings file and the script.
  static void RenderFileNames(bool AutoNamed, const std::string &DocumentFile, bool Decorate,
                              const std::string &TempFolder, std::string &Folder,
                              std::string &IniName, std::string &PovName);
  // The settings file's lines after the rendering options.
  static void WriteIniTail(PPovStream &S, const std::string &PovName, int Frame);

private:
  bool SanityCheckPasses();
  // Writes both files of the current frame; false (after the message) when one failed.
  bool WriteFrameFiles(std::string &IniPath);
  // Back to idle with a caption; the frame stays where it is.
  void EndAsFailed(const std::string &Caption);
  void EndRange();

  // The free name the user chose for this range's files over files Tavrel3D did not write, or
  // empty: the scene's own.
  std::string FFreeBase;
  TRVLManager *FManager;
  TRVLRenderPreviewSite &FSite;
  RVLRenderingOptions FRenderingOptions;
  // Set by a done notification until the deferred next frame runs.
  bool FNextFramePending = false;
  // Notifications handed to the render link hold this only weakly: once the control is gone
  // they do nothing.
  std::shared_ptr<int> FAlive;
};

} // namespace RVL
