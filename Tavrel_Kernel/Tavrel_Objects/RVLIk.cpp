/*
 * Stores per-axis rotation settings for a group and applies them when increments are added to the
 * rotation of its target transform. The property does not own that transform: SetIk hands it over
 * on attaching and takes it back on detaching, and the matrix and increment methods check for it
 * first. The support functions at the end let groups share the code that swaps, saves and loads
 * the property.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLIk.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <memory>

namespace RVL {

namespace {

// The first version whose files carry the settings.
constexpr unsigned int SettingsSinceVersion = 10090;

// Adds Increment to the rotation parameter at Frame unless the axis is locked; a constrained
// axis is kept within its limits.
void AddIncrement(PFloatParameter &Rotation, bool Locked, bool Constrained, double Min, double Max,
                  float Increment, int Frame) {
  // Leaves before SetValue, so a locked axis gets no key at this frame.
  if (Locked)
    return;
  // With a value of 350, an increment of 20 and a maximum of 360, a constrained axis ends at 360
  // and a free one at 370.
  double Value = Rotation.Value(Frame) + static_cast<double>(Increment);
  if (Constrained) {
    if (Value < Min)
      Value = Min;
    else if (Value > Max)
      Value = Max;
  }
  Rotation.SetValue(Value, Frame);
}

} // namespace

PIk::PInterface::PInterface(PIk &AOwner, const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

PIk::PInterface::PInterface(PIk &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PIk::PInterface::~PInterface() = default;

PIk *PIk::PInterface::Owner() const { return &FOwner; }

// The parent's interface decides what happens, so this class needs no knowledge of object types.
void PIk::PInterface::InsertTo(PObject::PInterface &Parent) { Parent.InsertIk(FOwner); }

Insert_Result PIk::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertIk(FOwner);
}

PIk::PIk(const PObjectPropertyInterfaceInfo &AInfo)
    : FMaxX(360.0), FMaxY(360.0), FMaxZ(360.0), FMinX(-360.0), FMinY(-360.0), FMinZ(-360.0),
      FConstrainedX(false), FConstrainedY(false), FConstrainedZ(false), FLockedX(false),
      FLockedY(false), FLockedZ(false), FDampingX(0.0), FDampingY(0.0), FDampingZ(0.0),
      FTargetTransform(nullptr), FInterface(*this, AInfo) {}

// The target stays null because a copy belongs to no group yet; keeping the pointer would let it
// turn the source's group.
PIk::PIk(const PIk &rhs)
    : PObjectProperty(rhs), FMaxX(rhs.FMaxX), FMaxY(rhs.FMaxY), FMaxZ(rhs.FMaxZ), FMinX(rhs.FMinX),
      FMinY(rhs.FMinY), FMinZ(rhs.FMinZ), FConstrainedX(rhs.FConstrainedX),
      FConstrainedY(rhs.FConstrainedY), FConstrainedZ(rhs.FConstrainedZ), FLockedX(rhs.FLockedX),
      FLockedY(rhs.FLockedY), FLockedZ(rhs.FLockedZ), FDampingX(rhs.FDampingX),
      FDampingY(rhs.FDampingY), FDampingZ(rhs.FDampingZ), FTargetTransform(nullptr),
      FInterface(*this, rhs.FInterface) {}

PIk::~PIk() noexcept(false) = default;

std::uint32_t PIk::Identifier() const { return idIk; }

PObjectProperty *PIk::Clone() const { return new PIk(*this); }

// The order is part of the file format and must match Load; the dampings come before the locked
// flags, unlike in the class.
void PIk::Save(PFiler &filer) const {
  filer << FMaxX << FMaxY << FMaxZ << FMinX << FMinY << FMinZ;
  filer << FConstrainedX << FConstrainedY << FConstrainedZ;
  filer << FDampingX << FDampingY << FDampingZ;
  filer << FLockedX << FLockedY << FLockedZ;
}

void PIk::Load(PFiler &filer) {
  if (filer.FileVersion() >= SettingsSinceVersion) {
    filer >> FMaxX >> FMaxY >> FMaxZ >> FMinX >> FMinY >> FMinZ;
    filer >> FConstrainedX >> FConstrainedY >> FConstrainedZ;
    filer >> FDampingX >> FDampingY >> FDampingZ;
    filer >> FLockedX >> FLockedY >> FLockedZ;
  }
  // Reading fills the fields directly, so each maximum is passed through its own setter to restore
  // the order of the limits. A stored maximum of 10 with a minimum of 20 becomes 20. The default
  // limits pass unchanged.
  SetMaxX(MaxX());
  SetMaxY(MaxY());
  SetMaxZ(MaxZ());
}

void PIk::CheckTarget() const {
  RVL_CHECK_TEXT(FTargetTransform != nullptr, "FTargetTransform != NULL");
}

void PIk::LoadRotationMatrix(Matrix4D &M, int Frame) const {
  CheckTarget();
  FTargetTransform->Rotation().LoadMatrix(M, Frame);
}

// Unlike LoadRotationMatrix, this and its Y and Z counterparts apply a single angle, so a caller
// can treat the axes one at a time.
void PIk::LoadXRotationMatrix(Matrix4D &M, int Frame) const {
  CheckTarget();
  M.PostMultiplyRotationX(FTargetTransform->Rotation().X()->Value(Frame));
}

void PIk::LoadYRotationMatrix(Matrix4D &M, int Frame) const {
  CheckTarget();
  M.PostMultiplyRotationY(FTargetTransform->Rotation().Y()->Value(Frame));
}

void PIk::LoadZRotationMatrix(Matrix4D &M, int Frame) const {
  CheckTarget();
  M.PostMultiplyRotationZ(FTargetTransform->Rotation().Z()->Value(Frame));
}

void PIk::LoadTranslationMatrix(Matrix4D &M, int Frame) const {
  CheckTarget();
  FTargetTransform->Translation().LoadMatrix(M, Frame);
}

// Only locks and limits shape the result; the damping factors are not applied here.
void PIk::AddRotationIncrements(float DX, float DY, float DZ, int Frame) {
  CheckTarget();
  PLineTransform::PParameters &R = FTargetTransform->Rotation();
  AddIncrement(*R.X(), FLockedX, FConstrainedX, FMinX, FMaxX, DX, Frame);
  AddIncrement(*R.Y(), FLockedY, FConstrainedY, FMinY, FMaxY, DY, Frame);
  AddIncrement(*R.Z(), FLockedZ, FConstrainedZ, FMinZ, FMaxZ, DZ, Frame);
}

namespace IkSupport {

// Does not delete the old property, which passes back to the caller. Registration comes first
// because it may throw, and at that point Held and the old property are still untouched. Passing
// the property already held merely sets its target again.
void SetIk(PObject &Group, PIk *&Held, PIk *rhs, PLineTransform &Target) {
  PIk *Old = Held;
  if (rhs != Old) {
    if (rhs != nullptr)
      Group.RegisterProperty(rhs);
    if (Old != nullptr)
      Group.UnregisterProperty(Old);
    Held = rhs;
  }
  // Without this a detached property would keep pointing into a group it no longer belongs to.
  if (Old != nullptr && Old != Held)
    Old->SetTargetTransform(nullptr);
  if (Held != nullptr)
    Held->SetTargetTransform(&Target);
}

// Nothing marks an absent property in the file, which is why LoadIk looks ahead for its chunk.
void SaveIk(PFiler &filer, const PIk *Held) {
  if (Held != nullptr)
    filer << *static_cast<const PObjectProperty *>(Held);
}

void LoadIk(PFiler &filer, PObject &Group, PIk *&Held, PLineTransform &Target) {
  // An id takes four bytes, so the count is tested before looking ahead. Any other chunk is left
  // unread for the caller.
  if (filer.BytesLeftInChunk() < 4 || filer.LookAheadNextChunkId() != idIk)
    return;
  // Owned here until the group has taken it, so a failed check or registration frees it.
  std::unique_ptr<PObjectProperty> Created(
      PFactories::Factories().ObjectPropertyFactories().Create(idIk));
  auto *NewIk = dynamic_cast<PIk *>(Created.get());
  RVL_CHECK_TEXT(NewIk != nullptr, "dynamic_cast<PIk *>(Ik) != NULL");
  // The old property is detached before it is deleted, so neither the group nor Held is left with
  // a dangling pointer.
  if (PIk *Old = Held) {
    SetIk(Group, Held, nullptr, Target);
    delete Old;
  }
  SetIk(Group, Held, NewIk, Target);
  // Given up only after SetIk has succeeded; from here the group holds the property, even if
  // reading its settings throws.
  Created.release();
  filer >> *static_cast<PObjectProperty *>(NewIk);
}

} // namespace IkSupport

} // namespace RVL
