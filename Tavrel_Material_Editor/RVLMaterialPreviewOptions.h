#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>

namespace RVL {

class POptical;
class PItem;
class PPovStream;
class TRVLCustomRegistry;

// The carrier object of the preview studio, in the order of the editor's scene combo box.
enum PreviewObject : std::uint8_t {
  poBox = 0,
  poCone = 1,
  poCylinder = 2,
  poPlane = 3,
  poSphere = 4,
  poStone = 5,
  poTorus = 6,
  poUser = 7
};

// Which optical above the selection is previewed: the nearest previewable one, or the top-level
// attribute.
enum PreviewTargetMode : std::uint8_t { ptImediateParent = 0, ptTopParent = 1 };

// The user's choices for the small studio in which a texture or material is previewed (floor,
// wall, axis arrows and the object wearing the optical), kept in the registry section
// "Material Preview", and the writers of the studio's POV-Ray text around an optical.
class RVLMaterialPreviewOptions {
public:
  RVLMaterialPreviewOptions() = default;

  bool ShowWall() const { return FShowWall; }
  void SetShowWall(bool rhs) { FShowWall = rhs; }
  bool ShowGround() const { return FShowGround; }
  void SetShowGround(bool rhs) { FShowGround = rhs; }
  bool ShowAxis() const { return FShowAxis; }
  void SetShowAxis(bool rhs) { FShowAxis = rhs; }
  PreviewObject Object() const { return FObject; }
  // Checks "rhs >= poBox && rhs <= poUser".
  void SetObject(int rhs);
  PreviewTargetMode Target() const { return FTarget; }
  // Checks "rhs >= ptImediateParent && rhs <= ptTopParent".
  void SetTarget(int rhs);

  // Read and write the five values in the section "Material Preview" below the store's root.
  // Values out of range load as their defaults. Both check "IniFile != NULL".
  void Load(const TRVLCustomRegistry *IniFile);
  void Save(const TRVLCustomRegistry *IniFile) const;

  // The whole studio with the optical on the carrier object, or, for the user's own scene, only
  // the declarations the optical needs and the optical itself.
  void WritePreviewScene(POptical *AOptical, PPovStream &S,
                         const std::string &GeneralTemporaryIdentifier);
  // The starting text of the user's own scene file, which includes the optical's file.
  void WriteCustomSceneTemplate(PPovStream &S) const;
  void WriteAxis(PPovStream &S) const;

  static constexpr const char *SectionName = "Material Preview";

private:
  void WriteDeclarations(POptical *AOptical, PPovStream &S,
                         const std::string &GeneralTemporaryIdentifier);

  bool FShowWall = true;
  bool FShowGround = true;
  bool FShowAxis = false;
  PreviewObject FObject = poStone;
  PreviewTargetMode FTarget = ptImediateParent;
  // Scratch of the dependency walk, emptied at the start of every writing.
  std::set<PItem *> FItemsInList;
  std::list<PItem *> FSortedItems;
};

} // namespace RVL
