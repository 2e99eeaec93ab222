#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

namespace RVL {

static std::vector<TRVLCustomDialog *> CopyDialogs(const PObjectInterfaceInfoInitStruct &Init) {
  // The count comes from plug-ins too: never read past the table.
  if (Init.DialogCount < 0 || Init.DialogCount > PObjectInterfaceInfoInitStruct::MaxDialogs)
    RVL_THROW("dialog count out of range");
  return std::vector<TRVLCustomDialog *>(Init.Dialogs, Init.Dialogs + Init.DialogCount);
}

PObjectInterfaceInfo::PObjectInterfaceInfo(const PObjectInterfaceInfoInitStruct &Init)
    : FTransformDialog(Init.TransformDialog), FInnerTransformDialog(Init.InnerTransformDialog),
      FTextureAxisTransformDialog(Init.TextureAxisTransformDialog), FDialogs(CopyDialogs(Init)),
      ImageIndex(Init.ImageIndex), DefaultName(Init.DefaultName), Caption(Init.Caption) {}

PObjectInterfaceInfo::PObjectInterfaceInfo(const PObjectInterfaceInfo &rhs)
    : PInterfaceInfo(rhs), FTransformDialog(rhs.FTransformDialog),
      FInnerTransformDialog(rhs.FInnerTransformDialog),
      FTextureAxisTransformDialog(rhs.FTextureAxisTransformDialog), FDialogs(rhs.FDialogs),
      ImageIndex(rhs.ImageIndex), DefaultName(rhs.DefaultName), Caption(rhs.Caption) {}

PObjectInterfaceInfo::~PObjectInterfaceInfo() {}

int PObjectInterfaceInfo::DialogCount() const { return static_cast<int>(FDialogs.size()); }

TRVLCustomDialog *PObjectInterfaceInfo::Dialogs(int Index) const {
  if (Index < 0 || Index >= DialogCount())
    RVL_THROW("index out of bounds");
  return FDialogs[Index];
}

TRVLCustomDialog *PObjectInterfaceInfo::TransformDialog() const { return FTransformDialog; }

TRVLCustomDialog *PObjectInterfaceInfo::InnerTransformDialog() const {
  return FInnerTransformDialog;
}

TRVLCustomDialog *PObjectInterfaceInfo::TextureAxisTransformDialog() const {
  return FTextureAxisTransformDialog;
}

std::uint32_t PObjectVerbs::GetId(const std::string &Caption, const std::list<PVerb> &Verbs) {
  for (const PVerb &Verb : Verbs)
    if (Verb == Caption)
      return Verb.Id;
  return 0xFFFFFFFF;
}

std::uint32_t PObjectVerbs::GetPropertyId(const std::string &Caption) const {
  return GetId(Caption, PropertyVerbs);
}

std::uint32_t PObjectVerbs::GetItemId(const std::string &Caption) const {
  return GetId(Caption, ItemVerbs);
}

std::uint32_t PObjectVerbs::GetGeneralId(const std::string &Caption) const {
  return GetId(Caption, GeneralVerbs);
}

std::string PObjectVerbs::GetObjectPropertyPluginIdentifier(const std::string &Caption) const {
  for (const PVerb &Verb : PropertyVerbs)
    if (Verb == Caption)
      return Verb.PluginIdentifier;
  return std::string();
}

void PObjectVerbs::Clear() {
  PropertyVerbs.clear();
  ItemVerbs.clear();
  OtherVerbs.clear();
  GeneralVerbs.clear();
}

} // namespace RVL
