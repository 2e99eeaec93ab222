#pragma once

#include "RVLHandleDialog.h"

namespace RVL {

// The "Text" dialog of a TrueType text: its form, and one handle on the text's Z axis that drags
// the extrusion depth. A text whose glyphs could not be built shows no handle.
class TRVLTextDialog : public TRVLHandleDialog {
  Q_OBJECT

public:
  explicit TRVLTextDialog(QObject *Owner = nullptr);
  ~TRVLTextDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  void DrawInnerObjectControls(int Frame) override;

protected:
  PModel *CheckedShape() override;
  int HandleCount() override;
  std::string HandleCaption(int Index) override;
  void DrawOutline(PModel &Shape, int Frame) override;
  Vector3D HandlePosition(PModel &Shape, int Index, int Frame) override;
  bool DragNeedsSelection() override;
  TFloatCommand *NewDragCommand(int Handle) override;
  PFloatParameter &DragParameter(TFloatCommand &ACommand) override;
  double DraggedValue(TFloatCommand &ACommand, double Start, float DX, float DY, float DZ) override;
};

} // namespace RVL
