#pragma once

#include <memory>
#include <string>
#include <vector>

namespace RVL {

class TRVLCustomRegistry;

// A node of the options tree: a named set of option values with child sets. Each node is kept
// in the registry key of its own name below its parent's key. Nodes cannot be copied.
class TRVLCustomOptions {
public:
  explicit TRVLCustomOptions(std::string name);
  TRVLCustomOptions(const TRVLCustomOptions &) = delete;
  TRVLCustomOptions &operator=(const TRVLCustomOptions &) = delete;
  virtual ~TRVLCustomOptions();

  // Reads and writes the node's own values in the registry's open key.
  virtual void Load(TRVLCustomRegistry &registry) = 0;
  virtual void Save(TRVLCustomRegistry &registry) const = 0;
  // Puts the node's own values and its children's back to their defaults. The base resets the
  // children only, in child order.
  virtual void Reset();
  // The help context of the node's page: the parent's, or -1 for a node without a parent.
  virtual int HelpId() const;

  const std::string &Name() const { return FName; }
  TRVLCustomOptions *Parent() const { return FParent; }
  // The children in ascending byte order of their names, whatever order they were added in:
  // the order of streaming and of the options dialog.
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TRVLCustomOptions *Child(int index) const;

protected:
  // Takes ownership of the child, which must have no parent yet, and returns it.
  template <class T> T *AddChild(std::unique_ptr<T> child) {
    T *raw = child.get();
    AdoptChild(std::unique_ptr<TRVLCustomOptions>(child.release()));
    return raw;
  }

private:
  void AdoptChild(std::unique_ptr<TRVLCustomOptions> child);

  std::string FName;
  TRVLCustomOptions *FParent = nullptr;
  std::vector<std::unique_ptr<TRVLCustomOptions>> FChildren;
};

// Walk a subtree: each node in the key of its own name, relative to the open key, children
// below it; the key open before is open again afterwards.
TRVLCustomRegistry &operator<<(TRVLCustomRegistry &registry, const TRVLCustomOptions &options);
TRVLCustomRegistry &operator>>(TRVLCustomRegistry &registry, TRVLCustomOptions &options);

} // namespace RVL
