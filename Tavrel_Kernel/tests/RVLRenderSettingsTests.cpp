/*
 * Pins down what PRenderSettings writes, keeps and accepts: the options text for povray, the
 * clamping in its setters, its chunk bytes and its clones. The option tests start from a fresh
 * object, change it through setters and compare the text that Script returns. Quick render is a
 * mode laid over the ordinary settings: it adds a Quality line and can suppress anti-aliasing and
 * the saved image. Loading from a chunk goes past the setters' limits, so values may survive there
 * that a setter would clamp. The last test feeds the written options to povray itself and looks at
 * the pictures.
 */
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "RVLSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace {

using namespace AnimationTest;
using SettingsTest::Script;
using RS = PRenderSettings;

const PObjectPropertyInterfaceInfo &RenderSettingsInfo() {
  static const PObjectPropertyInterfaceInfo RenderSettingsInfo(
      PObjectPropertyInterfaceInfoInitStruct{36, "render settings"});
  return RenderSettingsInfo;
}

TEST(RenderSettingsTest, RenderOptions) {
  // Change edits a fresh object and Expected is the full text, so a missing, extra or misplaced
  // line fails the case.
  struct Case {
    const char *Name;
    std::function<void(RS &)> Change;
    std::string Expected;
  };
  const Case cases[] = {
      {"new", [](RS &) {},
       "Width = 320\nHeight = 240\nAntialias = Off\nOutput_to_File = On\n"
       "Output_File_Type = B\nVerbose = Off\n"},
      {"anti-aliasing without jitter", [](RS &r) { r.SetUseAA(true); },
       "Width = 320\nHeight = 240\nAntialias = On\nSampling_Method = 1\n"
       "Antialias_Threshold = 0.300\nJitter = Off\nAntialias_Depth = 3\nOutput_to_File = On\n"
       "Output_File_Type = B\nVerbose = Off\n"},
      {"anti-aliasing with jitter, PNG with alpha",
       [](RS &r) {
         r.SetWidth(640);
         r.SetHeight(480);
         r.SetUseAA(true);
         // Jitter_Amount is written just when jitter is on; the case before has Jitter = Off and
         // no amount.
         r.SetJitter(true);
         r.SetJitterAmount(0.5f);
         r.SetSamplingMethod(RS::smAdaptiveRecursive);
         r.SetThreshold(0.1f);
         r.SetDepth(4);
         r.SetOutputFileType(RS::oftPNG);
         r.SetOutputAlphaChannel(true);
       },
       "Width = 640\nHeight = 480\nAntialias = On\nSampling_Method = 2\n"
       "Antialias_Threshold = 0.100\nJitter = On\nJitter_Amount = 0.500\nAntialias_Depth = 4\n"
       "Output_to_File = On\nOutput_File_Type = N\nOutput_Alpha = 1\nVerbose = Off\n"},
      {"no saved image",
       [](RS &r) {
         r.SetSaveImage(false);
         // Has no effect here: without a saved image neither the file type nor the alpha option is
         // written.
         r.SetOutputAlphaChannel(true);
       },
       "Width = 320\nHeight = 240\nAntialias = Off\nOutput_to_File = Off\nVerbose = Off\n"},
      {"quick render with both overrides",
       [](RS &r) {
         r.SetUseAA(true);
         // Quick render's own anti-aliasing and saving flags start off, so they override UseAA and
         // SaveImage and both options come out Off.
         r.SetQuickRender(true);
         // Level 5 is the fifth entry of the quality list 1, 3, 4, 5, 7, 8, 11, hence Quality = 7.
         r.SetQuickRenderQuality(5);
       },
       "Width = 320\nHeight = 240\nAntialias = Off\nOutput_to_File = Off\nVerbose = Off\n"
       "Quality = 7\n"},
      {"quick render keeping anti-aliasing and the image",
       [](RS &r) {
         r.SetUseAA(true);
         r.SetOutputFileType(RS::oftTGA);
         r.SetQuickRender(true);
         // With both quick flags on, the ordinary anti-aliasing and file options are written as
         // usual, followed by the quality of the default level 1.
         r.SetQuickRenderAntiAlias(true);
         r.SetQuickRenderSaveImage(true);
       },
       "Width = 320\nHeight = 240\nAntialias = On\nSampling_Method = 1\n"
       "Antialias_Threshold = 0.300\nJitter = Off\nAntialias_Depth = 3\nOutput_to_File = On\n"
       "Output_File_Type = T\nVerbose = Off\nQuality = 1\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    RS settings(RenderSettingsInfo());
    c.Change(settings);
    EXPECT_EQ(Script(settings), c.Expected);
  }
}

TEST(RenderSettingsTest, FileTypeLettersAndQualities) {
  // Indexed by the enumeration's value, so reordering the output types would change the letters
  // expected.
  const char letters[] = {'B', 'C', 'T', 'P', 'N'};
  for (int type = 0; type <= 4; ++type) {
    SCOPED_TRACE(type);
    RS settings(RenderSettingsInfo());
    settings.SetOutputFileType(RS::Output_File_Type(type));
    EXPECT_NE(Script(settings).find(std::string("Output_File_Type = ") + letters[type] + "\n"),
              std::string::npos);
  }
  // Entry level - 1 belongs to a level: 1 gives 1, 2 gives 3 and 7 gives 11. The steps are uneven,
  // so the list has to be kept in step with the export.
  const int qualities[] = {1, 3, 4, 5, 7, 8, 11};
  for (int level = 1; level <= 7; ++level) {
    SCOPED_TRACE(level);
    RS settings(RenderSettingsInfo());
    settings.SetQuickRender(true);
    settings.SetQuickRenderQuality(level);
    const std::string script = Script(settings);
    // Taking the text from the last Quality to the end also proves that the option closes the
    // script.
    EXPECT_EQ(script.substr(script.rfind("Quality")),
              "Quality = " + std::to_string(qualities[level - 1]) + "\n");
  }
}

TEST(RenderSettingsTest, NewObjectDefaultsAndQuickRenderOff) {
  RS settings(RenderSettingsInfo());
  EXPECT_EQ(settings.Identifier(), 0xD0030000u);
  EXPECT_EQ(settings.Interface().Owner(), &settings);
  EXPECT_EQ(settings.Interface().ImageIndex(), 36);
  EXPECT_FALSE(settings.QuickRender());
  EXPECT_EQ(settings.DeformingStrategy(), RS::dsPreserveCameraAspectRatio);
  EXPECT_EQ(settings.CameraAspectRatio(), 4.0f / 3.0f);
  EXPECT_EQ(settings.SamplingMethod(), RS::smAdaptiveNonRecursive);
  EXPECT_EQ(settings.JitterAmount(), 1.0f);
  EXPECT_EQ(settings.QuickRenderQuality(), 1);
  EXPECT_TRUE(settings.SaveImage());
}

TEST(RenderSettingsTest, SettersApplyTheirRules) {
  struct Case {
    const char *Name;
    std::function<void(RS &)> Set;
    // Returning double lets integers, floats and enumerators share one table; the expected values
    // are whole numbers, which float and double hold exactly.
    std::function<double(const RS &)> Get;
    double Expected;
  };
  // Limits seen here: width at least 1, jitter amount 0 to 4, threshold at most 3, depth 2 to 9,
  // initial frame at least 0, final frame at most 10000, file type 0 to 4, quick quality 1 to 7.
  // The deforming strategy and the camera aspect ratio are stored unchanged, even 9 and -2.
  const Case cases[] = {
      {"width 0", [](RS &r) { r.SetWidth(0); }, [](const RS &r) { return r.Width(); }, 1},
      {"width -7", [](RS &r) { r.SetWidth(-7); }, [](const RS &r) { return r.Width(); }, 1},
      {"height 0", [](RS &r) { r.SetHeight(0); }, [](const RS &r) { return r.Height(); }, 0},
      {"strategy kept", [](RS &r) { r.SetDeformingStrategy(RS::Deforming_Strategy(9)); },
       [](const RS &r) { return r.DeformingStrategy(); }, 9},
      {"aspect kept", [](RS &r) { r.SetCameraAspectRatio(-2); },
       [](const RS &r) { return r.CameraAspectRatio(); }, -2},
      {"jitter amount 5", [](RS &r) { r.SetJitterAmount(5); },
       [](const RS &r) { return r.JitterAmount(); }, 4},
      {"jitter amount -1", [](RS &r) { r.SetJitterAmount(-1); },
       [](const RS &r) { return r.JitterAmount(); }, 0},
      {"threshold 4", [](RS &r) { r.SetThreshold(4); }, [](const RS &r) { return r.Threshold(); },
       3},
      {"depth 1", [](RS &r) { r.SetDepth(1); }, [](const RS &r) { return r.Depth(); }, 2},
      {"depth 12", [](RS &r) { r.SetDepth(12); }, [](const RS &r) { return r.Depth(); }, 9},
      {"initial frame -1", [](RS &r) { r.SetInitialFrame(-1); },
       [](const RS &r) { return r.InitialFrame(); }, 0},
      {"final frame 20000", [](RS &r) { r.SetFinalFrame(20000); },
       [](const RS &r) { return r.FinalFrame(); }, 10000},
      {"file type 9", [](RS &r) { r.SetOutputFileType(RS::Output_File_Type(9)); },
       [](const RS &r) { return r.OutputFileType(); }, 4},
      {"file type -2", [](RS &r) { r.SetOutputFileType(RS::Output_File_Type(-2)); },
       [](const RS &r) { return r.OutputFileType(); }, 0},
      {"quick quality 0", [](RS &r) { r.SetQuickRenderQuality(0); },
       [](const RS &r) { return r.QuickRenderQuality(); }, 1},
      {"quick quality 8", [](RS &r) { r.SetQuickRenderQuality(8); },
       [](const RS &r) { return r.QuickRenderQuality(); }, 7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    RS settings(RenderSettingsInfo());
    c.Set(settings);
    EXPECT_EQ(c.Get(settings), c.Expected);
  }
}

TEST(RenderSettingsTest, ChunkBytesAndLoad) {
  RS settings(RenderSettingsInfo());
  settings.SetWidth(800);
  settings.SetHeight(600);
  settings.SetSaveImage(false);
  settings.SetDeformingStrategy(RS::dsAllowImageDeformation);
  settings.SetUseAA(true);
  settings.SetSamplingMethod(RS::smAdaptiveRecursive);
  settings.SetJitter(true);
  settings.SetJitterAmount(0.5f);
  settings.SetDepth(5);
  settings.SetThreshold(0.2f);
  settings.SetInitialFrame(3);
  settings.SetFinalFrame(30);
  settings.SetOutputFileType(RS::oftPPM);
  settings.SetQuickRenderQuality(6);
  settings.SetQuickRenderSaveImage(true);
  settings.SetQuickRender(true);
  // Fields in file order, with enumerations as 32-bit integers: nine integers, two floats and six
  // flags of two bytes each make 56 bytes. Inserting or moving a field would break the reading of
  // files already saved.
  const std::string body =
      Le<std::int32_t>(800) + Le<std::int32_t>(600) + LeBool(false) + Le<std::int32_t>(2) +
      LeBool(true) + LeBool(false) + Le<std::int32_t>(2) + LeBool(true) + Le<float>(0.5f) +
      Le<std::int32_t>(5) + Le<float>(0.2f) + Le<std::int32_t>(3) + Le<std::int32_t>(30) +
      Le<std::int32_t>(3) + Le<std::int32_t>(6) + LeBool(false) + LeBool(true);
  EXPECT_EQ(SaveBody(settings), body);

  // The quick-render flag is not in the file; a loaded object keeps its own.
  RS loaded(RenderSettingsInfo());
  LoadChunk(SaveChunk(settings), loaded, 10400);
  EXPECT_EQ(SaveBody(loaded), body);
  EXPECT_FALSE(loaded.QuickRender());

  // The enumerations keep the low byte and the file type is clamped; the rest as read.
  const std::string wild = MakeChunk(0xD0030000, [](PFiler &f) {
    // Streamed as raw values, past the setters: strategy 0x105 keeps 0x05, sampling method 0x207
    // keeps 0x07, and depth 40 stays although SetDepth would stop at 9.
    f << -5 << -6 << true << 0x105 << false << true << 0x207 << false << 9.0f << 40 << -1.0f << -3
      << 50000 << 0x1FF << 12 << true << false;
  });
  RS kept(RenderSettingsInfo());
  LoadChunk(wild, kept, 10400);
  EXPECT_EQ(kept.Width(), -5);
  EXPECT_EQ(kept.Height(), -6);
  EXPECT_EQ(kept.DeformingStrategy(), 5);
  EXPECT_EQ(kept.SamplingMethod(), 7);
  EXPECT_EQ(kept.JitterAmount(), 9.0f);
  EXPECT_EQ(kept.Depth(), 40);
  EXPECT_EQ(kept.Threshold(), -1.0f);
  EXPECT_EQ(kept.InitialFrame(), -3);
  EXPECT_EQ(kept.FinalFrame(), 50000);
  EXPECT_EQ(kept.OutputFileType(), RS::oftBMP); // low byte 0xFF is -1
  EXPECT_EQ(kept.QuickRenderQuality(), 12);
  // A level outside 1 .. 7 cannot be exported as a quality.
  kept.SetQuickRender(true);
  // The quality is written just for quick render, so level 12 loads without complaint and ends in
  // a failing check once the script is asked for.
  EXPECT_TRUE(FailsCheck([&] { Script(kept); }, "false", "RVLRenderSettings"));
}

TEST(RenderSettingsTest, CloneKeepsQuickRenderAndInsertion) {
  RS settings(RenderSettingsInfo());
  settings.SetQuickRender(true);
  settings.SetWidth(99);
  // Clone returns a new object for the caller to own and, unlike a chunk, carries the quick-render
  // flag.
  std::unique_ptr<PObjectProperty> clone(settings.Clone());
  auto *copy = dynamic_cast<RS *>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->QuickRender());
  EXPECT_EQ(Script(*copy), Script(settings));
  // The copy needs an interface of its own; one still pointing at the original would act on the
  // wrong object.
  EXPECT_EQ(copy->Interface().Owner(), copy);
  EXPECT_EQ(copy->Parent(), nullptr);

  SettingsTest::RecordingParent parent;
  // The settings' interface answers by calling the parent's method for render settings, passing
  // its owner; RecordingParent notes that call and its argument.
  EXPECT_EQ(settings.Interface().CanInsertTo(parent.Interface()), irOccupied);
  EXPECT_EQ(parent.Called, "CanInsertRenderSettings");
  EXPECT_EQ(parent.Argument, &settings);
  settings.Interface().InsertTo(parent.Interface());
  EXPECT_EQ(parent.Called, "InsertRenderSettings");
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

// Each output type's settings file, beside a small scene, runs in povray alone and leaves the
// picture it names.
TEST(Render, EverySettingsFileRunsInPovrayAlone) {
  if (!TestDoubles::HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  const std::filesystem::path Folder = std::filesystem::temp_directory_path() /
                                       ("tavrel_settings_render_" + std::to_string(::getpid()));
  // Serves as HOME for povray, so settings in the user's real home directory stay out of the
  // result.
  std::filesystem::create_directories(Folder / "home");
  const struct {
    RS::Output_File_Type Type;
    const char *Extension;
    // The bytes the picture must begin with, such as BM for a bitmap or P6 for a PPM.
    const char *Magic;
  } Types[] = {{RS::oftBMP, ".bmp", "BM"},
               {RS::oftTGARLE, ".tga", ""},
               {RS::oftTGA, ".tga", ""},
               {RS::oftPPM, ".ppm", "P6"},
               {RS::oftPNG, ".png", "\x89PNG"}};
  // Each type in a folder of its own: the settings written one after another, then rendered
  // side by side.
  const std::size_t Count = std::size(Types);
  std::vector<std::filesystem::path> Folders;
  for (std::size_t i = 0; i < Count; ++i) {
    Folders.push_back(Folder / std::to_string(i));
    std::filesystem::create_directories(Folders[i]);
    // The temporary stream closes at the end of the statement, so the scene is complete on disk
    // before povray starts.
    std::ofstream(Folders[i] / "scene.pov") << "camera { location <0,0,-3> look_at 0 }\n"
                                               "light_source { <2,4,-3> rgb 1 }\n"
                                               "sphere { 0, 1 pigment { rgb <1,0.5,0.2> } }\n";
    RS settings(RenderSettingsInfo());
    settings.SetWidth(16);
    settings.SetHeight(12);
    settings.SetOutputFileType(Types[i].Type);
    // The script lacks the file names, so they are added here; the output name has no extension,
    // and povray appends the one for the file type.
    std::ofstream(Folders[i] / "scene.ini") << Script(settings) << "Input_File_Name = scene.pov\n"
                                            << "Output_File_Name = picture\n";
  }
  // -1 stands until a render reports its status, so one that never ran fails the check below. Each
  // job writes its own element, which needs no lock.
  std::vector<int> Statuses(Count, -1);
  Testing::RunConcurrently(Count, [&](std::size_t i) {
    // Changing to the type's folder makes the relative names in scene.ini resolve there; timeout
    // ends a render that hangs, with a non-zero status.
    const std::string Command = "cd '" + Folders[i].string() + "' && HOME='" +
                                (Folder / "home").string() +
                                "' timeout 60 povray scene.ini -D > povray.log 2>&1";
    Statuses[i] = Testing::RunPovRay(Command, Folders[i] / "povray.log");
  });
  for (std::size_t i = 0; i < Count; ++i) {
    SCOPED_TRACE(Types[i].Extension);
    EXPECT_EQ(Statuses[i], 0) << (Folders[i] / "povray.log");
    if (Statuses[i] != 0)
      continue;
    std::ifstream Picture(Folders[i] / (std::string("picture") + Types[i].Extension),
                          std::ios::binary);
    // Four bytes are enough for the longest signature, that of PNG; a shorter or missing picture
    // fails the read.
    std::string Head(4, '\0');
    if (!Picture.read(&Head[0], 4)) {
      ADD_FAILURE() << "no picture";
      continue;
    }
    EXPECT_EQ(Head.compare(0, std::strlen(Types[i].Magic), Types[i].Magic), 0);
  }
  // After a failure the folder stays, with the settings and povray.log to look into.
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
