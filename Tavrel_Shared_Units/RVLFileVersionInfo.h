#pragma once

#include <string>

namespace RVL {

// The four numbers of a file's version resource. Linux files (ELF programs and libraries) carry
// no version resource, so every file reads as a file without one: 0.0.0.0.
void RVLGetFileVersionInfo(int &Major, int &Minor, int &Release, int &Build,
                           const std::string &FileName);

} // namespace RVL
