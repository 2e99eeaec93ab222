#include "Tavrel_Shared_Units/RVLFileVersionInfo.h"

namespace RVL {

void RVLGetFileVersionInfo(int &Major, int &Minor, int &Release, int &Build,
                           const std::string & /*FileName*/) {
  Major = 0;
  Minor = 0;
  Release = 0;
  Build = 0;
}

} // namespace RVL
