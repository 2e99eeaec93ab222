/*
 * Holds a POV-Ray fog as a scene model and writes it out as a fog block. The interface hands out
 * pointers to the same parameter members that Save, Load and DoExportPov use, so an edit made
 * through it reaches both the file and the export. Save and Load share one fixed field order.
 * ExportPov offers the full block from DoExportPov and a reference by name, and animatable values
 * are taken at the stream's frame.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModelExportForms.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

void AppendTriple(std::vector<PParameter *> &Parameters, PTransform::PCustomParameters &Triple) {
  Parameters.push_back(Triple.X());
  Parameters.push_back(Triple.Y());
  Parameters.push_back(Triple.Z());
}

void AppendVector(std::vector<PParameter *> &Parameters, PVectorParameter &Vector) {
  Parameters.push_back(&Vector.X());
  Parameters.push_back(&Vector.Y());
  Parameters.push_back(&Vector.Z());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PFog::PInterface

PFog::PInterface::PInterface(PFog &AOwner, const PObjectInterfaceInfo &AInfo)
    : PModel::PInterface(AInfo), FOwner(AOwner) {}

PFog::PInterface::PInterface(PFog &AOwner, const PInterface &rhs)
    : PModel::PInterface(rhs), FOwner(AOwner) {}

PFog::PInterface::~PInterface() {}

PFog *PFog::PInterface::Owner() const { return &FOwner; }

// Appends without clearing the list: 12 transform values, 6 floats, 6 vector components and 5
// colour components, 29 in all, then whatever PModel adds. The pointers lead into the fog itself,
// so they are valid only as long as it lives.
void PFog::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PSolidTransform &Transform = FOwner.FTransform;
  AppendTriple(Parameters, Transform.RotateAxis());
  AppendTriple(Parameters, Transform.Scaling());
  AppendTriple(Parameters, Transform.Rotation());
  AppendTriple(Parameters, Transform.Translation());
  Parameters.push_back(&FOwner.FDistance);
  Parameters.push_back(&FOwner.FTurbDepth);
  Parameters.push_back(&FOwner.FFogOffset);
  Parameters.push_back(&FOwner.FFogAlt);
  Parameters.push_back(&FOwner.FOmega);
  Parameters.push_back(&FOwner.FLambda);
  AppendVector(Parameters, FOwner.FTurbulence);
  AppendVector(Parameters, FOwner.FUp);
  PColorParameter &Color = FOwner.FColor;
  Parameters.push_back(&Color.Red());
  Parameters.push_back(&Color.Green());
  Parameters.push_back(&Color.Blue());
  Parameters.push_back(&Color.Filter());
  Parameters.push_back(&Color.Transmit());
  PModel::PInterface::GetParameters(Parameters);
}

void PFog::PInterface::InsertTo(int Index, PObject::PInterface &Parent) {
  Parent.InsertFog(Index, FOwner);
}

InsertResult PFog::PInterface::CanInsertTo(int Index, PObject::PInterface &Parent) {
  return Parent.CanInsertFog(Index, FOwner);
}

// Goes through the virtual Transform(), while parameters, saving, matrices and export use
// FTransform directly.
PTransform *PFog::PInterface::Transform() { return &FOwner.Transform(); }

// ---------------------------------------------------------------------------------------------
// PFog

PFog::PFog(const PObjectInterfaceInfo &Info)
    : FTransform("", Kind::pkGeometric), FFogType(ftConstant), FOctaves(6),
      FTurbulence("turbulence", 0.0, 0.0, 0.0, Kind::pkRenderControl),
      FUp("up", 0.0, 1.0, 0.0, Kind::pkShape), FColor("color", 1.0f, 1.0f, 1.0f, 0.0f, 0.0f),
      FDistance("distance", 10.0, Kind::pkShape),
      FTurbDepth("turb_depth", 0.5, Kind::pkRenderControl),
      FFogOffset("fog_offset", 0.0, Kind::pkShape), FFogAlt("fog_alt", 0.0, Kind::pkShape),
      FOmega("omega", 0.5, Kind::pkRenderControl), FLambda("lambda", 2.0, Kind::pkRenderControl),
      FInterface(*this, Info) {}

// FInterface is built on *this and takes only the rest from rhs, so that the copy's interface
// edits the copy and not the original.
PFog::PFog(const PFog &rhs)
    : PModel(rhs), FTransform(rhs.FTransform), FFogType(rhs.FFogType), FOctaves(rhs.FOctaves),
      FTurbulence(rhs.FTurbulence), FUp(rhs.FUp), FColor(rhs.FColor), FDistance(rhs.FDistance),
      FTurbDepth(rhs.FTurbDepth), FFogOffset(rhs.FFogOffset), FFogAlt(rhs.FFogAlt),
      FOmega(rhs.FOmega), FLambda(rhs.FLambda), FInterface(*this, rhs.FInterface) {}

PFog::~PFog() noexcept(false) {}

std::uint32_t PFog::Identifier() const { return idFog; }

PModel *PFog::Clone() const { return new PFog(*this); }

void PFog::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene,
                         [](PScene &Scene) -> PModelCollection<PFog> & { return Scene.Fogs(); });
}

void PFog::SetFogType(Fog_Type rhs) {
  // Runs before the assignment, so a value such as 2 is caught before it reaches FFogType. Load
  // sets the field without passing through here.
  RVL_CHECK_AT(rhs >= ftConstant && rhs <= ftGround, "rhs >= ftConstant && rhs <= ftGround", 278);
  FFogType = rhs;
}

void PFog::LoadModelViewMatrix(const PObject *Relative, Matrix4D &M, int Frame) const {
  PModel::LoadModelViewMatrix(Relative, M, Frame);
  // Works on M as PModel left it, so the base call has to stay first.
  FTransform.LoadMatrix(M, Frame);
}

void PFog::LoadOpenGLModelViewMatrix(const PObject *Relative, bool &Inverted, int Frame) const {
  PModel::LoadOpenGLModelViewMatrix(Relative, Inverted, Frame);
  FTransform.LoadTransform(Inverted, Frame);
}

void PFog::Save(PFiler &filer) const {
  PModel::Save(filer);
  // The order here is the file format: Load must read the same fields in the same order, the type
  // as an int, or the values after a mismatch are misread. A new field has to be added to both.
  filer << static_cast<int>(FFogType) << FTransform << FOctaves;
  filer << FTurbulence << FUp << FColor;
  filer << FDistance << FTurbDepth << FFogOffset << FFogAlt << FOmega << FLambda;
}

void PFog::Load(PFiler &filer) {
  PModel::Load(filer);
  int Type = 0;
  filer >> Type;
  FFogType = static_cast<Fog_Type>(Type);
  filer >> FTransform >> FOctaves;
  filer >> FTurbulence >> FUp >> FColor;
  filer >> FDistance >> FTurbDepth >> FFogOffset >> FFogAlt >> FOmega >> FLambda;
}

void PFog::ExportPov(PPovStream &S) const {
  // Two writers are handed over: one for the full block, one for the short form that refers to a
  // fog already declared under this name.
  ExportModelForms(
      *this, S, [&] { DoExportPov(S); },
      [&] {
        S.Indent() << kwFog << "{ " << Name() << " }"
                   << "\n";
      });
}

void PFog::DoExportPov(PPovStream &S) const {
  const int f = S.Frame;
  S.Indent() << kwFog << " {";
  if (!S.Declaring && S.CommentOpeningBrace())
    S << "  // " << Name();
  S << "\n";
  ++S.IndentLevel;
  switch (FFogType) {
  case ftConstant:
    S.Indent() << kwFogType << " "
               << "1"
               << "\n";
    break;
  case ftGround:
    S.Indent() << kwFogType << " "
               << "2"
               << "\n";
    break;
  default:
    // Only a damaged file can bring another type.
    --S.IndentLevel;
    // The indent level is back at its entry value by now, so leaving through the failed check does
    // not shift the indentation of later output.
    RVL_CHECK_AT(false, "false", 228);
  }
  S.Indent() << kwDistance << " " << FDistance.Value(f) << "\n";
  S.Indent() << kwColor << " ";
  FColor.ExportPov(S);
  S << "\n";
  // Up, offset and altitude matter to ground fog only. A constant fog leaves them out here, though
  // Save still stores them, so switching the type back loses nothing.
  if (FFogType == ftGround) {
    S.Indent() << kwUp << " ";
    FUp.ExportPov(S);
    S << "\n";
    S.Indent() << kwFogOffset << " " << FFogOffset.Value(f) << "\n";
    S.Indent() << kwFogAlt << " " << FFogAlt.Value(f) << "\n";
  }
  // Any of turbulence, omega, lambda and octaves makes povray's fog turbulent, even with a
  // turbulence of zero, which then thins it everywhere: a fog without turbulence names none.
  const bool Turbulent = FTurbulence.X().Value(f) != 0.0 || FTurbulence.Y().Value(f) != 0.0 ||
                         FTurbulence.Z().Value(f) != 0.0;
  // Decided for each frame by exact comparison: a turbulence of (0, 0.2, 0) counts and one of (0,
  // 0, 0) does not, so with animated turbulence two frames of one scene can have different lines.
  if (Turbulent) {
    S.Indent() << kwTurbulence << " ";
    FTurbulence.ExportPov(S);
    S << "\n";
  }
  // Written in either case, since it is not one of the words that switch turbulence on.
  S.Indent() << kwTurbDepth << " " << FTurbDepth.Value(f) << "\n";
  if (Turbulent) {
    S.Indent() << kwOmega << " " << FOmega.Value(f) << "\n";
    S.Indent() << kwLambda << " " << FLambda.Value(f) << "\n";
    S.Indent() << kwOctaves << " " << FOctaves << "\n";
  }
  FTransform.ExportPov(S);
  --S.IndentLevel;
  S.Indent() << "}";
  if (S.CommentClosingBrace())
    S << "  // end " << Name();
}

} // namespace RVL
