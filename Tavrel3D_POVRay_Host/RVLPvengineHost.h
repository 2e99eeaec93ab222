#pragma once

#include "Tavrel3D_POVRay_Communicator/RVLPovGuiExtension.h"
#include "Tavrel3D_POVRay_Host/RVLPovRayJob.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QWidget;

namespace RVL {

// The renderer host's side of the GUI-extension interface: it loads the extensions that
// pvengine.ini lists, answers their requests (codes 1 to 4) on the GUI thread, runs povray for a
// start and delivers to every extension what povray drew while it renders, and then each
// finished frame (each frame of a range starts from a cleared picture): in blocks of at most 32 by
// 32; an extension that implements interface 101 gets the finished frame alone, pixel by pixel row
// after row.
class TRVLPvengineHost {
public:
  struct TExtension {
    std::string Path;
    TPovPointerBlock Block{};
    TPovInitStruct Init{};
    TPovHostRecord Record{};
  };

  // interfaceVersion: the version reported to the extensions (102, or 101).
  TRVLPvengineHost(QWidget *mainWindow, int interfaceVersion);
  ~TRVLPvengineHost();
  TRVLPvengineHost(const TRVLPvengineHost &) = delete;
  TRVLPvengineHost &operator=(const TRVLPvengineHost &) = delete;

  // The folder above the one that holds the running host.
  static std::string HomeFolder();
  // The user's pvengine.ini, the one the program registers the extension in.
  static std::string IniFile();
  // The values of ExtDLL16 to ExtDLL32 of the section GUIExtensions, in that order.
  static std::vector<std::string> ExtensionPaths(const std::string &iniFile);

  // Loads and initialises each extension on this (the GUI) thread; a failing one is skipped.
  void LoadExtensions(const std::vector<std::string> &paths);
  const std::vector<std::unique_ptr<TExtension>> &Extensions() const { return FExtensions; }
  // Stops the render, waits for its end, then runs Cleanup and Destroy of every extension.
  void Shutdown();

  int Request(int code, void *data);
  bool Rendering() const { return FRendering != 0; }

  // What the host's window shows, each on the GUI thread in the order it happened: a render
  // started (of that size; toFront: the window is to come to the front at its start and its
  // end, false for a render its requester asked to stay behind), povray's progress (pixels done
  // of all), the delivered frame, and the end (0 done, 1 failed with povray's error lines, 2
  // stopped); and an extension's request to show the window.
  std::function<void(int width, int height, bool toFront)> OnRenderStarted;
  std::function<void(long done, long total)> OnProgressShown;
  std::function<void(const QImage &frame)> OnFrameShown;
  // The frame'th (from 1) of the frames of a range starts, from a cleared (black) picture; each
  // frame's finished picture comes through OnFrameShown as it ends.
  std::function<void(int frame, int frames)> OnFrameStarted;
  // A part of the picture povray drew while it renders (x, y: where it lies in the picture).
  std::function<void(int x, int y, const QImage &pixels)> OnRegionShown;
  std::function<void(TRVLRenderEnd end, const std::string &error)> OnRenderEnded;
  std::function<void()> OnShowWindow;
  // Told as a render starts: empty when the window shows the render as povray draws it, else
  // where it is seen instead and why (the display lacks what the host's hidden window needs).
  std::function<void(const std::string &note)> OnPreviewNote;

private:
  int StartRendering();
  void Deliver(const QImage &frame);
  // The next frame of a range starts: the extensions' picture is cleared to black.
  void FrameStarts(int frame, int frames);
  // Hands a part of the picture to every extension, at (x, y). An extension of interface 101
  // takes pixels row after row, each row sent once it is whole: it gets only whole rows.
  void DeliverPart(int x, int y, const QImage &pixels, bool wholeRows);
  void Ended(TRVLRenderEnd end, const std::string &error);
  // Runs the call later on the GUI thread, when there is a window.
  void Show(std::function<void()> call);

  QWidget *FMainWindow;
  int FInterfaceVersion;
  int FNextMenuId = 5000;
  std::vector<std::unique_ptr<TExtension>> FExtensions;
  HostRenderVars FVars{};
  std::atomic<int> FRendering{0};
  std::unique_ptr<TRVLPovRayJob> FJob;
  // The picture of the running render as its parts went to the extensions (RGBA, zero where
  // nothing went yet; null when no render runs); used on the job's thread alone while povray runs.
  QImage FStreamed;
  QSize FFrameSize; // the picture's size of the running render
  // povray's error lines of the last render that failed, for the extensions to ask for.
  std::string FLastError;
  std::mutex FErrorLock;
};

} // namespace RVL
