#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Math/RVLVector3D.h"

#include <vector>

namespace RVL {

class Matrix4D;

// An axis-aligned box in double precision that knows whether it holds a point yet. Models report
// the box of their geometry in it, groups start empty and add the transformed boxes of their
// members, the views frame the selection with it and the blob polygonizer bounds its grid by it.
// A plain value: not persistent and never written as script.
//
// Inside, Intersects, Transform, Extents and Center use the corners whatever the flag says.
class TAVREL3D_KERNEL_API PBoundingBox {
public:
  // Both corners at the origin, empty.
  PBoundingBox();
  PBoundingBox(const PBoundingBox &rhs);
  virtual ~PBoundingBox();
  PBoundingBox &operator=(const PBoundingBox &rhs);

  const Vector3D &Min() const { return FMin; }
  const Vector3D &Max() const { return FMax; }
  Vector3D Extents() const;
  Vector3D Center() const;

  bool Initialized() const { return FInitialized != 0.0f; }
  // Marks the box empty or valid; the corners stay as they are.
  void SetInitialized(bool Value);
  // The box spanned by two points given in any order; the box becomes valid.
  void SetBounds(const Vector3D &A, const Vector3D &B);

  // Component-wise minimum and maximum of two vectors; the box is not looked at.
  Vector3D Min(const Vector3D &A, const Vector3D &B) const;
  Vector3D Max(const Vector3D &A, const Vector3D &B) const;

  // Grows the box to hold the point; an empty box becomes that single point.
  PBoundingBox &operator+=(const Vector3D &Point);
  // Grows the corners by each point without looking at or setting the flag, so on an empty box
  // the corners still count (a new box keeps the origin and stays flagged empty).
  PBoundingBox &operator+=(const std::vector<Vector3D> &Points);
  // Union; an empty operand counts for nothing.
  PBoundingBox &operator+=(const PBoundingBox &rhs);
  // Intersection, taking rhs's flag; boxes that do not overlap, or only touch, collapse to the
  // single centre point of the crossed corners.
  PBoundingBox &operator*=(const PBoundingBox &rhs);

  // Faces included.
  bool Inside(const Vector3D &Point) const;
  // Overlapping or touching.
  bool Intersects(const PBoundingBox &rhs) const;

  // Replaces the box by the axis-aligned box of its eight corners transformed by M (a
  // projective matrix divides by w); the flag stays.
  void Transform(const Matrix4D &M);

  // Draws the six faces as quadrilaterals, each counter-clockwise seen from outside, in the
  // colour and state the caller set; nothing for an empty box.
  void Draw() const;

private:
  Vector3D FMin;
  Vector3D FMax;
  // 0.0 empty, 1.0 valid; tested as unequal to 0.0.
  float FInitialized;
};

} // namespace RVL
