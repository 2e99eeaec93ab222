/*
 * Declares the form for a superellipsoid's two exponents and the command that edits one of them.
 * The command reaches its parameter through Kind, and the dialog's drag handles create the same
 * command type as the form's fields, so the numbering of Kind is shared by both.
 */
#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSuperEllipsoid.h"

#include <cstdint>

namespace RVL {

// Forward declarations are enough for the pointers below; the source file includes the full
// control headers.
class TRVLParameterLabel;
class TRVLSpinEdit;
class TRVLSuperEllipsoidDialog;

// The superellipsoid's east-west and north-south exponents at the frame on edition.
class TRVLSuperEllipsoidDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kind 0 the north-south exponent, 1 the east-west exponent.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PSuperEllipsoid> {
  public:
    explicit TRVLFloatParameterCommand(PSuperEllipsoid *ASuperEllipsoid);
    PFloatParameter &Parameter() override;
    // Starts at the north-south exponent; the dialog sets it straight from the index of the
    // dragged handle.
    std::uint8_t Kind = 0;
  };

  explicit TRVLSuperEllipsoidDialogForm(TRVLSuperEllipsoidDialog *Dialog);
  ~TRVLSuperEllipsoidDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void LoadSuperEllipsoid();
  void RVLSpinEdit_NorthSouthExponentChanged(QObject *Sender);
  void RVLParameterLabel_NorthSouthExponentMouseUp(QObject *Sender, Qt::MouseButton Button, int X,
                                                   int Y);

  TRVLParameterLabel *RVLParameterLabel_EastWestExponent;
  TRVLSpinEdit *RVLSpinEdit_EastWestExponent;
  TRVLParameterLabel *RVLParameterLabel_NorthSouthExponent;
  TRVLSpinEdit *RVLSpinEdit_NorthSouthExponent;

private:
  bool FUpdating = true;
  // Set by Edit, which fails its check if the target is not a superellipsoid. The change handler
  // ignores edits while this is null.
  PSuperEllipsoid *FSuperEllipsoid = nullptr;
};

} // namespace RVL
