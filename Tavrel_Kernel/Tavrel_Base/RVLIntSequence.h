#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace RVL {

class PIntKey;

// The keys of an int track. The curve runs linearly from key to key and is returned as a double,
// which the int parameter truncates toward zero.
class TAVREL3D_KERNEL_API PIntSequence : public PSequence {
public:
  class TAVREL3D_KERNEL_API PInterface : public PSequence::PInterface {
  public:
    explicit PInterface(PIntSequence &owner);
    PInterface(const PInterface &rhs, PIntSequence &owner);
    ~PInterface() override;

    // The new key takes the curve's value narrowed to float and truncated toward zero.
    void InsertInterpolatedKey(int frame) override;
    void InsertTo(PTrack::PInterface &track) override;
    Insert_Result CanInsertTo(PTrack::PInterface &track) override;
    void InsertIntKey(int frame, PIntKey &key) override;
    InsertResult CanInsertIntKey(int frame, PIntKey &key) override;
    PSequence &Owner() const override;
    PKey *CreateKey() const override;

  private:
    PIntSequence &FOwner;
  };

  PIntSequence();
  PIntSequence(const PIntSequence &rhs);
  ~PIntSequence() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void DoRemoveKey(PKey *key) override;
  PInterface *Interface() override { return &FInterface; }
  PIntSequence *Clone() const override;
  int Count() const override;
  bool IsEmpty() const override;
  bool HasKey(int frame) const override;
  void RemoveKeyFromFrame(int frame) override;
  void GetKeys(std::vector<int> &frames) const override;
  void GetKeys(std::vector<int> &frames, int first, int last) const override;
  PKey *GetKey(int frame) const override;
  int HighestFrame() const override;
  int LowestFrame() const override;
  // Replaces both values by the extremes of the key values.
  bool GetMaxAndMinValues(double &maximum, double &minimum) const override;

  void InsertKey(PIntKey *key, int frame);
  void SetKey(int value, int frame);
  double GetValue(int frame) const;

private:
  using PKeyMap = std::map<int, PIntKey *>;

  std::unique_ptr<PKeyMap> FKeys;
  PInterface FInterface;
};

} // namespace RVL
