/*
 * Keeps a tree of named option sets and streams it to and from a registry. Each node owns its
 * children and holds a counted share of its page factory, so destroying a node lets go of both.
 * The two stream operators share Walk, which opens a node's key, runs Save or Load there and then
 * goes down to the children.
 */
#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>

namespace RVL {

TRVLCustomOptionsDialogFrameFactory::~TRVLCustomOptionsDialogFrameFactory() = default;

TRVLCustomOptions::TRVLCustomOptions(TRVLCustomOptionsDialogFrameFactory *factory, std::string name)
    : FFactory(factory), FName(std::move(name)) {
  if (FFactory != nullptr)
    ++FFactory->FRefCount;
}

TRVLCustomOptions::~TRVLCustomOptions() {
  // The children go first, in their order, then the factory when this node held it last.
  for (std::unique_ptr<TRVLCustomOptions> &child : FChildren)
    child.reset();
  ReleaseFactory();
}

void TRVLCustomOptions::ReleaseFactory() {
  if (FFactory != nullptr && --FFactory->FRefCount <= 0)
    delete FFactory;
  FFactory = nullptr;
}

void TRVLCustomOptions::SetFactory(TRVLCustomOptionsDialogFrameFactory *factory) {
  if (factory == FFactory)
    return;
  if (factory != nullptr)
    ++factory->FRefCount;
  // The release sets FFactory to null, so the new pointer can be stored only after it. An old
  // factory held by two nodes drops from 2 to 1 and lives on; one that drops from 1 to 0 is
  // deleted.
  ReleaseFactory();
  FFactory = factory;
}

TRVLCustomOptions *TRVLCustomOptions::Children(unsigned int index) const {
  if (!(index < FChildren.size()))
    FailPrecondition("index < FChildren.size()", __FILE__, __LINE__);
  return FChildren[index].get();
}

void TRVLCustomOptions::Reset() {
  for (const std::unique_ptr<TRVLCustomOptions> &child : FChildren)
    child->Reset();
}

// The call climbs to the nearest ancestor that overrides it; when none does, the root answers -1.
int TRVLCustomOptions::HelpId() const { return FParent != nullptr ? FParent->HelpId() : -1; }

void TRVLCustomOptions::AdoptChild(std::unique_ptr<TRVLCustomOptions> rhs) {
  if (!rhs)
    FailPrecondition("rhs != NULL", __FILE__, __LINE__);
  if (rhs->FParent != nullptr)
    FailPrecondition("rhs->FParent == NULL", __FILE__, __LINE__);
  rhs->FParent = this;
  // Sorting after each addition can shift indices but moves no node: adding "Render" and then
  // "Camera" puts "Camera" at index 0, and pointers to both stay valid. Equal names keep the order
  // they were added in.
  FChildren.push_back(std::move(rhs));
  // std::string compares its bytes as unsigned characters, as strcmp does.
  std::stable_sort(FChildren.begin(), FChildren.end(),
                   [](const std::unique_ptr<TRVLCustomOptions> &a,
                      const std::unique_ptr<TRVLCustomOptions> &b) { return a->FName < b->FName; });
}

TRVLCustomOptions *TRVLCustomOptions::Child(int index) const {
  RVL_CHECK(index >= 0 && index < ChildCount());
  return FChildren[static_cast<std::size_t>(index)].get();
}

namespace {

// Opens the node's key; true when it could be opened, so that no value lands in another key.
template <class Node, class Action>
void Walk(TRVLCustomRegistry &registry, Node &options, const Action &action) {
  const bool wasOpen = registry.IsKeyOpen();
  const std::string path = registry.CurrentPath();
  // A key that cannot be opened leaves out the node and its whole subtree.
  if (registry.OpenKey(options.Name())) {
    action(options);
    for (int i = 0; i < options.ChildCount(); ++i)
      Walk(registry, *options.Child(i), action);
  }
  registry.CloseKey();
  // Each child's walk ends by reopening its parent's path, so that the next sibling's name is
  // again taken relative to the parent.
  if (wasOpen)
    registry.OpenKey(path);
}

} // namespace

TRVLCustomRegistry &operator<<(TRVLCustomRegistry &registry, const TRVLCustomOptions &options) {
  Walk(registry, options, [&registry](const TRVLCustomOptions &node) { node.Save(registry); });
  return registry;
}

TRVLCustomRegistry &operator>>(TRVLCustomRegistry &registry, TRVLCustomOptions &options) {
  Walk(registry, options, [&registry](TRVLCustomOptions &node) { node.Load(registry); });
  return registry;
}

} // namespace RVL
