// A GUI extension for the host's tests: when the host reports the end of a render, it asks the
// host for its render variables, as an extension that starts the next render at once does, and
// notes the status and whether the host still said it was rendering.
#include "Tavrel3D_POVRay_Communicator/RVLPovGuiExtension.h"

#include <atomic>
#include <cstring>

namespace {

using namespace RVL;

InstanceData Instance{};
TPovRequestFunction Request = nullptr;
std::atomic<int> Ends{0};
std::atomic<int> LastStatus{-1};
std::atomic<int> RenderingAtEnd{-1};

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
  return 1;
}

// The ends heard so far, the last one's status and what the host said of its rendering then.
extern "C" __attribute__((visibility("default"))) void RVLEndProbeRead(int *ends, int *status,
                                                                      int *rendering) {
  *ends = Ends;
  *status = LastStatus;
  *rendering = RenderingAtEnd;
}
