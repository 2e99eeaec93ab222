#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRevolutionSolid.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace RVL {

// POV-Ray's surface of revolution: a profile ordered by height whose stretches are cubics of the
// squared radius over the height, turned about the y axis, closed with flat caps unless open.
// The surface runs from the second point to the last but one; the outer two set the slopes.
class TAVREL3D_KERNEL_API PSor : public PRevolutionSolid {
public:
  class TAVREL3D_KERNEL_API PInterface : public PRevolutionSolid::PInterface {
  public:
    PInterface(PSor &AOwner, const PObjectInterfaceInfo &AInfo);
    PInterface(PSor &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PSor *Owner() const override;
    // An error when the heights do not rise as the renderer requires (possible only through
    // loaded data), then the shape's own checks.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  private:
    PSor &FOwner;
  };

  // The lathe's ten points on a quarter arc, closed.
  explicit PSor(const PObjectInterfaceInfo &Info);
  PSor(const PSor &rhs);
  ~PSor() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The profile block, then the open flag. Loaded heights are stored as read.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  PModel *Clone() const override;
  // The body's quadrangles, then, unless open, the bottom and the top cap as triangle fans.
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  void DoExportPov(PPovStream &S) const override;

  bool Open() const { return FOpen; }
  void SetOpen(bool rhs) { FOpen = rhs; }
  int MinPointCount() const override { return 4; }

  // Each stores a point whose height keeps 0.001 from its new neighbours (one correction at
  // most) and whose x is not negative, then drops the mesh.
  void DoSetPoint(int index, const PXYPoint &p) override;
  void DoInsertPoint(int index, const PXYPoint &p) override;
  void DoAddPoint(const PXYPoint &p) override;
  // Fails the check "false" at 4 points.
  void DoRemovePoint(int index) override;
  void InvalidateMesh() const override;

  // Whether the heights rise as the renderer requires: each inner point above the one before
  // it, the first and the last point anywhere but at the height of the point two steps away.
  bool HeightsRise() const;

  // Rebuilds both caches; checks "c > 3". Height differences of 0 give a slope of 0 instead of
  // dividing by them.
  void BuildMesh() const;
  const std::vector<Vector3D> &MeshPoints() const;
  const std::vector<Vector3D> &MeshNormals() const;
  int RingCount() const { return (Count() - 3) * (Divisions() + 1) + 1; }

private:
  void EnsureMesh() const;
  // The height rule for a point that lands at index between the heights of Prev and Next
  // (either may be missing). With Always the height is rounded to single precision even when it
  // needs no correction.
  PXYPoint KeepHeightsApart(const PXYPoint &p, const PXYPoint *Prev, const PXYPoint *Next,
                            bool Always) const;

  bool FOpen;
  // Set while a file is read, so that loaded heights are stored as read.
  bool FLoading;
  mutable std::vector<Vector3D> FPoints;
  mutable std::vector<Vector3D> FNormals;
  // The mesh as drawn, made at its first drawing and let go with the mesh.
  mutable std::shared_ptr<const PSideAndCaps> FDrawing;
  PInterface FInterface;
};

} // namespace RVL
