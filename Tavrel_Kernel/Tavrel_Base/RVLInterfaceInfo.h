#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstdint>
#include <string>

namespace RVL {

// The program's dialog controllers: the kernel only stores and returns pointers to them.
class TRVLCustomDialog;
class TRVLCustomPopupDialog;
class PPluginInfo;

// The base of the per-class records the program hands over when it registers a class's factory:
// the dialogs that edit items of the class, the popup dialog of a property, the plug-in that
// supplies the class. The kernel keeps them for the interface objects and never opens a dialog.
class TAVREL3D_KERNEL_API PInterfaceInfo {
public:
  PInterfaceInfo() = default;
  PInterfaceInfo(const PInterfaceInfo &) = default;
  PInterfaceInfo &operator=(const PInterfaceInfo &) = default;
  virtual ~PInterfaceInfo();

  // The number of dialogs; none here.
  virtual int DialogCount() const;
  // The record of the plug-in that supplies the class; null for a built-in class.
  virtual const PPluginInfo *PluginInfo() const;
  // The dialog at Index, 0 to DialogCount() - 1; throws PException "index out of bounds" for any
  // other index, so always here.
  virtual TRVLCustomDialog *Dialogs(int Index) const;
  // The dialog popped up for a property; null here.
  virtual TRVLCustomPopupDialog *PopupDialog() const;
};

// One named action that an interface object offers to the program's menus, mostly the insertion
// of an item of a given class. A verb named "-" with the id 0xFFFFFFFF separates groups.
struct TAVREL3D_KERNEL_API PVerb {
  PVerb(const std::string &AName, std::uint32_t AId);
  PVerb(const std::string &AName, const std::string &APluginIdentifier, std::uint32_t AId);

  // Compare Name with Text, exactly (case-sensitive): verbs are found by name.
  bool operator==(const std::string &Text) const { return Name == Text; }
  bool operator!=(const std::string &Text) const { return Name != Text; }

  // The identifier of the plug-in whose object property the verb inserts; empty otherwise.
  std::string PluginIdentifier;
  // The text shown in the menu, and the key by which the verb is found.
  std::string Name;
  // The class id of the item the verb inserts, or 0xFFFFFFFF when it inserts nothing.
  std::uint32_t Id;
};

} // namespace RVL
