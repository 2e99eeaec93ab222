/*
 * Builds the set of edit actions for one selection by asking the kernel interfaces of the selected
 * optical and of whatever the clipboard holds. Early returns settle the cases of no optical and of
 * a selected property; after them the clone, delete, observer and paste tests add to one shared
 * set, and the observer test can also take cut out again.
 */
#include "Tavrel_Material_Editor/RVLMaterialEditActions.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/RVLOpticalsSelectionInfo.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

namespace RVL {

TOpticalEditActions GetAllowedOpticalEditActions(const TRVLOpticalsSelectionInfo &Selection,
                                                 const POpticalClipboard &Clipboard) {
  TOpticalEditActions Result;
  auto *Optical = static_cast<POptical *>(Selection.Optical());
  if (Optical == nullptr)
    return Result;
  if (Selection.PropertyIndex() >= 0)
    return {oeCut, oeCopy, oeDelete};
  POptical::PInterface &F = Optical->Interface();
  if (F.CanClone()) {
    Result.insert(oeCopy);
    Result.insert(oeCut);
  }
  if (F.CanDelete())
    Result.insert(oeDelete);
  // Observers are loaded only when CanDelete refused and the record holds something, so a freely
  // deletable optical skips this walk.
  if (Result.count(oeDelete) == 0 && F.HasObserversRecord() && !F.IsObserversRecordEmpty()) {
    std::set<PItem *> Observers;
    F.LoadObserversRecord(Observers);
    bool InScene = false;
    for (PItem *Observer : Observers)
      if (Observer->Interface().Scene() != nullptr)
        InScene = true;
    if (!InScene) {
      Result.insert(oeDelete);
    } else {
      Result.insert(oeFreeDependenciesAndDelete);
      // Cut may have come in through CanClone above, so it has to be taken back here.
      Result.erase(oeCut);
    }
  }
  if (Clipboard.Property != nullptr) {
    if (static_cast<POpticalProperty::PInterface &>(Clipboard.Property->Interface())
            .CanInsertTo(F) == irOk)
      Result.insert(oePaste);
  } else if (Clipboard.Optical != nullptr) {
    POptical::PInterface &Held = Clipboard.Optical->Interface();
    POptical *Parent = F.Parent();
    if ((Parent != nullptr && Held.CanInsertTo(0, Parent->Interface()).Result == irOk) ||
        Held.CanInsertTo(0, F).Result == irOk)
      Result.insert(oePaste);
  }
  return Result;
}

} // namespace RVL
