#pragma once

#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QImage;
class QObject;

namespace RVL {

class TRVLTavrelPovCommunicator;

// One render request: the settings file to run, the size, the requester's notifications and an
// optional preview target.
struct TRenderRequestInfo {
  using TNotifyEvent = std::function<void(TRVLTavrelPovCommunicator *Sender)>;
  using TFailedEvent = std::function<void(TRVLTavrelPovCommunicator *Sender, int Code)>;

  TRenderRequestInfo() = default;
  TRenderRequestInfo(const TRenderRequestInfo &) = default;
  TRenderRequestInfo &operator=(const TRenderRequestInfo &) = default;
  ~TRenderRequestInfo();

  int Width = -1;
  int Height = -1;
  std::string FileName;
  TNotifyEvent OnFinished;
  // Code 0 extension disabled, 1 render error, 2 cancelled, 3 POV-Ray busy.
  TFailedEvent OnFailed;
  TNotifyEvent OnPixels;
  TNotifyEvent OnStatus;
  // The preview target, not owned: a 24-bit image whose bytes are blue, green, red
  // (QImage::Format_BGR888), as the extension streams them.
  QImage *Bitmap = nullptr;
};

// The modeler's end of the render link: owns the monitor, sends each request to the current
// POV-Ray, moves it on to the next registered one when one refuses, copies the preview pixels
// into the requester's image, and ends every accepted request with exactly one OnFinished or
// OnFailed on the GUI thread (none after a cancel's own OnFailed, none after an abandon).
//
// Beyond the plain protocol it keeps requests from never ending: a client that cannot be
// connected moves the request on, a client that dies or leaves mid-render ends it with a render
// error, and the late end of a cancelled render is waited for (at most a few seconds) before
// the next request is sent, so that it cannot end the next one. A request sent after that wait
// to a renderer still ending the cancelled render is refused as busy: it is sent again once the
// renderer is free, for a while (StoppingWaitMs), and only then ends, saying why.
class TRVLTavrelPovCommunicator {
public:
  using TNotifyEvent = std::function<void(TRVLTavrelPovCommunicator *Sender)>;

  // Lives on the GUI thread: the link's hand-overs are run on the thread that creates it.
  explicit TRVLTavrelPovCommunicator(QObject *owner = nullptr);
  TRVLTavrelPovCommunicator(const TRVLTavrelPovCommunicator &) = delete;
  TRVLTavrelPovCommunicator &operator=(const TRVLTavrelPovCommunicator &) = delete;
  ~TRVLTavrelPovCommunicator();

  // Starts the monitor with this process's id; EMonitorActive passes to the caller.
  void StartMonitor();
  bool RequestRender(const TRenderRequestInfo &info);
  void RequestCancelRendering();
  // Asks the connected renderer to bring its window to the front (not while a message to it is
  // still untaken); false when none is connected.
  bool RequestShowWindow();
  void AbandonRenderJob();
  void Reset();

  bool RenderingByRequest() const { return FRendering; }
  // A cancelled render's end is awaited (for at most CancelWaitMs): a request now is held.
  bool CancelPending() const { return FCancelPending; }
  // While a request runs: tells the user that POV-Ray is busy and answers true. A new request
  // would be refused; who asks first, before writing its render files, leaves alone the files
  // the running render reads.
  bool RefuseAsBusy();
  int ClientCount() const;
  int GetClientID() const;
  // Runs Read while the link's thread copies nothing into the running request's image: the
  // pixels of each message are copied there on the link's thread as they come, so whoever looks
  // at the image before the request has ended reads it in here.
  void ReadPixels(const std::function<void()> &Read);
  TIPCMonitor *Monitor() const { return FMonitor.get(); }

  // The monitor's handlers, run on the GUI thread.
  void Connect(TIPCThread *Sender, bool Connecting);
  void DoOnSignal(TIPCThread *Sender, _TRVLEventData &Data);
  void DoOnDirectoryUpdate(TIPCThread *Sender);

  TNotifyEvent OnDirectoryUpdate;
  // The renderer connected to this modeler has ended (its process is gone, however it went:
  // killed mid-render too), as the link's watch of the connected renderer shows it; told once,
  // on the GUI thread, with its id (its process id).
  std::function<void(int ID)> OnClientEnded;

  // How long a cancelled render may take to report its end before the next request goes out.
  static constexpr int CancelWaitMs = 5000;
  // How often a renderer that left the connection while still ending is looked at again.
  static constexpr int EndWatchMs = 200;
  // How long, after that wait, a request that finds the renderer still busy with the cancelled
  // render is sent again. The host kills povray 2 s after the cancel, so a render still not
  // ended 15 s after it is stuck, not slow: on a machine loaded past its cores each hand-over
  // between the host's threads can lag by a second or more, and several come before the end.
  static constexpr int StoppingWaitMs = 10000;
  // How often a request refused meanwhile is sent again when the renderer's end does not come
  // first.
  static constexpr int StoppingRetryMs = 250;

  static constexpr const char *DamagedText =
      "The render link's files are damaged; they were recreated.";
  static constexpr const char *NoAnswerText =
      "POV-Ray has not answered the cancel of the last render (it may be stopped or hung); "
      "the render was not started.";
  static constexpr const char *StillStoppingText =
      "POV-Ray is still busy with the render cancelled before (it may be hung); "
      "the render was not started.";

private:
  void SendOrConnect();
  void SendToAClientLeft();
  // Asks the link to connect the client at the index for the running request; false when the
  // directory no longer holds it.
  bool AskForClient(int index);
  void Send();
  void MoveToNextClient(TClientFlag refusal);
  void EndWithMessage(const char *text, const char *caption, int code);
  void EndCancelWait();
  // The running request was refused as busy by a renderer still ending the render cancelled
  // before: it goes out again when that render's end comes, or after a short while.
  void WaitForStoppingClient();
  void SendAgain();
  void CheckLostClient();
  // Moves the ending renderers whose process has wholly ended into Ended; looks at the rest
  // again later.
  void TakeEndedClients(std::vector<int> &Ended);
  void WatchEndingClients();
  void TellEnded(const std::vector<int> &Ended);
  static void CopyPixels(QImage *Bitmap, const _TRVLEventData &Data);
  // Tells the link's thread where the running request's pixels go (if anywhere) and whether
  // its pixel messages are confirmed; called on the GUI thread whenever that changes, and
  // always before a requester is told that its request ended (it may free its image then).
  void UpdatePixelTarget();
  // On the link's thread: copies a pixel message into the image and confirms it, so that the
  // renderer never waits for the GUI thread; OnPixels (and OnStatus for a progress report)
  // follows on the GUI thread. False for any other message, which is handed over as before.
  bool TakePixels(TIPCThread *Sender, const _TRVLEventData &Data);
  // True when the link found damage in its files that the user has not been told of, and the
  // user may be told now: once for each request, however often lasting damage is found again
  // meanwhile (damage found between requests is told with the next one). Who hears true tells
  // it: it counts as told.
  bool TakeUntoldDamage();
  // Tells the damage when there is some to tell.
  void TellDamage();

  int FNextClientIndex = -1;
  int FCurrentClientIndex = 0;
  // The index the running request went to first; -1 before it went anywhere.
  int FFirstClientIndex = -1;
  bool FRendering = false;
  bool FCancelledHere = false;
  TRenderRequestInfo FPending;
  std::unique_ptr<TIPCMonitor> FMonitor;
  TRenderRequestInfo::TNotifyEvent FOnFinished;
  TRenderRequestInfo::TFailedEvent FOnFailed;
  TRenderRequestInfo::TNotifyEvent FOnPixels;
  TRenderRequestInfo::TNotifyEvent FOnStatus;
  QImage *FBitmap = nullptr;

  // The renderer connected at the last directory update, whose process lived then.
  Platform::PProcessMark FLiveClient;
  // Renderers that left the connection before their process had wholly ended (one killed may
  // still be ending at the update that drops it): each is heard to end once it has, which no
  // later update need tell, so they are looked at again until then.
  std::vector<Platform::PProcessMark> FEndingClients;
  bool FEndWatchQueued = false;
  // The client the running request went to; 0 while it waits for a connection.
  int FSentToID = 0;
  // The client the running request asked the link to connect last, and the one it asked twice.
  int FAskedID = 0;
  int FAskedAgainID = 0;
  // A cancelled render has not reported its end yet; a request accepted meanwhile is held.
  bool FCancelPending = false;
  bool FHeld = false;
  unsigned FCancelGeneration = 0;
  // The client of the cancelled render, while its end is awaited.
  int FCancelledID = 0;
  // A cancelled render whose end did not come within the wait: its late end is dropped.
  int FLateEndFrom = 0;
  // The client of that render, and until when a request it refuses as busy is sent again.
  int FStoppingID = 0;
  std::chrono::steady_clock::time_point FStoppingUntil;
  // The running request waits to be sent again to that client; the generation drops the
  // timers of waits that ended otherwise.
  bool FSendAgain = false;
  unsigned FSendAgainGeneration = 0;
  unsigned FDamageSeen = 0;
  // Damage was found since it was last told; it was told since the last request was accepted.
  bool FDamageFound = false;
  bool FDamageTold = false;

  // What the link's thread may touch, under the lock.
  std::mutex FPixelLock;
  QImage *FPixelTarget = nullptr;
  bool FPixelConfirm = false;
  bool FPixelNotify = false;
  // A pixel notification is queued for the GUI thread and has not run yet: the messages that
  // come meanwhile are told with it, so that a burst of them (a finished frame is hundreds of
  // blocks) costs the GUI thread one redraw instead of one a block.
  std::atomic<bool> FPixelsPosted{false};
  unsigned FPixelsPostedFor = 0; // the request it was posted for (the link's thread only)
  // Counts the requests sent; a posted OnPixels of an earlier one is dropped.
  std::atomic<unsigned> FRequestGeneration{0};
  std::unique_ptr<QObject> FContext;
};

} // namespace RVL
