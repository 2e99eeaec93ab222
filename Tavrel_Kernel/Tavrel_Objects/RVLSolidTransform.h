#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace RVL {

// The transform of shapes, lights, light groups, fog, sky spheres, blob components and pattern
// transforms: the line transform plus a scaling along three axes that may themselves be rotated
// (the rotate-scale axis). With T the translation, R the rotation, A the axis frame and S the
// scale, it is T * R * A * S * A^-1, so any affine matrix can be represented and SetMatrix can
// decompose an edited matrix back into the animated parameters.
class TAVREL3D_KERNEL_API PSolidTransform : public PLineTransform {
public:
  class TAVREL3D_KERNEL_API PParameters {
  public:
    // A scale factor: never 0 and never smaller than 1e-6 in magnitude, so that the inverse and
    // the decomposition never divide by zero. A value that clamps to 0 keeps the sign of the
    // stored unanimated value (0 counts as positive).
    class TAVREL3D_KERNEL_API PScaleParameter : public PFloatParameter {
    public:
      // Value 1.
      PScaleParameter(PCaption name, PParameter::Parameter_Kind kind);
      // Then sets the value as the unanimated value, validated.
      PScaleParameter(PCaption name, PParameter::Parameter_Kind kind, double value);
      PScaleParameter(const PScaleParameter &rhs);
      ~PScaleParameter() noexcept(false) override;

      double Validate(double value, int frame) const override;
    };

    // Three scale factors named prefix + "scale.x", ".y", ".z", each starting at 1.
    class TAVREL3D_KERNEL_API PScaleParameters : public PTransform::PCustomParameters {
    public:
      PScaleParameters(std::string_view prefix, PParameter::Parameter_Kind kind);
      PScaleParameters(const PTransform::PParameters::PCaptions &captions,
                       PParameter::Parameter_Kind kind);
      PScaleParameters(const PScaleParameters &rhs);
      PScaleParameters &operator=(const PScaleParameters &) = delete;
      ~PScaleParameters() noexcept(false);

      PFloatParameter *X() override { return &FX; }
      PFloatParameter *Y() override { return &FY; }
      PFloatParameter *Z() override { return &FZ; }
      const PFloatParameter *X() const override { return &FX; }
      const PFloatParameter *Y() const override { return &FY; }
      const PFloatParameter *Z() const override { return &FZ; }

      void Save(PFiler &filer) const;
      void Load(PFiler &filer);

    private:
      PScaleParameter FX;
      PScaleParameter FY;
      PScaleParameter FZ;
    };

    // The axis angles prefix + "rotate_scale_axis.*" start at 0, the scale at 1.
    PParameters(std::string_view prefix, PParameter::Parameter_Kind kind);
    PParameters(const PParameters &rhs) = default;
    PParameters &operator=(const PParameters &) = delete;
    ~PParameters() noexcept(false);

    PScaleParameters &Scaling() { return FScaling; }
    const PScaleParameters &Scaling() const { return FScaling; }
    PTransform::PParameters &RotateAxis() { return FRotateAxis; }
    const PTransform::PParameters &RotateAxis() const { return FRotateAxis; }

    void GLTransform(int frame) const;
    // M <- M * A * S * A^-1, and M <- M * A * S^-1 * A^-1.
    void LoadMatrix(Matrix4D &m, int frame) const;
    void LoadInverseMatrix(Matrix4D &m, int frame) const;
    // LoadMatrix and LoadInverseMatrix for the axis angles a and the scale s.
    static void LoadMatrixOf(Matrix4D &m, const Vector3D &a, const Vector3D &s);
    static void LoadInverseMatrixOf(Matrix4D &m, const Vector3D &a, const Vector3D &s);
    // Nothing while the scale is 1 on every axis, whatever the axis angles; otherwise the
    // statements that turn the axes onto the coordinate axes, the scale, and the turn back.
    void ExportPov(PPovStream &stream, double tolerance) const;
    void ExportPovInverse(PPovStream &stream, double tolerance) const;
    // The scale, then the axis angles (the reverse of the field order).
    void Save(PFiler &filer) const;
    void Load(PFiler &filer);

  private:
    void ExportBlock(PPovStream &stream, double tolerance, bool inverse) const;

    PTransform::PParameters FRotateAxis;
    PScaleParameters FScaling;
  };

  // All twelve parameters get the prefix and the kind.
  PSolidTransform(std::string_view prefix, PParameter::Parameter_Kind kind);
  PSolidTransform(const PSolidTransform &rhs) = default;
  ~PSolidTransform() noexcept(false) override;

  // Each makes the parameters as Translation() does.
  PParameters::PScaleParameters &Scaling();
  const PParameters::PScaleParameters &Scaling() const;
  PTransform::PParameters &RotateAxis();
  const PTransform::PParameters &RotateAxis() const;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // Decomposes the matrix into translation, rotation, scale and scale axes, keeping the order
  // and the signs of the current scale factors where it can. A matrix holding NaN fails the
  // check "V.Det()>=0" or "Q.Det()>=0" after the translation and the scale are set.
  void SetMatrix(const Matrix4D &m, int frame) override;
  void ExportPov(PPovStream &stream) const override;
  void ExportPovInverse(PPovStream &stream) const override;
  // Inverts `mirrored` when the scale reflects (an odd number of negative factors).
  void LoadTransform(bool &mirrored, int frame) const override;
  void LoadMatrix(Matrix4D &m, int frame) const override;
  void LoadInverseMatrix(Matrix4D &m, int frame) const override;
  // The axis angles are not tested: they do nothing while the scale is 1.
  bool IsIdentity(int frame) const override;

private:
  // The scaling block of the made parameters.
  PParameters &Solid() const;
  void SetMatrixOfMade(const Matrix4D &m, int frame);
};

} // namespace RVL
