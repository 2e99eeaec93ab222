#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"

namespace RVL {

// The "Light Source Geometry" roll-up of a light. It is the light's inner-transform dialog; it
// offers no handles in the views yet, so the viewer finds nothing to draw or drag.
class TRVLLightGeometryDialog : public TRVLCustomInnerTransformDialog {
  Q_OBJECT

public:
  explicit TRVLLightGeometryDialog(QObject *Owner = nullptr);
  ~TRVLLightGeometryDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  std::string GetInnerObjectName(int Index) override;
  int GetInnerObjectImageIndex(int Index) override;
};

namespace Rvllightgeometrydialog {
void Register();
} // namespace Rvllightgeometrydialog

} // namespace RVL
