#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

#include <cstdint>
#include <vector>

namespace RVL {

// POV-Ray's slope_map: heights and slopes at positions along the unit interval that reshape a
// normal pattern's value into a bump profile, a cubic Hermite curve through the entries.
// Positions are whole thousandths, as in the colour map.
class TAVREL3D_KERNEL_API PSlopeMap : public POpticalAttribute {
public:
  // One position with the curve's height and slope there.
  class TAVREL3D_KERNEL_API PSlopeMapEntry {
  public:
    // All zero.
    PSlopeMapEntry();
    // The position rounded as by SetPosition; height and slope kept as given, unclamped.
    PSlopeMapEntry(float APosition, float AHeight, float ASlope);

    float Position() const;
    // Clamped into 0..1, then rounded to the nearest thousandth (see PositionToThousandths).
    void SetPosition(float rhs);
    float Height() const { return FHeight; }
    // Clamped into -3..3 (not a number gives -3).
    void SetHeight(float rhs);
    float Slope() const { return FSlope; }
    // Clamped into -3..3 (not a number gives -3).
    void SetSlope(float rhs);
    // "[ position < height, slope > ]" at the stream's indentation, with its line break.
    void ExportPov(PPovStream &S) const;

    // The whole thousandths, 0 to 1000.
    int Thousandths() const { return FPosition; }

  private:
    int FPosition;
    float FHeight;
    float FSlope;
  };

  // The entries in stored order and whether they are known to ascend, as the colour map's list.
  class TAVREL3D_KERNEL_API PSlopeMapEntries {
  public:
    PSlopeMapEntries();

    int Count() const { return static_cast<int>(FEntries.size()); }
    // Entry, SetSlopeMapEntry and Remove take 0 .. Count() - 1, Insert 0 .. Count(); any other
    // index throws PException "index out of bounds".
    PSlopeMapEntry Entry(int Index) const;
    void SetSlopeMapEntry(int Index, const PSlopeMapEntry &rhs);
    void Add(const PSlopeMapEntry &rhs);
    void Insert(int Index, const PSlopeMapEntry &rhs);
    // Keeps the sorted flag.
    void Remove(int Index);
    // Ascending positions; entries at one position keep their stored order.
    void Sort();
    bool Sorted() const { return FSorted; }
    // The height of the curve at Position and its derivative: 0 without entries, the line of a
    // single entry, else the Hermite cubic of the segment that holds Position (the end segments
    // go on beyond the ends). Both sort first when needed.
    float GetHeight(float Position);
    float GetSlope(float Position);
    void ExportPov(PPovStream &S) const;

  private:
    // The entries that bound Position's segment; there are at least two.
    void FindSegment(float Position, const PSlopeMapEntry *&L, const PSlopeMapEntry *&R);

    bool FSorted;
    std::vector<PSlopeMapEntry> FEntries;
  };

  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(PSlopeMap &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PSlopeMap &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // The parent's InsertSlopeMap / CanInsertSlopeMap.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;

  private:
    PSlopeMap &FOwner;
  };

  explicit PSlopeMap(const POpticalInterfaceInfo &AInfo);
  PSlopeMap(const PSlopeMap &rhs);
  ~PSlopeMap() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The count, then position, height and slope of each entry in stored order.
  void Save(PFiler &filer) const override;
  // Appends what the file holds through the entry's setters (heights and slopes clamped); the
  // list is left unsorted.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  PSlopeMap *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

private:
  PInterface FInterface;

public:
  PSlopeMapEntries Entries;
};

// The order of sorting and searching: the smaller stored thousandths first, no tie-break.
TAVREL3D_KERNEL_API bool SlopeMapEntriesCompare(const PSlopeMap::PSlopeMapEntry &lhs,
                                                const PSlopeMap::PSlopeMapEntry &rhs);

} // namespace RVL
