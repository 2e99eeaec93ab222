#pragma once

#include "Tavrel_Parser/RVLPovTokens.h"

#include <algorithm>
#include <cmath>

namespace RVL {

class Vector3D;

// The value of every numeric expression of the scene language: a float, a 2D, 3D or 4D vector or
// a colour (red, green, blue, filter, transmit), held as five doubles and a dimension (0 = no
// value yet, 1 = float, 2 to 4 = vectors, 5 = colour).
//
// Components from the dimension up to 4 are zero after every operation: a float operand is
// broadcast into the components of the other operand only, so a 3D vector plus a float stays a
// 3D vector whose filter and transmit read 0 when it becomes a colour. Division broadcasts a float
// dividend like the other operators (1/<2,4> is <0.5,0.25>).
//
// Numeric failures raise PParserNumericException: "float overflow", "float expected", "float
// division by zero", "dot operator bad operand", "vector expected but color found".
class PPovVector {
public:
  PPovVector() : FComponents{0, 0, 0, 0, 0}, FDimension(0), FFromIdentifier(false) {}
  // A float; "float overflow" when the value is infinite. This and the other members that every
  // operand of an expression passes through are defined here, where the parser's calls inline
  // them.
  PPovVector(double value) : FComponents{value, 0, 0, 0, 0}, FDimension(1), FFromIdentifier(false) {
    if (std::isinf(value))
      RaiseOverflow();
  }
  // A unit vector, by the keyword that names it: x, u, y, v, z or t.
  explicit PPovVector(Pov_Token unitVector);
  PPovVector(const PPovVector &) = default;
  // Copies the components and the flag; the dimension becomes the larger of the two, so that a
  // value whose dimension was preset keeps it.
  PPovVector &operator=(const PPovVector &source) {
    std::copy(source.FComponents, source.FComponents + 5, FComponents);
    FDimension = std::max(FDimension, source.FDimension);
    FFromIdentifier = source.FFromIdentifier;
    return *this;
  }
  // A float; the other components become 0. "float overflow" when the value is infinite.
  PPovVector &operator=(double value);

  int Dimension() const { return FDimension; }
  // Clamped to 0..5; components from the new dimension up are cleared.
  void SetDimension(int n);
  bool FromIdentifier() const { return FFromIdentifier; }
  void SetFromIdentifier(bool rhs) { FFromIdentifier = rhs; }
  double operator[](int i) const;
  // Sets component i and raises the dimension to i + 1 if it was smaller; the flag is unchanged.
  void SetComponent(int i, double value);

  double ToFloat() const {
    if (FDimension != 1)
      RaiseFloatExpected();
    if (std::isinf(FComponents[0]))
      RaiseOverflow();
    return FComponents[0];
  }
  bool ToBool() const;
  // Rounded half away from zero; "float overflow" for NaN and outside the 32-bit integers.
  int ToInt() const;
  // The component the dot operator selects with Token (x, u, red, ..., gray).
  double Component(int token) const;

  PPovVector &operator+=(const PPovVector &rhs);
  PPovVector &operator-=(const PPovVector &rhs);
  PPovVector &operator*=(const PPovVector &rhs);
  PPovVector &operator/=(const PPovVector &rhs);
  PPovVector operator-() const;
  PPovVector operator!() const;
  PPovVector operator==(const PPovVector &rhs) const;
  PPovVector operator!=(const PPovVector &rhs) const;
  PPovVector operator<(const PPovVector &rhs) const;
  PPovVector operator<=(const PPovVector &rhs) const;
  PPovVector operator>(const PPovVector &rhs) const;
  PPovVector operator>=(const PPovVector &rhs) const;
  PPovVector operator&&(const PPovVector &rhs) const;
  PPovVector operator||(const PPovVector &rhs) const;

  // sqrt of the squares of components 0 to 2, whatever the dimension.
  double Length() const;
  void Normalize();
  // Rotates components 0..2 by Angle degrees about the normalised axis.
  void AxisRotate(double angle, double ax, double ay, double az);
  static PPovVector Cross(const PPovVector &a, const PPovVector &b);

private:
  [[noreturn]] static void RaiseOverflow();
  [[noreturn]] static void RaiseFloatExpected();
  template <class F> PPovVector &Combine(const PPovVector &rhs, F Op);
  template <class F> PPovVector Compare(const PPovVector &rhs, F Relation) const;
  void ClearUnused();

  double FComponents[5];
  int FDimension;
  bool FFromIdentifier;
};

// The vertex key of the mesh builders: equal within a distance of Tolerance.
class PMeshVector {
public:
  static constexpr double Tolerance = 0.0001;
  PMeshVector() : x(0), y(0), z(0) {}
  explicit PMeshVector(const Vector3D &v);
  bool operator<(const PMeshVector &other) const;
  double x, y, z;
};

} // namespace RVL
