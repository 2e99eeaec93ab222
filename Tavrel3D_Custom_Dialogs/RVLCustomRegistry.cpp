#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

// In a unit of its own so that the settings store can be compiled into the GUI extension, which
// links none of the program's libraries.

namespace RVL {

TRVLCustomRegistry::~TRVLCustomRegistry() = default;

void TRVLCustomRegistry::RejectValue(const std::string &) const {}

} // namespace RVL
