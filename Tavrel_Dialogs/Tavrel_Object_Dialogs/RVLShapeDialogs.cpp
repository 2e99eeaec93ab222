/*
 * Builds shape dialogs from their instance names by way of two constant tables, one for dialogs
 * with handles and one for those without. Each public function searches its own table only, and
 * the shared lookup creates the dialog from the matching row and then sets its caption. To add a
 * dialog, include its header and add a row to the right table.
 */
#include "RVLShapeDialogs.h"

#include "RVLBicubicBezierPatchDialog.h"
#include "RVLBlobComponentDialog.h"
#include "RVLBoxDialog.h"
#include "RVLConeDialog.h"
#include "RVLCylinderDialog.h"
#include "RVLCylindricalBlobComponentDialog.h"
#include "RVLDiscDialog.h"
#include "RVLHeightFieldDialog.h"
#include "RVLLatheDialog.h"
#include "RVLMeshDialog.h"
#include "RVLMeshTwoDialog.h"
#include "RVLPlaneDialog.h"
#include "RVLPolygonDialog.h"
#include "RVLPrismDialog.h"
#include "RVLRevolutionSolidDialog.h"
#include "RVLShapeDialog.h"
#include "RVLShapeModifiersDialog.h"
#include "RVLSorDialog.h"
#include "RVLSphereDialog.h"
#include "RVLSmoothTriangleDialog.h"
#include "RVLSphereSweepDialog.h"
#include "RVLSphericalBlobComponentDialog.h"
#include "RVLSuperEllipsoidDialog.h"
#include "RVLTextDialog.h"
#include "RVLTorusDialog.h"
#include "RVLTriangleDialog.h"

#include <functional>

namespace RVL {

namespace {

// Name is the lookup key and Caption the title given to the new dialog; Create is called only for
// the row that matches.
struct TShapeHandleDialogRow {
  const char *Name;
  const char *Caption;
  std::function<TRVLCustomObjectDialog *(QObject *)> Create;
};

// Gives every constructor one common signature, so that a row can hold it. The conversion to the
// base pointer needs the complete dialog class, hence the long list of includes.
template <class Dialog> TRVLCustomObjectDialog *NewShapeHandleDialogOf(QObject *Owner) {
  return new Dialog(Owner);
}

// Names must be unique, since the first match wins; otherwise the order is free. The std::function
// members make this table subject to initialization at program start, so a static initializer in
// another source file should not rely on it.
const TShapeHandleDialogRow ShapeHandleDialogRows[] = {
    {"RVLBoxDialog_Modeller", "Box", NewShapeHandleDialogOf<TRVLBoxDialog>},
    {"RVLConeDialog_Modeller", "Cone", NewShapeHandleDialogOf<TRVLConeDialog>},
    {"RVLCylinderDialog_Modeller", "Cylinder", NewShapeHandleDialogOf<TRVLCylinderDialog>},
    {"RVLCylindricalBlobComponentDialog_Modeller", "Cylindrical Blob Component",
     NewShapeHandleDialogOf<TRVLCylindricalBlobComponentDialog>},
    {"RVLDiscDialog_Modeller", "Disc", NewShapeHandleDialogOf<TRVLDiscDialog>},
    {"RVLHeightFieldDialog_Modeller", "Height Field",
     NewShapeHandleDialogOf<TRVLHeightFieldDialog>},
    {"RVLPlaneDialog_Modeller", "Plane", NewShapeHandleDialogOf<TRVLPlaneDialog>},
    {"RVLPolygonDialog_Modeller", "Polygon", NewShapeHandleDialogOf<TRVLPolygonDialog>},
    {"RVLPrismDialog_Modeller", "Prism", NewShapeHandleDialogOf<TRVLPrismDialog>},
    {"RVLRevolutionSolidDialog_Modeller", "Spline Control",
     NewShapeHandleDialogOf<TRVLRevolutionSolidDialog>},
    {"RVLSphereSweepDialog_Modeller", "Sphere Sweep",
     NewShapeHandleDialogOf<TRVLSphereSweepDialog>},
    {"RVLSphereDialog_Modeller", "Sphere", NewShapeHandleDialogOf<TRVLSphereDialog>},
    {"RVLSphericalBlobComponentDialog_Modeller", "Spherical Blob Component",
     NewShapeHandleDialogOf<TRVLSphericalBlobComponentDialog>},
    {"RVLSuperEllipsoidDialog_Modeller", "Superellipsoid",
     NewShapeHandleDialogOf<TRVLSuperEllipsoidDialog>},
    {"RVLTextDialog_Modeller", "Text", NewShapeHandleDialogOf<TRVLTextDialog>},
    {"RVLTorusDialog_Modeller", "Torus", NewShapeHandleDialogOf<TRVLTorusDialog>},
    {"RVLBicubicBezierPatchDialog_Modeller", "Bicubic Patch",
     NewShapeHandleDialogOf<TRVLBicubicBezierPatchDialog>},
    {"RVLTriangleDialog_Modeller", "Triangle", NewShapeHandleDialogOf<TRVLTriangleDialog>},
    {"RVLSmoothTriangleDialog_Modeller", "Smooth Triangle",
     NewShapeHandleDialogOf<TRVLSmoothTriangleDialog>},
};

// Two rows share the caption "Texture", so a caption cannot identify a dialog; only the name can.
const TShapeHandleDialogRow ShapeAttributeDialogRows[] = {
    {"RVLShapeDialog_Modeller", "Texture", NewShapeHandleDialogOf<TRVLShapeDialog>},
    {"RVLBlobComponentDialog_Modeller", "Texture", NewShapeHandleDialogOf<TRVLBlobComponentDialog>},
    {"RVLShapeModifierDialog_Modeller", "Modifiers",
     NewShapeHandleDialogOf<TRVLShapeModifierDialog>},
    {"RVLMeshDialog_Modeller", "Mesh", NewShapeHandleDialogOf<TRVLMeshDialog>},
    {"RVLMeshTwoDialog_Modeller", "Texture List", NewShapeHandleDialogOf<TRVLMeshTwoDialog>},
    {"RVLLatheDialog_Modeller", "Lathe", NewShapeHandleDialogOf<TRVLLatheDialog>},
    {"RVLSorDialog_Modeller", "Sor", NewShapeHandleDialogOf<TRVLSorDialog>},
};

// N is deduced from the array, so a new row is searched without a count to maintain. The
// comparison is exact and case-sensitive.
template <std::size_t N>
TRVLCustomObjectDialog *NewShapeDialogOfRows(const TShapeHandleDialogRow (&Rows)[N],
                                             const std::string &Name, QObject *Owner) {
  for (const TShapeHandleDialogRow &Row : Rows)
    if (Name == Row.Name) {
      // Nothing is allocated until a name has matched, so a failed lookup leaves nothing to free.
      TRVLCustomObjectDialog *Dialog = Row.Create(Owner);
      Dialog->Caption = QString::fromLatin1(Row.Caption);
      return Dialog;
    }
  return nullptr;
}

} // namespace

// A name from the other table gives null: "RVLSorDialog_Modeller" is found by
// NewShapeAttributeDialog and not here.
TRVLCustomObjectDialog *NewShapeHandleDialog(const std::string &Name, QObject *Owner) {
  return NewShapeDialogOfRows(ShapeHandleDialogRows, Name, Owner);
}

TRVLCustomObjectDialog *NewShapeAttributeDialog(const std::string &Name, QObject *Owner) {
  return NewShapeDialogOfRows(ShapeAttributeDialogRows, Name, Owner);
}

} // namespace RVL
