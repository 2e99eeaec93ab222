#pragma once

// What the main window's file handlers (saving, opening, merging) share.

#include "Tavrel_Modeller/Main.h"

#include <QProgressBar>

#include <atomic>
#include <string>

namespace RVL {

// The last part of a path, as the file's messages name it.
inline std::string FileNamePartOf(const std::string &Path) {
  const std::string::size_type Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// The progress bar of the status bar while a file is written or read off the window's thread:
// shown at 0 of 100, hidden however the operation ends. The reporter on the operation's thread
// only notes how far it is; the window shows it at its own pace (Show).
class TFileOperationProgress {
public:
  explicit TFileOperationProgress(TForm_Main &Main) : FMain(Main) {
    QProgressBar *Bar = Main.ProgressBar_FileOperations;
    Bar->setRange(0, 100);
    Bar->setValue(0);
    Bar->show();
  }
  ~TFileOperationProgress() { FMain.ProgressBar_FileOperations->hide(); }
  TFileOperationProgress(const TFileOperationProgress &) = delete;
  TFileOperationProgress &operator=(const TFileOperationProgress &) = delete;

  // The reporter's callback, for the operation's thread.
  std::function<void(PProgressReporter &)> Reporter() {
    return [this](PProgressReporter &R) {
      FCount = R.Count() > 0 ? R.Count() : 1;
      FDone = R.Done();
    };
  }
  // On the window's thread: the bar shows how far the operation is.
  void Show() {
    const double Position = static_cast<double>(FDone) * 100.0 / FCount;
    FMain.ProgressBar_FileOperations->setValue(static_cast<int>(Position));
  }

private:
  TForm_Main &FMain;
  std::atomic<int> FDone{0};
  std::atomic<int> FCount{1};
};

} // namespace RVL
