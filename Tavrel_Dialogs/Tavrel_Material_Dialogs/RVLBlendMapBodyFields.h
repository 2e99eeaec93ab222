#pragma once

#include "RVLBodyFieldEdit.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapDensityBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapNormalBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace RVL {

class PCustomPattern;
class PPigment;

// The fields of a blend-map body that its form edits, numbered as the density, pigment and
// texture commands number them; the normal's own four follow at 47 to 50 (the normal command
// numbers them otherwise, see BlendMapCodeOfField).
enum TBlendMapField : int {
  bfPattern = 0,
  bfMagnetType = 1,
  bfNumberOfArms = 2,
  bfAgateTurb = 3,
  bfGradientX = 4,
  bfGradientY = 5,
  bfGradientZ = 6,
  bfControl0 = 7,
  bfControl1 = 8,
  bfFormX = 9,
  bfFormY = 10,
  bfFormZ = 11,
  bfMetric = 12,
  bfSolid = 13,
  bfOffset = 14,
  bfFractalType = 15,
  bfInterior = 16,
  bfExterior = 17,
  bfInteriorFactor = 18,
  bfExteriorFactor = 19,
  bfIterations = 20,
  bfExponent = 21,
  bfJuliaImg = 22,
  bfJuliaRe = 23,
  bfDensityFile = 24,
  bfDensityInterpolation = 25,
  bfNoField = 26,
  bfPigment = 27,
  bfImageFile = 28,
  bfImageInterpolation = 29,
  bfMapType = 30,
  bfUseAlpha = 31,
  bfOnce = 32,
  bfDirectionX = 33,
  bfDirectionY = 34,
  bfDirectionZ = 35,
  bfAltitudeX = 36,
  bfAltitudeY = 37,
  bfAltitudeZ = 38,
  bfUseHiLoAltitude = 39,
  bfUseHiLoSlope = 40,
  bfUseAltitude = 41,
  bfLoSlope = 42,
  bfHiSlope = 43,
  bfLoAltitude = 44,
  bfHiAltitude = 45,
  bfMagnet = 46,
  bfBumpDepth = 47,
  bfUseCoords = 48,
  bfCoords = 49,
  bfSize = 50,
  bfFieldCount = 51
};

// A saved field value in the field's own kind: a float, a whole number, a flag, an enumeration
// ordinal (the pattern kind and the four combos of enumerations) or the pigment reference.
using TBlendMapFieldValue = std::variant<float, int, bool, std::uint8_t, PPigment *>;

// The command code of a field (the normal puts its bump depth at 33 and shifts the slope direction
// to the magnet by one), and back: -1 for a code that names no field of the member.
int BlendMapCodeOfField(int Field, bool Normal);
int BlendMapFieldOfCode(int Code, bool Normal);

// The parameters that every pattern kind shares; a field that is no such parameter fails
// 'false && "not here"'.
TBlendMapFieldValue ReadBlendMapPatternField(const PCustomPattern &Pattern, int Field);
void WriteBlendMapPatternField(PCustomPattern &Pattern, int Field,
                               const TBlendMapFieldValue &Value);

// A field of a body of any of the four kinds: the pattern kind and the pigment reference come from
// the body, the normal's own four from its pattern, the rest from the shared parameters. The
// pattern is fetched from the body anew for every access.
template <class TBody> TBlendMapFieldValue ReadBlendMapField(TBody &Body, int Field) {
  if (Field == bfPattern)
    return static_cast<std::uint8_t>(Body.Pattern().Pattern());
  if (Field == bfPigment)
    return Body.Pigment();
  if constexpr (std::is_same_v<TBody, PBlendMapNormalBody>) {
    switch (Field) {
    case bfBumpDepth:
      return Body.Pattern().BumpDepth();
    case bfUseCoords:
      return Body.Pattern().UseCoords();
    case bfCoords:
      return Body.Pattern().Coords();
    case bfSize:
      return Body.Pattern().Size();
    default:
      break;
    }
  }
  return ReadBlendMapPatternField(Body.Pattern(), Field);
}

template <class TBody>
void WriteBlendMapField(TBody &Body, int Field, const TBlendMapFieldValue &Value) {
  using TPatternType = typename std::remove_reference_t<decltype(Body.Pattern())>::Pattern_Type;
  if (Field == bfPattern) {
    Body.Pattern().SetPattern(static_cast<TPatternType>(std::get<std::uint8_t>(Value)));
    return;
  }
  if (Field == bfPigment) {
    Body.SetPigment(std::get<PPigment *>(Value));
    return;
  }
  if constexpr (std::is_same_v<TBody, PBlendMapNormalBody>) {
    switch (Field) {
    case bfBumpDepth:
      Body.Pattern().SetBumpDepth(std::get<float>(Value));
      return;
    case bfUseCoords:
      Body.Pattern().SetUseCoords(std::get<bool>(Value));
      return;
    case bfCoords:
      Body.Pattern().SetCoords(std::get<float>(Value));
      return;
    case bfSize:
      Body.Pattern().SetSize(std::get<float>(Value));
      return;
    default:
      break;
    }
  }
  WriteBlendMapPatternField(Body.Pattern(), Field, Value);
}

// The command of one field edit of a blend-map body, the same design for the four kinds of body:
// created done, with the other value of the field saved in SavedValue (a file name in
// SavedText); each Restore swaps it with the body's value and lets the dialog reload.
template <class TBody>
class TRVLBlendMapBodyCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
public:
  static constexpr bool Normal = std::is_same_v<TBody, PBlendMapNormalBody>;

  explicit TRVLBlendMapBodyCommand(TBody *ABody)
      : TRVLCustomOpticalDialogForm::TRVLCommand("Edit blend map normal body"), Body(ABody) {}
  ~TRVLBlendMapBodyCommand() override = default;

  // Code 26 changes nothing; a code that names no field fails 'false && "not here"'.
  void Restore() override {
    const int Field = BlendMapFieldOfCode(FieldCode, Normal);
    if (Field == bfDensityFile || Field == bfImageFile) {
      const std::string Current = Field == bfDensityFile ? Body->Pattern().DensityFileName()
                                                         : Body->Pattern().ImageFileName();
      if (Field == bfDensityFile)
        Body->Pattern().SetDensityFileName(SavedText);
      else
        Body->Pattern().SetImageFileName(SavedText);
      SavedText = Current;
    } else if (Field == bfNoField) {
    } else {
      RVL_CHECK_TEXT(Field >= 0, "false && \"not here\"");
      const TBlendMapFieldValue Current = ReadBlendMapField(*Body, Field);
      WriteBlendMapField(*Body, Field, SavedValue);
      SavedValue = Current;
    }
    NotifyBodyRestored(Dialog, Body);
  }

  // Saves the field's present value from the body into the command.
  void SaveField() {
    const int Field = BlendMapFieldOfCode(FieldCode, Normal);
    if (Field == bfDensityFile)
      SavedText = Body->Pattern().DensityFileName();
    else if (Field == bfImageFile)
      SavedText = Body->Pattern().ImageFileName();
    else if (Field >= 0 && Field != bfNoField)
      SavedValue = ReadBlendMapField(*Body, Field);
  }

  signed char FieldCode = 0;
  TBody *Body;
  std::string SavedText;
  TBlendMapFieldValue SavedValue = 0.0f;
};

// Which controls of a blend-map form are enabled: a function of the pattern kind and the
// switches alone. Kind is the pattern kind in the member's own numbering (Normal: with "Facets"
// at 10).
struct TBlendMapSwitches {
  int Kind = 0;
  bool Normal = false;
  bool Magnet = false;
  bool Julia = false;
  bool HiLoSlope = false;
  bool Altitude = false;
  bool HiLoAltitude = false;
  bool UseCoords = false;
};

// The names of the enabled controls among those that the kind decides (the pattern combo and the
// bump depth are always enabled and not listed; labels follow their fields).
std::vector<std::string> BlendMapEnabledControls(const TBlendMapSwitches &Switches);
// Every control that BlendMapEnabledControls decides, for the member.
const std::vector<std::string> &BlendMapSwitchedControls(bool Normal);

} // namespace RVL

namespace RVL {

// Detach of the four blend-map body dialogs: when Holder is a body of the dialog's kind that
// refers to Item (a pigment about to be removed), the reference is cleared by one command pushed
// through Dialog, announced as a change of references, and the form reloads when it shows the
// body. Anything else is left alone.
template <class TBody>
void DetachBlendMapPigment(TRVLCustomOpticalDialog &Dialog, PPersistent *Item,
                           PPersistent *Holder) {
  if (Item == nullptr || Holder == nullptr)
    return;
  auto *Body = dynamic_cast<TBody *>(Holder);
  if (Body == nullptr || Body->Pigment() == nullptr ||
      static_cast<PPersistent *>(Body->Pigment()) != Item)
    return;
  auto *Command = new TRVLBlendMapBodyCommand<TBody>(Body);
  Command->FieldCode = static_cast<signed char>(
      BlendMapCodeOfField(bfPigment, TRVLBlendMapBodyCommand<TBody>::Normal));
  Command->SavedValue = Body->Pigment();
  Body->SetPigment(nullptr);
  Dialog.PushCommand(Command);
  Dialog.NotifyChange(Body, ChangeTypes{ctReferences}, true);
  if (Dialog.EditionTarget() == Body)
    Dialog.Reload();
}

} // namespace RVL
