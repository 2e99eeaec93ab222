/*
 * Turns signals from the link into requests to the host, and the host's callbacks into outgoing
 * messages. A render signal leaves size, command line and file name in members, then
 * RunOnGuiThread runs StartRequestedRender, which leaves the host's answer in FStartResult; a
 * refusal is sent back. Callbacks take the other way: they fill FEventData under FEventLock, and a
 * Send method passes it to Signal. FRendering, set just before the host is asked to start, gates
 * the callbacks, so renders begun in the host itself are not reported.
 */
#include "Tavrel3D_POVRay_Communicator/RVLPOVTavrelCommunicator.h"

#include "Tavrel3D_Shared/RVLThreadCalls.h"

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

// Copies a text of unknown end from a field of `size` bytes into `target` of `targetSize`
// bytes: never reads past the field, never writes past the target, always ends with a zero.
void CopyBounded(char *target, std::size_t targetSize, const char *source, std::size_t size) {
  if (targetSize == 0)
    return;
  std::size_t length = 0;
  // One byte is kept for the closing zero: with a target of 4 and the text "abcdef", length stops
  // at 3.
  while (length < size && length + 1 < targetSize && source[length] != '\0')
    ++length;
  std::memcpy(target, source, length);
  // Clears the whole rest, so nothing of a longer earlier text remains behind the new one.
  std::memset(target + length, 0, targetSize - length);
}

// The hand-over of one call to the GUI thread.
struct THandOver {
  // Guards the three flags. Taken and Dropped exclude each other: each is set under this lock
  // after a look at the other, so a call is either run or given up, never both.
  std::mutex Mutex;
  std::condition_variable Done;
  bool Taken = false;
  bool Finished = false;
  bool Dropped = false;
};

} // namespace

TRVLPovTavrelCommunicator::TRVLPovTavrelCommunicator(InstanceData *AInstance, QObject *parent)
    : QObject(parent) {
  if (AInstance == nullptr)
    throw std::logic_error("Precondition Check Failed: AInstance != NULL in "
                           "RVLPOVTavrelCommunicator");
  setObjectName("RVLPovTavrelCommunicator");
  FInstance = AInstance;
  FSavedVars.Size = HostRenderVarsSize;
  FWorkVars.Size = HostRenderVarsSize;
  const int pid = static_cast<int>(getpid());
  FClient = std::make_unique<TIPCClient>(pid, "POVTavrelCommunication " + std::to_string(pid));
  FLink = FClient.get();
  // Handler and FLink are set before Activate, because a signal may come in from then on and
  // RunOnGuiThread reads FLink.
  FClient->OnSignal = [this](TIPCThread *sender, _TRVLEventData &data) {
    OnMonitorSignal(sender, data);
  };
  FClient->Activate();
}

TRVLPovTavrelCommunicator::~TRVLPovTavrelCommunicator() {
  // The client thread may be inside OnMonitorSignal: the flag ends its wait for the GUI thread
  // (which is here), and the handler stays set until the thread has ended.
  FClosing = true;
  FClient.reset();
}

void TRVLPovTavrelCommunicator::RunOnGuiThread(const std::function<void()> &call) {
  // A caller already on the GUI thread would wait for a call that only it could run, so the call
  // is made directly.
  if (QThread::currentThread() == thread()) {
    call();
    return;
  }
  // Shared ownership: after a drop the waiter returns, while the queued call may still come up
  // later and must find the flags.
  auto handOver = std::make_shared<THandOver>();
  QueueCall(this, [handOver, call] {
    {
      std::lock_guard<std::mutex> lock(handOver->Mutex);
      if (handOver->Dropped)
        return;
      handOver->Taken = true;
    }
    // Run without the lock, so that the waiter can wake meanwhile and see that the call was taken.
    call();
    std::lock_guard<std::mutex> lock(handOver->Mutex);
    handOver->Finished = true;
    handOver->Done.notify_all();
  });
  std::unique_lock<std::mutex> lock(handOver->Mutex);
  while (!handOver->Finished) {
    // Closing does not notify Done, so the wait ends every 20 ms to look at the flags.
    handOver->Done.wait_for(lock, std::chrono::milliseconds(20));
    // Once taken, the call must be waited for even while closing: it may hold references to the
    // caller's locals, such as ran in OnMonitorSignal.
    if (!handOver->Taken && (FClosing || FLink->Stopping())) {
      handOver->Dropped = true;
      return;
    }
  }
}

void TRVLPovTavrelCommunicator::OnMonitorSignal(TIPCThread *Sender, _TRVLEventData &Data) {
  (void)Sender;
  if (FClosing)
    return;
  const std::uint8_t kind = Data.Flag;
  if (kind == cfRender || kind == cfRenderPreview) {
    int width = Data.Width;
    const int height = Data.Height;
    if (kind == cfRenderPreview) {
      FPreview = true;
      // Holds a preview's width between 8 and IPCMaxPixels, since a row is composed in Pixels at 3
      // * x; a width of 3 becomes 8.
      width = width < 8 ? 8 : (width > IPCMaxPixels ? IPCMaxPixels : width);
    } else {
      FPreview = false;
      width = width < 1 ? 1 : width;
    }
    FWidth = width;
    FHeight = height;
    {
      std::lock_guard<std::recursive_mutex> lock(FEventLock);
      FEventData.Width = width;
      FEventData.Height = height;
    }
    FCancelled = false;
    // 320 by 200 gives "+W320 +H200 +D".
    std::snprintf(FCommandLine, sizeof(FCommandLine), "+W%d +H%d +D", width, height);
    // The request comes from memory any process of the user may write: its name need not end.
    CopyBounded(FFileName, sizeof(FFileName), Data.FileName, sizeof(Data.FileName));
    FStartResult = 0;
    bool ran = false;
    RunOnGuiThread([this, &ran] {
      StartRequestedRender();
      ran = true;
    });
    // ran stays false when the call was dropped at shutdown; then no answer is sent. A successful
    // start (1) is not answered here either.
    if (ran && FStartResult != 1)
      SendStartResult(FStartResult);
  } else if (kind == cfCancel) {
    // Set before the hand-over, so PixelsWanted refuses further pixels at once and not only when
    // the GUI thread gets to the call.
    FCancelled = true;
    RunOnGuiThread([this] { CancelRequestedRender(); });
  } else if (kind == cfShowWindow) {
    RunOnGuiThread([this] {
      if (FInstance->Request != nullptr)
        FInstance->Request(prShowWindow, nullptr);
    });
  }
}

void TRVLPovTavrelCommunicator::StartRequestedRender() {
  const auto request = [this](int code, void *data) -> std::int8_t {
    // A host without a request function counts as answer 0, which SendStartResult reports as
    // cfDisabled.
    if (FInstance->Request == nullptr)
      return 0;
    return static_cast<std::int8_t>(FInstance->Request(code, data) & 0xFF);
  };
  const auto fail = [this](std::int8_t result) {
    FStartResult = result;
    FRendering = false;
    FPreview = false;
  };
  std::int8_t answer = request(prGetRenderVars, &FWorkVars);
  if (answer != 1)
    return fail(answer);
  // The host is already rendering; 3 becomes cfBusy.
  if (FWorkVars.Rendering != 0)
    return fail(3);
  if (FInstance->Enabled == 0 || FWorkVars.ExtensionsMayRender == 0)
    return fail(0);
  // Copied before the link's own values go in, so that the last request can put back what the host
  // had.
  FSavedVars = FWorkVars;
  CopyBounded(FWorkVars.CommandLine, sizeof(FWorkVars.CommandLine), FCommandLine,
              sizeof(FCommandLine));
  CopyBounded(FWorkVars.SourceFileName, sizeof(FWorkVars.SourceFileName), FFileName,
              sizeof(FFileName));
  // The modeler shows a preview's pixels itself, in the window the user works in: the host's
  // window must not come over it.
  FWorkVars.StayBehind = FPreview ? 1 : 0;
  // The host had this structure to write in, so the size is set anew before it goes back; the same
  // holds for FSavedVars below, which is a copy of it.
  FWorkVars.Size = HostRenderVarsSize;
  answer = request(prSetRenderVars, &FWorkVars);
  if (answer != 1)
    return fail(answer);
  // Set before the start: the host may report the end of a short render at once.
  FRendering = true;
  answer = request(prStartRendering, nullptr);
  FStartResult = answer;
  if (answer != 1) {
    FRendering = false;
    FPreview = false;
  }
  FSavedVars.Size = HostRenderVarsSize;
  request(prSetRenderVars, &FSavedVars);
}

void TRVLPovTavrelCommunicator::CancelRequestedRender() {
  // Stops only a render that was started over the link; one the user began in the host goes on.
  if (FRendering && FInstance->Request != nullptr)
    FInstance->Request(prStopRendering, nullptr);
  FCancelled = true;
}

void TRVLPovTavrelCommunicator::Signal(TClientFlag kind, bool wait) {
  FEventData.Flag = kind;
  if (FClient != nullptr)
    FClient->SignalMonitor(FEventData, wait);
}

std::string TRVLPovTavrelCommunicator::HostErrorText() const {
  // Hosts that do not know the request answer 0 and the reason stays empty.
  if (FInstance->Request == nullptr)
    return std::string();
  std::vector<char> text(PovRenderErrorSize, '\0');
  if ((FInstance->Request(prGetRenderError, text.data()) & 0xFF) != 1)
    return std::string();
  // The host may have filled the buffer to its last byte; this ends the text in any case.
  text.back() = '\0';
  return IPCCutText(text.data(), IPCMaxFileName - 1);
}

void TRVLPovTavrelCommunicator::SendRenderFinished(TRVLRenderEnd end) {
  // Cleared before the message goes out, so later display calls and cancels for this render do
  // nothing.
  FRendering = false;
  FPreview = false;
  // A failure goes with the renderer's own words, in the record's name field, for the user.
  const std::string reason = end == TRVLRenderEnd::Failed ? HostErrorText() : std::string();
  // Taken only after HostErrorText, so the host is not called with the lock held.
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  // The copy below brings no closing zero; it comes from this clearing, which also removes an
  // earlier reason.
  std::memset(FEventData.FileName, 0, sizeof(FEventData.FileName));
  std::memcpy(FEventData.FileName, reason.data(), reason.size());
  FEventData.Status = static_cast<std::int32_t>(end);
  Signal(cfFinished, false);
}

void TRVLPovTavrelCommunicator::SendStatusMessage() {
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  Signal(cfStatus, false);
}

void TRVLPovTavrelCommunicator::SendStartResult(std::int8_t result) {
  // Stays for answers not named below, such as 2.
  TClientFlag kind = cfStartFailed0;
  if (result == 0)
    kind = cfDisabled;
  else if (result == 3)
    kind = cfBusy;
  else if (result == 4)
    kind = cfStartFailed7;
  // The host's reason for a start it refused goes in the record's name field, as a failed
  // render's does.
  const std::string reason = result == 4 ? HostErrorText() : std::string();
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  std::memset(FEventData.FileName, 0, sizeof(FEventData.FileName));
  std::memcpy(FEventData.FileName, reason.data(), reason.size());
  Signal(kind, false);
}

void TRVLPovTavrelCommunicator::SendPixelOrRow(int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  FEventData.X = x;
  FEventData.Y = y;
  // From version 102 on each pixel is a message of its own, before that a whole row. The lock is
  // held through the wait, so no other thread changes Pixels or the coordinates meanwhile.
  Signal(FInstance->Version >= 102 ? cfPixel : cfRow, true);
}

void TRVLPovTavrelCommunicator::SendBlock(int x, int y, int width, int height) {
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  FEventData.X = x;
  FEventData.Y = y;
  FEventData.AreaWidth = width;
  FEventData.AreaHeight = height;
  Signal(cfBlock, true);
}

void TRVLPovTavrelCommunicator::SendFilledRect(int x, int y, int width, int height) {
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  FEventData.X = x;
  FEventData.Y = y;
  FEventData.AreaWidth = width;
  FEventData.AreaHeight = height;
  Signal(cfRectangle, true);
}

bool TRVLPovTavrelCommunicator::IsMonitorRunning() const {
  return FClient != nullptr && FClient->GetMonitorRunning();
}

int TRVLPovTavrelCommunicator::ExtensionEvent(int code, int parameter) {
  // The result tells whether the event was forwarded: 1 for the two known codes during a link
  // render, else 0.
  if (!FRendering)
    return 0;
  if (code == peRenderEnded) {
    // The host's value goes on as it came: the link's record carries it to the modeler.
    SendRenderFinished(static_cast<TRVLRenderEnd>(parameter));
    return 1;
  }
  if (code == peStatusMessage) {
    SendStatusMessage();
    return 1;
  }
  return 0;
}

bool TRVLPovTavrelCommunicator::PixelsWanted() const {
  // A full render sends no pixels, only its status messages and its end.
  return FRendering && FPreview && !FCancelled;
}

void TRVLPovTavrelCommunicator::ExtensionDisplayPixel(int x, int y, int red, int green, int blue) {
  if (!PixelsWanted())
    return;
  const int width = FWidth;
  // x picks the place in Pixels, so a column outside the picture must not get through.
  if (x < 0 || x >= width)
    return;
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  std::uint8_t *pixels = FEventData.Pixels;
  // Column 5 goes to byte 15 of a composed row, but to byte 0 when sent alone.
  const int at = FInstance->Version >= 102 ? 0 : 3 * x;
  pixels[at] = static_cast<std::uint8_t>(blue);
  pixels[at + 1] = static_cast<std::uint8_t>(green);
  pixels[at + 2] = static_cast<std::uint8_t>(red);
  // The call for the last column sends the row, so it must come after the row's other pixels.
  if (FInstance->Version >= 102 || x == width - 1)
    SendPixelOrRow(x, y);
}

void TRVLPovTavrelCommunicator::ExtensionDisplayBlock(int x1, int y1, int x2, int y2,
                                                      const std::uint8_t *pixels) {
  if (FInstance->Version < 102 || !PixelsWanted() || pixels == nullptr)
    return;
  const int width = FWidth, height = FHeight;
  if (x1 < 0 || x1 >= width || y1 < 0 || y1 >= height)
    return;
  // The host's rows are as wide as the block it gave, also where the picture cuts it.
  const int stride = x2 - x1 + 1;
  // Corners are inclusive. With a width of 320, a block from 310 to 329 has a stride of 20 and is
  // cut to 319, which leaves 10 columns.
  if (x2 >= width)
    x2 = width - 1;
  if (y2 >= height)
    y2 = height - 1;
  if (x2 < x1 || y2 < y1)
    return;
  const int columns = x2 - x1 + 1;
  const long count = static_cast<long>(columns) * (y2 - y1 + 1);
  // Bounds the loop that fills Pixels; a larger block is left out as a whole.
  if (count > IPCMaxPixels)
    return;
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  std::uint8_t *target = FEventData.Pixels;
  for (long i = 0; i < count; ++i) {
    // With 10 columns and a stride of 20, i = 23 is row 2, column 3: source pixel 43, at byte 172.
    const std::uint8_t *pixel = pixels + 4 * ((i / columns) * stride + i % columns);
    // The record takes blue, green, red, the reverse of the host's order; the fourth byte is
    // dropped.
    target[3 * i] = pixel[2];
    target[3 * i + 1] = pixel[1];
    target[3 * i + 2] = pixel[0];
  }
  SendBlock(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void TRVLPovTavrelCommunicator::ExtensionDisplayRect(int x1, int y1, int x2, int y2, int red,
                                                     int green, int blue) {
  if (FInstance->Version < 102 || !PixelsWanted())
    return;
  const int width = FWidth, height = FHeight;
  if (x1 < 0 || x1 >= width || y1 < 0 || y1 >= height)
    return;
  if (x2 >= width)
    x2 = width - 1;
  if (y2 >= height)
    y2 = height - 1;
  if (x2 < x1 || y2 < y1)
    return;
  std::lock_guard<std::recursive_mutex> lock(FEventLock);
  std::uint8_t *target = FEventData.Pixels;
  // One colour stands for the whole area, so only the first three bytes of Pixels are set.
  target[0] = static_cast<std::uint8_t>(blue);
  target[1] = static_cast<std::uint8_t>(green);
  target[2] = static_cast<std::uint8_t>(red);
  // Inclusive corners become sizes: columns 0 to 7 are sent as a width of 8.
  SendFilledRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

} // namespace RVL
