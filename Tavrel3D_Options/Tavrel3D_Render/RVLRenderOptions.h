#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

namespace RVL {

class TRVLRenderDefaultOptions;
class TRVLRenderIntegrationOptions;

// "Render options": the render option sets of the options tree.
class TRVLRenderOptions : public TRVLCustomOptions {
public:
  TRVLRenderOptions();

  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  int HelpId() const override { return 11200; }

  TRVLRenderIntegrationOptions *IntegrationOptions() { return FIntegration; }
  const TRVLRenderIntegrationOptions *IntegrationOptions() const { return FIntegration; }
  // The defaults of a render whose scene has no render settings.
  TRVLRenderDefaultOptions *DefaultOptions() { return FDefaults; }
  const TRVLRenderDefaultOptions *DefaultOptions() const { return FDefaults; }

private:
  TRVLRenderIntegrationOptions *FIntegration;
  TRVLRenderDefaultOptions *FDefaults;
};

} // namespace RVL
