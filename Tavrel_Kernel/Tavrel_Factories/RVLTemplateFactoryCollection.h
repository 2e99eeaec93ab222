#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactory.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace RVL {

// The base of every collection of the factory registry.
class TAVREL3D_KERNEL_API PCustomFactoryCollection {
public:
  PCustomFactoryCollection() = default;
  PCustomFactoryCollection(const PCustomFactoryCollection &) = delete;
  PCustomFactoryCollection &operator=(const PCustomFactoryCollection &) = delete;
  virtual ~PCustomFactoryCollection();

  // Appends every factory of the collection, in ascending order of class id.
  virtual void LoadFactories(std::vector<PFactory *> &factories) const = 0;
  // The image index of the factory registered under the class id.
  virtual int GetImageIndex(std::uint32_t id) const = 0;
};

namespace FactoryDetail {

// The image index held by an interface info, whether the info offers it as an operation (tracks)
// or as a field (objects, properties, opticals).
template <class Info>
auto ImageIndexOf(const Info &info, int) -> decltype(static_cast<int>(info.ImageIndex())) {
  return info.ImageIndex();
}
template <class Info> int ImageIndexOf(const Info &info, long) { return info.ImageIndex; }

} // namespace FactoryDetail

// Factories of one kind T keyed by class id: lookup is an exact match, every walk runs in
// ascending unsigned order of id whatever the order of registration. The collection owns its
// factories. Failures throw PException and change nothing.
template <class T> class TAVREL3D_KERNEL_API PFactoryCollection : public PCustomFactoryCollection {
public:
  PFactoryCollection() = default;
  ~PFactoryCollection() override {
    for (auto &entry : FFactories)
      delete entry.second;
  }

  // Takes the factory over; an id registered already throws "registration failure - already
  // registered factory" and the factory stays the caller's.
  void RegisterFactory(std::uint32_t id, T *factory) {
    RVL_CHECK_TEXT(factory != nullptr, "factory != NULL");
    if (FFactories.find(id) != FFactories.end())
      Fail(31, "registration failure - already registered factory");
    FFactories.emplace(id, factory);
  }

  // A new item of the class registered under the id, owned by the caller; "creation failure - no
  // such factory" when none is.
  auto Create(std::uint32_t id) const -> decltype(std::declval<const T &>().Create()) {
    const auto it = FFactories.find(id);
    if (it == FFactories.end())
      Fail(43, "creation failure - no such factory");
    return it->second->Create();
  }

  // The interface info of the factory registered under the id; "no such factory" when none is.
  auto GetInfo(std::uint32_t id) const -> decltype(std::declval<const T &>().Info()) {
    const auto it = FFactories.find(id);
    if (it == FFactories.end())
      Fail(69, "no such factory");
    return it->second->Info();
  }

  int GetImageIndex(std::uint32_t id) const override {
    const auto it = FFactories.find(id);
    if (it == FFactories.end())
      Fail(79, "no such factory");
    return FactoryDetail::ImageIndexOf(it->second->Info(), 0);
  }

  void LoadFactories(std::vector<T *> &factories) const {
    for (const auto &entry : FFactories)
      factories.push_back(entry.second);
  }

  void LoadFactories(std::vector<PFactory *> &factories) const override {
    for (const auto &entry : FFactories)
      factories.push_back(entry.second);
  }

private:
  // The line numbers are part of the texts the program shows.
  [[noreturn]] static void Fail(int line, const char *message) {
    throw PException(UnitName(__FILE__).c_str(), line, message);
  }

  std::map<std::uint32_t, T *> FFactories;
};

} // namespace RVL
