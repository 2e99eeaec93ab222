// What the host reads and writes around povray: the settings copy and povray's option summary.
#include "Tavrel3D_POVRay_Host/RVLPovRayJob.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>

namespace RVL {
namespace {

TEST(PovRayJobTest, SettingsCopyMakesOnlyTheSysTypeBmp) {
  const struct {
    const char *In;
    const char *Out;
    bool OutputOff;
  } rows[] = {
      {"Output_File_Type=S\n", "Output_File_Type=B\n", false},
      {"output_file_type = s ; sys\r\n", "output_file_type = b ; sys\r\n", false},
      {"Output_File_Type=N\nOutput_to_File=Off\n", "Output_File_Type=N\nOutput_to_File=Off\n",
       true},
      {"; Output_File_Type=S\nOutput_to_File=on", "; Output_File_Type=S\nOutput_to_File=on", false},
      {"Input_File_Name=S.pov\nOutput_File_Name=S\nOutput_to_File=false\n",
       "Input_File_Name=S.pov\nOutput_File_Name=S\nOutput_to_File=false\n", true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.In);
    bool outputOff = !row.OutputOff;
    EXPECT_EQ(TRVLPovRayJob::FixSettings(row.In, outputOff), row.Out);
    EXPECT_EQ(outputOff, row.OutputOff);
  }
}

TEST(PovRayJobTest, OutputFileIsReadAcrossTheWrap) {
  const std::string wrapped =
      "Image Output Options\n"
      "  Image resolution.....16 by 12 (rows 1 to 12, columns 1 to 16).\n"
      "  Output file........../tmp/pvt/a-very-long-folder-name-that-goes-on-and-on-and-\n"
      "on/out.bmp, 24 bpp BMP\n"
      "  Dithering............Off\n";
  EXPECT_EQ(TRVLPovRayJob::OutputFileOf(wrapped),
            "/tmp/pvt/a-very-long-folder-name-that-goes-on-and-on-and-on/out.bmp");
  EXPECT_EQ(TRVLPovRayJob::OutputFileOf("  Output file..........small.png, 24 bpp PNG\r\n"),
            "small.png");
  EXPECT_EQ(TRVLPovRayJob::OutputFileOf("  Output file..........a, 8 bpp, b.tga, 32 bpp "
                                        "Targa\n"),
            "a, 8 bpp, b.tga");
  EXPECT_EQ(TRVLPovRayJob::OutputFileOf("  Graphic display......Off\n"), "");
}

TEST(PovRayJobTest, ErrorLinesAreJoinedAcrossTheWrapAndTakenOnce) {
  const std::string messages =
      "Information Output Options\n"
      "  Error Stream to console......On\n"
      "==== [Parsing...] ==========================================================\n"
      "Parse Warning: something harmless\n"
      "File 'a.pov' line 3: Parse Error: No matching } in 'sphere', undeclared\n"
      " identifier 'oops' found instead\n"
      "Fatal error in parser: Frontend halted render.\r\n"
      "Fatal error in parser: Frontend halted render.\n"
      "Render failed\n";
  EXPECT_EQ(TRVLPovRayJob::ErrorLinesOf(messages),
            "File 'a.pov' line 3: Parse Error: No matching } in 'sphere', undeclared identifier "
            "'oops' found instead\n"
            "Fatal error in parser: Frontend halted render.");
  EXPECT_EQ(TRVLPovRayJob::ErrorLinesOf("Timed out waiting for worker thread startup\n"),
            "Timed out waiting for worker thread startup");
  EXPECT_EQ(TRVLPovRayJob::ErrorLinesOf("Rendered 192 of 192 pixels\rPOV-Ray finished\n"), "");
  // povray's warnings are no errors, their wrapped rest included, whatever they say.
  EXPECT_EQ(TRVLPovRayJob::ErrorLinesOf(
                "==== [Parsing...] ==========================================================\n"
                "Possible Parse Error: assumed_gamma not specified in this POV-Ray 3.7 or later\n"
                " scene. Future versions of POV-Ray may consider this a fatal error. To avoid\n"
                " this warning, explicitly specify 'assumed_gamma 1.0' in the global_settings\n"
                " section. See the documentation for more details.\n"
                "Parse Warning: an error in the making\n"
                "Rendered 1024 of 76800 pixels (1%)"),
            "");
  EXPECT_EQ(TRVLPovRayJob::ErrorLinesOf("Possible Rendering Error: Timed out waiting for worker "
                                        "thread startup\n"),
            "Possible Rendering Error: Timed out waiting for worker thread startup");
}

// A failure says first how povray ended, then its last error lines; one in which povray named
// no error still says how it ended.
TEST(PovRayJobTest, FailureSaysHowPovrayEndedThenItsLastErrors) {
  const std::string longLine(250, 'x');
  const struct {
    int Status;
    std::string Errors;
    const char *File, *ReadError;
    std::string Text;
  } rows[] = {
      {W_EXITCODE(0, SIGKILL), "", "", "",
       "povray was ended by signal 9 (Killed) without a message"},
      {W_EXITCODE(0, SIGSEGV), "", "", "",
       "povray was ended by signal 11 (Segmentation fault) without a message"},
      {W_EXITCODE(1, 0), "", "", "", "povray ended with exit status 1 without a message"},
      {W_EXITCODE(1, 0), "Parse Error: oops\nFatal error in parser: Cannot parse input.", "", "",
       "povray ended with exit status 1:\nParse Error: oops\n"
       "Fatal error in parser: Cannot parse input."},
      {W_EXITCODE(0, SIGTERM), "Render error: a", "", "",
       "povray was ended by signal 15 (Terminated):\nRender error: a"},
      // The last lines fit in the modeler's message; earlier ones give way.
      {W_EXITCODE(2, 0), "Error 1 " + longLine + "\nError 2\nError 3", "", "",
       "povray ended with exit status 2:\nError 2\nError 3"},
      {W_EXITCODE(2, 0), "Error 1\nError 2 " + longLine + longLine, "", "",
       "povray ended with exit status 2:\nError 2 " + longLine + longLine},
      {W_EXITCODE(0, 0), "", "", "", "povray ended without naming the picture it wrote"},
      {W_EXITCODE(0, 0), "", "/tmp/a.png", "Unsupported image format",
       "The picture povray wrote could not be read: /tmp/a.png (Unsupported image format)"},
      {W_EXITCODE(0, 0), "", "/tmp/a.png", "",
       "The picture povray wrote could not be read: /tmp/a.png"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Text);
    EXPECT_EQ(TRVLPovRayJob::FailureText(row.Status, row.Errors, row.File, row.ReadError),
              row.Text);
  }
}

// povray writes a state file beside the picture while it renders, named after it.
TEST(PovRayJobTest, StateFileIsNamedAfterTheOutputFileOnceTheSummaryNamedIt) {
  const std::string summary = "Image Output Options\n"
                              "  Image resolution.....16 by 12 (rows 1 to 12, columns 1 to 16).\n";
  const struct {
    std::string Messages;
    const char *State;
  } rows[] = {
      {summary + "  Output file..........small.png, 24 bpp PNG\n  Dithering............Off\n",
       "small.pov-state"},
      {summary + "  Output file..........my.scene.bmp, 24 bpp BMP\n  Dithering......",
       "my.scene.pov-state"},
      {summary + "  Output file........../a.b/noext, 24 bpp BMP\n  Dithering.....",
       "/a.b/noext.pov-state"},
      // Not complete yet: the name may go on in the next line.
      {summary + "  Output file..........small.png, 24 bpp PNG\n", ""},
      {summary + "  Output file: Disabled\n  Dithering............Off\n", ""},
      {summary, ""},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Messages);
    EXPECT_EQ(TRVLPovRayJob::StateFileOf(row.Messages), row.State);
  }
}

} // namespace
} // namespace RVL
