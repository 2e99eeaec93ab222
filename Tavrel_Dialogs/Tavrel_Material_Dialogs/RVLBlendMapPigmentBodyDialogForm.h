#pragma once

#include "RVLCustomBlendMapBodyDialogForm.h"

namespace RVL {

class PBlendMapPigmentBody;

// The form of the blend-map pigment body: the shared blend-map column on PigmentBody; the colour
// map that it blends keeps "Average" out.
class TRVLBlendMapPigmentBodyDialogForm : public TRVLCustomBlendMapBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLBlendMapBodyCommand<PBlendMapPigmentBody>;

  explicit TRVLBlendMapPigmentBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLBlendMapPigmentBodyDialogForm() override;

  // Takes the target as the body (none for another class, which fails "PigmentBody != NULL") and
  // loads it.
  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadPigmentBody();

  PBlendMapPigmentBody *PigmentBody = nullptr;

protected:
  POpticalAttributeModifier *BodyOptical() const override;
  const char *BodyCheck() const override { return "PigmentBody != NULL"; }
  bool AverageRefused() const override;
  const PCustomPattern &BodyPattern() const override;
  TBlendMapFieldValue ReadField(int Field) const override;
  bool RecordEdit(int Field, const TBlendMapFieldValue &Value, const std::string &Text) override;
  void WriteField(int Field, const TBlendMapFieldValue &Value) override;
};

} // namespace RVL
