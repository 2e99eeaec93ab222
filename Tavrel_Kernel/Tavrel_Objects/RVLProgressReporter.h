#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <functional>
#include <future>
#include <string>

namespace RVL {

// Carries the progress of a long operation (saving or loading a scene, evaluating a preview mesh)
// to whoever shows it, and carries back the user's request to cancel. Whoever shows the progress
// sets OnProgress, reads Done(), Count() and Description() in it and sets the cancel flag; the
// operation reads Cancel() between its steps.
class TAVREL3D_KERNEL_API PProgressReporter {
public:
  using POnProgress = std::function<void(PProgressReporter &)>;

  PProgressReporter();
  // Copies every member, OnProgress included, so the copy notifies the same receiver.
  PProgressReporter(const PProgressReporter &rhs);
  PProgressReporter &operator=(const PProgressReporter &rhs);
  ~PProgressReporter();

  // Waits for a count still being taken (SetCountWhenTaken) the first time it is asked for.
  int Count() const;
  // Counts below 1 are stored as 1, so Done() / Count() is always defined.
  void SetCount(int n);
  // The count is taken elsewhere while the operation goes on: Count() waits for it, so whoever
  // shows the progress sees the same fractions as if it had been counted first, and one that
  // asks only once the count is there (CountTaken) never waits.
  void SetCountWhenTaken(std::shared_future<int> Taken);
  // Whether Count() answers at once.
  bool CountTaken() const;
  int Done() const { return FDone; }
  void SetDone(int n) { FDone = n; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool rhs) { FCancel = rhs; }
  const std::string &Description() const { return FDescription; }
  void SetDescription(const std::string &rhs) { FDescription = rhs; }

  // Adds one step to Done() and calls OnProgress when it is set.
  void IncrementDoneAndNotifyProgress();
  // Calls OnProgress when it is set.
  void NotifyProgress();

  // Called with the reporter on every notification; set directly by the reporter's owner.
  POnProgress OnProgress;

private:
  mutable int FCount;
  mutable std::shared_future<int> FTaken;
  int FDone;
  bool FCancel;
  std::string FDescription;
};

} // namespace RVL
