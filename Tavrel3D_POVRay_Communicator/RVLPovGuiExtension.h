#pragma once

// POV-Ray's GUI-extension interface as the extension and the renderer host both see it: the
// pointer block, the init structure, the host record, the extension's instance data and the
// render variables. Words that carry a pointer are pointer-sized; everything keeps its order, so
// an offset in words is the same on both sides. Each side checks a size it is given against the
// sizeof of these structures.

#include <cstddef>
#include <cstdint>

namespace RVL {

class TRVLPovTavrelCommunicator;
struct InstanceData;
struct TPovHostRecord;
struct TPovInitStruct;
struct TPovPointerBlock;

// The bytes "!CJC" that a filled pointer block begins with.
constexpr std::uintptr_t PovPointerBlockSignature = 0x434A4321;

// Request codes of the host's request function; its result is in the low byte, 1 is success.
enum TPovRequestCode {
  prGetRenderVars = 1,
  prSetRenderVars = 2,
  prStartRendering = 3,
  prStopRendering = 4,
  // Why the last render failed, as the renderer said it, or why the last start of one was
  // refused: data points to PovRenderErrorSize bytes that receive a zero-terminated text (empty
  // when there is nothing to say). Made from the thread that reported the end, or after a
  // refused start; a host that does not know the code answers 0.
  prGetRenderError = 5,
  // Brings the host's window to the front (a minimised one is restored), as when a render
  // starts; data is unused. A host that does not know the code answers 0.
  prShowWindow = 6
};

constexpr int PovRenderErrorSize = 1024;

// Event codes the host reports to ExtensionEvent.
enum TPovEventCode { peRenderEnded = 2, peStatusMessage = 4 };

extern "C" {
using TPovRequestFunction = int (*)(int code, void *data);
using TPovGetPointers = int (*)(int size, TPovPointerBlock *block);
using TPovExtensionInit = int (*)(InstanceData *instance, int size, TPovInitStruct *init);
using TPovExtensionDestroy = void (*)(TPovHostRecord *record);
using TPovExtensionMenuSelect = int (*)(TPovHostRecord *record, int index);
using TPovExtensionMenuTip = const char *(*)(TPovHostRecord *record, int index);
using TPovExtensionCleanup = void (*)(TPovHostRecord *record);
using TPovExtensionEvent = int (*)(TPovHostRecord *record, int code, int parameter);
using TPovExtensionDisplayPixel = void (*)(TPovHostRecord *record, int x, int y, int red, int green,
                                           int blue, int fourth);
using TPovExtensionDisplayRect = void (*)(TPovHostRecord *record, int x1, int y1, int x2, int y2,
                                          int red, int green, int blue, int fourth);
// Pixels: four bytes each (red, green, blue, ignored), row after row.
using TPovExtensionDisplayBlock = void (*)(TPovHostRecord *record, int x1, int y1, int x2, int y2,
                                           const std::uint8_t *pixels);
// The extension's message boxes (owner: a QWidget or null); tests install one that records.
using TPovExtensionMessageBox = int (*)(void *owner, const char *text, const char *caption);
using TPovSetExtensionMessageBox = TPovExtensionMessageBox (*)(TPovExtensionMessageBox box);
}

// Filled by the extension's PovGuiExtensionGetPointers; 144 words.
struct TPovPointerBlock {
  std::uintptr_t Signature;                        // word 0
  InstanceData *Instance;                          // word 1
  TPovExtensionInit ExtensionInit;                 // word 2
  TPovExtensionDestroy ExtensionDestroy;           // word 3
  TPovExtensionMenuSelect ExtensionMenuSelect;     // word 4
  TPovExtensionMenuTip ExtensionMenuTip;           // word 5
  TPovExtensionEvent ExtensionEvent;               // word 6
  TPovExtensionDisplayPixel ExtensionDisplayPixel; // word 7
  TPovExtensionDisplayRect ExtensionDisplayRect;   // word 8
  void *Reserved9[3];
  TPovExtensionCleanup ExtensionCleanup; // word 12
  void *Reserved13[4];
  TPovExtensionDisplayBlock ExtensionDisplayBlock; // word 17
  void *Reserved18[126];
};
static_assert(sizeof(TPovPointerBlock) == 144 * sizeof(void *), "pointer block layout");
static_assert(offsetof(TPovPointerBlock, ExtensionCleanup) == 12 * sizeof(void *), "layout");
static_assert(offsetof(TPovPointerBlock, ExtensionDisplayBlock) == 17 * sizeof(void *), "layout");

constexpr int PovCertificationSize = 1024;

// Handed to ExtensionInit; twelve words and the certification buffer.
struct TPovInitStruct {
  std::uintptr_t Reserved0[2];
  std::intptr_t Version;                    // word 2, in: the host's interface version
  std::intptr_t FirstMenuId;                // word 3, in: the first of the two menu ids
  std::intptr_t Kept;                       // word 4, in: kept, never used
  void *MainWindow;                         // word 5, in: the host's main window (a QWidget)
  TPovRequestFunction Request;              // word 6, in
  const char *Name;                         // word 7, out
  const char *Author;                       // word 8, out
  const char *Contact;                      // word 9, out
  void *Menu;                               // word 10, out: the extension's popup menu (a QMenu)
  std::intptr_t ImplementedVersion;         // word 11, out: 101 or 102
  char Certification[PovCertificationSize]; // out
};
static_assert(offsetof(TPovInitStruct, Certification) == 12 * sizeof(void *), "init layout");

// The host's own record of one extension, handed to every callback but ExtensionInit.
struct TPovHostRecord {
  InstanceData *Instance;    // word 0
  void *Menu;                // word 1: the extension's menu (a QMenu)
  std::intptr_t FirstMenuId; // word 2
};

// The extension's instance: six words, zero-filled when made.
struct InstanceData {
  std::intptr_t Enabled;
  std::intptr_t Kept;
  void *MainWindow;
  std::intptr_t Version;
  TPovRequestFunction Request;
  TRVLPovTavrelCommunicator *Communicator;
};
static_assert(sizeof(InstanceData) == 6 * sizeof(void *), "instance layout");

constexpr int PovCommandLineSize = 780;
constexpr std::int32_t HostRenderVarsSize = 37712;

// The render variables of requests 1 and 2, byte for byte.
struct HostRenderVars {
  std::int32_t Size;
  char CommandLine[PovCommandLineSize];
  char SourceFileName[4240 - 784];
  std::int32_t Rendering; // non-zero while the host renders
  // Non-zero: the next render leaves the host's window where it is, at its start and its end
  // (a preview, whose pixels the requester shows itself); zero: the window comes to the front.
  std::int32_t StayBehind;
  std::uint8_t Reserved4248[4292 - 4248];
  std::int32_t ExtensionsMayRender; // must be non-zero for an extension to start a render
  std::uint8_t Reserved4296[HostRenderVarsSize - 4296];
};
static_assert(sizeof(HostRenderVars) == 37712, "render variables layout");
static_assert(offsetof(HostRenderVars, CommandLine) == 4, "render variables layout");
static_assert(offsetof(HostRenderVars, SourceFileName) == 784, "render variables layout");
static_assert(offsetof(HostRenderVars, Rendering) == 4240, "render variables layout");
static_assert(offsetof(HostRenderVars, StayBehind) == 4244, "render variables layout");
static_assert(offsetof(HostRenderVars, ExtensionsMayRender) == 4292, "render variables layout");

} // namespace RVL
