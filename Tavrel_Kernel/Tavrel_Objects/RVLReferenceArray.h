#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomReference.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace RVL {

// Shows its target many times: copy k is placed by the step transform applied k times over
// (or once, for the components whose global flag is set), swung about the array's origin by the
// orbit, and modulated by the wave cos(k a + b) on the components whose ignore-wave flag is
// clear. In POV-Ray script it becomes a union around a #while loop; the views, the bounding box
// and the preview mesh place the copies the same way.
class TAVREL3D_KERNEL_API PReferenceArray : public PCustomReference {
public:
  // The fifteen components, in storage order.
  enum Component : int {
    cRotateScaleAxisX,
    cRotateScaleAxisY,
    cRotateScaleAxisZ,
    cTranslateX,
    cTranslateY,
    cTranslateZ,
    cOrbitX,
    cOrbitY,
    cOrbitZ,
    cScaleX,
    cScaleY,
    cScaleZ,
    cRotateX,
    cRotateY,
    cRotateZ,
    ComponentCount
  };

  class TAVREL3D_KERNEL_API PInterface : public PCustomReference::PInterface {
  public:
    PInterface(PReferenceArray &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PReferenceArray &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PReferenceArray *Owner() const override;
    // Phase, frequency, the step's rotate-axis, scaling, rotation and translation, the orbit,
    // then the shape's parameters.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;

  private:
    PReferenceArray &FOwner;
  };

  // Five copies one unit apart along X, no wave, every global flag clear, every ignore-wave
  // flag set.
  explicit PReferenceArray(const PObjectInterfaceInfo &Info);
  // Everything but the working transform, which the copy builds afresh.
  PReferenceArray(const PReferenceArray &rhs);
  ~PReferenceArray() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The reference's fields, the step transform, the orbit, the copy count, phase, frequency,
  // the fifteen global flags and the fifteen ignore-wave flags. The count is stored as read.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // Each copy of the target, placed; nothing without target.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // Its own texture or material only.
  bool IsTexturized() const override;
  // The target's faces once per copy, placed (check "Faces.Faces.empty()" on entry).
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;
  // An array never asks for an untextured declaration of its target.
  void PushTargetForUntexturizedDeclaration(std::set<const PModel *> &Targets) const override;

  PSolidTransform &ElementsTransform() { return FElementsTransform; }
  const PSolidTransform &ElementsTransform() const { return FElementsTransform; }
  POrbitTransform &ElementsOrbit() { return FElementsOrbit; }
  const POrbitTransform &ElementsOrbit() const { return FElementsOrbit; }
  PFloatParameter &Phase() { return FPhase; }
  const PFloatParameter &Phase() const { return FPhase; }
  PFloatParameter &Frequency() { return FFrequency; }
  const PFloatParameter &Frequency() const { return FFrequency; }
  int Copies() const { return FCopies; }
  // Clamped to 1 .. 1000.
  void SetCopies(int rhs);

  // The flags by component: a global flag gives every copy the step once instead of k times,
  // a clear ignore-wave flag multiplies the component by the wave.
  bool GlobalFlag(Component C) const { return FGlobal[C]; }
  void SetGlobalFlag(Component C, bool rhs) { FGlobal[C] = rhs; }
  bool IgnoreWaveFlag(Component C) const { return FIgnoreWave[C]; }
  void SetIgnoreWaveFlag(Component C, bool rhs) { FIgnoreWave[C] = rhs; }

#define RVL_REFERENCE_ARRAY_FLAGS(Name, GlobalWord, C)                                             \
  bool Name##Global##GlobalWord() const { return FGlobal[C]; }                                     \
  void Set##Name##Global##GlobalWord(bool rhs) { FGlobal[C] = rhs; }                               \
  bool Name##IgnoreWave() const { return FIgnoreWave[C]; }                                         \
  void Set##Name##IgnoreWave(bool rhs) { FIgnoreWave[C] = rhs; }
  RVL_REFERENCE_ARRAY_FLAGS(RotateScaleAxisX, Offset, cRotateScaleAxisX)
  RVL_REFERENCE_ARRAY_FLAGS(RotateScaleAxisY, Offset, cRotateScaleAxisY)
  RVL_REFERENCE_ARRAY_FLAGS(RotateScaleAxisZ, Offset, cRotateScaleAxisZ)
  RVL_REFERENCE_ARRAY_FLAGS(TranslateX, Offset, cTranslateX)
  RVL_REFERENCE_ARRAY_FLAGS(TranslateY, Offset, cTranslateY)
  RVL_REFERENCE_ARRAY_FLAGS(TranslateZ, Offset, cTranslateZ)
  RVL_REFERENCE_ARRAY_FLAGS(OrbitX, Offset, cOrbitX)
  RVL_REFERENCE_ARRAY_FLAGS(OrbitY, Offset, cOrbitY)
  RVL_REFERENCE_ARRAY_FLAGS(OrbitZ, Offset, cOrbitZ)
  RVL_REFERENCE_ARRAY_FLAGS(ScaleX, Factor, cScaleX)
  RVL_REFERENCE_ARRAY_FLAGS(ScaleY, Factor, cScaleY)
  RVL_REFERENCE_ARRAY_FLAGS(ScaleZ, Factor, cScaleZ)
  RVL_REFERENCE_ARRAY_FLAGS(RotateX, Offset, cRotateX)
  RVL_REFERENCE_ARRAY_FLAGS(RotateY, Offset, cRotateY)
  RVL_REFERENCE_ARRAY_FLAGS(RotateZ, Offset, cRotateZ)
#undef RVL_REFERENCE_ARRAY_FLAGS

  // The placement of copy K (0 .. copies - 1) at Frame, as the views, the box, the preview mesh
  // and the script all place it, without the array's own transform: Rz Ry Rx of the orbit
  // times the working transform of that copy.
  Matrix4D CopyMatrix(int K, int Frame) const;
  // The copy count used for placing: the stored count bounded to 1 .. 1000, since a count read
  // from a file is stored as read.
  int PlacedCopies() const;

protected:
  // An array's texture is its own only.
  bool TakesTargetTexture() const override;
  // An array shows its target once per copy.
  bool PlacesTargetOnce() const override;
  // The union of Base placed for each copy: the array's box (GetUntransformedBoundingBox);
  // Box untouched when Base is empty.
  void AddTargetCopies(const PBoundingBox &Base, PBoundingBox &Box, int Frame) const override;
  // The scene information counts the target once per copy (the count as stored, not below 0).
  unsigned int TargetCopiesCounted() const override;

private:
  // The wave constants and the multipliers of the first copy.
  struct PWave {
    float A = 0.0f;
    float B = 0.0f;
    float Multipliers[ComponentCount] = {};
  };
  PWave SetUpWave(int Frame) const;
  // Stores copy K's values into the working transform and its orbit angles into Orbit, then
  // raises the multipliers of the components whose global flag is clear.
  void PlaceCopy(int K, int Frame, PWave &Wave, float (&Orbit)[3]) const;
  void WriteTerm(PPovStream &S, double Value, Component C, const std::string &Count,
                 const std::string &Factor) const;

  PSolidTransform FElementsTransform;
  mutable PSolidTransform FWorkingTransform;
  POrbitTransform FElementsOrbit;
  PFloatParameter FPhase;
  PFloatParameter FFrequency;
  bool FGlobal[ComponentCount];
  bool FIgnoreWave[ComponentCount];
  int FCopies;
  PInterface FInterface;
};

} // namespace RVL
