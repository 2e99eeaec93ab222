/*
 * Connects object-property plug-ins to the program by their string identifiers. A plug-in fills an
 * init struct, from which its factory builds an interface info carrying the plug-in record; the
 * collection then stores the factory under the identifier. Creation and info queries go through
 * Find, which throws when nothing is registered, while the installed test uses Lookup and gets
 * null instead. A factory must be registered before anything can be created through it.
 */
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// Interface info and factory ---------------------------------------------------------------------

PObjectPropertyPluginInterfaceInfo::PObjectPropertyPluginInterfaceInfo(
    const PObjectPropertyPluginInterfaceInfoInitStruct &init)
    : PObjectPropertyInterfaceInfo(init) {
  // Fills the record from the plug-in's part of init, after the base has taken the property
  // class's part; the id sets the plug-in type.
  LoadPluginInfo(FPluginInfo, init, idObjectPropertyPluginItem);
}

PObjectPropertyPluginInterfaceInfo::PObjectPropertyPluginInterfaceInfo(
    const PObjectPropertyPluginInterfaceInfo &rhs)
    : PObjectPropertyInterfaceInfo(rhs), FPluginInfo(rhs.FPluginInfo) {}

PObjectPropertyPluginInterfaceInfo::~PObjectPropertyPluginInterfaceInfo() noexcept {}

// Points into this object, so the result is valid only as long as the interface info lives.
const PPluginInfo *PObjectPropertyPluginInterfaceInfo::PluginInfo() const { return &FPluginInfo; }

// The init struct is used twice: the base factory takes it as a plain property init, and FInfo
// keeps the full version with the plug-in record.
PObjectPropertyPluginFactory::PObjectPropertyPluginFactory(
    const PObjectPropertyPluginInterfaceInfoInitStruct &init)
    : PObjectPropertyFactory(init), FInfo(init) {}

PObjectPropertyPluginFactory::~PObjectPropertyPluginFactory() noexcept {}

const PObjectPropertyPluginInterfaceInfo &PObjectPropertyPluginFactory::Info() const {
  return FInfo;
}

// Collection -----------------------------------------------------------------------------------

PObjectPropertyPluginFactoryCollection::PObjectPropertyPluginFactoryCollection()
    : FFactories(__FILE__) {}

PObjectPropertyPluginFactoryCollection::~PObjectPropertyPluginFactoryCollection() {}

void PObjectPropertyPluginFactoryCollection::RegisterFactory(
    const std::string &identifier, PObjectPropertyPluginFactory *factory) {
  // A null entry could not be told from a missing one, since IsFactoryInstalled reads a null
  // lookup result as not installed.
  RVL_CHECK_TEXT(factory != nullptr, "factory != NULL");
  FFactories.Register(identifier, factory, 27);
}

bool PObjectPropertyPluginFactoryCollection::IsFactoryInstalled(
    const std::string &identifier) const {
  return FFactories.Lookup(identifier) != nullptr;
}

bool PObjectPropertyPluginFactoryCollection::IsFactoryInstalled(const std::string &identifier,
                                                                unsigned int, unsigned int) const {
  // Every stored version is accepted as long as the plug-in is installed.
  return IsFactoryInstalled(identifier);
}

// Find throws for an unknown identifier, so the plug-in's Create is reached only through a
// registered factory.
PObjectProperty *
PObjectPropertyPluginFactoryCollection::Create(const std::string &identifier) const {
  return FFactories.Find(identifier, 51, "creation failure - no such factory")->Create();
}

// The reference leads into the registered factory's own info, so it must not outlive this
// collection.
const PObjectPropertyPluginInterfaceInfo &
PObjectPropertyPluginFactoryCollection::GetInfo(const std::string &identifier) const {
  return FFactories.Find(identifier, 61, "no such factory")->Info();
}

int PObjectPropertyPluginFactoryCollection::GetImageIndex(const std::string &identifier) const {
  return FFactories.Find(identifier, 71, "no such factory")->Info().ImageIndex;
}

int PObjectPropertyPluginFactoryCollection::GetImageIndex(std::uint32_t) const { return -1; }

// The pointers handed out stay owned by the collection; callers must not delete them.
void PObjectPropertyPluginFactoryCollection::LoadFactories(
    std::vector<PObjectPropertyPluginFactory *> &factories) const {
  FFactories.LoadFactories(factories);
}

void PObjectPropertyPluginFactoryCollection::LoadFactories(
    std::vector<PFactory *> &factories) const {
  FFactories.LoadFactories(factories);
}

int PObjectPropertyPluginFactoryCollection::Count() const { return FFactories.Count(); }

} // namespace RVL
