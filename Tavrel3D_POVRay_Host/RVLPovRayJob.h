#pragma once

#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"

#include "Tavrel3D_POVRay_Host/RVLPovRayPreview.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace RVL {

// One run of Debian's povray for the renderer host. povray has no pixel callback and writes its
// image only when a frame ends, so the job watches povray's messages on a feed thread (progress
// lines become progress reports). povray tells of each frame of a range ("Rendering frame 2 of
// 3") and names each frame's picture in that frame's option summary: as a frame ends (the next
// one starts, or povray ends) the job reads the picture that frame's messages named and hands
// it over, so the last one handed over is the last frame's; then it reports the end with its
// status. Where there is
// an X display, povray also draws its preview into a window of the job's (see
// TRVLPovRayPreview), and what it drew is handed over in parts while it renders.
class TRVLPovRayJob {
public:
  // How the run ended: Finished once the frame was rendered and read.
  using TEndEvent = std::function<void(TRVLRenderEnd end)>;
  // A frame's finished picture, as povray wrote it: each frame of a range as it ends.
  using TFrameEvent = std::function<void(const QImage &frame)>;
  // povray starts the frame'th (from 1) of the frames of a range; its picture starts cleared.
  using TFrameStartEvent = std::function<void(int frame, int frames)>;
  // A part of the picture povray drew (x, y: its top left corner in the picture), while it
  // renders and, for a render that did not finish, at its end: what was drawn is kept.
  using TRegionEvent = std::function<void(int x, int y, const QImage &pixels)>;
  // povray's last progress line, such as "Rendered 1024 of 76800 pixels (1%)".
  using TProgressEvent = std::function<void(const std::string &line)>;

  TRVLPovRayJob() = default;
  TRVLPovRayJob(const TRVLPovRayJob &) = delete;
  TRVLPovRayJob &operator=(const TRVLPovRayJob &) = delete;
  // Stops povray and waits for the feed thread.
  ~TRVLPovRayJob();

  // povray dies with the host: it gets SIGKILL when the host's thread that started it ends (a
  // killed host included), so a host killed mid-render leaves no povray running.
  // Runs povray from PATH, without a shell, in the source file's folder: on a copy of a settings
  // file (.ini) in which only an Output_File_Type of S is made B (povray 3.7 has no S), or on a
  // scene file as it is; then +W +H -D +V, or +W +H +D +V -P with SDL_WINDOWID naming the
  // preview's window when Preview is set and one was made (+D -P without it, povray's own window,
  // when the display cannot take the host's). When the settings turn the output
  // file off, povray writes a capture in the temporary folder ($TMPDIR, else /tmp) instead,
  // deleted after use. When it is on, povray writes each picture into the job's own folder too
  // (+O), and the job puts it where the settings' Output_File_Name says as a new file, never
  // through a link or into a pipe, device or another user's file: where it cannot, the render
  // fails, saying why, once povray has ended (the picture is still handed over).
  // No render leaves povray's state file (.pov-state) behind, beside the picture or the capture.
  // False when povray could not be started (nothing is reported then; ErrorText says why).
  bool Start(const std::string &sourceFile, int width, int height);
  // Asks povray to stop (SIGINT), and kills it when it has not ended after the grace period.
  void Stop();
  // Waits for the feed thread, which ends after the end was reported.
  void Wait();
  bool Finished() const { return FFinished; }
  pid_t Pid() const { return FPid; }
  // povray's error lines of a failed render, one a line, set before the end is reported; or
  // why Start refused.
  const std::string &ErrorText() const { return FErrorText; }
  // Set by Start when povray shows the render in a window of its own instead of the host's
  // (the display lacks what the host's hidden window needs): where the render is seen, and why.
  const std::string &PreviewNote() const { return FPreviewNote; }

  TEndEvent OnEnd;
  TFrameEvent OnFrame;
  TFrameStartEvent OnFrameStart;
  TRegionEvent OnRegion;
  // Set before Start: povray draws its preview, which OnRegion hands on, when an X display can
  // take it; otherwise, or when false, povray renders without one (-D).
  bool Preview = false;
  TProgressEvent OnProgress;

  // How long povray may take to end after SIGINT.
  static constexpr int StopGraceMs = 2000;
  // The least time between two progress reports.
  static constexpr int ProgressIntervalMs = 250;

  // The settings file with Output_File_Type S made B; outputOff tells whether it turns the
  // output file off. Every other line is kept as it is.
  static std::string FixSettings(const std::string &text, bool &outputOff);
  // povray's error lines in its messages (the lines that name an error, joined across povray's
  // 80-column wrap), each once, one a line; the option summary's lines and povray's warnings
  // (its "possible errors" among them) are none.
  static std::string ErrorLinesOf(const std::string &messages);
  // What povray 3.7 says when its worker threads did not come up in its time, as happens on a
  // loaded machine: the render is run once more.
  static constexpr const char *StartupTimeoutText = "Timed out waiting for worker thread startup";

  // What the user is told of a failed run: how povray ended (its wait status), then its last
  // error lines (those that fit in ReasonRoom), or that it ended without one; or, when it ended
  // well, that its picture could not be read.
  static std::string FailureText(int waitStatus, const std::string &errorLines,
                                 const std::string &pictureFile, const std::string &readError);
  // The bytes of a failure's reason that reach the modeler: the render link's record carries
  // 259.
  static constexpr std::size_t ReasonRoom = 259;

  // The pixels done and in all of a progress line of povray's ("Rendered 1024 of 76800
  // pixels"); false for any other line.
  static bool ProgressOf(const std::string &line, long &done, long &total);

  // The output file named in povray's messages (the "Output file" line of the option summary,
  // joined across povray's 80-column wrap), or empty. povray prints a summary for each frame of
  // a range: the last one names the picture of the frame the messages end in. This is the one
  // place that tells which file povray writes (frame numbers and all); the host reads nothing
  // else.
  static std::string OutputFileOf(const std::string &messages);
  // The frame a line of povray's messages starts ("Rendering frame 2 of 3"): its place from 1
  // and the frames of the range; false for any other line.
  static bool FrameStartOf(const std::string &line, int &frame, int &frames);
  // The state file povray writes while it renders to an output file (the file's name with
  // ".pov-state" for its extension), once the option summary has named that file; or empty.
  static std::string StateFileOf(const std::string &messages);

private:
  // Starts povray with the prepared arguments; the read end of its output, or -1.
  int Launch();
  // Hands on what povray drew since the last look (force: whatever the time since).
  void TakePreview(bool force);
  // Reads povray's messages until it has ended and was reaped; its wait status. stopped: a stop
  // was asked for before it ended.
  int Watch(int output, std::string &messages, bool &stopped);
  void Feed(int output);
  // Notes povray's state file, once its messages name it, here and in the temporary folder.
  void NoteStateFile(const std::string &messages);
  // The picture the messages of a frame name, read; null when there is none (why in error).
  QImage ReadPicture(const std::string &messages, std::string &file, std::string &error);
  // A frame of a range has ended, and the next starts with the line at `at` of the messages:
  // the frame's picture goes on, and the messages of the next frame alone are kept.
  void FrameEnds(std::string &messages, std::size_t at, int next, int frames);
  // Puts the picture povray wrote in the job's folder into the folder it is for (FOutput),
  // noting in FPutError why when it cannot.
  void KeepPicture(const std::string &file);
  void Cleanup();
  // Removes the job's temporary folder, when it made one.
  void RemoveTemporary();

  pid_t FPid = -1;
  std::thread FThread;
  std::atomic<bool> FStopRequested{false};
  std::atomic<bool> FFinished{false};
  // povray has been waited for: its pid may belong to another process now.
  std::atomic<bool> FReaped{false};
  // Signals and the reaping of povray exclude each other, so no signal reaches a reused pid.
  std::mutex FPidLock;
  std::string FFolder;    // the source file's folder, povray's working folder
  std::string FTemporary; // our temporary folder: the settings copy and the capture
  std::string FCapture;   // the capture file's name given to povray, when output is off
  std::string FOutput;    // the folder the pictures are for, when output is on
  std::string FPutError;  // why a picture could not be put there, the first time
  int FFrame = 0;         // the frame of the range povray renders (from 1), or 0
  std::string FStateFile; // povray's state file, once its messages named it
  std::string FProgram;   // povray, as found on PATH
  std::vector<std::string> FArguments;
  // SDL_WINDOWID for povray's preview, or empty.
  std::string FPreviewWindow;
  TRVLPovRayPreview FPreview;
  std::string FErrorText;
  std::string FPreviewNote;
};

} // namespace RVL
