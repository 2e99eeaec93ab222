#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"

#include <cstdint>
#include <vector>

namespace RVL {

class PPigment;

// The POV-Ray sky_sphere: a scene-level model that paints the background with a stack of the
// scene's named pigments, first to last. It holds the pigments by pointer (the scene's pigment
// collection owns them), observes each for as long as it is a layer, and writes them by name.
// It draws nothing; its outputs are its chunk and its sky_sphere block.
class TAVREL3D_KERNEL_API PSkySphere : public PModel {
public:
  // Whether the own transform is written before the pigments (world) or after them (local).
  enum Attribute_Space : std::uint8_t { asLocal = 0, asWorld = 1 };

  class TAVREL3D_KERNEL_API PInterface : public PModel::PInterface {
  public:
    PInterface(PSkySphere &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PSkySphere &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSkySphere *Owner() const override;
    // The twelve parameters of the transform, then the twelve of the texture-axis transform.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // The colour of the first layer's pigment that gives one.
    bool GetAttributeColor(PModelColor &Color) override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    PTransform *Transform() override;
    PSolidTransform *TextureAxisTransform() override;
    // 1 local, 2 world.
    int AttributeSpace() const override;

  private:
    PSkySphere &FOwner;
  };

  explicit PSkySphere(const PObjectInterfaceInfo &Info);
  // Shares rhs's pigments.
  PSkySphere(const PSkySphere &rhs);
  ~PSkySphere() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The attribute space, both transforms, the layer count and each layer's pigment name.
  void Save(PFiler &filer) const override;
  // Needs the sky sphere in its scene and the named pigments there (check "MyPigment != NULL").
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;
  PModel *Clone() const override;
  void SetScene(PScene *Scene) override;

  // Takes the layer out and stops observing its pigment; the pigment is not deleted.
  virtual void RemovePigment(int Index);
  // Fails the check "index >= 0 && index <= FPigmentLayers.Count()" outside 0 .. count.
  virtual void InsertPigment(int Index, PPigment *Pigment);
  virtual void AddPigment(PPigment *Pigment);
  virtual const PSolidTransform &Transform() const { return FTransform; }
  virtual PSolidTransform &Transform() { return FTransform; }

  Attribute_Space AttributeSpace() const { return FAttributeSpace; }
  // Fails the check "rhs >= asLocal && rhs <= asWorld" for another value.
  void SetAttributeSpace(Attribute_Space rhs);
  const PSolidTransform &TextureAxisTransform() const { return FTextureAxisTransform; }
  PSolidTransform &TextureAxisTransform() { return FTextureAxisTransform; }
  int PigmentCount() const { return static_cast<int>(FPigmentLayers.size()); }
  PPigment *Pigment(int Index) const;

  // The sky_sphere block itself.
  void DoExportPov(PPovStream &S) const;

protected:
  // Drops every layer of a pigment that goes away.
  void DoRemoveSubject(PItem *Subject) override;

private:
  Attribute_Space FAttributeSpace;
  PSolidTransform FTransform;
  PSolidTransform FTextureAxisTransform;
  // The same pigment may stand in several layers, so the list allows repeats.
  std::vector<PPigment *> FPigmentLayers;
  PInterface FInterface;
};

} // namespace RVL
