#pragma once

#include "RVLCustomBlendMapBodyDialogForm.h"

namespace RVL {

class PBlendMapDensityBody;

// The form of the blend-map density body: the shared blend-map column on DensityBody; the colour
// map that it blends keeps "Average" out.
class TRVLBlendMapDensityBodyDialogForm : public TRVLCustomBlendMapBodyDialogForm {
  Q_OBJECT

public:
  using TRVLCommand = TRVLBlendMapBodyCommand<PBlendMapDensityBody>;

  explicit TRVLBlendMapDensityBodyDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLBlendMapDensityBodyDialogForm() override;

  // Takes the target as the body (none for another class, which fails "DensityBody != NULL") and
  // loads it.
  void Edit(PPersistent *Target) override;
  void Reload() override;
  void LoadDensityBody();

  PBlendMapDensityBody *DensityBody = nullptr;

protected:
  POpticalAttributeModifier *BodyOptical() const override;
  const char *BodyCheck() const override { return "DensityBody != NULL"; }
  bool AverageRefused() const override;
  const PCustomPattern &BodyPattern() const override;
  TBlendMapFieldValue ReadField(int Field) const override;
  bool RecordEdit(int Field, const TBlendMapFieldValue &Value, const std::string &Text) override;
  void WriteField(int Field, const TBlendMapFieldValue &Value) override;
};

} // namespace RVL
