// scratch: not committed
#include "Tavrel_Parser/tests/RVLRenderComparison.h"
#include <filesystem>
#include <fstream>
#include <iterator>

namespace RVL {
namespace ParserTest {
namespace {

// Imports each scene in the INC_SWEEP_DIR folder and leaves one result beside it: a.pov gives
// a.exp.pov, or a.err if the import reported an error. Without the variable the test is skipped.
TEST(Scratch, IncSweepExport) {
  const char *Dir = std::getenv("INC_SWEEP_DIR");
  if (Dir == nullptr)
    GTEST_SKIP();
  namespace fs = std::filesystem;
  std::vector<fs::path> Files;
  for (const auto &E : fs::directory_iterator(Dir))
    if (E.path().extension() == ".pov" && E.path().string().find(".exp.") == std::string::npos)
      Files.push_back(E.path());
  std::sort(Files.begin(), Files.end());
  for (const fs::path &F : Files) {
    std::ifstream In(F);
    std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    Support::RegisterKernelFactories();
    // Scene, options and parser are new for each file, so nothing declared in one scene reaches
    // the next.
    std::unique_ptr<PScene> Scene(PFactories::Factories().SceneFactory()->Create());
    TRVLImporterOptions ImporterOptions;
    ImporterOptions.PovRayPresetsOptions()->SetImageWidth(160);
    ImporterOptions.PovRayPresetsOptions()->SetImageHeight(120);
    ImporterOptions.SearchPathsOptions()->AssignSearchPaths({"/usr/share/povray-3.7/include"});
    PPovParser Parser(&ImporterOptions);
    std::string Error;
    Parser.OnError = [&Error](int Line, const char *Message, const char *File) {
      // Each error replaces the one before, so the last one reported is written.
      Error = FileText(File) + ":" + std::to_string(Line) + ": " + Message;
    };
    FakeEditorFiles Editor;
    // Every scene is parsed under this one name, so errors in the scene itself show this path, not
    // the real file's.
    Editor.Set("/render/scene.pov", Text);
    Parser.Parse(Scene.get(), "/render/scene.pov", &Editor);
    fs::path Out = F;
    if (!Error.empty()) {
      std::ofstream(Out.replace_extension(".err")) << Error << "\n";
      continue;
    }
    std::ofstream(Out.replace_extension(".exp.pov")) << RenderComparison::ExportedScript(*Scene);
  }
}

} // namespace
} // namespace ParserTest
} // namespace RVL
