#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <string>

namespace RVL {

// The version record that opens a scene file after its signature: the version of the system that
// wrote the file and the oldest version able to read it. A reader refuses a file whose compatible
// version is newer than its own and otherwise reads every item body in the layout of the loaded
// version.
class TAVREL3D_KERNEL_API PVersionInfo : public PPersistent {
public:
  // The version of this system and the oldest version whose reader can read what it writes.
  static constexpr unsigned int ThisVersion = 10480;
  static constexpr unsigned int ThisCompatibleVersion = 10382;

  PVersionInfo();
  ~PVersionInfo() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Writes the current and compatible versions of this system.
  void Save(PFiler &filer) const override;
  // Reads the writer's version and its compatible version into the loaded fields.
  void Load(PFiler &filer) override;

  unsigned int LoadedVersion() const { return FLoadedVersion; }
  unsigned int LoadedCompatibleVersion() const { return FLoadedCompatibleVersion; }
  unsigned int CurrentVersion() const { return FCurrentVersion; }
  unsigned int CompatibleVersion() const { return FCompatibleVersion; }

  // The version as major.minor.release.build followed by its stage word: 10480 reads
  // "1.0.4.8 Alpha", 10001 "1.0.0.0 Beta", 10382 "1.0.3.8 RC"; stages 3 to 9 (releases) add
  // nothing.
  static std::string Description(unsigned int version);

private:
  unsigned int FLoadedVersion;
  unsigned int FLoadedCompatibleVersion;
  unsigned int FCurrentVersion;
  unsigned int FCompatibleVersion;
};

} // namespace RVL
