#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLCaption.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace RVL {

class Matrix4D;
class PFiler;
class PPovStream;

// The animated placement of one object: a small record of float parameters that its owner embeds
// by value, saves as a chunk inside its own, writes as translate/rotate/scale statements, turns
// into a matrix or into OpenGL calls, and can set back from an edited matrix. Every operation
// reads or sets the parameters at a frame. Matrices act on column vectors and are
// post-multiplied, so the factor added last acts on the point first.
//
// The comparison tolerance inherited from PPersistent decides whether a component does anything:
// the script writes a component whose magnitude is at least the tolerance, IsIdentity holds when
// every magnitude is at most it.
class TAVREL3D_KERNEL_API PTransform : public PPersistent {
public:
  // A triple of float parameters, one per axis.
  class TAVREL3D_KERNEL_API PCustomParameters {
  public:
    virtual PFloatParameter *X() = 0;
    virtual PFloatParameter *Y() = 0;
    virtual PFloatParameter *Z() = 0;
    virtual const PFloatParameter *X() const = 0;
    virtual const PFloatParameter *Y() const = 0;
    virtual const PFloatParameter *Z() const = 0;

    // The three values at the frame.
    Vector3D Values(int frame) const;

  protected:
    PCustomParameters() = default;
    PCustomParameters(const PCustomParameters &) = default;
    // Triples are members of their transform and are never deleted through this base.
    ~PCustomParameters() = default;
  };

  // Three float parameters named group + ".x", ".y", ".z", starting at 0.
  class TAVREL3D_KERNEL_API PParameters : public PCustomParameters {
  public:
    // The captions of the three parameters.
    struct PCaptions {
      PCaption X;
      PCaption Y;
      PCaption Z;
    };
    // prefix + name + ".x", ".y" and ".z", as the transforms name their triples.
    static PCaptions CaptionsOf(std::string_view prefix, std::string_view name);

    PParameters(std::string_view group, PParameter::Parameter_Kind kind);
    PParameters(const PCaptions &captions, PParameter::Parameter_Kind kind);
    // Copies the values and the tracks.
    PParameters(const PParameters &rhs);
    PParameters &operator=(const PParameters &) = delete;
    ~PParameters() noexcept(false);

    PFloatParameter *X() override { return &FX; }
    PFloatParameter *Y() override { return &FY; }
    PFloatParameter *Z() override { return &FZ; }
    const PFloatParameter *X() const override { return &FX; }
    const PFloatParameter *Y() const override { return &FY; }
    const PFloatParameter *Z() const override { return &FZ; }

    // The three parameters x, y, z, each as a chunk.
    void Save(PFiler &filer) const;
    void Load(PFiler &filer);

  private:
    PFloatParameter FX;
    PFloatParameter FY;
    PFloatParameter FZ;
  };

  PTransform() = default;
  // The copy takes the tolerance afresh.
  PTransform(const PTransform &rhs) = default;
  PTransform &operator=(const PTransform &) = delete;
  ~PTransform() noexcept(false) override;

  // Sets the parameters at the frame so that the transform reproduces the matrix as far as its
  // kind can (a point transform keeps only the translation, and so on).
  virtual void SetMatrix(const Matrix4D &m, int frame) = 0;
  // The script statements of the transform, or of its inverse, at the stream's frame.
  virtual void ExportPov(PPovStream &stream) const = 0;
  virtual void ExportPovInverse(PPovStream &stream) const = 0;
  // Multiplies the current OpenGL matrix by the transform at the frame. `mirrored` is the caller's
  // running flag for a reflected orientation; a transform that reflects inverts it.
  virtual void LoadTransform(bool &mirrored, int frame) const = 0;
  // M <- M * transform, and M <- M * inverse of the transform, at the frame.
  virtual void LoadMatrix(Matrix4D &m, int frame) const = 0;
  virtual void LoadInverseMatrix(Matrix4D &m, int frame) const = 0;
  // Whether the transform does nothing at the frame, within the tolerance.
  virtual bool IsIdentity(int frame) const = 0;
};

// A translation only.
class TAVREL3D_KERNEL_API PPointTransform : public PTransform {
public:
  class TAVREL3D_KERNEL_API PParameters : public PTransform::PParameters {
  public:
    using PTransform::PParameters::PParameters;

    void GLTransform(int frame) const;
    void LoadMatrix(Matrix4D &m, int frame) const;
    void LoadInverseMatrix(Matrix4D &m, int frame) const;
    // LoadMatrix and LoadInverseMatrix for the translation t.
    static void LoadMatrixOf(Matrix4D &m, const Vector3D &t);
    static void LoadInverseMatrixOf(Matrix4D &m, const Vector3D &t);
    // "translate <x,y,z>" when some |component| reaches the tolerance; nothing otherwise.
    void ExportPov(PPovStream &stream, double tolerance) const;
    void ExportPovInverse(PPovStream &stream, double tolerance) const;
  };

  // The parameters are named prefix + "translate.x" and so on, all of the kind.
  PPointTransform(std::string_view prefix, PParameter::Parameter_Kind kind);
  // Copies the values and the tracks; the copy makes its parameters only for a track (or when
  // one is asked for).
  PPointTransform(const PPointTransform &rhs);
  ~PPointTransform() noexcept(false) override;

  // A scene holds one transform per object, and nearly all of them only ever move their object:
  // a transform makes its parameters (this triple and those of the kinds derived from it) when
  // one is first asked for, and until then keeps their plain values alone: those of its
  // translation, and those of the rest only where they differ from a transform just made. Once
  // made, the parameters live as long as the transform, so that whoever holds one (a track, the
  // time line, a dialog, an undo record) may keep it. Everything else the transform does (scripts,
  // chunks, matrices, OpenGL, set from a matrix, loaded) gives the same with or without them.
  PParameters &Translation();
  const PParameters &Translation() const;
  // Whether the parameters have been made.
  bool ParametersMade() const { return FMade != nullptr; }
  // Whether neither transform has a track and both hold the same plain values to the bit (so
  // that a -0 or a NaN read from a file counts as read), asking for no parameters.
  bool HoldsPlainlyAs(const PPointTransform &rhs) const;
  // Sets the translation at the frame as SetValue of each of its parameters does, without
  // making the parameters.
  void SetTranslation(const Vector3D &t, int frame);

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // Takes the last column of the matrix; the rest is ignored.
  void SetMatrix(const Matrix4D &m, int frame) override;
  void ExportPov(PPovStream &stream) const override;
  void ExportPovInverse(PPovStream &stream) const override;
  void LoadTransform(bool &mirrored, int frame) const override;
  void LoadMatrix(Matrix4D &m, int frame) const override;
  void LoadInverseMatrix(Matrix4D &m, int frame) const override;
  bool IsIdentity(int frame) const override;

protected:
  // The parameters of a point, line or solid transform, made together.
  struct PMadeParameters;
  enum Transform_Level : std::uint8_t { tlPoint = 0, tlLine = 1, tlSolid = 2 };

  // The derived kinds say which parameters theirs make.
  PPointTransform(std::string_view prefix, PParameter::Parameter_Kind kind, Transform_Level level);

  // The parameters, made with the kept values on the first call.
  PMadeParameters &Made() const;
  // While the parameters are not made: a transform of the class T, its parameters made, that
  // holds the kept values, for one reading call. Kept per thread; the call must not lend another
  // of the same class.
  template <class T> const T &Lent() const;
  // While the parameters are not made: whether the kept values, as far as a transform of level
  // reads them, move nothing at no frame, as its lent transform would tell, without lending it;
  // told is false when only the lent one can tell (it is of the geometric kind, whose bounds a
  // value of another kind may meet differently). Every textured shape an import moves asks.
  bool KeptIsIdentity(Transform_Level level, int frame, bool &told) const;
  // While the parameters are not made: the kept values as the lent transform would read them at
  // the frame (translation, rotation, rotate-scale axis, scale; those the kind lacks as just
  // made), without lending it; false when only the lent one can tell, as for KeptIsIdentity.
  // Every textured shape an import moves asks for its inverse matrix, and every view asks each
  // shape it draws for its matrix, twice.
  bool KeptAsRead(int frame, Vector3D (&values)[4]) const;
  // Runs Change with the parameters made; when they were not made before and afterwards hold
  // nothing but an untracked translation beside values as just made, they are given up again
  // (nobody can hold one that was made inside a single call).
  template <class F> void WithParametersMade(F Change);
  // Writes the chunks of the parameters from their plain values, made or not, at once; false,
  // and nothing written, when a parameter has a track.
  bool SavePlain(PFiler &filer) const;

private:
  // Gives up the parameters when they hold nothing but plain values, keeping those.
  void KeepPlainParameters();
  // Sets the kept values into the parameters of Block.
  void PutKept(PMadeParameters &Block) const;
  // The plain values of the translation, rotation, rotate-scale axis and scale (those the kind
  // lacks as just made); false when a parameter has a track.
  bool PlainValues(double (&Values)[12]) const;

  PCaption FPrefix;
  PParameter::Parameter_Kind FKind;
  Transform_Level FLevel;
  // The plain values of the translation while the parameters are not made.
  double FKept[3];
  // Null while the rest are as just made; else the plain values of the rotation, the
  // rotate-scale axis and the scale, as far as the kind has them.
  mutable std::unique_ptr<double[]> FKeptRest;
  // Owned; deleted by the destructor, where a parameter's check may throw.
  mutable PMadeParameters *FMade;
};

// A translation and a rotation: the object is rotated about its own origin (about x, then y, then
// z, the order of POV-Ray's rotate statement), then moved.
class TAVREL3D_KERNEL_API PLineTransform : public PPointTransform {
public:
  class TAVREL3D_KERNEL_API PParameters : public PTransform::PParameters {
  public:
    using PTransform::PParameters::PParameters;

    void GLTransform(int frame) const;
    // M <- M * Rz * Ry * Rx, and M <- M * Rx^-1 * Ry^-1 * Rz^-1.
    void LoadMatrix(Matrix4D &m, int frame) const;
    void LoadInverseMatrix(Matrix4D &m, int frame) const;
    // LoadMatrix and LoadInverseMatrix for the angles a.
    static void LoadMatrixOf(Matrix4D &m, const Vector3D &a);
    static void LoadInverseMatrixOf(Matrix4D &m, const Vector3D &a);
    // One "rotate <x,y,z>" statement; the inverse is split into up to three single-axis
    // statements (z, then y, then x), which undoes the x-then-y-then-z order exactly.
    void ExportPov(PPovStream &stream, double tolerance) const;
    void ExportPovInverse(PPovStream &stream, double tolerance) const;
  };

  // Parameters prefix + "translate.*" and prefix + "rotate.*".
  PLineTransform(std::string_view prefix, PParameter::Parameter_Kind kind);
  PLineTransform(const PLineTransform &rhs) = default;
  ~PLineTransform() noexcept(false) override;

  // Makes the parameters as Translation() does.
  PParameters &Rotation();
  const PParameters &Rotation() const;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // The translation from the last column, the rotation from the polar decomposition of the
  // upper-left block (scaling and reflection dropped), nearest to the current angles.
  void SetMatrix(const Matrix4D &m, int frame) override;
  void ExportPov(PPovStream &stream) const override;
  void ExportPovInverse(PPovStream &stream) const override;
  void LoadTransform(bool &mirrored, int frame) const override;
  void LoadMatrix(Matrix4D &m, int frame) const override;
  void LoadInverseMatrix(Matrix4D &m, int frame) const override;
  bool IsIdentity(int frame) const override;

protected:
  PLineTransform(std::string_view prefix, PParameter::Parameter_Kind kind, Transform_Level level);
};

// A rotation only, the orbit.
class TAVREL3D_KERNEL_API POrbitTransform : public PTransform {
public:
  class TAVREL3D_KERNEL_API PParameters : public PTransform::PParameters {
  public:
    using PTransform::PParameters::PParameters;

    void GLTransform(int frame) const;
    void LoadMatrix(Matrix4D &m, int frame) const;
    void LoadInverseMatrix(Matrix4D &m, int frame) const;
    void ExportPov(PPovStream &stream, float tolerance) const;
    void ExportPovInverse(PPovStream &stream, float tolerance) const;
  };

  // Parameters prefix + "orbit.*".
  POrbitTransform(std::string_view prefix, PParameter::Parameter_Kind kind);
  POrbitTransform(const POrbitTransform &rhs) = default;
  ~POrbitTransform() noexcept(false) override;

  PParameters &Orbit() { return FOrbit; }
  const PParameters &Orbit() const { return FOrbit; }

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  // The rotation of the matrix as for the line transform; its translation is ignored.
  void SetMatrix(const Matrix4D &m, int frame) override;
  void ExportPov(PPovStream &stream) const override;
  void ExportPovInverse(PPovStream &stream) const override;
  void LoadTransform(bool &mirrored, int frame) const override;
  void LoadMatrix(Matrix4D &m, int frame) const override;
  void LoadInverseMatrix(Matrix4D &m, int frame) const override;
  bool IsIdentity(int frame) const override;

private:
  PParameters FOrbit;
};

} // namespace RVL
