#pragma once

#include "RVLHandleDialog.h"

namespace RVL {

// The handles of the two shapes with a radius and a height (the cylinder and the cylindrical blob
// component): one on the radius, one at half the height, over the outline of a half section.
// A dialog tells where its shape keeps the two parameters and which one a drag command edits.
class TRVLCylinderHandlesDialog : public TRVLHandleDialog {
public:
  using TRVLHandleDialog::TRVLHandleDialog;

protected:
  virtual PFloatParameter &CylinderRadius(PModel &Shape) = 0;
  virtual PFloatParameter &CylinderHeight(PModel &Shape) = 0;
  // 0 for the radius, 1 for the height.
  virtual int DragIndex(TFloatCommand &ACommand) = 0;

  int HandleCount() override;
  std::string HandleCaption(int Index) override;
  void DrawOutline(PModel &Shape, int Frame) override;
  Vector3D HandlePosition(PModel &Shape, int Index, int Frame) override;
  bool DragNeedsSelection() override;
  double DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY, float DZ) override;
};

} // namespace RVL
