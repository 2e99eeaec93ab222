#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <string>
#include <string_view>

namespace RVL {

// The caption of a parameter. Captions are a few fixed texts shared by many thousands of
// parameters (every light has its "radius", every transform its "translate.x"), so each text is
// kept once, for the life of the process, and a caption is only a pointer to it: making and
// copying parameters then costs no string of their own. Keeping a text is safe from any thread.
class TAVREL3D_KERNEL_API PCaption {
public:
  // The kept copy of the text.
  PCaption(std::string_view text);
  PCaption(const char *text) : PCaption(std::string_view(text)) {}
  PCaption(const std::string &text) : PCaption(std::string_view(text)) {}

  // The caption `head` + `tail`, made without a temporary string.
  static PCaption Join(std::string_view head, std::string_view tail);

  const std::string &Text() const { return *FText; }

private:
  const std::string *FText;
};

} // namespace RVL
