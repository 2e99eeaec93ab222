#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <string>

namespace RVL {

// The identifiers of the system's own plug-ins, and the two that older files spelled with the
// product's web address in place of the "tavrelhub" prefix. Readers replace the old spellings.
constexpr const char *GrassPluginIdentifier = "tavrelhub_grass_plugin";
constexpr const char *RawScriptPluginIdentifier = "tavrelhub_raw_script_plugin";
constexpr const char *TubePluginIdentifier = "tavrelhub_tube_plugin";
constexpr const char *LegacyRawScriptPluginIdentifier = "www.tavrelhub.com_raw_script_plugin";
constexpr const char *LegacyTubePluginIdentifier = "www.tavrelhub.com_tube_plugin";

// Who a plug-in is, which versions it has and what kind of items it makes. It lives in the
// plug-in's interface info, and a copy is written at the head of every scene file that uses the
// plug-in, so that a reader can name the plug-ins a file needs before it reads the scene. The
// caption and the glyph index are not stored: a record read from a file keeps the values it had.
class TAVREL3D_KERNEL_API PPluginInfo : public PPersistent {
public:
  // Empty strings, versions 0; the plug-in type and glyph index are set by whoever fills it.
  PPluginInfo();
  PPluginInfo(const PPluginInfo &rhs);
  PPluginInfo &operator=(const PPluginInfo &rhs);
  ~PPluginInfo() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  // Replaces a legacy plug-in identifier by its current spelling.
  void Load(PFiler &filer) override;

  std::string Name() const { return FName; }
  void SetName(const std::string &rhs) { FName = rhs; }
  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string &rhs) { FCaption = rhs; }
  std::string Author() const { return FAuthor; }
  void SetAuthor(const std::string &rhs) { FAuthor = rhs; }
  std::string WebPage() const { return FWebPage; }
  void SetWebPage(const std::string &rhs) { FWebPage = rhs; }
  std::string EmailAdress() const { return FEmailAdress; }
  void SetEmailAdress(const std::string &rhs) { FEmailAdress = rhs; }
  std::string Description() const { return FDescription; }
  void SetDescription(const std::string &rhs) { FDescription = rhs; }
  std::string PluginIdentifier() const { return FPluginIdentifier; }
  void SetPluginIdentifier(const std::string &rhs) { FPluginIdentifier = rhs; }
  std::string Copyright() const { return FCopyright; }
  void SetCopyright(const std::string &rhs) { FCopyright = rhs; }
  std::string License() const { return FLicense; }
  void SetLicense(const std::string &rhs) { FLicense = rhs; }
  // The plug-in's version, and the oldest version of it that can read what this one writes.
  unsigned int Version() const { return FVersion; }
  void SetVersion(unsigned int rhs) { FVersion = rhs; }
  unsigned int OldestCompatibleVersion() const { return FOldestCompatibleVersion; }
  void SetOldestCompatibleVersion(unsigned int rhs) { FOldestCompatibleVersion = rhs; }
  int PluginGlyphImageIndex() const { return FPluginGlyphImageIndex; }
  void SetPluginGlyphImageIndex(int rhs) { FPluginGlyphImageIndex = rhs; }
  // 0x50100000 for a shape plug-in, 0x50300000 for an object-property plug-in.
  std::uint32_t PluginType() const { return FPluginType; }
  void SetPluginType(std::uint32_t rhs) { FPluginType = rhs; }

private:
  std::string FName;
  std::string FCaption;
  std::string FAuthor;
  std::string FWebPage;
  std::string FEmailAdress;
  std::string FDescription;
  std::string FPluginIdentifier;
  std::string FCopyright;
  std::string FLicense;
  std::uint32_t FVersion;
  std::uint32_t FOldestCompatibleVersion;
  int FPluginGlyphImageIndex;
  std::uint32_t FPluginType;
};

// The first chunk inside every plug-in shape: it names the plug-in and the shape, so that a
// reader can find the plug-in of the item, or skip the item when the plug-in is missing, without
// knowing the item's class.
class TAVREL3D_KERNEL_API PShapePluginHeader : public PPersistent {
public:
  PShapePluginHeader();
  PShapePluginHeader(const PShapePluginHeader &rhs);
  PShapePluginHeader &operator=(const PShapePluginHeader &rhs);
  ~PShapePluginHeader() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;

  // The versions of the plug-in that wrote the item.
  unsigned int Version() const { return FVersion; }
  void SetVersion(unsigned int rhs) { FVersion = rhs; }
  unsigned int OldestCompatibleVersion() const { return FOldestCompatibleVersion; }
  void SetOldestCompatibleVersion(unsigned int rhs) { FOldestCompatibleVersion = rhs; }
  std::string PluginIdentifier() const { return FPluginIdentifier; }
  void SetPluginIdentifier(const std::string &rhs) { FPluginIdentifier = rhs; }
  // The name of the shape that the header opens.
  std::string ObjectName() const { return FObjectName; }
  void SetObjectName(const std::string &rhs) { FObjectName = rhs; }

private:
  std::string FPluginIdentifier;
  std::string FObjectName;
  std::uint32_t FVersion;
  std::uint32_t FOldestCompatibleVersion;
};

// The first chunk inside every plug-in object property.
class TAVREL3D_KERNEL_API PObjectPropertyPluginHeader : public PPersistent {
public:
  PObjectPropertyPluginHeader();
  PObjectPropertyPluginHeader(const PObjectPropertyPluginHeader &rhs);
  PObjectPropertyPluginHeader &operator=(const PObjectPropertyPluginHeader &rhs);
  ~PObjectPropertyPluginHeader() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;

  unsigned int Version() const { return FVersion; }
  void SetVersion(unsigned int rhs) { FVersion = rhs; }
  unsigned int OldestCompatibleVersion() const { return FOldestCompatibleVersion; }
  void SetOldestCompatibleVersion(unsigned int rhs) { FOldestCompatibleVersion = rhs; }
  std::string PluginIdentifier() const { return FPluginIdentifier; }
  void SetPluginIdentifier(const std::string &rhs) { FPluginIdentifier = rhs; }

private:
  std::string FPluginIdentifier;
  std::uint32_t FVersion;
  std::uint32_t FOldestCompatibleVersion;
};

} // namespace RVL
