#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Shared/RVLThreadCalls.h"

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <unistd.h>

namespace RVL {
namespace {

// A failure on the link's side, not povray's, says which one it was below the general message:
// without a reason the user could not tell it from povray's own failure.
const char *const LostText = "POV-Ray Has Encountered an Error\n\n"
                             "The POV-Ray that was rendering ended or left before the render did.";
const char *const NoConnectText = "POV-Ray Has Encountered an Error\n\n"
                                  "POV-Ray did not answer the connection.";
const char *const NotStartedText = "POV-Ray Has Encountered an Error\n\n"
                                   "POV-Ray could not start the render.";
const char *const NobodyLeftText = "POV-Ray Has Encountered an Error\n\n"
                                   "No POV-Ray is left to render.";

// One call handed from the link's thread to the GUI thread.
struct THandOver {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Started = false;
  bool Done = false;
  bool Cancelled = false;
};

// Runs `call` on the thread of `context` and waits for it; gives up, without running it, when
// the link's thread is told to stop before the GUI thread took the call.
void HandOver(QObject *context, const std::function<void()> &call, const std::atomic<bool> &stop) {
  if (QThread::currentThread() == context->thread()) {
    call();
    return;
  }
  auto state = std::make_shared<THandOver>();
  QueueCall(context, [state, call] {
    {
      std::lock_guard<std::mutex> lock(state->Mutex);
      if (state->Cancelled)
        return;
      state->Started = true;
    }
    try {
      call();
    } catch (const std::exception &error) {
      std::fprintf(stderr, "render link: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "render link: unknown exception\n");
    }
    std::lock_guard<std::mutex> lock(state->Mutex);
    state->Done = true;
    state->Changed.notify_all();
  });
  std::unique_lock<std::mutex> lock(state->Mutex);
  while (!state->Done) {
    if (!state->Started && stop.load()) {
      state->Cancelled = true;
      return;
    }
    state->Changed.wait_for(lock, std::chrono::milliseconds(20));
  }
}

} // namespace

TRenderRequestInfo::~TRenderRequestInfo() {
  Width = -1;
  Height = -1;
  OnFinished = nullptr;
  OnFailed = nullptr;
  OnPixels = nullptr;
  OnStatus = nullptr;
  Bitmap = nullptr;
}

TRVLTavrelPovCommunicator::TRVLTavrelPovCommunicator(QObject *owner)
    : FContext(std::make_unique<QObject>()) {
  (void)owner; // the owner only decides the lifetime, which the holder's member gives here
}

TRVLTavrelPovCommunicator::~TRVLTavrelPovCommunicator() {
  FMonitor.reset();
  FPending = TRenderRequestInfo();
}

void TRVLTavrelPovCommunicator::StartMonitor() {
  if (FMonitor)
    return;
  // Damage found from here on is this modeler's to tell, that found when opening the files too.
  FDamageSeen = IPCDamageCount();
  auto monitor = std::make_unique<TIPCMonitor>(static_cast<int>(getpid()), "TAVREL");
  QObject *context = FContext.get();
  monitor->SetSynchronizer(
      [context](const std::function<void()> &call, const std::atomic<bool> &stop) {
        HandOver(context, call, stop);
      });
  monitor->OnSignal = [this](TIPCThread *sender, _TRVLEventData &data) {
    DoOnSignal(sender, data);
  };
  monitor->OnDirUpdate = [this](TIPCThread *sender) { DoOnDirectoryUpdate(sender); };
  monitor->OnSignalDirect = [this](TIPCThread *sender, const _TRVLEventData &data) {
    return TakePixels(sender, data);
  };
  monitor->Activate();
  FMonitor = std::move(monitor);
}

void TRVLTavrelPovCommunicator::ReadPixels(const std::function<void()> &Read) {
  std::lock_guard<std::mutex> lock(FPixelLock);
  Read();
}

int TRVLTavrelPovCommunicator::ClientCount() const {
  return FMonitor ? FMonitor->ClientCount() : 0;
}

int TRVLTavrelPovCommunicator::GetClientID() const { return FMonitor ? FMonitor->ClientID() : 0; }

bool TRVLTavrelPovCommunicator::RequestRender(const TRenderRequestInfo &info) {
  if (ClientCount() == 0)
    return false;
  if (FCurrentClientIndex >= ClientCount())
    FCurrentClientIndex = 0;
  if (info.FileName.empty())
    return false;
  // The link carries 259 bytes of a name; a longer one would name another file.
  if (info.FileName.size() >= static_cast<std::size_t>(IPCMaxFileName)) {
    ShowMessageBox("The path of the render settings file is too long for POV-Ray:\n" +
                       info.FileName,
                   "Render Error", TRVLPromptIcon::Error);
    return false;
  }
  if (info.Bitmap != nullptr) {
    if (info.Bitmap->width() < info.Width || info.Bitmap->height() < info.Height ||
        info.Width < 8 || info.Width > 1024 || info.Height < 8 ||
        info.Bitmap->format() != QImage::Format_BGR888)
      return false;
  } else if (info.Width < 1 || info.Height < 1) {
    return false;
  }
  if (RefuseAsBusy())
    return false;
  // Damage found while no request ran (or when the files were opened) and not told yet is told
  // before the request goes out: the files were put right, the request works. From here on,
  // damage is told once for this request, however often the link finds it again.
  FDamageTold = false;
  TellDamage();
  FPending = info;
  FOnFinished = info.OnFinished;
  FOnFailed = info.OnFailed;
  FOnPixels = info.OnPixels;
  FOnStatus = info.OnStatus;
  FBitmap = info.Bitmap;
  FCancelledHere = false;
  FRendering = true;
  FNextClientIndex = -1;
  FSentToID = 0;
  FFirstClientIndex = -1;
  FAskedID = 0;
  FAskedAgainID = 0;
  if (FCancelPending)
    FHeld = true; // goes out once the cancelled render has ended
  else
    SendOrConnect();
  return true;
}

bool TRVLTavrelPovCommunicator::RefuseAsBusy() {
  if (!FRendering)
    return false;
  ShowMessageBox("POV-Ray is busy rendering by Tavrel3D request", "POV-Ray is Busy",
                 TRVLPromptIcon::Warning);
  return true;
}

void TRVLTavrelPovCommunicator::SendOrConnect() {
  const Platform::PProcessMark connected = FMonitor->ClientMark();
  if (connected.Pid != 0 && !Platform::ProcessAlive(connected)) {
    // The connected renderer's process ended and the link has not let it go yet (its thread
    // may be waiting for this one, or be slow on a loaded machine): the request would go
    // nowhere. It asks for a connect instead, as when none is connected, to a client that
    // lives; the link drops the dead one first.
    FMonitor->Directory().PurgeDeadClients();
    if (FCurrentClientIndex >= ClientCount())
      FCurrentClientIndex = 0;
  } else if (connected.Pid != 0) {
    // The monitor may have connected to another client than the current index names (it
    // connects to the last one registered); the index follows it, so that a refusal moves the
    // request on to the others rather than back to the same client.
    const int index = FMonitor->Directory().IndexOf(FMonitor->ClientID());
    if (index >= 0)
      FCurrentClientIndex = index;
    if (FFirstClientIndex < 0)
      FFirstClientIndex = FCurrentClientIndex;
    Send();
    return;
  }
  FMonitor->OnConnect = [this](TIPCThread *sender, bool connecting) {
    Connect(sender, connecting);
  };
  if (FFirstClientIndex < 0)
    FFirstClientIndex = FCurrentClientIndex;
  // The directory shrank meanwhile: nobody is left to render.
  if (!AskForClient(FCurrentClientIndex))
    EndWithMessage(NobodyLeftText, "Render Error", 1);
}

bool TRVLTavrelPovCommunicator::AskForClient(int index) {
  try {
    FAskedID = FMonitor->Directory().GetClientRec(index).ID;
    FMonitor->SetAsCurrent(index);
    return true;
  } catch (const EIPCException &) {
    return false;
  }
}

void TRVLTavrelPovCommunicator::Send() {
  FSendAgain = false;
  FSentToID = FMonitor->ClientID();
  ++FRequestGeneration;
  UpdatePixelTarget();
  FMonitor->SignalClient(FBitmap != nullptr ? cfRenderPreview : cfRender, FPending.Width,
                         FPending.Height, FPending.FileName);
}

void TRVLTavrelPovCommunicator::Connect(TIPCThread *Sender, bool Connecting) {
  (void)Sender;
  if (Connecting) {
    if (!FPending.FileName.empty() && FRendering && FSentToID == 0) {
      Send();
      FMonitor->OnConnect = nullptr;
    }
    return;
  }
  // A connect attempt that failed (not the drop of the old client at the start of a switch, nor
  // a notice that the link's thread handed over before it took up the connect asked for, such
  // as the loss of a renderer that ended while the GUI thread was busy): the request moves on,
  // or ends when nobody is left.
  if (FRendering && FSentToID == 0 && !FPending.FileName.empty() && !FMonitor->Connecting() &&
      !FMonitor->SwitchPending() && FMonitor->ClientID() == 0) {
    // A renderer that lives and is still registered but did not answer within the handshake's
    // time (a machine loaded past its cores) is asked once more for this request: the link
    // takes its late answer then.
    if (FAskedID != 0 && FAskedID != FAskedAgainID && FMonitor->Directory().ClientAlive(FAskedID)) {
      FAskedAgainID = FAskedID;
      FMonitor->SetCurrentClient(FAskedID);
      return;
    }
    MoveToNextClient(cfStartFailed0);
  }
}

void TRVLTavrelPovCommunicator::MoveToNextClient(TClientFlag refusal) {
  // The client skipped is the one the request went to first: the current index moves along
  // with the tries, and comparing with it would ask a client that refused once more.
  ++FNextClientIndex;
  if (FNextClientIndex == FFirstClientIndex)
    ++FNextClientIndex;
  if (FNextClientIndex < ClientCount()) {
    FSentToID = 0;
    FMonitor->OnConnect = [this](TIPCThread *sender, bool connecting) {
      Connect(sender, connecting);
    };
    if (AskForClient(FNextClientIndex)) {
      FCurrentClientIndex = FNextClientIndex;
      return;
    }
    // nobody is left
  }
  FCurrentClientIndex = 0;
  switch (refusal) {
  case cfDisabled:
    EndWithMessage("The Tavrel-POV Communication is Disabled.", "Extension Disabled", 0);
    break;
  case cfBusy:
    EndWithMessage("POV-Ray is Busy Rendering.", "POV-Ray is Busy", 3);
    break;
  default:
    EndWithMessage(NoConnectText, "Render Error", 1);
    break;
  }
}

void TRVLTavrelPovCommunicator::EndWithMessage(const char *text, const char *caption, int code) {
  const bool following = !FPending.FileName.empty();
  FRendering = false;
  FCancelledHere = false;
  FSentToID = 0;
  UpdatePixelTarget();
  if (FMonitor)
    FMonitor->OnConnect = nullptr;
  if (!following) {
    // An abandoned request ends without a word to anybody.
    Reset();
    return;
  }
  // A render that failed (code 1) shows the error icon; one the renderer refused (disabled,
  // busy) warns.
  ShowMessageBox(text, caption, code == 1 ? TRVLPromptIcon::Error : TRVLPromptIcon::Warning);
  TRenderRequestInfo::TFailedEvent failed = std::move(FOnFailed);
  Reset();
  if (failed)
    failed(this, code);
}

void TRVLTavrelPovCommunicator::DoOnSignal(TIPCThread *Sender, _TRVLEventData &Data) {
  (void)Sender;
  const std::uint8_t flag = Data.Flag;
  switch (flag) {
  case cfDisabled:
  case cfBusy:
  case cfStartFailed0:
  case cfStartFailed7:
  case cfStartFailed9:
    if (FCancelPending) {
      // The cancelled render never started; its end is this refusal.
      EndCancelWait();
      return;
    }
    if (!FRendering || FSentToID == 0)
      return;
    if (FPending.FileName.empty()) {
      FRendering = false;
      FSentToID = 0;
      UpdatePixelTarget();
      return;
    }
    if (flag == cfBusy && FStoppingID != 0 && FSentToID == FStoppingID) {
      // The renderer is still ending the render cancelled before: the wait for its end ran out
      // first (povray slow to stop on a loaded machine). Its busy answer is no refusal of this
      // request, which goes out again once the renderer is free; past the bound the renderer
      // is stuck, and the request ends saying so.
      if (std::chrono::steady_clock::now() < FStoppingUntil) {
        WaitForStoppingClient();
        return;
      }
      if (FLateEndFrom == FStoppingID) {
        FStoppingID = 0;
        EndWithMessage(StillStoppingText, "POV-Ray is Busy", 3);
        return;
      }
    }
    if (flag == cfDisabled || flag == cfBusy) {
      MoveToNextClient(static_cast<TClientFlag>(flag));
    } else {
      // The host's reason for refusing the start, when it gave one.
      const std::string reason = IPCReadText(Data.FileName, IPCMaxFileName);
      const std::string text = reason.empty() ? std::string(NotStartedText)
                                              : "POV-Ray Has Encountered an Error\n\n" + reason;
      EndWithMessage(text.c_str(), "Render Error", 1);
    }
    return;
  case cfStatus:
    if (FOnStatus && !FCancelPending)
      FOnStatus(this);
    return;
  case cfPixel:
  case cfRow:
  case cfBlock:
  case cfRectangle:
    if (FCancelPending) {
      // Pixels of the cancelled render: the next request's image must not get them.
      FMonitor->SignalClientConfirmation();
      return;
    }
    if (!FRendering)
      return;
    if (FBitmap != nullptr)
      CopyPixels(FBitmap, Data);
    if (FMonitor)
      FMonitor->SignalClientConfirmation();
    if (FOnPixels)
      FOnPixels(this);
    return;
  case cfFinished: {
    if (FCancelPending) {
      EndCancelWait();
      return;
    }
    const auto end = static_cast<TRVLRenderEnd>(Data.Status);
    if (FSendAgain) {
      // No request of ours is out: this is the end of the cancelled render, and the renderer
      // takes the request now.
      FLateEndFrom = 0;
      SendAgain();
      return;
    }
    if (FLateEndFrom != 0) {
      // The end of the render cancelled before: it came after the wait, and it is no end of
      // the request running now (which the client handles after it).
      const bool late = end == TRVLRenderEnd::Cancelled && FLateEndFrom == FMonitor->ClientID();
      FLateEndFrom = 0;
      if (late)
        return;
    }
    // Nothing runs: an end that nobody waits for (a repeated message) tells nothing.
    if (!FRendering || FSentToID == 0)
      return;
    FRendering = false;
    FSentToID = 0;
    UpdatePixelTarget();
    const bool cancelled = FCancelledHere;
    FCancelledHere = false;
    if (end == TRVLRenderEnd::Finished) {
      TRenderRequestInfo::TNotifyEvent finished = std::move(FOnFinished);
      Reset();
      if (finished)
        finished(this);
    } else if (end == TRVLRenderEnd::Failed) {
      // The renderer's own words, when its host passed them on, go below.
      const std::string reason = IPCReadText(Data.FileName, IPCMaxFileName);
      ShowMessageBox(reason.empty() ? std::string("POV-Ray Has Encountered an Error")
                                    : "POV-Ray Has Encountered an Error\n\n" + reason,
                     "Render Error", TRVLPromptIcon::Error);
      TRenderRequestInfo::TFailedEvent failed = std::move(FOnFailed);
      Reset();
      if (failed)
        failed(this, 1);
    } else if (end == TRVLRenderEnd::Cancelled) {
      if (!cancelled)
        ShowMessageBox("Render Canceled By User Outside Tavrel3D", "Render Canceled By User");
      TRenderRequestInfo::TFailedEvent failed = std::move(FOnFailed);
      Reset();
      if (failed)
        failed(this, 2);
    } else {
      Reset();
    }
    return;
  }
  default:
    return;
  }
}

bool TRVLTavrelPovCommunicator::TakePixels(TIPCThread *Sender, const _TRVLEventData &Data) {
  const std::uint8_t flag = Data.Flag;
  if (flag == cfStatus) {
    // A progress report: posted, so that a busy GUI thread never holds the link (and through
    // it the renderer, whose output is read on the thread that reports).
    std::lock_guard<std::mutex> lock(FPixelLock);
    const unsigned generation = FRequestGeneration.load();
    QueueCall(FContext.get(), [this, generation] {
      if (FOnStatus && !FCancelPending && generation == FRequestGeneration)
        FOnStatus(this);
    });
    return true;
  }
  if (flag != cfPixel && flag != cfRow && flag != cfBlock && flag != cfRectangle)
    return false;
  std::lock_guard<std::mutex> lock(FPixelLock);
  if (!FPixelConfirm)
    return true; // nothing runs: neither copied nor confirmed
  if (FPixelTarget != nullptr)
    CopyPixels(FPixelTarget, Data);
  static_cast<TIPCMonitor *>(Sender)->SignalClientConfirmation();
  if (!FPixelNotify)
    return true;
  const unsigned generation = FRequestGeneration.load();
  bool post = !FPixelsPosted.exchange(true);
  // One queued for an earlier request is dropped when it runs: this one needs its own.
  if (FPixelsPostedFor != generation) {
    FPixelsPostedFor = generation;
    post = true;
  }
  if (post)
    QueueCall(FContext.get(), [this, generation] {
      // Cleared first: pixels copied while the notification runs post the next one.
      FPixelsPosted = false;
      if (FRendering && !FCancelPending && generation == FRequestGeneration && FOnPixels)
        FOnPixels(this);
    });
  return true;
}

void TRVLTavrelPovCommunicator::UpdatePixelTarget() {
  std::lock_guard<std::mutex> lock(FPixelLock);
  const bool running = FRendering && !FCancelPending && FSentToID != 0;
  FPixelTarget = running ? FBitmap : nullptr;
  FPixelNotify = running;
  FPixelConfirm = FRendering || FCancelPending;
}

void TRVLTavrelPovCommunicator::CopyPixels(QImage *Bitmap, const _TRVLEventData &Data) {
  // Every field is read once: the peer may rewrite the record while it is copied. Blocks and
  // rectangles are cut to the part that lies in the image; a part outside paints nothing.
  const std::int64_t x = Data.X;
  const std::int64_t y = Data.Y;
  const std::int64_t width = Data.Width;
  const std::int64_t areaWidth = Data.AreaWidth;
  const std::int64_t areaHeight = Data.AreaHeight;
  const std::uint8_t flag = Data.Flag;
  const std::int64_t bitmapWidth = Bitmap->width();
  const std::int64_t bitmapHeight = Bitmap->height();
  const std::uint8_t *pixels = Data.Pixels;
  switch (flag) {
  case cfPixel:
    if (x >= 0 && x < bitmapWidth && y >= 0 && y < bitmapHeight)
      std::memcpy(Bitmap->scanLine(static_cast<int>(y)) + 3 * x, pixels, 3);
    break;
  case cfRow: {
    // A message carries at most 1024 pixels, whatever Width says.
    const std::int64_t n = std::min({width, bitmapWidth, std::int64_t(IPCMaxPixels)});
    if (y >= 0 && y < bitmapHeight && n > 0)
      std::memcpy(Bitmap->scanLine(static_cast<int>(y)), pixels, static_cast<std::size_t>(3 * n));
    break;
  }
  case cfBlock: {
    // A block must fit in one message; anything else is not a block of this link.
    if (areaWidth <= 0 || areaHeight <= 0 || areaWidth * areaHeight > IPCMaxPixels)
      break;
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min(x + areaWidth - 1, bitmapWidth - 1);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min(y + areaHeight - 1, bitmapHeight - 1);
    for (std::int64_t row = top; row <= bottom; ++row)
      for (std::int64_t column = left; column <= right; ++column)
        std::memcpy(Bitmap->scanLine(static_cast<int>(row)) + 3 * column,
                    pixels + 3 * ((row - y) * areaWidth + (column - x)), 3);
    break;
  }
  case cfRectangle: {
    if (areaWidth <= 0 || areaHeight <= 0)
      break;
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min(x + areaWidth - 1, bitmapWidth - 1);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min(y + areaHeight - 1, bitmapHeight - 1);
    for (std::int64_t row = top; row <= bottom; ++row)
      for (std::int64_t column = left; column <= right; ++column)
        std::memcpy(Bitmap->scanLine(static_cast<int>(row)) + 3 * column, pixels, 3);
    break;
  }
  default:
    break;
  }
}

bool TRVLTavrelPovCommunicator::RequestShowWindow() {
  if (!FMonitor || !FMonitor->ClientAlive())
    return false;
  // A message the renderer has not taken yet (a request, a cancel) would be lost under this
  // one; the window comes forward with that render anyway.
  if (!FMonitor->ClientMessagePending())
    FMonitor->SignalClient(cfShowWindow);
  return true;
}

void TRVLTavrelPovCommunicator::RequestCancelRendering() {
  if (!FRendering)
    return;
  if (FHeld) {
    // The held request was never sent: it ends here, the cancelled render is still awaited.
    FHeld = false;
    FRendering = false;
    FOnFinished = nullptr;
    FOnPixels = nullptr;
    FBitmap = nullptr;
    UpdatePixelTarget();
    TRenderRequestInfo::TFailedEvent failed = std::move(FOnFailed);
    FOnFailed = nullptr;
    if (failed)
      failed(this, 2);
    Reset();
    return;
  }
  const bool sent = FSentToID != 0;
  FCancelledID = FSentToID;
  FCancelledHere = true;
  FRendering = false;
  FOnFinished = nullptr;
  FOnPixels = nullptr;
  FBitmap = nullptr;
  // The cancelled render's pixels are still confirmed (so that it can end), never painted.
  FCancelPending = sent;
  UpdatePixelTarget();
  TRenderRequestInfo::TFailedEvent failed = std::move(FOnFailed);
  FOnFailed = nullptr;
  if (failed)
    failed(this, 2);
  if (FMonitor)
    FMonitor->SignalClient(cfCancel);
  Reset();
  FSentToID = 0;
  if (sent) {
    // The render reports its end later; until then a new request waits (at most a while).
    FCancelPending = true;
    const unsigned generation = ++FCancelGeneration;
    QTimer::singleShot(CancelWaitMs, FContext.get(), [this, generation] {
      if (!FCancelPending || generation != FCancelGeneration)
        return;
      // The end did not come in time; when it comes later it is dropped, not taken for the
      // end of another request.
      const int client = FCancelledID;
      FStoppingID = client;
      FStoppingUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(StoppingWaitMs);
      const bool unanswered =
          FMonitor && FMonitor->ClientID() == client && FMonitor->ClientMessagePending();
      if (FHeld && unanswered) {
        // The client has not even taken the cancel: a request written over it would be lost
        // with it, and the cancelled render would go on.
        FHeld = false;
        EndCancelWait();
        FLateEndFrom = client;
        EndWithMessage(NoAnswerText, "Render Error", 1);
        return;
      }
      EndCancelWait();
      FLateEndFrom = client;
    });
  }
}

void TRVLTavrelPovCommunicator::EndCancelWait() {
  FCancelPending = false;
  FCancelledHere = false;
  FCancelledID = 0;
  ++FCancelGeneration;
  UpdatePixelTarget();
  if (!FHeld)
    return;
  FHeld = false;
  SendToAClientLeft();
}

void TRVLTavrelPovCommunicator::WaitForStoppingClient() {
  FSentToID = 0;
  FSendAgain = true;
  UpdatePixelTarget();
  const unsigned generation = ++FSendAgainGeneration;
  QTimer::singleShot(StoppingRetryMs, FContext.get(), [this, generation] {
    if (FSendAgain && generation == FSendAgainGeneration)
      SendAgain();
  });
}

void TRVLTavrelPovCommunicator::SendAgain() {
  FSendAgain = false;
  ++FSendAgainGeneration;
  if (!FRendering || FSentToID != 0 || FPending.FileName.empty())
    return;
  SendToAClientLeft();
}

// The held request goes to a client still in the directory; with none left the render ends.
void TRVLTavrelPovCommunicator::SendToAClientLeft() {
  if (ClientCount() == 0) {
    EndWithMessage(NobodyLeftText, "Render Error", 1);
    return;
  }
  if (FCurrentClientIndex >= ClientCount())
    FCurrentClientIndex = 0;
  SendOrConnect();
}

void TRVLTavrelPovCommunicator::AbandonRenderJob() {
  if (!FRendering)
    return;
  if (FMonitor)
    FMonitor->OnConnect = nullptr;
  FOnFinished = nullptr;
  FOnFailed = nullptr;
  FOnPixels = nullptr;
  FOnStatus = nullptr;
  FBitmap = nullptr;
  FCancelledHere = false;
  FSendAgain = false;
  if (FHeld) {
    // Nothing was sent for it: it simply goes.
    FHeld = false;
    FRendering = false;
    FPending.FileName.clear();
    UpdatePixelTarget();
    return;
  }
  if (FMonitor)
    FMonitor->SignalClient(cfAbandon);
  FPending.FileName.clear();
  if (FSentToID == 0)
    FRendering = false; // still waiting for a connection: no render runs to be waited for
  UpdatePixelTarget();
}

void TRVLTavrelPovCommunicator::Reset() {
  if (FMonitor)
    FMonitor->OnConnect = nullptr;
  FOnFinished = nullptr;
  FOnFailed = nullptr;
  FOnPixels = nullptr;
  FOnStatus = nullptr;
  FRendering = false;
  FPending.FileName.clear();
  FHeld = false;
  FSendAgain = false;
  UpdatePixelTarget();
}

void TRVLTavrelPovCommunicator::CheckLostClient() {
  if (!FMonitor)
    return;
  if (FCancelPending && FMonitor->ClientID() == 0 && !FMonitor->Connecting()) {
    // The cancelled render's client is gone: its end will never come.
    EndCancelWait();
    return;
  }
  if (FLateEndFrom != 0 && FMonitor->ClientID() != FLateEndFrom)
    FLateEndFrom = 0;
  if (!FRendering || FSentToID == 0 || FMonitor->ClientID() == FSentToID) {
    // Damage found between requests waits for the next one, which tells it before it goes out:
    // a box that came up by itself would take the keys meant for the modeler, and the user's
    // F9 would only close it, rendering nothing.
    if (FRendering)
      TellDamage();
    return;
  }
  // The request is lost: one message says why, the damage when it was not told yet.
  EndWithMessage(TakeUntoldDamage() ? DamagedText : LostText, "Render Error", 1);
}

bool TRVLTavrelPovCommunicator::TakeUntoldDamage() {
  const unsigned count = IPCDamageCount();
  if (count != FDamageSeen) {
    FDamageSeen = count;
    FDamageFound = true;
  }
  if (!FDamageFound || FDamageTold)
    return false;
  FDamageTold = true;
  FDamageFound = false;
  return true;
}

void TRVLTavrelPovCommunicator::TellDamage() {
  if (TakeUntoldDamage())
    ShowMessageBox(DamagedText, "Render Error", TRVLPromptIcon::Warning);
}

void TRVLTavrelPovCommunicator::DoOnDirectoryUpdate(TIPCThread *Sender) {
  (void)Sender;
  // The renderer connected at the last update, when its process is gone now. Only the monitor
  // reads the directory's records (a file cut under the mapping is the monitor's to find): the
  // renderer that renders for this modeler is always the connected one.
  const Platform::PProcessMark connected =
      FMonitor ? FMonitor->ClientMark() : Platform::PProcessMark();
  // One that left still ending (killed, its threads and its povray not yet gone, or judged alive
  // an instant before its end), and one that ended before the update telling of its connection
  // came, is never told of by a later update: each is watched until it has ended, by its start
  // as it answered (a later process given its id is not it).
  const auto isClient = [](int Client) {
    return [Client](const Platform::PProcessMark &Mark) { return Mark.Pid == Client; };
  };
  const auto watch = [this, &isClient](const Platform::PProcessMark &Client) {
    if (Client.Pid != 0 &&
        std::none_of(FEndingClients.begin(), FEndingClients.end(), isClient(Client.Pid)))
      FEndingClients.push_back(Client);
  };
  if (FLiveClient.Pid != connected.Pid) {
    watch(FLiveClient);
    FLiveClient = connected.Pid != 0 && Platform::ProcessAlive(connected)
                      ? connected
                      : Platform::PProcessMark();
    if (FLiveClient.Pid != connected.Pid)
      watch(connected);
  }
  // Connected again, it is not ending.
  FEndingClients.erase(
      std::remove_if(FEndingClients.begin(), FEndingClients.end(), isClient(FLiveClient.Pid)),
      FEndingClients.end());
  std::vector<int> ended;
  TakeEndedClients(ended);
  CheckLostClient();
  TellEnded(ended);
  if (OnDirectoryUpdate)
    OnDirectoryUpdate(this);
}

void TRVLTavrelPovCommunicator::TakeEndedClients(std::vector<int> &Ended) {
  for (auto Client = FEndingClients.begin(); Client != FEndingClients.end();) {
    if (Platform::ProcessAllThreadsEnded(*Client)) {
      Ended.push_back(Client->Pid);
      Client = FEndingClients.erase(Client);
    } else {
      ++Client;
    }
  }
  if (FEndingClients.empty() || FEndWatchQueued)
    return;
  FEndWatchQueued = true;
  QTimer::singleShot(EndWatchMs, FContext.get(), [this] { WatchEndingClients(); });
}

void TRVLTavrelPovCommunicator::WatchEndingClients() {
  FEndWatchQueued = false;
  std::vector<int> ended;
  TakeEndedClients(ended);
  TellEnded(ended);
}

void TRVLTavrelPovCommunicator::TellEnded(const std::vector<int> &Ended) {
  for (const int Client : Ended)
    if (OnClientEnded)
      OnClientEnded(Client);
}

} // namespace RVL
