#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"

#include "Tavrel3D_Options/RVLUserFolders.h"
#include "Tavrel3D_Shared/RVLThreadCalls.h"
#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace RVL {
namespace {

// The request function has no room for a context: one host per process.
TRVLPvengineHost *TheHost = nullptr;

int HostRequest(int code, void *data) {
  return TheHost == nullptr ? 0 : TheHost->Request(code, data);
}

std::string Trim(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string ParentFolder(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Copies a field that need not end in a zero into one that always does.
void CopyBounded(char *target, std::size_t targetSize, const char *source, std::size_t size) {
  std::size_t length = 0;
  while (length < size && length + 1 < targetSize && source[length] != '\0')
    ++length;
  std::memcpy(target, source, length);
  std::memset(target + length, 0, targetSize - length);
}

// The number after a +W or +H switch of the command line, or the fallback.
int SwitchValue(const std::string &commandLine, char letter, int fallback) {
  std::size_t at = 0;
  int value = fallback;
  while ((at = commandLine.find('+', at)) != std::string::npos) {
    ++at;
    if (at < commandLine.size() && (commandLine[at] == letter || commandLine[at] == letter + 32)) {
      char *end = nullptr;
      const long number = std::strtol(commandLine.c_str() + at + 1, &end, 10);
      if (end != commandLine.c_str() + at + 1 && number > 0 && number <= 65536)
        value = static_cast<int>(number);
    }
  }
  return value;
}

} // namespace

TRVLPvengineHost::TRVLPvengineHost(QWidget *mainWindow, int interfaceVersion)
    : FMainWindow(mainWindow), FInterfaceVersion(interfaceVersion) {
  FVars.Size = HostRenderVarsSize;
  FVars.ExtensionsMayRender = 1;
  TheHost = this;
}

TRVLPvengineHost::~TRVLPvengineHost() {
  Shutdown();
  if (TheHost == this)
    TheHost = nullptr;
}

std::string TRVLPvengineHost::HomeFolder() {
  return ParentFolder(ParentFolder(Platform::ExecutablePath()));
}

std::string TRVLPvengineHost::IniFile() { return PvengineIniFile(); }

std::vector<std::string> TRVLPvengineHost::ExtensionPaths(const std::string &iniFile) {
  // Through the kernel's door: a named pipe or a device under the name never holds the host.
  std::string whole;
  int error = 0;
  ReadUserSettingsFile(iniFile, whole, error);
  std::istringstream in(whole);
  std::string line;
  bool inSection = false;
  std::vector<std::string> values(17);
  while (std::getline(in, line)) {
    const std::string text = Trim(line);
    if (!text.empty() && text.front() == '[') {
      inSection = Lower(text) == "[guiextensions]";
      continue;
    }
    const std::size_t equals = text.find('=');
    if (!inSection || text.empty() || text[0] == ';' || equals == std::string::npos)
      continue;
    const std::string key = Lower(Trim(text.substr(0, equals)));
    if (key.compare(0, 6, "extdll") != 0)
      continue;
    char *end = nullptr;
    const long number = std::strtol(key.c_str() + 6, &end, 10);
    if (*end != '\0' || number < 16 || number > 32)
      continue;
    std::string &value = values[static_cast<std::size_t>(number - 16)];
    if (value.empty())
      value = Trim(text.substr(equals + 1));
  }
  std::vector<std::string> paths;
  for (const std::string &value : values)
    if (!value.empty())
      paths.push_back(value);
  return paths;
}

void TRVLPvengineHost::LoadExtensions(const std::vector<std::string> &paths) {
  for (const std::string &path : paths) {
    // Extensions stay loaded until the process ends: their windows and threads may outlive
    // Destroy by a moment.
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      std::fprintf(stderr, "pvengine: cannot load %s: %s\n", path.c_str(), dlerror());
      continue;
    }
    auto getPointers =
        reinterpret_cast<TPovGetPointers>(dlsym(library, "PovGuiExtensionGetPointers"));
    if (getPointers == nullptr) {
      std::fprintf(stderr, "pvengine: %s is no GUI extension\n", path.c_str());
      continue;
    }
    auto extension = std::make_unique<TExtension>();
    extension->Path = path;
    if (getPointers(static_cast<int>(sizeof(TPovPointerBlock)), &extension->Block) != 1 ||
        extension->Block.Signature != PovPointerBlockSignature ||
        extension->Block.ExtensionInit == nullptr)
      continue;
    TPovInitStruct &init = extension->Init;
    init.Version = FInterfaceVersion;
    init.FirstMenuId = FNextMenuId;
    init.MainWindow = FMainWindow;
    init.Request = HostRequest;
    FNextMenuId += 2;
    if (extension->Block.ExtensionInit(extension->Block.Instance,
                                       static_cast<int>(sizeof(TPovInitStruct)), &init) != 1) {
      std::fprintf(stderr, "pvengine: %s refused to start\n", path.c_str());
      TPovHostRecord record{extension->Block.Instance, init.Menu, init.FirstMenuId};
      if (extension->Block.ExtensionDestroy != nullptr)
        extension->Block.ExtensionDestroy(&record);
      continue;
    }
    extension->Record = TPovHostRecord{extension->Block.Instance, init.Menu, init.FirstMenuId};
    FExtensions.push_back(std::move(extension));
  }
}

void TRVLPvengineHost::Shutdown() {
  if (FJob) {
    FJob->Stop();
    FJob->Wait();
    FJob.reset();
  }
  for (auto &extension : FExtensions) {
    if (extension->Block.ExtensionCleanup != nullptr)
      extension->Block.ExtensionCleanup(&extension->Record);
    if (extension->Block.ExtensionDestroy != nullptr)
      extension->Block.ExtensionDestroy(&extension->Record);
  }
  FExtensions.clear();
}

int TRVLPvengineHost::Request(int code, void *data) {
  auto *vars = static_cast<HostRenderVars *>(data);
  switch (code) {
  case prGetRenderVars:
    if (vars == nullptr || vars->Size != HostRenderVarsSize)
      return 0;
    FVars.Rendering = FRendering;
    *vars = FVars;
    return 1;
  case prSetRenderVars:
    if (vars == nullptr || vars->Size != HostRenderVarsSize)
      return 0;
    // Only what an extension may set; the texts are cut to their fields.
    CopyBounded(FVars.CommandLine, sizeof(FVars.CommandLine), vars->CommandLine,
                sizeof(vars->CommandLine));
    CopyBounded(FVars.SourceFileName, sizeof(FVars.SourceFileName), vars->SourceFileName,
                sizeof(vars->SourceFileName));
    FVars.StayBehind = vars->StayBehind != 0 ? 1 : 0;
    return 1;
  case prStartRendering:
    return StartRendering();
  case prStopRendering:
    if (FJob)
      FJob->Stop();
    return 1;
  case prShowWindow:
    Show([this] {
      if (OnShowWindow)
        OnShowWindow();
    });
    return 1;
  case prGetRenderError: {
    if (data == nullptr)
      return 0;
    std::lock_guard<std::mutex> lock(FErrorLock);
    // Cut within the buffer at a character boundary.
    std::size_t length = std::min(FLastError.size(), std::size_t(PovRenderErrorSize - 1));
    while (length > 0 && length < FLastError.size() &&
           (static_cast<unsigned char>(FLastError[length]) & 0xC0) == 0x80)
      --length;
    char *text = static_cast<char *>(data);
    std::memcpy(text, FLastError.data(), length);
    text[length] = '\0';
    return 1;
  }
  default:
    return 0;
  }
}

int TRVLPvengineHost::StartRendering() {
  if (FRendering != 0)
    return 3;
  if (FJob) {
    // The last render has ended; its feed thread may still be telling the extensions, and
    // finishes then.
    FJob->Wait();
    FJob.reset();
  }
  const std::string commandLine = FVars.CommandLine;
  const std::string source = FVars.SourceFileName;
  auto job = std::make_unique<TRVLPovRayJob>();
  job->OnProgress = [this](const std::string &line) {
    for (auto &extension : FExtensions)
      if (extension->Block.ExtensionEvent != nullptr)
        extension->Block.ExtensionEvent(&extension->Record, peStatusMessage, 0);
    long done = 0, total = 0;
    if (TRVLPovRayJob::ProgressOf(line, done, total))
      Show([this, done, total] {
        if (OnProgressShown)
          OnProgressShown(done, total);
      });
  };
  job->OnFrame = [this](const QImage &frame) { Deliver(frame); };
  job->OnFrameStart = [this](int frame, int frames) { FrameStarts(frame, frames); };
  job->OnRegion = [this](int x, int y, const QImage &pixels) {
    DeliverPart(x, y, pixels, false);
    Show([this, x, y, pixels] {
      if (OnRegionShown)
        OnRegionShown(x, y, pixels);
    });
  };
  job->Preview = true;
  TRVLPovRayJob *started = job.get();
  job->OnEnd = [this, started](TRVLRenderEnd end) { Ended(end, started->ErrorText()); };
  FRendering = 1;
  const int width = SwitchValue(commandLine, 'W', 320), height = SwitchValue(commandLine, 'H', 240);
  // What of the new picture the extensions were given while povray drew it: nothing yet. Zero
  // bytes, which no pixel they were given is (RGBX's unused byte is 255): RGBA, since Qt fills an
  // RGBX picture with that byte 255, and a black part then counted as sent already.
  FStreamed = QImage(width, height, QImage::Format_RGBA8888);
  FStreamed.fill(0u);
  FFrameSize = FStreamed.size();
  const bool toFront = FVars.StayBehind == 0;
  // Told before povray runs: its progress and end come from the job's thread, after this.
  Show([this, width, height, toFront] {
    if (OnRenderStarted)
      OnRenderStarted(width, height, toFront);
  });
  if (!job->Start(source, width, height)) {
    const std::string error = job->ErrorText();
    {
      std::lock_guard<std::mutex> lock(FErrorLock);
      FLastError = error;
    }
    FRendering = 0;
    Show([this, error] {
      if (OnRenderEnded)
        OnRenderEnded(TRVLRenderEnd::Failed, error);
    });
    return 4;
  }
  // Where the render is seen instead of in the host's window, and why.
  const std::string note = job->PreviewNote();
  Show([this, note] {
    if (OnPreviewNote)
      OnPreviewNote(note);
  });
  FJob = std::move(job);
  return 1;
}

void TRVLPvengineHost::Show(std::function<void()> call) {
  if (FMainWindow != nullptr)
    QueueCall(FMainWindow, std::move(call));
}

void TRVLPvengineHost::Deliver(const QImage &image) {
  DeliverPart(0, 0, image, true);
  FStreamed = QImage();
  const QImage frame = image.convertToFormat(QImage::Format_RGBX8888);
  Show([this, frame] {
    if (OnFrameShown)
      OnFrameShown(frame);
  });
}

void TRVLPvengineHost::FrameStarts(int frame, int frames) {
  // The first frame starts as the render does; a later one over the frame before, which goes.
  if (frame > 1) {
    const QSize size = FFrameSize;
    FStreamed = QImage(size, QImage::Format_RGBA8888);
    FStreamed.fill(0u);
    QImage black(size, QImage::Format_RGBX8888);
    black.fill(Qt::black);
    DeliverPart(0, 0, black, false);
  }
  Show([this, frame, frames] {
    if (OnFrameStarted)
      OnFrameStarted(frame, frames);
  });
}

void TRVLPvengineHost::DeliverPart(int left, int top, const QImage &image, bool wholeRows) {
  const QImage part = image.convertToFormat(QImage::Format_RGBX8888);
  const int width = part.width(), height = part.height();
  // The finished frame's blocks that the extensions already have, as povray's preview drew them,
  // are not sent again: each block is a message the modeler confirms.
  const bool frame = wholeRows && left == 0 && top == 0;
  const bool streamedFrame = frame && FStreamed.size() == part.size();
  const auto sent = [&](int x, int y, int w, int h) {
    if (!streamedFrame)
      return false;
    for (int row = 0; row < h; ++row)
      if (std::memcmp(FStreamed.constScanLine(y + row) + 4 * x, part.constScanLine(y + row) + 4 * x,
                      static_cast<std::size_t>(4 * w)) != 0)
        return false;
    return true;
  };
  if (!wholeRows && FStreamed.width() >= left + width && FStreamed.height() >= top + height)
    for (int row = 0; row < height; ++row)
      std::memcpy(FStreamed.scanLine(top + row) + 4 * left, part.constScanLine(row),
                  static_cast<std::size_t>(4 * width));
  // A tile of one colour (povray's cleared window, a plain background) goes as a filled
  // rectangle where the extension takes them, joined with its neighbours of that colour along a
  // row of tiles: one message instead of one a tile.
  const auto plain = [&](int x, int y, int w, int h) {
    const std::uint32_t *first = reinterpret_cast<const std::uint32_t *>(part.constScanLine(y)) + x;
    for (int row = 0; row < h; ++row) {
      const auto *line = reinterpret_cast<const std::uint32_t *>(part.constScanLine(y + row)) + x;
      for (int column = 0; column < w; ++column)
        if (line[column] != *first)
          return false;
    }
    return true;
  };
  std::vector<std::uint8_t> tile(4 * 32 * 32);
  for (auto &extension : FExtensions) {
    const TPovPointerBlock &block = extension->Block;
    if (extension->Init.ImplementedVersion >= 102 && block.ExtensionDisplayBlock != nullptr) {
      // A block fits in one message of the modeler's link (1024 pixels).
      for (int y = 0; y < height; y += 32) {
        const int h = std::min(32, height - y);
        int runStart = -1, runEnd = -1;
        const auto fill = [&] {
          if (runStart < 0)
            return;
          const std::uint8_t *colour = part.constScanLine(y) + 4 * runStart;
          block.ExtensionDisplayRect(&extension->Record, left + runStart, top + y,
                                     left + runEnd - 1, top + y + h - 1, colour[0], colour[1],
                                     colour[2], 0);
          runStart = -1;
        };
        for (int x = 0; x < width; x += 32) {
          const int w = std::min(32, width - x);
          if (sent(x, y, w, h)) {
            fill();
            continue;
          }
          if (block.ExtensionDisplayRect != nullptr && plain(x, y, w, h)) {
            if (runStart >= 0 && runEnd == x &&
                std::memcmp(part.constScanLine(y) + 4 * runStart, part.constScanLine(y) + 4 * x,
                            4) == 0) {
              runEnd = x + w;
              continue;
            }
            fill();
            runStart = x;
            runEnd = x + w;
            continue;
          }
          fill();
          for (int row = 0; row < h; ++row)
            std::memcpy(tile.data() + 4 * row * w, part.constScanLine(y + row) + 4 * x,
                        static_cast<std::size_t>(4 * w));
          block.ExtensionDisplayBlock(&extension->Record, left + x, top + y, left + x + w - 1,
                                      top + y + h - 1, tile.data());
        }
        fill();
      }
    } else if (block.ExtensionDisplayPixel != nullptr && wholeRows) {
      for (int y = 0; y < height; ++y) {
        const std::uint8_t *line = part.constScanLine(y);
        for (int x = 0; x < width; ++x)
          block.ExtensionDisplayPixel(&extension->Record, left + x, top + y, line[4 * x],
                                      line[4 * x + 1], line[4 * x + 2], 0);
      }
    }
  }
}

void TRVLPvengineHost::Ended(TRVLRenderEnd end, const std::string &error) {
  const bool failed = end == TRVLRenderEnd::Failed;
  {
    std::lock_guard<std::mutex> lock(FErrorLock);
    FLastError = failed ? error : std::string();
  }
  // Free before anybody hears of the end: the modeler sends its next request (a render held
  // behind a cancel, the next frame) as soon as it does, and a host that still said it was
  // rendering refused that as busy. The next start waits for this thread to finish.
  FRendering = 0;
  for (auto &extension : FExtensions)
    if (extension->Block.ExtensionEvent != nullptr)
      extension->Block.ExtensionEvent(&extension->Record, peRenderEnded, static_cast<int>(end));
  Show([this, end, failed, error] {
    if (OnRenderEnded)
      OnRenderEnded(end, failed ? error : std::string());
  });
}

} // namespace RVL
