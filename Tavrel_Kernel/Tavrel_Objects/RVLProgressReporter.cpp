#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"

namespace RVL {

PProgressReporter::PProgressReporter() : FCount(1), FDone(0), FCancel(false) {}

PProgressReporter::PProgressReporter(const PProgressReporter &rhs)
    : OnProgress(rhs.OnProgress), FCount(rhs.FCount), FDone(rhs.FDone), FCancel(rhs.FCancel),
      FDescription(rhs.FDescription) {}

PProgressReporter &PProgressReporter::operator=(const PProgressReporter &rhs) {
  OnProgress = rhs.OnProgress;
  FCount = rhs.FCount;
  FDone = rhs.FDone;
  FCancel = rhs.FCancel;
  FDescription = rhs.FDescription;
  return *this;
}

PProgressReporter::~PProgressReporter() { OnProgress = nullptr; }

void PProgressReporter::SetCount(int n) { FCount = n < 1 ? 1 : n; }

void PProgressReporter::IncrementDoneAndNotifyProgress() {
  ++FDone;
  NotifyProgress();
}

void PProgressReporter::NotifyProgress() {
  if (OnProgress)
    OnProgress(*this);
}

} // namespace RVL
