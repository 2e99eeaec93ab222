#include "Tavrel_Kernel/Tavrel_Session/RVLSession.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLSceneFactory.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdint>
#include <future>
#include <system_error>

namespace RVL {

PSession::PSession()
    : FScene(PFactories::Factories().SceneFactory()->Create()), FSaveViewPorts(true),
      FLoadedViewPorts(false) {
  RVL_CHECK_TEXT(FScene != nullptr, "FScene != NULL");
}

PSession::PSession(const PSession &rhs)
    : PPersistent(rhs), FScene(nullptr), FSaveViewPorts(false), FLoadedViewPorts(false) {
  RVL_UNREACHABLE();
}

PSession &PSession::operator=(const PSession &) {
  RVL_UNREACHABLE();
  return *this;
}

PSession::~PSession() noexcept(false) { delete FScene; }

std::uint32_t PSession::Identifier() const { return idSession; }

PViewPort &PSession::ViewPort(int i) {
  if (i < 0 || i >= ViewPortCount)
    RVL_THROW("index out of bounds");
  return FViewPorts[i];
}

const PViewPort &PSession::ViewPort(int i) const {
  if (i < 0 || i >= ViewPortCount)
    RVL_THROW("index out of bounds");
  return FViewPorts[i];
}

void PSession::Save(PFiler &filer) const {
  if (FSaveViewPorts)
    for (const PViewPort &viewPort : FViewPorts)
      filer << viewPort;
  // Every model and every optical advances the reporter by one as it is written.
  const auto Count = [this] {
    return FScene->DescendantCount() + FScene->Attributes.DescendantCount();
  };
  // Counting walks every model and optical of the scene, a sixth of a large save. Where the
  // count can be written in its place afterwards, it is taken on a second thread while the scene
  // is written; both only read the scene. Whoever follows the progress gets the count when it
  // first asks for it, by then almost always taken.
  std::shared_future<int> Counted;
  if (filer.CanPatchWritten()) {
    try {
      Counted = std::async(std::launch::async, Count).share();
    } catch (const std::system_error &) {
      // No thread to be had: counted here.
    }
  }
  if (!Counted.valid()) {
    const int count = Count();
    filer.Reporter().SetCount(count);
    filer << count;
    filer << *FScene;
    return;
  }
  filer.Reporter().SetCountWhenTaken(Counted);
  const std::uint64_t CountAt = filer.OutputPosition();
  filer << 0;
  try {
    filer << *FScene;
  } catch (...) {
    Counted.wait();
    throw;
  }
  const int count = Counted.get();
  filer.Reporter().SetCount(count);
  filer.PatchInt(CountAt, count);
}

void PSession::Load(PFiler &filer) {
  FLoadedViewPorts = filer.LookAheadNextChunkId() == idViewPort;
  if (FLoadedViewPorts)
    for (PViewPort &viewPort : FViewPorts)
      filer >> viewPort;
  int count = 0;
  filer >> count;
  filer.Reporter().SetCount(count);
  filer >> *FScene;
}

bool IsWindowsNT(int code) { return code > 100 && code < 200; }

namespace {

// The name and code of a system by the version values Windows reports; unknown combinations
// keep "unknown Windows version" and 0.
void DescribeWindowsVersion(int platform, int major, int minor, int build, std::string &name,
                            int &code) {
  struct Row {
    const char *Name;
    int Code;
  };
  Row row{nullptr, 0};
  if (platform == 1 && major == 4) {
    if (minor < 10 && build == 950)
      row = {"Windows 95", 1};
    else if (minor <= 9 && build >= 951 && build <= 1080)
      row = {"Windows 95 SP1", 2};
    else if (minor <= 9 && build >= 1081)
      row = {"Windows 95 OSR2", 3};
    else if (minor == 10 && build == 1998)
      row = {"Windows 98", 4};
    else if (minor == 10 && build > 1998 && build < 2183)
      row = {"Windows 98 SP1", 5};
    else if (minor == 10 && build >= 2183)
      row = {"Windows 98 SE", 6};
    else if (minor == 90)
      row = {"Windows ME", 7};
  } else if (platform == 2) {
    if (major == 3 && minor == 51)
      row = {"Windows NT 3.51", 101};
    else if (major == 4 && minor == 0)
      row = {"Windows NT 4", 102};
    else if (major == 5 && minor == 0)
      row = {"Windows 2000", 103};
    else if (major == 5 && minor == 1)
      row = {"Windows XP", 104};
    else if (major == 6)
      row = {"Windows Vista", 105};
  } else if (platform == 3) {
    row = {"Windows CE", 201};
  }
  if (row.Name != nullptr) {
    name = row.Name;
    code = row.Code;
  }
}

} // namespace

bool GetWindowsVersion(std::string &name, int &code) {
  name = "unknown Windows version";
  code = 0;
  // There is no Windows to ask here. We answer as a current NT-family system answers the ANSI
  // version call without a compatibility manifest: platform 2 (NT), version 6.2, build 9200. The
  // callers then take the NT fonts key, which is the one the registry stand-in keeps; fonts
  // themselves are found through fontconfig, so nothing depends on the answer beyond that.
  const int platform = 2, major = 6, minor = 2, build = 9200 & 0xFFFF;
  DescribeWindowsVersion(platform, major, minor, build, name, code);
  return true;
}

} // namespace RVL
