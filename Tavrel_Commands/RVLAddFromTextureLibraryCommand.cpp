#include "Tavrel_Commands/RVLAddFromTextureLibraryCommand.h"

#include "Tavrel_Commands/RVLCommandRelease.h"

namespace RVL {

namespace {

// Frees an item out of every scene. The kernel refuses to destroy an attribute that still has
// a parent, so that is checked as well.
template <class T> void ReleaseItem(T *Item, int Line) {
  if (Item->Scene() != nullptr)
    return ReportFailedCheck("(*It)->Scene() == NULL", __FILE__, Line);
  ReleaseOwned(Item, Item->Parent() == nullptr, "(*It)->Parent() == NULL", __FILE__, Line);
}

} // namespace

TRVLAddFromTextureLibraryCommand::TRVLAddFromTextureLibraryCommand() = default;

TRVLAddFromTextureLibraryCommand::~TRVLAddFromTextureLibraryCommand() {
  if (!OutOfScene)
    return;
  for (PMaterialElement *Material : Materials)
    ReleaseItem(Material, __LINE__);
  for (PTextureElement *Texture : Textures)
    ReleaseItem(Texture, __LINE__);
  for (auto It = UsedItems.rbegin(); It != UsedItems.rend(); ++It)
    ReleaseItem(*It, __LINE__);
}

void TRVLAddFromTextureLibraryCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

} // namespace RVL
