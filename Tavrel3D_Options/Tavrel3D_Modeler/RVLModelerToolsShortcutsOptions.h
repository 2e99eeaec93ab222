#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <string>

namespace RVL {

// "Tools shortcuts": the plain key that selects each of the fourteen viewer tools. Keys are a
// space or a letter A to Z, and no two tools share one. Stored as one fourteen-character text.
class TRVLModelerToolsShortcutsOptions : public TRVLCustomOptions {
public:
  TRVLModelerToolsShortcutsOptions();
  // A stored text that is not fourteen valid, pairwise different keys (letter case aside) gives
  // the defaults.
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  // The key, upper-cased, is a space or a letter A to Z.
  static bool IsValid(char key);
  // The key, upper-cased, is the key of any tool, the one being changed included.
  bool InUse(char key) const;
  // "Space" for the space, otherwise the key itself.
  static std::string Description(char key);

  // Each setter stores, upper-cased, a valid key that no tool uses yet; any other key is ignored.
  char ZoomDynamic() const { return FKeys[0]; }
  void SetZoomDynamic(char key) { SetKey(0, key); }
  char ZoomTarget() const { return FKeys[1]; }
  void SetZoomTarget(char key) { SetKey(1, key); }
  char Pan() const { return FKeys[2]; }
  void SetPan(char key) { SetKey(2, key); }
  char Dolly() const { return FKeys[3]; }
  void SetDolly(char key) { SetKey(3, key); }
  char Roll() const { return FKeys[4]; }
  void SetRoll(char key) { SetKey(4, key); }
  char Orbit() const { return FKeys[5]; }
  void SetOrbit(char key) { SetKey(5, key); }
  char CameraRotate() const { return FKeys[6]; }
  void SetCameraRotate(char key) { SetKey(6, key); }
  char Toggle() const { return FKeys[7]; }
  void SetToggle(char key) { SetKey(7, key); }
  char ControlPoint() const { return FKeys[8]; }
  void SetControlPoint(char key) { SetKey(8, key); }
  char Translate() const { return FKeys[9]; }
  void SetTranslate(char key) { SetKey(9, key); }
  char Rotate() const { return FKeys[10]; }
  void SetRotate(char key) { SetKey(10, key); }
  char Scale() const { return FKeys[11]; }
  void SetScale(char key) { SetKey(11, key); }
  char RotateScaleAxis() const { return FKeys[12]; }
  void SetRotateScaleAxis(char key) { SetKey(12, key); }
  char Ik() const { return FKeys[13]; }
  void SetIk(char key) { SetKey(13, key); }

private:
  void SetKey(int index, char key);

  char FKeys[14];
};

} // namespace RVL
