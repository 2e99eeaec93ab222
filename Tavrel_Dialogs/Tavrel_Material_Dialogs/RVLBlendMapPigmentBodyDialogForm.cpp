/*
 * Binds the shared blend-map column to one pigment body. Edit chooses the body, the base class
 * loads the controls from it, and the small overrides below pass each read, recorded edit and
 * write on to the blend-map helpers. BodyPattern, ReadField and WriteField dereference
 * PigmentBody, so a successful Edit has to come before them.
 */
#include "RVLBlendMapPigmentBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLBlendMapPigmentBodyDialogForm::TRVLBlendMapPigmentBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomBlendMapBodyDialogForm(Dialog, TMember{false, true, 1, "Low/High Slope:", 860}) {}

TRVLBlendMapPigmentBodyDialogForm::~TRVLBlendMapPigmentBodyDialogForm() = default;

void TRVLBlendMapPigmentBodyDialogForm::Edit(PPersistent *Target) {
  // The cast result is stored before the check, so a wrong target leaves PigmentBody null and not
  // on the former body.
  PigmentBody = dynamic_cast<PBlendMapPigmentBody *>(Target);
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  LoadPigmentBody();
}

void TRVLBlendMapPigmentBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  LoadPigmentBody();
}

void TRVLBlendMapPigmentBodyDialogForm::LoadPigmentBody() { LoadBody(); }

POpticalAttributeModifier *TRVLBlendMapPigmentBodyDialogForm::BodyOptical() const {
  return PigmentBody;
}

bool TRVLBlendMapPigmentBodyDialogForm::AverageRefused() const {
  // The colour map is looked up on each call, so the answer follows the body's present state;
  // without a body nothing is refused.
  return PigmentBody != nullptr && PigmentBody->ColorMap() != nullptr;
}

const PCustomPattern &TRVLBlendMapPigmentBodyDialogForm::BodyPattern() const {
  return PigmentBody->Pattern();
}

TBlendMapFieldValue TRVLBlendMapPigmentBodyDialogForm::ReadField(int Field) const {
  return ReadBlendMapField(*PigmentBody, Field);
}

bool TRVLBlendMapPigmentBodyDialogForm::RecordEdit(int Field, const TBlendMapFieldValue &Value,
                                                   const std::string &Text) {
  return RecordBlendMapEdit(PigmentBody, Field, Value, Text);
}

void TRVLBlendMapPigmentBodyDialogForm::WriteField(int Field, const TBlendMapFieldValue &Value) {
  WriteBlendMapField(*PigmentBody, Field, Value);
}

} // namespace RVL
