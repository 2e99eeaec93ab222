#pragma once

#include "RVLFloatParameterEdit.h"
#include "RVLPointTable.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPolygon.h"

#include <cstdint>

class QLabel;

namespace RVL {

class TRVLPolygonDialog;

// The polygon's vertices with their x and z, which can be typed; the names of the selected
// vertices are orange.
class TRVLPolygonDialogForm : public TRVLCustomObjectDialogForm, public TRVLPointTableSource {
  Q_OBJECT

public:
  enum TCommandKind : std::uint8_t { pfkPoint = 0, pfkRemovePoint = 1, pfkInsertPoint = 2 };

  // One vertex typed (pfkPoint, swapped on each Restore) or inserted by a view click
  // (pfkRemovePoint while it exists, pfkInsertPoint while it is out). The whole vertex is kept in
  // double precision.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PPolygon *APolygon);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Kind = pfkPoint;
    PPolygon *Polygon;
    int Index = 0;
    Vector3D Point;
  };

  explicit TRVLPolygonDialogForm(TRVLPolygonDialog *SplineBasedDialog);
  ~TRVLPolygonDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadPoints();

  void VirtualStringTree_PointsResize(QObject *Sender);
  QString VirtualStringTree_PointsGetText(int Row, int Column) override;
  QColor VirtualStringTree_PointsPaintText(int Row, int Column) override;
  bool VirtualStringTree_PointsEditing(int Column) override;
  void VirtualStringTree_PointsNewText(int Row, int Column, const QString &NewText) override;

  PPolygon *Polygon() const { return FPolygon; }

  QLabel *Label1;
  TRVLPointTableView *VirtualStringTree_Points;

private:
  PPolygon *FPolygon = nullptr;
  TRVLPolygonDialog *FPolygonDialog;
  bool FUpdating = true;
};

} // namespace RVL
