#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLGdiPath.h"

#include <memory>
#include <string>
#include <vector>

namespace RVL {

// The fonts installed on the system, as the text object needs them: which installed font lives in
// a file of a given name, and the glyph outlines of a font at a character height of 100 units,
// drawn into a device context's path the way the platform's text output records a path.
namespace InstalledFonts {

// The installed font whose file part equals FileName; when none does, the one whose file part
// equals it without regard to case (scenes of older versions stored names lower-cased, while the
// files here keep their case: "DejaVuSans.ttf"). When several match, the one listed last. Face is
// its family and style ("DejaVu Sans Bold"), Path its full file name. False when no installed
// font matches.
TAVREL3D_KERNEL_API bool FindFontFile(const std::string &FileName, std::string &Face,
                                      std::string &Path);

// The folders where povray, run alone on a script, looks for the fonts it names besides its
// current folder: the library folders of the settings file it reads, as it reads them
// (PovrayIni::LibraryPaths), when started in this process's current folder.
TAVREL3D_KERNEL_API std::vector<std::string> PovrayLibraryPaths();

// The name a script gives to the font a text stores (Font), so that povray alone finds it: the
// installed file's own name when the first file of that name in LibraryPaths (povray's search
// order) is that font, else the file's full path. Font itself when it names an existing file
// through a folder, or when no installed font matches (povray then says which file it misses).
TAVREL3D_KERNEL_API std::string ScriptFontName(const std::string &Font,
                                               const std::vector<std::string> &LibraryPaths);

// The Unicode character that a byte of a string stands for in Windows-1252: the bytes 0x80 to
// 0x9F hold the code page's punctuation, the others are Latin-1.
TAVREL3D_KERNEL_API unsigned int CharacterOfByte(unsigned char Byte);

} // namespace InstalledFonts

// One font file opened at an em of 100 units, unhinted. TextOut records one character's outline
// at the pen position (baseline at y = 0, y downward, points rounded to whole units as a device
// path holds them) into the context's path and advances the pen by the character's advance width.
// Outer outlines run so that the extruder's wall normals point outward.
class TAVREL3D_KERNEL_API PFontOutlines {
public:
  // Opened() is false when the file cannot be read as a font.
  explicit PFontOutlines(const std::string &Path);
  PFontOutlines(const PFontOutlines &) = delete;
  PFontOutlines &operator=(const PFontOutlines &) = delete;
  ~PFontOutlines();

  bool Opened() const;
  // Whether the font has scalable TrueType outlines.
  bool IsTrueType() const;
  // Throws std::runtime_error when the character's glyph cannot be loaded or read.
  void TextOut(HDC hdc, unsigned char Byte);
  double PenX() const { return FPenX; }
  void SetPenX(double rhs) { FPenX = rhs; }

private:
  struct PState;
  std::unique_ptr<PState> FState;
  double FPenX;
};

} // namespace RVL
