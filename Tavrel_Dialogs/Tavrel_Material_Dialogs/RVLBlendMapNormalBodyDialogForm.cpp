/*
 * Binds the shared blend-map form to a normal body. Edit keeps the target in NormalBody, which the
 * overrides use for reading, writing and recording, so a successful Edit has to precede them.
 */
#include "RVLBlendMapNormalBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapNormalBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLSlopeMap.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLBlendMapNormalBodyDialogForm::TRVLBlendMapNormalBodyDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomBlendMapBodyDialogForm(Dialog, TMember{true, true, 1, "Low/High Slope:", 920}) {}

TRVLBlendMapNormalBodyDialogForm::~TRVLBlendMapNormalBodyDialogForm() = default;

void TRVLBlendMapNormalBodyDialogForm::Edit(PPersistent *Target) {
  NormalBody = dynamic_cast<PBlendMapNormalBody *>(Target);
  RVL_CHECK_TEXT(NormalBody != nullptr, "NormalBody != NULL");
  LoadNormalBody();
}

// Loads the body that Edit stored once more, without taking a new target.
void TRVLBlendMapNormalBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(NormalBody != nullptr, "NormalBody != NULL");
  LoadNormalBody();
}

void TRVLBlendMapNormalBodyDialogForm::LoadNormalBody() { LoadBody(); }

POpticalAttributeModifier *TRVLBlendMapNormalBodyDialogForm::BodyOptical() const {
  return NormalBody;
}

// A slope map on the body refuses the average; with no body yet, nothing is refused.
bool TRVLBlendMapNormalBodyDialogForm::AverageRefused() const {
  return NormalBody != nullptr && NormalBody->SlopeMap() != nullptr;
}

// Dereferences NormalBody without a check, unlike AverageRefused, so a body must be set.
const PCustomPattern &TRVLBlendMapNormalBodyDialogForm::BodyPattern() const {
  return NormalBody->Pattern();
}

TBlendMapFieldValue TRVLBlendMapNormalBodyDialogForm::ReadField(int Field) const {
  return ReadBlendMapField(*NormalBody, Field);
}

bool TRVLBlendMapNormalBodyDialogForm::RecordEdit(int Field, const TBlendMapFieldValue &Value,
                                                  const std::string &Text) {
  return RecordBlendMapEdit(NormalBody, Field, Value, Text);
}

// The type of NormalBody compiles in the branch for the bump depth, coordinates and size, so
// fields 47 to 50 reach the normal's own pattern here.
void TRVLBlendMapNormalBodyDialogForm::WriteField(int Field, const TBlendMapFieldValue &Value) {
  WriteBlendMapField(*NormalBody, Field, Value);
}

} // namespace RVL
