#pragma once

#include "RVLCustomBlendMapBodyDialogForm.h"

namespace RVL {

class PBlendMapTextureBody;

// The form of the blend-map texture body: the shared blend-map column on TextureBody; "Average" is
// never refused.
class TRVLBlendMapTextureBodyDialogForm : public TRVLCustomBlendMapBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLBlendMapBodyCommand<PBlendMapTextureBody>;

  explicit TRVLBlendMapTextureBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLBlendMapTextureBodyDialogForm() override;

  // Takes the target as the body (none for another class, which fails "TextureBody != NULL") and
  // loads it.
  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadTextureBody();

  PBlendMapTextureBody *TextureBody = nullptr;

protected:
  POpticalAttributeModifier *BodyOptical() const override;
  const char *BodyCheck() const override { return "TextureBody != NULL"; }
  bool AverageRefused() const override;
  const PCustomPattern &BodyPattern() const override;
  TBlendMapFieldValue ReadField(int Field) const override;
  bool RecordEdit(int Field, const TBlendMapFieldValue &Value, const std::string &Text) override;
  void WriteField(int Field, const TBlendMapFieldValue &Value) override;
};

} // namespace RVL
