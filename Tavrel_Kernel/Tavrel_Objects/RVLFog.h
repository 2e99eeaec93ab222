#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLNonZeroVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"

#include <cstdint>
#include <vector>

namespace RVL {

// A POV-Ray fog statement, constant or ground fog, kept as a top-level model of the scene. It
// draws nothing in the views; its outputs are its chunk and its fog block. Every number but the
// type and the octave count is animatable.
class TAVREL3D_KERNEL_API PFog : public PModel {
public:
  enum Fog_Type : std::uint8_t { ftConstant = 0, ftGround = 1 };

  class TAVREL3D_KERNEL_API PInterface : public PModel::PInterface {
  public:
    PInterface(PFog &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PFog &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PFog *Owner() const override;
    // The transform's twelve parameters, distance, turbulence depth, offset, altitude, omega,
    // lambda, turbulence, up and the five colour components.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    PTransform *Transform() override;

  private:
    PFog &FOwner;
  };

  explicit PFog(const PObjectInterfaceInfo &Info);
  PFog(const PFog &rhs);
  ~PFog() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // The type and the octaves are stored as read; a type other than 0 and 1 fails on export.
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;
  PModel *Clone() const override;
  // Checks the name free in Scene first, so a conflict changes nothing.
  void SetScene(PScene *Scene) override;

  virtual const PSolidTransform &Transform() const { return FTransform; }
  virtual PSolidTransform &Transform() { return FTransform; }

  // The fog block itself.
  void DoExportPov(PPovStream &S) const;

  Fog_Type FogType() const { return FFogType; }
  void SetFogType(Fog_Type rhs);
  int Octaves() const { return FOctaves; }
  void SetOctaves(int rhs) { FOctaves = rhs; }

  PFloatParameter &Distance() { return FDistance; }
  const PFloatParameter &Distance() const { return FDistance; }
  PFloatParameter &TurbDepth() { return FTurbDepth; }
  const PFloatParameter &TurbDepth() const { return FTurbDepth; }
  PFloatParameter &FogOffset() { return FFogOffset; }
  const PFloatParameter &FogOffset() const { return FFogOffset; }
  PFloatParameter &FogAlt() { return FFogAlt; }
  const PFloatParameter &FogAlt() const { return FFogAlt; }
  PFloatParameter &Omega() { return FOmega; }
  const PFloatParameter &Omega() const { return FOmega; }
  PFloatParameter &Lambda() { return FLambda; }
  const PFloatParameter &Lambda() const { return FLambda; }
  PVectorParameter &Turbulence() { return FTurbulence; }
  const PVectorParameter &Turbulence() const { return FTurbulence; }
  PNonZeroVectorParameter &Up() { return FUp; }
  const PNonZeroVectorParameter &Up() const { return FUp; }
  PColorParameter &Color() { return FColor; }
  const PColorParameter &Color() const { return FColor; }

private:
  PSolidTransform FTransform;
  Fog_Type FFogType;
  int FOctaves;
  PVectorParameter FTurbulence;
  PNonZeroVectorParameter FUp;
  PColorParameter FColor;
  PFloatParameter FDistance;
  PFloatParameter FTurbDepth;
  PFloatParameter FFogOffset;
  PFloatParameter FFogAlt;
  PFloatParameter FOmega;
  PFloatParameter FLambda;
  PInterface FInterface;
};

} // namespace RVL
