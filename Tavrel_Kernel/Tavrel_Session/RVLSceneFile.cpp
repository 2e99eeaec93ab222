/*
 * Defines the saves without a refusal and both forms of opening: the saves return at once with
 * their arguments unused, and the opens return null and leave the caller's refusal as it was.
 */
#include "Tavrel_Kernel/Tavrel_Session/RVLSceneFile.h"

#include "Tavrel_Kernel/Tavrel_Session/RVLSession.h"

namespace RVL {

void SaveSceneFile(const std::string &, const PSession &, const PSceneFileWriteOptions &) {}

void SaveSceneFile(std::ostream &, const PSession &, const PSceneFileWriteOptions &) {}

std::unique_ptr<PSession> OpenSceneFile(const std::string &, const PSceneFileReadOptions &,
                                        PSceneFileRefusal &) {
  return nullptr;
}

std::unique_ptr<PSession> OpenSceneFile(std::istream &, const std::string &,
                                        const PSceneFileReadOptions &, PSceneFileRefusal &) {
  return nullptr;
}

} // namespace RVL
