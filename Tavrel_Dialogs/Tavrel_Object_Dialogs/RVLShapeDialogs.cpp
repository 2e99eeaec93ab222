#include "RVLShapeDialogs.h"

#include "RVLBoxDialog.h"
#include "RVLConeDialog.h"
#include "RVLCylinderDialog.h"
#include "RVLCylindricalBlobComponentDialog.h"
#include "RVLDiscDialog.h"
#include "RVLHeightFieldDialog.h"
#include "RVLPlaneDialog.h"
#include "RVLPolygonDialog.h"
#include "RVLPrismDialog.h"
#include "RVLSphereDialog.h"
#include "RVLSphericalBlobComponentDialog.h"
#include "RVLSuperEllipsoidDialog.h"
#include "RVLTorusDialog.h"

#include <functional>

namespace RVL {

namespace {

struct TShapeHandleDialogRow {
  const char *Name;
  const char *Caption;
  std::function<TRVLCustomObjectDialog *(QObject *)> Create;
};

template <class Dialog> TRVLCustomObjectDialog *NewShapeHandleDialogOf(QObject *Owner) {
  return new Dialog(Owner);
}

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
    {"RVLSphereDialog_Modeller", "Sphere", NewShapeHandleDialogOf<TRVLSphereDialog>},
    {"RVLSphericalBlobComponentDialog_Modeller", "Spherical Blob Component",
     NewShapeHandleDialogOf<TRVLSphericalBlobComponentDialog>},
    {"RVLSuperEllipsoidDialog_Modeller", "Superellipsoid",
     NewShapeHandleDialogOf<TRVLSuperEllipsoidDialog>},
    {"RVLTorusDialog_Modeller", "Torus", NewShapeHandleDialogOf<TRVLTorusDialog>},
};

} // namespace

TRVLCustomObjectDialog *NewShapeHandleDialog(const std::string &Name, QObject *Owner) {
  for (const TShapeHandleDialogRow &Row : ShapeHandleDialogRows)
    if (Name == Row.Name) {
      TRVLCustomObjectDialog *Dialog = Row.Create(Owner);
      Dialog->Caption = QString::fromLatin1(Row.Caption);
      return Dialog;
    }
  return nullptr;
}

} // namespace RVL
