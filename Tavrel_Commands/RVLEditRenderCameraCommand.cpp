/*
 * Swaps the remembered camera state with the current one on each Restore, or moves a key that the
 * edit created, so the same call serves undo and redo. The float records go first, then camera
 * type and sky vector, then the handler. The command must be built before the edit, because its
 * constructors capture the state to return to.
 */
#include "Tavrel_Commands/RVLEditRenderCameraCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cmath>

namespace RVL {

namespace {

// The sequence that animates the parameter, or null.
PSequence *SequenceOf(const PFloatParameter &P) {
  return P.Track() != nullptr ? P.Track()->Sequence() : nullptr;
}

bool HasKeyAt(const PFloatParameter &P, int Frame) {
  PSequence *Sequence = SequenceOf(P);
  return Sequence != nullptr && Sequence->GetKey(Frame) != nullptr;
}

} // namespace

// HadKey later tells a key the edit created, which undo must take out, from an older one, whose
// value is merely exchanged.
TRVLEditRenderCameraCommand::TFloatParameterCommand::TFloatParameterCommand(
    PFloatParameter *AParameter, int AFrame)
    : Parameter(AParameter), Value(static_cast<float>(AParameter->Value(AFrame))), Frame(AFrame),
      HadKey(HasKeyAt(*AParameter, AFrame)) {}

TRVLEditRenderCameraCommand::TFloatParameterCommand::~TFloatParameterCommand() {
  if (OwnsKey)
    ReleaseOwned(Key, Key != nullptr && Key->Parent() == nullptr, "Key->Parent() == NULL", __FILE__,
                 __LINE__);
}

void TRVLEditRenderCameraCommand::TFloatParameterCommand::Restore() {
  PFloatParameter &P = *Parameter;
  const bool KeyNow = HasKeyAt(P, Frame);
  // Without an earlier key, a stored Key or a key at the frame now means that the edit created
  // one. If the edit keyed frame 10, the first Restore sees KeyNow and detaches the key; the
  // second finds only the stored Key and inserts it again.
  if (HadKey || (Key == nullptr && !KeyNow)) {
    // Animated, and the edit did not key this frame: nothing of this value changed.
    if (!HadKey && SequenceOf(P) != nullptr)
      return;
    // The current value is read before SetValue replaces it. With 5 remembered and 8 in the
    // camera, the camera gets 5 and Value becomes 8 for the next call.
    const float Remembered = Value;
    Value = static_cast<float>(P.Value(Frame));
    P.SetValue(Remembered, Frame);
    return;
  }
  RVL_CHECK_TEXT(P.Track() != nullptr, "P.Track()!= NULL");
  RVL_CHECK_TEXT(P.Track()->Sequence() != nullptr, "P.Track()->Sequence() != NULL");
  PSequence &Sequence = *P.Track()->Sequence();
  if (PKey *Created = Sequence.GetKey(Frame)) {
    Key = Created;
    Key->Interface()->DetachFromParent();
    OwnsKey = true;
  } else {
    RVL_CHECK_TEXT(Key != nullptr, "Key != NULL");
    Key->Interface()->InsertTo(Frame, *Sequence.Interface());
    OwnsKey = false;
  }
}

// Camera is declared last and so initialised last, which is why the other initialisers read
// ACamera.
TRVLEditRenderCameraCommand::TRVLEditRenderCameraCommand(PCamera *ACamera, int Frame)
    : TranslationX(ACamera->Transform().Translation().X(), Frame),
      TranslationY(ACamera->Transform().Translation().Y(), Frame),
      TranslationZ(ACamera->Transform().Translation().Z(), Frame),
      LookAtX(&ACamera->LookAt().X(), Frame), LookAtY(&ACamera->LookAt().Y(), Frame),
      LookAtZ(&ACamera->LookAt().Z(), Frame), Fovx(&ACamera->Fovx(), Frame),
      HorizontalRange(&ACamera->HorizontalRange(), Frame), RollAngle(&ACamera->RollAngle(), Frame),
      CameraType(ACamera->CameraType()), Sky{ACamera->SkyX(), ACamera->SkyY(), ACamera->SkyZ()},
      Camera(ACamera) {
  SetDescription("Edit Render Camera (" + Camera->Name() + ")");
}

TRVLEditRenderCameraCommand::~TRVLEditRenderCameraCommand() = default;

void TRVLEditRenderCameraCommand::Restore() {
  for (TFloatParameterCommand *Record : {&TranslationX, &TranslationY, &TranslationZ, &LookAtX,
                                         &LookAtY, &LookAtZ, &Fovx, &HorizontalRange, &RollAngle})
    Record->Restore();

  const PCamera::Camera_Type CurrentType = Camera->CameraType();
  Camera->SetCameraType(CameraType);
  CameraType = CurrentType;

  const float Current[3] = {Camera->SkyX(), Camera->SkyY(), Camera->SkyZ()};
  // The largest component first, so that the vector never passes through a degenerate value.
  int Largest = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(Sky[i]) > std::fabs(Sky[Largest]))
      Largest = i;
  // Going from (1, 0, 0) to (0, 1, 0), writing X first would leave (0, 0, 0); with Y first the
  // vector passes through (1, 1, 0).
  switch (Largest) {
  case 0:
    Camera->SetSkyX(Sky[0]);
    break;
  case 1:
    Camera->SetSkyY(Sky[1]);
    break;
  default:
    Camera->SetSkyZ(Sky[2]);
    break;
  }
  Camera->SetSkyX(Sky[0]);
  Camera->SetSkyY(Sky[1]);
  Camera->SetSkyZ(Sky[2]);
  for (int i = 0; i < 3; ++i)
    Sky[i] = Current[i];

  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
