#pragma once

#include "RVLModifierDialogSupport.h"

#include <cstdint>

namespace RVL {

class PFloatParameter;
class PPatternTransform;

// The pattern transform dialog: the twelve parameters of one pattern transform (scale, rotation,
// translation and the rotation of the scaling axes), each read and written as the parameter's
// own value (frame -1) and each committed component one "edit transform" command. A scale entry
// nearer to zero than 0.001 becomes +-0.001.
class TRVLPatternTransformDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  // Restores by Code: 0-2 scaling, 3-5 rotation, 6-8 translation, 9-11 scaling-axis rotation
  // (x, y, z each); any other code swaps nothing.
  class TRVLCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PPatternTransform *AOptical);
    ~TRVLCommand() override;
    void Restore() override;

    std::uint8_t Code = 0;
    double Value = 0;
    PPatternTransform *Optical;
  };

  explicit TRVLPatternTransformDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLPatternTransformDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;

  void RVLEdit_ScaleXChanged(QObject *Sender);
  void RVLEdit_RotateXChanged(QObject *Sender);
  void RVLEdit_TranslateXChanged(QObject *Sender);
  void RVLEdit_RotateScaleAxisXChanged(QObject *Sender);

  TRVLEdit *RVLEdit_RotateScaleAxisX;
  TRVLEdit *RVLEdit_RotateScaleAxisY;
  TRVLEdit *RVLEdit_RotateScaleAxisZ;
  TRVLEdit *RVLEdit_ScaleX;
  TRVLEdit *RVLEdit_ScaleY;
  TRVLEdit *RVLEdit_ScaleZ;
  TRVLEdit *RVLEdit_RotateX;
  TRVLEdit *RVLEdit_RotateY;
  TRVLEdit *RVLEdit_RotateZ;
  TRVLEdit *RVLEdit_TranslateX;
  TRVLEdit *RVLEdit_TranslateY;
  TRVLEdit *RVLEdit_TranslateZ;

  PPatternTransform *Transform = nullptr;
  bool Loading = false;

  // The parameter that a code names in the transform, or null.
  static PFloatParameter *Component(PPatternTransform &Optical, std::uint8_t Code);

private:
  // The code of Sender among the three edits of a row whose first code is First, or -1.
  int PatternRowCode(QObject *Sender, std::uint8_t First) const;
  void PatternComponentChanged(QObject *Sender, std::uint8_t First);
};

} // namespace RVL
