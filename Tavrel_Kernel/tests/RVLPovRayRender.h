#pragma once

// Renders scene scripts with the real POV-Ray for the tests labelled "render": a fresh folder for
// each scene, one command line for every render, and the picture read back from a plain PPM, so
// the check of the pixels needs no image library.

#include <filesystem>
#include <functional>
#include <string>

namespace RVL {
namespace Testing {

// The reason a render test gives when it skips on a machine without the renderer.
inline constexpr const char *PovRayMissing =
    "povray is not installed (Debian package povray): render skipped";

// True when the povray command is on the path.
bool PovRayInstalled();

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

} // namespace Testing
} // namespace RVL
