/*
 * Holds the content of a material_map block: an image file with its type, mapping and
 * interpolation, and an ordered list of textures. The interface's insert calls for three kinds of
 * texture meet in one InsertTexture and CanInsertTexture pair; the owner registers a texture when
 * it comes in and unregisters it when it goes. Setting the file name also sets the image type, so
 * it replaces a type chosen earlier. Save and Load go through the fields in one fixed order, and
 * ExportPov tests the enum values before it turns them into POV-Ray words and numbers.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterialMapTextureBody.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLCustomPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageFileLookup.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMaterialMapTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalCreation.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalVerbs.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalsShared.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace RVL {

namespace {

// CanInsertTexture and GetVerbStatus use this limit to turn a texture away beforehand;
// InsertTexture, AddTexture and Load enforce it. The check messages spell the number out, so they
// have to change along with it.
constexpr int MaxTextures = 256;

// These texts are also the keys by which GetVerbStatus recognises a verb, so a changed text must
// stay distinct from the others.
const char *const MaterialMapBodyPatternedVerb = "new patterned texture";
const char *const MaterialMapBodyNonPatternedVerb = "new non-patterned texture";
const char *const MaterialMapBodyMaterialMapVerb = "new material_map texture";

using OpticalsShared::BitmapKeyWords;

// ExportPov calls this for an enum value outside its known range. The condition is constantly
// false, so a call is a failed check.
void MaterialMapNotHere() { RVL_CHECK_TEXT(false, "false && \"not here\""); }

using OpticalsShared::IsTextureChunkId;

} // namespace

PMaterialMapTextureBody::PInterface::PInterface(PMaterialMapTextureBody &AOwner,
                                                const POpticalInterfaceInfo &AInfo)
    : POpticalAttributeModifier::PInterface(AInfo), FOwner(AOwner) {}

PMaterialMapTextureBody::PInterface::PInterface(PMaterialMapTextureBody &AOwner,
                                                const PInterface &rhs)
    : POpticalAttributeModifier::PInterface(rhs), FOwner(AOwner) {}

PMaterialMapTextureBody::PInterface::~PInterface() {}

PMaterialMapTextureBody *PMaterialMapTextureBody::PInterface::Owner() const { return &FOwner; }

void PMaterialMapTextureBody::PInterface::InsertTo(int Index, POptical::PInterface &Target) {
  Target.InsertMaterialMapTextureBody(Index, FOwner);
}

InsertResult PMaterialMapTextureBody::PInterface::CanInsertTo(int Index,
                                                              POptical::PInterface &Target) {
  return Target.CanInsertMaterialMapTextureBody(Index, FOwner);
}

// An index past the textures goes to the base counted from zero again: with three textures, Index
// 3 asks the base for 0.
POptical *PMaterialMapTextureBody::PInterface::Children(int Index) const {
  if (Index >= 0 && Index < FOwner.TextureCount())
    return FOwner.Texture(Index);
  return POpticalAttributeModifier::PInterface::Children(Index - FOwner.TextureCount());
}

int PMaterialMapTextureBody::PInterface::ChildCount() const { return FOwner.TextureCount(); }

void PMaterialMapTextureBody::PInterface::InsertNonPatternedTexture(int Index,
                                                                    PNonPatternedTexture &rhs) {
  InsertTexture(Index, rhs);
}

InsertResult
PMaterialMapTextureBody::PInterface::CanInsertNonPatternedTexture(int Index,
                                                                  PNonPatternedTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

void PMaterialMapTextureBody::PInterface::InsertCustomPatternedTexture(
    int Index, PCustomPatternedTexture &rhs) {
  InsertTexture(Index, rhs);
}

InsertResult
PMaterialMapTextureBody::PInterface::CanInsertCustomPatternedTexture(int Index,
                                                                     PCustomPatternedTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

void PMaterialMapTextureBody::PInterface::InsertMaterialMapTexture(int Index,
                                                                   PMaterialMapTexture &rhs) {
  InsertTexture(Index, rhs);
}

InsertResult
PMaterialMapTextureBody::PInterface::CanInsertMaterialMapTexture(int Index,
                                                                 PMaterialMapTexture &rhs) {
  return CanInsertTexture(Index, rhs);
}

// Index goes to the owner as given, and the owner accepts 0 to TextureCount(). The position that
// CanInsertTexture answers with irOk lies in that range.
void PMaterialMapTextureBody::PInterface::InsertTexture(int Index, PTexture &rhs) {
  FOwner.InsertTexture(Index, &rhs);
}

InsertResult PMaterialMapTextureBody::PInterface::CanInsertTexture(int Index, PTexture &rhs) {
  // The limit is tested first, so a full list answers irForbidden whatever the texture is.
  // Otherwise Index is brought into range: with three textures, -1 answers 0 and 9 answers 3,
  // which appends.
  if (FOwner.TextureCount() >= MaxTextures)
    return InsertResult(irForbidden, -1);
  if (!CanInsertAttribute(rhs))
    return InsertResult(irNotAllowed, -1);
  return InsertResult(irOk, std::max(0, std::min(Index, FOwner.TextureCount())));
}

void PMaterialMapTextureBody::PInterface::LoadVerbs(POpticalVerbs &Verbs) const {
  std::vector<PVerb> &Custom = Verbs.CustomAttributeVerbs;
  Custom.emplace_back(MaterialMapBodyPatternedVerb, idPatternedTexture);
  Custom.emplace_back(MaterialMapBodyNonPatternedVerb, idNonPatternedTexture);
  Custom.emplace_back(MaterialMapBodyMaterialMapVerb, idMaterialMapTexture);
  POpticalAttributeModifier::PInterface::LoadVerbs(Verbs);
}

bool PMaterialMapTextureBody::PInterface::GetVerbStatus(const std::string &Verb) const {
  // The three verbs share one list and so switch off together: enabled at 255 textures, disabled
  // at 256.
  if (Verb == MaterialMapBodyPatternedVerb || Verb == MaterialMapBodyNonPatternedVerb ||
      Verb == MaterialMapBodyMaterialMapVerb)
    return FOwner.TextureCount() < MaxTextures;
  return POpticalAttributeModifier::PInterface::GetVerbStatus(Verb);
}

void PMaterialMapTextureBody::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report,
                                                           bool CheckTexture) {
  // The base reports first, then one entry is filled again for each message found here. The two
  // image messages exclude each other, but the empty list is tested separately: a newly made body
  // reports both "no image file given" and "texture list is empty". CheckTexture has no effect on
  // these tests.
  POpticalAttributeModifier::PInterface::LoadScriptReport(Report, CheckTexture);
  PScriptSanityCheckReportEntry Entry;
  Entry.Attribute = FOwner.GetOpticalAttribute();
  Entry.Item = &FOwner;
  Entry.IsError = true;
  if (FOwner.ImageFileName().empty()) {
    Entry.Message = "no image file given";
    Report.Add(Entry);
  } else if (!ImageFileExists(FOwner.ImageFileName(), FOwner.Scene())) {
    Entry.Message = "could not locate image file";
    Report.Add(Entry);
  }
  if (FOwner.TextureCount() == 0) {
    Entry.Message = "texture list is empty";
    Report.Add(Entry);
  }
}

void PMaterialMapTextureBody::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  // An empty name is no dependency and adds no entry. Whether the file exists is not tested here;
  // LoadScriptReport does that.
  if (!FOwner.ImageFileName().empty()) {
    PFileDependencyReportEntry Entry;
    Entry.Attribute = FOwner.GetOpticalAttribute();
    Entry.Item = &FOwner;
    Entry.FileName = FOwner.ImageFileName();
    Entry.FileKind = "image file";
    Report.Add(Entry);
  }
  POpticalAttributeModifier::PInterface::LoadFileDependencyReport(Report);
}

POpticalAttribute *PMaterialMapTextureBody::PInterface::InvokeParser(PMaterialMapTexture *Parent,
                                                                     PAbstractParser &Parser) {
  // The parser receives parent and body as a pair, so the two checks make sure that they belong
  // together before it starts.
  RVL_CHECK_TEXT(Parent != nullptr, "Parent != NULL");
  RVL_CHECK_TEXT(FOwner.Parent() == Parent, "Owner().Parent() == Parent");
  return Parser.ParseMaterialMapTextureBody(Parent, &FOwner);
}

// Color is left untouched. The texture's GetColor forwards to this one, so a material_map texture
// yields no colour even when its list holds coloured textures.
bool PMaterialMapTextureBody::PInterface::GetColor(PModelColor &) { return false; }

// The file name starts empty, and btSys agrees with it: that is also the type derived from a name
// without a dot.
PMaterialMapTextureBody::PMaterialMapTextureBody(const POpticalInterfaceInfo &AInfo)
    : FOnce(false), FMapType(mtPlanar), FBitmapType(btSys), FInterpolateType(itNone),
      FInterface(*this, AInfo) {}

// The image type is copied as a field and not derived again from the name, so a type chosen
// through SetBitmapType survives the copy. The textures are cloned, and AddTexture registers each
// clone with the new body.
PMaterialMapTextureBody::PMaterialMapTextureBody(const PMaterialMapTextureBody &rhs)
    : PTextureBody(rhs), FOnce(rhs.FOnce), FMapType(rhs.FMapType), FBitmapType(rhs.FBitmapType),
      FInterpolateType(rhs.FInterpolateType), FImageFileName(rhs.FImageFileName),
      FInterface(*this, rhs.FInterface) {
  for (int i = 0; i < rhs.FTextures.Count(); ++i)
    AddTexture(static_cast<PTexture *>(rhs.FTextures[i]->Clone()));
}

PMaterialMapTextureBody::~PMaterialMapTextureBody() noexcept(false) {
  // The textures are unregistered while the list still holds them, before Clear empties it.
  for (int i = 0; i < FTextures.Count(); ++i)
    UnregisterCustomAttribute(FTextures[i]);
  FTextures.Clear();
}

std::uint32_t PMaterialMapTextureBody::Identifier() const { return idMaterialMapTextureBody; }

void PMaterialMapTextureBody::Save(PFiler &filer) const {
  PTextureBody::Save(filer);
  // The enums are written as plain int values, so renumbering their enumerators would change the
  // meaning of saved files.
  filer << static_cast<int>(FMapType) << static_cast<int>(FBitmapType)
        << static_cast<int>(FInterpolateType);
  filer << FOnce;
  filer << FImageFileName;
  filer << FTextures.Count();
  for (int i = 0; i < FTextures.Count(); ++i)
    filer << *FTextures[i];
}

void PMaterialMapTextureBody::Load(PFiler &filer) {
  PTextureBody::Load(filer);
  int Value = 0;
  filer >> Value;
  // The value is narrowed to eight signed bits before it becomes an enum value, so a stored 255
  // turns into -1. Its range is not tested at this point; ExportPov does so before using it.
  FMapType = static_cast<Map_Type>(static_cast<std::int8_t>(Value));
  filer >> Value;
  FBitmapType = static_cast<Bitmap_Type>(static_cast<std::int8_t>(Value));
  filer >> Value;
  FInterpolateType = static_cast<Interpolate_Type>(static_cast<std::int8_t>(Value));
  filer >> FOnce;
  // Assigned directly, because SetImageFileName would replace the image type read just before with
  // the one derived from the extension.
  filer >> FImageFileName;
  int temp = 0;
  filer >> temp;
  // The loop runs as long as the next chunk is a texture; the stored count serves for the
  // comparison at the end. The limit is tested before the object is made, so chunk 257 raises the
  // filer error and never reaches the check in AddTexture.
  for (std::uint32_t Id = filer.LookAheadNextChunkId(); IsTextureChunkId(Id);
       Id = filer.LookAheadNextChunkId()) {
    // A damaged file may hold more textures than a body takes.
    if (FTextures.Count() >= MaxTextures)
      RVL_THROW_FILER("too many textures in a material map", Id, Id, Id);
    // The pointer is released after AddTexture has taken the texture in and before its content is
    // read, so a failing read leaves it with the body and not with two owners.
    std::unique_ptr<PTexture> Made = CreateOpticalChild<PTexture>(Id);
    AddTexture(Made.get());
    filer >> *Made.release();
  }
  RVL_CHECK_TEXT(FTextures.Count() == temp, "FTextures.Count() == temp");
}

void PMaterialMapTextureBody::ExportPov(PPovStream &S) const {
  S.Indent() << kwMaterialMap << "{\n";
  ++S.IndentLevel;
  // Must come before the lookup in BitmapKeyWords, which takes the enum value as its index; a
  // value from a loaded file may not have passed through SetBitmapType.
  if (FBitmapType < btGif || FBitmapType > btSys)
    MaterialMapNotHere();
  S.Indent();
  // The renderer defines no sys type on this platform: the file's own type is named instead.
  if (FBitmapType == btSys)
    S << SystemImageTypeKeyword(FImageFileName) << " ";
  else
    S << BitmapKeyWords[FBitmapType] << " ";
  S << "\"" << FImageFileName << "\"\n";
  // itNone writes no interpolate line, which leaves the image uninterpolated. In POV-Ray 2 means
  // bilinear and 4 normalized distance.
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
    MaterialMapNotHere();
  }
  // Indexed by the enum value, so the order of Map_Type and of this table must agree. POV-Ray's
  // numbers have gaps, which is why the value cannot be written directly: enum value 3 writes 5.
  static const int MapNumbers[] = {0, 1, 2, 5, 8};
  if (FMapType < mtPlanar || FMapType > mtParametric)
    MaterialMapNotHere();
  S.Indent() << kwMapType << " " << MapNumbers[FMapType] << "\n";
  if (FOnce)
    S.Indent() << kwOnce << "\n";
  // The listed textures are complete blocks inside this one, so they must not inherit the state of
  // the outer texture. With InteriorTexture still set, a nested material_map texture would open
  // with interior_texture. Both flags are put back afterwards for whatever the caller writes next.
  const bool WasDeclaring = S.Declaring;
  const bool WasInteriorTexture = S.InteriorTexture;
  S.Declaring = false;
  S.InteriorTexture = false;
  FTextures.ExportPov(S);
  S.Declaring = WasDeclaring;
  S.InteriorTexture = WasInteriorTexture;
  --S.IndentLevel;
  S.Indent() << "}\n";
}

void PMaterialMapTextureBody::DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) {
  // A texture from the list is handled here; anything else is left to the base.
  if (FTextures.IndexOf(rhs) >= 0) {
    UnregisterCustomAttribute(rhs);
    FTextures.Remove(rhs);
  } else
    PTextureBody::DoRemoveCustomAttribute(rhs);
}

PMaterialMapTextureBody *PMaterialMapTextureBody::Clone() const {
  return new PMaterialMapTextureBody(*this);
}

void PMaterialMapTextureBody::RemoveTexture(PTexture *rhs) {
  // Tested before the list is touched, so a texture that this body does not hold raises the error
  // and leaves list and registration as they were.
  if (rhs == nullptr || FTextures.IndexOf(rhs) < 0)
    RVL_THROW("bad modifier");
  FTextures.Remove(rhs);
  UnregisterCustomAttribute(rhs);
}

void PMaterialMapTextureBody::InsertTexture(int Index, PTexture *rhs) {
  // Both checks precede the registration, so a full list or a bad index is caught while rhs is
  // still unattached. Index may equal the count, which appends.
  RVL_CHECK_TEXT(FTextures.Count() < MaxTextures, "FTextures.Count() < 256");
  RVL_CHECK_TEXT(Index >= 0 && Index <= FTextures.Count(),
                 "index >= 0 && index <= FTextures.Count()");
  RegisterCustomAttribute(rhs);
  FTextures.Insert(Index, rhs);
}

// Load and the copy constructor fill the list through this method, so the limit holds for them
// too.
void PMaterialMapTextureBody::AddTexture(PTexture *rhs) {
  RVL_CHECK_TEXT(FTextures.Count() < MaxTextures, "FTextures.Count() < 256");
  RegisterCustomAttribute(rhs);
  FTextures.Add(rhs);
}

void PMaterialMapTextureBody::SetMapType(Map_Type rhs) {
  // Checked before the assignment, so a refused value leaves the old one in place; the two setters
  // below work the same way.
  RVL_CHECK_TEXT(rhs >= mtPlanar && rhs <= mtParametric, "rhs >= mtPlanar && rhs <= mtParametric");
  FMapType = rhs;
}

// To choose a type that differs from the extension, call this after SetImageFileName, which would
// otherwise overwrite the choice.
void PMaterialMapTextureBody::SetBitmapType(Bitmap_Type rhs) {
  RVL_CHECK_TEXT(rhs >= btGif && rhs <= btSys, "rhs >= btGif && rhs <= btSys");
  FBitmapType = rhs;
}

void PMaterialMapTextureBody::SetInterpolateType(Interpolate_Type rhs) {
  RVL_CHECK_TEXT(rhs >= itNone && rhs <= itNormalized, "rhs >= itNone && rhs <= itNormalized");
  FInterpolateType = rhs;
}

void PMaterialMapTextureBody::SetImageFileName(std::string rhs) {
  FImageFileName = std::move(rhs);
  // Must follow the assignment, because the type is derived from the member and not from the
  // argument.
  FBitmapType = ExtractBitmapTypeFromImageFileName();
}

PMaterialMapTextureBody::Bitmap_Type
PMaterialMapTextureBody::ExtractBitmapTypeFromImageFileName() const {
  // The last dot counts, so "wood.old.PNG" gives ".PNG" and, in lower case, btPng. A dot in a
  // folder name does no harm when the file has no extension: "maps.v2/wood" gives ".v2/wood",
  // which matches nothing and ends as btSys.
  const std::string::size_type Dot = FImageFileName.rfind('.');
  if (Dot == std::string::npos)
    return btSys;
  std::string Extension = FImageFileName.substr(Dot);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, and a non-ASCII character may be negative as a plain char.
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
  // An unknown extension is not an error here; ExportPov then asks SystemImageTypeKeyword for the
  // word to write.
  return btSys;
}

} // namespace RVL
