#pragma once

// The math library: vectors, matrices, decompositions and interpolation.
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMathExport.h"
