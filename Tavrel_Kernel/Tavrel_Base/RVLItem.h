#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstdint>

namespace RVL {

class PFiler;

// Root of everything stored as a chunk of the scene file: it has a class id (the chunk id and the
// key of its factory) and writes and reads its own chunk body through the filer.
class TAVREL3D_KERNEL_API PPersistent {
public:
  PPersistent();
  // The copy takes the tolerance afresh rather than copying it.
  PPersistent(const PPersistent &rhs);
  PPersistent &operator=(const PPersistent &) = default;
  // Derived destructors check their invariants and throw on failure instead of terminating.
  virtual ~PPersistent() noexcept(false);

  virtual std::uint32_t Identifier() const = 0;
  virtual void Save(PFiler &filer) const = 0;
  virtual void Load(PFiler &filer) = 0;

  // The comparison tolerance (1e-6), never saved.
  float Epsilon() const { return FEpsilon; }

private:
  float FEpsilon;
};

} // namespace RVL
