#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

#include <cstdint>
#include <vector>

namespace RVL {

class PModelColor;

// POV-Ray's color_map: colours at positions along the unit interval, between which a pattern's
// value picks an interpolated colour. Positions are whole thousandths, so two positions that
// fall on the same thousandth are equal.
class TAVREL3D_KERNEL_API PColorMap : public POpticalAttribute {
public:
  // One position and its colour.
  class TAVREL3D_KERNEL_API PColorMapEntry {
  public:
    // Position 0, all five components 0.
    PColorMapEntry();
    PColorMapEntry(float APosition, const PColor &AColor);

    // The stored thousandths times 0.001.
    float Position() const;
    // Clamped into 0..1 (not a number gives 0), then rounded to the nearest thousandth in double
    // precision from the float given, so 0.2346 reads back as 0.235. The value given is kept
    // beside it for the renderer (ExactPosition).
    void SetPosition(float rhs);
    // The position as given, for the renderer, while the thousandths are still its rounding and
    // it is no whole thousandth itself; else Position(). Sorting, searching and the editors use
    // the thousandths alone.
    float ExactPosition() const;
    // "[position rgbft <r,g,b,f,t>]" at the stream's indentation, without a line break; the
    // position is ExactPosition().
    void ExportPov(PPovStream &S) const;

    // The whole thousandths, 0 to 1000.
    int Thousandths() const { return FPosition; }

  private:
    int FPosition;
    float FExact;

  public:
    PColor Color;
  };

  // The entries in stored order and whether they are known to ascend. The writers of entries
  // sort after their changes; GetColor sorts by itself; export, save and load never do.
  class TAVREL3D_KERNEL_API PColorMapEntries {
  public:
    PColorMapEntries();

    int Count() const { return static_cast<int>(FEntries.size()); }
    // Entry, SetColorMapEntry and Remove take 0 .. Count() - 1, Insert 0 .. Count(); any other
    // index throws PException "index out of bounds".
    PColorMapEntry Entry(int Index) const;
    void SetColorMapEntry(int Index, const PColorMapEntry &rhs);
    void Add(const PColorMapEntry &rhs);
    void Insert(int Index, const PColorMapEntry &rhs);
    // Keeps the sorted flag.
    void Remove(int Index);
    // Ascending positions; entries at one position keep their stored order, so an editor that
    // holds an entry by its index still finds it after sorting.
    void Sort();
    bool Sorted() const { return FSorted; }
    // The colour at Position (0 to 1): the first colour before the first entry, the last after
    // the last, linear between two entries, all zero without entries. Sorts first when needed.
    void GetColor(float Position, PColor &Result);
    // Every entry in stored order, each on its own line.
    void ExportPov(PPovStream &S) const;

  private:
    bool FSorted;
    std::vector<PColorMapEntry> FEntries;
  };

  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(PColorMap &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PColorMap &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    // The parent's InsertColorMap / CanInsertColorMap.
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;
    // The preview colour of a model: the colour at position 0. Always true.
    bool GetColor(PModelColor &Color);

  private:
    PColorMap &FOwner;
  };

  explicit PColorMap(const POpticalInterfaceInfo &AInfo);
  PColorMap(const PColorMap &rhs);
  ~PColorMap() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The entries in stored order: the count, then each position and its colour chunk; after them,
  // only when an entry's exact position differs from its thousandths, the count again and each
  // entry's ExactPosition() (older files end before it).
  void Save(PFiler &filer) const override;
  // Appends what the file holds, positions rounded to thousandths, with the exact positions when
  // the file has them; the list is left unsorted.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  PColorMap *Clone() const override;
  void DoExportPov(PPovStream &S) const override;

private:
  PInterface FInterface;

public:
  PColorMapEntries Entries;
};

// The order of sorting and searching: the smaller stored thousandths first, no tie-break.
TAVREL3D_KERNEL_API bool ColorMapEntriesCompare(const PColorMap::PColorMapEntry &lhs,
                                                const PColorMap::PColorMapEntry &rhs);

// Rounds a position to whole thousandths as every map of the system does: clamped into 0..1 (not
// a number gives 0), then the whole part of value * 1000 + 0.5, in double precision.
TAVREL3D_KERNEL_API int PositionToThousandths(float Position);

} // namespace RVL
