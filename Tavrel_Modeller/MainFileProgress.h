#pragma once

// What the main window's file handlers (saving, opening, merging) share.

#include "Tavrel_Modeller/Main.h"

#include <QProgressBar>

#include <chrono>
#include <string>

namespace RVL {

// The last part of a path, as the file's messages name it.
inline std::string FileNamePartOf(const std::string &Path) {
  const std::string::size_type Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// The progress bar of the status bar while a file is written or read: shown at 0 of 100 with
// the reporter's callback installed, hidden and uninstalled however the operation ends. The bar
// follows the reporter a few times a second at most: each showing paints the whole window (so
// that it mends what was uncovered or resized meanwhile, the operation handling no event), so a
// file of many objects must not show every step.
class TFileOperationProgress {
public:
  TFileOperationProgress(TForm_Main &Main, PProgressReporter &Reporter)
      : FMain(Main), FReporter(Reporter) {
    QProgressBar *Bar = Main.ProgressBar_FileOperations;
    Bar->setRange(0, 100);
    Bar->setValue(0);
    Bar->show();
    Main.ShowFileProgress();
    FShown = std::chrono::steady_clock::now();
    FReporter.OnProgress = [this](PProgressReporter &R) {
      const auto Now = std::chrono::steady_clock::now();
      if (Now - FShown < ShowingInterval)
        return;
      FShown = Now;
      FMain.FileProgress(R);
    };
  }
  ~TFileOperationProgress() {
    FMain.ProgressBar_FileOperations->hide();
    FReporter.OnProgress = nullptr;
  }
  TFileOperationProgress(const TFileOperationProgress &) = delete;
  TFileOperationProgress &operator=(const TFileOperationProgress &) = delete;

  static constexpr std::chrono::milliseconds ShowingInterval{250};

private:
  TForm_Main &FMain;
  PProgressReporter &FReporter;
  std::chrono::steady_clock::time_point FShown;
};

} // namespace RVL
