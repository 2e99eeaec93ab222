/*
 * Implements the finish block: its values, its two optional children, its place in the optical
 * tree, its file format and its script. Verbs and insertions reach the finish through the nested
 * interface, whose Insert methods refuse an occupied place and then call the finish's setters.
 * Those setters attach and detach but do not delete, so the destructor deletes what it detaches.
 * Save and Load must keep the same order, because the optional parts are recognised only by the
 * chunk that comes next.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLFinish.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLIridescence.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLReflection.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cmath>
#include <memory>

namespace RVL {

namespace {

// Decides for both Save and DoExportPov whether there is an emission. The test is exact and looks
// at red, green and blue alone, so a black colour with a filter or transmit value counts as no
// emission.
bool Emits(const PColor &Emission) {
  return Emission.Red() != 0.0f || Emission.Green() != 0.0f || Emission.Blue() != 0.0f;
}

// A new child of class T made by the optical factories under Id, for a chunk of that id that the
// loader has seen next.
template <class T> std::unique_ptr<T> CreateChild(std::uint32_t Id) {
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(Id));
  T *Child = dynamic_cast<T *>(Made.get());
  // Made still owns the item here, so the throw also frees it. Ownership moves to the typed
  // pointer only after the cast has succeeded.
  if (Child == nullptr)
    RVL_THROW_FILER("the factory made an item of another class", Id, Id, Id);
  Made.release();
  return std::unique_ptr<T>(Child);
}

} // namespace

PFinish::PInterface::PInterface(PFinish &AOwner, const POpticalInterfaceInfo &AInfo)
    : POpticalAttribute::PInterface(AInfo), FOwner(AOwner) {}

// Copies the base part of rhs but refers to the new finish, so that calls on the copy's interface
// do not change the source.
PFinish::PInterface::PInterface(PFinish &AOwner, const PInterface &rhs)
    : POpticalAttribute::PInterface(rhs), FOwner(AOwner) {}

PFinish::PInterface::~PInterface() {}

PItem *PFinish::PInterface::Owner() const { return &FOwner; }

void PFinish::PInterface::InsertTo(int Index, POptical::PInterface &Parent) {
  // The finish knows its own class, so it picks the parent's method for finishes; the parent then
  // decides about the place.
  Parent.InsertFinish(Index, FOwner);
}

InsertResult PFinish::PInterface::CanInsertTo(int Index, POptical::PInterface &Parent) {
  return Parent.CanInsertFinish(Index, FOwner);
}

POptical *PFinish::PInterface::Children(int Index) const {
  if (FOwner.FReflection != nullptr) {
    if (Index == 0)
      return FOwner.FReflection;
    // The reflection takes index 0 when held, so the rest shifts down by one. With both children,
    // index 1 becomes 0 and finds the iridescence; with the iridescence alone, index 0 reaches it
    // unshifted.
    --Index;
  }
  if (FOwner.FIridescence != nullptr && Index == 0)
    return FOwner.FIridescence;
  // An index that matched no child is passed on as -1, not as the value reduced above.
  return POpticalAttribute::PInterface::Children(-1);
}

int PFinish::PInterface::ChildCount() const {
  return (FOwner.FReflection != nullptr ? 1 : 0) + (FOwner.FIridescence != nullptr ? 1 : 0);
}

InsertResult PFinish::PInterface::CanInsertReflection(int, PReflection &) {
  if (FOwner.FReflection != nullptr)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

void PFinish::PInterface::InsertReflection(int, PReflection &rhs) {
  if (FOwner.FReflection != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetReflection(&rhs);
}

InsertResult PFinish::PInterface::CanInsertIridescence(int, PIridescence &) {
  if (FOwner.FIridescence != nullptr)
    return InsertResult(irOccupied, -1);
  // This is the index the iridescence will have in Children, which lists a held reflection before
  // it.
  return InsertResult(irOk, FOwner.FReflection != nullptr ? 1 : 0);
}

void PFinish::PInterface::InsertIridescence(int, PIridescence &rhs) {
  if (FOwner.FIridescence != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetIridescence(&rhs);
}

void PFinish::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.CustomAttributeVerbs.emplace_back("reflection", idReflection);
  Verbs.CustomAttributeVerbs.emplace_back("iridescence", idIridescence);
  POpticalAttribute::PInterface::LoadVerbs(Verbs);
}

bool PFinish::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == "iridescence")
    return FOwner.FIridescence == nullptr;
  if (Verb == "reflection")
    return FOwner.FReflection == nullptr;
  return POpticalAttribute::PInterface::GetVerbStatus(Verb);
}

PFinish::PFinish(const POpticalInterfaceInfo &AInfo)
    : FConserveEnergyFlag(false), FDiffuse(0.6f), FBrilliance(1.0f), FPhong(0.0f),
      FPhongSize(40.0f), FSpecular(0.0f), FRoughness(0.05f), FMetallic(0.0f), FCrand(0.0f),
      FMultiplier(1.0f), FReflection(nullptr), FIridescence(nullptr), FInterface(*this, AInfo),
      Ambient(0.1f), Emission(0.0f) {}

// Both child pointers start as null, so the copy never shares a child with rhs, and the setters
// below find empty places to fill with clones.
PFinish::PFinish(const PFinish &rhs)
    : POpticalAttribute(rhs), FConserveEnergyFlag(rhs.FConserveEnergyFlag), FDiffuse(rhs.FDiffuse),
      FBrilliance(rhs.FBrilliance), FPhong(rhs.FPhong), FPhongSize(rhs.FPhongSize),
      FSpecular(rhs.FSpecular), FRoughness(rhs.FRoughness), FMetallic(rhs.FMetallic),
      FCrand(rhs.FCrand), FMultiplier(rhs.FMultiplier), FReflection(nullptr), FIridescence(nullptr),
      FInterface(*this, rhs.FInterface), Ambient(rhs.Ambient), Emission(rhs.Emission),
      InteriorIor(rhs.InteriorIor), InteriorCaustics(rhs.InteriorCaustics) {
  // The clones are owned here once the setters have taken them; until then a failure frees them.
  if (rhs.FReflection != nullptr) {
    std::unique_ptr<PReflection> Copy(rhs.FReflection->Clone());
    SetReflection(Copy.get());
    Copy.release();
  }
  if (rhs.FIridescence != nullptr) {
    std::unique_ptr<PIridescence> Copy(rhs.FIridescence->Clone());
    SetIridescence(Copy.get());
    Copy.release();
  }
}

PFinish::~PFinish() noexcept(false) {
  if (FReflection != nullptr) {
    // The setter clears the field, so the pointer is kept first. The child is detached while it
    // still exists and deleted afterwards.
    PReflection *Old = FReflection;
    SetReflection(nullptr);
    delete Old;
  }
  if (FIridescence != nullptr) {
    PIridescence *Old = FIridescence;
    SetIridescence(nullptr);
    delete Old;
  }
}

std::uint32_t PFinish::Identifier() const { return idFinish; }

// The fixed values come first, then up to three optional chunks in the order reflection,
// iridescence, emission. Load tests for them in this order, so a change here needs the same change
// there.
void PFinish::Save(PFiler &filer) const {
  POpticalAttribute::Save(filer);
  filer << FConserveEnergyFlag << FDiffuse << FBrilliance << FPhong << FPhongSize << FSpecular
        << FRoughness << FMetallic << FCrand << FMultiplier;
  filer << Ambient;
  if (FReflection != nullptr)
    filer << *FReflection;
  if (FIridescence != nullptr)
    filer << *FIridescence;
  // A black emission is left out; Load turns the missing chunk back into black.
  if (Emits(Emission))
    filer << Emission;
}

void PFinish::Load(PFiler &filer) {
  POpticalAttribute::Load(filer);
  filer >> FConserveEnergyFlag >> FDiffuse >> FBrilliance >> FPhong >> FPhongSize >> FSpecular >>
      FRoughness >> FMetallic >> FCrand >> FMultiplier;
  filer >> Ambient;
  // The child is attached before it is read, so that a failed read leaves it owned here.
  if (FReflection == nullptr && filer.LookAheadNextChunkId() == idReflection) {
    // Made owns the child until SetReflection has returned, so a setter that throws does not leak
    // it. After that the finish owns it and release merely gives up the pointer.
    std::unique_ptr<PReflection> Made = CreateChild<PReflection>(idReflection);
    SetReflection(Made.get());
    filer >> *Made.release();
  }
  if (FIridescence == nullptr && filer.LookAheadNextChunkId() == idIridescence) {
    std::unique_ptr<PIridescence> Made = CreateChild<PIridescence>(idIridescence);
    SetIridescence(Made.get());
    filer >> *Made.release();
  }
  // A finish with an emission ends with its colour's chunk.
  if (filer.BytesLeftInChunk() > 0 && filer.LookAheadNextChunkId() == idColor)
    filer >> Emission;
  else
    Emission = PColor(0.0f);
}

PFinish::PInterface &PFinish::Interface() { return FInterface; }

void PFinish::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  // The held child is found by its address. Clearing its place leaves rhs to the caller; an
  // attribute that is neither child goes to the base class.
  if (rhs == FReflection)
    SetReflection(nullptr);
  else if (rhs == FIridescence)
    SetIridescence(nullptr);
  else
    POpticalAttribute::DoRemoveCustomAttribute(rhs);
}

PFinish *PFinish::Clone() const { return new PFinish(*this); }

void PFinish::DoExportPov(PPovStream &S) const {
  S.Indent().FieldWidth(7) << kwFinish << "{\n";
  ++S.IndentLevel;
  S.Indent().FieldWidth(12) << kwAmbient;
  Ambient.ExportPov(S, true);
  // The factor belongs to the ambient value, so it must follow the colour on the same line. A
  // multiplier of 1 writes nothing, nor does 1.0005, which is below the threshold; 2 appends "*"
  // and the number.
  if (FMultiplier >= 1.001f)
    S << "*" << FMultiplier;
  S << "\n";
  if (Emits(Emission)) {
    S.Indent().FieldWidth(12) << kwEmission;
    Emission.ExportPov(S, true);
    S << "\n";
  }
  S.Indent().FieldWidth(12) << kwBrilliance << FBrilliance << "\n";
  S.Indent().FieldWidth(12) << kwCrand << FCrand << "\n";
  S.Indent().FieldWidth(12) << kwDiffuse << FDiffuse << "\n";
  S.Indent().FieldWidth(12) << kwMetallic << FMetallic << "\n";
  S.Indent().FieldWidth(12) << kwPhong << FPhong << "\n";
  S.Indent().FieldWidth(12) << kwPhongSize << FPhongSize << "\n";
  S.Indent().FieldWidth(12) << kwSpecular << FSpecular << "\n";
  S.Indent().FieldWidth(12) << kwRoughness << FRoughness << "\n";
  // The keyword has no value: its presence switches the feature on, so nothing is written when the
  // flag is off.
  if (FConserveEnergyFlag)
    S.Indent().FieldWidth(12) << kwConserveEnergy << "\n";
  // The children are written before the indentation level drops and the brace closes, since both
  // are blocks inside the finish.
  if (FReflection != nullptr)
    FReflection->ExportPov(S);
  if (FIridescence != nullptr)
    FIridescence->ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PFinish::SetRoughness(float rhs) {
  // The renderer takes any roughness (finish.inc's Glossy is 0.0001); the dialog keeps its own
  // range.
  FRoughness = std::isfinite(rhs) ? rhs : 0.001f;
}

void PFinish::SetMultiplier(float rhs) {
  // Written as a negated test because every comparison with a value that is not a number is false:
  // such a value lands here and becomes 1, while "rhs < 1.0f" would let it through. So 0.5 gives
  // 1, 2.5 stays and 12 gives 10.
  if (!(rhs >= 1.0f))
    rhs = 1.0f;
  else if (rhs > 10.0f)
    rhs = 10.0f;
  FMultiplier = rhs;
}

// The replaced reflection is not deleted here. A caller that wants it gone must fetch the pointer
// before the call, as the destructor does.
void PFinish::SetReflection(PReflection *rhs) { ReplaceCustomAttribute(FReflection, rhs); }

void PFinish::SetIridescence(PIridescence *rhs) { ReplaceCustomAttribute(FIridescence, rhs); }

} // namespace RVL
