#pragma once

#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <cmath>
#include <string>

namespace RVL {
namespace ParserTest {

// The matrix a kernel transform holds.
inline Matrix4D MatrixOf(const PTransform &Transform) {
  Matrix4D M(1.0);
  Transform.LoadMatrix(M, -1);
  return M;
}

inline Vector3D Mapped(const Matrix4D &M, const Vector3D &P) {
  const Vector4D R = M * Vector4D(P[0], P[1], P[2], 1.0);
  return Vector3D(R[0], R[1], R[2]);
}

// Two matrices are compared by the points they map: the kernel keeps its own Euler angles, so
// only the mapping is the same.
inline ::testing::AssertionResult SameMapping(const Matrix4D &Actual, const Matrix4D &Expected,
                                              double Tolerance = 1e-5) {
  const Vector3D Points[] = {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0),
                             Vector3D(0, 0, 1), Vector3D(1, -2, 3)};
  for (const Vector3D &P : Points) {
    const Vector3D A = Mapped(Actual, P), E = Mapped(Expected, P);
    for (int i = 0; i < 3; ++i)
      if (!(std::fabs(A[i] - E[i]) <= Tolerance * std::max(1.0, std::fabs(E[i]))))
        return ::testing::AssertionFailure()
               << "<" << P[0] << "," << P[1] << "," << P[2] << "> maps to <" << A[0] << "," << A[1]
               << "," << A[2] << ">, expected <" << E[0] << "," << E[1] << "," << E[2] << ">";
  }
  return ::testing::AssertionSuccess();
}

// Imports scripts into the fixture's scene and reaches what they built.
class ObjectFixture : public ParserFixture {
protected:
  // The import's one error, or "<none>".
  std::string ImportError(const std::string &Text) {
    Errors.clear();
    Import(Text);
    return Errors.empty() ? "<none>" : Errors.front().Text;
  }
  // The top-level model at Index as a T, or null.
  template <class T> T *Child(int Index) const {
    if (Index < 0 || Index >= Scene->ChildCount())
      return nullptr;
    return dynamic_cast<T *>(Scene->Children(Index));
  }
  // Starts a run over Text without importing it, so that a test can declare names first; then
  // RunScene reads the statements as an import does.
  void OpenRun(const std::string &Text) {
    Open(Text);
    Parser->Scene = Scene.get();
  }
  // Declares Model under Name as a declaration does: named, hidden, in the scene.
  template <class T> T *Declare(const std::string &Name, T *Model) {
    auto *Data = new PTemplateObjectSymbolData<T *>();
    Data->Target = Model;
    Data->SetName(Name);
    Data->SetVisibleInEditor(false);
    Data->SetVisibleInRender(false);
    try {
      Data->InsertToScene(*Parser);
    } catch (...) {
      delete Data;
      throw;
    }
    Parser->AddGlobalSymbol(Name);
    Parser->BindSymbolData(new PPovSymbolDataHolder(Data), Name);
    return Model;
  }
  void DeclareTransform(const std::string &Name, const Matrix4D &M) {
    auto *Data = new PTransformSymbolData();
    Data->Value = M;
    Parser->AddGlobalSymbol(Name);
    Parser->BindSymbolData(new PPovSymbolDataHolder(Data), Name);
  }
  template <class T> T *Made(std::uint32_t Id) {
    return dynamic_cast<T *>(PFactories::Factories().ModelFactories().Create(Id));
  }
  // The message of the parser exception (either kind) that the statements raise, or "<none>".
  std::string RunScene() {
    try {
      Parser->ParseScene();
    } catch (PParserException &E) {
      return E.Message;
    } catch (PParserNumericException &E) {
      return E.Message;
    }
    return "<none>";
  }
};

} // namespace ParserTest
} // namespace RVL
