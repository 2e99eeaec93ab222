#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectPropertyFactory.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTemplateFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLTemplatePluginFactoryCollection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// What an object-property plug-in fills and hands to its factory: the property class's part,
// then the plug-in's own record. Caption here is the plug-in's caption; the property class's
// caption is PObjectPropertyInterfaceInfoInitStruct::Caption.
struct TAVREL3D_KERNEL_API PObjectPropertyPluginInterfaceInfoInitStruct
    : PObjectPropertyInterfaceInfoInitStruct {
  std::string Name;
  std::string Caption;
  std::string Author;
  std::string WebPage;
  std::string EmailAdress;
  std::string Description;
  std::string PluginIdentifier;
  std::string Copyright;
  std::string License;
  unsigned int Version = 0;
  unsigned int OldestCompatibleVersion = 0;
  int PluginGlyphImageIndex = -1;
};

// The interface info of a plug-in object-property class: it names its plug-in.
class TAVREL3D_KERNEL_API PObjectPropertyPluginInterfaceInfo : public PObjectPropertyInterfaceInfo {
public:
  // The plug-in type is 0x50300000.
  explicit PObjectPropertyPluginInterfaceInfo(
      const PObjectPropertyPluginInterfaceInfoInitStruct &init);
  PObjectPropertyPluginInterfaceInfo(const PObjectPropertyPluginInterfaceInfo &rhs);
  ~PObjectPropertyPluginInterfaceInfo() noexcept override;

  const PPluginInfo *PluginInfo() const override;

private:
  PPluginInfo FPluginInfo;
};

// The base of an object-property plug-in's factory; the plug-in supplies Create, whose property
// should be bound to Info().
class TAVREL3D_KERNEL_API PObjectPropertyPluginFactory : public PObjectPropertyFactory {
public:
  explicit PObjectPropertyPluginFactory(const PObjectPropertyPluginInterfaceInfoInitStruct &init);
  ~PObjectPropertyPluginFactory() noexcept override;

  PObjectProperty *Create() const override = 0;
  const PObjectPropertyPluginInterfaceInfo &Info() const override;

private:
  PObjectPropertyPluginInterfaceInfo FInfo;
};

// The installed object-property plug-ins' factories keyed by plug-in identifier, at most one per
// identifier, listed in byte order of identifier. Owns its factories. Failures throw PException
// and change nothing.
class TAVREL3D_KERNEL_API PObjectPropertyPluginFactoryCollection : public PCustomFactoryCollection {
public:
  PObjectPropertyPluginFactoryCollection();
  ~PObjectPropertyPluginFactoryCollection() override;

  // Takes the factory over; an identifier registered already throws "registration failure -
  // already registered factory" and the factory stays the caller's.
  void RegisterFactory(const std::string &identifier, PObjectPropertyPluginFactory *factory);
  bool IsFactoryInstalled(const std::string &identifier) const;
  // The versions are not compared: any stored version is accepted.
  bool IsFactoryInstalled(const std::string &identifier, unsigned int version,
                          unsigned int oldestCompatibleVersion) const;
  // A new property owned by the caller; "creation failure - no such factory" without a factory.
  PObjectProperty *Create(const std::string &identifier) const;
  // "no such factory" without a factory.
  const PObjectPropertyPluginInterfaceInfo &GetInfo(const std::string &identifier) const;
  int GetImageIndex(const std::string &identifier) const;
  // Plug-in factories are not found by class id: always -1.
  int GetImageIndex(std::uint32_t id) const override;
  void LoadFactories(std::vector<PObjectPropertyPluginFactory *> &factories) const;
  void LoadFactories(std::vector<PFactory *> &factories) const override;
  int Count() const;

private:
  PTemplatePluginFactoryCollection<PObjectPropertyPluginFactory> FFactories;
};

} // namespace RVL
