#pragma once

#include "RVLCustomListBodyDialogForm.h"

namespace RVL {

// The form of the list body PTextureListTextureBody: its pattern, mortar and brick size. The
// entries of the list are edited in the material editor's tree, not here.
class TRVLTextureListTextureBodyDialogForm : public TRVLCustomListBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLListBodyCommand<PTextureListTextureBody>;

  explicit TRVLTextureListTextureBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLTextureListTextureBodyDialogForm() override;

  // Takes the target as the body; fails "TextureBody != NULL" for another class.
  void Edit(PPersistent *Target) override;
  // Fails "TextureBody!=NULL" without body.
  void Reload() override;
  // Fails "TextureBody != NULL" without body.
  void SetTextureBody();

  PTextureListTextureBody *TextureBody = nullptr;

protected:
  POptical *BodyOptical() const override { return TextureBody; }
  TRVLCustomOpticalDialogForm::TRVLCommand *SavePatternField(int Code) override {
    return NewListCommand(TextureBody, Code);
  }
  void WritePatternField(int Code, float Value) override {
    WriteListPatternField(*TextureBody, Code, Value);
  }
};

} // namespace RVL
