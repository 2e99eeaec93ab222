#pragma once

#include "RVLCustomBlendMapBodyDialogForm.h"

namespace RVL {

class PBlendMapNormalBody;

// The form of the blend-map normal body: the shared blend-map column on NormalBody; its slope map
// keeps "Average" out.
class TRVLBlendMapNormalBodyDialogForm : public TRVLCustomBlendMapBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLBlendMapBodyCommand<PBlendMapNormalBody>;

  explicit TRVLBlendMapNormalBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLBlendMapNormalBodyDialogForm() override;

  // Takes the target as the body (none for another class, which fails "NormalBody != NULL") and
  // loads it.
  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadNormalBody();

  PBlendMapNormalBody *NormalBody = nullptr;

protected:
  POpticalAttributeModifier *BodyOptical() const override;
  const char *BodyCheck() const override { return "NormalBody != NULL"; }
  bool AverageRefused() const override;
  const PCustomPattern &BodyPattern() const override;
  TBlendMapFieldValue ReadField(int Field) const override;
  bool RecordEdit(int Field, const TBlendMapFieldValue &Value, const std::string &Text) override;
  void WriteField(int Field, const TBlendMapFieldValue &Value) override;
};

} // namespace RVL
