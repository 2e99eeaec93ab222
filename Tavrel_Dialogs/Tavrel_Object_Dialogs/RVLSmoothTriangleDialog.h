#pragma once

#include "RVLTriangleDialog.h"

namespace RVL {

struct TRVLSmoothTrianglePointTraits : TRVLCornerPointTraits<PSmoothTriangle> {
  static constexpr const char *Unit = "RVLSmoothTriangleDialog";
  static constexpr const char *ShapeCheck = "MySmoothTriangle != NULL";
  static constexpr const char *VerbShapeCheck = "MySmoothTriangle != NULL";
  static constexpr const char *CommandShapeCheck = "Command->SmoothTriangle != NULL";
  static std::string PointName(int Index) { return CornerName(Index, Unit); }
};

// The smooth triangle's corners in the views, as the triangle's; its normals are edited in the
// form only, never drawn, picked or dragged.
class TRVLSmoothTriangleDialog : public TRVLKeyedPointsDialog<TRVLSmoothTrianglePointTraits> {
  Q_OBJECT

public:
  explicit TRVLSmoothTriangleDialog(QObject *Owner = nullptr);
  ~TRVLSmoothTriangleDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
};

} // namespace RVL
