#include "Tavrel_Math/RVLVector4D.h"

// Vector4D is defined entirely in its header: its operations are small and called for every
// vertex, so they stay inline. This unit keeps the library's one place per class.
