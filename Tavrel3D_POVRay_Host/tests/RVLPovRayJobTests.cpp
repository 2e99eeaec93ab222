// What the host reads and writes around povray: the settings copy and povray's option summary.
#include "Tavrel3D_POVRay_Host/RVLPovRayJob.h"

#include "Tavrel3D_POVRay_Host/RVLPvengineHost.h"
#include "Tavrel3D_POVRay_Host/tests/RVLHostTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
  // A break between words, before 80 columns, leaves the word's blank at the next line's start
  // (as povray printed these).
  const struct {
    const char *Summary;
    const char *File;
  } breaks[] = {
      {"  Output file........../tmp/abcdefghijklmnopqrstuvwxyz123/capture.bmp, 24 bpp\n"
       " BMP\n",
       "/tmp/abcdefghijklmnopqrstuvwxyz123/capture.bmp"},
      {"  Output file........../tmp/abcdefghijklmnopqrstuvwxyz12345678/capture.bmp, 24\n"
       " bpp BMP\n",
       "/tmp/abcdefghijklmnopqrstuvwxyz12345678/capture.bmp"},
      {"  Output file........../tmp/abcdefghijklmnopqrstuvwxyz1234567890a/capture.bmp,\n"
       " 24 bpp BMP\n",
       "/tmp/abcdefghijklmnopqrstuvwxyz1234567890a/capture.bmp"},
      {"  Output file........../tmp/my scene/a b c d e f g h i j k l m n o p q r s\n"
       " t.bmp, 24 bpp BMP\n",
       "/tmp/my scene/a b c d e f g h i j k l m n o p q r s t.bmp"},
      {"  Output file........../tmp/my scene/a-name-that-goes-on-until-the-line-is-full\n"
       " and beyond.bmp, 24 bpp BMP\n",
       "/tmp/my scene/a-name-that-goes-on-until-the-line-is-full and beyond.bmp"},
  };
  for (const auto &row : breaks) {
    SCOPED_TRACE(row.Summary);
    EXPECT_EQ(
        TRVLPovRayJob::OutputFileOf(std::string(row.Summary) + "  Dithering............Off\n"),
        row.File);
    EXPECT_EQ(
        TRVLPovRayJob::OutputFileOf(std::string(row.Summary) + "Information Output Options\n"),
        row.File);
  }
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

// povray prints an option summary for each frame of a range, each naming that frame's picture:
// the messages name the picture of the frame they end in. Its frame lines tell which frame of
// the range starts.
TEST(PovRayJobTest, OutputFileIsTheLastFramesAndFrameLinesTellTheFrame) {
  const std::string frames = "Rendering frame 1 of 3\n\n"
                             "  Output file..........s0003.png, 24 bpp PNG\n"
                             "Rendered 192 of 192 pixels (100%)\n"
                             "Rendering frame 2 of 3\n\n"
                             "  Output file..........s0004.png, 24 bpp PNG\n"
                             "Rendering frame 3 of 3\n\n"
                             "  Output file........../tmp/x/capture0005.bmp, 24 bpp BMP\n"
                             "  Dithering............Off\n";
  EXPECT_EQ(TRVLPovRayJob::OutputFileOf(frames), "/tmp/x/capture0005.bmp");
  EXPECT_EQ(TRVLPovRayJob::StateFileOf(frames), "/tmp/x/capture0005.pov-state");
  EXPECT_EQ(TRVLPovRayJob::OutputFileOf(frames.substr(0, frames.find("Rendering frame 3"))),
            "s0004.png");
  const struct {
    const char *Line;
    bool Is;
    int Frame, Frames;
  } rows[] = {{"Rendering frame 1 of 3", true, 1, 3},  {"Rendering frame 12 of 200", true, 12, 200},
              {"Rendering frame 1 of 1", true, 1, 1},  {"Rendering frame 4 of 3", false, 0, 0},
              {"Rendering frame x of 3", false, 0, 0}, {"==== [Rendering...] ====", false, 0, 0},
              {"Rendering frame 0 of 3", false, 0, 0}, {"Rendered 1 of 2 pixels", false, 0, 0}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Line);
    int frame = 0, count = 0;
    EXPECT_EQ(TRVLPovRayJob::FrameStartOf(row.Line, frame, count), row.Is);
    if (row.Is) {
      EXPECT_EQ(frame, row.Frame);
      EXPECT_EQ(count, row.Frames);
    }
  }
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

// Each frame of a render, one or a range, with povray's output file or without (a capture of the
// job's own), ends with povray's own picture of that frame, and the last one handed over is the
// last frame's: what the host shows at the end and gives the modeler.
class PvengineRangeTest : public TLinkTest {
protected:
  // The pixels in which two pictures differ; all of them when their sizes do.
  static int PixelsApart(const QImage &a, const QImage &b) {
    if (a.size() != b.size() || a.isNull())
      return std::max(1, b.width() * b.height());
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int apart = 0;
    for (int y = 0; y < left.height(); ++y)
      for (int x = 0; x < left.width(); ++x)
        apart += left.pixel(x, y) != right.pixel(x, y);
    return apart;
  }
};

// The files the host reads by name, the render settings a request names and pvengine.ini, never
// wait on what is not a regular file: a named pipe there is refused at once, by name.
TEST_F(PvengineRangeTest, NamedFilesThatAreNotRegularAreRefusedWithoutWaiting) {
  const std::string fifo = Folder() + "/pipe.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TestSupport::PStuckOpenWatchdog watchdog(fifo);
  TRVLPovRayJob job;
  const bool started = job.Start(fifo, 16, 12);
  const std::vector<std::string> extensions = TRVLPvengineHost::ExtensionPaths(fifo);
  EXPECT_FALSE(watchdog.Stop()) << "the host waited on " << fifo;
  EXPECT_FALSE(started);
  EXPECT_EQ(job.ErrorText(),
            "Cannot read the render settings " + fifo + ": it is not a regular file");
  EXPECT_TRUE(extensions.empty());
}

TEST_F(PvengineRangeTest, EachFrameEndsWithPovraysPictureOfItAndTheRangeOnTheLast) {
  if (std::system("command -v povray >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";
  // Each frame has a colour of its own.
  WriteFile(Folder() + "/s.pov", "#version 3.7;\n"
                                 "background { rgb <frame_number / 10, 0.5, 0.2> }\n"
                                 "camera { location <0, 0, -4> look_at 0 }\n"
                                 "light_source { <3, 5, -4> rgb 1 }\n"
                                 "sphere { 0, 1 pigment { rgb <1, frame_number / 5, 0.1> } }\n");
  const std::string range = "Initial_Frame = 0\nFinal_Frame = 9999\n";
  const struct {
    const char *Name;
    std::string Settings; // after Input_File_Name
    std::vector<int> Frames;
    bool Range;   // povray tells of each frame
    bool Capture; // the output file is off: the job's capture
  } rows[] = {
      {"quick current frame (Shift+F9)",
       "Output_To_File = Off\n" + range + "Subset_Start_Frame = 3\nSubset_End_Frame = 3\n",
       {3},
       true,
       true},
      {"current frame (F9)",
       "Output_To_File = On\nOutput_File_Type = N\n" + range +
           "Subset_Start_Frame = 0\nSubset_End_Frame = 0\n",
       {0},
       true,
       false},
      {"range (Ctrl+F9)",
       "Output_To_File = On\nOutput_File_Type = N\n" + range +
           "Subset_Start_Frame = 0\nSubset_End_Frame = 2\n",
       {0, 1, 2},
       true,
       false},
      {"quick range (Ctrl+Shift+F9)",
       "Output_To_File = Off\n" + range + "Subset_Start_Frame = 1\nSubset_End_Frame = 2\n",
       {1, 2},
       true,
       true},
      {"one frame without frame lines",
       "Output_To_File = On\nOutput_File_Type = B\n",
       {0},
       false,
       false},
  };
  int number = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.Name);
    const std::string name = "r" + std::to_string(++number);
    WriteFile(Folder() + "/" + name + ".ini",
              "Input_File_Name = s.pov\nOutput_File_Name = " + name + "\n" + row.Settings);
    // povray alone on the same settings, with its output on: the pictures to be shown.
    const std::string alone = Folder() + "/alone" + std::to_string(number);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(alone)));
    // Of the same type as the job's picture (its capture is a BMP): povray's PNG and BMP of one
    // render differ.
    const std::string type = row.Capture || !row.Range ? "B" : "N";
    const std::string extension = type == "B" ? ".bmp" : ".png";
    const std::string command = "cd '" + Folder() + "' && povray " + name +
                                ".ini +W16 +H12 -D -V +F" + type + " +O'" + alone + "/ref" +
                                extension + "' > '" + alone + "/log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(alone + "/log");

    TRVLPovRayJob job;
    std::vector<QImage> shown;
    std::vector<std::pair<int, int>> starts;
    TRVLRenderEnd end = TRVLRenderEnd::Failed;
    job.OnFrame = [&](const QImage &frame) { shown.push_back(frame); };
    job.OnFrameStart = [&](int frame, int frames) { starts.emplace_back(frame, frames); };
    job.OnEnd = [&](TRVLRenderEnd how) { end = how; };
    ASSERT_TRUE(job.Start(Folder() + "/" + name + ".ini", 16, 12)) << job.ErrorText();
    job.Wait();
    EXPECT_EQ(end, TRVLRenderEnd::Finished) << job.ErrorText();
    ASSERT_EQ(shown.size(), row.Frames.size());
    for (std::size_t i = 0; i < row.Frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(row.Frames[i]));
      std::string digits = std::to_string(row.Frames[i]);
      digits.insert(0, 4 - digits.size(), '0');
      const std::string suffix = row.Range ? digits : std::string();
      const QImage expected = QImage(QString::fromStdString(alone + "/ref" + suffix + extension));
      ASSERT_FALSE(expected.isNull());
      EXPECT_EQ(PixelsApart(shown[i], expected), 0);
      // Where povray keeps its picture, it is povray's file of that frame.
      if (!row.Capture) {
        const std::string file = Folder() + "/" + name + suffix + extension;
        EXPECT_EQ(PixelsApart(QImage(QString::fromStdString(file)), expected), 0) << file;
      }
    }
    // Each frame of a range is told as it starts.
    std::vector<std::pair<int, int>> told;
    for (std::size_t i = 0; row.Range && i < row.Frames.size(); ++i)
      told.emplace_back(static_cast<int>(i) + 1, static_cast<int>(row.Frames.size()));
    EXPECT_EQ(starts, told);
  }
}

// povray breaks the lines of its option summary before 80 columns, between words where it can
// and inside a word where it must. Where the break falls in the line that names the capture
// ("  Output file..........<folder>/capture.bmp, 24 bpp BMP") depends on the length of the
// temporary folder's path, and so on the host's process number: the capture is read wherever
// the break falls.
TEST_F(PvengineRangeTest, CaptureIsReadWhereverPovraysWrapBreaksTheLineNamingIt) {
  if (std::system("command -v povray >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";
  WriteFile(Folder() + "/c.pov", "#version 3.7;\n"
                                 "camera { location <0, 0, -3> look_at 0 }\n"
                                 "light_source { <2, 4, -3> rgb 1 }\n"
                                 "sphere { 0, 1 pigment { rgb <1, 0.5, 0.2> } }\n");
  WriteFile(Folder() + "/c.ini", "Input_File_Name = c.pov\nOutput_To_File = Off\n");
  const char *const oldTemporary = std::getenv("TMPDIR");
  const std::string restore = oldTemporary != nullptr ? oldTemporary : "";
  // The job's capture is <TMPDIR>/pvengine-<pid>-XXXXXX/capture.bmp, and TMPDIR here
  // /tmp/<padding>XXXXXX.
  const std::size_t fixed = std::string("/tmp/XXXXXX/pvengine-").size() +
                            std::to_string(getpid()).size() +
                            std::string("-XXXXXX/capture.bmp").size();
  // The capture's path, of that length, and where povray breaks the line that names it.
  const struct {
    std::size_t Length;
    const char *Break;
  } rows[] = {
      {45, "nowhere: the line fits"},
      {47, "before \" BMP\""},
      {52, "before \" bpp BMP\""},
      {55, "before \" 24 bpp BMP\""},
      {56, "after the comma, at 80 columns"},
      {57, "after the name, at 80 columns"},
      {60, "inside the name, at 80 columns"},
  };
  std::string skipped;
  for (const auto &row : rows) {
    SCOPED_TRACE(std::string("the break ") + row.Break);
    if (row.Length < fixed) {
      // A process number of many digits leaves no room for the shortest paths.
      skipped += std::string(skipped.empty() ? "" : "; ") + "a capture path of " +
                 std::to_string(row.Length) + " characters";
      continue;
    }
    std::string pattern = "/tmp/" + std::string(row.Length - fixed, 'w') + "XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    setenv("TMPDIR", pattern.c_str(), 1);
    TRVLPovRayJob job;
    std::vector<QImage> shown;
    TRVLRenderEnd end = TRVLRenderEnd::Cancelled;
    job.OnFrame = [&](const QImage &frame) { shown.push_back(frame); };
    job.OnEnd = [&](TRVLRenderEnd how) { end = how; };
    const bool started = job.Start(Folder() + "/c.ini", 16, 12);
    job.Wait();
    if (restore.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", restore.c_str(), 1);
    // The job leaves nothing in the folder.
    EXPECT_EQ(rmdir(pattern.c_str()), 0) << pattern;
    ASSERT_TRUE(started) << job.ErrorText();
    EXPECT_EQ(end, TRVLRenderEnd::Finished) << job.ErrorText();
    EXPECT_EQ(shown.size(), 1u);
    if (!shown.empty()) {
      EXPECT_EQ(shown.back().size(), QSize(16, 12));
    }
  }
  if (!skipped.empty())
    GTEST_SKIP() << "not made with this process number: " << skipped;
}

// Runs Work in a child process as the user Uid of the group Gid alone. The child's exit code:
// Work's, or 99 where the process could not become that user.
int RunAsUser(uid_t uid, gid_t gid, const std::function<int()> &work) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
      _exit(99);
    _exit(work());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

// A picture povray renders never lands on a file another user put under its name: povray writes
// it into the job's own folder, and the job puts it beside the scene as a new file, never
// through a link. A (nobody) renders in a shared sticky folder, where C planted a link at the
// picture's name to A's private file while the render was asked for: the private file keeps
// its bytes, the link stays, the render fails naming the link, and A is still shown the
// picture.
TEST_F(PvengineRangeTest, APictureNeverGoesThroughALinkAnotherUserPlanted) {
  if (std::system("command -v povray >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";
  if (geteuid() != 0)
    GTEST_SKIP() << "only the superuser can plant another user's link and become the renderer";
  constexpr uid_t userA = 65534, userC = 4242;
  constexpr gid_t groupA = 65534, groupC = 4242;
  ASSERT_EQ(chmod(Folder().c_str(), 0711), 0);
  const std::string shared = Folder() + "/shared";
  const std::string privateFolder = Folder() + "/a-private";
  const std::string home = Folder() + "/a-home";
  for (const std::string &made : {shared, privateFolder, home})
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(made)));
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(chmod(privateFolder.c_str(), 0700), 0);
  const std::string secret = privateFolder + "/secret.txt";
  WriteFile(secret, "A's private notes\n");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  WriteFile(shared + "/s.pov", "#version 3.7;\n"
                               "camera { location <0, 0, -4> look_at 0 }\n"
                               "light_source { <3, 5, -4> rgb 1 }\n"
                               "sphere { 0, 1 pigment { rgb <1, 0.5, 0.1> } }\n");
  WriteFile(shared + "/s.ini", "Input_File_Name = s.pov\nOutput_File_Name = s\n"
                               "Output_To_File = On\nOutput_File_Type = N\n"
                               "Initial_Frame = 0\nFinal_Frame = 9999\n"
                               "Subset_Start_Frame = 0\nSubset_End_Frame = 0\n");
  for (const std::string &owned :
       {privateFolder, secret, home, shared + "/s.pov", shared + "/s.ini"})
    ASSERT_EQ(lchown(owned.c_str(), userA, groupA), 0) << owned;
  const std::string picture = shared + "/s0000.png";
  ASSERT_EQ(symlink(secret.c_str(), picture.c_str()), 0);
  ASSERT_EQ(lchown(picture.c_str(), userC, groupC), 0);
  const std::string result = home + "/result";
  const int ran = RunAsUser(userA, groupA, [&] {
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
    TRVLPovRayJob job;
    int shown = 0;
    TRVLRenderEnd end = TRVLRenderEnd::Cancelled;
    job.OnFrame = [&](const QImage &frame) { shown += frame.size() == QSize(16, 12); };
    job.OnEnd = [&](TRVLRenderEnd how) { end = how; };
    if (!job.Start(shared + "/s.ini", 16, 12))
      return 2;
    job.Wait();
    WriteFile(result, std::to_string(static_cast<int>(end)) + " " + std::to_string(shown) + "\n" +
                          job.ErrorText());
    return 0;
  });
  ASSERT_EQ(ran, 0);
  EXPECT_EQ(ReadFile(secret), "A's private notes\n");
  struct stat link;
  ASSERT_EQ(lstat(picture.c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(ReadFile(result), std::to_string(static_cast<int>(TRVLRenderEnd::Failed)) + " 1\n" +
                                  picture + " is a link: the picture is not saved through it");
  // Nothing of the render is left in the shared folder but the files that were there.
  EXPECT_EQ(
      QDir(QString::fromStdString(shared)).entryList(QDir::Files | QDir::Hidden | QDir::System),
      QStringList({"s.ini", "s.pov", "s0000.png"}));
}

} // namespace
} // namespace RVL
