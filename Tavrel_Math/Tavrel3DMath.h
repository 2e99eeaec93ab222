#pragma once

// The math library: vectors, matrices, decompositions and interpolation.
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMathExport.h"
#include "Tavrel_Math/RVLMatrix3D.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLMatrixDecompositions.h"
#include "Tavrel_Math/RVLSplines.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Math/RVLVector4D.h"
