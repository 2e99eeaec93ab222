#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLInterfaceInfo.h"

#include <string>
#include <vector>

namespace RVL {

// What the program fills for each class of opticals (and each attribute collection of a scene)
// before it registers the class's factory.
struct TAVREL3D_KERNEL_API POpticalInterfaceInfoInitStruct {
  // The size of the dialog table.
  static constexpr int MaxDialogs = 32;

  int ImageIndex = -1;
  // How many entries of Dialogs are used, 0 to MaxDialogs.
  int DialogCount = 0;
  // The name given to every new optical of the class; a valid POV-Ray identifier.
  std::string DefaultName;
  std::string Caption;
  TRVLCustomDialog *Dialogs[MaxDialogs] = {};
};

// The per-class record through which the program presents a class of opticals: its glyph, the
// name of its new items, its caption and its editing dialogs. Every optical's interface refers
// to it; the kernel stores the dialog pointers and never calls them.
class TAVREL3D_KERNEL_API POpticalInterfaceInfo : public PInterfaceInfo {
public:
  // Copies the first DialogCount dialogs of the table. A count outside 0..MaxDialogs throws
  // PException "dialog count out of range" instead of reading past the table.
  explicit POpticalInterfaceInfo(const POpticalInterfaceInfoInitStruct &Init);
  POpticalInterfaceInfo(const POpticalInterfaceInfo &rhs);
  POpticalInterfaceInfo &operator=(const POpticalInterfaceInfo &) = delete;
  ~POpticalInterfaceInfo() override;

  int DialogCount() const override;
  // Throws PException "index out of bounds" outside 0 .. DialogCount() - 1.
  TRVLCustomDialog *Dialogs(int Index) const override;

private:
  std::vector<TRVLCustomDialog *> FDialogs;

public:
  int ImageIndex;
  std::string DefaultName;
  std::string Caption;
};

// What the program fills for each class of optical properties.
struct TAVREL3D_KERNEL_API POpticalPropertyInterfaceInfoInitStruct {
  int ImageIndex = -1;
  std::string Caption;
  TRVLCustomPopupDialog *PopupDialog = nullptr;
};

// The per-class record of a class of optical properties (the UV mapping): its glyph, its caption
// and the popup dialog that edits it.
class TAVREL3D_KERNEL_API POpticalPropertyInterfaceInfo : public PInterfaceInfo {
public:
  explicit POpticalPropertyInterfaceInfo(const POpticalPropertyInterfaceInfoInitStruct &Init);
  POpticalPropertyInterfaceInfo(const POpticalPropertyInterfaceInfo &rhs);
  POpticalPropertyInterfaceInfo &operator=(const POpticalPropertyInterfaceInfo &) = delete;
  ~POpticalPropertyInterfaceInfo() override;

  TRVLCustomPopupDialog *PopupDialog() const override;

private:
  TRVLCustomPopupDialog *FPopupDialog;

public:
  int ImageIndex;
  std::string Caption;
};

} // namespace RVL
