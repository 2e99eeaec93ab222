/*
 * Turns a filled init struct into the lasting record of a class of opticals or optical properties.
 * CopyDialogs checks the dialog count before it touches the table, and the vector it returns then
 * supplies both DialogCount() and the bound in Dialogs(), so the two cannot disagree. Dialogs are
 * held as plain pointers and are not deleted here.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalInterfaceInfo.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

namespace RVL {

namespace {

std::vector<TRVLCustomDialog *> CopyDialogs(const POpticalInterfaceInfoInitStruct &Init) {
  // The count comes from plug-ins too: never read past the table.
  if (Init.DialogCount < 0 || Init.DialogCount > POpticalInterfaceInfoInitStruct::MaxDialogs)
    RVL_THROW("dialog count out of range");
  // With a count of 3, entries 0 to 2 are copied; 0 gives an empty vector and 32 takes the whole
  // table.
  return std::vector<TRVLCustomDialog *>(Init.Dialogs, Init.Dialogs + Init.DialogCount);
}

} // namespace

POpticalInterfaceInfo::POpticalInterfaceInfo(const POpticalInterfaceInfoInitStruct &Init)
    : FDialogs(CopyDialogs(Init)), ImageIndex(Init.ImageIndex), DefaultName(Init.DefaultName),
      Caption(Init.Caption) {}

// The copy gets its own vector, but its pointers lead to the same dialogs as those of rhs.
POpticalInterfaceInfo::POpticalInterfaceInfo(const POpticalInterfaceInfo &rhs)
    : PInterfaceInfo(rhs), FDialogs(rhs.FDialogs), ImageIndex(rhs.ImageIndex),
      DefaultName(rhs.DefaultName), Caption(rhs.Caption) {}

POpticalInterfaceInfo::~POpticalInterfaceInfo() {}

int POpticalInterfaceInfo::DialogCount() const { return static_cast<int>(FDialogs.size()); }

TRVLCustomDialog *POpticalInterfaceInfo::Dialogs(int Index) const {
  if (Index < 0 || Index >= DialogCount())
    RVL_THROW("index out of bounds");
  return FDialogs[Index];
}

POpticalPropertyInterfaceInfo::POpticalPropertyInterfaceInfo(
    const POpticalPropertyInterfaceInfoInitStruct &Init)
    : FPopupDialog(Init.PopupDialog), ImageIndex(Init.ImageIndex), Caption(Init.Caption) {}

POpticalPropertyInterfaceInfo::POpticalPropertyInterfaceInfo(
    const POpticalPropertyInterfaceInfo &rhs)
    : PInterfaceInfo(rhs), FPopupDialog(rhs.FPopupDialog), ImageIndex(rhs.ImageIndex),
      Caption(rhs.Caption) {}

POpticalPropertyInterfaceInfo::~POpticalPropertyInterfaceInfo() {}

TRVLCustomPopupDialog *POpticalPropertyInterfaceInfo::PopupDialog() const { return FPopupDialog; }

} // namespace RVL
