/*
 * Holds the out-of-line destructor of the interface that plug-ins register through.
 */
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"

namespace RVL {

TRVLAbstractPluginInitializer::~TRVLAbstractPluginInitializer() = default;

} // namespace RVL
