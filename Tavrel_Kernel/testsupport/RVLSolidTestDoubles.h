#pragma once

// One small solid of each of the four kinds, and a patch, for the tests of the solid bases, the
// patch and the scene's indexes.

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteImplicitSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInfiniteParametricSolid.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLPatch.h"

#include <string>

namespace RVL {
namespace TestDoubles {

// A solid of kind Base whose block is "<keyword> {", the common part of every shape and "}".
// Face is the interface class, built from (owner, info) and copied as (owner, other interface);
// Derived is the concrete class, which Clone copies.
template <class Base, class Face, class Derived> class TestSolid : public Base {
public:
  TestSolid(const std::string &AName, std::string AKeyword)
      : FKeyword(std::move(AKeyword)), FInterface(*this, ModelInfo()) {
    this->SetName(AName);
  }
  TestSolid(const TestSolid &rhs)
      : Base(rhs), FKeyword(rhs.FKeyword), FInterface(*this, rhs.FInterface) {}

  std::uint32_t Identifier() const override { return 0x30000000; }
  Face &Interface() override { return FInterface; }
  PModel *Clone() const override { return new Derived(static_cast<const Derived &>(*this)); }
  void DoExportPov(PPovStream &S) const override {
    S.Indent() << FKeyword << " {\n";
    ++S.IndentLevel;
    PShape::DoExportPov(S);
    --S.IndentLevel;
    S.Indent() << "}";
  }

private:
  std::string FKeyword;
  Face FInterface;
};

// The finite implicit interface keeps no owner; the blob's interface supplies it.
class TestBlobInterface : public PFiniteImplicitSolid::PInterface {
public:
  TestBlobInterface(PFiniteImplicitSolid &AOwner, const PObjectInterfaceInfo &AInfo)
      : PFiniteImplicitSolid::PInterface(AInfo), FOwner(AOwner) {}
  TestBlobInterface(PFiniteImplicitSolid &AOwner, const TestBlobInterface &rhs)
      : PFiniteImplicitSolid::PInterface(rhs), FOwner(AOwner) {}
  PFiniteImplicitSolid *Owner() const override { return &FOwner; }

private:
  PFiniteImplicitSolid &FOwner;
};

class TestBox
    : public TestSolid<PFiniteParametricSolid, PFiniteParametricSolid::PInterface, TestBox> {
public:
  explicit TestBox(const std::string &AName) : TestSolid(AName, "box") {}
};

class TestPlane
    : public TestSolid<PInfiniteParametricSolid, PInfiniteParametricSolid::PInterface, TestPlane> {
public:
  explicit TestPlane(const std::string &AName) : TestSolid(AName, "plane") {}
};

class TestQuadric
    : public TestSolid<PInfiniteImplicitSolid, PInfiniteImplicitSolid::PInterface, TestQuadric> {
public:
  explicit TestQuadric(const std::string &AName) : TestSolid(AName, "quadric") {}
};

// A field of x + 2y + 3z.
class TestBlob : public TestSolid<PFiniteImplicitSolid, TestBlobInterface, TestBlob> {
public:
  explicit TestBlob(const std::string &AName) : TestSolid(AName, "blob") {}
  float Eval(float x, float y, float z) override { return x + 2.0f * y + 3.0f * z; }
};

// A patch named as given, in no scene until SetScene.
class TestPatch : public PPatch {
public:
  explicit TestPatch(const std::string &AName) : FInterface(*this, ModelInfo()) { SetName(AName); }
  std::uint32_t Identifier() const override { return 0x30090000; }
  PPatch::PInterface &Interface() override { return FInterface; }
  PModel *Clone() const override { return nullptr; }

private:
  PPatch::PInterface FInterface;
};

} // namespace TestDoubles
} // namespace RVL
