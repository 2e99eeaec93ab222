/*
 * Implements the double-valued parameter: a plain value plus an optional track whose curve takes
 * over at frames of 0 or more. Value picks the source and passes the result through the virtual
 * Validate, so a derived class's bounds apply to both. Loading stores the number unclamped and
 * then reads the track, while SaveEach writes several parameters together and keeps their order.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"

#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <cstddef>

namespace RVL {

namespace {

constexpr double ParameterLimit = 1.0e7;

} // namespace

// Interface ------------------------------------------------------------------------------------

PFloatParameterInterface::PFloatParameterInterface(PCaption caption, Parameter_Kind kind)
    : PTemplateParameterInterface(caption, kind) {}

PFloatParameterInterface::PFloatParameterInterface(const PFloatParameterInterface &other)
    : PTemplateParameterInterface(other) {}

PFloatParameterInterface::~PFloatParameterInterface() {}

void PFloatParameterInterface::InsertFloatTrack(const std::string &caption, PFloatTrack &track) {
  // The parameter owns the track from here on, so the caller must not delete it after a successful
  // call.
  TakeTrack(caption, track);
}

Insert_Result PFloatParameterInterface::CanInsertFloatTrack(const std::string &caption,
                                                            PFloatTrack &) {
  return CanTakeTrack(caption);
}

PFloatParameter::PInterface::PInterface(PFloatParameter &owner, PCaption caption,
                                        Parameter_Kind kind)
    : PFloatParameterInterface(caption, kind), FOwner(owner) {}

PFloatParameter::PInterface::PInterface(PFloatParameter &owner, const PInterface &other)
    : PFloatParameterInterface(other), FOwner(owner) {}

PFloatParameter::PInterface::~PInterface() {}

PParameter &PFloatParameter::PInterface::Owner() { return FOwner; }

// Parameter ------------------------------------------------------------------------------------

PFloatParameter::PFloatParameter(PCaption caption, Parameter_Kind kind)
    : PFloatParameterInterface(caption, kind) {}

PFloatParameter::PFloatParameter(PCaption caption, double value, Parameter_Kind kind)
    : PFloatParameterInterface(caption, kind) {
  // Inside the constructor this is the float parameter's own clamp, not a derived class's.
  SetValue(value, -1);
}

PFloatParameter::PFloatParameter(const PFloatParameter &rhs)
    : PTemplateParameter(rhs), PFloatParameterInterface(rhs) {}

PFloatParameter::~PFloatParameter() noexcept(false) {}

void PFloatParameter::Load(PFiler &filer) {
  // Values are stored as read and clamped whenever they are read through Value.
  if (filer.FileVersion() < 10121) {
    // The older value must be read at its own width, or the filer would be misplaced for the track
    // that follows.
    float value = 0.0f;
    filer >> value;
    FValue = value;
  } else {
    filer >> FValue;
  }
  LoadTrack(filer);
}

double PFloatParameter::Validate(double value, int) const {
  // Infinities end at the limits, but a NaN fails both comparisons and is returned unchanged. The
  // derived clamps are written so that they catch it.
  if (value > ParameterLimit)
    return ParameterLimit;
  if (value < -ParameterLimit)
    return -ParameterLimit;
  return value;
}

double PFloatParameter::Value(int frame) const {
  // Read for every number of every exported item: the track and its sequence are reached by
  // their own classes' accessors, not through the virtual ones of the bases.
  if (frame >= 0) {
    const PFloatTrack *track = PTemplateParameter::Track();
    const PFloatSequence *sequence =
        track != nullptr ? track->PTemplateTrack<PFloatTrackTypes>::Sequence() : nullptr;
    // A track without keys counts as no track, and the plain value is used. The curve's result is
    // clamped again because keys may hold up to 2e7 and a Catmull-Rom curve can overshoot its
    // keys: a key of 1.5e7 reads as 1e7 here.
    if (sequence != nullptr && !sequence->PFloatSequence::IsEmpty())
      return Validate(sequence->GetValue(frame), frame);
  }
  return Validate(FValue, frame);
}

void PFloatParameter::SaveEach(PFiler &filer,
                               std::initializer_list<const PFloatParameter *> parameters) {
  // Holds the values of consecutive parameters not yet written. Its size limits only one run, not
  // the list: a ninth plain parameter first flushes the eight before it.
  double values[8];
  std::size_t run = 0;
  auto writeRun = [&] {
    if (run > 0)
      filer.WriteValueChunks(idFloatParameter, values, run);
    run = 0;
  };
  for (const PFloatParameter *parameter : parameters) {
    // A parameter with a track, or one whose identifier differs, needs more than a bare value and
    // writes itself.
    if (parameter->Track() != nullptr || parameter->Identifier() != idFloatParameter) {
      // The pending run goes out first, or later chunks would overtake earlier ones. For a colour
      // with only green animated, red goes as a run of one, green by itself, then blue, filter and
      // transmit as a run of three.
      writeRun();
      filer << *parameter;
      continue;
    }
    if (run == sizeof values / sizeof values[0])
      writeRun();
    values[run++] = parameter->StoredValue();
  }
  // Writes what is left after the last parameter; with an empty list, or one ending in a tracked
  // parameter, nothing is pending and this does nothing.
  writeRun();
}

} // namespace RVL
