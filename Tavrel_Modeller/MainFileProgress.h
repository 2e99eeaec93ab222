#pragma once

// What the main window's file handlers (saving, opening, merging) share, and the edits of large
// objects that run as they do.

#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLFileOperation.h"

#include <QProgressBar>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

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
    const double Position = static_cast<double>(FDone) * 100.0 / FCount;
    Bar.setValue(static_cast<int>(Position));
  }

private:
  TForm_Main &FMain;
  std::atomic<int> FDone{0};
  std::atomic<int> FCount{1};
  std::mutex FLock;
  std::string FWaitingFor;
};

// An object of this many models or more takes longer to copy than the window may go without
// answering (about a quarter of a second on a fast machine).
constexpr int LargeEditModels = 10000;

// Whether the tree under Root, counted from Models, reaches the bound: counts no further.
inline bool ReachesLargeEdit(PObject &Root, int Models) {
  std::vector<PObject *> Pending{&Root};
  while (!Pending.empty()) {
    PObject::PInterface &Tree = Pending.back()->Interface();
    Pending.pop_back();
    // Each child is a model.
    Models += Tree.ChildCount();
    if (Models >= LargeEditModels)
      return true;
    for (int I = 0; I < Tree.ChildCount(); ++I)
      Pending.push_back(Tree.Children(I));
  }
  return false;
}

// Whether copying the object is a large edit. Counts no further than the bound: the window
// asks before each edit of an object, however large.
inline bool IsLargeEdit(const PObject &Object) {
  if (dynamic_cast<const PModel *>(&Object) == nullptr)
    return false;
  return ReachesLargeEdit(const_cast<PObject &>(Object), 1);
}

// Whether a walk over every model of the scene (its script, its reports) is a large edit.
inline bool IsLargeScene(PScene &Scene) { return ReachesLargeEdit(Scene, 0); }

// Runs the work of a large edit (copying a large object, deleting one) as a file is read: on a
// thread of its own while the window answers, its input held, the views drawing nothing new and
// the status bar's progress bar showing that it works. What the work throws is thrown here.
// TakesInput as for TRVLFileOperation; Kind says whether the work changes what the views show.
inline void RunLargeEdit(
    TForm_Main &Main, const std::function<void()> &Work, QWidget *TakesInput = nullptr,
    TForm_Main::TViewsSuspensionKind Kind = TForm_Main::TViewsSuspensionKind::ChangesScene) {
  std::exception_ptr Failure;
  {
    TForm_Main::TViewsSuspension Suspended(Main, Kind);
    TFileOperationProgress Progress(Main);
    // A copy cannot tell how far it is: the bar shows only that it works.
    Main.ProgressBar_FileOperations->setRange(0, 0);
    TRVLFileOperation Operation(TakesInput);
    Operation.Run(
        [&] {
          try {
            Work();
          } catch (...) {
            Failure = std::current_exception();
          }
        },
        nullptr);
  }
  if (Failure)
    std::rethrow_exception(Failure);
}

// Runs Work as a large edit when Large, else right here.
inline void RunEditWork(TForm_Main &Main, bool Large, const std::function<void()> &Work) {
  if (Large)
    RunLargeEdit(Main, Work);
  else
    Work();
}

} // namespace RVL
