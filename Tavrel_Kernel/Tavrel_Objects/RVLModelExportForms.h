#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <functional>

namespace RVL {

class PModel;
class PPovStream;

// The three forms in which a model writes itself into a script:
// - while the stream is Declaring: its comment, its plug-in properties' text for before, the line
//   "#declare <name> =", the body, a line end and the plug-in text for after;
// - otherwise, when something refers to the model or it is forced to be declared: only
//   WriteReference, the one-line use of the declaration written earlier;
// - otherwise the comment, the plug-in text for before, the body, a line end and the text for
//   after.
// The stream's AfterItem is restored after each plug-in call.
TAVREL3D_KERNEL_API void ExportModelForms(const PModel &Model, PPovStream &S,
                                          const std::function<void()> &WriteBody,
                                          const std::function<void()> &WriteReference);

} // namespace RVL
