#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

#include <cstdint>

class QCheckBox;

namespace RVL {

class TRVLShapeModifierDialog;

// The seven object modifiers of a shape.
class TRVLShapeModifiersDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // One switch of one flag. Kind: 0 inverse, 1 double illuminate, 2 no image, 3 no reflection,
  // 4 no shadow, 5 hollow, 6 UV mapping. Restore swaps Value with the shape's flag.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PShape *AShape);
    void Restore() override;

    std::uint8_t Kind = 0;
    PShape *Shape;
    bool Value = false;
  };

  explicit TRVLShapeModifiersDialogForm(TRVLShapeModifierDialog *Dialog);
  ~TRVLShapeModifiersDialogForm() override;

  void Edit(PPersistent *Target) override;
  void Reload() override;
  // The one click handler of the seven boxes.
  void CheckBox_NoShadowClick(QObject *Sender);

  QCheckBox *CheckBox_Inverse;
  QCheckBox *CheckBox_NoShadow;
  QCheckBox *CheckBox_Hollow;
  QCheckBox *CheckBox_NoImage;
  QCheckBox *CheckBox_UVMapping;
  QCheckBox *CheckBox_NoReflection;
  QCheckBox *CheckBox_DoubleIlluminate;

private:
  PShape *FShape = nullptr;
  bool FUpdating = false;
};

} // namespace RVL
