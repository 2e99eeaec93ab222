#pragma once

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Parser/RVLObjectWrap.h"
#include "Tavrel_Parser/RVLPovArray.h"
#include "Tavrel_Parser/RVLPovTokens.h"
#include "Tavrel_Parser/RVLPovVector.h"

#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <type_traits>

namespace RVL {

class PPovParser;
class PPovArray;

#define RVL_SYMBOL_CHECK(condition, text)                                                          \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLSymbolTable", __LINE__);                                          \
  } while (0)

// What a declared identifier is bound to: its kind (the identifier token it reads as) and its
// value or kernel item.
//
// A kernel item belongs to its symbol data until InsertToScene hands it to the scene: a
// declaration that fails before then frees the item with the data. From then on the scene owns
// it, and deleting the data leaves it there.
class PPovSymbolData {
public:
  explicit PPovSymbolData(Pov_Token AKind) : Kind(static_cast<std::int16_t>(AKind)) {}
  PPovSymbolData(const PPovSymbolData &) = delete;
  PPovSymbolData &operator=(const PPovSymbolData &) = delete;
  // A colour value's destructor may throw, as the kernel's colours may.
  virtual ~PPovSymbolData() noexcept(false) {}
  virtual void InsertToScene(PPovParser &parser) = 0;
  virtual PPovSymbolData *Clone() const = 0;
  virtual void SetName(const std::string &name) = 0;
  virtual void SetVisibleInEditor(bool rhs) = 0;
  virtual void SetVisibleInRender(bool rhs) = 0;
  // The optical attribute that InsertToScene handed to the scene, or null.
  virtual POpticalAttribute *SceneAttribute() const { return nullptr; }
  // The declared object that InsertToScene handed to the scene, or null.
  virtual PModel *SceneModel() const { return nullptr; }
  const std::int16_t Kind;
};

// The data of a declared object, whatever its type.
class PObjectSymbolData : public PPovSymbolData {
public:
  PObjectSymbolData() : PPovSymbolData(tkObjectId) {}
  virtual PObjectWrap *MakeObjectWrap() const = 0;
  virtual PObjectWrap *MakeClonedObjectWrap() const = 0;
  virtual PObject *GetTarget() const = 0;
  virtual PObject *CloneAndParseModifiers(PPovParser &parser) const = 0;
};

// The data of a declared array; owns the array.
class PArraySymbolData : public PPovSymbolData {
public:
  PArraySymbolData() : PPovSymbolData(tkArrayId), Array(nullptr) {}
  ~PArraySymbolData() override;
  void InsertToScene(PPovParser &parser) override;
  PPovSymbolData *Clone() const override;
  void SetName(const std::string &) override {}
  void SetVisibleInEditor(bool) override {}
  void SetVisibleInRender(bool) override {}
  PPovArray *Array;
};

// A macro: where its body lies and the names of its parameters. The body is read again from
// its stream at each invocation; the stream belongs to the parser's open streams, which keep it
// until the parser's reset, so a macro stays callable after its file was left. A macro is never
// copied, named or shown: those operations fail their checks.
// The only class of its kind (tkMacroId), which tells it.
class PMacroSymbolData final : public PPovSymbolData {
public:
  PMacroSymbolData() : PPovSymbolData(tkMacroId) {}
  void InsertToScene(PPovParser &) override {}
  PPovSymbolData *Clone() const override;
  void SetName(const std::string &) override;
  void SetVisibleInEditor(bool) override;
  void SetVisibleInRender(bool) override;
  std::int32_t Line = -1;
  std::string FileName;
  std::istream *Stream = nullptr;
  std::streampos BodyPosition = 0;
  std::deque<std::string> Parameters;
};

// A name declared as a construct the importer does not build (a quadric, a poly, an isosurface,
// a function, ...). Include files declare many such values that scenes never use, so the
// declaration itself is skipped; what the name stands for is kept only to refuse a use of it with
// the construct's own refusal and the place of the declaration. Nothing is ever built.
class PUnsupportedSymbolData : public PPovSymbolData {
public:
  PUnsupportedSymbolData() : PPovSymbolData(tkUnsupportedId) {}
  void InsertToScene(PPovParser &) override {}
  PPovSymbolData *Clone() const override;
  void SetName(const std::string &) override {}
  void SetVisibleInEditor(bool) override {}
  void SetVisibleInRender(bool) override {}
  // The refusal the construct gets where a statement makes it directly
  // ("'quadric' object is not currently supported by Tavrel3D").
  std::string Refusal;
  // Where the declaration stands.
  std::string FileName;
  std::int32_t Line = -1;
};

// A deprecated declaration (#declare deprecated once "message" Name = ...): its message is
// reported where the name is used, at every use or, with once, at the first only.
struct PDeprecation {
  std::string Message;
  bool Once = false;
  bool Shown = false;
};

// Shared by the table entries and array slots that point to it; owns its data.
class PPovSymbolDataHolder {
public:
  PPovSymbolDataHolder() : ReferenceCount(0), Data(nullptr) {}
  explicit PPovSymbolDataHolder(PPovSymbolData *AData) : ReferenceCount(0), Data(AData) {}
  PPovSymbolDataHolder(const PPovSymbolDataHolder &) = delete;
  PPovSymbolDataHolder &operator=(const PPovSymbolDataHolder &) = delete;
  // Never throws: a holder that is still referenced is reported on standard error and its data
  // leaked, so that an error unwinding through holders cannot end the program.
  ~PPovSymbolDataHolder();
  // Drops one reference; deletes the holder with its data when none remains.
  static void Release(PPovSymbolDataHolder *holder);
  std::int32_t ReferenceCount;
  PPovSymbolData *Data;
  // Set by a deprecated declaration; stays through redefinitions of the name, as the name does.
  std::unique_ptr<PDeprecation> Deprecation;
};

// A name of a symbol table; bound once its holder is set.
class PPovSymbolTableEntry {
public:
  PPovSymbolTableEntry() : Holder(nullptr) {}
  PPovSymbolTableEntry(const PPovSymbolTableEntry &) = delete;
  PPovSymbolTableEntry &operator=(const PPovSymbolTableEntry &) = delete;
  ~PPovSymbolTableEntry() { PPovSymbolDataHolder::Release(Holder); }
  PPovSymbolDataHolder *Holder;
};

// ---- Plain values

namespace SymbolDataDetail {

// What a plain value charges to the import's memory budget: strings their text, the other
// values nothing (their size is part of an array slot's charge).
template <class V> struct PValueCharge {
  void Charge(PPovMemoryBudget *, const V &) {}
  PPovMemoryBudget *Budget() const { return nullptr; }
};
template <> struct PValueCharge<std::string> {
  void Charge(PPovMemoryBudget *budget, const std::string &value) {
    FCharge.Charge(budget, static_cast<std::int64_t>(value.size()) + 32);
  }
  PPovMemoryBudget *Budget() const { return FCharge.Budget(); }
  PPovMemoryCharge FCharge;
};

} // namespace SymbolDataDetail

// No other class has the kind of a simple value (PTemplateSymbolData checks its own), so the kind
// tells the class: Of answers the data as this class without a cast across the class tree, which
// each use of a name in an expression would otherwise pay.
template <class V, int id> class PTemplateSimpleSymbolData final : public PPovSymbolData {
public:
  PTemplateSimpleSymbolData() : PPovSymbolData(static_cast<Pov_Token>(id)), Value(InitialValue()) {}
  // Data as this class, or null when it is of another kind.
  static const PTemplateSimpleSymbolData *Of(const PPovSymbolData *Data) {
    return Data != nullptr && Data->Kind == id
               ? static_cast<const PTemplateSimpleSymbolData *>(Data)
               : nullptr;
  }
  void InsertToScene(PPovParser &) override {}
  // A copy is charged to the same budget as its source.
  PPovSymbolData *Clone() const override {
    auto *Copy = new PTemplateSimpleSymbolData<V, id>();
    try {
      Copy->Value = Value;
      Copy->ChargeTo(FCharge.Budget());
    } catch (...) {
      delete Copy;
      throw;
    }
    return Copy;
  }
  // Charges the value as it stands now to Budget (none: nothing); std::bad_alloc past the limit.
  void ChargeTo(PPovMemoryBudget *budget) { FCharge.Charge(budget, Value); }
  void SetName(const std::string &) override {}
  void SetVisibleInEditor(bool) override {}
  void SetVisibleInRender(bool) override {}
  V Value;

private:
  SymbolDataDetail::PValueCharge<V> FCharge;
  static V InitialValue() {
    if constexpr (std::is_same<V, double>::value)
      return 0.0;
    else if constexpr (std::is_same<V, PColor>::value)
      return PColor(0.0f);
    else if constexpr (std::is_same<V, Matrix4D>::value)
      return Matrix4D(0.0);
    else
      return V();
  }
};

using PFloatSymbolData = PTemplateSimpleSymbolData<double, tkFloatId>;
using PVectorSymbolData = PTemplateSimpleSymbolData<PPovVector, tkVectorId>;
using PColorSymbolData = PTemplateSimpleSymbolData<PColor, tkColorId>;
using PStringSymbolData = PTemplateSimpleSymbolData<std::string, tkStringId>;
using PTransformSymbolData = PTemplateSimpleSymbolData<Matrix4D, tkTransformId>;

// ---- Kernel items: the owning rules shared by the item families

namespace SymbolDataDetail {

// The scene owns an item once it sits in a collection or under a parent.
template <class T> bool InScene(const T *Item) { return Item->Parent() != nullptr; }

// Hands an item to the scene through Insert; the item stays the data's own unless the scene
// took it, also when the insertion fails.
template <class T, class F> void HandOver(T *Target, bool &Owns, F Insert) {
  try {
    Insert();
  } catch (...) {
    if (Target != nullptr && InScene(Target))
      Owns = false;
    throw;
  }
  Owns = false;
}

void InsertModel(PPovParser &Parser, PModel *Model, Pov_Token Kind);
void InsertAttribute(PPovParser &Parser, PCustomOpticalAttribute *Attribute, Pov_Token Kind);

} // namespace SymbolDataDetail

// A kernel item built by a material or atmosphere builder: an optical attribute, which goes into
// the scene collection of its kind, or a camera, fog, sky sphere or rainbow, which becomes a
// top-level model; a declared fog, sky sphere or rainbow stays out of the render.
template <class T, int id> class PTemplateSymbolData;

template <class T, int id> class PTemplateSymbolData<T *, id> : public PPovSymbolData {
  static_assert(id != tkFloatId && id != tkVectorId && id != tkColorId && id != tkStringId &&
                    id != tkTransformId && id != tkMacroId,
                "a simple value's or a macro's kind tells its class");

public:
  PTemplateSymbolData()
      : PPovSymbolData(static_cast<Pov_Token>(id)), Target(nullptr), FOwns(true) {}
  ~PTemplateSymbolData() override {
    if (FOwns)
      delete Target;
  }
  void InsertToScene(PPovParser &parser) override {
    SymbolDataDetail::HandOver(Target, FOwns, [&] {
      if constexpr (std::is_base_of<PModel, T>::value)
        SymbolDataDetail::InsertModel(parser, Target, static_cast<Pov_Token>(id));
      else
        SymbolDataDetail::InsertAttribute(parser, Target, static_cast<Pov_Token>(id));
    });
  }
  PPovSymbolData *Clone() const override {
    auto *Copy = new PTemplateSymbolData<T *, id>();
    if (Target != nullptr) {
      auto *Item = Target->Clone();
      Copy->Target = dynamic_cast<T *>(Item);
      if (Copy->Target == nullptr)
        delete Item;
      RVL_SYMBOL_CHECK(Copy->Target != nullptr, "Copy->Target != NULL");
    }
    return Copy;
  }
  void SetName(const std::string &name) override {
    RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL");
    Target->SetName(name);
  }
  void SetVisibleInEditor(bool) override { RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL"); }
  void SetVisibleInRender([[maybe_unused]] bool rhs) override {
    RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL");
    // A declared fog, rainbow or sky sphere is rendered only where a statement uses a copy.
    if constexpr (std::is_same<T, PFog>::value || std::is_same<T, PRainbow>::value ||
                  std::is_same<T, PSkySphere>::value)
      Target->SetVisibleInRender(rhs);
  }
  POpticalAttribute *SceneAttribute() const override {
    if constexpr (std::is_base_of<POpticalAttribute, T>::value)
      return FOwns ? nullptr : Target;
    else
      return nullptr;
  }
  // Set by the creator at once; owned here until InsertToScene.
  T *Target;

private:
  bool FOwns;
};

using PCameraSymbolData = PTemplateSymbolData<PCamera *, tkCameraId>;
using PFogSymbolData = PTemplateSymbolData<PFog *, tkFogId>;

// The reader of the modifiers that may follow a declared object of type T in the input: the
// modifier parser of its kind.
template <class T> struct PObjectModifierParser {
  static T *Parse(PPovParser &parser, T *object) {
    return ObjectWrapDetail::ParseModifiers(parser, object);
  }
};

// A declared object; every one reads as an object identifier, its type lives in T.
template <class T> class PTemplateObjectSymbolData;

template <class T> class PTemplateObjectSymbolData<T *> : public PObjectSymbolData {
public:
  PTemplateObjectSymbolData() : Target(nullptr), FOwns(true) {}
  ~PTemplateObjectSymbolData() override {
    if (FOwns)
      delete Target;
  }
  void InsertToScene(PPovParser &parser) override {
    SymbolDataDetail::HandOver(Target, FOwns,
                               [&] { SymbolDataDetail::InsertModel(parser, Target, tkObjectId); });
  }
  PPovSymbolData *Clone() const override {
    auto *Copy = new PTemplateObjectSymbolData<T *>();
    if (Target != nullptr)
      Copy->Target = CloneTarget();
    return Copy;
  }
  void SetName(const std::string &name) override {
    RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL");
    Target->SetName(name);
  }
  void SetVisibleInEditor(bool rhs) override {
    RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL");
    Target->SetVisibleInEditor(rhs);
  }
  void SetVisibleInRender(bool rhs) override {
    RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL");
    Target->SetVisibleInRender(rhs);
  }
  PObjectWrap *MakeObjectWrap() const override {
    RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL");
    auto *Wrap = new PTemplateObjectWrap<T *>();
    Wrap->Target = Target;
    return Wrap;
  }
  PObjectWrap *MakeClonedObjectWrap() const override {
    RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL");
    PAutoPointerLike Clone(CloneTarget());
    auto *Wrap = new PTemplateObjectWrap<T *>();
    Wrap->Target = Clone.Release();
    return Wrap;
  }
  PObject *GetTarget() const override { return Target; }
  PObject *CloneAndParseModifiers(PPovParser &parser) const override {
    RVL_SYMBOL_CHECK(Target != nullptr, "Target != NULL");
    PAutoPointerLike Clone(CloneTarget());
    T *Result = PObjectModifierParser<T>::Parse(parser, Clone.Item);
    Clone.Release();
    return Result;
  }
  POpticalAttribute *SceneAttribute() const override {
    if constexpr (std::is_base_of<POpticalAttribute, T>::value)
      return FOwns ? nullptr : Target;
    else
      return nullptr;
  }
  PModel *SceneModel() const override {
    if constexpr (std::is_base_of<PModel, T>::value)
      return FOwns ? nullptr : Target;
    else
      return nullptr;
  }
  // Set by the creator at once; owned here until InsertToScene.
  T *Target;

private:
  // Frees a fresh clone unless it was handed on.
  struct PAutoPointerLike {
    explicit PAutoPointerLike(T *AItem) : Item(AItem) {}
    ~PAutoPointerLike() { delete Item; }
    T *Release() {
      T *Result = Item;
      Item = nullptr;
      return Result;
    }
    T *Item;
  };
  T *CloneTarget() const {
    PModel *Item = Target->Clone();
    T *Result = dynamic_cast<T *>(Item);
    if (Result == nullptr)
      delete Item;
    RVL_SYMBOL_CHECK(Result != nullptr, "Result != NULL");
    return Result;
  }
  bool FOwns;
};

using PLightSymbolData = PTemplateObjectSymbolData<PLight *>;

// ---- The wraps' declared values

template <class T> PObjectSymbolData *PTemplateObjectWrap<T *>::MakeSymbolData() const {
  RVL_WRAP_CHECK(Target != nullptr, "Target != NULL");
  auto *Data = new PTemplateObjectSymbolData<T *>();
  Data->Target = Target;
  return Data;
}

} // namespace RVL
