/*
 * Decides whether an edit or a walk touches enough models to leave the window's thread, and runs
 * the work there or directly. Both questions share one tree count, started at 1 for an object,
 * which counts itself, and at 0 for a scene. Large work runs with the views suspended, and its
 * exception is carried back to the caller.
 */
#include "Tavrel_Modeller/MainLargeEdits.h"

#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/MainFileProgress.h"
#include "Tavrel_Modeller/RVLFileOperation.h"

#include <QProgressBar>

#include <exception>
#include <vector>

namespace RVL {

bool ReachesLargeEdit(PObject &Root, int Models) {
  std::vector<PObject *> Pending{&Root};
  while (!Pending.empty()) {
    PObject::PInterface &Tree = Pending.back()->Interface();
    Pending.pop_back();
    // Each child is a model.
    Models += Tree.ChildCount();
    // With the bound at 10000, an object with 9999 children returns here (1 + 9999) before a child
    // is visited.
    if (Models >= LargeEditModels)
      return true;
    for (int I = 0; I < Tree.ChildCount(); ++I)
      Pending.push_back(Tree.Children(I));
  }
  return false;
}

bool IsLargeEdit(const PObject &Object) {
  if (dynamic_cast<const PModel *>(&Object) == nullptr)
    return false;
  return ReachesLargeEdit(const_cast<PObject &>(Object), 1);
}

bool IsLargeScene(PScene &Scene) { return ReachesLargeEdit(Scene, 0); }

void RunLargeEdit(TForm_Main &Main, const std::function<void()> &Work, QWidget *TakesInput,
                  TForm_Main::TViewsSuspensionKind Kind) {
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
            // Kept until the operation, the progress and the suspension are destroyed, then
            // rethrown to the caller.
            Failure = std::current_exception();
          }
        },
        nullptr);
  }
  if (Failure)
    std::rethrow_exception(Failure);
}

void RunEditWork(TForm_Main &Main, bool Large, const std::function<void()> &Work) {
  if (Large)
    RunLargeEdit(Main, Work);
  else
    Work();
}

} // namespace RVL
