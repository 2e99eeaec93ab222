/*
 * Turns a component name into a new body dialog by searching a fixed table of names and factory
 * functions. A new dialog becomes reachable by name once it has a row there.
 */
#include "RVLBodyDialogs.h"

#include "RVLBumpMapNormalBodyDialog.h"
#include "RVLColorListPigmentBodyDialog.h"
#include "RVLDensityListDensityBodyDialog.h"
#include "RVLImageMapPigmentBodyDialog.h"
#include "RVLMaterialMapTextureBodyDialog.h"
#include "RVLNormalListNormalBodyDialog.h"
#include "RVLPigmentListPigmentBodyDialog.h"
#include "RVLSolidColorDensityBodyDialog.h"
#include "RVLSolidColorPigmentBodyDialog.h"
#include "RVLTextureListTextureBodyDialog.h"

#include <cstring>

namespace RVL {
namespace {

// Gives each dialog class a factory of the same signature, so that the table can hold them as
// plain function pointers. T needs a constructor that takes the owner.
template <class T> TRVLCustomOpticalDialog *MakeBodyDialog(QObject *Owner) { return new T(Owner); }

struct TBodyDialogRow {
  const char *Name;
  TRVLCustomOpticalDialog *(*Make)(QObject *);
};

// The names lack the leading T of the class: "RVLBumpMapNormalBodyDialog" makes a
// TRVLBumpMapNormalBodyDialog.
const TBodyDialogRow BodyDialogRows[] = {
    {"RVLImageMapPigmentBodyDialog", MakeBodyDialog<TRVLImageMapPigmentBodyDialog>},
    {"RVLBumpMapNormalBodyDialog", MakeBodyDialog<TRVLBumpMapNormalBodyDialog>},
    {"RVLMaterialMapTextureBodyDialog", MakeBodyDialog<TRVLMaterialMapTextureBodyDialog>},
    {"RVLColorListPigmentBodyDialog", MakeBodyDialog<TRVLColorListPigmentBodyDialog>},
    {"RVLPigmentListPigmentBodyDialog", MakeBodyDialog<TRVLPigmentListPigmentBodyDialog>},
    {"RVLNormalListNormalBodyDialog", MakeBodyDialog<TRVLNormalListNormalBodyDialog>},
    {"RVLDensityListDensityBodyDialog", MakeBodyDialog<TRVLDensityListDensityBodyDialog>},
    {"RVLTextureListTextureBodyDialog", MakeBodyDialog<TRVLTextureListTextureBodyDialog>},
    {"RVLSolidColorPigmentBodyDialog", MakeBodyDialog<TRVLSolidColorPigmentBodyDialog>},
    {"RVLSolidColorDensityBodyDialog", MakeBodyDialog<TRVLSolidColorDensityBodyDialog>},
};

} // namespace

// The match is exact and case-sensitive, and Name must not be null because strcmp reads it.
TRVLCustomOpticalDialog *CreateBodyDialog(const char *Name, QObject *Owner) {
  for (const TBodyDialogRow &Row : BodyDialogRows)
    if (std::strcmp(Row.Name, Name) == 0)
      return Row.Make(Owner);
  return nullptr;
}

} // namespace RVL
