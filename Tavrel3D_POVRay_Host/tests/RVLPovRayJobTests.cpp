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
}

// A failure in which povray named no error still tells how povray ended.
TEST(PovRayJobTest, FailureWithoutPovraysWordsSaysHowItEnded) {
  const struct {
    int Status;
    const char *File, *ReadError, *Text;
  } rows[] = {
      {W_EXITCODE(0, SIGKILL), "", "", "povray was ended by signal 9 (Killed) without a message"},
      {W_EXITCODE(0, SIGSEGV), "", "",
       "povray was ended by signal 11 (Segmentation fault) without a message"},
      {W_EXITCODE(1, 0), "", "", "povray ended with exit status 1 without a message"},
      {W_EXITCODE(0, 0), "", "", "povray ended without naming the picture it wrote"},
      {W_EXITCODE(0, 0), "/tmp/a.png", "Unsupported image format",
       "The picture povray wrote could not be read: /tmp/a.png (Unsupported image format)"},
      {W_EXITCODE(0, 0), "/tmp/a.png", "",
       "The picture povray wrote could not be read: /tmp/a.png"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Text);
    EXPECT_EQ(TRVLPovRayJob::SilentFailureText(row.Status, row.File, row.ReadError), row.Text);
  }
}

} // namespace
} // namespace RVL
