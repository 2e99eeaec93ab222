#include "Tavrel_Kernel/Tavrel_Objects/RVLInstalledFonts.h"

#include "Tavrel_Kernel/Tavrel_Utils/RVLPovrayIni.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace RVL {

namespace {

std::string FontFilePart(const std::string &Path) {
  const std::size_t Slash = Path.find_last_of("/\\");
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string LowerFilePart(const std::string &Path) {
  std::string Part = FontFilePart(Path);
  for (char &c : Part)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Part;
}

// Windows-1252's characters for the bytes 0x80 .. 0x9F; 0 where the code page has none.
constexpr unsigned int Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

namespace {

struct PInstalledFontEntry {
  std::string Face;
  std::string Path;
};

// The installed fonts by their lower-cased file part. Loading fontconfig's configuration and
// listing every font costs milliseconds, and a scene may hold thousands of text objects: the list
// is read once and read again only when a name is missing and fontconfig's files have changed
// since (a font installed while the program runs).
class PInstalledFontTable {
public:
  ~PInstalledFontTable() {
    if (FConfig != nullptr)
      FcConfigDestroy(FConfig);
  }

  bool Find(const std::string &FileName, std::string &Face, std::string &Path) {
    std::lock_guard<std::mutex> Lock(FMutex);
    const std::string Lower = LowerFilePart(FileName);
    if (FConfig == nullptr || (FLower.count(Lower) == 0 && !FcConfigUptoDate(FConfig)))
      Reload();
    auto Entry = FExact.find(FileName);
    if (Entry == FExact.end()) {
      Entry = FLower.find(Lower);
      if (Entry == FLower.end())
        return false;
    }
    Face = Entry->second.Face;
    Path = Entry->second.Path;
    return true;
  }

private:
  void Reload() {
    if (FConfig != nullptr)
      FcConfigDestroy(FConfig);
    FExact.clear();
    FLower.clear();
    FConfig = FcInitLoadConfigAndFonts();
    if (FConfig == nullptr)
      return;
    FcPattern *Pattern = FcPatternCreate();
    FcObjectSet *Objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_STYLE, nullptr);
    FcFontSet *Fonts = FcFontList(FConfig, Pattern, Objects);
    if (Fonts != nullptr) {
      for (int i = 0; i < Fonts->nfont; ++i) {
        FcChar8 *File = nullptr;
        if (FcPatternGetString(Fonts->fonts[i], FC_FILE, 0, &File) != FcResultMatch)
          continue;
        PInstalledFontEntry Entry;
        Entry.Path = reinterpret_cast<const char *>(File);
        FcChar8 *Family = nullptr, *Style = nullptr;
        if (FcPatternGetString(Fonts->fonts[i], FC_FAMILY, 0, &Family) == FcResultMatch)
          Entry.Face = reinterpret_cast<const char *>(Family);
        if (FcPatternGetString(Fonts->fonts[i], FC_STYLE, 0, &Style) == FcResultMatch)
          Entry.Face += std::string(" ") + reinterpret_cast<const char *>(Style);
        // When several fonts share a file name, the one listed last is the one found.
        FExact.insert_or_assign(FontFilePart(Entry.Path), Entry);
        FLower.insert_or_assign(LowerFilePart(Entry.Path), std::move(Entry));
      }
      FcFontSetDestroy(Fonts);
    }
    FcObjectSetDestroy(Objects);
    FcPatternDestroy(Pattern);
  }

  std::mutex FMutex;
  FcConfig *FConfig = nullptr;
  // By the file part as it is, and lower-cased.
  std::unordered_map<std::string, PInstalledFontEntry> FExact;
  std::unordered_map<std::string, PInstalledFontEntry> FLower;
};

} // namespace

bool InstalledFonts::FindFontFile(const std::string &FileName, std::string &Face,
                                  std::string &Path) {
  static PInstalledFontTable Table;
  return Table.Find(FileName, Face, Path);
}

std::vector<std::string> InstalledFonts::PovrayLibraryPaths() {
  return PovrayIni::LibraryPaths(PovrayIni::ThisProcess());
}

std::string InstalledFonts::ScriptFontName(const std::string &Font,
                                           const std::vector<std::string> &LibraryPaths) {
  std::error_code Error;
  if (Font.find('/') != std::string::npos && std::filesystem::is_regular_file(Font, Error))
    return Font;
  // The file part as the text's own lookup takes it: a Windows folder in front is dropped too.
  const std::size_t Slash = Font.find_last_of("/\\:");
  const std::string Part = Slash == std::string::npos ? Font : Font.substr(Slash + 1);
  std::string Face, Path;
  if (Part.empty() || !FindFontFile(Part, Face, Path))
    return Font;
  // povray takes the first file of the name that its library path holds: the bare name serves
  // only when that file is this font (its own folder, or a link to it).
  const std::string Own = FontFilePart(Path);
  for (const std::string &Library : LibraryPaths) {
    const std::filesystem::path Candidate = std::filesystem::path(Library) / Own;
    if (!std::filesystem::exists(Candidate, Error))
      continue;
    return std::filesystem::equivalent(Candidate, Path, Error) ? Own : Path;
  }
  return Path;
}

unsigned int InstalledFonts::CharacterOfByte(unsigned char Byte) {
  if (Byte >= 0x80 && Byte <= 0x9F && Cp1252High[Byte - 0x80] != 0)
    return Cp1252High[Byte - 0x80];
  return Byte;
}

struct PFontOutlines::PState {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
};

namespace {

// The outline walk: FreeType's points (26.6, y upward) become device points relative to the pen.
struct POutlineWriter {
  HDC Context;
  double PenX;
  FT_Vector Last;
  bool Open;

  POINT Device(const FT_Vector &v) const {
    return POINT{static_cast<std::int32_t>(std::lround(PenX + v.x / 64.0)),
                 static_cast<std::int32_t>(std::lround(-v.y / 64.0))};
  }
};

int MoveTo(const FT_Vector *To, void *User) {
  auto &W = *static_cast<POutlineWriter *>(User);
  if (W.Open)
    W.Context->CloseFigure();
  const POINT P = W.Device(*To);
  W.Context->MoveTo(P.x, P.y);
  W.Last = *To;
  W.Open = true;
  return 0;
}

int LineTo(const FT_Vector *To, void *User) {
  auto &W = *static_cast<POutlineWriter *>(User);
  const POINT P = W.Device(*To);
  W.Context->LineTo(P.x, P.y);
  W.Last = *To;
  return 0;
}

int CubicTo(const FT_Vector *C1, const FT_Vector *C2, const FT_Vector *To, void *User) {
  auto &W = *static_cast<POutlineWriter *>(User);
  W.Context->PolyBezierTo(W.Device(*C1), W.Device(*C2), W.Device(*To));
  W.Last = *To;
  return 0;
}

// A quadratic curve as the cubic that traces it.
int ConicTo(const FT_Vector *Control, const FT_Vector *To, void *User) {
  auto &W = *static_cast<POutlineWriter *>(User);
  const FT_Vector &P0 = W.Last;
  const FT_Vector C1{P0.x + 2 * (Control->x - P0.x) / 3, P0.y + 2 * (Control->y - P0.y) / 3};
  const FT_Vector C2{To->x + 2 * (Control->x - To->x) / 3, To->y + 2 * (Control->y - To->y) / 3};
  return CubicTo(&C1, &C2, To, User);
}

} // namespace

PFontOutlines::PFontOutlines(const std::string &Path) : FState(new PState), FPenX(0.0) {
  if (FT_Init_FreeType(&FState->Library) != 0) {
    FState->Library = nullptr;
    return;
  }
  if (FT_New_Face(FState->Library, Path.c_str(), 0, &FState->Face) != 0) {
    FState->Face = nullptr;
    return;
  }
  if (FT_Select_Charmap(FState->Face, FT_ENCODING_UNICODE) != 0 && FState->Face->num_charmaps > 0)
    FT_Set_Charmap(FState->Face, FState->Face->charmaps[0]);
  if (FT_IS_SCALABLE(FState->Face) && FT_Set_Char_Size(FState->Face, 0, 100 * 64, 72, 72) != 0) {
    FT_Done_Face(FState->Face);
    FState->Face = nullptr;
  }
}

PFontOutlines::~PFontOutlines() {
  if (FState->Face != nullptr)
    FT_Done_Face(FState->Face);
  if (FState->Library != nullptr)
    FT_Done_FreeType(FState->Library);
}

bool PFontOutlines::Opened() const { return FState->Face != nullptr; }

bool PFontOutlines::IsTrueType() const {
  return FState->Face != nullptr && FT_IS_SFNT(FState->Face) && FT_IS_SCALABLE(FState->Face);
}

void PFontOutlines::TextOut(HDC hdc, unsigned char Byte) {
  if (FState->Face == nullptr || hdc == nullptr)
    throw std::runtime_error("no font");
  FT_Face Face = FState->Face;
  const FT_UInt Glyph = FT_Get_Char_Index(Face, InstalledFonts::CharacterOfByte(Byte));
  if (FT_Load_Glyph(Face, Glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    throw std::runtime_error("glyph outline not loaded");
  FT_Outline &Outline = Face->glyph->outline;
  // TrueType's outer outlines turn clockwise with y upward; fonts that turn the other way are
  // reversed so that every outline reaches the extruder with the same turn.
  if (FT_Outline_Get_Orientation(&Outline) == FT_ORIENTATION_POSTSCRIPT)
    FT_Outline_Reverse(&Outline);
  POutlineWriter Writer{hdc, FPenX, FT_Vector{0, 0}, false};
  FT_Outline_Funcs Funcs{};
  Funcs.move_to = &MoveTo;
  Funcs.line_to = &LineTo;
  Funcs.conic_to = &ConicTo;
  Funcs.cubic_to = &CubicTo;
  if (FT_Outline_Decompose(&Outline, &Funcs, &Writer) != 0)
    throw std::runtime_error("glyph outline not read");
  if (Writer.Open)
    hdc->CloseFigure();
  FPenX += Face->glyph->linearHoriAdvance / 65536.0;
}

} // namespace RVL
