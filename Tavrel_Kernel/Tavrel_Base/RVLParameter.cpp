/*
 * Implements the code shared by the float, int and boolean parameters: captions and kinds, taking
 * over tracks, saving, loading and setting values. A track reaches a parameter through its
 * interface, where TakeTrack tests the caption and vacancy and then hands over to SetTrack, or
 * through LoadTrack or the copy constructor, which call SetTrack directly. SetTrack keeps three
 * things in step: the parameter's track pointer, the track's parent pointer and the process-wide
 * count of parameters holding a track. A filer must see the plain value first and the optional
 * track after it, in both directions.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLIntParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <atomic>
#include <memory>
#include <typeinfo>

namespace RVL {

PParameter::PInterface::PInterface(PCaption caption, Parameter_Kind kind) : FCaptionAndKind(0) {
  // The range matters beyond the enumeration: the kind is OR-ed into the low three bits of the
  // caption's address, so a kind of 8 would alter the address itself. Kind 3 with a text at 0x1000
  // is stored as 0x1003.
  RVL_CHECK_TEXT(kind >= pkRenderControl && kind <= pkGeometric,
                 "AKind >= pkRenderControl && AKind <= pkGeometric");
  Keep(caption.Text(), kind);
}

PParameter::PInterface::PInterface(const PInterface &rhs) : FCaptionAndKind(rhs.FCaptionAndKind) {}

PParameter::PInterface::~PInterface() noexcept(false) {}

void PParameter::PInterface::SetCaption(const std::string &caption) {
  // ParameterKind() is read from the old word before Keep overwrites it, so the kind survives. The
  // PCaption is gone after this statement, so the address kept must be that of a text which
  // outlives it.
  Keep(PCaption(caption).Text(), ParameterKind());
}

void PParameter::PInterface::InsertFloatTrack(const std::string &, PFloatTrack &) {
  RVL_THROW("mismatched parameter track");
}

Insert_Result PParameter::PInterface::CanInsertFloatTrack(const std::string &, PFloatTrack &) {
  return irNotAccepted;
}

void PParameter::PInterface::InsertIntTrack(const std::string &, PIntTrack &) {
  RVL_THROW("mismatched parameter track");
}

Insert_Result PParameter::PInterface::CanInsertIntTrack(const std::string &, PIntTrack &) {
  return irNotAccepted;
}

void PParameter::PInterface::InsertBooleanTrack(const std::string &, PBooleanTrack &) {
  RVL_THROW("mismatched parameter track");
}

Insert_Result PParameter::PInterface::CanInsertBooleanTrack(const std::string &, PBooleanTrack &) {
  return irNotAccepted;
}

// Goes through Owner(), so an interface kept apart from its parameter reports its own holder's
// track.
int PParameter::PInterface::HighestFrame() {
  const PTrack *track = Owner().Track();
  if (track == nullptr || track->Sequence() == nullptr)
    return -1;
  return track->Sequence()->HighestFrame();
}

PParameter::~PParameter() noexcept(false) {}

namespace {

// Atomic: a scene file is read on a thread of its own while the window's thread edits its own.
std::atomic<std::size_t> ParametersHoldingTrack{0};

} // namespace

// Relaxed order suffices for the count itself, but reading it synchronises nothing else: it does
// not make another thread's track visible.
std::size_t PParameter::HoldingTrack() {
  return ParametersHoldingTrack.load(std::memory_order_relaxed);
}

// Calls must pair up exactly, since the count is unsigned and one release too many at 0 would wrap
// to a huge number.
void PParameter::NoteHoldingTrack(bool Holding) {
  if (Holding)
    ParametersHoldingTrack.fetch_add(1, std::memory_order_relaxed);
  else
    ParametersHoldingTrack.fetch_sub(1, std::memory_order_relaxed);
}

// Interface of a parameter kind ----------------------------------------------------------------

template <class Types>
PTemplateParameterInterface<Types>::PTemplateParameterInterface(PCaption caption,
                                                                Parameter_Kind kind)
    : PParameter::PInterface(caption, kind) {}

template <class Types>
PTemplateParameterInterface<Types>::PTemplateParameterInterface(
    const PTemplateParameterInterface &other)
    : PParameter::PInterface(other) {}

template <class Types> PTemplateParameterInterface<Types>::~PTemplateParameterInterface() {}

template <class Types> PParameter &PTemplateParameterInterface<Types>::Owner() {
  // An unchecked downcast, valid only while this interface is a base of its parameter. An
  // interface kept apart has to override Owner(), and Parameter() then follows it, being built on
  // the virtual call.
  return static_cast<PParameterClass &>(*this);
}

template <class Types> std::uint32_t PTemplateParameterInterface<Types>::TrackId() const {
  return Types::TrackId;
}

template <class Types>
Insert_Result PTemplateParameterInterface<Types>::CanTakeTrack(const std::string &caption) {
  // The tests stand in the same order as in TakeTrack, so a wrong caption on an occupied parameter
  // is reported as a mismatch by both.
  if (caption != Caption())
    return irCaptionMismatch;
  if (Parameter().Track() != nullptr)
    return irOccupied;
  return irOk;
}

template <class Types>
void PTemplateParameterInterface<Types>::TakeTrack(const std::string &caption,
                                                   typename Types::Track &track) {
  if (caption != Caption())
    throw PException(Types::Unit, __LINE__, Types::CaptionMismatch);
  if (Parameter().Track() != nullptr)
    throw PException(Types::Unit, __LINE__, "track overwrite");
  Parameter().SetTrack(&track);
}

// Parameter of a kind --------------------------------------------------------------------------

template <class Types>
PTemplateParameter<Types>::PTemplateParameter() : FValue(), FTrack(nullptr) {}

template <class Types>
PTemplateParameter<Types>::PTemplateParameter(const PTemplateParameter &rhs)
    : PParameter(rhs), FValue(rhs.FValue), FTrack(nullptr) {
  if (rhs.FTrack != nullptr) {
    // The clone stays in the unique_ptr until SetTrack has succeeded: the destructor does not run
    // for a constructor that throws, so nothing else would delete it. The clone must come without
    // a parent, or RegisterTrack refuses it.
    std::unique_ptr<PTrackClass> track(rhs.FTrack->Clone());
    SetTrack(track.get());
    track.release();
  }
}

template <class Types> PTemplateParameter<Types>::~PTemplateParameter() noexcept(false) {
  if (FTrack != nullptr) {
    PTrackClass *track = FTrack;
    // Detaching first clears the track's parent pointer and lowers the count, so the track is not
    // destroyed while still naming this half-destroyed parameter.
    SetTrack(nullptr);
    delete track;
  }
}

template <class Types> std::uint32_t PTemplateParameter<Types>::Identifier() const {
  return Types::ParameterId;
}

template <class Types> void PTemplateParameter<Types>::Save(PFiler &filer) const {
  filer << FValue;
  if (FTrack != nullptr) {
    // No marker tells whether a track follows; LoadTrack finds out from the next chunk's id.
    filer << *FTrack;
    // Asked once the keys are written, which brings the last of them into the cache: asked
    // before, it waited for their memory on its own, a tenth of an animated scene's save.
    if (FTrack->Sequence() != nullptr)
      filer.NoteKeyedFrame(FTrack->Sequence()->HighestFrame());
  }
}

template <class Types> void PTemplateParameter<Types>::Load(PFiler &filer) {
  filer >> FValue;
  LoadTrack(filer);
}

template <class Types> void PTemplateParameter<Types>::LoadTrack(PFiler &filer) {
  CheckInUnit(Types::Unit, __LINE__, FTrack == nullptr, "FTrack == NULL");
  // Another id means the parameter was saved without a track, and that chunk is left unread for
  // whoever loads next.
  if (filer.LookAheadNextChunkId() != Types::TrackId)
    return;
  std::unique_ptr<PTrack> created(PFactories::Factories().TrackFactories().Create(Types::TrackId));
  // The factory of the kind makes exactly the kind's class: comparing the types answers the cast
  // without searching the class hierarchy.
  PTrack *const made = created.get();
  PTrackClass *track = made != nullptr && typeid(*made) == typeid(PTrackClass)
                           ? static_cast<PTrackClass *>(made)
                           : dynamic_cast<PTrackClass *>(made);
  CheckInUnit(Types::Unit, __LINE__, track != nullptr, Types::TrackCast);
  // Attached before its contents are read: if reading throws, the parameter already owns the track
  // and deletes it later. Until SetTrack returns, the unique_ptr still owns it, so a refusal leaks
  // nothing.
  SetTrack(track);
  created.release();
  filer >> *track;
}

template <class Types>
typename PTemplateParameter<Types>::PValue PTemplateParameter<Types>::Validate(PValue value,
                                                                               int) const {
  return value;
}

template <class Types> void PTemplateParameter<Types>::SetValue(PValue value, int frame) {
  // Frame 5 on a parameter without a track, or with a track lacking a sequence, is not an error:
  // it changes the plain value, as frame -1 does.
  if (frame >= 0 && FTrack != nullptr && FTrack->Sequence() != nullptr)
    FTrack->Sequence()->SetKey(value, frame);
  else
    FValue = Validate(value, frame);
}

template <class Types> void PTemplateParameter<Types>::SetTrack(PTrackClass *track) {
  // Without this exit, setting the same track again would fail in RegisterTrack, because the track
  // already has a parent.
  if (track == FTrack)
    return;
  // Registration throws for a track that has a parent, and at this point the old track is still
  // attached and the count unchanged.
  if (track != nullptr)
    RegisterTrack(track);
  if (FTrack != nullptr)
    UnregisterTrack(FTrack);
  // The count moves only when holding begins or ends: null to A adds one, A to B leaves it, B to
  // null takes one off.
  if ((FTrack == nullptr) != (track == nullptr))
    NoteHoldingTrack(track != nullptr);
  FTrack = track;
}

// Sets the track's parent pointer and nothing else; FTrack and the count stay as they are, so
// attaching a track goes through SetTrack.
template <class Types> void PTemplateParameter<Types>::RegisterTrack(PTrackClass *rhs) {
  CheckInUnit(Types::Unit, __LINE__, rhs != nullptr, "rhs != NULL");
  if (rhs->FParent != nullptr)
    throw PException(Types::Unit, __LINE__, "registration failed - owned subject");
  rhs->FParent = this;
}

template <class Types> void PTemplateParameter<Types>::UnregisterTrack(PTrackClass *rhs) {
  CheckInUnit(Types::Unit, __LINE__, rhs != nullptr, "rhs != NULL");
  // Guards against clearing the link of a track that belongs to another parameter, or to none.
  if (rhs->FParent != this)
    throw PException(Types::Unit, __LINE__, "unregistration failed - not owned subject");
  rhs->FParent = nullptr;
}

// The template bodies are defined in this source file, so other code links against these
// instantiations. A new kind needs a line for its interface and one for its parameter, with its
// types complete here.
template class PTemplateParameterInterface<PFloatParameterTypes>;
template class PTemplateParameterInterface<PIntParameterTypes>;
template class PTemplateParameterInterface<PBooleanParameterTypes>;
template class PTemplateParameter<PFloatParameterTypes>;
template class PTemplateParameter<PIntParameterTypes>;
template class PTemplateParameter<PBooleanParameterTypes>;

} // namespace RVL
