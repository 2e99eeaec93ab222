/*
 * Holds the out-of-line destructor of an otherwise purely abstract parser interface.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"

namespace RVL {

PAbstractParser::~PAbstractParser() {}

} // namespace RVL
