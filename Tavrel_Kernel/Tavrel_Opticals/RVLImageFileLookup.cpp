/*
 * Looks for an image file under its name as given and then, if that name is relative, in the
 * folder of the scene's file.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageFileLookup.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <filesystem>
#include <system_error>

namespace RVL {

bool ImageFileExists(const std::string &Name, const PScene *Scene) {
  if (Name.empty())
    return false;
  // With an error code, exists does not throw on a file system error but returns false, so an
  // unreadable path counts as not found.
  std::error_code Error;
  const std::filesystem::path Path(Name);
  if (std::filesystem::exists(Path, Error))
    return true;
  if (Path.is_relative() && Scene != nullptr && !Scene->FileFolder().empty())
    return std::filesystem::exists(std::filesystem::path(Scene->FileFolder()) / Path, Error);
  return false;
}

} // namespace RVL
