/*
 * Repeats a target shape along a step and places it alike in the views, the box, the preview mesh
 * and the script. SetUpWave fixes the wave constants and the first multipliers; PlaceCopy must
 * then run for k = 0, 1, 2 and so on, since each call advances the multipliers for the next. Its
 * results go to the shared FWorkingTransform and the caller's orbit array, to be used before the
 * next call overwrites them. DoExportPov writes the same arithmetic as script, so a change to one
 * must be matched in the other.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLReferenceArray.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLTriangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

// The lower bound also keeps the divisions by the copy count in SetUpWave and DoExportPov away
// from zero.
constexpr int MinCopies = 1;
constexpr int MaxCopies = 1000;
// Below this frequency the wave is off.
constexpr double NoFrequency = 0.0001;
constexpr double TwoPi = 2.0 * M_PI;

// The three parameters of a triple, by axis.
template <class Triple> auto *Axis(Triple &T, int i) {
  return i == 0 ? T.X() : i == 1 ? T.Y() : T.Z();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PReferenceArray::PInterface

PReferenceArray::PInterface::PInterface(PReferenceArray &AOwner, const PObjectInterfaceInfo &AInfo)
    : PCustomReference::PInterface(AInfo), FOwner(AOwner) {}

PReferenceArray::PInterface::PInterface(PReferenceArray &AOwner, const PInterface &rhs)
    : PCustomReference::PInterface(rhs), FOwner(AOwner) {}

PReferenceArray::PInterface::~PInterface() = default;

PReferenceArray *PReferenceArray::PInterface::Owner() const { return &FOwner; }

// The components are not listed in Component order, so a position in this list is no index into
// FGlobal or FIgnoreWave.
void PReferenceArray::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  Parameters.push_back(&FOwner.FPhase);
  Parameters.push_back(&FOwner.FFrequency);
  PSolidTransform &Step = FOwner.FElementsTransform;
  for (int i = 0; i < 3; ++i)
    Parameters.push_back(Axis(Step.RotateAxis(), i));
  for (int i = 0; i < 3; ++i)
    Parameters.push_back(Axis(Step.Scaling(), i));
  for (int i = 0; i < 3; ++i)
    Parameters.push_back(Axis(Step.Rotation(), i));
  for (int i = 0; i < 3; ++i)
    Parameters.push_back(Axis(Step.Translation(), i));
  for (int i = 0; i < 3; ++i)
    Parameters.push_back(Axis(FOwner.FElementsOrbit.Orbit(), i));
  PShape::PInterface::GetParameters(Parameters);
}

// ---------------------------------------------------------------------------------------------
// PReferenceArray

PReferenceArray::PReferenceArray(const PObjectInterfaceInfo &Info)
    : FElementsTransform("Components.", Kind::pkGeometric), FWorkingTransform("", Kind::pkColor),
      FElementsOrbit("Components.", Kind::pkGeometric), FPhase("phase", 0.0, Kind::pkShape),
      FFrequency("frequency", 0.0, Kind::pkShape), FCopies(5), FInterface(*this, Info) {
  // The bool arrays start without defined values, so both are filled here. With the step of 1
  // along X the five copies stand at x = 0, 1, 2, 3 and 4.
  std::fill(std::begin(FGlobal), std::end(FGlobal), false);
  std::fill(std::begin(FIgnoreWave), std::end(FIgnoreWave), true);
  FElementsTransform.Translation().X()->SetValue(1.0, -1);
}

// The working transform is scratch space that PlaceCopy rewrites in full, so nothing in rhs's is
// worth taking over.
PReferenceArray::PReferenceArray(const PReferenceArray &rhs)
    : PCustomReference(rhs), FElementsTransform(rhs.FElementsTransform),
      FWorkingTransform("", Kind::pkColor), FElementsOrbit(rhs.FElementsOrbit), FPhase(rhs.FPhase),
      FFrequency(rhs.FFrequency), FCopies(rhs.FCopies), FInterface(*this, rhs.FInterface) {
  std::copy(std::begin(rhs.FGlobal), std::end(rhs.FGlobal), std::begin(FGlobal));
  std::copy(std::begin(rhs.FIgnoreWave), std::end(rhs.FIgnoreWave), std::begin(FIgnoreWave));
}

PReferenceArray::~PReferenceArray() noexcept(false) = default;

std::uint32_t PReferenceArray::Identifier() const { return idReferenceArray; }

PModel *PReferenceArray::Clone() const { return new PReferenceArray(*this); }

void PReferenceArray::SetCopies(int rhs) {
  FCopies = std::max(MinCopies, std::min(rhs, MaxCopies));
}

// Load stores the count unchecked, so the placing code asks here instead of reading FCopies: a
// stored 0 places 1 copy, a stored 5000 places 1000.
int PReferenceArray::PlacedCopies() const {
  return std::max(MinCopies, std::min(FCopies, MaxCopies));
}

bool PReferenceArray::IsTexturized() const { return PShape::IsTexturized(); }

bool PReferenceArray::TakesTargetTexture() const { return false; }

bool PReferenceArray::PlacesTargetOnce() const { return false; }

unsigned int PReferenceArray::TargetCopiesCounted() const {
  // Negative counts are raised to 0 before the cast, which would turn them into huge unsigned
  // numbers.
  return static_cast<unsigned int>(std::max(FCopies, 0));
}

void PReferenceArray::PushTargetForUntexturizedDeclaration(std::set<const PModel *> &) const {}

// Load reads in exactly this order, with the flags by Component value, so reordering the
// statements or the enum changes what existing files mean.
void PReferenceArray::Save(PFiler &filer) const {
  PCustomReference::Save(filer);
  filer << FElementsTransform;
  filer << FElementsOrbit;
  filer << FCopies;
  filer << FPhase;
  filer << FFrequency;
  for (bool Flag : FGlobal)
    filer << Flag;
  for (bool Flag : FIgnoreWave)
    filer << Flag;
}

void PReferenceArray::Load(PFiler &filer) {
  PCustomReference::Load(filer);
  filer >> FElementsTransform;
  filer >> FElementsOrbit;
  filer >> FCopies;
  filer >> FPhase;
  filer >> FFrequency;
  for (bool &Flag : FGlobal)
    filer >> Flag;
  for (bool &Flag : FIgnoreWave)
    filer >> Flag;
}

PReferenceArray::PWave PReferenceArray::SetUpWave(int Frame) const {
  PWave Wave;
  const double Frequency = FFrequency.Value(Frame);
  // With the wave off, A and B stay 0 and the factor is cos(0) = 1 for each copy, whatever the
  // phase. A negative frequency still counts as a wave.
  if (std::fabs(Frequency) > NoFrequency) {
    // The turns are spread over all the copies: frequency 1 with 4 copies gives A = pi / 2, so at
    // phase 0 the factors are 1, 0, -1 and 0.
    Wave.A = static_cast<float>(Frequency * TwoPi / PlacedCopies());
    // The phase is a fraction of a turn here as in the script, so that the views, the box and
    // the preview mesh show what the renderer draws.
    Wave.B = static_cast<float>(FPhase.Value(Frame) * TwoPi);
  }
  // A repeated step starts at multiplier 0, so it does not move copy 0; a global one has 1 from
  // the first copy on and keeps it.
  for (int c = 0; c < ComponentCount; ++c)
    Wave.Multipliers[c] = FGlobal[c] ? 1.0f : 0.0f;
  return Wave;
}

// K feeds only the cosine; the multipliers match K only if the calls have run from 0 without a gap
// or repeat. Although const, this writes the mutable FWorkingTransform, so placements of one array
// must not overlap.
void PReferenceArray::PlaceCopy(int K, int Frame, PWave &Wave, float (&Orbit)[3]) const {
  const float W = static_cast<float>(std::cos(K * Wave.A + Wave.B));
  const auto Factor = [&](int c) -> double { return FIgnoreWave[c] ? 1.0 : W; };
  const auto Linear = [&](const PFloatParameter *Step, int c) {
    return Step->Value(Frame) * Wave.Multipliers[c] * Factor(c);
  };
  for (int i = 0; i < 3; ++i)
    Axis(FWorkingTransform.Translation(), i)
        ->SetValue(Linear(Axis(FElementsTransform.Translation(), i), cTranslateX + i), -1);
  for (int i = 0; i < 3; ++i)
    Axis(FWorkingTransform.Rotation(), i)
        ->SetValue(Linear(Axis(FElementsTransform.Rotation(), i), cRotateX + i), -1);
  // Scaling repeats by multiplication, hence the power: a step of 0.5 at multiplier 3 gives 0.125,
  // and multiplier 0 gives 1. The wave factor multiplies that result, so a negative factor mirrors
  // the axis.
  for (int i = 0; i < 3; ++i) {
    const double Step = Axis(FElementsTransform.Scaling(), i)->Value(Frame);
    Axis(FWorkingTransform.Scaling(), i)
        ->SetValue(std::pow(Step, static_cast<double>(Wave.Multipliers[cScaleX + i])) *
                       Factor(cScaleX + i),
                   -1);
  }
  for (int i = 0; i < 3; ++i)
    Axis(FWorkingTransform.RotateAxis(), i)
        ->SetValue(Linear(Axis(FElementsTransform.RotateAxis(), i), cRotateScaleAxisX + i), -1);
  for (int i = 0; i < 3; ++i)
    Orbit[i] = static_cast<float>(Linear(Axis(FElementsOrbit.Orbit(), i), cOrbitX + i));
  for (int c = 0; c < ComponentCount; ++c)
    if (!FGlobal[c])
      Wave.Multipliers[c] += 1.0f;
}

// Replays copies 0 to K to bring the multipliers up to K, so the work grows with K, which must not
// be negative.
Matrix4D PReferenceArray::CopyMatrix(int K, int Frame) const {
  PWave Wave = SetUpWave(Frame);
  float Orbit[3] = {0.0f, 0.0f, 0.0f};
  for (int k = 0; k <= K; ++k)
    PlaceCopy(k, Frame, Wave, Orbit);
  Matrix4D M(1.0);
  // Each post-multiplied factor acts on a point before those already in M: the working transform
  // first, then the orbit about X, Y and Z, as in the script.
  M.PostMultiplyRotationZ(Orbit[2]);
  M.PostMultiplyRotationY(Orbit[1]);
  M.PostMultiplyRotationX(Orbit[0]);
  FWorkingTransform.LoadMatrix(M, Frame);
  return M;
}

void PReferenceArray::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PCustomShape *TargetShape = Target();
  if (TargetShape == nullptr)
    return;
  PModel::Draw(Info, Relative, Name);
  int TargetName = -1;
  const bool InModelColor = Info.DrawInModelColor();
  // The change is meant for the copies only, so the saved setting is put back on both the normal
  // and the throwing path.
  if (OverrideChildrenColor())
    Info.SetDrawInModelColor(false);
  PWave Wave = SetUpWave(Info.Frame);
  const PPolygonWinding Winding = Info.Winding();
  float Orbit[3] = {0.0f, 0.0f, 0.0f};
  try {
    for (int k = 0; k < PlacedCopies(); ++k) {
      PlaceCopy(k, Info.Frame, Wave, Orbit);
      Info.PushMatrix();
      glRotatef(Orbit[2], 0.0f, 0.0f, 1.0f);
      glRotatef(Orbit[1], 0.0f, 1.0f, 0.0f);
      glRotatef(Orbit[0], 1.0f, 0.0f, 0.0f);
      bool Mirror = false;
      FWorkingTransform.LoadTransform(Mirror, -1);
      if (Mirror)
        Info.InvertWinding();
      TargetShape->Draw(Info, TargetShape, TargetName);
      Info.PopMatrix();
      // Compared with the winding saved before the loop rather than with Mirror, so a target that
      // leaves the winding changed is corrected too.
      if (Info.Winding() != Winding)
        Info.InvertWinding();
    }
  } catch (...) {
    Info.SetDrawInModelColor(InModelColor);
    throw;
  }
  Info.SetDrawInModelColor(InModelColor);
}

void PReferenceArray::AddTargetCopies(const PBoundingBox &Base, PBoundingBox &Box,
                                      int Frame) const {
  if (!Base.Initialized())
    return;
  PWave Wave = SetUpWave(Frame);
  float Orbit[3] = {0.0f, 0.0f, 0.0f};
  for (int k = 0; k < PlacedCopies(); ++k) {
    PlaceCopy(k, Frame, Wave, Orbit);
    // The array's own transform is left out, so the boxes are gathered in local coordinates;
    // LoadFaces starts from that transform instead.
    Matrix4D M(1.0);
    M.PostMultiplyRotationZ(Orbit[2]);
    M.PostMultiplyRotationY(Orbit[1]);
    M.PostMultiplyRotationX(Orbit[0]);
    FWorkingTransform.LoadMatrix(M, Frame);
    PBoundingBox Copy(Base);
    Copy.Transform(M);
    Box += Copy;
  }
}

void PReferenceArray::LoadFaces(PFaces &Faces, PProgressReporter &Reporter, int Frame) {
  PCustomShape *TargetShape = Target();
  if (TargetShape == nullptr)
    return;
  // Whatever the list holds after the target has loaded is taken as the target's faces, so earlier
  // entries would be repeated too.
  RVL_CHECK_AT(Faces.Faces.empty(), "Faces.Faces.empty()", 908);
  TargetShape->LoadFaces(Faces, Reporter, Frame);
  if (Faces.Faces.empty())
    return;
  const std::vector<PFace *> Own(Faces.Faces.begin(), Faces.Faces.end());
  PWave Wave = SetUpWave(Frame);
  float Orbit[3] = {0.0f, 0.0f, 0.0f};
  PCSGEvaluator Tray;
  const int Copies = PlacedCopies();
  for (int k = 0; k < Copies; ++k) {
    try {
      // The originals serve the last copy, because clones have to be taken while they are still
      // unplaced: 5 copies need 4 sets of clones and then the originals.
      if (k < Copies - 1) {
        for (PFace *Face : Own) {
          PFace *Copy = Face->Clone();
          Faces.Faces.push_back(Copy);
          Copy->AddTo(Tray);
        }
      } else {
        for (PFace *Face : Own)
          Face->AddTo(Tray);
      }
    } catch (...) {
      // Faces still lists these faces, so the tray lets go of them before unwinding destroys it.
      Tray.TriangularFaces.clear();
      Tray.QuadrangularFaces.clear();
      throw;
    }
    PlaceCopy(k, Frame, Wave, Orbit);
    Matrix4D M(1.0);
    Transform().LoadMatrix(M, Frame);
    M.PostMultiplyRotationZ(Orbit[2]);
    M.PostMultiplyRotationY(Orbit[1]);
    M.PostMultiplyRotationX(Orbit[0]);
    FWorkingTransform.LoadMatrix(M, Frame);
    PlaceTrayFaces(Tray, M, Inverse(), TargetShape);
  }
  // Toggled rather than set, so inverting an already complemented target gives an uncomplemented
  // result.
  if (Inverse())
    Faces.Complemented = !Faces.Complemented;
}

// Writes a component as a product: 2 with both flags clear becomes 2*Count*Factor, while a global
// component that ignores the wave is a bare 2.
void PReferenceArray::WriteTerm(PPovStream &S, double Value, Component C, const std::string &Count,
                                const std::string &Factor) const {
  S << static_cast<float>(Value);
  if (!FGlobal[C])
    S << "*" << Count;
  if (!FIgnoreWave[C])
    S << "*" << Factor;
}

void PReferenceArray::DoExportPov(PPovStream &S) const {
  PCustomShape *TargetShape = Target();
  if (TargetShape == nullptr)
    return;
  const int Frame = S.Frame;
  S.Indent() << kwUnion << " "
             << "{";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
  const int Copies = PlacedCopies();
  float A = 0.0f, B = 0.0f;
  const double Frequency = FFrequency.Value(Frame);
  if (std::fabs(Frequency) > NoFrequency) {
    A = static_cast<float>(Frequency * TwoPi / Copies);
    B = static_cast<float>(FPhase.Value(Frame) * TwoPi);
  }
  const unsigned int Previous = S.Precision(6);
  std::string Count = "Count", Factor = "Factor";
  // Names from the scene's identifiers list keep the loop's #declare lines from overwriting an
  // identifier the scene uses; without a scene the plain words serve.
  if (PScene *Owner = Scene()) {
    Count = Owner->IdentifiersList().MakeUniqueValidIdentifier(Count, false);
    Factor = Owner->IdentifiersList().MakeUniqueValidIdentifier(Factor, false);
  }
  S.Indent() << "#" << kwDeclare << " " << Count << " = 0;"
             << "\n";
  S.Indent() << "#" << kwWhile << "("
             << " " << Count << " < " << Copies << " "
             << ")"
             << "\n";
  ++S.IndentLevel;
  S.Indent() << "#" << kwDeclare << " " << Factor << " = cos(" << B << "+" << Count << "*" << A
             << ")"
             << ";"
             << "\n";
  S.Indent() << kwObject << "{"
             << " " << TargetShape->Name() << "\n";
  ++S.IndentLevel;

  const PSolidTransform &Step = FElementsTransform;
  const auto Value = [Frame](const PFloatParameter *P) { return P->Value(Frame); };
  // Keeps a zero angle from being written as negative zero.
  const auto Negated = [&](const PFloatParameter *P) {
    const double V = Value(P);
    return V == 0.0 ? 0.0 : -V;
  };
  const auto Term = [&](double V, Component C) { WriteTerm(S, V, C, Count, Factor); };
  // These three lines undo the rotate-axis turn so that scaling acts along the turned axes; the
  // rotate after the scale turns them back. One rotate statement turns about X, then Y, then Z, so
  // its inverse needs the negated angles in the order Z, Y, X, on separate lines.
  S.Indent() << kwRotate << " <0.0,0.0,";
  Term(Negated(Step.RotateAxis().Z()), cRotateScaleAxisZ);
  S << ">"
    << "\n";
  S.Indent() << kwRotate << "<0.0,";
  Term(Negated(Step.RotateAxis().Y()), cRotateScaleAxisY);
  S << ",0.0>"
    << "\n";
  S.Indent() << kwRotate << " "
             << "<";
  Term(Negated(Step.RotateAxis().X()), cRotateScaleAxisX);
  S << ",0.0,0.0>"
    << "\n";
  S.Indent() << kwScale << " "
             << "<";
  for (int i = 0; i < 3; ++i) {
    const auto C = static_cast<Component>(cScaleX + i);
    if (i > 0)
      S << ",";
    const double V = Value(Axis(Step.Scaling(), i));
    // A global component would have exponent 1, so its value is written bare; otherwise Count
    // takes the place of the multiplier that PlaceCopy raises.
    if (FGlobal[C])
      S << static_cast<float>(V);
    else
      S << kwPow << "(" << static_cast<float>(V) << "," << Count << ")";
    if (!FIgnoreWave[C])
      S << "*" << Factor;
  }
  S << ">"
    << "\n";
  const auto TripleLine = [&](Key_Word Keyword, const auto &Triple, Component First) {
    S.Indent() << Keyword << " "
               << "<";
    for (int i = 0; i < 3; ++i) {
      if (i > 0)
        S << ",";
      Term(Value(Axis(Triple, i)), static_cast<Component>(First + i));
    }
    S << ">"
      << "\n";
  };
  TripleLine(kwRotate, Step.RotateAxis(), cRotateScaleAxisX);
  TripleLine(kwRotate, Step.Rotation(), cRotateX);
  TripleLine(kwTranslate, Step.Translation(), cTranslateX);
  TripleLine(kwRotate, FElementsOrbit.Orbit(), cOrbitX);

  --S.IndentLevel;
  S.Indent() << "}"
             << "\n";
  S.Indent() << "#" << kwDeclare << " " << Count << " = " << Count << " + 1;"
             << "\n";
  --S.IndentLevel;
  S.Indent() << "#" << kwEnd << "\n";
  S.Precision(Previous);
  // Called after the loop but inside the union's braces, so the array's own modifiers act on all
  // the copies together.
  PShape::DoExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
  S << "\n";
}

} // namespace RVL
