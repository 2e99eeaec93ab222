#pragma once

#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLPovGuiExtension.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace RVL {

// The GUI extension's end of the render link inside the renderer host. It registers the host
// process as a client of the link, turns the modeler's render requests into the host's requests
// (read the render variables, set the command line and the source file, start, put the old
// variables back) and forwards what the host reports while it renders: preview pixels, rows and
// blocks (each confirmed by the modeler), status messages and the end of the render.
//
// It lives on the host's GUI thread: requests arrive on the link's client thread and are handed
// to the GUI thread by a blocking queued call, so the host's requests are always made there. The
// display entries run on whatever thread the host calls them from.
class TRVLPovTavrelCommunicator : public QObject {
public:
  // Joins the link; the link's exceptions pass to the caller.
  explicit TRVLPovTavrelCommunicator(InstanceData *AInstance, QObject *parent = nullptr);
  ~TRVLPovTavrelCommunicator() override;

  // Handler of the client's OnSignal, on the client thread.
  void OnMonitorSignal(TIPCThread *Sender, _TRVLEventData &Data);
  // Run on the GUI thread.
  void StartRequestedRender();
  void CancelRequestedRender();

  void SendRenderFinished(TRVLRenderEnd end);
  void SendStatusMessage();
  void SendStartResult(std::int8_t result);
  void SendPixelOrRow(int x, int y);
  void SendBlock(int x, int y, int width, int height);
  void SendFilledRect(int x, int y, int width, int height);

  bool IsMonitorRunning() const;

  // The host's callbacks.
  int ExtensionEvent(int code, int parameter);
  void ExtensionDisplayPixel(int x, int y, int red, int green, int blue);
  void ExtensionDisplayBlock(int x1, int y1, int x2, int y2, const std::uint8_t *pixels);
  void ExtensionDisplayRect(int x1, int y1, int x2, int y2, int red, int green, int blue);

  bool Rendering() const { return FRendering; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

private:
  // Runs the call on the GUI thread and waits for it; gives up (without running it) when the
  // bridge or its client is being shut down before the GUI thread took the call.
  void RunOnGuiThread(const std::function<void()> &call);
  // Sends FEventData as the kind; the caller holds FEventLock.
  void Signal(TClientFlag kind, bool wait);
  bool PixelsWanted() const;
  // The host's reason for the last failed or refused render, cut to the record's name field;
  // empty when it gave none.
  std::string HostErrorText() const;

  InstanceData *FInstance = nullptr;
  std::unique_ptr<TIPCClient> FClient;
  // The same client for its own thread, which must not read FClient while the destructor resets
  // it; the client lives until its thread has ended.
  TIPCClient *FLink = nullptr;
  HostRenderVars FSavedVars{};
  HostRenderVars FWorkVars{};
  std::atomic<int> FWidth{0};
  std::atomic<int> FHeight{0};
  char FCommandLine[PovCommandLineSize] = {};
  char FFileName[IPCMaxFileName] = {};
  // The outgoing record, its pixels with it, is written by several threads: under the lock. The
  // pixels are composed here (a row of the old interface over many calls) and go into the
  // channel with the message.
  std::recursive_mutex FEventLock;
  _TRVLEventData FEventData{};
  std::atomic<bool> FRendering{false};
  std::atomic<bool> FPreview{false};
  std::atomic<bool> FCancelled{false};
  std::int8_t FStartResult = 0;
  std::atomic<bool> FClosing{false};
};

} // namespace RVL
