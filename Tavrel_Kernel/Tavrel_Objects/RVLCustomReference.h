#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

#include <cstdint>
#include <map>
#include <set>

namespace RVL {

class Matrix4D;
class PCSGEvaluator;
class PScene;

// The base of the shapes that stand for another shape of the scene, their target: the reference
// and the reference array. The target is placed again under the reference's own transform,
// texture and flags: POV-Ray's object statement naming the target's declaration, the target's
// geometry in the views, the target's mesh in CSG evaluation. The reference is an observer of
// its target, so the target is declared before the reference, a reference can never close a
// cycle, and a deleted target leaves the reference without target.
class TAVREL3D_KERNEL_API PCustomReference : public PShape {
public:
  class TAVREL3D_KERNEL_API PInterface : public PShape::PInterface {
  public:
    explicit PInterface(const PObjectInterfaceInfo &AInfo);
    PInterface(const PInterface &rhs);
    ~PInterface() override;

    // "no reference target set" (an error) without target, then the shape's report with the
    // texture check, whatever CheckTexture says.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;
    // True for the target only.
    bool IsEvaluationParticipant(PObject *Object) const override;
    void InsertTo(int Index, PObject::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, PObject::PInterface &Parent) override;
    // After the base's step, a target cloned along with the reference becomes the clone.
    void UpdateReferences(const std::map<const PModel *, PModel *> &Map) override;
    bool UseOverrideColor() const override;
    void SetOverrideChildrenColor(bool rhs) override;
    bool OverrideChildrenColor() override;
    PModel *Target() const override;
    // The target's answer; false without target. A null Object fails the check "rhs != NULL".
    bool IsActorOf(const PObject *Object) const override;
    // What the target counts, once per copy the reference shows (TargetCopiesCounted), and what
    // the reference's own children count; the reference itself counts nothing.
    void CountSceneElements(unsigned int &Lights, unsigned int &Objects, int Frame) const override;

  protected:
    PCustomReference &OwnerReference() const;
  };

  // No target, override flag clear.
  PCustomReference();
  // The shape part, the same target (registered again) and the override flag.
  PCustomReference(const PCustomReference &rhs);
  // Lets go of the target.
  ~PCustomReference() noexcept(false) override;

  // The shape's fields, the target's name ("" without target), the override flag.
  void Save(PFiler &filer) const override;
  // The target is the model of that name read earlier from the file, when it is a custom shape.
  // Files before version 10080 hold the custom-shape fields, the transform chunk and the name.
  void Load(PFiler &filer) override;
  PInterface &Interface() override = 0;
  // A target that goes away leaves the reference without target.
  void DoRemoveSubject(PItem *Subject) override;
  // The target's box in its parent's coordinates (for a reference that shows several copies,
  // AddTargetCopies adds each to Box); Box untouched without target.
  void GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const override;
  // The reference's colour and transform, then the target in place (in the reference's colour
  // while the override flag is set); nothing without target.
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override;
  // What Draw does before the drawing of what it shows: the reference's colour and transform and
  // those of the references placing their targets once that follow it. Answers the model to
  // draw then, as Draw draws it (relative to itself, with a name counter of its own at -1), or
  // null when a link has no target; the caller restores the colour flag afterwards. A group
  // drawing a chain of references to groups draws the targets in a walk of its own with this.
  const PCustomShape *BeginDraw(const PRenderInfo &Info, const PObject *Relative, int &Name) const;
  // Moves the reference between scenes and their custom-reference indexes.
  void SetScene(PScene *Scene) override;
  // Its own texture or material, or a textured target.
  bool IsTexturized() const override;
  // The target's faces moved by the reference's transform. Faces must arrive empty (check
  // "Faces.Faces.empty()").
  void LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) override;
  // "object {", the target's declaration name, the shape's modifiers, "}"; nothing without
  // target.
  void DoExportPov(PPovStream &S) const override;

  virtual void SetOverrideChildrenColor(bool rhs) { FOverrideChildrenColor = rhs; }
  virtual bool OverrideChildrenColor() const { return FOverrideChildrenColor; }
  // Adds the target when the reference has a texture of its own and the target is textured
  // too: the scene then declares the target a second time without texture.
  virtual void PushTargetForUntexturizedDeclaration(std::set<const PModel *> &Targets) const;

  PCustomShape *Target() const { return FTarget; }
  // Registers the new target as a subject (PException "bad model subject - Dependency
  // violation" for one that would close a cycle, the old target staying), then lets go of the
  // old one. The same target again does nothing.
  void SetTarget(PCustomShape *rhs);

protected:
  // Whether the reference counts a textured target as its own texture (IsTexturized); a reference
  // array that says no answers with its own texture only.
  virtual bool TakesTargetTexture() const;
  // Whether the reference shows its target once, where the target stands: its box is the
  // target's, its drawing the target's under its own transform, its faces the target's moved by
  // its own transform. Along a chain of such references the walks of the box, the drawing and
  // the faces follow target after target in a loop, not a call per link; a reference that says
  // no (an array) draws and loads faces itself and places its target's box by AddTargetCopies.
  virtual bool PlacesTargetOnce() const;
  // For a reference that does not place its target once: adds to Box each copy of Base, the
  // target's box in the reference's coordinates, as the reference places it. Nothing here.
  virtual void AddTargetCopies(const PBoundingBox &Base, PBoundingBox &Box, int Frame) const;
  // How many times the scene information counts the target: 1 here.
  virtual unsigned int TargetCopiesCounted() const;
  // Moves every face of the tray in place by M (points by its 3 x 3 part and translation,
  // normals by the inverse transpose, negated when it mirrors), turns it over when exactly one
  // of mirroring and Inverted holds, and gives the faces that Placed owned this reference as
  // owner. The tray's lists are emptied; the faces stay with whoever held them.
  void PlaceTrayFaces(PCSGEvaluator &Tray, const Matrix4D &M, bool Inverted,
                      const PModel *Placed) const;

private:
  PCustomShape *FTarget;
  bool FOverrideChildrenColor;
};

} // namespace RVL
