/*
 * Writes this system's pair of version numbers into a scene file and reads a writer's pair back.
 * The two pairs live in separate fields, so that a load does not change what a later save writes.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLVersionInfo.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

PVersionInfo::PVersionInfo()
    : FLoadedVersion(0), FLoadedCompatibleVersion(0), FCurrentVersion(ThisVersion),
      FCompatibleVersion(ThisCompatibleVersion) {}

PVersionInfo::~PVersionInfo() noexcept(false) {}

std::uint32_t PVersionInfo::Identifier() const { return idVersionInfo; }

void PVersionInfo::Save(PFiler &filer) const { filer << FCurrentVersion << FCompatibleVersion; }

void PVersionInfo::Load(PFiler &filer) {
  unsigned int version = 0;
  unsigned int compatibleVersion = 0;
  // The order matches Save. Should reading throw, the loaded fields keep their old values.
  filer >> version >> compatibleVersion;
  FLoadedVersion = version;
  FLoadedCompatibleVersion = compatibleVersion;
}

std::string PVersionInfo::Description(unsigned int version) {
  std::string text =
      std::to_string(version / 10000) + "." + std::to_string((version % 10000) / 1000) + "." +
      std::to_string((version % 1000) / 100) + "." + std::to_string((version % 100) / 10);
  switch (version % 10) {
  case 0:
    text += " Alpha";
    break;
  case 1:
    text += " Beta";
    break;
  case 2:
    text += " RC";
    break;
  default:
    break;
  }
  return text;
}

} // namespace RVL
