#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectFactory.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLOpticalFactory.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalInterfaceInfo.h"

#include <memory>
#include <string>
#include <type_traits>

namespace RVL {

// The factory of the optical class T, Base being POpticalAttributeFactory or
// POpticalAttributeModifierFactory. T's constructor takes the interface info; the new item gets
// the info's default name.
template <class T, class Base> class TAVREL3D_KERNEL_API PTemplateFactory : public Base {
  static_assert(std::is_base_of<POpticalFactory, Base>::value,
                "a template factory makes models or opticals");

public:
  // The init record is not kept.
  explicit PTemplateFactory(const POpticalInterfaceInfoInitStruct &init) : FInfo(init) {}
  ~PTemplateFactory() override {}

  // A new optical without parent, owned by the caller. A default name that is not a valid
  // identifier makes the naming throw, and nothing is returned.
  T *Create() const override {
    std::unique_ptr<T> item(new T(FInfo));
    GiveDefaultName(*item, FInfo.DefaultName, 0);
    return item.release();
  }
  const POpticalInterfaceInfo &Info() const override { return FInfo; }

private:
  // The optical attributes share one text of the default name between all that carry it.
  template <class U>
  static auto GiveDefaultName(U &item, const std::string &name, int)
      -> decltype(item.SetCommonName(name)) {
    item.SetCommonName(name);
  }
  template <class U> static void GiveDefaultName(U &item, const std::string &name, long) {
    item.SetName(name);
  }

  POpticalInterfaceInfo FInfo;
};

// The factory of the model class T. T's constructor takes the interface info; the new model gets
// the info's default name and belongs to no scene yet.
template <class T>
class TAVREL3D_KERNEL_API PTemplateFactory<T, PModelFactory> : public PModelFactory {
public:
  // The init record is not kept.
  explicit PTemplateFactory(const PObjectInterfaceInfoInitStruct &init) : FInfo(init) {}
  ~PTemplateFactory() override {}

  // A new model owned by the caller. A default name that is not a valid identifier makes
  // SetName throw "invalid identifier: " and the name, and nothing is returned.
  T *Create() const override {
    std::unique_ptr<T> item(new T(FInfo));
    item->SetName(FInfo.DefaultName);
    return item.release();
  }
  const PObjectInterfaceInfo &Info() const override { return FInfo; }

private:
  PObjectInterfaceInfo FInfo;
};

} // namespace RVL
