#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace RVL {

class PBooleanKey;

// The keys of a boolean track. The curve runs linearly from key to key, false counting 0 and true
// 1, and is returned as a double, which the boolean parameter tests against zero.
class TAVREL3D_KERNEL_API PBooleanSequence : public PSequence {
public:
  class TAVREL3D_KERNEL_API PInterface : public PSequence::PInterface {
  public:
    explicit PInterface(PBooleanSequence &owner);
    PInterface(const PInterface &rhs, PBooleanSequence &owner);
    ~PInterface() override;

    // The new key is true when the curve's value, narrowed to float, is not zero.
    void InsertInterpolatedKey(int frame) override;
    void InsertTo(PTrack::PInterface &track) override;
    Insert_Result CanInsertTo(PTrack::PInterface &track) override;
    void InsertBooleanKey(int frame, PBooleanKey &key) override;
    InsertResult CanInsertBooleanKey(int frame, PBooleanKey &key) override;
    PSequence &Owner() const override;
    PKey *CreateKey() const override;

  private:
    PBooleanSequence &FOwner;
  };

  PBooleanSequence();
  PBooleanSequence(const PBooleanSequence &rhs);
  ~PBooleanSequence() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void DoRemoveKey(PKey *key) override;
  PInterface *Interface() override { return &FInterface; }
  PBooleanSequence *Clone() const override;
  int Count() const override;
  bool IsEmpty() const override;
  bool HasKey(int frame) const override;
  void RemoveKeyFromFrame(int frame) override;
  void GetKeys(std::vector<int> &frames) const override;
  void GetKeys(std::vector<int> &frames, int first, int last) const override;
  PKey *GetKey(int frame) const override;
  int HighestFrame() const override;
  int LowestFrame() const override;
  // Sets the maximum to 1 and the minimum to 0, whatever the keys hold.
  bool GetMaxAndMinValues(double &maximum, double &minimum) const override;

  void InsertKey(PBooleanKey *key, int frame);
  void SetKey(bool value, int frame);
  double GetValue(int frame) const;

private:
  using PKeyMap = std::map<int, PBooleanKey *>;

  std::unique_ptr<PKeyMap> FKeys;
  PInterface FInterface;
};

} // namespace RVL
