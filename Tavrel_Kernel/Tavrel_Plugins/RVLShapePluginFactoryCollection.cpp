/*
 * Connects shape plug-ins to the program by identifier and decides whether an installed plug-in
 * can read a stored item. Each factory carries an interface info with the plug-in record, and the
 * collection reads the versions for that decision from there. Find is used where a missing factory
 * is an error, Lookup where it is a valid answer.
 */
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// Interface info and factory ---------------------------------------------------------------------

PShapePluginInterfaceInfo::PShapePluginInterfaceInfo(
    const PShapePluginInterfaceInfoInitStruct &init)
    : PObjectInterfaceInfo(init) {
  // The id sets the plug-in type, which tells shape plug-ins from object-property ones.
  LoadPluginInfo(FPluginInfo, init, idShapePluginItem);
}

PShapePluginInterfaceInfo::PShapePluginInterfaceInfo(const PShapePluginInterfaceInfo &rhs)
    : PObjectInterfaceInfo(rhs), FPluginInfo(rhs.FPluginInfo) {}

PShapePluginInterfaceInfo::~PShapePluginInterfaceInfo() noexcept {}

const PPluginInfo *PShapePluginInterfaceInfo::PluginInfo() const { return &FPluginInfo; }

// The base factory gets nothing from init; FInfo alone holds the description, and Info hands it
// out.
PShapePluginFactory::PShapePluginFactory(const PShapePluginInterfaceInfoInitStruct &init)
    : FInfo(init) {}

PShapePluginFactory::~PShapePluginFactory() noexcept {}

const PShapePluginInterfaceInfo &PShapePluginFactory::Info() const { return FInfo; }

// Collection -----------------------------------------------------------------------------------

PShapePluginFactoryCollection::PShapePluginFactoryCollection() : FFactories(__FILE__) {}

PShapePluginFactoryCollection::~PShapePluginFactoryCollection() {}

void PShapePluginFactoryCollection::RegisterFactory(const std::string &identifier,
                                                    PShapePluginFactory *factory) {
  // Checked before registering, because a stored null would look the same as an identifier that
  // was never registered.
  RVL_CHECK_TEXT(factory != nullptr, "factory != NULL");
  FFactories.Register(identifier, factory, 27);
}

bool PShapePluginFactoryCollection::IsFactoryInstalled(const std::string &identifier) const {
  return FFactories.Lookup(identifier) != nullptr;
}

// Both sides have a say. With version 5 installed that reads back to 3, an item of version 4
// needing 2 passes, an item of version 2 fails the first test, and one of version 7 needing 6
// fails the second. An item of version 7 needing only 5 passes, so newer items are not refused as
// such.
bool PShapePluginFactoryCollection::IsFactoryInstalled(const std::string &identifier,
                                                       unsigned int version,
                                                       unsigned int oldestCompatibleVersion) const {
  const PShapePluginFactory *const factory = FFactories.Lookup(identifier);
  if (factory == nullptr)
    return false;
  // PluginInfo gives the address of a member of the info, so it can be dereferenced without a null
  // test.
  const PPluginInfo &installed = *factory->Info().PluginInfo();
  // The stored item is older than anything the installed plug-in can read.
  if (installed.OldestCompatibleVersion() > version)
    return false;
  // Otherwise the installed plug-in must be at least as new as the item needs.
  return installed.Version() >= oldestCompatibleVersion;
}

PModel *PShapePluginFactoryCollection::Create(const std::string &identifier) const {
  return FFactories.Find(identifier, 51, "creation failure - no such factory")->Create();
}

// Refers to the info inside the registered factory, so it is valid only while the collection keeps
// that factory.
const PShapePluginInterfaceInfo &
PShapePluginFactoryCollection::GetInfo(const std::string &identifier) const {
  return FFactories.Find(identifier, 61, "no such factory")->Info();
}

int PShapePluginFactoryCollection::GetImageIndex(const std::string &identifier) const {
  return FFactories.Find(identifier, 71, "no such factory")->Info().ImageIndex;
}

int PShapePluginFactoryCollection::GetImageIndex(std::uint32_t) const { return -1; }

// Fills the list with the collection's own factories, typed for shape plug-ins; the overload below
// gives them as plain factories. Ownership does not move.
void PShapePluginFactoryCollection::LoadFactories(
    std::vector<PShapePluginFactory *> &factories) const {
  FFactories.LoadFactories(factories);
}

void PShapePluginFactoryCollection::LoadFactories(std::vector<PFactory *> &factories) const {
  FFactories.LoadFactories(factories);
}

int PShapePluginFactoryCollection::Count() const { return FFactories.Count(); }

} // namespace RVL
