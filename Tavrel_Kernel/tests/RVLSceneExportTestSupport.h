#pragma once

// What the tests of the whole-scene script share with its render: top-level models joined to a
// scene as the program's insertion does, and a small lit scene with a camera, two lights, a fog
// and the three settings blocks.

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSolidTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <string>

namespace RVL {
namespace SceneExportTest {

inline const PObjectPropertyInterfaceInfo &PropertyInfo() {
  static const PObjectPropertyInterfaceInfo Info(
      PObjectPropertyInterfaceInfoInitStruct{20, "settings", nullptr});
  return Info;
}

// Names the model (when a name is given), gives it the scene and appends it to the top-level
// models, which the scene then owns.
template <class T> T *AddTopLevel(PScene &Scene, T *Model, const std::string &Name = "") {
  if (!Name.empty())
    Model->SetName(Name);
  Model->SetScene(&Scene);
  Scene.AddChild(Model);
  return Model;
}

// The script of an item written alone at a nesting level.
template <class T> std::string ScriptAt(const T &Item, int Level) {
  PPovStream S;
  S.IndentLevel = Level;
  Item.ExportPov(S);
  return S.Text();
}

// A box whose export throws half-way through its block while Fail is set.
class FailingBox : public TestDoubles::TestBox {
public:
  using TestDoubles::TestBox::TestBox;
  void DoExportPov(PPovStream &S) const override {
    S.Indent() << "box {\n";
    ++S.IndentLevel;
    if (Fail)
      RVL_THROW("box export failed");
    --S.IndentLevel;
    S.Indent() << "}";
  }
  bool Fail = true;
};

// A perspective camera looking at the origin from above and behind, the render camera; a white
// point light and a dimmer one; a constant fog; the global settings with radiosity and photons.
inline void BuildLitScene(PScene &Scene) {
  auto *Camera = AddTopLevel(Scene, new PCamera(TestDoubles::ModelInfo()), "Camera1");
  Camera->Transform().Translation().X()->SetValue(0.0, -1);
  Camera->Transform().Translation().Y()->SetValue(2.0, -1);
  Camera->Transform().Translation().Z()->SetValue(-6.0, -1);
  Scene.SetRenderCamera(Camera);

  auto *Key = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "KeyLight");
  Key->Position().X().SetValue(3.0, -1);
  Key->Position().Y().SetValue(5.0, -1);
  Key->Position().Z().SetValue(-4.0, -1);
  auto *Fill = AddTopLevel(Scene, new PLight(TestDoubles::ModelInfo()), "FillLight");
  Fill->Position().X().SetValue(-4.0, -1);
  Fill->Position().Y().SetValue(2.0, -1);
  Fill->Multiplier().SetValue(0.5, -1);

  auto *Fog = AddTopLevel(Scene, new PFog(TestDoubles::ModelInfo()), "Fog1");
  Fog->Distance().SetValue(40.0, -1);

  auto *Settings = new PGlobalSettings(PropertyInfo());
  Settings->SetMaxTraceLevel(8);
  Scene.SetGlobalSettings(Settings);
  auto *Radiosity = new PRadiosity(PropertyInfo());
  Radiosity->SetCount(20);
  Scene.SetRadiosity(Radiosity);
  Scene.SetPhotonMap(new PPhotonMap(PropertyInfo()));
}

} // namespace SceneExportTest
} // namespace RVL
