#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <istream>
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

// The library folders a povray.ini gives, as povray 3.7 reads the file, in file order: the values
// of its Library_Path lines (the name in any case, blanks around "=") and of its +L and -L
// switches (several may share a line, with other switches and one name=value last).
// A value quoted with " or ' is what the quotes hold, a ";", blanks and line ends included; an
// unclosed quote takes the rest of the file. A bare value ends at a ";" (blanks before it
// dropped), or after its first word when a switch follows that word (the switch then passed over,
// as povray does); otherwise it runs to the end of the line, blanks and all (povray then finds no
// such folder). A ";" starts a comment. The first section label ("[name]") ends the file: povray
// reads a file it is not told a section of only up to there. Lines end at "\n" or "\r". A line
// povray refuses (a word without "=", an empty +L) gives nothing from there on. Values are given
// as povray takes them, folders or not; an empty value is left out.
TAVREL3D_KERNEL_API std::vector<std::string> LibraryPaths(std::istream &In);

// The library folders of the file povray reads for Places (Find); none when no file opens. A pipe
// or a device in the file's place is never waited on.
TAVREL3D_KERNEL_API std::vector<std::string> LibraryPaths(const PPlaces &Places);

} // namespace PovrayIni
} // namespace RVL
