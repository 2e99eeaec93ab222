/*
 * Keeps script lines and an export position as an object property, stores them in the scene file
 * and writes them into the POV-Ray output. Save and Load form a pair: the header, a 32-bit
 * position, the line count and the lines have to stay in the same order and width in both.
 * ExportPov compares the position with the stream's AfterItem flag, so the same call writes the
 * lines in one half of an object's export and nothing in the other.
 */
#include "Plugins/RVLRawScriptPlugin/RVLRawScript.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"

namespace RVL {

PRawScript::PInterface::PInterface(PRawScript &AOwner, const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

PRawScript::PInterface::PInterface(PRawScript &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PRawScript::PInterface::~PInterface() = default;

PRawScript *PRawScript::PInterface::Owner() const { return &FOwner; }

void PRawScript::PInterface::InsertTo(PObject::PInterface &Parent) {
  Parent.InsertPropertyPlugin(FOwner);
}

Insert_Result PRawScript::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertPropertyPlugin(FOwner);
}

PRawScript::PRawScript(const PObjectPropertyInterfaceInfo &AInfo)
    : FExportPosition(epAfterObject), FInterface(*this, AInfo) {}

// The interface is rebuilt around *this rather than copied, because it holds a reference to its
// owner. A plain copy would leave a clone's interface pointing at the property it was cloned from.
PRawScript::PRawScript(const PRawScript &rhs)
    : PObjectProperty(rhs), FExportPosition(rhs.FExportPosition), FStrings(rhs.FStrings),
      FInterface(*this, rhs.FInterface) {}

PRawScript::~PRawScript() noexcept(false) = default;

std::uint32_t PRawScript::Identifier() const { return idObjectPropertyPluginItem; }

void PRawScript::Save(PFiler &filer) const {
  PObjectPropertyPluginHeader Header;
  Header.SetPluginIdentifier(RawScriptPluginIdentifier);
  Header.SetVersion(RawScriptPluginVersion);
  Header.SetOldestCompatibleVersion(RawScriptPluginOldestCompatibleVersion);
  filer << Header;
  // The enum takes one byte in memory, but the record holds four, which is what Load reads back.
  filer << static_cast<std::int32_t>(FExportPosition);
  filer << static_cast<std::uint32_t>(FStrings.size());
  for (const std::string &Line : FStrings)
    filer << Line;
}

void PRawScript::Load(PFiler &filer) {
  // The kernel chose this property by the header already: it is read past, not checked.
  PObjectPropertyPluginHeader Header;
  filer >> Header;
  // The range is tested on the full 32-bit value before the cast to the one-byte enum. Cast first,
  // a stored 258 would turn into 2 and pass for epAfterObject.
  std::int32_t Position = 0;
  filer >> Position;
  FExportPosition = Position >= epDoNotExport && Position <= epAfterObject
                        ? static_cast<Export_Position>(Position)
                        : epDoNotExport;
  std::uint32_t Count = 0;
  filer >> Count;
  // Read line by line, never reserved from the count: a damaged count ends at the chunk's end
  // with a filer exception instead of a huge allocation.
  for (std::uint32_t i = 0; i < Count; ++i) {
    std::string Line;
    filer >> Line;
    FStrings.push_back(Line);
  }
}

PRawScript::PInterface &PRawScript::Interface() { return FInterface; }

void PRawScript::ExportPov(PPovStream &S) const {
  if (FStrings.empty())
    return;
  // epDoNotExport matches neither half, so it needs no case of its own.
  const bool Wanted = (FExportPosition == epAfterObject && S.AfterItem) ||
                      (FExportPosition == epBeforeObject && !S.AfterItem);
  if (!Wanted)
    return;
  const PObject *Object = Parent();
  // Without a parent the begin and end comments are still written, just with an empty name.
  const std::string Name = Object != nullptr ? Object->Name() : std::string();
  S << "\n";
  S.Indent() << "//------- " << Name << " Raw Script Begin -------\n";
  for (const std::string &Line : FStrings)
    S.Indent() << Line << "\n";
  S.Indent() << "//------- " << Name << " Raw Script End ---------\n";
  S << "\n";
}

PObjectProperty *PRawScript::Clone() const { return new PRawScript(*this); }

PRawScriptPluginFactory::PRawScriptPluginFactory(
    const PObjectPropertyPluginInterfaceInfoInitStruct &Init)
    : PObjectPropertyPluginFactory(Init) {}

PRawScriptPluginFactory::~PRawScriptPluginFactory() noexcept = default;

PObjectProperty *PRawScriptPluginFactory::Create() const { return new PRawScript(Info()); }

} // namespace RVL
