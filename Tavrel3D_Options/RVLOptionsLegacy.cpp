#include "Tavrel3D_Options/RVLOptionsLegacy.h"

#include "Tavrel3D_Options/RVLOptionsManager.h"

namespace RVL {

// This program has never stored the older layout, so an account without the options key is a
// fresh one: every set keeps the default its constructor gave it.
void TRVLOptionsLegacy::Load(TRVLOptionsManager &) {}

} // namespace RVL
