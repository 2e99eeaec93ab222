#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// Interface info and factory ---------------------------------------------------------------------

PObjectPropertyPluginInterfaceInfo::PObjectPropertyPluginInterfaceInfo(
    const PObjectPropertyPluginInterfaceInfoInitStruct &init)
    : PObjectPropertyInterfaceInfo(init) {
  FPluginInfo.SetName(init.Name);
  FPluginInfo.SetCaption(init.Caption);
  FPluginInfo.SetAuthor(init.Author);
  FPluginInfo.SetWebPage(init.WebPage);
  FPluginInfo.SetEmailAdress(init.EmailAdress);
  FPluginInfo.SetDescription(init.Description);
  FPluginInfo.SetPluginIdentifier(init.PluginIdentifier);
  FPluginInfo.SetCopyright(init.Copyright);
  FPluginInfo.SetLicense(init.License);
  FPluginInfo.SetVersion(init.Version);
  FPluginInfo.SetOldestCompatibleVersion(init.OldestCompatibleVersion);
  FPluginInfo.SetPluginGlyphImageIndex(init.PluginGlyphImageIndex);
  FPluginInfo.SetPluginType(idObjectPropertyPluginItem);
}

PObjectPropertyPluginInterfaceInfo::PObjectPropertyPluginInterfaceInfo(
    const PObjectPropertyPluginInterfaceInfo &rhs)
    : PObjectPropertyInterfaceInfo(rhs), FPluginInfo(rhs.FPluginInfo) {}

PObjectPropertyPluginInterfaceInfo::~PObjectPropertyPluginInterfaceInfo() noexcept {}

const PPluginInfo *PObjectPropertyPluginInterfaceInfo::PluginInfo() const { return &FPluginInfo; }

PObjectPropertyPluginFactory::PObjectPropertyPluginFactory(
    const PObjectPropertyPluginInterfaceInfoInitStruct &init)
    : PObjectPropertyFactory(init), FInfo(init) {}

PObjectPropertyPluginFactory::~PObjectPropertyPluginFactory() noexcept {}

const PObjectPropertyPluginInterfaceInfo &PObjectPropertyPluginFactory::Info() const {
  return FInfo;
}

// Collection -----------------------------------------------------------------------------------

PObjectPropertyPluginFactoryCollection::PObjectPropertyPluginFactoryCollection() {}

PObjectPropertyPluginFactoryCollection::~PObjectPropertyPluginFactoryCollection() {
  for (auto &entry : FFactories)
    delete entry.second;
}

PObjectPropertyPluginFactory *
PObjectPropertyPluginFactoryCollection::Find(const std::string &identifier, int line,
                                             const char *message) const {
  const auto it = FFactories.find(identifier);
  if (it == FFactories.end())
    throw PException(UnitName(__FILE__).c_str(), line, message);
  return it->second;
}

void PObjectPropertyPluginFactoryCollection::RegisterFactory(
    const std::string &identifier, PObjectPropertyPluginFactory *factory) {
  RVL_CHECK_TEXT(factory != nullptr, "factory != NULL");
  if (FFactories.find(identifier) != FFactories.end())
    throw PException(UnitName(__FILE__).c_str(), 27,
                     "registration failure - already registered factory");
  FFactories.emplace(identifier, factory);
}

bool PObjectPropertyPluginFactoryCollection::IsFactoryInstalled(
    const std::string &identifier) const {
  return FFactories.find(identifier) != FFactories.end();
}

bool PObjectPropertyPluginFactoryCollection::IsFactoryInstalled(const std::string &identifier,
                                                                unsigned int, unsigned int) const {
  // Every stored version is accepted as long as the plug-in is installed.
  return IsFactoryInstalled(identifier);
}

PObjectProperty *
PObjectPropertyPluginFactoryCollection::Create(const std::string &identifier) const {
  return Find(identifier, 51, "creation failure - no such factory")->Create();
}

const PObjectPropertyPluginInterfaceInfo &
PObjectPropertyPluginFactoryCollection::GetInfo(const std::string &identifier) const {
  return Find(identifier, 61, "no such factory")->Info();
}

int PObjectPropertyPluginFactoryCollection::GetImageIndex(const std::string &identifier) const {
  return Find(identifier, 71, "no such factory")->Info().ImageIndex;
}

int PObjectPropertyPluginFactoryCollection::GetImageIndex(std::uint32_t) const { return -1; }

void PObjectPropertyPluginFactoryCollection::LoadFactories(
    std::vector<PObjectPropertyPluginFactory *> &factories) const {
  for (const auto &entry : FFactories)
    factories.push_back(entry.second);
}

void PObjectPropertyPluginFactoryCollection::LoadFactories(
    std::vector<PFactory *> &factories) const {
  for (const auto &entry : FFactories)
    factories.push_back(entry.second);
}

int PObjectPropertyPluginFactoryCollection::Count() const {
  return static_cast<int>(FFactories.size());
}

} // namespace RVL
