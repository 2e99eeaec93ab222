// Writes a few small, valid scene files into the folder given as its argument, as seeds from
// which the scene-file fuzzer starts: an empty scene, and a scene with animated lights and
// cameras, a fog, the four settings, a comment and the stored views, and a scene of named
// opticals (a finish with reflection and iridescence, a colour map and a slope map), a scene
// of the simple shapes, one of them animated, two scenes of CSG objects and light groups
// nested as deep as a file may nest them and one level deeper, which is refused, and two scenes
// of a pigment whose maps nest its chunks as deep as a file may and one level deeper.
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace RVL {
namespace {

template <class T> T *CreateProperty(std::uint32_t Id) {
  return dynamic_cast<T *>(PFactories::Factories().ObjectPropertyFactories().Create(Id));
}

void WriteEmpty(const std::string &Folder) {
  PSession Session;
  SaveSceneFile(Folder + "/empty.rvl", Session, PSceneFileWriteOptions());
}

void WriteLightsAndCameras(const std::string &Folder) {
  PSession Session;
  Session.SetSaveViewPorts(true);
  PScene &Scene = *Session.Scene();
  Scene.SetFrameCount(20);
  Support::AddAnimatedLightsAndCameras(Scene, 2);

  std::unique_ptr<PModel> Fog(PFactories::Factories().ModelFactories().Create(idFog));
  Fog->Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
  Fog.release();

  Scene.SetGlobalSettings(CreateProperty<PGlobalSettings>(idGlobalSettings));
  Scene.SetRadiosity(CreateProperty<PRadiosity>(idRadiosity));
  Scene.SetPhotonMap(CreateProperty<PPhotonMap>(idPhotonMap));
  Scene.SetRenderSettings(CreateProperty<PRenderSettings>(idRenderSettings));
  auto *Comment = CreateProperty<PComment>(idComment);
  Comment->Strings().push_back("a seed");
  Scene.SetComment(Comment);
  SaveSceneFile(Folder + "/lights-cameras.rvl", Session, PSceneFileWriteOptions());
}

template <class T> T *CreateOptical(std::uint32_t Id) {
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(Id));
  T *Optical = dynamic_cast<T *>(Made.get());
  if (Optical != nullptr)
    Made.release();
  return Optical;
}

void WriteOpticals(const std::string &Folder) {
  PSession Session;
  PAttributesCollection &Attributes = Session.Scene()->Attributes;
  PFinish *Finish = CreateOptical<PFinish>(idFinish);
  Finish->SetPhong(0.5f);
  Finish->SetReflection(CreateOptical<PReflection>(idReflection));
  Finish->SetIridescence(CreateOptical<PIridescence>(idIridescence));
  Attributes.Finishes.Add(Finish);
  PColorMap *ColorMap = CreateOptical<PColorMap>(idColorMap);
  ColorMap->Entries.Add(PColorMap::PColorMapEntry(0.25f, PColor(1, 0, 0, 0, 0)));
  ColorMap->Entries.Add(PColorMap::PColorMapEntry(0.75f, PColor(0, 0, 1, 0.5f, 0)));
  Attributes.ColorMaps.Add(ColorMap);
  PSlopeMap *SlopeMap = CreateOptical<PSlopeMap>(idSlopeMap);
  SlopeMap->Entries.Add(PSlopeMap::PSlopeMapEntry(0, 0, 1));
  SlopeMap->Entries.Add(PSlopeMap::PSlopeMapEntry(1, 1, 0));
  Attributes.SlopeMaps.Add(SlopeMap);
  SaveSceneFile(Folder + "/opticals.rvl", Session, PSceneFileWriteOptions());
}

// One shape of each simple class, placed apart; the cone's height is animated.
void WriteShapes(const std::string &Folder) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  Scene.SetFrameCount(20);
  const std::uint32_t Ids[] = {idBox,  idSphere, idCylinder, idCone,  idTorus,
                               idDisc, idPlane,  idPrism,    idLathe, idSor};
  double X = -3.0;
  for (std::uint32_t Id : Ids) {
    std::unique_ptr<PModel> Created(PFactories::Factories().ModelFactories().Create(Id));
    auto &Shape = dynamic_cast<PShape &>(*Created);
    Shape.Transform().Translation().X()->SetValue(X, -1);
    X += 1.0;
    if (auto *Cone = dynamic_cast<PCone *>(&Shape)) {
      Cone->SetOpen(true);
      Support::Animate(Cone->Height(), 1.0, {0, 10});
    } else if (auto *Torus = dynamic_cast<PTorus *>(&Shape)) {
      Torus->SetSturm(true);
    } else if (auto *Disc = dynamic_cast<PDisc *>(&Shape)) {
      Disc->HoleRadius().SetValue(0.25, -1);
    }
    Shape.Interface().InsertTo(Scene.ChildCount(), Scene.Interface());
    Created.release();
  }
  SaveSceneFile(Folder + "/shapes.rvl", Session, PSceneFileWriteOptions());
}

// The deepest tree a file may hold, and one level more.
void WriteNested(const std::string &Folder) {
  for (int Depth : {PScene::MaxNestingDepth, PScene::MaxNestingDepth + 1}) {
    PSession Session;
    Support::AddNestedGroups(*Session.Scene(), Depth);
    SaveSceneFile(Folder + "/nested-" + std::to_string(Depth) + ".rvl", Session,
                  PSceneFileWriteOptions());
  }
}

// A pigment of pigment maps in pigment maps whose deepest chunk lies at the limit of the file's
// chunk nesting, and one level deeper.
void WriteNestedOpticals(const std::string &Folder) {
  const int AtLimit = static_cast<int>(PFiler::MaxChunkNesting);
  for (int Depth : {AtLimit, AtLimit + 1}) {
    PSession Session;
    Support::AddChunkNestedPigment(*Session.Scene(), Depth, "Deep");
    SaveSceneFile(Folder + "/nested-pigment-" + std::to_string(Depth) + ".rvl", Session,
                  PSceneFileWriteOptions());
  }
}

} // namespace
} // namespace RVL

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  try {
    RVL::Support::RegisterKernelFactories();
    RVL::WriteEmpty(argv[1]);
    RVL::WriteLightsAndCameras(argv[1]);
    RVL::WriteOpticals(argv[1]);
    RVL::WriteShapes(argv[1]);
    RVL::WriteNested(argv[1]);
    RVL::WriteNestedOpticals(argv[1]);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
