/*
 * Turns a dialog's name into a new dialog with its caption by searching one table, whose rows pair
 * each name with a function that creates the dialog; supporting another dialog takes one more row.
 */
#include "RVLModelDialogs.h"

#include "RVLBlobDialog.h"
#include "RVLCSGDialog.h"
#include "RVLCustomReferenceDialog.h"
#include "RVLModelColorDialog.h"
#include "RVLReferenceArrayDialog.h"
#include "RVLReferenceArrayOffsetsDialog.h"

namespace RVL {

namespace {

struct TModelDialogRow {
  const char *Name;
  const char *Caption;
  TRVLCustomObjectDialog *(*Create)(QObject *Owner);
};

// C++ gives no pointer to a constructor, so each dialog class gets a plain function of one common
// signature for the table to hold.
template <class Dialog> TRVLCustomObjectDialog *NewModelDialogOf(QObject *Owner) {
  return new Dialog(Owner);
}

const TModelDialogRow ModelDialogRows[] = {
    {"RVLModelColorDialog_Modeller", "Model Color, Layer and Flags",
     NewModelDialogOf<TRVLModelColorDialog>},
    {"RVLBlobDialog_Modeller", "Blob Dialog", NewModelDialogOf<TRVLBlobDialog>},
    {"RVLCSGDialog_Modeller", "CSG Dialog", NewModelDialogOf<TRVLCSGDialog>},
    {"RVLCustomReferenceDialog_Modeller", "Target", NewModelDialogOf<TRVLCustomReferenceDialog>},
    {"RVLReferenceArrayDialog_Modeller", "Object Array",
     NewModelDialogOf<TRVLReferenceArrayDialog>},
    {"RVLReferenceArrayOffsetsDialog_Modeller", "Offsets",
     NewModelDialogOf<TRVLReferenceArrayOffsetsDialog>},
};

} // namespace

TRVLCustomObjectDialog *NewModelDialog(const std::string &Name, QObject *Owner) {
  for (const TModelDialogRow &Row : ModelDialogRows)
    if (Name == Row.Name) {
      // Each call creates another dialog; none is kept here for a second request.
      TRVLCustomObjectDialog *Dialog = Row.Create(Owner);
      Dialog->Caption = QString::fromLatin1(Row.Caption);
      return Dialog;
    }
  return nullptr;
}

} // namespace RVL
