/*
 * Binds the shared blend-map column to one texture body. Edit chooses the body, the base class
 * loads the controls from it, and the overrides pass reads, recorded edits and writes on to the
 * blend-map helpers. BodyPattern, ReadField and WriteField dereference TextureBody, so a
 * successful Edit has to come before them.
 */
#include "RVLBlendMapTextureBodyDialogForm.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapTextureBody.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLBlendMapTextureBodyDialogForm::TRVLBlendMapTextureBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomBlendMapBodyDialogForm(Dialog, TMember{false, false, 1, "Low/Hight Slope:", 860}) {}

TRVLBlendMapTextureBodyDialogForm::~TRVLBlendMapTextureBodyDialogForm() = default;

void TRVLBlendMapTextureBodyDialogForm::Edit(PPersistent *Target) {
  // The member is overwritten before the check: after a failed cast it is null, and a later Reload
  // fails too instead of showing the former body.
  TextureBody = dynamic_cast<PBlendMapTextureBody *>(Target);
  RVL_CHECK_TEXT(TextureBody != nullptr, "TextureBody != NULL");
  LoadTextureBody();
}

void TRVLBlendMapTextureBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(TextureBody != nullptr, "TextureBody != NULL");
  LoadTextureBody();
}

void TRVLBlendMapTextureBodyDialogForm::LoadTextureBody() { LoadBody(); }

POpticalAttributeModifier *TRVLBlendMapTextureBodyDialogForm::BodyOptical() const {
  return TextureBody;
}

bool TRVLBlendMapTextureBodyDialogForm::AverageRefused() const { return false; }

const PCustomPattern &TRVLBlendMapTextureBodyDialogForm::BodyPattern() const {
  return TextureBody->Pattern();
}

TBlendMapFieldValue TRVLBlendMapTextureBodyDialogForm::ReadField(int Field) const {
  return ReadBlendMapField(*TextureBody, Field);
}

bool TRVLBlendMapTextureBodyDialogForm::RecordEdit(int Field, const TBlendMapFieldValue &Value,
                                                   const std::string &Text) {
  return RecordBlendMapEdit(TextureBody, Field, Value, Text);
}

void TRVLBlendMapTextureBodyDialogForm::WriteField(int Field, const TBlendMapFieldValue &Value) {
  WriteBlendMapField(*TextureBody, Field, Value);
}

} // namespace RVL
