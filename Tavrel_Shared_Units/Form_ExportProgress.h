#pragma once

#include <QDialog>

#include <exception>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace RVL {

class PPovStream;

// The "Generating Script" window: writes one script per frame of a range, each into the file
// named by the script name with its extension replaced by the frame number (at least four
// digits) and ".pov". It starts on its first showing and closes itself when done; Stop, Esc or
// closing it ends the export after the frame in progress, and the files written stay. The
// caller shows it modally and then reads FCompleted.
class TForm_ExportProgress : public QDialog {
  Q_OBJECT

public:
  // Writes the scene into the stream at the stream's frame, for a picture of Width x Height.
  using TWriteScript = std::function<void(PPovStream &S, int Width, int Height)>;

  // The first frame is at least 0, the last at least the first, each size at least 8.
  TForm_ExportProgress(QWidget *Owner, int FirstFrame, int LastFrame, int Width, int Height,
                       const std::string &ScriptFileName, const std::string &Folder);

  // The file name of one frame's script, without folder: 7 of "ball.pov" gives "ball0007.pov".
  static std::string FrameScriptName(const std::string &ScriptFileName, int Frame);

  // The export, run once from the first activation.
  void FormActivate();
  // Stop (also Esc): the export ends after the frame in progress.
  void BitBtn2Click();

  TWriteScript OnWritePovScript;
  // Writes one frame's script (its name of FrameScriptName, its text) into the folder; false
  // when it could not, the user having been told why. Without one, the form writes the file.
  std::function<bool(const std::string &Name, const std::string &Text)> OnWriteScriptFile;
  // Runs the making and the writing of one frame's script through OnWritePovScript and
  // OnWriteScriptFile (Work), and returns when it has ended; unset, they run right here. The
  // program runs a large scene's off the window's thread, this window's Stop working meanwhile.
  std::function<void(const std::function<void()> &Work)> OnRunFrame;
  QProgressBar *ProgressBar1;
  QLabel *Label1;
  QPushButton *BitBtn2;

  // Every frame's script was written.
  bool FCompleted = false;
  // The file that could not be written, when one failed; the exception that ended the export,
  // when one did (the caller reports both).
  std::string FFailedFile;
  std::exception_ptr FError;
  // The user was told already why FFailedFile could not be written (by OnWriteScriptFile).
  bool FFailureTold = false;

  int FirstFrame() const { return FFirstFrame; }
  int LastFrame() const { return FLastFrame; }
  int ImageWidth() const { return FWidth; }
  int ImageHeight() const { return FHeight; }
  const std::string &ScriptFileName() const { return FScriptFileName; }
  const std::string &Folder() const { return FFolder; }

public slots:
  void reject() override;

protected:
  void showEvent(QShowEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;

private:
  bool FStopRequested = false;
  bool FFirstActivation = true;
  bool FRunning = false;
  int FFirstFrame;
  int FLastFrame;
  int FWidth;
  int FHeight;
  std::string FScriptFileName;
  std::string FFolder;
};

} // namespace RVL
