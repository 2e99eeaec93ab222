/*
 * Implements the boolean parameter: a plain value that a track of keys can override frame by
 * frame. Tracks arrive through the interface, whose insert methods pass them to the shared
 * template code, and Value later reads the curve of the track that was taken.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLBooleanParameter.h"

namespace RVL {

// Interface ------------------------------------------------------------------------------------

PBooleanParameterInterface::PBooleanParameterInterface(PCaption caption, Parameter_Kind kind)
    : PTemplateParameterInterface(caption, kind) {}

PBooleanParameterInterface::PBooleanParameterInterface(const PBooleanParameterInterface &other)
    : PTemplateParameterInterface(other) {}

PBooleanParameterInterface::~PBooleanParameterInterface() {}

void PBooleanParameterInterface::InsertBooleanTrack(const std::string &caption,
                                                    PBooleanTrack &track) {
  TakeTrack(caption, track);
}

Insert_Result PBooleanParameterInterface::CanInsertBooleanTrack(const std::string &caption,
                                                                PBooleanTrack &) {
  return CanTakeTrack(caption);
}

PBooleanParameter::PInterface::PInterface(PBooleanParameter &owner, PCaption caption,
                                          Parameter_Kind kind)
    : PBooleanParameterInterface(caption, kind), FOwner(owner) {}

// Copies the other interface's state but binds to the owner given here, so a copied parameter's
// interface never answers for the source.
PBooleanParameter::PInterface::PInterface(PBooleanParameter &owner, const PInterface &other)
    : PBooleanParameterInterface(other), FOwner(owner) {}

PBooleanParameter::PInterface::~PInterface() {}

PParameter &PBooleanParameter::PInterface::Owner() { return FOwner; }

// Parameter ------------------------------------------------------------------------------------

PBooleanParameter::PBooleanParameter(PCaption caption, Parameter_Kind kind)
    : PBooleanParameterInterface(caption, kind) {}

PBooleanParameter::PBooleanParameter(PCaption caption, bool value, Parameter_Kind kind)
    : PBooleanParameterInterface(caption, kind) {
  // Frame -1 addresses the plain value, not a key.
  SetValue(value, -1);
}

PBooleanParameter::PBooleanParameter(const PBooleanParameter &rhs)
    : PTemplateParameter(rhs), PBooleanParameterInterface(rhs) {}

PBooleanParameter::~PBooleanParameter() noexcept(false) {}

// With keys false at frame 0 and true at frame 10, the linear curve is 0 at frame 0 and 0.1 at
// frame 1, so the value is already true from frame 1 on.
bool PBooleanParameter::Value(int frame) const {
  // Sequence() is used below without a null test of its own, which relies on a track that is not
  // empty having a sequence.
  if (frame >= 0 && Track() != nullptr && !Track()->IsEmpty())
    return Validate(Track()->Sequence()->GetValue(frame) != 0.0, frame);
  return FValue;
}

} // namespace RVL
