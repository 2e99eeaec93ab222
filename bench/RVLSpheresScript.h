// The script of textured spheres that several benchmarks import: what a user's scene of many
// objects looks like when it comes from a script.
#pragma once

#include <string>

namespace RVL {
namespace Bench {

// A script of Count spheres, each in a texture of its own, made by a #while, as scripts written by
// hand and by other programs make them.
inline std::string TexturedSpheresScript(int Count) {
  return "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Count) +
         ")\n"
         "  sphere { <mod(I, 100), div(I, 100), 0>, 0.4\n"
         "    texture { pigment { color rgb <mod(I, 7) / 7, 0.5, 0.25> }\n"
         "              finish { phong 0.5 } }\n"
         "  }\n"
         "  #declare I = I + 1;\n"
         "#end\n";
}

} // namespace Bench
} // namespace RVL
