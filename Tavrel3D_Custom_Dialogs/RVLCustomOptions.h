#pragma once

#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace RVL {

class TRVLCustomOptionsDialogFrame;
class TRVLCustomRegistry;

// Makes the page with which the options dialog edits one set. Nodes hold factories counted: the
// last node that lets go of one destroys it, so a factory is made with new and handed over.
class TRVLCustomOptionsDialogFrameFactory {
public:
  TRVLCustomOptionsDialogFrameFactory() = default;
  TRVLCustomOptionsDialogFrameFactory(const TRVLCustomOptionsDialogFrameFactory &) = delete;
  TRVLCustomOptionsDialogFrameFactory &
  operator=(const TRVLCustomOptionsDialogFrameFactory &) = delete;
  virtual ~TRVLCustomOptionsDialogFrameFactory();
  // A new page without a parent, owned by the caller.
  virtual TRVLCustomOptionsDialogFrame *Create() = 0;
  int RefCount() const { return FRefCount; }

private:
  friend class TRVLCustomOptions;
  int FRefCount = 0;
};

// A node of the options tree: a named set of option values with child sets. Each node is kept
// in the registry key of its own name below its parent's key. Nodes cannot be copied.
class TRVLCustomOptions {
public:
  explicit TRVLCustomOptions(std::string name) : TRVLCustomOptions(nullptr, std::move(name)) {}
  // The factory (may be null: a node without a page) takes one more holder.
  TRVLCustomOptions(TRVLCustomOptionsDialogFrameFactory *factory, std::string name);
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
  // The factory of the node's page; null for a node the dialog shows with its caption only.
  TRVLCustomOptionsDialogFrameFactory *Factory() const { return FFactory; }
  // Gives the node the factory of its page. The pages live in the program's window layer, which
  // attaches them to the tree once it is built; the node lets go of the factory it held.
  void SetFactory(TRVLCustomOptionsDialogFrameFactory *factory);
  TRVLCustomOptions *Parent() const { return FParent; }
  // The children in ascending byte order of their names, whatever order they were added in:
  // the order of streaming and of the options dialog.
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TRVLCustomOptions *Child(int index) const;
  // The same by an unsigned index; precondition "index < FChildren.size()".
  TRVLCustomOptions *Children(unsigned int index) const;

protected:
  // Takes ownership of the child, which must have no parent yet, and returns it.
  template <class T> T *AddChild(std::unique_ptr<T> child) {
    T *raw = child.get();
    AdoptChild(std::unique_ptr<TRVLCustomOptions>(child.release()));
    return raw;
  }

private:
  void AdoptChild(std::unique_ptr<TRVLCustomOptions> child);
  void ReleaseFactory();

  TRVLCustomOptionsDialogFrameFactory *FFactory = nullptr;
  std::string FName;
  TRVLCustomOptions *FParent = nullptr;
  std::vector<std::unique_ptr<TRVLCustomOptions>> FChildren;
};

// Walk a subtree: each node in the key of its own name, relative to the open key, children
// below it; the key open before is open again afterwards.
TRVLCustomRegistry &operator<<(TRVLCustomRegistry &registry, const TRVLCustomOptions &options);
TRVLCustomRegistry &operator>>(TRVLCustomRegistry &registry, TRVLCustomOptions &options);

} // namespace RVL
