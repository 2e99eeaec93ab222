#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransformWhenAsked.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifier.h"

#include <cstdint>

namespace RVL {

class Matrix4D;

// An animatable scale, rotation and translation of the pattern space. Its script is the
// transform's own lines, so an identity writes nothing.
//
// An import makes one for every transformed pattern and texture, and nothing looks at their
// parameters until the scene is saved, written or edited: the transform's parameters are made
// only when they are first asked for (Transform()), and a matrix set by SetMatrixWhenAsked is
// decomposed then. Until then the item holds the matrix alone (a translation as its 3 values);
// its file chunk and script are those of the decomposed transform all the same.
class TAVREL3D_KERNEL_API PPatternTransform : public PPatternModifier {
public:
  class TAVREL3D_KERNEL_API PInterface : public PPatternModifier::PInterface {
  public:
    PInterface(PPatternTransform &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PPatternTransform &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPatternTransform *Owner() const override;
    // Through the target's pattern-transform pair.
    void InsertTo(int Index, POptical::PInterface &Target) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Target) override;

  private:
    PPatternTransform &FOwner;
  };

  explicit PPatternTransform(const POpticalInterfaceInfo &AInfo);
  PPatternTransform(const PPatternTransform &rhs);
  ~PPatternTransform() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PPatternTransform *Clone() const override;

  PSolidTransform &Transform() { return Made(); }
  const PSolidTransform &Transform() const { return Made(); }
  // Sets the transform to m as PSolidTransform::SetMatrix at frame -1 does, decomposing m when
  // the parameters are first asked for. A transform whose parameters exist or that holds a
  // matrix already takes m at once, so the result never depends on when it is decomposed. The
  // caller makes sure that m decomposes into finite values: a failing decomposition throws where
  // the parameters are asked for.
  void SetMatrixWhenAsked(const Matrix4D &m);

private:
  // The parameters, made (and the held matrix decomposed into them) on the first call.
  PSolidTransform &Made() const;

  // Empty while the transform is the identity.
  PSolidTransformWhenAsked FTransform;
  PInterface FInterface;
};

} // namespace RVL
