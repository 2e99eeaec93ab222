/*
 * Stores and restores the records that identify plug-ins in a scene file: the full plug-in
 * description and the two short headers that open plug-in items. Each Load reads exactly the
 * sequence its Save writes, with no count or field tags, so a change to one side must be made to
 * the other. Loading the full record also brings outdated identifiers up to date.
 */
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

// Plug-in record --------------------------------------------------------------------------------

PPluginInfo::PPluginInfo()
    : FVersion(0), FOldestCompatibleVersion(0), FPluginGlyphImageIndex(-1), FPluginType(0) {}

// Memberwise, so unlike a trip through a file it also carries the caption and the glyph index.
PPluginInfo::PPluginInfo(const PPluginInfo &rhs) = default;

PPluginInfo &PPluginInfo::operator=(const PPluginInfo &rhs) = default;

PPluginInfo::~PPluginInfo() noexcept(false) {}

std::uint32_t PPluginInfo::Identifier() const { return idPluginInfo; }

void PPluginInfo::Save(PFiler &filer) const {
  filer << FName << FAuthor << FWebPage << FEmailAdress << FDescription << FPluginIdentifier;
  filer << FVersion << FOldestCompatibleVersion << FPluginType;
  filer << FLicense << FCopyright;
}

void PPluginInfo::Load(PFiler &filer) {
  filer >> FName >> FAuthor >> FWebPage >> FEmailAdress >> FDescription >> FPluginIdentifier;
  filer >> FVersion >> FOldestCompatibleVersion >> FPluginType;
  filer >> FLicense >> FCopyright;
  // Done after all fields are read, and only on an exact match. A record loaded with an old
  // spelling is saved again with the current one, and other identifiers pass unchanged.
  if (FPluginIdentifier == LegacyRawScriptPluginIdentifier)
    FPluginIdentifier = RawScriptPluginIdentifier;
  else if (FPluginIdentifier == LegacyTubePluginIdentifier)
    FPluginIdentifier = TubePluginIdentifier;
}

// Shape plug-in header --------------------------------------------------------------------------

PShapePluginHeader::PShapePluginHeader() : FVersion(0), FOldestCompatibleVersion(0) {}

PShapePluginHeader::PShapePluginHeader(const PShapePluginHeader &rhs) = default;

PShapePluginHeader &PShapePluginHeader::operator=(const PShapePluginHeader &rhs) = default;

PShapePluginHeader::~PShapePluginHeader() noexcept(false) {}

std::uint32_t PShapePluginHeader::Identifier() const { return idShapePluginHeader; }

// The object name comes last, after the same three fields that open the property header.
void PShapePluginHeader::Save(PFiler &filer) const {
  filer << FPluginIdentifier << FVersion << FOldestCompatibleVersion << FObjectName;
}

void PShapePluginHeader::Load(PFiler &filer) {
  filer >> FPluginIdentifier >> FVersion >> FOldestCompatibleVersion >> FObjectName;
}

// Object-property plug-in header ----------------------------------------------------------------

PObjectPropertyPluginHeader::PObjectPropertyPluginHeader()
    : FVersion(0), FOldestCompatibleVersion(0) {}

PObjectPropertyPluginHeader::PObjectPropertyPluginHeader(const PObjectPropertyPluginHeader &rhs) =
    default;

PObjectPropertyPluginHeader &
PObjectPropertyPluginHeader::operator=(const PObjectPropertyPluginHeader &rhs) = default;

PObjectPropertyPluginHeader::~PObjectPropertyPluginHeader() noexcept(false) {}

std::uint32_t PObjectPropertyPluginHeader::Identifier() const {
  return idObjectPropertyPluginHeader;
}

// Unlike the shape header, this one stores no object name, so the two layouts are not
// interchangeable.
void PObjectPropertyPluginHeader::Save(PFiler &filer) const {
  filer << FPluginIdentifier << FVersion << FOldestCompatibleVersion;
}

void PObjectPropertyPluginHeader::Load(PFiler &filer) {
  filer >> FPluginIdentifier >> FVersion >> FOldestCompatibleVersion;
}

} // namespace RVL
