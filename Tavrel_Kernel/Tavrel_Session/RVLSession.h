#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLViewPort.h"

#include <cstdint>
#include <string>

namespace RVL {

class PScene;

// The root of a scene file: the scene being edited and the four stored views of the modeller. Its
// chunk is the last top-level chunk of a file. The modeller keeps one session while a scene is
// open and replaces it with the scene.
class TAVREL3D_KERNEL_API PSession : public PPersistent {
public:
  static constexpr int ViewPortCount = 4;

  // Creates the scene through the registry's scene factory, which must be registered first (the
  // registry throws otherwise); a factory that makes no scene fails the check "FScene != NULL".
  PSession();
  // A session is never copied: both fail the check "false".
  PSession(const PSession &rhs);
  PSession &operator=(const PSession &rhs);
  ~PSession() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Writes the viewports when asked to, then the progress count that reading the scene will
  // report (also set as the count of the filer's reporter), then the scene.
  void Save(PFiler &filer) const override;
  // Reads the viewports when the file has them (and records whether it had), the progress count
  // into the filer's reporter, then the scene into the session's own scene.
  void Load(PFiler &filer) override;

  PScene *Scene() const { return FScene; }
  // Viewport 0 to 3, to read or change in place; any other index throws PException
  // "index out of bounds".
  PViewPort &ViewPort(int i);
  const PViewPort &ViewPort(int i) const;

  bool SaveViewPorts() const { return FSaveViewPorts; }
  void SetSaveViewPorts(bool rhs) { FSaveViewPorts = rhs; }
  // Whether the last Load found viewports in the file.
  bool LoadedViewPorts() const { return FLoadedViewPorts; }

private:
  PScene *FScene;
  PViewPort FViewPorts[ViewPortCount];
  bool FSaveViewPorts;
  bool FLoadedViewPorts;
};

// The running system's name and code as the Windows version table gives them ("Windows XP" and
// 104, …); false when the system cannot tell. Callers use the code to find the fonts key.
TAVREL3D_KERNEL_API bool GetWindowsVersion(std::string &name, int &code);
// Whether the code of GetWindowsVersion names a system of the NT family (100 < code < 200).
TAVREL3D_KERNEL_API bool IsWindowsNT(int code);

} // namespace RVL
