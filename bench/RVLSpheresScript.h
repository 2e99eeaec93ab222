// The script of textured spheres that several benchmarks import: what a user's scene of many
// objects looks like when it comes from a script.
#pragma once

#include <cstdio>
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

// The same spheres and textures written out one statement each, as a program that exports a scene
// writes them.
inline std::string LiteralSpheresScript(int Count) {
  std::string Script;
  Script.reserve(static_cast<std::size_t>(Count) * 120);
  char Line[160];
  for (int I = 0; I < Count; ++I) {
    std::snprintf(Line, sizeof Line,
                  "sphere { <%d, %d, 0>, 0.4\n"
                  "  texture { pigment { color rgb <%.6g, 0.5, 0.25> }\n"
                  "            finish { phong 0.5 } }\n"
                  "}\n",
                  I % 100, I / 100, (I % 7) / 7.0);
    Script += Line;
  }
  return Script;
}

// The same spheres made by a macro that a #while calls with the sphere's number, as scripts that
// build a scene of parts write them.
inline std::string MacroSpheresScript(int Count) {
  return "#macro Ball(N)\n"
         "  sphere { <mod(N, 100), div(N, 100), 0>, 0.4\n"
         "    texture { pigment { color rgb <mod(N, 7) / 7, 0.5, 0.25> }\n"
         "              finish { phong 0.5 } }\n"
         "  }\n"
         "#end\n"
         "#declare I = 0;\n"
         "#while (I < " +
         std::to_string(Count) +
         ")\n"
         "  Ball(I)\n"
         "  #declare I = I + 1;\n"
         "#end\n";
}

} // namespace Bench
} // namespace RVL
