#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <string>

namespace RVL {

// "POV-Ray integration": where the renderer's executable is and how long to wait, after
// starting it, for its extension to register on the render link.
class TRVLRenderIntegrationOptions : public TRVLCustomOptions {
public:
  TRVLRenderIntegrationOptions();

  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  std::string PvenginePath() const { return FPvenginePath; }
  void SetPvenginePath(std::string path) { FPvenginePath = std::move(path); }
  // Seconds; a setter value of 0 or less becomes 1, above 20 becomes 20.
  int MaxStartupDelay() const { return FMaxStartupDelay; }
  void SetMaxStartupDelay(int seconds);

private:
  std::string FPvenginePath;
  int FMaxStartupDelay = 3;
};

} // namespace RVL
