#pragma once

// Renders scene scripts with the real POV-Ray for the tests labelled "render": a fresh folder for
// each scene, one command line for every render, and the picture read back from a plain PPM, so
// the check of the pixels needs no image library.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace RVL {
namespace Testing {

// The number of the PixelCount pixels at Rgb (red, green, blue bytes) that differ from the colour
// most of them have by more than Tolerance in a channel: what a picture shows beyond its
// background. A comparison of two pictures for which this is (almost) nothing proves nothing: two
// all-black renders agree whatever either scene held.
inline int PixelsBesideTheCommonColour(const unsigned char *Rgb, std::size_t PixelCount,
                                       int Tolerance = 8) {
  std::map<std::uint32_t, int> Colours;
  for (std::size_t i = 0; i < PixelCount; ++i)
    ++Colours[static_cast<std::uint32_t>(Rgb[3 * i] << 16 | Rgb[3 * i + 1] << 8 | Rgb[3 * i + 2])];
  std::uint32_t Common = 0;
  int Most = -1;
  for (const auto &[Colour, Count] : Colours)
    if (Count > Most) {
      Common = Colour;
      Most = Count;
    }
  int Beside = 0;
  for (std::size_t i = 0; i < PixelCount; ++i) {
    bool Differs = false;
    for (int c = 0; c < 3; ++c)
      Differs = Differs || std::abs(static_cast<int>(Rgb[3 * i + static_cast<std::size_t>(c)]) -
                                    static_cast<int>((Common >> (16 - 8 * c)) & 0xFFu)) > Tolerance;
    Beside += Differs ? 1 : 0;
  }
  return Beside;
}

// The reason a render test gives when it skips on a machine without the renderer.
inline constexpr const char *PovRayMissing =
    "povray is not installed (Debian package povray): render skipped";

// True when the povray command is on the path.
bool PovRayInstalled();

// Runs Command, a shell line that starts povray with its messages going to LogFile, and returns
// its status. On a busy machine povray 3.7 sometimes gives up before it reads the scene, with
// "Timed out waiting for worker thread startup" (its start waits a fixed time for its worker
// threads): such a start says nothing of the scene and is made again, three tries in all, as is
// a crash. Any other failure is returned as it came.
inline int RunPovRay(const std::string &Command, const std::filesystem::path &LogFile) {
  int Status = 0;
  for (int Try = 0; Try < 3; ++Try) {
    Status = std::system(Command.c_str());
    if (Status == 0)
      break;
    std::ifstream In(LogFile, std::ios::binary);
    const std::string Log((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // povray 3.7 sometimes fails to start its worker threads on a machine loaded past its
    // cores, and says so; once in a long while under such load it also ends without a word.
    // Both are the renderer's start-up, not the script: the render is tried again. A script
    // povray refuses always says why.
    // It has also been seen to crash (SIGSEGV, which the shell reports as 128 + 11) as it starts
    // to parse a script that it renders on every other run. A crash that the script causes
    // comes again on every try, so trying again hides nothing.
    const bool Crashed = WIFEXITED(Status) && WEXITSTATUS(Status) == 128 + SIGSEGV;
    if (!Crashed && !Log.empty() &&
        Log.find("Timed out waiting for worker thread startup") == std::string::npos)
      break;
  }
  return Status;
}

// A render at the tests' small sizes waits far longer than it computes: povray 3.7 sleeps while it
// starts and stops its threads. So this many renders run at once, whatever the number of cores.
inline constexpr std::size_t ConcurrentRenders = 8;

// Calls Job(0) .. Job(Count - 1) on threads of their own, at most Limit at once, and returns when
// all have returned; the first exception a job threw is thrown again here. The jobs write
// scripts, run povray and read its files: the kernel and the importer serve one thread, so all
// their work stays on the caller's, before and after.
inline void RunConcurrently(std::size_t Count, const std::function<void(std::size_t)> &Job,
                            std::size_t Limit = ConcurrentRenders) {
  std::atomic<std::size_t> Next{0};
  std::exception_ptr Thrown;
  std::mutex ThrownLock;
  auto Worker = [&]() {
    for (std::size_t i = Next++; i < Count; i = Next++) {
      try {
        Job(i);
      } catch (...) {
        const std::lock_guard<std::mutex> Lock(ThrownLock);
        if (!Thrown)
          Thrown = std::current_exception();
      }
    }
  };
  std::vector<std::thread> Workers;
  for (std::size_t i = 0; i < std::min(Count, std::max<std::size_t>(Limit, 1)); ++i)
    Workers.emplace_back(Worker);
  for (std::thread &Thread : Workers)
    Thread.join();
  if (Thrown)
    std::rethrow_exception(Thrown);
}

// An emptied folder Name_<process id> in the temporary folder, with the "home" folder inside that
// the renderer gets as its home, so that it neither reads nor writes the user's settings.
std::filesystem::path FreshRenderFolder(const std::string &Name);

// One pixel's red, green and blue, 0 .. 255.
struct PPixel {
  int R = 0;
  int G = 0;
  int B = 0;
};

// What a render left: the renderer's exit status and messages, and the picture as read from its
// PPM (the header's words as written, the pixels' bytes row by row, red, green, blue).
struct PPovRayPicture {
  int Status = -1;
  std::string Log;
  std::string Magic;
  int Width = 0;
  int Height = 0;
  int Maximum = 0;
  std::string Pixels;

  // The pixel at column X of row Y, row 0 at the top; the caller keeps X and Y in the picture.
  PPixel At(int X, int Y) const;
  // The number of pixels for which Test holds.
  int Count(const std::function<bool(const PPixel &)> &Test) const;
};

// Reads a binary PPM (P6) into Picture's header words and pixels; a header comment ("# ...") is
// skipped. Leaves Status and Log alone. Reading a missing or cut file leaves the words empty or
// zero and fewer pixel bytes than the header promises, which the caller's checks show.
void ReadPpm(const std::filesystem::path &File, PPovRayPicture &Picture);

// Renders Folder/"scene.pov" at Width x Height into Folder/"scene.ppm", without display, without
// anti-aliasing and silent, under a two-minute timeout; the renderer's output goes to
// Folder/"povray.log". The picture is read only when the renderer succeeded.
PPovRayPicture RenderScene(const std::filesystem::path &Folder, int Width, int Height);

// Writes Script to Folder/"scene.pov", then renders it as above.
PPovRayPicture RenderScript(const std::filesystem::path &Folder, const std::string &Script,
                            int Width, int Height);

// A script to render with RenderScript: in Folder, at Width x Height.
struct PScriptToRender {
  std::filesystem::path Folder;
  std::string Script;
  int Width = 0;
  int Height = 0;
};

// RenderScript for each of Scripts, at most ConcurrentRenders at once; the pictures in their
// order. Each script needs a folder of its own, which is made, with its "home", when missing.
std::vector<PPovRayPicture> RenderScripts(const std::vector<PScriptToRender> &Scripts);

} // namespace Testing
} // namespace RVL
