#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace RVL {

// The modal window that writes one script per frame of a range: for each frame the file named
// by the script name with its extension replaced by the frame number (at least four digits) and
// ".pov", written by OnWriteFrame. Stop, or closing the window, ends it early.
class TForm_ExportProgress : public QDialog {
  Q_OBJECT

public:
  // Writes the script of Frame into Path; false when the file could not be written.
  using TWriteFrame = std::function<bool(const std::string &Path, int Frame)>;

  TForm_ExportProgress(QWidget *Owner, const std::string &Folder, const std::string &ScriptName,
                       int Width, int Height, int InitialFrame, int FinalFrame);

  // The file name of one frame's script, without folder.
  static std::string FrameScriptName(const std::string &ScriptName, int Frame);

  // Writes the frames in order, showing the count; stops at the first failure or at Stop.
  // Returns Succeeded().
  bool Run();
  // Whether every frame's script was written.
  bool Succeeded() const { return FSucceeded; }
  // The file that could not be written, when a write failed.
  const std::string &FailedFile() const { return FFailedFile; }

  TWriteFrame OnWriteFrame;
  QLabel *Label_Progress;
  QPushButton *Button_Stop;

  const std::string &Folder() const { return FFolder; }
  const std::string &ScriptName() const { return FScriptName; }
  int ImageWidth() const { return FWidth; }
  int ImageHeight() const { return FHeight; }
  int InitialFrame() const { return FInitialFrame; }
  int FinalFrame() const { return FFinalFrame; }

protected:
  void closeEvent(QCloseEvent *Event) override;

private:
  std::string FFolder;
  std::string FScriptName;
  int FWidth;
  int FHeight;
  int FInitialFrame;
  int FFinalFrame;
  bool FStopped = false;
  bool FRunning = false;
  bool FSucceeded = false;
  std::string FFailedFile;
};

} // namespace RVL
