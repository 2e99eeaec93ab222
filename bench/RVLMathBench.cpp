// Benchmarks of the math library's hot operations: matrix products, inversion, Euler angle
// extraction and the singular value decomposition.
#include "Tavrel_Math/Tavrel3DMath.h"

#include <benchmark/benchmark.h>

namespace RVL {
namespace {

// Rotates about Z, then Y, then X by fixed angles, so every benchmark that starts from this matrix
// gets the same input on each run.
Matrix3D SampleRotation() {
  Matrix3D m;
  m.PostMultiplyRotationZ(30);
  m.PostMultiplyRotationY(20);
  m.PostMultiplyRotationX(10);
  return m;
}

Matrix4D SampleTransform() {
  Matrix4D m;
  m.PostMultiplyTranslate(1, -2, 3);
  m.PostMultiplyRotationZ(30);
  m.PostMultiplyRotationY(20);
  m.PostMultiplyRotationX(10);
  m.PostMultiplyScale(2, 3, 4);
  return m;
}

void BM_Matrix3DProduct(benchmark::State &state) {
  Matrix3D a = SampleRotation();
  Matrix3D b(2, -1, 0.5, 3, 4, -2, -1, 0.25, 5);
  for (auto _ : state) {
    // Handing the operands over by mutable reference makes the compiler assume they may have
    // changed, so it can neither fold the product nor move it out of the loop.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    Matrix3D c = a * b;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_Matrix3DProduct);

void BM_Matrix4DProduct(benchmark::State &state) {
  Matrix4D a = SampleTransform();
  Matrix4D b = SampleTransform();
  // Up to here both operands are equal; the extra translation makes them differ.
  b.PreMultiplyTranslate(5, 6, 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    Matrix4D c = a * b;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_Matrix4DProduct);

void BM_Matrix4DTimesVector4D(benchmark::State &state) {
  Matrix4D m = SampleTransform();
  Vector4D v(1, 2, 3, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(v);
    Vector4D r = m * v;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Matrix4DTimesVector4D);

void BM_Matrix3DInvert(benchmark::State &state) {
  // The determinant is 41 + 13 + 2.375 = 56.375, well away from zero, so the matrix has an
  // inverse.
  const Matrix3D source(2, -1, 0.5, 3, 4, -2, -1, 0.25, 5);
  for (auto _ : state) {
    // Invert works in place, so each pass starts from a new copy; without it, passes would
    // alternate between the matrix and its inverse. The copy is part of the measured time.
    Matrix3D m = source;
    benchmark::DoNotOptimize(m);
    m.Invert();
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_Matrix3DInvert);

void BM_Matrix4DInvert(benchmark::State &state) {
  const Matrix4D source = SampleTransform();
  for (auto _ : state) {
    Matrix4D m = source;
    benchmark::DoNotOptimize(m);
    m.Invert();
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_Matrix4DInvert);

void BM_ExtractEulerAngles(benchmark::State &state) {
  const Matrix3D m = SampleRotation();
  // 370 lies 360 above the 10 that SampleRotation passes to its X rotation.
  Vector3D reference(370, 0, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(reference);
    Vector3D angles = ExtractEulerAngles(reference, m);
    benchmark::DoNotOptimize(angles);
  }
}
BENCHMARK(BM_ExtractEulerAngles);

// Scale and shear are added before the loop, so the input is no pure rotation. The outputs v, u
// and w are also declared outside it and reused, which keeps their construction out of the time.
void BM_SingularValueDecomposition(benchmark::State &state) {
  Matrix3D a = SampleRotation();
  a.PostMultiplyScale(2, 3, 4);
  a[0][1] += 0.5; // some shear
  Matrix3D v;
  Matrix3D u;
  Vector3D w;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    const int iterations = SingularValueDecomposition(a, v, u, w, 50);
    benchmark::DoNotOptimize(iterations);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_SingularValueDecomposition);

void BM_NormalizeScalingParameters(benchmark::State &state) {
  // The same rotation and scale as in the decomposition benchmark, but without the shear.
  Matrix3D a = SampleRotation();
  a.PostMultiplyScale(2, 3, 4);
  Matrix3D out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    NormalizeScalingParameters(a, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_NormalizeScalingParameters);

} // namespace
} // namespace RVL
