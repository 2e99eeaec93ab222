#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectFactory.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTemplateFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLTemplatePluginFactoryCollection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// What a shape plug-in fills and hands to its factory: the object part of its shape class, then
// the plug-in's own record. Caption here is the plug-in's caption; the shape class's caption is
// PObjectInterfaceInfoInitStruct::Caption.
struct TAVREL3D_KERNEL_API PShapePluginInterfaceInfoInitStruct : PObjectInterfaceInfoInitStruct {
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

// The interface info of a plug-in shape class: an object interface info that names its plug-in.
class TAVREL3D_KERNEL_API PShapePluginInterfaceInfo : public PObjectInterfaceInfo {
public:
  // The plug-in type is 0x50100000.
  explicit PShapePluginInterfaceInfo(const PShapePluginInterfaceInfoInitStruct &init);
  PShapePluginInterfaceInfo(const PShapePluginInterfaceInfo &rhs);
  ~PShapePluginInterfaceInfo() noexcept override;

  const PPluginInfo *PluginInfo() const override;

private:
  PPluginInfo FPluginInfo;
};

// The base of a shape plug-in's factory; the plug-in supplies Create.
class TAVREL3D_KERNEL_API PShapePluginFactory : public PModelFactory {
public:
  explicit PShapePluginFactory(const PShapePluginInterfaceInfoInitStruct &init);
  ~PShapePluginFactory() noexcept override;

  PModel *Create() const override = 0;
  const PShapePluginInterfaceInfo &Info() const override;

private:
  PShapePluginInterfaceInfo FInfo;
};

// The installed shape plug-ins' factories keyed by plug-in identifier, at most one per
// identifier, listed in byte order of identifier. Owns its factories. Failures throw PException
// and change nothing.
class TAVREL3D_KERNEL_API PShapePluginFactoryCollection : public PCustomFactoryCollection {
public:
  PShapePluginFactoryCollection();
  ~PShapePluginFactoryCollection() override;

  // Takes the factory over; an identifier registered already throws "registration failure -
  // already registered factory" and the factory stays the caller's.
  void RegisterFactory(const std::string &identifier, PShapePluginFactory *factory);
  bool IsFactoryInstalled(const std::string &identifier) const;
  // Whether the installed plug-in can read an item stored by a plug-in of `version` whose
  // readers must be at least `oldestCompatibleVersion`.
  bool IsFactoryInstalled(const std::string &identifier, unsigned int version,
                          unsigned int oldestCompatibleVersion) const;
  // A new shape owned by the caller; "creation failure - no such factory" without a factory.
  PModel *Create(const std::string &identifier) const;
  // "no such factory" without a factory.
  const PShapePluginInterfaceInfo &GetInfo(const std::string &identifier) const;
  int GetImageIndex(const std::string &identifier) const;
  // Plug-in factories are not found by class id: always -1.
  int GetImageIndex(std::uint32_t id) const override;
  void LoadFactories(std::vector<PShapePluginFactory *> &factories) const;
  void LoadFactories(std::vector<PFactory *> &factories) const override;
  int Count() const;

private:
  PTemplatePluginFactoryCollection<PShapePluginFactory> FFactories;
};

} // namespace RVL
