/*
 * Tracks the steps done, the total and the cancel flag of a long operation, and passes itself to a
 * callback on each notification. The total may come from a future, which stays pending until
 * Count() folds it into the stored integer or SetCount() drops it.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"

#include <chrono>
#include <utility>

namespace RVL {

PProgressReporter::PProgressReporter() : FCount(1), FDone(0), FCancel(false) {}

PProgressReporter::PProgressReporter(const PProgressReporter &rhs)
    : OnProgress(rhs.OnProgress), FCount(rhs.FCount), FTaken(rhs.FTaken), FDone(rhs.FDone),
      FCancel(rhs.FCancel), FDescription(rhs.FDescription) {}

PProgressReporter &PProgressReporter::operator=(const PProgressReporter &rhs) {
  OnProgress = rhs.OnProgress;
  FCount = rhs.FCount;
  FTaken = rhs.FTaken;
  FDone = rhs.FDone;
  FCancel = rhs.FCancel;
  FDescription = rhs.FDescription;
  return *this;
}

PProgressReporter::~PProgressReporter() { OnProgress = nullptr; }

int PProgressReporter::Count() const {
  // The future is used up once, so later calls return the stored number without waiting. If taking
  // the count threw, get() rethrows here and the future stays pending.
  if (FTaken.valid()) {
    const int n = FTaken.get();
    FTaken = std::shared_future<int>();
    FCount = n < 1 ? 1 : n;
  }
  return FCount;
}

void PProgressReporter::SetCount(int n) {
  // A pending count must go first, or the next Count() would overwrite n with it.
  FTaken = std::shared_future<int>();
  FCount = n < 1 ? 1 : n;
}

void PProgressReporter::SetCountWhenTaken(std::shared_future<int> Taken) {
  FTaken = std::move(Taken);
}

bool PProgressReporter::CountTaken() const {
  return !FTaken.valid() || FTaken.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void PProgressReporter::IncrementDoneAndNotifyProgress() {
  ++FDone;
  NotifyProgress();
}

void PProgressReporter::NotifyProgress() {
  if (OnProgress)
    OnProgress(*this);
}

} // namespace RVL
