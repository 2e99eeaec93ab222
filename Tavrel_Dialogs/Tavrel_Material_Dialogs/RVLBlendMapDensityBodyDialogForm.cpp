/*
 * Binds the shared blend-map form to a density body. Edit stores the target in DensityBody, and
 * the overrides that the base form calls read, write and record through that pointer, so Edit has
 * to come before Reload or any field access.
 */
#include "RVLBlendMapDensityBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapDensityBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLBlendMapDensityBodyDialogForm::TRVLBlendMapDensityBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomBlendMapBodyDialogForm(Dialog, TMember{false, true, 0, "Low/High Slope:", 860}) {}

TRVLBlendMapDensityBodyDialogForm::~TRVLBlendMapDensityBodyDialogForm() = default;

void TRVLBlendMapDensityBodyDialogForm::Edit(PPersistent *Target) {
  // The member is replaced before the check, so a null target or one of another class also drops
  // the body edited before.
  DensityBody = dynamic_cast<PBlendMapDensityBody *>(Target);
  RVL_CHECK_TEXT(DensityBody != nullptr, "DensityBody != NULL");
  LoadDensityBody();
}

void TRVLBlendMapDensityBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(DensityBody != nullptr, "DensityBody != NULL");
  LoadDensityBody();
}

void TRVLBlendMapDensityBodyDialogForm::LoadDensityBody() { LoadBody(); }

POpticalAttributeModifier *TRVLBlendMapDensityBodyDialogForm::BodyOptical() const {
  return DensityBody;
}

// Without a body the answer is false, not a null access.
bool TRVLBlendMapDensityBodyDialogForm::AverageRefused() const {
  return DensityBody != nullptr && DensityBody->ColorMap() != nullptr;
}

const PCustomPattern &TRVLBlendMapDensityBodyDialogForm::BodyPattern() const {
  return DensityBody->Pattern();
}

// The type of DensityBody picks the template without the normal's branch, so fields 47 to 50 would
// end in the "not here" failure.
TBlendMapFieldValue TRVLBlendMapDensityBodyDialogForm::ReadField(int Field) const {
  return ReadBlendMapField(*DensityBody, Field);
}

bool TRVLBlendMapDensityBodyDialogForm::RecordEdit(int Field, const TBlendMapFieldValue &Value,
                                                   const std::string &Text) {
  return RecordBlendMapEdit(DensityBody, Field, Value, Text);
}

void TRVLBlendMapDensityBodyDialogForm::WriteField(int Field, const TBlendMapFieldValue &Value) {
  WriteBlendMapField(*DensityBody, Field, Value);
}

} // namespace RVL
