/*
 * Keeps a pattern choice, brick measurements and three colours, and writes them as POV-Ray scene
 * text, followed by the lines of an optional wave modifier. Editing goes through the nested
 * interface, which adds no data of its own beyond a reference to its body. The body owns the
 * modifier: SetWaveModifier changes the slot, the copy constructor clones the modifier and the
 * destructor deletes it. Load reads the fields in the order in which Save wrote them, so the two
 * have to change together.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorListPigmentBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLModelColor.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>

namespace RVL {

namespace {

using OpticalsShared::WaveModifierVerb;

using OpticalsShared::AtLeastMinimum;

void ExportColorLine(PPovStream &S, const PColor &Color) {
  S.Indent() << kwColor << " ";
  Color.ExportPov(S, false);
  S << "\n";
}

} // namespace

PColorListPigmentBody::PInterface::PInterface(PColorListPigmentBody &AOwner,
                                              const POpticalInterfaceInfo &AInfo)
    : PPigmentBody::PInterface(AInfo), FOwner(AOwner) {}

// Binds the copy to the new body. Taking over rhs.FOwner instead would leave a clone's interface
// editing the body it was copied from.
PColorListPigmentBody::PInterface::PInterface(PColorListPigmentBody &AOwner, const PInterface &rhs)
    : PPigmentBody::PInterface(rhs), FOwner(AOwner) {}

PColorListPigmentBody::PInterface::~PInterface() {}

PColorListPigmentBody *PColorListPigmentBody::PInterface::Owner() const { return &FOwner; }

void PColorListPigmentBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.CustomAttributeVerbs.emplace_back(WaveModifierVerb, idWaveModifier);
  PPigmentBody::PInterface::LoadVerbs(Verbs);
}

bool PColorListPigmentBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  return PPigmentBody::PInterface::GetVerbStatus(Verb);
}

// Inserting the modifier the body already has does nothing; a different one is refused until the
// old one is taken out. CanInsertWaveModifier gives the matching answer without throwing. The
// index plays no part, since there is a single slot.
void PColorListPigmentBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PColorListPigmentBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

POptical *PColorListPigmentBody::PInterface::Children(int Index) const {
  // The modifier sits at index 0 when set. Other requests, including index 0 on a body without
  // one, go to the base.
  if (Index == 0 && FOwner.WaveModifier() != nullptr)
    return FOwner.WaveModifier();
  return PPigmentBody::PInterface::Children(Index);
}

int PColorListPigmentBody::PInterface::ChildCount() const {
  return FOwner.WaveModifier() != nullptr ? 1 : 0;
}

// Picks the parser method by the type of the body, so a parser needs no type test. The body must
// already be attached to the pigment passed in.
POpticalAttribute *PColorListPigmentBody::PInterface::InvokeParser(PPigment *Parent,
                                                                   PAbstractParser &Parser) {
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseColorListPigmentBody(Parent, &FOwner);
}

bool PColorListPigmentBody::PInterface::GetColor(PModelColor &Color) {
  Color = FOwner.Color1;
  return true;
}

// FInterface is declared ahead of the colours, so it is built while they do not exist yet. Its
// constructor may keep the reference to the body but must not read the colours through it.
PColorListPigmentBody::PColorListPigmentBody(const POpticalInterfaceInfo &AInfo)
    : FWaveModifier(nullptr), FPatternType(ptChecker), FBrickSizeX(8.0f), FBrickSizeY(3.0f),
      FBrickSizeZ(4.5f), FMortar(0.5f), FInterface(*this, AInfo),
      Color1(1.0f, 0.0f, 0.0f, 0.0f, 0.0f), Color2(0.0f, 1.0f, 0.0f, 0.0f, 0.0f),
      Color3(0.0f, 0.0f, 1.0f, 0.0f, 0.0f) {}

// The modifier slot starts out null and is then filled with a clone through SetWaveModifier.
// Copying the pointer would give two bodies one modifier, and both destructors would delete it.
PColorListPigmentBody::PColorListPigmentBody(const PColorListPigmentBody &rhs)
    : PPigmentBody(rhs), FWaveModifier(nullptr), FPatternType(rhs.FPatternType),
      FBrickSizeX(rhs.FBrickSizeX), FBrickSizeY(rhs.FBrickSizeY), FBrickSizeZ(rhs.FBrickSizeZ),
      FMortar(rhs.FMortar), FInterface(*this, rhs.FInterface), Color1(rhs.Color1),
      Color2(rhs.Color2), Color3(rhs.Color3) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
}

PColorListPigmentBody::~PColorListPigmentBody() noexcept(false) {
  // The pointer is saved first because SetWaveModifier(nullptr) clears the slot without deleting
  // what was in it. The modifier has to be detached before it is deleted: the destructor of
  // PCustomOpticalAttribute checks that no parent is left.
  PWaveModifier *Old = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Old;
}

std::uint32_t PColorListPigmentBody::Identifier() const { return idColorListPigmentBody; }

void PColorListPigmentBody::Save(PFiler &filer) const {
  PPigmentBody::Save(filer);
  filer << static_cast<int>(FPatternType) << FBrickSizeX << FBrickSizeY << FBrickSizeZ << FMortar;
  filer << Color1 << Color2 << Color3;
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
}

void PColorListPigmentBody::Load(PFiler &filer) {
  PPigmentBody::Load(filer);
  int StoredPattern = 0;
  filer >> StoredPattern >> FBrickSizeX >> FBrickSizeY >> FBrickSizeZ >> FMortar;
  // An unknown number such as 7 is kept as it is and ends in the default branch of ExportPov.
  FPatternType = static_cast<Pattern_Type>(static_cast<std::uint8_t>(StoredPattern));
  filer >> Color1 >> Color2 >> Color3;
  // Save writes no flag for the modifier, so the id of the next chunk tells whether one follows.
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    // The body owns the modifier from here on, so the smart pointer lets go before the read. If
    // reading throws, the body's destructor is the one place that deletes it.
    filer >> *Made.release();
  }
}

void PColorListPigmentBody::ExportPov(PPovStream &S) const {
  switch (FPatternType) {
  case ptBrick:
    S.Indent() << kwBrick << "\n";
    ExportColorLine(S, Color1);
    ExportColorLine(S, Color2);
    S.Indent() << kwBrickSize << " < " << FBrickSizeX << ", " << FBrickSizeY << ", " << FBrickSizeZ
               << " >\n";
    S.Indent() << kwMortar << " " << FMortar << "\n";
    break;
  case ptChecker:
    S.Indent() << kwChecker << "\n";
    ExportColorLine(S, Color1);
    ExportColorLine(S, Color2);
    break;
  case ptHexagon:
    S.Indent() << kwHexagon << "\n";
    ExportColorLine(S, Color1);
    ExportColorLine(S, Color2);
    ExportColorLine(S, Color3);
    break;
  default:
    // Only a damaged file holds another pattern: it writes no pattern lines.
    break;
  }
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

void PColorListPigmentBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // Without the null test, a null argument would match an empty slot and not reach the base.
  if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else
    PPigmentBody::DoRemoveCustomAttribute(rhs);
}

PColorListPigmentBody *PColorListPigmentBody::Clone() const {
  return new PColorListPigmentBody(*this);
}

// The modifier that was in the slot is not deleted here; whoever replaces it has to take care of
// the old one, as the destructor does.
void PColorListPigmentBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

void PColorListPigmentBody::SetBrickSizeX(float rhs) { FBrickSizeX = AtLeastMinimum(rhs); }

void PColorListPigmentBody::SetBrickSizeY(float rhs) { FBrickSizeY = AtLeastMinimum(rhs); }

void PColorListPigmentBody::SetBrickSizeZ(float rhs) { FBrickSizeZ = AtLeastMinimum(rhs); }

void PColorListPigmentBody::SetMortar(float rhs) { FMortar = AtLeastMinimum(rhs); }

} // namespace RVL
