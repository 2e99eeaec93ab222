/*
 * Implements the pigment body that takes its colours from an image file: the file name and type,
 * the projection, the interpolation, and filter and transmit amounts for the whole image or for
 * single palette indices. The two index lists are sets looked up by index, and they clamp what
 * they are given. SetImageFileName also derives the file type, which ExportPov later turns into a
 * keyword. The nested interface reports a missing image, and offers and accepts the one optional
 * child, a wave modifier, which the body owns.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageMapPigmentBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageFileLookup.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLWaveModifier.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

namespace RVL {

namespace {

using OpticalsShared::WaveModifierVerb;

using OpticalsShared::BitmapKeyWords;

// A check that fails whenever it is reached. ExportPov calls it for enumeration values outside
// their range, which Load can store because it does not test them.
void ImageMapNotHere() { RVL_CHECK_TEXT(false, "false && \"not here\""); }

// Clamped into 0 .. 1; a value that is not a number gives 0.
float ImageMapUnitAmount(float Value) { return Value >= 0.0f ? std::min(Value, 1.0f) : 0.0f; }

} // namespace

// ---------------------------------------------------------------------------------------------
// PIndexListEntry

PImageMapPigmentBody::PIndexListEntry::PIndexListEntry() : FIndex(0), FAmount(0.0f) {}

// Brings both values into range, so a list holds no negative index and no amount outside 0 to 1:
// (-3, 1.5) becomes index 0 with amount 1. Lookups must therefore reject a negative index
// themselves before they build a probe entry.
PImageMapPigmentBody::PIndexListEntry::PIndexListEntry(int AIndex, float AAmount)
    : FIndex(AIndex < 0 ? 0 : AIndex), FAmount(ImageMapUnitAmount(AAmount)) {}

void PImageMapPigmentBody::PIndexListEntry::SetAmount(float rhs) {
  FAmount = ImageMapUnitAmount(rhs);
}

// ---------------------------------------------------------------------------------------------
// PIndexList

PImageMapPigmentBody::PIndexList::PIndexList() {}

PImageMapPigmentBody::PIndexList::PIndexList(const PIndexList &rhs) : FEntries(rhs.FEntries) {}

PImageMapPigmentBody::PIndexList &
PImageMapPigmentBody::PIndexList::operator=(const PIndexList &rhs) {
  FEntries = rhs.FEntries;
  return *this;
}

PImageMapPigmentBody::PIndexList::~PIndexList() {}

// The count goes first because the pairs have no end mark; Load reads exactly that many.
void PImageMapPigmentBody::PIndexList::Save(PFiler &filer) const {
  filer << Count();
  for (const PIndexListEntry &Entry : FEntries)
    filer << Entry.Index() << Entry.Amount();
}

void PImageMapPigmentBody::PIndexList::Load(PFiler &filer) {
  int Stored = 0;
  filer >> Stored;
  for (int i = 0; i < Stored; ++i) {
    int Index = 0;
    float Amount = 0.0f;
    // Both values pass through the entry's constructor, so an amount of 1.5 in the file arrives as
    // 1.
    filer >> Index >> Amount;
    // The first amount stored for an index stands.
    FEntries.insert(PIndexListEntry(Index, Amount));
  }
}

void PImageMapPigmentBody::PIndexList::SetEntry(const PIndexListEntry &Entry) {
  // A set does not replace an element that compares equal, so the old entry must go first. With
  // index 5 held at 0.2, inserting 5 at 0.7 without the erase would leave 0.2.
  FEntries.erase(Entry);
  FEntries.insert(Entry);
}

void PImageMapPigmentBody::PIndexList::SetEntry(int Index, float Amount) {
  SetEntry(PIndexListEntry(Index, Amount));
}

bool PImageMapPigmentBody::PIndexList::IsEntry(int Index) const {
  // The entry is only a probe: entries match by index, so its amount of 0 plays no part. Without
  // the sign test, -1 would be clamped to 0 and find the entry of index 0.
  return Index >= 0 && FEntries.count(PIndexListEntry(Index, 0.0f)) != 0;
}

PImageMapPigmentBody::PIndexListEntry
PImageMapPigmentBody::PIndexList::GetEntryFromPosition(int Position) const {
  RVL_CHECK_TEXT(Position < static_cast<int>(FEntries.size()), "Position < (int) FEntries.size()");
  // A position is the rank in the set's order, found by walking from the front. It can change
  // whenever an entry is added or removed, so it should not be kept across such calls.
  return *std::next(FEntries.begin(), Position);
}

PImageMapPigmentBody::PIndexListEntry
PImageMapPigmentBody::PIndexList::GetEntryFromIndex(int Index) const {
  // A negative index is mapped to "not found", so the check below reports it; the probe's
  // constructor would otherwise turn it into index 0.
  const auto It = Index < 0 ? FEntries.end() : FEntries.find(PIndexListEntry(Index, 0.0f));
  RVL_CHECK_TEXT(It != FEntries.end(), "It != FEntries.end()");
  return *It;
}

void PImageMapPigmentBody::PIndexList::RemoveEntryFromIndex(int Index) {
  const auto It = Index < 0 ? FEntries.end() : FEntries.find(PIndexListEntry(Index, 0.0f));
  RVL_CHECK_TEXT(It != FEntries.end(), "It != FEntries.end()");
  FEntries.erase(It);
}

// The inverse of GetEntryFromPosition: it counts the entries that stand before the one with this
// index.
int PImageMapPigmentBody::PIndexList::GetPositionFromIndex(int Index) const {
  const auto It = Index < 0 ? FEntries.end() : FEntries.find(PIndexListEntry(Index, 0.0f));
  RVL_CHECK_TEXT(It != FEntries.end(), "false");
  return static_cast<int>(std::distance(FEntries.begin(), It));
}

void PImageMapPigmentBody::PIndexList::ExportPov(PPovStream &S, const std::string &Keyword) const {
  // One line is written per entry, so an empty list writes nothing. With the keyword "filter",
  // index 3 at 0.5 gives "filter 3, 0.5".
  for (const PIndexListEntry &Entry : FEntries)
    S.Indent() << Keyword << " " << Entry.Index() << ", " << Entry.Amount() << "\n";
}

// ---------------------------------------------------------------------------------------------
// PInterface

PImageMapPigmentBody::PInterface::PInterface(PImageMapPigmentBody &AOwner,
                                             const POpticalInterfaceInfo &AInfo)
    : PPigmentBody::PInterface(AInfo), FOwner(AOwner) {}

PImageMapPigmentBody::PInterface::PInterface(PImageMapPigmentBody &AOwner, const PInterface &rhs)
    : PPigmentBody::PInterface(rhs), FOwner(AOwner) {}

PImageMapPigmentBody::PInterface::~PInterface() {}

PImageMapPigmentBody *PImageMapPigmentBody::PInterface::Owner() const { return &FOwner; }

void PImageMapPigmentBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                        bool CheckTexture) {
  PPigmentBody::PInterface::LoadScriptReport(Report, CheckTexture);
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  Entry.IsError = true;
  // At most one of the two errors is reported: an empty name is not searched for. The scene is
  // passed along so that a relative name is also tried in the folder of its file.
  if (FOwner.ImageFileName().empty()) {
    Entry.Message = "no image file given";
    Report.Add(Entry);
  } else if (!ImageFileExists(FOwner.ImageFileName(), FOwner.Scene())) {
    Entry.Message = "could not locate image file";
    Report.Add(Entry);
  }
}

void PImageMapPigmentBody::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  // A name is listed whether or not the file can be found; finding it is the business of
  // LoadScriptReport. A body without a name adds no entry of its own.
  if (!FOwner.ImageFileName().empty()) {
    PFileDependencyReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.FileName = FOwner.ImageFileName();
    Entry.FileKind = "image file";
    Report.Add(Entry);
  }
  PPigmentBody::PInterface::LoadFileDependencyReport(Report);
}

void PImageMapPigmentBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  Verbs.CustomAttributeVerbs.emplace_back(WaveModifierVerb, idWaveModifier);
  PPigmentBody::PInterface::LoadVerbs(Verbs);
}

bool PImageMapPigmentBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  if (Verb == WaveModifierVerb)
    return FOwner.WaveModifier() == nullptr;
  return PPigmentBody::PInterface::GetVerbStatus(Verb);
}

void PImageMapPigmentBody::PInterface::InsertWaveModifier(int, PWaveModifier &rhs) {
  // Inserting the modifier that is already held does nothing, in agreement with
  // CanInsertWaveModifier, which answers irOk for it. A different one is refused while the place
  // is taken.
  if (FOwner.WaveModifier() == &rhs)
    return;
  if (FOwner.WaveModifier() != nullptr)
    RVL_THROW("modifier overwrite attempt");
  FOwner.SetWaveModifier(&rhs);
}

InsertResult PImageMapPigmentBody::PInterface::CanInsertWaveModifier(int, PWaveModifier &rhs) {
  if (FOwner.WaveModifier() != nullptr && FOwner.WaveModifier() != &rhs)
    return InsertResult(irOccupied, -1);
  return InsertResult(irOk, 0);
}

POptical *PImageMapPigmentBody::PInterface::Children(int Index) const {
  // The wave modifier is the only child, at index 0; any other index, or an empty place, is left
  // to the base class.
  if (Index == 0 && FOwner.WaveModifier() != nullptr)
    return FOwner.WaveModifier();
  return PPigmentBody::PInterface::Children(Index);
}

int PImageMapPigmentBody::PInterface::ChildCount() const {
  return FOwner.WaveModifier() != nullptr ? 1 : 0;
}

POpticalAttribute *PImageMapPigmentBody::PInterface::InvokeParser(PPigment *Parent,
                                                                  PAbstractParser &Parser) {
  // Parent must be the pigment that holds this body, since the parser is handed both and they have
  // to belong together.
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseImageMapPigmentBody(Parent, &FOwner);
}

// Returns false and leaves the argument untouched: an image has no single colour to give.
bool PImageMapPigmentBody::PInterface::GetColor(PModelColor &) { return false; }

// ---------------------------------------------------------------------------------------------
// PImageMapPigmentBody

PImageMapPigmentBody::PImageMapPigmentBody(const POpticalInterfaceInfo &AInfo)
    : FFilterAll(false), FTransmitAll(false), FOnce(false), FMapType(mtPlanar), FBitmapType(btSys),
      FInterpolateType(itNone), FFilterAmount(0.0f), FTransmitAmount(0.0f), FWaveModifier(nullptr),
      FInterface(*this, AInfo) {}

PImageMapPigmentBody::PImageMapPigmentBody(const PImageMapPigmentBody &rhs)
    : PPigmentBody(rhs), FFilterAll(rhs.FFilterAll), FTransmitAll(rhs.FTransmitAll),
      FOnce(rhs.FOnce), FMapType(rhs.FMapType), FBitmapType(rhs.FBitmapType),
      FInterpolateType(rhs.FInterpolateType), FImageFileName(rhs.FImageFileName),
      FFilterAmount(rhs.FFilterAmount), FTransmitAmount(rhs.FTransmitAmount),
      FWaveModifier(nullptr), FInterface(*this, rhs.FInterface),
      TransmitIndexList(rhs.TransmitIndexList), FilterIndexList(rhs.FilterIndexList) {
  // The field starts as null and receives a clone, so that each body deletes its own modifier and
  // none is deleted twice.
  if (rhs.FWaveModifier != nullptr)
    SetWaveModifier(rhs.FWaveModifier->Clone());
}

PImageMapPigmentBody::~PImageMapPigmentBody() noexcept(false) {
  // SetWaveModifier clears the field without deleting, so the pointer is kept for the delete,
  // which does nothing when it is null.
  PWaveModifier *Old = FWaveModifier;
  SetWaveModifier(nullptr);
  delete Old;
}

std::uint32_t PImageMapPigmentBody::Identifier() const { return idImageMapPigmentBody; }

void PImageMapPigmentBody::Save(PFiler &filer) const {
  PPigmentBody::Save(filer);
  filer << static_cast<int>(FMapType) << static_cast<int>(FBitmapType)
        << static_cast<int>(FInterpolateType);
  filer << FFilterAll << FTransmitAll << FOnce;
  filer << FFilterAmount << FTransmitAmount;
  filer << FImageFileName;
  // The optional modifier stands between the file name and the index lists. Load must look for its
  // chunk at exactly this point, or it would read the lists from the wrong place.
  if (FWaveModifier != nullptr)
    filer << *FWaveModifier;
  TransmitIndexList.Save(filer);
  FilterIndexList.Save(filer);
}

void PImageMapPigmentBody::Load(PFiler &filer) {
  PPigmentBody::Load(filer);
  int Value = 0;
  filer >> Value;
  // The kinds are stored directly, without the range checks of the setters. The file type too is
  // taken as saved and not derived again from the name.
  FMapType = static_cast<Map_Type>(static_cast<std::int8_t>(Value));
  filer >> Value;
  FBitmapType = static_cast<Bitmap_Type>(static_cast<std::int8_t>(Value));
  filer >> Value;
  FInterpolateType = static_cast<Interpolate_Type>(static_cast<std::int8_t>(Value));
  filer >> FFilterAll >> FTransmitAll >> FOnce;
  filer >> FFilterAmount >> FTransmitAmount;
  filer >> FImageFileName;
  if (filer.LookAheadNextChunkId() == idWaveModifier) {
    std::unique_ptr<PWaveModifier> Made = CreateOpticalChild<PWaveModifier>(idWaveModifier);
    // Attached before it is read, so that the body already owns the modifier if reading it fails.
    SetWaveModifier(Made.get());
    filer >> *Made.release();
  }
  TransmitIndexList.Load(filer);
  FilterIndexList.Load(filer);
}

void PImageMapPigmentBody::ExportPov(PPovStream &S) const {
  S.Indent() << kwImageMap << "{\n";
  ++S.IndentLevel;
  // Tested before the value is used as an index into BitmapKeyWords.
  if (FBitmapType < btGif || FBitmapType > btSys)
    ImageMapNotHere();
  S.Indent();
  // The renderer defines no sys type on this platform: the file's own type is named instead.
  if (FBitmapType == btSys)
    S << SystemImageTypeKeyword(FImageFileName) << " ";
  else
    S << BitmapKeyWords[FBitmapType] << " ";
  S << "\"" << FImageFileName << "\"\n";
  // The renderer's numbers are 2 for bilinear and 4 for normalized distance. Without interpolation
  // the line is left out.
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
    ImageMapNotHere();
  }
  // The renderer's map_type numbers have gaps, so the enumeration value serves as an index here:
  // value 3 is written as 5 and value 4 as 8.
  static const int MapNumbers[] = {0, 1, 2, 5, 8};
  if (FMapType < mtPlanar || FMapType > mtParametric)
    ImageMapNotHere();
  S.Indent() << kwMapType << " " << MapNumbers[FMapType] << "\n";
  if (FOnce)
    S.Indent() << kwOnce << "\n";
  // The amount for the whole image is written only while its flag is set; otherwise it is kept but
  // has no effect on the script. The lines for single indices follow in either case.
  if (FFilterAll)
    S.Indent() << kwFilter << " " << kwAll << " " << FFilterAmount << "\n";
  FilterIndexList.ExportPov(S, "filter");
  if (FTransmitAll)
    S.Indent() << kwTransmit << " " << kwAll << " " << FTransmitAmount << "\n";
  TransmitIndexList.ExportPov(S, "transmit");
  --S.IndentLevel;
  S.Indent() << "}\n";
  // Comes after the closing brace because the modifier applies to the pigment around image_map and
  // is not part of the image_map block.
  if (FWaveModifier != nullptr)
    FWaveModifier->ExportPov(S);
}

void PImageMapPigmentBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // The null test keeps a null rhs from matching an empty place; it goes to the base class
  // instead.
  if (rhs != nullptr && rhs == FWaveModifier)
    SetWaveModifier(nullptr);
  else
    PPigmentBody::DoRemoveCustomAttribute(rhs);
}

PImageMapPigmentBody *PImageMapPigmentBody::Clone() const {
  return new PImageMapPigmentBody(*this);
}

void PImageMapPigmentBody::SetWaveModifier(PWaveModifier *rhs) {
  ReplaceCustomAttribute(FWaveModifier, rhs);
}

void PImageMapPigmentBody::SetMapType(Map_Type rhs) {
  // The range matters later: ExportPov uses the value as an index into its table of map numbers.
  RVL_CHECK_TEXT(rhs >= mtPlanar && rhs <= mtParametric, "rhs >= mtPlanar && rhs <= mtParametric");
  FMapType = rhs;
}

void PImageMapPigmentBody::SetBitmapType(Bitmap_Type rhs) {
  RVL_CHECK_TEXT(rhs >= btGif && rhs <= btSys, "rhs >= btGif && rhs <= btSys");
  FBitmapType = rhs;
}

void PImageMapPigmentBody::SetInterpolateType(Interpolate_Type rhs) {
  RVL_CHECK_TEXT(rhs >= itNone && rhs <= itNormalized, "rhs >= itNone && rhs <= itNormalized");
  FInterpolateType = rhs;
}

void PImageMapPigmentBody::SetImageFileName(std::string rhs) {
  // The name must be stored first, because the extraction reads the field. This call overwrites
  // the file type, so a type chosen by hand has to be set after the name.
  FImageFileName = std::move(rhs);
  FBitmapType = ExtractBitmapTypeFromImageFileName();
}

PImageMapPigmentBody::Bitmap_Type PImageMapPigmentBody::ExtractBitmapTypeFromImageFileName() const {
  // The text from the last dot onwards counts, in any case: "sky.old.JPG" gives ".jpg" and so
  // btJpeg. A name without a dot gives btSys.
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
  // An unknown extension also gives btSys, for which ExportPov asks SystemImageTypeKeyword for the
  // word to write.
  return btSys;
}

// Clamped like the entries of the index lists: 1.4 is stored as 1 and -0.2 as 0.
void PImageMapPigmentBody::SetFilterAmount(float rhs) { FFilterAmount = ImageMapUnitAmount(rhs); }

void PImageMapPigmentBody::SetTransmitAmount(float rhs) {
  FTransmitAmount = ImageMapUnitAmount(rhs);
}

} // namespace RVL
