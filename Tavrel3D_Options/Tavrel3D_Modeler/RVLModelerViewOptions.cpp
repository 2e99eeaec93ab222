/*
 * Keeps six small, independent option sets, each of which reads itself from the open registry key,
 * writes itself back and returns to its defaults. Load names a default for each entry, and Reset
 * assigns the same value, so the two must be changed together. The frame count, grid and OpenGL
 * numbers pass through setters on loading, which bring an out-of-range entry to the nearest limit.
 * Reset assigns its defaults directly, as they already lie within those limits.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptions.h"

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

namespace RVL {

// --- Backup

TRVLModelerBackupOptions::TRVLModelerBackupOptions() : TRVLCustomOptions("Backup") {}

// The switch is stored as a number, 1 or 0, and any number other than 0 reads as true.
void TRVLModelerBackupOptions::Load(TRVLCustomRegistry &registry) {
  FCreateBackup = registry.ReadInt("Create backup", 1) != 0;
}

void TRVLModelerBackupOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteInt("Create backup", FCreateBackup ? 1 : 0);
}

void TRVLModelerBackupOptions::Reset() {
  FCreateBackup = true;
  TRVLCustomOptions::Reset();
}

// --- Frame count

TRVLModelerFrameCountOptions::TRVLModelerFrameCountOptions() : TRVLCustomOptions("Frame count") {}

// Keeps the count within 10 to 10000: 5 becomes 10 and 20000 becomes 10000.
void TRVLModelerFrameCountOptions::SetFrameCount(int value) {
  FFrameCount = value < 10 ? 10 : (value > 10000 ? 10000 : value);
}

void TRVLModelerFrameCountOptions::Load(TRVLCustomRegistry &registry) {
  SetFrameCount(registry.ReadInt("Frame count", 101));
}

void TRVLModelerFrameCountOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteInt("Frame count", FFrameCount);
}

void TRVLModelerFrameCountOptions::Reset() {
  FFrameCount = 101;
  TRVLCustomOptions::Reset();
}

// --- Grid

TRVLModelerGridsOptions::TRVLModelerGridsOptions() : TRVLCustomOptions("Grid") {}

// There is a lower limit only, which keeps the spacing above zero. A NaN fails the comparison and
// becomes 0.001 too.
void TRVLModelerGridsOptions::SetMajorLinesSpacing(float value) {
  FMajorLinesSpacing = value >= 0.001f ? value : 0.001f;
}

// Zero is a valid count here, unlike for the divisions.
void TRVLModelerGridsOptions::SetMajorLinesCount(unsigned int value) {
  FMajorLinesCount = value > 100 ? 100 : value;
}

// At least 1, so that a spacing divided by this number never meets a zero.
void TRVLModelerGridsOptions::SetMajorLinesDivisions(unsigned int value) {
  FMajorLinesDivisions = value == 0 ? 1 : (value > 100 ? 100 : value);
}

void TRVLModelerGridsOptions::Load(TRVLCustomRegistry &registry) {
  SetMajorLinesSpacing(static_cast<float>(registry.ReadFloat("Major lines spacing", 10.0)));
  // A negative entry wraps to a large unsigned number in the cast, so -1 ends at the upper limit
  // of 100, here and for the divisions.
  SetMajorLinesCount(static_cast<unsigned int>(registry.ReadInt("Major lines count", 11)));
  SetMajorLinesDivisions(static_cast<unsigned int>(registry.ReadInt("Major lines division", 10)));
}

void TRVLModelerGridsOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteFloat("Major lines spacing", FMajorLinesSpacing);
  // Both counts are at most 100, so the casts to int lose nothing.
  registry.WriteInt("Major lines count", static_cast<int>(FMajorLinesCount));
  registry.WriteInt("Major lines division", static_cast<int>(FMajorLinesDivisions));
}

void TRVLModelerGridsOptions::Reset() {
  FMajorLinesSpacing = 10.0f;
  FMajorLinesCount = 11;
  FMajorLinesDivisions = 10;
  TRVLCustomOptions::Reset();
}

// --- OpenGL

TRVLModelerOpenGLOptions::TRVLModelerOpenGLOptions() : TRVLCustomOptions("OpenGL\xC2\xAE") {}

// Near stays within 0.1 to 1 and Far within 100 to 1000000. The ranges do not meet, so Near is
// below Far whatever the order of the two calls. A NaN fails the first comparison and gives the
// lower limit.
void TRVLModelerOpenGLOptions::SetNear(double value) {
  FNear = value >= 0.1 ? (value > 1.0 ? 1.0 : value) : 0.1;
}

void TRVLModelerOpenGLOptions::SetFar(double value) {
  FFar = value >= 100.0 ? (value > 1000000.0 ? 1000000.0 : value) : 100.0;
}

void TRVLModelerOpenGLOptions::Load(TRVLCustomRegistry &registry) {
  SetNear(registry.ReadFloat("Near", 0.1));
  SetFar(registry.ReadFloat("Far", 1000.0));
}

void TRVLModelerOpenGLOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteFloat("Near", FNear);
  registry.WriteFloat("Far", FFar);
}

void TRVLModelerOpenGLOptions::Reset() {
  FNear = 0.1;
  FFar = 1000.0;
  TRVLCustomOptions::Reset();
}

// --- Selection

TRVLModelerSelectionOptions::TRVLModelerSelectionOptions() : TRVLCustomOptions("Selection") {}

// Plain switches need no limits and are assigned directly. The entry names must stay the same as
// in Save, or a stored choice is replaced by the default.
void TRVLModelerSelectionOptions::Load(TRVLCustomRegistry &registry) {
  FSelectNewlyCreatedObjects = registry.ReadBool("Select newly created objects", true);
  FAutoSelectNodes = registry.ReadBool("Auto select nodes", true);
}

void TRVLModelerSelectionOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Select newly created objects", FSelectNewlyCreatedObjects);
  registry.WriteBool("Auto select nodes", FAutoSelectNodes);
}

void TRVLModelerSelectionOptions::Reset() {
  FSelectNewlyCreatedObjects = true;
  FAutoSelectNodes = true;
  TRVLCustomOptions::Reset();
}

// --- Streaming

TRVLModelerStreamingOptions::TRVLModelerStreamingOptions() : TRVLCustomOptions("Streaming") {}

// Saving and loading have separate switches for thumbnails and for the workspace, and no switch
// here changes another.
void TRVLModelerStreamingOptions::Load(TRVLCustomRegistry &registry) {
  FSaveThumbnails = registry.ReadBool("Save thumbnails", true);
  FLoadThumbnails = registry.ReadBool("Load thumbnails", true);
  FSaveWorkspace = registry.ReadBool("Save workspace", true);
  FLoadWorkspace = registry.ReadBool("Load workspace", true);
  FSaveEvaluatedCSGs = registry.ReadBool("Save evaluated CSG meshes", true);
}

void TRVLModelerStreamingOptions::Save(TRVLCustomRegistry &registry) const {
  registry.WriteBool("Save thumbnails", FSaveThumbnails);
  registry.WriteBool("Load thumbnails", FLoadThumbnails);
  registry.WriteBool("Save workspace", FSaveWorkspace);
  registry.WriteBool("Load workspace", FLoadWorkspace);
  registry.WriteBool("Save evaluated CSG meshes", FSaveEvaluatedCSGs);
}

void TRVLModelerStreamingOptions::Reset() {
  FSaveThumbnails = true;
  FLoadThumbnails = true;
  FSaveWorkspace = true;
  FLoadWorkspace = true;
  FSaveEvaluatedCSGs = true;
  TRVLCustomOptions::Reset();
}

} // namespace RVL
