#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

namespace RVL {

class TRVLRenderOptions;

// The root of the options tree, "Tavrel3D options", built with every default.
class TRVLOptionsManager : public TRVLCustomOptions {
public:
  TRVLOptionsManager();

  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;

  TRVLRenderOptions *RenderOptions() { return FRender; }
  const TRVLRenderOptions *RenderOptions() const { return FRender; }

private:
  TRVLRenderOptions *FRender;
};

} // namespace RVL
