#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColorParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace RVL {

class PCustomShape;

// The photon settings of a light source (reflection, refraction and area-light photons). A light
// holds at most one and writes its block inside its own light_source block.
class TAVREL3D_KERNEL_API PLightPhotons : public PObjectProperty {
public:
  class TAVREL3D_KERNEL_API PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PLightPhotons &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    PInterface(PLightPhotons &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PLightPhotons *Owner() const override;
    // Attaches the photons to a light; other objects refuse them.
    void InsertTo(PObject::PInterface &Parent) override;
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PLightPhotons &FOwner;
  };

  // All three flags off.
  explicit PLightPhotons(const PObjectPropertyInterfaceInfo &AInfo);
  // The flags; no parent.
  PLightPhotons(const PLightPhotons &rhs);
  PLightPhotons &operator=(const PLightPhotons &) = delete;
  ~PLightPhotons() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Refraction, reflection, area light.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The photons block: reflection before refraction, area_light only when set.
  void ExportPov(PPovStream &S) const override;
  PObjectProperty *Clone() const override;

  bool Refraction() const { return FRefraction; }
  void SetRefraction(bool rhs) { FRefraction = rhs; }
  bool Reflection() const { return FReflection; }
  void SetReflection(bool rhs) { FReflection = rhs; }
  bool AreaLight() const { return FAreaLight; }
  void SetAreaLight(bool rhs) { FAreaLight = rhs; }

private:
  bool FRefraction;
  bool FReflection;
  bool FAreaLight;
  PInterface FInterface;
};

// A POV-Ray light_source: a point light, a spotlight or a cylindrical light, optionally parallel,
// an area light, shadowless, with fading, media flags, a looks-like and a projected-through
// shape and photon settings. In the views it is drawn as a small star with its cone.
//
// The two shapes are its subjects in the dependency graph (not owned); the photons are its
// property, which it owns.
class TAVREL3D_KERNEL_API PLight : public PModel {
public:
  enum Light_Type : std::uint8_t { ltPoint = 0, ltSpotlight = 1, ltCylinder = 2 };

  class TAVREL3D_KERNEL_API PInterface : public PModel::PInterface {
  public:
    PInterface(PLight &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PLight &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PLight *Owner() const override;
    // Warns when orient is asked of an area light whose two axes differ in length.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // Position, point-at, colour, multiplier, fade distance and power, radius, falloff and the
    // transform's twelve parameters.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // "photons" first, then the verbs of every object.
    void LoadVerbs(PObjectVerbs &Verbs) const override;
    bool GetVerbStatus(const std::string &Verb) const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    PTransform *Transform() override;
    // Throws PException "property overwrite attempt" when the light has photons.
    void InsertLightPhotons(PLightPhotons &rhs) override;
    Insert_Result CanInsertLightPhotons(PLightPhotons &rhs) override;
    // The photons first, then the object's properties.
    void GetProperties(std::vector<PObjectProperty *> &Properties) const override;
    // Points the shapes at their clones when they were cloned together with the light.
    void UpdateReferences(const std::map<const PModel *, PModel *> &Map) override;
    bool IsLightSource() const override;
    void CountSceneElements(unsigned int &Lights, unsigned int &Objects, int Frame) const override;
    bool IsActorOf(const PObject *Object) const override;

  private:
    PLight &FOwner;
  };

  explicit PLight(const PObjectInterfaceInfo &Info);
  // The same shapes (observed by the copy) and a clone of the photons.
  PLight(const PLight &rhs);
  ~PLight() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void DoRemoveSubject(PItem *Item) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  // Takes the photons away without deleting them.
  void DoRemoveProperty(PObjectProperty *rhs) override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;
  PModel *Clone() const override;
  // Checks the name free in Scene first, so a conflict changes nothing.
  void SetScene(PScene *Scene) override;

  virtual const PSolidTransform &Transform() const { return FTransform; }
  virtual PSolidTransform &Transform() { return FTransform; }

  // The light_source block itself.
  void DoExportPov(PPovStream &S) const;

  PConstrainedFloatParameter &Radius() { return FRadius; }
  const PConstrainedFloatParameter &Radius() const { return FRadius; }
  PConstrainedFloatParameter &Falloff() { return FFalloff; }
  const PConstrainedFloatParameter &Falloff() const { return FFalloff; }
  PConstrainedFloatParameter &Multiplier() { return FMultiplier; }
  const PConstrainedFloatParameter &Multiplier() const { return FMultiplier; }
  PFloatParameter &FadeDistance() { return FFadeDistance; }
  const PFloatParameter &FadeDistance() const { return FFadeDistance; }
  PFloatParameter &FadePower() { return FFadePower; }
  const PFloatParameter &FadePower() const { return FFadePower; }
  PVectorParameter &PointAt() { return FPointAt; }
  const PVectorParameter &PointAt() const { return FPointAt; }
  PVectorParameter &Position() { return FPosition; }
  const PVectorParameter &Position() const { return FPosition; }
  PLightColorParameter &LightColor() { return FColor; }
  const PLightColorParameter &LightColor() const { return FColor; }

  bool MediaAttenuation() const { return FMediaAttenuation; }
  void SetMediaAttenuation(bool rhs) { FMediaAttenuation = rhs; }
  bool MediaInteraction() const { return FMediaInteraction; }
  void SetMediaInteraction(bool rhs) { FMediaInteraction = rhs; }
  bool Shadowless() const { return FShadowless; }
  void SetShadowless(bool rhs) { FShadowless = rhs; }
  bool Parallel() const { return FParallel; }
  void SetParallel(bool rhs) { FParallel = rhs; }
  bool AreaLight() const { return FAreaLight; }
  void SetAreaLight(bool rhs) { FAreaLight = rhs; }
  bool Orient() const { return FOrient; }
  void SetOrient(bool rhs) { FOrient = rhs; }
  bool Jitter() const { return FJitter; }
  void SetJitter(bool rhs) { FJitter = rhs; }
  bool Circular() const { return FCircular; }
  void SetCircular(bool rhs) { FCircular = rhs; }

  Light_Type LightType() const { return FLightType; }
  void SetLightType(Light_Type rhs);
  // Counts below 1 become 1, a negative level 0, tightness is held within [0, 100]; values read
  // from files are kept as read.
  int RowCount() const { return FRowCount; }
  void SetRowCount(int rhs) { FRowCount = rhs < 1 ? 1 : rhs; }
  int ColumnCount() const { return FColumnCount; }
  void SetColumnCount(int rhs) { FColumnCount = rhs < 1 ? 1 : rhs; }
  int Adaptive() const { return FAdaptive; }
  void SetAdaptive(int rhs) { FAdaptive = rhs < 0 ? 0 : rhs; }
  // The tightness; a fraction the script gave counts while the whole tightness is its rounding.
  double Tightness() const { return HoldsPreciseTightness() ? FPreciseTightness : FTightness; }
  void SetTightness(int rhs);
  // A tightness with a fraction: the whole tightness is its rounding, clamped as above.
  void SetTightness(double rhs);
  bool HoldsPreciseTightness() const {
    return FPreciseTightness >= 0.0 && FPreciseTightness != FTightness &&
           std::lround(FPreciseTightness) == FTightness;
  }

  // The two axes of the area light (not animatable).
  const Vector3D &AreaAxis1() const { return FAreaAxis1; }
  void SetAreaAxis1(const Vector3D &rhs) { FAreaAxis1 = rhs; }
  const Vector3D &AreaAxis2() const { return FAreaAxis2; }
  void SetAreaAxis2(const Vector3D &rhs) { FAreaAxis2 = rhs; }

  // A shape the light may not refer to throws PException "bad model subject - Dependency
  // violation" and keeps the former shape.
  PCustomShape *LooksLike() const { return FLooksLike; }
  void SetLooksLike(PCustomShape *rhs);
  PCustomShape *ProjectedThrough() const { return FProjectedThrough; }
  void SetProjectedThrough(PCustomShape *rhs);

  // The old photons are not deleted: whoever replaces them owns them.
  PLightPhotons *Photons() const { return FPhotons; }
  void SetPhotons(PLightPhotons *rhs);

private:
  void SetShape(PCustomShape *&Slot, PCustomShape *rhs);

  PConstrainedFloatParameter FRadius;
  PConstrainedFloatParameter FFalloff;
  PConstrainedFloatParameter FMultiplier;
  PSolidTransform FTransform;
  Light_Type FLightType;
  bool FAreaLight;
  bool FOrient;
  bool FJitter;
  bool FCircular;
  int FAdaptive;
  int FRowCount;
  int FColumnCount;
  bool FMediaAttenuation;
  bool FMediaInteraction;
  bool FShadowless;
  bool FParallel;
  int FTightness;
  // Negative when none was given.
  double FPreciseTightness = -1.0;
  PVectorParameter FPointAt;
  PVectorParameter FPosition;
  PFloatParameter FFadeDistance;
  PFloatParameter FFadePower;
  PCustomShape *FLooksLike;
  PCustomShape *FProjectedThrough;
  PLightPhotons *FPhotons;
  PLightColorParameter FColor;
  PInterface FInterface;
  Vector3D FAreaAxis1;
  Vector3D FAreaAxis2;
};

} // namespace RVL
