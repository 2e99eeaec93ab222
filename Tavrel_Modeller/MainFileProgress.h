#pragma once

// What the main window's file handlers (saving, opening, merging) share; the edits of large
// objects that run as they do are MainLargeEdits.h's.

#include "Tavrel_Modeller/Main.h"

#include <QProgressBar>

#include <atomic>
#include <functional>
#include <mutex>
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
  ~TFileOperationProgress() {
    FMain.ProgressBar_FileOperations->setFormat(QStringLiteral("%p%"));
    FMain.ProgressBar_FileOperations->setToolTip(QString());
    FMain.ProgressBar_FileOperations->hide();
  }
  TFileOperationProgress(const TFileOperationProgress &) = delete;
  TFileOperationProgress &operator=(const TFileOperationProgress &) = delete;

  // The reporter's callback, for the operation's thread.
  std::function<void(PProgressReporter &)> Reporter() {
    return [this](PProgressReporter &R) {
      // A save may still be counting what it writes: the count is waited for only once the bar
      // is to show how far it is.
      if (FCountWanted || R.CountTaken())
        FCount = R.Count() > 0 ? R.Count() : 1;
      FDone = R.Done();
    };
  }
  // The save's callback while it waits for another save of the file, for the operation's
  // thread: the bar says so, naming who holds the file, until the writing goes on.
  std::function<void(const std::string &)> Waiting() {
    return [this](const std::string &Holder) {
      const std::lock_guard<std::mutex> Guard(FLock);
      FWaitingFor = Holder;
    };
  }
  // On the window's thread: the bar shows how far the operation is, or what it waits for.
  void Show() {
    QProgressBar &Bar = *FMain.ProgressBar_FileOperations;
    {
      const std::lock_guard<std::mutex> Guard(FLock);
      if (FDone > 0)
        FWaitingFor.clear();
      const QString Format =
          FWaitingFor.empty()
              ? QStringLiteral("%p%")
              : QStringLiteral("Waiting for %1").arg(QString::fromStdString(FWaitingFor));
      if (Bar.format() != Format) {
        Bar.setFormat(Format);
        Bar.setToolTip(FWaitingFor.empty() ? QString() : Format);
      }
    }
    const int Count = FCount;
    if (Count == 0) {
      // Not counted yet: the next report brings the count.
      FCountWanted = true;
      return;
    }
    const double Position = static_cast<double>(FDone) * 100.0 / Count;
    Bar.setValue(static_cast<int>(Position));
  }

private:
  TForm_Main &FMain;
  std::atomic<int> FDone{0};
  // 0 until the operation's first report with its count.
  std::atomic<int> FCount{0};
  std::atomic<bool> FCountWanted{false};
  std::mutex FLock;
  std::string FWaitingFor;
};

} // namespace RVL
