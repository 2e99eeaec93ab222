#pragma once

#include <memory>
#include <string>
#include <vector>

namespace RVL {

class TRVLCustomRegistry;

// A node of the options tree: a named set of option values with child sets. Each node is kept
// in the registry key of its own name below its parent's key.
class TRVLCustomOptions {
public:
  explicit TRVLCustomOptions(std::string name);
  TRVLCustomOptions(const TRVLCustomOptions &) = delete;
  TRVLCustomOptions &operator=(const TRVLCustomOptions &) = delete;
  virtual ~TRVLCustomOptions();

  // Reads and writes the node's own values in the registry's open key.
  virtual void Load(TRVLCustomRegistry &registry) = 0;
  virtual void Save(TRVLCustomRegistry &registry) const = 0;
  // Puts the node's own values and its children's back to their defaults.
  virtual void Reset();

  const std::string &Name() const { return FName; }
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TRVLCustomOptions *Child(int index) const;

protected:
  // Takes ownership of the child and returns it.
  template <class T> T *AddChild(std::unique_ptr<T> child) {
    T *raw = child.get();
    FChildren.push_back(std::move(child));
    return raw;
  }

private:
  std::string FName;
  std::vector<std::unique_ptr<TRVLCustomOptions>> FChildren;
};

// Walk a subtree: each node in the key of its own name, relative to the open key, children
// below it; the key open before is open again afterwards.
TRVLCustomRegistry &operator<<(TRVLCustomRegistry &registry, const TRVLCustomOptions &options);
TRVLCustomRegistry &operator>>(TRVLCustomRegistry &registry, TRVLCustomOptions &options);

} // namespace RVL
