#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternTransform.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLMatrix4D.h"

namespace RVL {

PPatternTransform::PInterface::PInterface(PPatternTransform &AOwner,
                                          const POpticalInterfaceInfo &AInfo)
    : PPatternModifier::PInterface(AInfo), FOwner(AOwner) {}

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
    : PPatternModifier(rhs),
      FTransform(rhs.FTransform ? std::make_unique<PSolidTransform>(*rhs.FTransform) : nullptr),
      FMatrix(rhs.FMatrix ? std::make_unique<Matrix4D>(*rhs.FMatrix) : nullptr),
      FInterface(*this, rhs.FInterface) {}

PPatternTransform::~PPatternTransform() noexcept(false) {}

std::uint32_t PPatternTransform::Identifier() const { return idPatternTransform; }

PSolidTransform &PPatternTransform::Made() const {
  if (!FTransform) {
    auto Transform =
        std::make_unique<PSolidTransform>("", PParameter::PInterface::pkRenderControl);
    if (FMatrix)
      Transform->SetMatrix(*FMatrix, -1);
    FTransform = std::move(Transform);
    FMatrix.reset();
  }
  return *FTransform;
}

template <class F> void PPatternTransform::WithTransform(F Use) const {
  if (FTransform) {
    Use(*FTransform);
    return;
  }
  PSolidTransform Decomposed("", PParameter::PInterface::pkRenderControl);
  if (FMatrix)
    Decomposed.SetMatrix(*FMatrix, -1);
  Use(Decomposed);
}

void PPatternTransform::SetMatrixWhenAsked(const Matrix4D &m) {
  if (FTransform || FMatrix) {
    Made().SetMatrix(m, -1);
    return;
  }
  FMatrix = std::make_unique<Matrix4D>(m);
}

void PPatternTransform::Save(PFiler &filer) const {
  PPatternModifier::Save(filer);
  WithTransform([&filer](const PSolidTransform &Transform) { filer << Transform; });
}

void PPatternTransform::Load(PFiler &filer) {
  PPatternModifier::Load(filer);
  FMatrix.reset();
  filer >> Made();
}

void PPatternTransform::ExportPov(PPovStream &S) const {
  // A pattern moved deep into a fractal shows the last digits of its moves.
  const bool Saved = S.DoublePrecision;
  S.DoublePrecision = true;
  WithTransform([&S](const PSolidTransform &Transform) { Transform.ExportPov(S); });
  S.DoublePrecision = Saved;
}

PPatternTransform *PPatternTransform::Clone() const { return new PPatternTransform(*this); }

} // namespace RVL
