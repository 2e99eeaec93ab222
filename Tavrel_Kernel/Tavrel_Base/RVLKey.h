#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"

namespace RVL {

// One value of an animated parameter at one frame. A key does not store its frame: the frame is
// its place in the sequence that holds it. A key is free (no parent) until a sequence registers
// it; whoever holds a free key deletes it.
class TAVREL3D_KERNEL_API PKey {
public:
  // The program's view of a key: inserting it into a sequence by double dispatch.
  class TAVREL3D_KERNEL_API PInterface {
  public:
    PInterface() = default;
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    virtual ~PInterface();

    // Inserts the key at the frame; the sequence owns it from then on. A sequence of another
    // kind refuses with "unknown key", a taken frame with "key overwrite".
    virtual void InsertTo(int frame, PSequence::PInterface &sequence) = 0;
    // The sequence's answer: (irOk, frame), (irNotAccepted, -1) or (irOccupied, -1).
    virtual InsertResult CanInsertTo(int frame, PSequence::PInterface &sequence) = 0;
    virtual PKey &Owner() const = 0;
    // Takes the key out of its sequence, if any; the caller then owns it.
    void DetachFromParent();
  };

  PKey();
  // A copy is free.
  PKey(const PKey &rhs);
  PKey &operator=(const PKey &) = delete;
  // Fails the check "FParent == NULL" for a key still in a sequence.
  virtual ~PKey() noexcept(false);

  // A new key of the same class with the same values and no parent.
  virtual PKey *Clone() const = 0;
  virtual PInterface *Interface() = 0;

  // The sequence that holds the key, or null.
  PSequence *Parent() const { return FParent; }

private:
  friend class PSequence;
  PSequence *FParent;
};

// A key of an int sequence: any int value.
class TAVREL3D_KERNEL_API PIntKey : public PKey {
public:
  class TAVREL3D_KERNEL_API PInterface : public PKey::PInterface {
  public:
    explicit PInterface(PIntKey &owner) : FOwner(owner) {}
    ~PInterface() override;
    void InsertTo(int frame, PSequence::PInterface &sequence) override;
    InsertResult CanInsertTo(int frame, PSequence::PInterface &sequence) override;
    PKey &Owner() const override;

  private:
    PIntKey &FOwner;
  };

  PIntKey();
  PIntKey(const PIntKey &rhs);
  ~PIntKey() noexcept(false) override;

  PIntKey *Clone() const override;
  PInterface *Interface() override { return &FInterface; }

  int Value() const { return FValue; }
  void SetValue(int value) { FValue = value; }

private:
  int FValue;
  PInterface FInterface;
};

// A key of a boolean sequence.
class TAVREL3D_KERNEL_API PBooleanKey : public PKey {
public:
  class TAVREL3D_KERNEL_API PInterface : public PKey::PInterface {
  public:
    explicit PInterface(PBooleanKey &owner) : FOwner(owner) {}
    ~PInterface() override;
    void InsertTo(int frame, PSequence::PInterface &sequence) override;
    InsertResult CanInsertTo(int frame, PSequence::PInterface &sequence) override;
    PKey &Owner() const override;

  private:
    PBooleanKey &FOwner;
  };

  PBooleanKey();
  PBooleanKey(const PBooleanKey &rhs);
  ~PBooleanKey() noexcept(false) override;

  PBooleanKey *Clone() const override;
  PInterface *Interface() override { return &FInterface; }

  bool Value() const { return FValue; }
  void SetValue(bool value) { FValue = value; }

private:
  bool FValue;
  PInterface FInterface;
};

} // namespace RVL
