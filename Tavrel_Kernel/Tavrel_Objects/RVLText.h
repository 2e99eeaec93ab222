#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLConstrainedFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

class PSharedTessellation;

// POV-Ray's text: a string set in a TrueType font, named by its file, and extruded along Z. The
// preview is one triangle mesh per visible character, built from the installed font of that file
// name whenever the string or the font changes; the extrusion and the offset between characters
// apply when it is drawn, meshed or measured.
class TAVREL3D_KERNEL_API PText : public PFiniteParametricSolid {
public:
  // The triangles of one character in text units (one unit is the font's character height):
  // three consecutive vertices per triangle, one normal per vertex.
  struct TAVREL3D_KERNEL_API PCharMesh {
    PCharMesh();
    PCharMesh(const PCharMesh &) = delete;
    PCharMesh &operator=(const PCharMesh &) = delete;
    ~PCharMesh();

    int Count;
    Vector3D *Vertices;
    Vector3D *Normals;
  };

  // Why the preview is what it is: the result of the last mesh building that was stored.
  enum Model_Status : std::uint8_t {
    msOk = 0,
    msBlankText = 1,
    msNoFont = 2,
    msUnknownFontType = 3,
    msFontFileNotFound = 4,
    msFontFaceNotFound = 5,
    // The font was found but a glyph outline could not be read or extruded.
    msOutlineFailed = 6
  };

  class TAVREL3D_KERNEL_API PInterface : public PFiniteParametricSolid::PInterface {
  public:
    PInterface(PText &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PText &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PText *Owner() const override;
    // The shape's parameters, then the extrusion and the offset's x, y and z.
    void GetParameters(std::vector<PParameter *> &Parameters) const override;
    // The status's message, then a string too long for the script, then the shape's checks.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // The font file, unless none is given.
    void LoadFileDependencyReport(PFileDependencyReport &Report) override;

  private:
    PText &FOwner;
  };

  static constexpr std::size_t MaxTextLength = 255;

  explicit PText(const PObjectInterfaceInfo &Info);
  // Copies the parameters and the strings and builds its own meshes.
  PText(const PText &rhs);
  ~PText() noexcept(false) override;

  std::uint32_t Identifier() const override;
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The characters' vertices, extruded and offset; Box is left as it is without meshes.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  PVectorParameter &Offset() { return FOffset; }
  const PVectorParameter &Offset() const { return FOffset; }
  PLowerLimitedParameter &Extrude() { return FExtrude; }
  const PLowerLimitedParameter &Extrude() const { return FExtrude; }
  std::string Text() const { return FText; }
  // Keeps the first 255 characters; a new string rebuilds the meshes and stores the status.
  void SetText(const std::string &s);
  std::string Font() const { return FFont; }
  // A new name rebuilds the meshes and stores the status.
  void SetFont(const std::string &f);
  std::uint8_t ModelStatus() const;
  // Rebuilds the character meshes and the left bearing; returns the status without storing it.
  std::uint8_t CreateMesh() const;

  const std::vector<PCharMesh *> &CharMeshes() const;
  float LeftBearing() const;

private:
  void ClearMeshes() const;
  // Meshes and status are built when first asked for after a change, not at each change: an
  // import sets a text's font and string one after the other, and a scene may hold thousands of
  // texts that nothing draws before the import ends.
  void MarkMeshStale() { FMeshStale = true; }
  void RefreshMesh() const;
  // Builds the meshes when there are none, unless the font is known to be missing.
  void EnsureMeshes() const;

  mutable float FLeftBearing;
  PVectorParameter FOffset;
  PLowerLimitedParameter FExtrude;
  std::string FText;
  std::string FFont;
  mutable std::uint8_t FModelStatus;
  mutable bool FMeshStale;
  mutable std::vector<PCharMesh *> FCharMeshes;
  // Each character's mesh as drawn, made at its first drawing and let go with the meshes.
  mutable std::vector<std::shared_ptr<const PSharedTessellation>> FCharDrawings;
  // The last font lookup: the file part asked for, and what it found. A missing
  // font is not looked up again until the name changes.
  mutable std::string FLookedUpName;
  mutable std::string FFoundPath;
  mutable bool FLookupDone;
  PInterface FInterface;
};

} // namespace RVL
