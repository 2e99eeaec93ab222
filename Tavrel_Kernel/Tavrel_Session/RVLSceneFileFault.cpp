/*
 * Turns the fault that a filer recorded while reading, together with the exception that ended the
 * reading, into a sentence for the user and a line for the log. Class ids are looked up in one
 * table, which tells an unknown id from a known one that has no words for a user. The user's
 * sentence is built from the kind of fault, the byte offset and the innermost open item that has a
 * name; the log line keeps the raw ids and the exception's own text. Both escape what may come
 * from the damaged file.
 */
#include "Tavrel_Kernel/Tavrel_Session/RVLSceneFileFault.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLSceneFile.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <cstdio>
#include <string>

namespace RVL {

namespace {

struct PKindName {
  // Searched by value, so the order of the table's rows does not matter while each id stands in it
  // once.
  std::uint32_t Id;
  const char *Name; // null: a part a user never meets on its own
};

// The captions under which the program registers the classes' factories, in lower case.
constexpr PKindName KindNames[] = {
    {idTextureCollection, nullptr},
    {idVersionInfo, nullptr},
    {idSession, nullptr},
    {idViewPort, "view"},
    {idSphere, "sphere"},
    {idCylinder, "cylinder"},
    {idTorus, "torus"},
    {idCone, "cone"},
    {idUnusedModel04, nullptr},
    {idPlane, "plane"},
    {idDisc, "disc"},
    {idLight, "light source"},
    {idSphereSweep, "sphere sweep"},
    {idScene, "scene"},
    {idLightGroup, "light group"},
    {idLightPhotons, "photons"},
    {idPointTransform, "transformation"},
    {idLineTransform, "transformation"},
    {idSolidTransform, "transformation"},
    {idUnusedModel20, nullptr},
    {idCSG, "CSG"},
    {idBox, "box"},
    {idSuperEllipsoid, "superellipsoid"},
    {idBlob, "blob"},
    {idSphericalBlobComponent, "spherical blob component"},
    {idCylindricalBlobComponent, "cylindrical blob component"},
    {idRainbow, "rainbow"},
    {idFog, "fog"},
    {idSkySphere, "sky sphere"},
    {idLathe, "lathe"},
    {idSor, "sor"},
    {idPrism, "prism"},
    {idBicubicBezierPatch, "bicubic Bezier patch"},
    {idHeightField, "height field"},
    {idText, "text"},
    {idCamera, "camera"},
    {idShapePhotons, "photons"},
    {idIk, "inverse kinematics"},
    {idTriangle, "triangle"},
    {idSmoothTriangle, "smooth triangle"},
    {idPolygon, "polygon"},
    {idMeshTwo, "mesh2"},
    {idReference, "reference object"},
    {idReferenceArray, "object array"},
    {idOrbitTransform, "transformation"},
    {idComment, "comment"},
    {idPluginInfo, nullptr},
    {idShapePluginHeader, nullptr},
    {idShapePluginItem, "plug-in shape"},
    {idObjectPropertyPluginHeader, nullptr},
    {idObjectPropertyPluginItem, "plug-in property"},
    {idMaterial, "material"},
    {idPlainTextureBody, nullptr},
    {idPigment, "pigment"},
    {idColorMap, "color map"},
    {idWarpRepeat, "warp"},
    {idWarpBlackHole, "warp"},
    {idWarpTurbulence, "warp"},
    {idWarpMapping, "warp"},
    {idTurbulence, "turbulence"},
    {idPigmentMap, "pigment map"},
    {idIridescence, "iridescence"},
    {idReflection, "reflection"},
    {idFinish, "finish"},
    {idSolidColorPigmentBody, nullptr},
    {idQuickColor, "quick color"},
    {idScattering, "scattering"},
    {idPatternTransform, "transformation"},
    {idLayeredTextureBody, nullptr},
    {idTextureListTextureBody, nullptr},
    {idBlendMapTextureBody, nullptr},
    {idPatternedTexture, "texture"},
    {idNonPatternedTexture, "texture"},
    {idInterior, "interior"},
    {idMedia, "media"},
    {idDensity, "density"},
    {idSlopeMap, "slope map"},
    {idNormal, "normal"},
    {idWaveModifier, nullptr},
    {idTextureMap, "texture map"},
    {idNormalMap, "normal map"},
    {idDensityMap, "density map"},
    {idTexturePattern, nullptr},
    {idBlendMapNormalBody, nullptr},
    {idBlendMapPigmentBody, nullptr},
    {idNormalListNormalBody, nullptr},
    {idColorListPigmentBody, nullptr},
    {idPigmentListPigmentBody, nullptr},
    {idDensityListDensityBody, nullptr},
    {idBlendMapDensityBody, nullptr},
    {idPigmentPattern, nullptr},
    {idNormalPattern, nullptr},
    {idDensityPattern, nullptr},
    {idInteriorTexture, "interior texture"},
    {idUVMapping, "UV mapping"},
    {idNormalModifier, nullptr},
    {idBumpMapNormalBody, nullptr},
    {idImageMapPigmentBody, nullptr},
    {idMaterialMapTextureBody, nullptr},
    {idMaterialMapTexture, "texture"},
    {idNormalMapCollection, nullptr},
    {idPigmentMapCollection, nullptr},
    {idTextureMapCollection, nullptr},
    {idDensityMapCollection, nullptr},
    {idColorMapCollection, nullptr},
    {idFinishCollection, nullptr},
    {idMaterialCollection, nullptr},
    {idInteriorCollection, nullptr},
    {idMediaCollection, nullptr},
    {idDensityCollection, nullptr},
    {idPigmentCollection, nullptr},
    {idSlopeMapCollection, nullptr},
    {idNormalCollection, nullptr},
    {idAttributesCollection, nullptr},
    {idLayer, "layer"},
    {idLayersManager, nullptr},
    {idFloatTrack, nullptr},
    {idIntTrack, nullptr},
    {idBooleanTrack, nullptr},
    {idFloatSequence, nullptr},
    {idIntSequence, nullptr},
    {idBooleanSequence, nullptr},
    {idThumbnail, "thumbnail"},
    {idGlobalSettings, "global settings"},
    {idRadiosity, "radiosity"},
    {idPhotonMap, "photon map"},
    {idRenderSettings, "render settings"},
    {idColor, nullptr},
    {idModelColor, nullptr},
    {idLightColorParameter, nullptr},
    {idVectorParameter, nullptr},
    {idColorParameter, nullptr},
    {idFloatParameter, nullptr},
    {idBooleanParameter, nullptr},
    {idIntParameter, nullptr},
};

// Null means that the id is not in the table at all. A row whose Name is null is still returned,
// and callers rely on that difference.
const PKindName *FindKind(std::uint32_t Id) {
  for (const PKindName &Kind : KindNames)
    if (Kind.Id == Id)
      return &Kind;
  return nullptr;
}

// Makes a kind fit into a sentence: "scene" becomes "the scene", as a file is spoken of as having
// one, "interior" becomes "an interior" and "light source" "a light source".
std::string WithArticle(const std::string &Kind) {
  if (Kind == "scene")
    return "the scene";
  const char First = Kind.empty() ? 'x' : Kind[0];
  const bool Vowel =
      First == 'a' || First == 'e' || First == 'i' || First == 'o' || First == 'u' || First == 'U';
  return (Vowel ? "an " : "a ") + Kind;
}

// Text read from a damaged file, as it can be shown: every byte outside printable ASCII as \xNN,
// and no more than Longest bytes of it.
std::string EscapedText(const std::string &Name, std::size_t Longest) {
  std::string Text;
  for (std::size_t i = 0; i < Name.size() && i < Longest; ++i) {
    // Through unsigned char a byte such as 0xE9 stays 233. As a negative char it would be widened
    // to eight hex digits and not fit the escape.
    const unsigned char C = static_cast<unsigned char>(Name[i]);
    // The backslash is escaped too, as \x5C, so that a backslash in the result can only begin an
    // escape and the original bytes can be told from it.
    if (C >= 0x20 && C < 0x7F && C != '\\') {
      Text += static_cast<char>(C);
    } else {
      // Four characters, such as \x0A, and the closing null.
      char Escape[5];
      std::snprintf(Escape, sizeof Escape, "\\x%02X", static_cast<unsigned>(C));
      Text += Escape;
    }
  }
  // Longest counts bytes of the name, not of the result: 64 bytes that all need escaping give 256
  // characters before the dots.
  if (Name.size() > Longest)
    Text += "...";
  return Text;
}

std::string ShownName(const std::string &Name) { return EscapedText(Name, 64); }

// The message of the kernel exception that Error is, empty for any other failure.
std::string KernelMessage(const std::exception *Error) {
  // A dynamic_cast of a null pointer gives null, so a caller without an exception gets the empty
  // text. The two classes are tried one after the other, each having its own Message.
  if (const auto *Kernel = dynamic_cast<const PException *>(Error))
    return Kernel->Message;
  if (const auto *Filer = dynamic_cast<const PFilerException *>(Error))
    return Filer->Message;
  return std::string();
}

bool StartsWith(const std::string &Text, const char *Prefix) {
  // A text shorter than the prefix compares unequal, so it needs no length check of its own.
  return Text.compare(0, std::char_traits<char>::length(Prefix), Prefix) == 0;
}

// The name that a message about an identifier ends with, after Prefix; false for any other
// message.
bool IdentifierIn(const std::string &Message, std::string &Name, bool &Conflict) {
  // The comparison minds case, so both spellings of each message are listed. A message reworded
  // where it is thrown must be changed here as well, or the user gets the general sentence about a
  // wrong value.
  static const char *const Invalid[] = {"invalid identifier: ", "Invalid Identifier: "};
  static const char *const Taken[] = {"identifier conflict: ", "Identifier conflict: "};
  for (const char *Prefix : Invalid)
    if (StartsWith(Message, Prefix)) {
      // Everything after the prefix is the name, which may be empty or hold any bytes; whoever
      // shows it has to escape it. Where no prefix matches, Name and Conflict are left untouched.
      Name = Message.substr(std::char_traits<char>::length(Prefix));
      Conflict = false;
      return true;
    }
  for (const char *Prefix : Taken)
    if (StartsWith(Message, Prefix)) {
      Name = Message.substr(std::char_traits<char>::length(Prefix));
      Conflict = true;
      return true;
    }
  return false;
}

const char *FaultKindWord(PFiler::TReadFaultKind Kind) {
  // Without a default label, compilers that check switches over enums can point out a newly added
  // kind. A value outside the enum falls through to "unknown".
  switch (Kind) {
  case PFiler::TReadFaultKind::None:
    return "none";
  case PFiler::TReadFaultKind::EndOfFile:
    return "end of file";
  case PFiler::TReadFaultKind::ChunkSize:
    return "chunk size";
  case PFiler::TReadFaultKind::UnexpectedChunk:
    return "unexpected chunk";
  case PFiler::TReadFaultKind::TooDeep:
    return "too deep";
  case PFiler::TReadFaultKind::TooLongString:
    return "too long string";
  case PFiler::TReadFaultKind::Other:
    return "other";
  }
  return "unknown";
}

std::string HexWord(std::uint32_t Value) {
  // Room for "0x", eight digits and the closing null: 255 gives 0x000000FF.
  char Text[11];
  std::snprintf(Text, sizeof Text, "0x%08X", static_cast<unsigned>(Value));
  return Text;
}

} // namespace

// Empty both for an id that is not in the table and for one that has no name there; IsKnownClassId
// tells the two apart.
std::string ItemKindName(std::uint32_t Id) {
  const PKindName *Kind = FindKind(Id);
  return Kind != nullptr && Kind->Name != nullptr ? Kind->Name : std::string();
}

bool IsKnownClassId(std::uint32_t Id) { return FindKind(Id) != nullptr; }

// The fault's kind chooses the sentence. Error is consulted only for the kind Other, where its
// message is the one clue to what went wrong, and it may be null.
std::string DamagedFileText(const std::string &Name, const PFiler::PReadFault &Fault,
                            const std::exception *Error) {
  using Kind = PFiler::TReadFaultKind;
  const std::string Start = "The file " + Name + " is damaged: ";
  // The innermost item being read that a user knows by its kind.
  std::string Inside;
  // The open items run from the outermost to the innermost, so the search goes from the back and
  // passes over parts without a name. With a scene, a material and a plain texture body open, it
  // settles on "material".
  for (auto It = Fault.Items.rbegin(); It != Fault.Items.rend() && Inside.empty(); ++It)
    Inside = ItemKindName(*It);
  // This text gives no byte, and it is settled before the offset is formatted.
  if (Fault.Kind == Kind::None)
    return Start + "it cannot be read" +
           (Inside.empty() ? std::string() : " in the middle of " + WithArticle(Inside)) + ".";
  const std::string Byte = GroupedNumber(Fault.Offset);
  // With offset 1234567 inside a sphere this reads "at byte 1,234,567, in a sphere,", and without
  // a named item "at byte 1,234,567". The second comma closes the insertion, so what follows only
  // has to start with a space.
  const std::string Where =
      "at byte " + Byte + (Inside.empty() ? std::string() : ", in " + WithArticle(Inside) + ",");
  const std::string UnknownKind =
      Where + " it holds an object of a kind that this version of Tavrel3D does not know.";
  const std::string Message = KernelMessage(Error);
  switch (Fault.Kind) {
  // Already answered above; the label keeps the switch complete.
  case Kind::None:
    break;
  case Kind::EndOfFile:
    // Where is not used here, because the item is what the file breaks off in: "it ends at byte
    // 512 in the middle of a sphere."
    return Start + "it ends at byte " + Byte +
           (Inside.empty() ? std::string() : " in the middle of " + WithArticle(Inside)) + ".";
  case Kind::ChunkSize:
    return Start + Where + " the length it records for a part does not match what the part holds.";
  case Kind::UnexpectedChunk: {
    // The unknown id has to be sorted out first, since ItemKindName gives an empty text for it as
    // well as for a nameless part. After that a light gives "it holds a light source where none
    // belongs", while a colour parameter, which has no name, gives the sentence about the order of
    // parts.
    if (!IsKnownClassId(Fault.ChunkRead))
      return Start + UnknownKind;
    const std::string Found = ItemKindName(Fault.ChunkRead);
    if (!Found.empty())
      return Start + Where + " it holds " + WithArticle(Found) + " where none belongs.";
    return Start + Where + " its parts are not in the order they belong in.";
  }
  case Kind::TooDeep:
    return Start + Where + " its parts are nested more than " +
           std::to_string(PFiler::MaxChunkNesting) + " levels deep.";
  case Kind::TooLongString:
    return Start + Where + " a text is longer than " + std::to_string(PFiler::MaxStringLength) +
           " characters.";
  case Kind::Other: {
    // A factory that is not found is told in the same words as an unknown chunk id. The whole
    // message must match, so this text is tied to the one that is thrown.
    if (Message == "creation failure - no such factory")
      return Start + UnknownKind;
    std::string Identifier;
    bool Conflict = false;
    // For "identifier conflict: Ball" inside a sphere at byte 90 the sentence ends: at byte 90, a
    // sphere has the name of another item: "Ball".
    if (IdentifierIn(Message, Identifier, Conflict)) {
      const std::string Holder = Inside.empty() ? "an item" : WithArticle(Inside);
      return Start + "at byte " + Byte + ", " + Holder +
             (Conflict ? " has the name of another item: \""
                       : " has a name that is not valid: \"") +
             ShownName(Identifier) + "\".";
    }
    return Start + Where + " it holds a value that cannot be right.";
  }
  }
  // Reached only by a kind that the switch has no label for, which then gets the same general
  // sentence as Other.
  return Start + Where + " it holds a value that cannot be right.";
}

std::string DamagedFileLogText(const std::string &Name, const PFiler::PReadFault &Fault,
                               const std::exception *Error) {
  std::string Text = "cannot read " + Name + ": ";
  // Without an exception object there is no what() to quote, and the fault's details still follow.
  Text += Error != nullptr ? Error->what() : "an exception of an unknown type";
  Text += std::string("; fault: ") + FaultKindWord(Fault.Kind) + " at byte " +
          std::to_string(Fault.Offset) + ", chunk id read " + HexWord(Fault.ChunkRead) + ", " +
          std::to_string(Fault.Items.size()) + " items open";
  // The innermost few: a chain of a thousand nested opticals says nothing more.
  constexpr std::size_t Shown = 8;
  // The size is compared before the subtraction because it is unsigned and would wrap around. With
  // 20 items open First is 12 and items 12 to 19 are listed; with 5 it is 0 and all are.
  const std::size_t First = Fault.Items.size() > Shown ? Fault.Items.size() - Shown : 0;
  // The colon is written with the first id, so a fault with no open items ends cleanly after "0
  // items open".
  for (std::size_t i = First; i < Fault.Items.size(); ++i)
    Text += (i == First ? ": " : " ") + HexWord(Fault.Items[i]);
  // The finished line is escaped as a whole, since the name and the exception's text may both hold
  // odd bytes; a line break becomes \x0A and the entry stays on one line. With npos as the limit
  // nothing is cut and no dots are added.
  return EscapedText(Text, std::string::npos);
}

// Fills the text, caption, log and damage of the refusal. Previous stays empty here, as this
// function has only the shown name and not the folder to search.
PSceneFileRefusal DamagedFileRefusal(const std::string &Name, const PFiler::PReadFault &Fault,
                                     const std::exception *Error) {
  PSceneFileRefusal Refusal;
  Refusal.Caption = "File Corrupted";
  Refusal.Text = std::string("Tavrel3D has encountered problems reading the file.") +
                 " The operation will be aborted. \n" + DamagedFileText(Name, Fault, Error);
  Refusal.Log = DamagedFileLogText(Name, Fault, Error);
  // The same sentence that ends Text, kept apart for a window that shows it by itself.
  Refusal.Damage = DamagedFileText(Name, Fault, Error);
  return Refusal;
}

std::string GroupedNumber(std::uint64_t Value) {
  const std::string Digits = std::to_string(Value);
  std::string Text;
  for (std::size_t i = 0; i < Digits.size(); ++i) {
    // A comma goes in where the number of digits still to come is a multiple of three: 1234567
    // gets one before the 2 (six left) and one before the 5 (three left), giving 1,234,567. The
    // test on i keeps 123456 from starting with a comma.
    if (i > 0 && (Digits.size() - i) % 3 == 0)
      Text += ',';
    Text += Digits[i];
  }
  return Text;
}

} // namespace RVL
