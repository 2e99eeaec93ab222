#pragma once

namespace RVL {

class PModel;

// What the object parser hands back: the model it read, which the wrap never owns; deleting the
// wrap leaves the model to whoever took it.
class PObjectWrap {
public:
  virtual ~PObjectWrap() {}
  virtual PModel *GetTarget() const = 0;
};

// The wrap of one object type; its creator assigns Target.
template <class T> class PTemplateObjectWrap;

template <class T> class PTemplateObjectWrap<T *> : public PObjectWrap {
public:
  PTemplateObjectWrap() : Target(nullptr) {}
  PModel *GetTarget() const override { return Target; }
  T *Target;
};

} // namespace RVL
