/*
 * Keeps a body's link to a named scene pigment consistent between the body's subject registration
 * and its Held pointer, and saves, loads and exports that link by name. Loading and removal both
 * go through SetPigment, so pointer and registration change together.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapSupport.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {
namespace BlendMapSupport {

void SetPigment(PItem &Body, PPigment *&Held, PPigment *rhs) {
  if (rhs == Held)
    return;
  if (rhs != nullptr)
    Body.RegisterSubject(rhs);
  // With A held and B passed in, B is registered before A is released; if registering B throws,
  // Held still points to A.
  if (Held != nullptr)
    Body.UnregisterSubject(Held);
  Held = rhs;
}

void RemovePigment(PItem &Body, PPigment *&Held, PItem *Subject) {
  if (Subject != nullptr && Subject == Held)
    SetPigment(Body, Held, nullptr);
}

void SavePigmentName(PFiler &filer, const PPigment *Held) {
  filer << (Held != nullptr ? Held->Name() : std::string());
}

bool LoadPigmentName(PFiler &filer, POptical &Body, PPigment *&Held) {
  std::string Name;
  filer >> Name;
  // An empty name leaves Held as it was.
  if (Name.empty())
    return false;
  if (PScene *Scene = Body.Scene())
    SetPigment(Body, Held, Scene->Attributes.Pigments[Name]);
  return true;
}

bool ExportPigmentPattern(PPovStream &S, bool PigmentPatternKind, const PPigment *Held) {
  if (!PigmentPatternKind || Held == nullptr)
    return false;
  S.Indent() << kwPigmentPattern << " { " << Held->Name() << " }";
  return true;
}

} // namespace BlendMapSupport
} // namespace RVL
