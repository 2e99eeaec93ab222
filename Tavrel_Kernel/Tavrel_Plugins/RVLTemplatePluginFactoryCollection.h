#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace RVL {

// Copies the plug-in's own record of an interface info init struct (a shape's or an
// object-property's) into `info`, then sets the plug-in type.
template <class InitStruct>
TAVREL3D_KERNEL_API void LoadPluginInfo(PPluginInfo &info, const InitStruct &init,
                                        std::uint32_t pluginType) {
  info.SetName(init.Name);
  info.SetCaption(init.Caption);
  info.SetAuthor(init.Author);
  info.SetWebPage(init.WebPage);
  info.SetEmailAdress(init.EmailAdress);
  info.SetDescription(init.Description);
  info.SetPluginIdentifier(init.PluginIdentifier);
  info.SetCopyright(init.Copyright);
  info.SetLicense(init.License);
  info.SetVersion(init.Version);
  info.SetOldestCompatibleVersion(init.OldestCompatibleVersion);
  info.SetPluginGlyphImageIndex(init.PluginGlyphImageIndex);
  info.SetPluginType(pluginType);
}

// The store behind a plug-in factory collection: plug-in factories of one kind keyed by plug-in
// identifier, at most one per identifier, walked in byte order of identifier. Owns its factories.
// Failures throw PException naming the unit of the owning collection (its __FILE__) and change
// nothing.
template <class Factory> class TAVREL3D_KERNEL_API PTemplatePluginFactoryCollection {
public:
  explicit PTemplatePluginFactoryCollection(const char *file) : FFile(file) {}
  PTemplatePluginFactoryCollection(const PTemplatePluginFactoryCollection &) = delete;
  PTemplatePluginFactoryCollection &operator=(const PTemplatePluginFactoryCollection &) = delete;
  ~PTemplatePluginFactoryCollection() {
    for (auto &entry : FFactories)
      delete entry.second;
  }

  // Takes the factory over; an identifier registered already throws "registration failure -
  // already registered factory" at `line` and the factory stays the caller's.
  void Register(const std::string &identifier, Factory *factory, int line) {
    if (FFactories.find(identifier) != FFactories.end())
      throw PException(UnitName(FFile).c_str(), line,
                       "registration failure - already registered factory");
    FFactories.emplace(identifier, factory);
  }

  // The factory registered under the identifier, or null.
  Factory *Lookup(const std::string &identifier) const {
    const auto it = FFactories.find(identifier);
    return it == FFactories.end() ? nullptr : it->second;
  }

  // The factory registered under the identifier; without one throws `message` at `line`.
  Factory *Find(const std::string &identifier, int line, const char *message) const {
    Factory *const factory = Lookup(identifier);
    if (factory == nullptr)
      throw PException(UnitName(FFile).c_str(), line, message);
    return factory;
  }

  template <class Target> void LoadFactories(std::vector<Target *> &factories) const {
    for (const auto &entry : FFactories)
      factories.push_back(entry.second);
  }

  int Count() const { return static_cast<int>(FFactories.size()); }

private:
  const char *FFile;
  std::map<std::string, Factory *> FFactories;
};

} // namespace RVL
