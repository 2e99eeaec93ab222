#pragma once

#include <string>

namespace RVL {

// The base of the user's data folders: $XDG_DATA_HOME, else $HOME/.local/share; empty when
// neither names an absolute folder. Nothing is created here.
std::string UserDataHome();

// The renderer host's settings file, pvengine.ini, in which the program registers its GUI
// extension and from which the host loads it; the program and the host both ask here, so they
// never disagree. A file under the documents folder ($XDG_DOCUMENTS_DIR, else $HOME/Documents)
// at POV-Ray/v3.6/ini/pvengine.ini is kept while it exists, for users who keep one there;
// otherwise the file is pvengine.ini in the per-user data folder (UserDataHome()/Tavrel3D),
// which every account has and the program already owns, so that a new account needs nothing
// made by hand. Empty when there is no per-user data folder either.
std::string PvengineIniFile();

// The environment variable in which the program hands a renderer host it starts the read end
// of the host's lifeline, a pipe whose write end only the program holds: the host ends when it
// closes, that is when the program ends, however it ends.
constexpr const char *PvengineLifelineVariable = "TAVREL_PVENGINE_LIFELINE";

} // namespace RVL
