#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLInterfaceInfo.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace RVL {

// What the program fills for each class of objects before it registers the class's factory.
struct TAVREL3D_KERNEL_API PObjectInterfaceInfoInitStruct {
  // The size of the dialog table.
  static constexpr int MaxDialogs = 32;

  int ImageIndex = -1;
  // How many entries of Dialogs are used, 0 to MaxDialogs.
  int DialogCount = 0;
  // The name given to every new object of the class; a valid POV-Ray identifier.
  std::string DefaultName;
  std::string Caption;
  TRVLCustomDialog *Dialogs[MaxDialogs] = {};
  TRVLCustomDialog *TransformDialog = nullptr;
  TRVLCustomDialog *InnerTransformDialog = nullptr;
  TRVLCustomDialog *TextureAxisTransformDialog = nullptr;
};

// The per-class record through which the program presents a class of objects: its glyph, the
// name of its new objects, its caption and the dialogs that edit its objects. Built once per
// class; every object's interface refers to it. The kernel stores the dialog pointers and never
// calls them.
class TAVREL3D_KERNEL_API PObjectInterfaceInfo : public PInterfaceInfo {
public:
  // Copies the first DialogCount dialogs of the table. A count outside 0..MaxDialogs (plug-ins
  // supply it) throws PException "dialog count out of range" instead of reading past the table.
  explicit PObjectInterfaceInfo(const PObjectInterfaceInfoInitStruct &Init);
  PObjectInterfaceInfo(const PObjectInterfaceInfo &rhs);
  PObjectInterfaceInfo &operator=(const PObjectInterfaceInfo &) = delete;
  ~PObjectInterfaceInfo() override;

  int DialogCount() const override;
  // Throws PException "index out of bounds" outside 0 .. DialogCount() - 1.
  TRVLCustomDialog *Dialogs(int Index) const override;
  virtual TRVLCustomDialog *TransformDialog() const;
  virtual TRVLCustomDialog *InnerTransformDialog() const;
  virtual TRVLCustomDialog *TextureAxisTransformDialog() const;

private:
  TRVLCustomDialog *FTransformDialog;
  TRVLCustomDialog *FInnerTransformDialog;
  TRVLCustomDialog *FTextureAxisTransformDialog;
  std::vector<TRVLCustomDialog *> FDialogs;

public:
  // Read directly by the model interfaces, the model factories and the program.
  int ImageIndex;
  std::string DefaultName;
  std::string Caption;
};

// The verbs an object's interface offers, filled by LoadVerbs and read by the program to build
// the object's menus. Lookups compare captions exactly and answer for the first match.
class TAVREL3D_KERNEL_API PObjectVerbs {
public:
  // The id of the first verb of Verbs captioned Caption; 0xFFFFFFFF when none is.
  static std::uint32_t GetId(const std::string &Caption, const std::list<PVerb> &Verbs);

  std::uint32_t GetPropertyId(const std::string &Caption) const;
  std::uint32_t GetItemId(const std::string &Caption) const;
  std::uint32_t GetGeneralId(const std::string &Caption) const;
  // The plug-in identifier of the first property verb captioned Caption; empty when there is
  // none or when that verb is not a plug-in property.
  std::string GetObjectPropertyPluginIdentifier(const std::string &Caption) const;
  void Clear();

  // The properties that may be added to the object, "-" entries separating groups.
  std::list<PVerb> PropertyVerbs;
  // The children of fixed kinds that may be inserted into the object.
  std::list<PVerb> ItemVerbs;
  // Filled by no interface of the kernel.
  std::list<PVerb> OtherVerbs;
  std::list<PVerb> GeneralVerbs;
};

} // namespace RVL
