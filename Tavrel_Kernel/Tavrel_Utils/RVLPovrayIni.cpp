#include "Tavrel_Kernel/Tavrel_Utils/RVLPovrayIni.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace RVL {
namespace PovrayIni {

PPlaces ThisProcess() {
  PPlaces Places;
  if (const char *Named = std::getenv("POVINI"); Named != nullptr)
    Places.Named = Named;
  if (char *Current = getcwd(nullptr, 0); Current != nullptr) {
    Places.Current = Current;
    std::free(Current);
  }
  if (const char *Home = std::getenv("HOME"); Home != nullptr && Home[0] == '/')
    Places.Home = Home;
  return Places;
}

std::vector<std::string> Candidates(const PPlaces &Places) {
  std::vector<std::string> Files;
  const auto Add = [&Files](const std::string &Folder, const std::string &Name) {
    if (!Folder.empty())
      Files.push_back(Folder + (Folder.back() == '/' ? "" : "/") + Name);
  };
  if (!Places.Named.empty())
    Files.push_back(Places.Named);
  Add(Places.Current, "povray.ini");
  Add(Places.Home, ".povray/3.7/povray.ini");
  if (!Places.System.empty())
    Files.push_back(Places.System);
  Add(Places.Home, ".povrayrc");
  if (!Places.OlderSystem.empty())
    Files.push_back(Places.OlderSystem);
  return Files;
}

std::string Find(const PPlaces &Places) {
  for (const std::string &File : Candidates(Places)) {
    // As povray opens it: what opens counts, a folder of that name too. Never waited on: POVINI
    // may name a pipe.
    const int Descriptor = open(File.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Descriptor >= 0) {
      close(Descriptor);
      return File;
    }
  }
  return std::string();
}

namespace {

bool IniBlank(char C) { return C == ' ' || C == '\t'; }

bool IniLineEnd(char C) { return C == '\n' || C == '\r'; }

bool IniQuote(char C) { return C == '"' || C == '\''; }

// A povray.ini's text read item by item, as povray reads it.
class PIniLibraryReader {
public:
  explicit PIniLibraryReader(std::string Text) : FText(std::move(Text)) {}

  std::vector<std::string> Read() {
    while (Item()) {
    }
    return std::move(FPaths);
  }

private:
  bool AtEnd() const { return FAt >= FText.size(); }
  char Here() const { return FText[FAt]; }
  bool Stops(char C) const { return IniBlank(C) || IniLineEnd(C) || C == ';'; }

  void SkipBlanks() {
    while (!AtEnd() && IniBlank(Here()))
      ++FAt;
  }
  void SkipLine() {
    while (!AtEnd() && !IniLineEnd(Here()))
      ++FAt;
  }
  // The text up to the next stop: a blank, a ";" or the line's end.
  std::string Word() {
    const std::size_t Start = FAt;
    while (!AtEnd() && !Stops(Here()))
      ++FAt;
    return FText.substr(Start, FAt - Start);
  }
  // A quoted value from its opening quote on: it may run over line ends, and an unclosed one
  // takes the rest of the file (false).
  bool Quoted(std::string &Value) {
    const std::size_t Close = FText.find(Here(), FAt + 1);
    if (Close == std::string::npos) {
      FAt = FText.size();
      return false;
    }
    Value = FText.substr(FAt + 1, Close - FAt - 1);
    FAt = Close + 1;
    return true;
  }
  void Keep(const std::string &Value) {
    if (!Value.empty())
      FPaths.push_back(Value);
  }

  // Reads one item; false once povray reads no more of the file.
  bool Item() {
    SkipBlanks();
    if (AtEnd())
      return false;
    if (IniLineEnd(Here())) {
      ++FAt;
      return true;
    }
    if (Here() == ';') {
      SkipLine();
      return true;
    }
    // A section label: povray reads a file it is not told a section of only up to there.
    if (Here() == '[')
      return false;
    if (Here() == '+' || Here() == '-')
      return Switch();
    return NameValue();
  }

  // "+Xvalue" or "-Xvalue"; several may share a line.
  bool Switch() {
    ++FAt;
    const bool Library = !AtEnd() && (Here() == 'L' || Here() == 'l');
    if (Library) {
      ++FAt;
      if (AtEnd() || Stops(Here())) {
        // An empty +L: povray refuses the file.
        SkipLine();
        return true;
      }
    }
    if (!Library) {
      // Another switch: its letters and value, which may quote a blank ("+O\"a b.png\"").
      std::string Quote;
      while (!AtEnd() && !Stops(Here()))
        if (!IniQuote(Here()))
          ++FAt;
        else if (!Quoted(Quote))
          return false;
      return true;
    }
    std::string Value;
    if (!AtEnd() && IniQuote(Here())) {
      if (!Quoted(Value))
        return false;
    } else {
      Value = Word();
    }
    Keep(Value);
    return true;
  }

  // "name=value", the last item of its line.
  bool NameValue() {
    const std::size_t NameStart = FAt;
    while (!AtEnd() && !Stops(Here()) && Here() != '=')
      ++FAt;
    std::string Name = FText.substr(NameStart, FAt - NameStart);
    for (char &C : Name)
      C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    SkipBlanks();
    if (AtEnd() || Here() != '=') {
      // A word without "=": povray refuses the file.
      SkipLine();
      return true;
    }
    ++FAt;
    SkipBlanks();
    const bool Library = Name == "library_path";
    if (!AtEnd() && IniQuote(Here())) {
      std::string Value;
      if (!Quoted(Value))
        return false;
      if (Library)
        Keep(Value);
      SkipLine();
      return true;
    }
    const std::size_t Start = FAt;
    const std::string First = Word();
    SkipBlanks();
    // After its first word, a bare value ends at a comment or at a switch (which povray passes
    // over); else it runs on to a comment or the line's end, blanks and all.
    const bool SwitchNext = FAt + 1 < FText.size() && (Here() == '+' || Here() == '-') &&
                            !IniBlank(FText[FAt + 1]) && !IniLineEnd(FText[FAt + 1]);
    std::string Value = First;
    if ((AtEnd() || Here() != ';') && !SwitchNext) {
      FAt = Start;
      while (!AtEnd() && !IniLineEnd(Here()) && Here() != ';')
        ++FAt;
      Value = FText.substr(Start, FAt - Start);
    }
    if (Library)
      Keep(Value);
    SkipLine();
    return true;
  }

  const std::string FText;
  std::size_t FAt = 0;
  std::vector<std::string> FPaths;
};

} // namespace

std::vector<std::string> LibraryPaths(std::istream &In) {
  return PIniLibraryReader(
             std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()))
      .Read();
}

std::vector<std::string> LibraryPaths(const PPlaces &Places) {
  const std::string File = Find(Places);
  if (File.empty())
    return {};
  PUserFileStream In(File);
  if (!In.IsOpen())
    return {};
  return LibraryPaths(In);
}

} // namespace PovrayIni
} // namespace RVL
