#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

namespace RVL {

PPersistent::PPersistent() : FEpsilon(1.0e-6f) {}

PPersistent::PPersistent(const PPersistent &) : FEpsilon(1.0e-6f) {}

PPersistent::~PPersistent() noexcept(false) {}

} // namespace RVL
