#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

#include <string>
#include <vector>

namespace RVL {

class Matrix4D;
class PFiler;
class PObjectProperty;
class PPovStream;
class PShapePhotons;
class PTransform;

// The base of every model that POV-Ray sees as an object with a transform of its own: every
// shape and the light groups. It holds the optional photon settings of the object, composes its
// own transform into the model-view matrices, and writes the object in one of its three script
// forms (declaration, reference to the declaration, inline) around the body that DoExportPov
// writes.
class TAVREL3D_KERNEL_API PCustomShape : public PModel {
public:
  // The interface of every custom shape: the "photons" verb and the photon settings as an
  // insertable property.
  class TAVREL3D_KERNEL_API PInterface : public PModel::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // "photons" first, then the verbs of every object.
    void LoadVerbs(PObjectVerbs &Verbs) const override;
    // "photons" is enabled while the shape has no photon settings.
    bool GetVerbStatus(const std::string &Verb) const override;
    // The photon settings first, then the object's properties.
    void GetProperties(std::vector<PObjectProperty *> &Properties) const override;
    // Throws PException "property overwrite attempt" when the shape already has photon
    // settings, which it keeps.
    void InsertShapePhotons(PShapePhotons &rhs) override;
    // irOccupied while the shape has photon settings, irOk otherwise.
    Insert_Result CanInsertShapePhotons(PShapePhotons &rhs) override;
    // The children's counts, then one object for the shape itself.
    void CountSceneElements(unsigned int &Lights, unsigned int &Objects, int Frame) const override;

  protected:
    // The owner as a custom shape.
    PCustomShape &OwnerShape() const;
  };

  // No photon settings.
  PCustomShape();
  // The model part and a clone of the source's photon settings, when it has some.
  PCustomShape(const PCustomShape &rhs);
  // Detaches and deletes the photon settings.
  ~PCustomShape() noexcept(false) override;

  // The model's fields, then the photon settings as a nested chunk when there are some.
  void Save(PFiler &filer) const override;
  // Reads photon settings only when the next chunk is one; they are made by the object-property
  // factories and replace (and delete) the ones the shape had.
  void Load(PFiler &filer) override;
  PInterface &Interface() override = 0;
  // The declaration, the reference ("object{ <name> }") or the inline form; the body is
  // DoExportPov.
  void ExportPov(PPovStream &S) const override;
  // Detaches the photon settings without deleting them; other properties go to the object.
  void DoRemoveProperty(PObjectProperty *rhs) override;
  // The model's matrix, then the shape's own transform at Frame.
  void LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const override;
  void LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const override;

  // The transform the shape holds as a member.
  virtual PTransform &Transform() = 0;
  virtual const PTransform &Transform() const = 0;
  // The body of the script forms; here only the photons block, when there is one, which thus
  // closes the modifiers of every shape.
  virtual void DoExportPov(PPovStream &S) const;

  PShapePhotons *Photons() const { return FPhotons; }
  // Registers rhs with the object (which fails, nothing changed, when rhs has another parent),
  // then unregisters the old settings. Deletes nothing: whoever replaces or removes settings
  // owns them from then on.
  void SetPhotons(PShapePhotons *rhs);

private:
  PShapePhotons *FPhotons;
};

} // namespace RVL
