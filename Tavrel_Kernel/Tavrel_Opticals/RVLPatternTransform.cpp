/*
 * Puts one scale, rotation and translation into a pattern's list of modifiers, and delays building
 * the transform's parameters until they are needed. The holder FTransform is given
 * NewPatternTransform as its factory wherever the parameters may have to be made, so building,
 * saving and exporting all start from the same blank transform. The nested interface handles
 * insertion by calling back into the target with the owning transform.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <memory>

namespace RVL {

namespace {

// Copied from one made once: its parameters share the captions looked up then, where making one
// anew looks each up again, for every pattern a save writes.
std::unique_ptr<PSolidTransform> NewPatternTransform() {
  // Being local to the function, the prototype is built on the first call, not at program start,
  // and lives on for all later copies.
  static const PSolidTransform Made("", PParameter::PInterface::pkRenderControl);
  return std::make_unique<PSolidTransform>(Made);
}

} // namespace

PPatternTransform::PInterface::PInterface(PPatternTransform &AOwner,
                                          const POpticalInterfaceInfo &AInfo)
    : PPatternModifier::PInterface(AInfo), FOwner(AOwner) {}

// Takes the interface settings from rhs but its owner from AOwner, so a cloned transform's
// interface never points back at the source.
PPatternTransform::PInterface::PInterface(PPatternTransform &AOwner, const PInterface &rhs)
    : PPatternModifier::PInterface(rhs), FOwner(AOwner) {}

PPatternTransform::PInterface::~PInterface() {}

PPatternTransform *PPatternTransform::PInterface::Owner() const { return &FOwner; }

void PPatternTransform::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertPatternTransform(Index, FOwner);
}

InsertResult PPatternTransform::PInterface::CanInsertTo(int Index, POptical::PInterface &Target) {
  return Target.CanInsertPatternTransform(Index, FOwner);
}

PPatternTransform::PPatternTransform(const POpticalInterfaceInfo &AInfo)
    : FInterface(*this, AInfo) {}

PPatternTransform::PPatternTransform(const PPatternTransform &rhs)
    : PPatternModifier(rhs), FTransform(rhs.FTransform), FInterface(*this, rhs.FInterface) {}

PPatternTransform::~PPatternTransform() noexcept(false) {}

std::uint32_t PPatternTransform::Identifier() const { return idPatternTransform; }

PSolidTransform &PPatternTransform::Made() const { return FTransform.Made(NewPatternTransform); }

void PPatternTransform::SetMatrixWhenAsked(const Matrix4D &m) {
  FTransform.SetMatrixWhenAsked(m, NewPatternTransform);
}

// The transform is lent to the callback as a const reference, here and in ExportPov, instead of
// being fetched through Made(). The base part goes first because Load reads it first.
void PPatternTransform::Save(PFiler &filer) const {
  PPatternModifier::Save(filer);
  FTransform.With(NewPatternTransform,
                  [&filer](const PSolidTransform &Transform) { filer << Transform; });
}

void PPatternTransform::Load(PFiler &filer) {
  PPatternModifier::Load(filer);
  filer >> FTransform.MadeWithoutMatrix(NewPatternTransform);
}

void PPatternTransform::ExportPov(PPovStream &S) const {
  // A pattern moved deep into a fractal shows the last digits of its moves.
  const bool Saved = S.DoublePrecision;
  S.DoublePrecision = true;
  FTransform.With(NewPatternTransform,
                  [&S](const PSolidTransform &Transform) { Transform.ExportPov(S); });
  // The stream is shared with whatever is written next, which gets its former precision back.
  S.DoublePrecision = Saved;
}

PPatternTransform *PPatternTransform::Clone() const { return new PPatternTransform(*this); }

} // namespace RVL
