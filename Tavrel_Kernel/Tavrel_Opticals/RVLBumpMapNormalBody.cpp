/*
 * Describes bumps taken from an image file: it keeps the file name and the mapping settings, and
 * writes them as a bump_map block followed by the bump depth and the optional modifiers. The image
 * itself is not read here; the interface only checks that the file exists and lists it as a
 * dependency. Setting the name also derives the bitmap type from the extension, while the other
 * setters check their range. Load bypasses the setters, so ExportPov tests the enum values again
 * before using them. Both modifiers are owned, and are attached and detached through setters that
 * keep them registered.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBumpMapNormalBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageFileLookup.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalModifier.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cctype>
#include <memory>

namespace RVL {

namespace {

using OpticalsShared::NormalModifierVerb;
using OpticalsShared::WaveModifierVerb;

using OpticalsShared::BitmapKeyWords;

// Marks branches that no valid setting reaches. ExportPov calls it when an enum field holds a
// value outside its range, which can come from a file, as Load does not check.
void BumpMapNotHere() { RVL_CHECK_TEXT(false, "false && \"not here\""); }

} // namespace

PBumpMapNormalBody::PInterface::PInterface(PBumpMapNormalBody &AOwner,
                                           const POpticalInterfaceInfo &AInfo)
    : PNormalBody::PInterface(AInfo), FOwner(AOwner) {}

// The copy is bound to AOwner and not to the owner of rhs, so that it edits the cloned body.
PBumpMapNormalBody::PInterface::PInterface(PBumpMapNormalBody &AOwner, const PInterface &rhs)
    : PNormalBody::PInterface(rhs), FOwner(AOwner) {}

PBumpMapNormalBody::PInterface::~PInterface() {}

PBumpMapNormalBody *PBumpMapNormalBody::PInterface::Owner() const { return &FOwner; }

void PBumpMapNormalBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                      bool CheckTexture) {
  PNormalBody::PInterface::LoadScriptReport(Report, CheckTexture);
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  // Set once for both findings below, since each is an error. They exclude each other, so this
  // body adds at most one entry of its own.
  Entry.IsError = true;
  if (FOwner.ImageFileName().empty()) {
    Entry.Message = "no image file given";
    Report.Add(Entry);
  } else if (!ImageFileExists(FOwner.ImageFileName(), FOwner.Scene())) {
    Entry.Message = "could not locate image file";
    Report.Add(Entry);
  }
}

void PBumpMapNormalBody::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  // An unset name is left out here; LoadScriptReport is what reports it.
  if (!FOwner.ImageFileName().empty()) {
    PFileDependencyReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.FileName = FOwner.ImageFileName();
    Entry.FileKind = "image file";
    Report.Add(Entry);
  }
  PNormalBody::PInterface::LoadFileDependencyReport(Report);
}

void PBumpMapNormalBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.CustomAttributeVerbs.emplace_back(NormalModifierVerb, idNormalModifier);
  Verbs.CustomAttributeVerbs.emplace_back(WaveModifierVerb, idWaveModifier);
  PNormalBody::PInterface::LoadVerbs(Verbs);
}

// Each modifier verb is enabled only while its slot is empty, in step with the insert methods,
// which refuse a second modifier.
bool PBumpMapNormalBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  if (Verb == NormalModifierVerb)
    return FOwner.NormalModifier() == nullptr;
  return PNormalBody::PInterface::GetVerbStatus(Verb);
}

void PBumpMapNormalBody::PInterface::InsertNormalModifier(int, PNormalModifier &rhs) {
  // Re-inserting the current modifier is accepted silently. Only a different one counts as an
  // overwrite and throws, so callers ask CanInsertNormalModifier first.
  if (FOwner.NormalModifier() == &rhs)
    return;
  if (FOwner.NormalModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetNormalModifier(&rhs);
}

InsertResult PBumpMapNormalBody::PInterface::CanInsertNormalModifier(int, PNormalModifier &rhs) {
  if (FOwner.NormalModifier() != nullptr && FOwner.NormalModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

void PBumpMapNormalBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PBumpMapNormalBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  // Gives the position that Children will report: 1 after a normal modifier, 0 when there is none.
  return InsertResult(irOk, FOwner.NormalModifier() != nullptr ? 1 : 0);
}

// Next moves on only past a normal modifier that exists. With both modifiers, the normal modifier
// is 0 and the wave modifier 1; with the wave modifier alone, it is 0.
POptical *PBumpMapNormalBody::PInterface::Children(int Index) const {
  int Next = 0;
  if (FOwner.NormalModifier() != nullptr) {
    if (Index == Next)
      return FOwner.NormalModifier();
    ++Next;
  }
  if (FOwner.WaveModifier() != nullptr && Index == Next)
    return FOwner.WaveModifier();
  return PNormalBody::PInterface::Children(Index);
}

int PBumpMapNormalBody::PInterface::ChildCount() const {
  return (FOwner.NormalModifier() != nullptr ? 1 : 0) + (FOwner.WaveModifier() != nullptr ? 1 : 0);
}

POpticalAttribute *PBumpMapNormalBody::PInterface::InvokeParser(PNormal *Parent,
                                                                PAbstractParser &Parser) {
  // Both checks hold the pair together: the parser is given the normal and the body separately,
  // and the body must be that normal's child.
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseBumpMapNormalBody(Parent, &FOwner);
}

PBumpMapNormalBody::PBumpMapNormalBody(const POpticalInterfaceInfo &AInfo)
    : FOnce(false), FUseIndex(false), FMapType(mtPlanar), FBitmapType(btSys),
      FInterpolateType(itNone), FBumpDepth(0.5f), FWaveModifier(nullptr), FNormalModifier(nullptr),
      FInterface(*this, AInfo) {}

// The plain settings are copied directly, so a bitmap type chosen by hand survives even when it
// disagrees with the file's extension. The modifiers start as null and get their clones through
// the setters, which register them with this body.
PBumpMapNormalBody::PBumpMapNormalBody(const PBumpMapNormalBody &rhs)
    : PNormalBody(rhs), FOnce(rhs.FOnce), FUseIndex(rhs.FUseIndex), FMapType(rhs.FMapType),
      FBitmapType(rhs.FBitmapType), FInterpolateType(rhs.FInterpolateType),
      FImageFileName(rhs.FImageFileName), FBumpDepth(rhs.FBumpDepth), FWaveModifier(nullptr),
      FNormalModifier(nullptr), FInterface(*this, rhs.FInterface) {
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
  if (rhs.FNormalModifier != nullptr)
    SetNormalModifier(rhs.FNormalModifier->Clone());
}

// A saved pointer is needed for each modifier, because the setter that unregisters it also clears
// the field. Deleting comes last, when the body no longer refers to the object; an empty slot just
// deletes null.
PBumpMapNormalBody::~PBumpMapNormalBody() noexcept(false) {
  PWaveModifier *Wave = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Wave;
  PNormalModifier *Modifier = FNormalModifier;
  SetNormalModifier(nullptr);
  delete Modifier;
}

std::uint32_t PBumpMapNormalBody::Identifier() const { return idBumpMapNormalBody; }

void PBumpMapNormalBody::Save(PFiler &filer) const {
  PNormalBody::Save(filer);
  // The order of these values is the file format: Load reads them back by position, with nothing
  // to tell one int from another.
  filer << static_cast<int>(FBitmapType) << static_cast<int>(FInterpolateType)
        << static_cast<int>(FMapType);
  filer << FOnce << FUseIndex;
  filer << FBumpDepth;
  filer << FImageFileName;
  // The normal modifier must precede the wave modifier. Load looks for them once each in this
  // order, so in the reverse order it would pass over the normal modifier and leave its chunk
  // unread.
  if (FNormalModifier != nullptr)
    filer << *FNormalModifier;
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
}

void PBumpMapNormalBody::Load(PFiler &filer) {
  PNormalBody::Load(filer);
  // The enums are stored as ints and narrowed to their 8-bit type here. No range is checked: a
  // stored bitmap type of 9 is kept as 9 and noticed only when ExportPov compares it with btSys.
  int Value = 0;
  filer >> Value;
  FBitmapType = static_cast<Bitmap_Type>(static_cast<std::int8_t>(Value));
  filer >> Value;
  FInterpolateType = static_cast<Interpolate_Type>(static_cast<std::int8_t>(Value));
  filer >> Value;
  FMapType = static_cast<Map_Type>(static_cast<std::int8_t>(Value));
  filer >> FOnce >> FUseIndex;
  filer >> FBumpDepth;
  // Assigned directly and not through SetImageFileName, which would replace the bitmap type just
  // read with the one the extension implies.
  filer >> FImageFileName;
  if (filer.LookAheadNextChunkId() == idNormalModifier) {
    std::unique_ptr<PNormalModifier> Made = CreateOpticalChild<PNormalModifier>(idNormalModifier);
    // Attached first, read second: the modifier is registered with the body while its contents
    // load. Made guards it until the setter has returned, and from release on the body owns it.
    SetNormalModifier(Made.get());
    filer >> *Made.release();
  }
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
}

void PBumpMapNormalBody::ExportPov(PPovStream &S) const {
  S.Indent() << kwBumpMap << "{\n";
  ++S.IndentLevel;
  // Has to come before the keyword lookup below, where the value is used as an index into
  // BitmapKeyWords.
  if (FBitmapType < btGif || FBitmapType > btSys)
    BumpMapNotHere();
  S.Indent();
  // The renderer defines no sys type on this platform: the file's own type is named instead.
  if (FBitmapType == btSys)
    S << SystemImageTypeKeyword(FImageFileName) << " ";
  else
    S << BitmapKeyWords[FBitmapType] << " ";
  S << "\"" << FImageFileName << "\"\n";
  // No interpolation writes no line at all. The other two write 2 and 4, which are the renderer's
  // numbers and not the enum values 1 and 2.
  switch (FInterpolateType) {
  case itNone:
    break;
  case itBilinear:
    S.Indent() << kwInterpolate << " " << 2 << " \n";
    break;
  case itNormalized:
    S.Indent() << kwInterpolate << " " << 4 << " \n";
    break;
  default:
    BumpMapNotHere();
  }
  S.Indent() << (FUseIndex ? kwUseIndex : kwUseColor) << "\n";
  // Translates the enum to the renderer's map types, which have gaps: mtToroidal is 3 here but is
  // written as 5, and mtParametric is 4 but is written as 8. A new Map_Type needs an entry at its
  // own index and a wider range check.
  static const int MapNumbers[] = {0, 1, 2, 5, 8};
  if (FMapType < mtPlanar || FMapType > mtParametric)
    BumpMapNotHere();
  S.Indent() << kwMapType << " " << MapNumbers[FMapType] << "\n";
  if (FOnce)
    S.Indent() << kwOnce << "\n";
  --S.IndentLevel;
  S.Indent() << "}\n";
  // The amount ends without a line break: what follows continues the line.
  S.Indent() << FBumpDepth;
  if (FNormalModifier != nullptr)
    FNormalModifier->ExportPov(S);
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

// Only unregisters the modifier and empties its slot; the object is not deleted. The null tests
// keep a null argument from matching a slot that is already empty.
void PBumpMapNormalBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else if (rhs != nullptr && rhs == FNormalModifier)
    SetNormalModifier(nullptr);
  else
    PNormalBody::DoRemoveCustomAttribute(rhs);
}

PBumpMapNormalBody *PBumpMapNormalBody::Clone() const { return new PBumpMapNormalBody(*this); }

void PBumpMapNormalBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

void PBumpMapNormalBody::SetNormalModifier(PNormalModifier *rhs) {
  ReplaceCustomAttribute(FNormalModifier, rhs);
}

void PBumpMapNormalBody::SetMapType(Map_Type rhs) {
  RVL_CHECK_TEXT(rhs >= mtPlanar && rhs <= mtParametric, "rhs >= mtPlanar && rhs <= mtParametric");
  FMapType = rhs;
}

void PBumpMapNormalBody::SetBitmapType(Bitmap_Type rhs) {
  RVL_CHECK_TEXT(rhs >= btGif && rhs <= btSys, "rhs >= btGif && rhs <= btSys");
  FBitmapType = rhs;
}

void PBumpMapNormalBody::SetInterpolateType(Interpolate_Type rhs) {
  RVL_CHECK_TEXT(rhs >= itNone && rhs <= itNormalized, "rhs >= itNone && rhs <= itNormalized");
  FInterpolateType = rhs;
}

// The name must be stored first, because the extraction reads the field. Any earlier SetBitmapType
// is overwritten, so a type that differs from the extension has to be set after the name.
void PBumpMapNormalBody::SetImageFileName(std::string rhs) {
  FImageFileName = std::move(rhs);
  FBitmapType = ExtractBitmapTypeFromImageFileName();
}

// Compares from the last dot on, in lower case: "Rocks.V2.PNG" gives ".png" and so btPng. The dot
// is searched in the whole path, so "maps.d/bump" gives ".d/bump", which matches nothing and ends
// as btSys, like an empty name or one without a dot.
PBumpMapNormalBody::Bitmap_Type PBumpMapNormalBody::ExtractBitmapTypeFromImageFileName() const {
  const std::string::size_type Dot = FImageFileName.rfind('.');
  if (Dot == std::string::npos)
    return btSys;
  std::string Extension = FImageFileName.substr(Dot);
  for (char &c : Extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (Extension == ".png")
    return btPng;
  if (Extension == ".gif")
    return btGif;
  if (Extension == ".pgm")
    return btPgm;
  if (Extension == ".ppm")
    return btPpm;
  if (Extension == ".iff")
    return btIff;
  if (Extension == ".tif" || Extension == ".tiff")
    return btTiff;
  if (Extension == ".tga")
    return btTga;
  if (Extension == ".jpeg" || Extension == ".jpe" || Extension == ".jpg" || Extension == ".jfif")
    return btJpeg;
  return btSys;
}

} // namespace RVL
