#pragma once

#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Parser/RVLAutoPointer.h"
#include "Tavrel_Parser/RVLImporterOptions.h"
#include "Tavrel_Parser/RVLParserExceptions.h"
#include "Tavrel_Parser/RVLParserWarnings.h"
#include "Tavrel_Parser/RVLPovArray.h"
#include "Tavrel_Parser/RVLPovTokens.h"
#include "Tavrel_Parser/RVLTextEditorFiles.h"
#include "Tavrel_Parser/RVLTokenizer.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace RVL {

class PItem;
class PScene;
class PModel;
class PCamera;
class PFog;
class PRainbow;
class PSkySphere;
class PGlobalSettings;
class PObjectWrap;
class PColorMap;
class PDensityMap;
class PFinish;
class PInterior;
class PMaterial;
class PMedia;
class PNormalMap;
class PPigmentMap;
class PSlopeMap;
class PTexture;
class PTextureMap;
class PPovSymbolDataHolder;

// The kinds of open directive blocks of one file.
enum Conditional_Block : std::uint8_t { cbIf = 0, cbElse = 1, cbWhile = 2, cbSwitch = 3, cbMacro = 4 };
using PConditionalStack = std::vector<Conditional_Block>;
using PConditionalStacks = std::vector<PConditionalStack>;

// The return record of an entered file (and, later, of a macro body or a loop): where reading
// resumes when the entered text ends.
struct PStreamStackEntry {
  std::istream *ReturnStream = nullptr;  // none for the main file
  std::istream *EnteredStream = nullptr; // informational
  std::streampos ReturnPosition = 0;
  std::int32_t ReturnLine = 0;
};
using PStreamStack = std::vector<PStreamStackEntry>;
using PFileStack = std::vector<std::string>;

// The keyword table: keyword text to token id. Filled once; a lookup hashes the NUL-terminated
// text where it lies and allocates nothing.
class PPovKeywordTable {
public:
  PPovKeywordTable();
  void Add(const char *Text, Pov_Token Id);
  // True and the id when Text is a keyword.
  bool Find(const char *Text, Pov_Token &Id) const;
  // A text of the keyword with that id (the first one added), or null.
  const char *Text(int Id) const;
  int Count() const { return FCount; }

private:
  struct PEntry {
    const char *Text;
    Pov_Token Id;
  };
  static constexpr unsigned SlotCount = 2048; // a power of two, over four times the keywords
  static unsigned Hash(const char *Text);
  PEntry FSlots[SlotCount];
  const char *FTexts[tkLastToken + 1];
  int FCount;
};

// Imports a POV-Ray 3.6 scene file into an open scene. The tokenizer, the token stream, the
// keyword table, the messages and the builders are all parts of this one object; it evaluates
// while it reads and builds kernel items at once. One object serves one import at a time: the
// editor creates it with the importer options, the progress window installs the callbacks and
// calls Parse, and every way out of Parse resets it, so it could run again.
//
// Parts that later grow in: the statement loop (ParseScene refuses the first statement), the
// directives (ParseDirective refuses them), the symbol tables (LookupSymbol finds nothing
// declared), include-name resolution, and the object and material builders, each of which ends
// the import with "'<keyword>' is not supported yet".
class PPovParser : public PAbstractParser {
public:
  explicit PPovParser(TRVLImporterOptions *options);
  ~PPovParser() override;
  PPovParser(const PPovParser &) = delete;
  PPovParser &operator=(const PPovParser &) = delete;

  // ---- Parser object and parse entry
  void Reset();
  void CreateDefaults();
  void AddDeclaredItem(PItem *rhs);
  bool IsDeclaredItem(PItem *rhs) const;
  bool CameraHandedness(PCamera *rhs) const;
  // The one entry of an import; never lets an exception escape: every failure reaches OnError
  // (or OnCancel) once.
  void Parse(PScene *scene, const char *fileName, RVLTextEditorManager *editorFiles);
  void DeclareConditionalDefines();
  // Reset, for the clean-up of a failed run: whatever Reset meets there is dropped, so that
  // Parse still lets nothing escape.
  void ResetAfterFailure() noexcept;

  // ---- Callbacks; each may be unset.
  std::function<void(int line, const char *text, const char *file)> OnError;
  std::function<void(int line, const char *text, const char *file)> OnWarning;
  std::function<void(int line, int linesRead, int reserved, const char *file, bool &cancel)>
      OnProgress;
  std::function<void(int line, const char *text, const char *file)> OnDebug;
  std::function<void()> OnCancel;

  // ---- Errors, warnings and progress
  int CurrentLine() const;
  // The file being read, or null when none is open.
  const char *CurrentFile() const;
  [[noreturn]] void RaiseError(const char *message);
  [[noreturn]] void RaiseError(const std::string &message) { RaiseError(message.c_str()); }
  [[noreturn]] void RaiseExpected(const char *expected);
  [[noreturn]] void RaiseNoClosingBrace(const char *where);
  void Warning(Parser_Warning code);
  void WarningAt(int line, const char *file, Parser_Warning code);
  void ReportProgress();
  void DebugMessage(const char *text);

  // ---- Keyword table and token classes
  void BuildKeywordTable();
  void LookupKeyword();
  bool IsIdentifierToken() const;
  bool IsPatternToken() const;
  bool IsPatternTokenExceptFunction() const;
  bool IsNormalPatternToken() const;
  bool IsPigmentPatternToken() const;
  bool IsDensityPatternToken() const;
  bool IsTexturePatternToken() const;
  bool IsPlainPatternToken() const;
  bool IsListPatternToken() const;
  bool IsBrickCheckerHexagonToken() const;
  bool IsPatternSpecificToken() const;
  bool IsShapeFlagToken() const;
  bool IsShapeOpticalToken() const;
  bool IsTextureItemToken() const;
  bool IsTransformationToken() const;
  bool IsTurbulenceToken() const;
  bool IsWaveModifierToken() const;
  std::string TokenDisplayName(int token) const;
  std::string CurrentTokenKindName() const;
  PPovElementKind ElementKindOfToken(int token) const;
  [[noreturn]] void RaiseArrayElementRedefinition(PPovElementKind arrayKind, int token);

  // ---- Token stream
  void GetToken(bool keepIdentifier = false);
  void UngetToken() { ungot = true; }
  void ParseOptionalComma();
  void ParseOptionalSemicolon();
  void ExpectToken(Pov_Token token);
  void ExpectOpeningBrace(const char *where);
  void ExpectClosingBrace(const char *where);
  bool IsNextToken_tkTexture();
  bool IsNextToken_tkInteriorTexture();
  bool IsNextToken_tkLeftSquare();
  bool IsNextToken_tkLeftCurly();
  bool IsNextToken_tkSemicolon();
  bool NextTokenStartsExpression();
  bool NextTokenIsColourKeyword();
  bool NextTokenIsObjectKeyword();

  // ---- Files
  // Opens and enters a file: the editor's text when the editor holds that exact full name,
  // else the regular file of that name.
  void IncludeFile(const std::string &name);

  // ---- Seams that later parts fill
  // Finds every word undeclared (tkIdentifier) until the symbol tables exist.
  void LookupSymbol();
  // Refuses every directive: "'#<word>' is not supported yet" for a directive word, the
  // "directive keyword" expected-item error for anything else.
  void ParseDirective();
  // Reports progress at its start and end and refuses the first statement.
  void ParseScene();

  // The builders, each refusing with "'<keyword>' is not supported yet".
  PCamera *ParseCamera(bool newItem);
  PFog *ParseFog(bool newItem);
  PRainbow *ParseRainbow(bool newItem);
  PSkySphere *ParseSkySphere(bool newItem);
  PGlobalSettings *ParseGlobalSettings(PGlobalSettings *settings);
  PObjectWrap *ParseObject(bool newItem);
  PObjectWrap *ParseObjectStatement();
  PColorMap *ParseColorMap(bool newItem);
  PDensity *ParseDensity(bool newItem);
  PDensityMap *ParseDensityMap(bool newItem);
  PFinish *ParseFinish(bool newItem);
  PInterior *ParseInterior(bool newItem);
  PMaterial *ParseMaterial(bool newItem);
  PMedia *ParseMedia(bool newItem);
  PNormal *ParseNormal(bool newItem);
  PNormalMap *ParseNormalMap(bool newItem);
  PPigment *ParsePigment(bool newItem, bool);
  PPigmentMap *ParsePigmentMap(bool newItem);
  PSlopeMap *ParseSlopeMap(bool newItem);
  PTexture *ParseTexture(bool newItem, bool, bool interiorTexture);
  PTextureMap *ParseTextureMap(bool newItem);

  POpticalAttribute *ParseSolidColorPigmentBody(PPigment *Parent,
                                                PSolidColorPigmentBody *Body) override;
  POpticalAttribute *ParseColorListPigmentBody(PPigment *Parent,
                                               PColorListPigmentBody *Body) override;
  POpticalAttribute *ParsePigmentListPigmentBody(PPigment *Parent,
                                                 PPigmentListPigmentBody *Body) override;
  POpticalAttribute *ParseBlendMapPigmentBody(PPigment *Parent,
                                              PBlendMapPigmentBody *Body) override;
  POpticalAttribute *ParseImageMapPigmentBody(PPigment *Parent,
                                              PImageMapPigmentBody *Body) override;
  POpticalAttribute *ParseNormalListNormalBody(PNormal *Parent,
                                               PNormalListNormalBody *Body) override;
  POpticalAttribute *ParseBlendMapNormalBody(PNormal *Parent, PBlendMapNormalBody *Body) override;
  POpticalAttribute *ParseBumpMapNormalBody(PNormal *Parent, PBumpMapNormalBody *Body) override;
  POpticalAttribute *ParsePlainTextureBody(PNonPatternedTexture *Parent,
                                           PPlainTextureBody *Body) override;
  POpticalAttribute *ParseLayeredTextureBody(PNonPatternedTexture *Parent,
                                             PLayeredTextureBody *Body) override;
  POpticalAttribute *ParseTextureListTextureBody(PPatternedTexture *Parent,
                                                 PTextureListTextureBody *Body) override;
  POpticalAttribute *ParseBlendMapTextureBody(PPatternedTexture *Parent,
                                              PBlendMapTextureBody *Body) override;
  POpticalAttribute *ParseMaterialMapTextureBody(PMaterialMapTexture *Parent,
                                                 PMaterialMapTextureBody *Body) override;
  POpticalAttribute *ParseDensityListDensityBody(PDensity *Parent,
                                                 PDensityListDensityBody *Body) override;
  POpticalAttribute *ParseBlendMapDensityBody(PDensity *Parent,
                                              PBlendMapDensityBody *Body) override;
  POpticalAttribute *ParseSolidColorDensityBody(PDensity *Parent,
                                                PSolidColorDensityBody *Body) override;

  // ---- Token stream state
  PPovTokenizer FTokenizer;
  PPovKeywordTable FKeywords;
  bool ungot;
  std::int32_t FSavedLine;
  std::int32_t FProgressCounter;
  std::int32_t FTokenCount;

  // ---- Input streams
  std::map<const std::string, PAutoPointer<std::istream>> Streams;
  PStreamStack StreamStack;
  PFileStack FileStack;
  PConditionalStacks ConditionalStacks;

  // ---- Symbols
  PPovSymbolDataHolder *FLastParsedSymbolDataHolder;
  std::set<std::string> FReservedIdentifiers;
  std::set<std::string> FReservedMacroIdentifiers;

  std::vector<std::string> FSearchPaths;
  double FVersion;

  // ---- #default attributes, owned; never in a scene.
  PPigment *DefaultPigment;
  PNormal *DefaultNormal;
  PDensity *DefaultDensity; // stays none until densities exist in the kernel
  PNonPatternedTexture *DefaultTexture;
  PFinish *DefaultFinish;

  // ---- Records of created items
  std::set<PItem *> FDeclaredItems;
  std::map<PCamera *, bool> FCameras;

  // ---- Run context
  TRVLImporterOptions *FOptions;
  TRVLParserWarningMessages FWarningMessages;
  RVLTextEditorManager *FEditorFiles;
  PScene *Scene;

private:
  [[noreturn]] void RaiseNotSupported(const char *what);
  // The current token as messages show it: 'float literal', 'string literal', or its text.
  std::string QuotedTokenText(bool endOfFileText) const;
  bool WarningWanted(Parser_Warning code) const;
  void DeleteDefaults();
  void ReportFailure(int line, const std::string &text, const std::string &file);
  void EmptyScene(PScene *scene);
  // Set while ParseDirective reads the word after '#': a second '#' there is refused instead of
  // starting another directive.
  bool FReadingDirectiveWord;
};

} // namespace RVL
