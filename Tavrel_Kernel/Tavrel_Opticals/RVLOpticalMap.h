#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

struct PVerb;

// What the pigment, normal, density and texture maps share: up to 256 entries, each an optical
// of the map's kind at a position between 0 and 1, kept in whole thousandths. The map owns the
// opticals of its entries and registers them as its children. Insertion picks a position that
// keeps ascending order; changing a position never reorders, Sort() does.
class TAVREL3D_KERNEL_API POpticalMap : public POpticalAttribute {
public:
  // The most entries a map holds.
  static constexpr int MaxEntries = 256;

  // One position and its optical; copies share the optical.
  class TAVREL3D_KERNEL_API PMapEntry {
  public:
    // Position 0, no optical.
    PMapEntry();
    // The position stored as SetPosition does.
    PMapEntry(float APosition, POpticalAttribute *AOptical);

    // The stored thousandths times 0.001.
    float Position() const;
    // Clamped into 0..1 (not a number gives 0), then rounded to the nearest thousandth.
    void SetPosition(float rhs);
    int Thousandths() const { return FPosition; }
    POpticalAttribute *Optical() const { return FOptical; }

  private:
    int FPosition;
    POpticalAttribute *FOptical;
  };

  class TAVREL3D_KERNEL_API PInterface : public POpticalAttribute::PInterface {
  public:
    PInterface(POpticalMap &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(POpticalMap &AOwner, const PInterface &rhs);
    ~PInterface() override;

    POpticalMap *Owner() const override;
    // The entries' opticals' reports; an empty map adds the error of its kind.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The verbs of the entry kinds.
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    // Each entry verb while the map holds fewer than 256 entries.
    bool GetVerbStatus(const std::string &Verb) const override;
    // The opticals of the entries in map order.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // 0 for the same child, -1 when lhs's entry comes first, 1 when rhs's does.
    int CompareChild(POptical *lhs, POptical *rhs) override;
    bool IsChildMapEntry(POptical *AChild) override;
    // Checks "false" for an optical of no entry.
    float GetEntryPosition(POptical *AChild) override;
    // Checks "APosition >=0 && APosition <= 1", then "false" for an optical of no entry.
    void SetEntryPosition(float APosition, POptical *AChild) override;

  protected:
    // The entry insertion of every kind: the map's InsertEntry at Index.
    void InsertEntry(int Index, POpticalAttribute &rhs);
    // irForbidden at 256 entries, irNotAllowed when the registration rules refuse rhs, else
    // irOk at Index brought into 0 .. count.
    InsertResult CanInsertEntry(int Index, POpticalAttribute &rhs);

    POpticalMap &FMap;
  };

  POpticalMap();
  // Clones every entry's optical, in order and at the same position.
  POpticalMap(const POpticalMap &rhs);
  // Unregisters and deletes every entry's optical.
  ~POpticalMap() noexcept(false) override;

  // The base, the entry count, then each position and its optical's chunk.
  void Save(PFiler &filer) const override;
  // Appends the stored entries to the map. A chunk that is not of the map's kind, or a 257th
  // entry, throws PFilerException; the entries read before stay.
  void Load(PFiler &filer) override;
  PInterface &Interface() override = 0;
  // The optical of an entry leaves as by RemoveEntry; anything else goes to the base.
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  // The keyword block with one entry after another.
  void DoExportPov(PPovStream &S) const override;

  int EntryCount() const { return static_cast<int>(FEntries.size()); }
  // Throws PException "index out of bounds" outside 0 .. EntryCount() - 1.
  POpticalAttribute *EntryOptical(int Index) const;
  // Checks "index >=0 && index < (int) FEntries.size()".
  float GetPositionOfEntry(int Index) const;
  // Check "rhs != NULL"; PException "bad modifier" for an optical of no entry.
  float GetPosition(POpticalAttribute *rhs) const;
  // The entry keeps its place; the position is clamped and rounded. Same failures.
  void SetPosition(float APosition, POpticalAttribute *rhs);
  // Whether every position is strictly below the next one.
  bool Sorted() const;
  // Ascending positions; entries at one position keep their stored order.
  void Sort();

  // Whether a chunk of this id is an entry of the map's kind.
  virtual bool AcceptsEntryId(std::uint32_t Id) const = 0;
  // The message of the report on an empty map.
  virtual std::string EmptyMapMessage() const = 0;
  // Appends the map's entry verbs.
  virtual void LoadEntryVerbs(std::vector<PVerb> &Verbs) const = 0;
  virtual bool IsEntryVerb(const std::string &Verb) const = 0;

protected:
  // Appends at position 1 (check "FEntries.size() < 256"), registering rhs first.
  void AddEntry(POpticalAttribute *rhs);
  // Checks "rhs != NULL", "FEntries.size() < 256" and "index >=0 && index <= (int)FEntries.size()";
  // at the end it appends through AddEntryOptical, elsewhere it takes 0 or the midpoint of its
  // neighbours.
  void InsertEntry(int Index, POpticalAttribute *rhs);
  // Check "rhs != NULL"; PException "bad modifier" for an optical of no entry.
  void RemoveEntry(POpticalAttribute *rhs);

  // The map's own add (AddPigment and its siblings).
  virtual void AddEntryOptical(POpticalAttribute *rhs) = 0;
  // A new optical of the map's kind made by the factory of Id; PFilerException for any other
  // class.
  virtual POpticalAttribute *CreateEntryOptical(std::uint32_t Id) const = 0;
  virtual Key_Word MapKeyWord() const = 0;
  // One entry of the script: "[position," and the optical's inside, "]".
  virtual void ExportEntry(PPovStream &S, const PMapEntry &Entry) const;
  // What an entry writes between its brackets.
  virtual void ExportEntryBody(PPovStream &S, const POpticalAttribute &Optical) const = 0;

private:
  // The entry index of rhs, or -1.
  int IndexOfOptical(const POptical *rhs) const;
  // Index of rhs's entry; PException "bad modifier" without one.
  int FindEntry(const POpticalAttribute *rhs) const;

  std::vector<PMapEntry> FEntries;
};

// The order of sorting: the smaller stored thousandths first, no tie-break.
TAVREL3D_KERNEL_API bool MapEntriesCompare(const POpticalMap::PMapEntry &lhs,
                                           const POpticalMap::PMapEntry &rhs);

} // namespace RVL
