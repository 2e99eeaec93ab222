/*
 * Creates a modifier dialog controller from its component name. A constant table pairs each name
 * with a function that constructs the matching class, and the lookup walks that table and calls
 * the function of the row that fits. Nothing is cached, so two calls with the same name give two
 * separate controllers.
 */
#include "RVLModifierDialogs.h"

#include "RVLInteriorDialog.h"
#include "RVLIridescenceDialog.h"
#include "RVLMediaDialog.h"
#include "RVLNormalModifierDialog.h"
#include "RVLPatternTransformDialog.h"
#include "RVLPreviewableCollectionDialog.h"
#include "RVLQuickColorDialog.h"
#include "RVLReflectionDialog.h"
#include "RVLScatteringDialog.h"
#include "RVLTurbulenceDialog.h"
#include "RVLWarpBlackHoleDialog.h"
#include "RVLWarpMappingDialog.h"
#include "RVLWarpRepeatDialog.h"
#include "RVLWarpTurbulenceDialog.h"
#include "RVLWaveModifierDialog.h"

#include <cstring>

namespace RVL {

namespace {

// Gives the constructors one common function signature, so that they fit in a plain table. T must
// derive from TRVLCustomOpticalDialog and be constructible from a QObject pointer, otherwise the
// row that names it doesn't compile.
template <class T> TRVLCustomOpticalDialog *MakeModifierDialog(QObject *Owner) {
  return new T(Owner);
}

struct TModifierDialogRow {
  const char *Name;
  TRVLCustomOpticalDialog *(*Make)(QObject *);
};

// The names lack the leading T of the classes: "RVLMediaDialog" creates a TRVLMediaDialog, while
// "TRVLMediaDialog" finds no row. A new dialog needs its include and a row here.
const TModifierDialogRow ModifierDialogRows[] = {
    {"RVLReflectionDialog", MakeModifierDialog<TRVLReflectionDialog>},
    {"RVLIridescenceDialog", MakeModifierDialog<TRVLIridescenceDialog>},
    {"RVLInteriorDialog", MakeModifierDialog<TRVLInteriorDialog>},
    {"RVLScatteringDialog", MakeModifierDialog<TRVLScatteringDialog>},
    {"RVLMediaDialog", MakeModifierDialog<TRVLMediaDialog>},
    {"RVLTurbulenceDialog", MakeModifierDialog<TRVLTurbulenceDialog>},
    {"RVLWarpTurbulenceDialog", MakeModifierDialog<TRVLWarpTurbulenceDialog>},
    {"RVLWarpBlackHoleDialog", MakeModifierDialog<TRVLWarpBlackHoleDialog>},
    {"RVLWarpMappingDialog", MakeModifierDialog<TRVLWarpMappingDialog>},
    {"RVLWarpRepeatDialog", MakeModifierDialog<TRVLWarpRepeatDialog>},
    {"RVLPatternTransformDialog", MakeModifierDialog<TRVLPatternTransformDialog>},
    {"RVLWaveModifierDialog", MakeModifierDialog<TRVLWaveModifierDialog>},
    {"RVLNormalModifierDialog", MakeModifierDialog<TRVLNormalModifierDialog>},
    {"RVLQuickColorDialog", MakeModifierDialog<TRVLQuickColorDialog>},
    {"RVLPreviewableCollectionDialog", MakeModifierDialog<TRVLPreviewableCollectionDialog>},
};

} // namespace

// Name must not be null, because strcmp reads it. The comparison is exact, including case.
TRVLCustomOpticalDialog *CreateModifierDialog(const char *Name, QObject *Owner) {
  for (const TModifierDialogRow &Row : ModifierDialogRows)
    if (std::strcmp(Row.Name, Name) == 0)
      return Row.Make(Owner);
  return nullptr;
}

} // namespace RVL
