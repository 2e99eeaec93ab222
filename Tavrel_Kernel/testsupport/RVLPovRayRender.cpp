/*
 * Turns scene text into a picture that tests can check byte by byte. RenderScript writes the scene
 * file and hands over to RenderScene, which runs the renderer through a shell and, on success,
 * lets ReadPpm fill the picture. RenderScripts does this for many scenes on several threads. The
 * folder is the only link between the steps, so renders running at once must not share one.
 */
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <cstdlib>
#include <fstream>
#include <istream>
#include <iterator>

#include <unistd.h>

namespace RVL {
namespace Testing {
namespace {

// The next word of a PPM header; the renderer puts comment lines ("# ...") in it.
std::string HeaderToken(std::istream &In) {
  std::string Token;
  while (In >> Token && Token[0] == '#')
    In.ignore(1 << 16, '\n');
  return Token;
}

std::string FileText(const std::filesystem::path &File) {
  std::ifstream In(File, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

} // namespace

bool PovRayInstalled() { return std::system("command -v povray > /dev/null 2>&1") == 0; }

std::filesystem::path FreshRenderFolder(const std::string &Name) {
  namespace fs = std::filesystem;
  // The process id keeps test processes apart; a second call with the same Name in one process
  // empties the first folder.
  const fs::path Folder = fs::temp_directory_path() / (Name + "_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");
  return Folder;
}

PPixel PPovRayPicture::At(int X, int Y) const {
  // Rows lie end to end, three bytes a pixel: with Width 4, X 1, Y 2 starts at (2 * 4 + 1) * 3 =
  // 27.
  const std::size_t I = static_cast<std::size_t>((Y * Width + X) * 3);
  return {static_cast<unsigned char>(Pixels[I]), static_cast<unsigned char>(Pixels[I + 1]),
          static_cast<unsigned char>(Pixels[I + 2])};
}

int PPovRayPicture::Count(const std::function<bool(const PPixel &)> &Test) const {
  int N = 0;
  // Testing I + 2 drops a cut last pixel: 7 bytes count as two pixels, none as zero.
  for (std::size_t I = 0; I + 2 < Pixels.size(); I += 3)
    N += Test({static_cast<unsigned char>(Pixels[I]), static_cast<unsigned char>(Pixels[I + 1]),
               static_cast<unsigned char>(Pixels[I + 2])})
             ? 1
             : 0;
  return N;
}

void ReadPpm(const std::filesystem::path &File, PPovRayPicture &Picture) {
  std::ifstream Image(File, std::ios::binary);
  Picture.Magic = HeaderToken(Image);
  Picture.Width = std::atoi(HeaderToken(Image).c_str());
  Picture.Height = std::atoi(HeaderToken(Image).c_str());
  Picture.Maximum = std::atoi(HeaderToken(Image).c_str());
  // One white-space byte ends the header; the pixels follow.
  Image.get();
  Picture.Pixels.assign(std::istreambuf_iterator<char>(Image), std::istreambuf_iterator<char>());
}

PPovRayPicture RenderScene(const std::filesystem::path &Folder, int Width, int Height) {
  // The quotes keep a temporary folder whose path holds spaces in one word.
  const std::string Command =
      "cd '" + Folder.string() + "' && HOME='" + (Folder / "home").string() +
      "' timeout 120 povray +Iscene.pov +Oscene.ppm +FP +W" + std::to_string(Width) + " +H" +
      std::to_string(Height) + " -D -V -GA > povray.log 2>&1";
  PPovRayPicture Picture;
  // Status is the raw std::system result, so an exit code of 124 from timeout arrives as 124 << 8
  // = 31744.
  Picture.Status = RunPovRay(Command, Folder / "povray.log");
  Picture.Log = FileText(Folder / "povray.log");
  if (Picture.Status == 0)
    ReadPpm(Folder / "scene.ppm", Picture);
  return Picture;
}

PPovRayPicture RenderScript(const std::filesystem::path &Folder, const std::string &Script,
                            int Width, int Height) {
  {
    // The inner block closes the stream, so the script is on disk before the renderer opens it.
    std::ofstream Out(Folder / "scene.pov");
    Out << Script;
  }
  return RenderScene(Folder, Width, Height);
}

std::vector<PPovRayPicture> RenderScripts(const std::vector<PScriptToRender> &Scripts) {
  for (const PScriptToRender &Script : Scripts)
    std::filesystem::create_directories(Script.Folder / "home");
  // Sized beforehand, so each job assigns only its own element and needs no lock.
  std::vector<PPovRayPicture> Pictures(Scripts.size());
  RunConcurrently(Scripts.size(), [&](std::size_t i) {
    Pictures[i] =
        RenderScript(Scripts[i].Folder, Scripts[i].Script, Scripts[i].Width, Scripts[i].Height);
  });
  return Pictures;
}

} // namespace Testing
} // namespace RVL
