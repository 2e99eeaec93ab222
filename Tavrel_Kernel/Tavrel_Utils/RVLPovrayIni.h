#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <string>
#include <vector>

namespace RVL {

// The settings file that povray 3.7 reads at its start (its Library_Path entries among them: where
// it finds include files and fonts). povray tries these in turn and reads the first that opens,
// and no other: the file $POVINI names, povray.ini in the current folder,
// $HOME/.povray/3.7/povray.ini, the system's /etc/povray/3.7/povray.ini, and, as povray 3.5 did,
// $HOME/.povrayrc and /etc/povray.ini. A $POVINI that names no file is passed over; a file that
// opens, yet holds nothing, ends the search all the same.
namespace PovrayIni {

// What the search depends on. An empty entry is left out of it.
struct TAVREL3D_KERNEL_API PPlaces {
  std::string Named;   // $POVINI
  std::string Current; // the folder povray is started in
  std::string Home;    // $HOME
  std::string System = "/etc/povray/3.7/povray.ini";
  std::string OlderSystem = "/etc/povray.ini";
};

// The places of this process: its environment and its current folder. A HOME that is not an
// absolute folder counts as none.
TAVREL3D_KERNEL_API PPlaces ThisProcess();

// The files povray tries, in its order.
TAVREL3D_KERNEL_API std::vector<std::string> Candidates(const PPlaces &Places);

// The file povray reads: the first candidate that opens for reading; empty when none does.
TAVREL3D_KERNEL_API std::string Find(const PPlaces &Places);

} // namespace PovrayIni
} // namespace RVL
