#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPlane.h"

#include <cstdint>

class QLabel;

namespace RVL {

class TRVLEdit;
class TRVLPlaneDialog;

// The extents of the plane's drawing along x and z: plain values of the plane, not animated.
class TRVLPlaneDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kind 0 the x extent, 1 the z extent; the saved extent is swapped on every Restore.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PPlane *APlane);
    ~TRVLCommand() override;
    void Restore() override;
    std::uint8_t Kind = 0;
    PPlane *Plane;
    float Extent = 0;
  };

  explicit TRVLPlaneDialogForm(TRVLPlaneDialog *Dialog);
  ~TRVLPlaneDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_ExtentXChanged(QObject *Sender);

  QLabel *Label1;
  TRVLEdit *RVLEdit_ExtentX;
  QLabel *Label2;
  TRVLEdit *RVLEdit_ExtentZ;

private:
  void UpdateControls();

  bool FUpdating = true;
  PPlane *FPlane = nullptr;
};

} // namespace RVL
