/*
 * Keeps the preview studio's settings, moves them to and from the registry store, and writes the
 * POV-Ray text that shows one optical. A preview is written in a fixed order: camera and lights,
 * the optional floor, wall and axes, the declarations the optical depends on, and last the carrier
 * object with the optical inside its braces. The user's own scene gets only the declarations and
 * the optical, because its surroundings come from a separate template. The writers share one
 * stream, whose declaring flag and indent level are put back after use.
 */
#include "Tavrel_Material_Editor/RVLMaterialPreviewOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

// The do/while(0) makes the check a single statement, so it can stand before a semicolon anywhere,
// even in an unbraced if. The text is passed separately and reported as given, so it must be kept
// in step with the condition by hand.
#define RVL_PREVIEW_OPTIONS_CHECK(condition, text)                                                 \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "RVLMaterialPreviewOptions", __LINE__);                               \
  } while (0)

// Each line is written as it stands and ended by a line break.
void WritePreviewLines(PPovStream &S, const char *const *Lines, std::size_t Count) {
  for (std::size_t I = 0; I < Count; ++I)
    S << Lines[I] << '\n';
}

// N is deduced from the array, so lines can be added to or removed from a table without a count to
// maintain.
template <std::size_t N> void WritePreviewLines(PPovStream &S, const char *const (&Lines)[N]) {
  WritePreviewLines(S, Lines, N);
}

// The camera and the two lights; the second light's place differs in the user's own scene.
void WritePreviewHeader(PPovStream &S, const char *SecondLightPlace) {
  // SecondLightPlace becomes a whole line of the text, so the caller passes it with its indent and
  // angle brackets. The table is not static because it holds this argument.
  const char *const Lines[] = {"#version 3.6;",
                               "",
                               "camera {",
                               "  location  <0.0, 3.0, 8.0>",
                               "  direction <0.0, 3.0, 0.00>",
                               "  sky <0.0, 1.0, 0.0>",
                               "  up  <0.0, 1.0, 0.0>",
                               "  right <4.0/3.0, 0.0, 0.0>",
                               "  look_at <0.0, 0.0, 0.0>",
                               "  rotate 30*y",
                               "}",
                               "",
                               "",
                               "light_source {",
                               "  <6.0, 8.5, 6.0>",
                               "  color rgb 1.0",
                               "}",
                               "",
                               "",
                               "light_source {",
                               SecondLightPlace,
                               "  color rgb <0.400, 0.400, 0.400>",
                               "}",
                               "",
                               ""};
  WritePreviewLines(S, Lines);
}

void WritePreviewFloor(PPovStream &S) {
  // The disc lies at y = -1, the height at which the box, cone and cylinder carriers end, so they
  // stand on it.
  const char *const Lines[] = {"disc { <0,-1,0>, y, 25",
                               "  texture {",
                               "    pigment {",
                               "      checker",
                               "      color rgb 1.0",
                               "      color rgb 0.1",
                               "      scale 0.45",
                               "    }",
                               "    finish {",
                               "      ambient   0.25",
                               "      diffuse   0.80",
                               "    }",
                               "  }",
                               "  rotate 30*y",
                               "}",
                               "",
                               ""};
  WritePreviewLines(S, Lines);
}

void WritePreviewWall(PPovStream &S) {
  // The checker is stretched to 1000 along x and 0.2 along y, which leaves horizontal stripes.
  // Moving it by 500 puts the cell from -500 to 500 across the view, so no vertical edge shows in
  // the middle. The rotation by 30 degrees is the camera's own, which keeps the wall facing it.
  const char *const Lines[] = {"disc { <0,0,-2.5>, z, 25",
                               "  texture {",
                               "    pigment {",
                               "    checker",
                               "      color rgb 1.0",
                               "      color rgb 0.1",
                               "      scale <1000, 0.2, 0.2>",
                               "      translate x*500",
                               "    }",
                               "    finish {",
                               "      ambient   0.25",
                               "      diffuse   0.80",
                               "    }",
                               "  }",
                               "  rotate 30*y",
                               "}",
                               "",
                               ""};
  WritePreviewLines(S, Lines);
}

} // namespace

void RVLMaterialPreviewOptions::SetObject(int rhs) {
  // The argument is an int so that its range is tested before the cast narrows it to the one-byte
  // enum.
  RVL_PREVIEW_OPTIONS_CHECK(rhs >= poBox && rhs <= poUser, "rhs >= poBox && rhs <= poUser");
  FObject = static_cast<PreviewObject>(rhs);
}

void RVLMaterialPreviewOptions::SetTarget(int rhs) {
  RVL_PREVIEW_OPTIONS_CHECK(rhs >= ptImediateParent && rhs <= ptTopParent,
                            "rhs >= ptImediateParent && rhs <= ptTopParent");
  FTarget = static_cast<PreviewTargetMode>(rhs);
}

void RVLMaterialPreviewOptions::Load(const TRVLCustomRegistry *IniFile) {
  RVL_PREVIEW_OPTIONS_CHECK(IniFile != nullptr, "IniFile != NULL");
  const std::string Section = std::string("\\") + SectionName;
  // A store without the section keeps the defaults and is not written to.
  if (!IniFile->KeyExists(Section) || !IniFile->OpenKey(Section))
    return;
  // The fallbacks repeat the member initialisers; a default changed in one place has to be changed
  // in the other.
  FShowWall = IniFile->ReadBool("Show Wall", true);
  FShowGround = IniFile->ReadBool("Show Ground", true);
  FShowAxis = IniFile->ReadBool("Show Axis", false);
  // Ranges are checked on the integer read, before it is narrowed into the byte.
  const int Object = IniFile->ReadInt("Object", poStone);
  // A stored 256 would become 0 in a byte and pass for poBox; tested as an int it falls back to
  // poStone, as does 8 or -1.
  FObject = Object >= poBox && Object <= poUser ? static_cast<PreviewObject>(Object) : poStone;
  const int Target = IniFile->ReadInt("Target", ptImediateParent);
  FTarget = Target >= ptImediateParent && Target <= ptTopParent
                ? static_cast<PreviewTargetMode>(Target)
                : ptImediateParent;
  IniFile->CloseKey();
}

void RVLMaterialPreviewOptions::Save(const TRVLCustomRegistry *IniFile) const {
  RVL_PREVIEW_OPTIONS_CHECK(IniFile != nullptr, "IniFile != NULL");
  // Saving does not ask KeyExists first as Load does. If the key cannot be opened, nothing is
  // written and the caller is not told.
  if (!IniFile->OpenKey(std::string("\\") + SectionName))
    return;
  IniFile->WriteBool("Show Wall", FShowWall);
  IniFile->WriteBool("Show Ground", FShowGround);
  IniFile->WriteBool("Show Axis", FShowAxis);
  // The enumerators are stored by number, poStone as 5 for example, so renumbering them would
  // change the meaning of settings already saved.
  IniFile->WriteInt("Object", FObject);
  IniFile->WriteInt("Target", FTarget);
  IniFile->CloseKey();
}

void RVLMaterialPreviewOptions::WriteAxis(PPovStream &S) const {
  // Each arrow is built along y and then turned: 90 degrees about x brings it to z, -90 about z
  // brings it to x. Green is y, blue z and red x. The green one runs from -2.5 to 2.1, after the
  // shift by 1.5 from -1 to 3.6, and after the scale of 0.4 from -0.4 to 1.44.
  const char *const Lines[] = {"union {",
                               "  union {",
                               "    sphere { -2.5*y, 0.1 }",
                               "    cylinder { -2.5*y,1.85*y,0.1 }",
                               "    cone { 1.6*y,0.16,2.1*y,0.0 }",
                               "    pigment{ color rgb <0,1,0>}",
                               "    translate 1.5*y",
                               "  }",
                               "  union {",
                               "    sphere { -2.5*y, 0.1 }",
                               "    cylinder { -2.5*y,5*y,0.1 }",
                               "    cone { 4.75*y,0.16,5.25*y,0.0 }",
                               "    pigment{ color rgb <0,0,1>}",
                               "    rotate    90.0*x",
                               "    translate 1*z",
                               "  }",
                               "  union{",
                               "    sphere { -2.5*y, 0.1 }",
                               "    cylinder { -2.5*y,3.0*y,0.1 }",
                               "    cone { 2.75*y,0.16,3.25*y,0.0 }",
                               "    pigment{ color rgb <1,0,0>}",
                               "    rotate    -90.0*z",
                               "    translate 1.5*x",
                               "  }",
                               "  scale 0.4",
                               "}",
                               "",
                               ""};
  WritePreviewLines(S, Lines);
}

void RVLMaterialPreviewOptions::WriteDeclarations(POptical *AOptical, PPovStream &S,
                                                  const std::string &GeneralTemporaryIdentifier) {
  // Both containers are members and outlive the call, so entries from the previous optical must go
  // before the walk fills them again.
  FItemsInList.clear();
  FSortedItems.clear();
  AOptical->PushNamedItemsInSortedDependencyList(FItemsInList, FSortedItems);
  // The flag is on only while the dependencies are exported and is cleared before the caller
  // writes the optical itself. POV-Ray knows an identifier only after its declaration, so the
  // order of the sorted list matters.
  S.Declaring = true;
  S.SetGeneralTemporaryIdentifier(GeneralTemporaryIdentifier);
  // The optical under preview is written inline below, never as a declaration of itself.
  for (PItem *Item : FSortedItems)
    if (Item != AOptical)
      Item->ExportPov(S);
  S << '\n';
  S.Declaring = false;
}

void RVLMaterialPreviewOptions::WritePreviewScene(POptical *AOptical, PPovStream &S,
                                                  const std::string &GeneralTemporaryIdentifier) {
  RVL_PREVIEW_OPTIONS_CHECK(AOptical != nullptr, "AOptical != NULL");
  // This branch must also return before the carrier table below, which ends at poTorus (6) and has
  // no entry for poUser (7).
  if (FObject == poUser) {
    WriteDeclarations(AOptical, S, GeneralTemporaryIdentifier);
    AOptical->ExportPov(S);
    return;
  }
  WritePreviewHeader(S, "  <6.0, 5, 3>");
  if (FShowGround)
    WritePreviewFloor(S);
  if (FShowWall)
    WritePreviewWall(S);
  if (FShowAxis)
    WriteAxis(S);
  // The declarations have to precede the carrier, whose optical may refer to them; the floor, wall
  // and axes use none of them.
  WriteDeclarations(AOptical, S, GeneralTemporaryIdentifier);

  struct TCarrier {
    const char *Opening;
    const char *Closing;
  };
  // The rows follow the order of PreviewObject, which indexes them directly, so a new carrier
  // needs its row at the same position. The poStone row is shrunk and lowered to stand on the
  // floor: its box bottom goes from -1 to -0.6 and then to -1, its top from 2.75 to 1.65 and then
  // to 1.25.
  static const TCarrier Carriers[] = {
      {"box{  <-1,-1,-1>, <1,1,1>\n", "}\n"},
      {"cone{  <0,-1,0>, 1.1, <0,1.2,0>, 0\n", "}\n"},
      {"cylinder{  <0,-1,0>, <0,1,0>, 1\n", "}\n"},
      {"plane{  y, 0 \n", "}\n"},
      {"sphere {0,1\n", "}\n"},
      {"merge {\n  box { <-1,-1,-1>, <1,1,1>}\n  sphere { <0,1.75,0>,1 }\n",
       "scale 0.6\ntranslate -0.4*y\n}\n"},
      {"torus{  1.25, 0.5\n", "}\n"},
  };
  const TCarrier &Carrier = Carriers[FObject];
  ++S.IndentLevel;
  S << Carrier.Opening;
  // The optical goes inside the object's braces. For poStone the scale and translate follow it, so
  // POV-Ray transforms the pattern together with the shape.
  AOptical->ExportPov(S);
  S << Carrier.Closing;
  --S.IndentLevel;
}

void RVLMaterialPreviewOptions::WriteCustomSceneTemplate(PPovStream &S) const {
  // The template writes both floor and wall whatever the user's show settings are, as it is only a
  // starting text.
  WritePreviewHeader(S, "  <6.0, 1.5, 3>");
  WritePreviewFloor(S);
  WritePreviewWall(S);
  S << "superellipsoid{  <0.250, 0.250>\n";
  // The include stands inside the object's braces, so the included text has to be valid there, as
  // the declarations and optical written for poUser are.
  S << "  #include \"custom_thumbnail_preview.inc\"  scale 0.9\n";
  S << "  translate <0.3,0.0,-0.1>\n";
  S << "  rotate z*60\n";
  S << "}\n";
}

} // namespace RVL
