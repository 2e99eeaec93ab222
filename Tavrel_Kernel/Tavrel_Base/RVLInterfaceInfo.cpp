/*
 * Supplies the defaults for a class record with no dialogs, popup or plug-in, and the constructors
 * of menu verbs.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLInterfaceInfo.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

namespace RVL {

PInterfaceInfo::~PInterfaceInfo() {}

int PInterfaceInfo::DialogCount() const { return 0; }

const PPluginInfo *PInterfaceInfo::PluginInfo() const { return nullptr; }

// With a count of 0 no index is valid; a derived record that raises DialogCount must override this
// too.
TRVLCustomDialog *PInterfaceInfo::Dialogs(int) const { RVL_THROW("index out of bounds"); }

TRVLCustomPopupDialog *PInterfaceInfo::PopupDialog() const { return nullptr; }

PVerb::PVerb(const std::string &AName, std::uint32_t AId) : Name(AName), Id(AId) {}

PVerb::PVerb(const std::string &AName, const std::string &APluginIdentifier, std::uint32_t AId)
    : PluginIdentifier(APluginIdentifier), Name(AName), Id(AId) {}

} // namespace RVL
