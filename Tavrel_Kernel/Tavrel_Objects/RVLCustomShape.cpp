/*
 * Keeps a shape's optional photon settings attached to it, and builds saving, loading, script
 * output and the model-view matrices on top of the model's own versions. Insertion, copying,
 * loading, removal and destruction all change the settings through SetPhotons, so the pointer and
 * the object's property registration move together. SetPhotons never deletes, which leaves each
 * caller to decide what happens to the settings it detached. The interface classes reach the same
 * pointer through OwnerShape.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModelExportForms.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapePhotons.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

// ---------------------------------------------------------------------------------------------
// PCustomShape::PInterface

PCustomShape::PInterface::PInterface(const PObjectInterfaceInfo &AInfo)
    : PModel::PInterface(AInfo) {}

PCustomShape::PInterface::PInterface(const PInterface &rhs) : PModel::PInterface(rhs) {}

PCustomShape::PInterface::~PInterface() = default;

// The cast is unchecked, so this interface may only belong to a model that derives from
// PCustomShape.
PCustomShape &PCustomShape::PInterface::OwnerShape() const {
  return static_cast<PCustomShape &>(OwnerModel());
}

void PCustomShape::PInterface::LoadVerbs(PObjectVerbs &Verbs) const {
  Verbs.PropertyVerbs.push_back(PVerb("photons", idShapePhotons));
  PModel::PInterface::LoadVerbs(Verbs);
}

bool PCustomShape::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == "photons")
    return OwnerShape().FPhotons == nullptr;
  return PModel::PInterface::GetVerbStatus(Verb);
}

void PCustomShape::PInterface::GetProperties(std::vector<PObjectProperty *> &Properties) const {
  if (PShapePhotons *Photons = OwnerShape().FPhotons)
    Properties.push_back(Photons);
  PModel::PInterface::GetProperties(Properties);
}

// The occupied test comes before any change, so a refused insertion leaves rhs with the caller.
// After a successful one the shape deletes rhs in its destructor, so rhs must be on the heap.
void PCustomShape::PInterface::InsertShapePhotons(PShapePhotons &rhs) {
  PCustomShape &Shape = OwnerShape();
  if (Shape.FPhotons != nullptr)
    throw PException("Tavrel_Kernel/Tavrel_Objects/RVLCustomShape", 236,
                     "property overwrite attempt");
  Shape.SetPhotons(&rhs);
}

Insert_Result PCustomShape::PInterface::CanInsertShapePhotons(PShapePhotons &) {
  return OwnerShape().FPhotons != nullptr ? irOccupied : irOk;
}

void PCustomShape::PInterface::CountSceneElements(unsigned int &Lights, unsigned int &Objects,
                                                  int Frame) const {
  PModel::PInterface::CountSceneElements(Lights, Objects, Frame);
  ++Objects;
}

// ---------------------------------------------------------------------------------------------
// PCustomShape

PCustomShape::PCustomShape() : FPhotons(nullptr) {}

PCustomShape::PCustomShape(const PCustomShape &rhs) : PModel(rhs), FPhotons(nullptr) {
  if (rhs.FPhotons != nullptr) {
    // The clone stays in the unique_ptr until registration has succeeded. If SetPhotons throws,
    // this destructor does not run, and the unique_ptr is what frees the clone.
    std::unique_ptr<PObjectProperty> Copy(rhs.FPhotons->Clone());
    SetPhotons(static_cast<PShapePhotons *>(Copy.get()));
    Copy.release();
  }
}

PCustomShape::~PCustomShape() noexcept(false) {
  if (PShapePhotons *Old = FPhotons) {
    // The settings are unregistered before the delete, so the object's registration never refers
    // to a freed property.
    SetPhotons(nullptr);
    delete Old;
  }
}

void PCustomShape::SetPhotons(PShapePhotons *rhs) {
  if (rhs == FPhotons)
    return;
  // Registration of the new settings can fail, so it runs first, while FPhotons and the old
  // registration are still intact. Passing null only detaches, and passing the current pointer
  // returns early instead of registering it twice.
  if (rhs != nullptr)
    RegisterProperty(rhs);
  if (FPhotons != nullptr)
    UnregisterProperty(FPhotons);
  FPhotons = rhs;
}

void PCustomShape::DoRemoveProperty(PObjectProperty *rhs) {
  if (rhs != nullptr && rhs == FPhotons) {
    SetPhotons(nullptr);
    return;
  }
  PModel::DoRemoveProperty(rhs);
}

void PCustomShape::Save(PFiler &filer) const {
  PModel::Save(filer);
  // No flag records whether settings follow; Load finds out by peeking at the next chunk id.
  if (FPhotons != nullptr)
    filer << *static_cast<const PObjectProperty *>(FPhotons);
}

void PCustomShape::Load(PFiler &filer) {
  PModel::Load(filer);
  // The size test must stay first: peeking at an id needs four bytes, and a shape saved without
  // photon settings may end right here.
  if (filer.BytesLeftInChunk() < 4 || filer.LookAheadNextChunkId() != idShapePhotons)
    return;
  std::unique_ptr<PObjectProperty> Created(
      PFactories::Factories().ObjectPropertyFactories().Create(idShapePhotons));
  auto *NewPhotons = dynamic_cast<PShapePhotons *>(Created.get());
  RVL_CHECK_TEXT(NewPhotons != nullptr, "dynamic_cast<PShapePhotons *>(Photons) != NULL");
  if (PShapePhotons *Old = FPhotons) {
    SetPhotons(nullptr);
    delete Old;
  }
  // The shape takes ownership before the contents are read, so settings whose reading throws are
  // still freed with the shape.
  SetPhotons(NewPhotons);
  Created.release();
  filer >> *static_cast<PObjectProperty *>(NewPhotons);
}

void PCustomShape::ExportPov(PPovStream &S) const {
  ExportModelForms(
      *this, S, [&] { DoExportPov(S); },
      [&] {
        S.Indent() << kwObject << "{ " << Name() << " }"
                   << "\n";
      });
}

void PCustomShape::DoExportPov(PPovStream &S) const {
  if (FPhotons != nullptr)
    FPhotons->ExportPov(S);
}

void PCustomShape::LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const {
  PModel::LoadModelViewMatrix(Relative, M, Frame);
  // The shape's own transform goes in after the base's step, because matrix products depend on
  // order; the OpenGL variant below keeps the same sequence.
  Transform().LoadMatrix(M, Frame);
}

void PCustomShape::LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted,
                                             int Frame) const {
  PModel::LoadOpenGLModelViewMatrix(Relative, Inverted, Frame);
  Transform().LoadTransform(Inverted, Frame);
}

} // namespace RVL
