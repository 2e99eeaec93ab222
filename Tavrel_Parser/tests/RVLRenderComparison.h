#pragma once

// The importer's judge: a scene text and the kernel's export of what the importer made of it are
// rendered by the real POV-Ray (Debian's povray 3.7), and the two pictures must agree. Every
// builder's render tests use it, in the Render suite (label render).

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace RenderComparison {

// The camera and lights of the comparisons, for scripts whose defaults are what they test.
inline const char *CameraAndLightsBefore() {
  return "#version 3.6;\n"
         "global_settings { assumed_gamma 1.0 }\n"
         "camera { location <0, 6, -12> look_at <0, 0, 0> angle 50 }\n"
         "light_source { <-20, 30, -25> color rgb 1 }\n"
         "light_source { <25, 10, -20> color rgb 0.5 }\n";
}

// Until scenes carry their own camera, light and default texture, both files start with these.
inline std::string DefaultBefore() {
  return std::string(CameraAndLightsBefore()) +
         "#default { texture { pigment { rgb <1, 0.75, 0.5> } "
         "finish { ambient 0.15 diffuse 0.85 } } }\n";
}

struct PPicture {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Pixels; // RGB, 8 bits per channel
};

// The next word of a PPM header; the renderer puts comment lines ("# ...") in it.
inline std::string PpmWord(std::istream &In) {
  std::string Word;
  while (In >> Word && Word[0] == '#')
    In.ignore(1 << 16, '\n');
  return Word;
}

inline bool ReadPpm(const std::filesystem::path &File, PPicture &Picture) {
  std::ifstream In(File, std::ios::binary);
  if (PpmWord(In) != "P6")
    return false;
  Picture.Width = std::atoi(PpmWord(In).c_str());
  Picture.Height = std::atoi(PpmWord(In).c_str());
  if (std::atoi(PpmWord(In).c_str()) != 255 || Picture.Width <= 0 || Picture.Height <= 0)
    return false;
  In.get();
  Picture.Pixels.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  return Picture.Pixels.size() == static_cast<std::size_t>(Picture.Width * Picture.Height * 3);
}

// What Picture shows beyond its background (PixelsBesideTheCommonColour).
inline int PixelsBesideTheCommonColour(const PPicture &Picture) {
  return Testing::PixelsBesideTheCommonColour(
      Picture.Pixels.data(), static_cast<std::size_t>(Picture.Width * Picture.Height));
}

inline bool PovRayInstalled() { return std::system("command -v povray > /dev/null 2>&1") == 0; }

// The size of every picture compared, which the import also gives image_width and image_height.
constexpr int PictureWidth = 64;
constexpr int PictureHeight = 48;

// Renders Script at PictureWidth x PictureHeight without anti-aliasing into Picture; the
// renderer's output on failure.
inline bool Render(const std::filesystem::path &Folder, const std::string &Name,
                   const std::string &Script, PPicture &Picture, std::string &Log) {
  std::ofstream(Folder / (Name + ".pov"), std::ios::binary) << Script;
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() + "' timeout 120 povray +I" + Name +
                              ".pov +O" + Name + ".ppm +FP +W" + std::to_string(PictureWidth) +
                              " +H" + std::to_string(PictureHeight) + " -A -D -V +GA > " + Name +
                              ".log 2>&1";
  const int Status = Testing::RunPovRay(Command, Folder / (Name + ".log"));
  std::ifstream In(Folder / (Name + ".log"));
  Log.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  if (Status != 0)
    Log += "\n(povray's exit status " + std::to_string(Status) + ")";
  return Status == 0 && ReadPpm(Folder / (Name + ".ppm"), Picture);
}

struct POptions {
  std::string Before = DefaultBefore();
  std::string After;
  // A pixel differs when a channel differs by more than this.
  int ChannelTolerance = 3;
  // At most this share of the pixels may differ (edges fall on either side).
  double DifferingShare = 0.01;
  // At least this share of each picture's pixels must differ from the colour most of its pixels
  // have, so that two empty pictures (all black, or all one colour) do not pass for agreement.
  double CoveredShare = 0.01;
  // Set when the test means both pictures to be of one colour (a background, a fog alone).
  bool ExpectUniform = false;
  // Where the import looks for included files (the renderer finds them through its own library
  // path).
  std::vector<std::string> SearchPaths;
};

// The scene's script as the program writes it for the renderer.
inline std::string ExportedScript(const PScene &Scene) {
  PPovStream Export;
  Scene.ExportPov(Export);
  return Export.Text();
}

// Two scripts whose pictures are to agree: Text as written and Exported, the kernel's export of
// what the importer made of it (or another script meant to render alike).
struct PComparison {
  std::string Text;
  std::string Exported;
  POptions Options;
  // Set when the import failed: the comparison fails with it and renders nothing.
  std::string ImportError;
};

// What the renders of one comparison left in Folder.
struct PRenderedPair {
  std::filesystem::path Folder;
  PPicture Original, Imported;
  std::string OriginalLog, ImportedLog;
  bool OriginalRendered = false;
  bool ImportedRendered = false;
};

// Holds the pictures of Comparison against each other.
inline ::testing::AssertionResult PicturesAgree(const PComparison &Comparison,
                                                const PRenderedPair &Rendered) {
  const POptions &Options = Comparison.Options;
  const std::filesystem::path &Folder = Rendered.Folder;
  const PPicture &Original = Rendered.Original;
  const PPicture &Imported = Rendered.Imported;
  if (!Rendered.OriginalRendered)
    return ::testing::AssertionFailure() << "the original did not render:\n"
                                         << Rendered.OriginalLog;
  if (!Rendered.ImportedRendered)
    return ::testing::AssertionFailure() << "the export did not render:\n"
                                         << Rendered.ImportedLog << "\n"
                                         << Comparison.Exported;
  if (Original.Width != Imported.Width || Original.Height != Imported.Height)
    return ::testing::AssertionFailure() << "the pictures differ in size";

  const int PixelCount = Original.Width * Original.Height;
  int Differing = 0;
  for (int i = 0; i < PixelCount; ++i) {
    bool Differs = false;
    for (int c = 0; c < 3; ++c) {
      const int A = Original.Pixels[static_cast<std::size_t>(i * 3 + c)];
      const int B = Imported.Pixels[static_cast<std::size_t>(i * 3 + c)];
      Differs = Differs || std::abs(A - B) > Options.ChannelTolerance;
    }
    Differing += Differs ? 1 : 0;
  }
  // Two pictures of one colour agree whatever the scenes held: they prove nothing.
  const std::pair<const char *, const PPicture *> Pictures[] = {{"original", &Original},
                                                                {"export", &Imported}};
  for (const auto &[Which, Picture] : Pictures) {
    const int Shown = PixelsBesideTheCommonColour(*Picture);
    if (!Options.ExpectUniform && Shown < Options.CoveredShare * PixelCount)
      return ::testing::AssertionFailure()
             << "the " << Which << "'s picture is almost all one colour (" << Shown
             << " other pixels): it shows nothing to compare; the pictures are in " << Folder;
    if (Options.ExpectUniform && Shown != 0)
      return ::testing::AssertionFailure() << "the " << Which << "'s picture was to be of one "
                                           << "colour; the pictures are in " << Folder;
  }
  if (Differing > Options.DifferingShare * PixelCount)
    return ::testing::AssertionFailure()
           << Differing << " of " << PixelCount << " pixels differ; the pictures are in " << Folder
           << "\nexport:\n"
           << Comparison.Exported;
  return ::testing::AssertionSuccess();
}

// Renders Before + Text + After and Before + Exported + After of every comparison, at most
// Testing::ConcurrentRenders at once, and compares each pair of pictures; one result for each
// comparison, in their order. A pair that agrees leaves no folder behind; the others' pictures
// stay for inspection.
inline std::vector<::testing::AssertionResult>
PicturesAgree(const std::vector<PComparison> &Comparisons) {
  namespace fs = std::filesystem;
  static int Count = 0;
  std::vector<PRenderedPair> Rendered(Comparisons.size());
  for (std::size_t i = 0; i < Comparisons.size(); ++i) {
    if (!Comparisons[i].ImportError.empty())
      continue;
    Rendered[i].Folder =
        fs::temp_directory_path() /
        ("tavrel_import_render_" + std::to_string(::getpid()) + "_" + std::to_string(++Count));
    fs::remove_all(Rendered[i].Folder);
    fs::create_directories(Rendered[i].Folder / "home");
  }
  // Each comparison's two renders are jobs 2i and 2i + 1.
  Testing::RunConcurrently(2 * Comparisons.size(), [&](std::size_t Job) {
    const PComparison &Comparison = Comparisons[Job / 2];
    PRenderedPair &Pair = Rendered[Job / 2];
    if (!Comparison.ImportError.empty())
      return;
    const POptions &Options = Comparison.Options;
    if (Job % 2 == 0)
      Pair.OriginalRendered =
          Render(Pair.Folder, "original", Options.Before + Comparison.Text + "\n" + Options.After,
                 Pair.Original, Pair.OriginalLog);
    else
      Pair.ImportedRendered = Render(Pair.Folder, "imported",
                                     Options.Before + Comparison.Exported + "\n" + Options.After,
                                     Pair.Imported, Pair.ImportedLog);
  });
  std::vector<::testing::AssertionResult> Results;
  for (std::size_t i = 0; i < Comparisons.size(); ++i) {
    if (!Comparisons[i].ImportError.empty()) {
      Results.push_back(::testing::AssertionFailure() << Comparisons[i].ImportError);
      continue;
    }
    Results.push_back(PicturesAgree(Comparisons[i], Rendered[i]));
    if (Results.back())
      fs::remove_all(Rendered[i].Folder);
  }
  return Results;
}

// Renders Before + Text + After and Before + Exported + After and compares the pictures.
inline ::testing::AssertionResult PicturesAgree(const std::string &Text,
                                                const std::string &Exported,
                                                const POptions &Options = POptions()) {
  return PicturesAgree(std::vector<PComparison>{{Text, Exported, Options, ""}}).front();
}

// Imports Text and exports the scene through the kernel, on the caller's thread: the comparison
// of the renders of the text and of the export, ready for PicturesAgree.
// The scene's export after it was saved into a scene file and read back: what a user who saved
// the import renders the next day. Empty, with Error set, when the file was refused.
inline std::string ExportedAfterSaveAndLoad(const PSession &Session, std::string &Error) {
  std::stringstream File;
  PSceneFileWriteOptions Write;
  Write.SaveThumbnails = false;
  SaveSceneFile(File, Session, Write);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded =
      OpenSceneFile(File, "scene.rvl", PSceneFileReadOptions(), Refusal);
  if (Loaded == nullptr) {
    Error = "the saved import was refused: " + Refusal.Caption + ": " + Refusal.Text;
    return std::string();
  }
  return ExportedScript(*Loaded->Scene());
}

inline PComparison Imported(const std::string &Text, const POptions &Options = POptions()) {
  SaveSeed(Text);
  Support::RegisterKernelFactories();
  PSession Session;
  PScene *const Scene = Session.Scene();
  TRVLImporterOptions ImporterOptions;
  ImporterOptions.PovRayPresetsOptions()->SetImageWidth(PictureWidth);
  ImporterOptions.PovRayPresetsOptions()->SetImageHeight(PictureHeight);
  if (!Options.SearchPaths.empty())
    ImporterOptions.SearchPathsOptions()->AssignSearchPaths(Options.SearchPaths);
  PPovParser Parser(&ImporterOptions);
  std::string Error;
  Parser.OnError = [&Error](int Line, const char *Message, const char *) {
    Error = std::to_string(Line) + ": " + Message;
  };
  FakeEditorFiles Editor;
  Editor.Set("/render/scene.pov", Text);
  Parser.Parse(Scene, "/render/scene.pov", &Editor);
  if (!Error.empty())
    return {Text, "", Options, "the import failed: " + Error};
  const std::string Exported = ExportedScript(*Scene);
  const std::string Reloaded = ExportedAfterSaveAndLoad(Session, Error);
  if (!Error.empty())
    return {Text, Exported, Options, Error};
  if (Reloaded != Exported) {
    std::size_t At = 0;
    while (At < Exported.size() && At < Reloaded.size() && Exported[At] == Reloaded[At])
      ++At;
    const std::size_t From =
        Exported.rfind('\n', At) == std::string::npos ? 0 : Exported.rfind('\n', At) + 1;
    return {Text, Exported, Options,
            "saved and read back, the import exports differently from line " +
                std::to_string(std::count(Exported.begin(), Exported.begin() + From, '\n') + 1) +
                ":\n" + Exported.substr(From, 300) + "\n--- read back:\n" +
                Reloaded.substr(From, 300)};
  }
  return {Text, Exported, Options, ""};
}

// Imports Text, exports the scene through the kernel and compares the renders of the text and
// of the export (PicturesAgree). The caller skips when the renderer is missing.
inline ::testing::AssertionResult AgreesWithPovRay(const std::string &Text,
                                                   const POptions &Options = POptions()) {
  return PicturesAgree(std::vector<PComparison>{Imported(Text, Options)}).front();
}

// AgreesWithPovRay for each of Texts under the same Options: the imports one after another, the
// renders side by side. One result for each text, in their order.
inline std::vector<::testing::AssertionResult>
AgreeWithPovRay(const std::vector<std::string> &Texts, const POptions &Options = POptions()) {
  std::vector<PComparison> Comparisons;
  for (const std::string &Text : Texts)
    Comparisons.push_back(Imported(Text, Options));
  return PicturesAgree(Comparisons);
}

// AgreeWithPovRay, each text's result expected, the text shown with a failure.
inline void ExpectAgreeWithPovRay(const std::vector<std::string> &Texts,
                                  const POptions &Options = POptions()) {
  const std::vector<::testing::AssertionResult> Results = AgreeWithPovRay(Texts, Options);
  for (std::size_t i = 0; i < Texts.size(); ++i) {
    EXPECT_TRUE(Results[i]) << Texts[i];
  }
}

} // namespace RenderComparison
} // namespace ParserTest
} // namespace RVL
