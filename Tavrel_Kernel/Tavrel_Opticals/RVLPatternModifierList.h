#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVector.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPatternModifier.h"

namespace RVL {

class PCustomOpticalAttribute;
class PFiler;
class POptical;
class PPovStream;

// The ordered pattern modifiers (transforms and warps) of a pigment, normal, density or patterned
// texture block: owned and registered with the block, saved, read and written in order. The
// block keeps one as a member and forwards its modifier operations here. Failures name the
// block's unit (AUnit, its __FILE__), so that they read as the block's own.
class TAVREL3D_KERNEL_API PPatternModifierList {
public:
  PPatternModifierList(POptical &AOwner, const char *AUnit);
  PPatternModifierList(const PPatternModifierList &) = delete;
  PPatternModifierList &operator=(const PPatternModifierList &) = delete;
  ~PPatternModifierList();

  int Count() const { return FModifiers.Count(); }
  // "index out of bounds" outside 0 .. Count() - 1.
  PPatternModifier *Items(int Index) const { return FModifiers[Index]; }

  // Registers rhs with the block (which may throw, nothing changed), then inserts it; checks
  // "index >= 0 && index <= FModifiers.Count()".
  void Insert(int Index, PPatternModifier *rhs);
  void Add(PPatternModifier *rhs);
  // Takes a held modifier out without deleting it; "bad modifier" for any other.
  void Remove(PPatternModifier *rhs);
  // The block's DoRemoveCustomAttribute part: takes rhs out when it is held; returns whether it
  // was.
  bool Release(PCustomOpticalAttribute *rhs);
  // Unregisters every modifier and forgets them; the block's destructor deletes nothing more.
  void UnregisterAll();
  // Adds a clone of each of rhs's modifiers.
  void CloneFrom(const PPatternModifierList &rhs);
  // The child interface's answer: irOk at Index brought into First .. First + Count().
  InsertResult CanInsertAt(int Index, int First) const;

  // The count, then each modifier's chunk.
  void Save(PFiler &filer) const;
  // Reads what Save writes, each modifier added before it is read; returns the stored count,
  // which the block checks (CheckCount) once it has read what it keeps after the modifiers.
  int Load(PFiler &filer);
  // A stored count that differs from the modifiers held fails the check "FModifiers.Count() == c".
  void CheckCount(int c) const;
  void ExportPov(PPovStream &S) const { FModifiers.ExportPov(S); }

private:
  POptical &FOwner;
  const char *FUnit;
  PVector<PPatternModifier> FModifiers;
};

} // namespace RVL
