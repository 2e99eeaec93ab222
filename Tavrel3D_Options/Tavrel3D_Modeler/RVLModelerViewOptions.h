#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptions.h"

#include <string>

namespace RVL {

// "Backup": whether saving over a scene file keeps the old one as "<file>.bak".
class TRVLModelerBackupOptions : public TRVLCustomOptions {
public:
  TRVLModelerBackupOptions();
  // Stored as an integer 0 or 1; any non-zero value reads as true.
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool CreateBackup() const { return FCreateBackup; }
  void SetCreateBackup(bool value) { FCreateBackup = value; }

private:
  bool FCreateBackup = true;
};

// "Frame count": the frame count of new scenes, 10 to 10000.
class TRVLModelerFrameCountOptions : public TRVLCustomOptions {
public:
  TRVLModelerFrameCountOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  int FrameCount() const { return FFrameCount; }
  void SetFrameCount(int value);

private:
  int FFrameCount = 101;
};

// "Grid": the viewer's grid.
class TRVLModelerGridsOptions : public TRVLCustomOptions {
public:
  TRVLModelerGridsOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  float MajorLinesSpacing() const { return FMajorLinesSpacing; }
  // Below 0.001, and a NaN, become 0.001; no upper limit.
  void SetMajorLinesSpacing(float value);
  unsigned int MajorLinesCount() const { return FMajorLinesCount; }
  // Above 100 becomes 100.
  void SetMajorLinesCount(unsigned int value);
  unsigned int MajorLinesDivisions() const { return FMajorLinesDivisions; }
  // 0 becomes 1, above 100 becomes 100.
  void SetMajorLinesDivisions(unsigned int value);

private:
  float FMajorLinesSpacing = 10.0f;
  unsigned int FMajorLinesCount = 11;
  unsigned int FMajorLinesDivisions = 10;
};

// "OpenGL®" (the sign in UTF-8, as every name): the views' clipping planes, and the driver's
// strings, which the viewer sets and the options page shows; they are never stored.
class TRVLModelerOpenGLOptions : public TRVLCustomOptions {
public:
  TRVLModelerOpenGLOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  // Restores the planes only; the driver's strings keep their text.
  void Reset() override;

  double Near() const { return FNear; }
  // 0.1 to 1; a NaN becomes 0.1.
  void SetNear(double value);
  double Far() const { return FFar; }
  // 100 to 1,000,000; a NaN becomes 100.
  void SetFar(double value);
  std::string Vendor() const { return FVendor; }
  void SetVendor(const std::string &value) { FVendor = value; }
  std::string Renderer() const { return FRenderer; }
  void SetRenderer(const std::string &value) { FRenderer = value; }
  std::string GLVersion() const { return FGLVersion; }
  void SetGLVersion(const std::string &value) { FGLVersion = value; }
  std::string GLUVersion() const { return FGLUVersion; }
  void SetGLUVersion(const std::string &value) { FGLUVersion = value; }

private:
  double FNear = 0.1;
  double FFar = 1000.0;
  std::string FVendor;
  std::string FRenderer;
  std::string FGLVersion;
  std::string FGLUVersion;
};

// "Selection": what happens to the selection when objects are created.
class TRVLModelerSelectionOptions : public TRVLCustomOptions {
public:
  TRVLModelerSelectionOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool SelectNewlyCreatedObjects() const { return FSelectNewlyCreatedObjects; }
  void SetSelectNewlyCreatedObjects(bool value) { FSelectNewlyCreatedObjects = value; }
  bool AutoSelectNodes() const { return FAutoSelectNodes; }
  void SetAutoSelectNodes(bool value) { FAutoSelectNodes = value; }

private:
  bool FSelectNewlyCreatedObjects = true;
  bool FAutoSelectNodes = true;
};

// "Streaming": what a scene file carries besides the scene.
class TRVLModelerStreamingOptions : public TRVLCustomOptions {
public:
  TRVLModelerStreamingOptions();
  void Load(TRVLCustomRegistry &registry) override;
  void Save(TRVLCustomRegistry &registry) const override;
  void Reset() override;

  bool SaveThumbnails() const { return FSaveThumbnails; }
  void SetSaveThumbnails(bool value) { FSaveThumbnails = value; }
  bool LoadThumbnails() const { return FLoadThumbnails; }
  void SetLoadThumbnails(bool value) { FLoadThumbnails = value; }
  bool SaveWorkspace() const { return FSaveWorkspace; }
  void SetSaveWorkspace(bool value) { FSaveWorkspace = value; }
  bool LoadWorkspace() const { return FLoadWorkspace; }
  void SetLoadWorkspace(bool value) { FLoadWorkspace = value; }
  bool SaveEvaluatedCSGs() const { return FSaveEvaluatedCSGs; }
  void SetSaveEvaluatedCSGs(bool value) { FSaveEvaluatedCSGs = value; }

private:
  bool FSaveThumbnails = true;
  bool FLoadThumbnails = true;
  bool FSaveWorkspace = true;
  bool FLoadWorkspace = true;
  bool FSaveEvaluatedCSGs = true;
};

} // namespace RVL
