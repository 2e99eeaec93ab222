// A GUI extension for the host's tests: when the host reports the end of a render, it asks the
// host for its render variables, as an extension that starts the next render at once does, and
// notes the status and whether the host still said it was rendering. It also keeps the blocks of
// pixels the host delivers (blocks and filled rectangles), in a picture of its own, and how many
// came before the end.
#include "Tavrel3D_POVRay_Communicator/RVLPovGuiExtension.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

using namespace RVL;

InstanceData Instance{};
TPovRequestFunction Request = nullptr;
std::atomic<int> Ends{0};
std::atomic<int> LastStatus{-1};
std::atomic<int> RenderingAtEnd{-1};
std::atomic<int> Blocks{0};
std::atomic<int> BlocksAtEnd{-1};
// The pixels delivered, red, green and blue, in a picture as wide as the widest block reached.
constexpr int CanvasSize = 512;
std::mutex CanvasLock;
std::vector<std::uint8_t> Canvas(3 * CanvasSize * CanvasSize);

void DisplayBlock(TPovHostRecord *, int x1, int y1, int x2, int y2, const std::uint8_t *pixels) {
  std::lock_guard<std::mutex> lock(CanvasLock);
  const int width = x2 - x1 + 1;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (x >= 0 && y >= 0 && x < CanvasSize && y < CanvasSize)
        std::memcpy(&Canvas[3 * (y * CanvasSize + x)], pixels + 4 * ((y - y1) * width + x - x1), 3);
  ++Blocks;
}

void DisplayRect(TPovHostRecord *, int x1, int y1, int x2, int y2, int red, int green, int blue,
                 int) {
  std::lock_guard<std::mutex> lock(CanvasLock);
  const std::uint8_t colour[3] = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                  static_cast<std::uint8_t>(blue)};
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (x >= 0 && y >= 0 && x < CanvasSize && y < CanvasSize)
        std::memcpy(&Canvas[3 * (y * CanvasSize + x)], colour, 3);
  ++Blocks;
}

int Init(InstanceData *instance, int size, TPovInitStruct *init) {
  if (instance != &Instance || size != static_cast<int>(sizeof(TPovInitStruct)))
    return 0;
  Request = init->Request;
  init->Name = "End probe";
  init->Author = "Tavrel3D tests";
  init->Contact = "";
  init->ImplementedVersion = 102;
  return 1;
}

int Event(TPovHostRecord *, int code, int parameter) {
  if (code != peRenderEnded || Request == nullptr)
    return 0;
  static HostRenderVars vars;
  std::memset(&vars, 0, sizeof(vars));
  vars.Size = HostRenderVarsSize;
  RenderingAtEnd = Request(prGetRenderVars, &vars) == 1 ? vars.Rendering : -2;
  LastStatus = parameter;
  BlocksAtEnd = Blocks.load();
  ++Ends;
  return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
PovGuiExtensionGetPointers(int size, TPovPointerBlock *block) {
  if (size != static_cast<int>(sizeof(TPovPointerBlock)) || block == nullptr)
    return 0;
  std::memset(block, 0, sizeof(*block));
  block->Signature = PovPointerBlockSignature;
  block->Instance = &Instance;
  block->ExtensionInit = Init;
  block->ExtensionEvent = Event;
  block->ExtensionDisplayBlock = DisplayBlock;
  block->ExtensionDisplayRect = DisplayRect;
  return 1;
}

// The ends heard so far, the last one's status and what the host said of its rendering then.
extern "C" __attribute__((visibility("default"))) void RVLEndProbeRead(int *ends, int *status,
                                                                       int *rendering) {
  *ends = Ends;
  *status = LastStatus;
  *rendering = RenderingAtEnd;
}

// The blocks delivered so far and up to the last end (-1 before one), and the delivered pixel
// at (x, y) as red, green and blue.
extern "C" __attribute__((visibility("default"))) void
RVLEndProbeBlocks(int *blocks, int *blocksAtEnd, int x, int y, int *rgb) {
  *blocks = Blocks;
  *blocksAtEnd = BlocksAtEnd;
  std::lock_guard<std::mutex> lock(CanvasLock);
  for (int i = 0; i < 3; ++i)
    rgb[i] = x >= 0 && y >= 0 && x < CanvasSize && y < CanvasSize
                 ? Canvas[3 * (y * CanvasSize + x) + i]
                 : -1;
}
