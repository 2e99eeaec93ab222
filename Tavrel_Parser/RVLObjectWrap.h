#pragma once

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

class PPovParser;
class PObjectSymbolData;

#define RVL_WRAP_CHECK(condition, text)                                                            \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLObjectWrap", __LINE__);                                           \
  } while (0)

// What the object parser hands back: the model it read with the knowledge of its kernel class,
// so that whatever depends on that class (declaring it, reading the modifiers of an object
// statement around it, referencing or copying it) is a call on the wrap. The wrap never owns
// the model: deleting it leaves the model to whoever took it.
class PObjectWrap {
public:
  virtual ~PObjectWrap() {}
  virtual PModel *GetTarget() const = 0;
  // A new declared value on the same model; the caller owns it (and the value owns the model
  // until it is put into the scene).
  virtual PObjectSymbolData *MakeSymbolData() const = 0;
  // Reads the modifiers that may follow the model in an object statement, into the model.
  virtual void ParseModifiers(PPovParser &parser) = 0;
  // A new reference to the model (which must lie in a scene), or none for a light, which cannot
  // be referenced.
  virtual PReference *MakeReference(PPovParser &parser) = 0;
  // Replaces the target by a copy in no scene, which the caller then owns; the model held before
  // stays where it is.
  virtual void CloneTarget() = 0;
};

// The per-kind operations of the wraps: overloaded on the kernel class, defined with the wraps.
namespace ObjectWrapDetail {

PSphere *ParseModifiers(PPovParser &Parser, PSphere *Target);
PSphereSweep *ParseModifiers(PPovParser &Parser, PSphereSweep *Target);
PTorus *ParseModifiers(PPovParser &Parser, PTorus *Target);
PCone *ParseModifiers(PPovParser &Parser, PCone *Target);
PCylinder *ParseModifiers(PPovParser &Parser, PCylinder *Target);
PDisc *ParseModifiers(PPovParser &Parser, PDisc *Target);
PTriangle *ParseModifiers(PPovParser &Parser, PTriangle *Target);
PSmoothTriangle *ParseModifiers(PPovParser &Parser, PSmoothTriangle *Target);
PBox *ParseModifiers(PPovParser &Parser, PBox *Target);
PPlane *ParseModifiers(PPovParser &Parser, PPlane *Target);
PMeshTwo *ParseModifiers(PPovParser &Parser, PMeshTwo *Target);
PCSG *ParseModifiers(PPovParser &Parser, PCSG *Target);
PSor *ParseModifiers(PPovParser &Parser, PSor *Target);
PLathe *ParseModifiers(PPovParser &Parser, PLathe *Target);
PBicubicBezierPatch *ParseModifiers(PPovParser &Parser, PBicubicBezierPatch *Target);
PSuperEllipsoid *ParseModifiers(PPovParser &Parser, PSuperEllipsoid *Target);
PLight *ParseModifiers(PPovParser &Parser, PLight *Target);
PText *ParseModifiers(PPovParser &Parser, PText *Target);
PHeightField *ParseModifiers(PPovParser &Parser, PHeightField *Target);
PLightGroup *ParseModifiers(PPovParser &Parser, PLightGroup *Target);
PBlob *ParseModifiers(PPovParser &Parser, PBlob *Target);
PPolygon *ParseModifiers(PPovParser &Parser, PPolygon *Target);
PPrism *ParseModifiers(PPovParser &Parser, PPrism *Target);
PReference *ParseModifiers(PPovParser &Parser, PReference *Target);

PReference *MakeReference(PPovParser &Parser, PCustomShape *Target);
PReference *MakeReference(PPovParser &Parser, PLight *Target);

} // namespace ObjectWrapDetail

// The wrap of one kernel class; its creator assigns Target.
template <class T> class PTemplateObjectWrap;

template <class T> class PTemplateObjectWrap<T *> : public PObjectWrap {
public:
  PTemplateObjectWrap() : Target(nullptr) {}
  PModel *GetTarget() const override { return Target; }
  // Defined with the declared values (RVLSymbolTable.h), whose type it names.
  PObjectSymbolData *MakeSymbolData() const override;
  void ParseModifiers(PPovParser &parser) override {
    RVL_WRAP_CHECK(Target != nullptr, "Target != NULL");
    ObjectWrapDetail::ParseModifiers(parser, Target);
  }
  PReference *MakeReference(PPovParser &parser) override {
    RVL_WRAP_CHECK(Target != nullptr, "Target != NULL");
    return ObjectWrapDetail::MakeReference(parser, Target);
  }
  void CloneTarget() override {
    RVL_WRAP_CHECK(Target != nullptr, "Target != NULL");
    PModel *Copy = Target->Clone();
    T *Typed = dynamic_cast<T *>(Copy);
    if (Typed == nullptr)
      delete Copy;
    RVL_WRAP_CHECK(Typed != nullptr, "Copy != NULL");
    Target = Typed;
  }
  T *Target;
};

} // namespace RVL

// The declared values complete the wraps (MakeSymbolData); whoever uses a wrap gets both.
#include "Tavrel_Parser/RVLSymbolTable.h"
