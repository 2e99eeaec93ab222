#pragma once

#include "Tavrel_Kernel/Tavrel_Opticals/RVLAbstractParser.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityPattern.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalPattern.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentPattern.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexturePattern.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLStringHashMap.h"
#include "Tavrel_Parser/RVLAutoPointer.h"
#include "Tavrel_Parser/RVLImporterOptions.h"
#include "Tavrel_Parser/RVLParserExceptions.h"
#include "Tavrel_Parser/RVLParserWarnings.h"
#include "Tavrel_Parser/RVLPovArray.h"
#include "Tavrel_Parser/RVLPovTokens.h"
#include "Tavrel_Parser/RVLPovVector.h"
#include "Tavrel_Parser/RVLRandomStreams.h"
#include "Tavrel_Parser/RVLTextEditorFiles.h"
#include "Tavrel_Parser/RVLTokenizer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RVL {

class Matrix4D;
class Vector3D;
class PColor;
class PItem;
class PObject;
class POptical;
class POpticalAttribute;
class POpticalMap;
class PCustomOpticalAttribute;
class PScene;
class PModel;
class PCamera;
class PFog;
class PRainbow;
class PSkySphere;
class PGlobalSettings;
class PPhotonMap;
class PRadiosity;
class PObjectWrap;
class PColorMap;
class PDensityMap;
class PFinish;
class PInterior;
class PMaterial;
class PMedia;
class PNormalMap;
class PPigmentMap;
class PPlainTextureBody;
class PSlopeMap;
class PTexture;
class PTextureMap;
class PPovSymbolDataHolder;
class PPovSymbolData;
struct PDeprecation;
class PPovSymbolTableEntry;
class PLight;
class PMacroSymbolData;
class PPovSymbolPin;
class PCustomPattern;
class PPatternTransform;
class PPatternModifier;
class PIridescence;
class PReflection;
class PTurbulence;
class PWaveModifier;
class PQuickColor;
class PPigmentBody;
// The object builders' kernel classes.
class PTransform;
class PCustomShape;
class PShape;
class PShapePhotons;
class PLightPhotons;
class PReference;
class PSphere;
class PSphereSweep;
class PTorus;
class PCone;
class PCylinder;
class PDisc;
class PTriangle;
class PSmoothTriangle;
class PBox;
class PPlane;
class PMeshTwo;
class PCSG;
class PSor;
class PLathe;
class PBicubicBezierPatch;
class PSuperEllipsoid;
class PText;
class PHeightField;
class PLightGroup;
class PBlob;
class PSphericalBlobComponent;
class PCylindricalBlobComponent;
class PPolygon;
class PPrism;
class PBlobComponent;
class PScattering;
class PNormalModifier;
class PNormalBody;
class PDensityBody;
class PWarpMapping;
class PWarpRepeat;
class PWarpBlackHole;
class PWarpTurbulence;

// One scope: names, compared byte by byte, to their entries (owned). Every identifier a script
// reads is looked up in each open scope, so a scope is a hash table.
using PSymbolTable = PStringHashMap<PPovSymbolTableEntry *>;
using PSymbolTables = std::vector<PSymbolTable>;

// The kinds of open directive blocks of one file.
enum Conditional_Block : std::uint8_t {
  cbIf = 0,
  cbElse = 1,
  cbWhile = 2,
  cbSwitch = 3,
  cbMacro = 4
};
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
// Parts that later grow in: the cameras, lights, atmosphere and global settings, each of which
// ends the import with "'<keyword>' is not supported yet" (so does a declaration or argument whose
// value needs one).
// The builders that the statement loop calls are virtual, so that tests can stand in for them.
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
  // The least time between two calls of OnProgress. The clock is asked every thousand tokens or
  // so, and OnProgress called when this much has passed since the last call: a window that shows
  // the progress repaints a few times a second, however fast the tokens come. Zero reports at
  // every check, as tests and the script fuzzer want it, who count the reports.
  std::chrono::steady_clock::duration ProgressInterval = DefaultProgressInterval;
  // About seven reports a second: a window that handles its events at each one answers its Cancel
  // button within a fifth of a second.
  static constexpr std::chrono::milliseconds DefaultProgressInterval{150};
  // OnProgress is called at the next check, whatever the time: a Cancel pressed meanwhile is
  // answered at once.
  void ReportAtNextCheck() { FReportDue = true; }
  // Set by a caller that deletes the scene whole after a run that fails or is cancelled (the
  // script editor builds each import into a scene of its own): the union, light group or blob
  // that the run was building when it stopped is then handed to the scene as it is, to be
  // deleted with it (PScene::DeleteWithScene), and the run returns at once instead of taking
  // each of its models out of the scene's names and indexes first; a runaway union of a million
  // boxes took a second. Unset, such a scene is as it was before the construct when Parse
  // returns. Kept across runs.
  bool SceneDiscardedOnFailure = false;

  // ---- Errors, warnings and progress
  int CurrentLine() const;
  // The file being read, or null when none is open.
  const char *CurrentFile() const;
  [[noreturn]] void RaiseError(const char *message);
  [[noreturn]] void RaiseError(const std::string &message) { RaiseError(message.c_str()); }
  [[noreturn]] void RaiseExpected(const char *expected);
  // The same message followed by Place, which names the construct being read.
  [[noreturn]] void RaiseExpected(const char *expected, const std::string &place);
  [[noreturn]] void RaiseNoClosingBrace(const char *where);
  // "<expected> expected, but <the current token> found instead".
  std::string ExpectedMessage(const char *expected) const;
  // A string where a number is expected: refused by name as a string comparison when it stands
  // after a comparison operator (Compared) or before one, else as RaiseExpected does.
  [[noreturn]] void RaiseStringOperand(bool compared);
  void Warning(Parser_Warning code);
  void WarningAt(int line, const char *file, Parser_Warning code);
  // A warning in the renderer's own words, for what it reads with one, outside the numbered kinds.
  void TextWarning(const std::string &text);
  // Warns of a form that version 3.7 calls old, unless a #version below 3.7 is in force: such a
  // script, or an include file that sets its own older version as Debian's do, is read by that
  // version's rules, and povray takes the form without a word.
  void OldSyntaxWarning(Parser_Warning code);
  // Calls OnProgress, naming File (the file being read when null); a Cancel answered there resets
  // the parser and throws PParserCancelException.
  void ReportProgress(const char *file = nullptr);
  // ReportProgress, when ProgressInterval has passed since the last report or one is asked for.
  void ReportProgressWhenDue(const char *file = nullptr);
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
  // A token handed back by UngetToken that needs no lookup or processing is taken again here
  // without a call: the expression reader peeks at the token after every operand at each of its
  // levels.
  void GetToken(bool keepIdentifier = false) {
    if (ungot && FProgressCounter <= 1000 && IsPlainToken(FTokenizer.FToken)) {
      ++FProgressCounter;
      ungot = false;
      return;
    }
    ReadToken(keepIdentifier);
  }
  void UngetToken() { ungot = true; }
  // GetToken's whole work: a fresh token read, or one handed back that names a symbol, a macro
  // or an array, or ends a file or starts a directive.
  void ReadToken(bool keepIdentifier);
  static bool IsPlainToken(int token) {
    return token != tkIdentifier && token != tkLowerCaseIdentifier && token != tkUnsupportedId &&
           token != tkMacroId && token != tkArrayId && token != tkEndOfFile && token != tkHash;
  }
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
  // The #include directive: a string literal naming the file, in which a doubled backslash
  // stands for one.
  void ParseInclude();
  // Resolves, opens and enters a file. '/' and '\\' both separate folders. A name without a
  // folder is first matched against the name parts of the editor's open files; a relative name
  // is then tried in the main file's folder, then (without a folder) in the search paths, then
  // as written. Under each candidate the exact name is tried first, then a case-insensitive
  // match in its folder. The editor's text is read when the editor holds the resolved full name,
  // else the regular file ("unable to locate file", "unable to read file").
  void IncludeFile(const std::string &name);
  // Reads the name of a file the scene's render reads (an image, a density file). povray looks
  // such a name up in the folder it renders in, the scene's, before its library paths; the
  // imported scene is rendered from another folder (where it is saved, or a temporary one), so a
  // relative name that names a file beside the main file is given that file's folder.
  std::string ParseDataFileName();
  // The same for a picture (a height field's, an image map's): a picture that is found but that
  // the program's image loader cannot read is warned of too (WarnUnlessImageLoads).
  std::string ParseImageFileName();
  // Warns, naming the file and the folders looked in, when the renderer would find nothing under
  // Name (a data file, or a Font) and stop where the import reads on.
  void WarnUnlessFileFound(const std::string &name, bool font);
  // Warns, naming the picture and why, when the file the renderer would find under Name is one
  // that the image loader cannot read (not a picture, damaged, too large to hold): the import
  // reads on without it, where povray would stop. Needs the checker that the program installs
  // beside the image loader; a missing file is WarnUnlessFileFound's.
  void WarnUnlessImageLoads(const std::string &name);

  // ---- Expressions
  PPovVector ParseExpression(bool allowGreater, bool allowLess);
  PPovVector ParseConditionalExpression(bool allowGreater, bool allowLess);
  // The binary operators at level and tighter: level 1 takes '&' and '|', 2 the comparisons, 3
  // '+' and '-', 4 '*' and '/'; each level binds left to right. '<' and '>' end the expression
  // where they are not allowed (a vector's components).
  PPovVector ParseBinaryExpression(int level, bool allowGreater, bool allowLess);
  // The operators at level and tighter that follow the operand Value, the token after it current:
  // Value becomes the whole operation, and the token after it is handed back.
  void ContinueBinaryExpression(PPovVector &Value, int level, bool allowGreater, bool allowLess);
  PPovVector ParseUnaryExpression();
  PPovVector ParsePrimaryExpression();
  PPovVector ParseParenthesisedExpression();
  PPovVector ParseVectorLiteral();
  // Token ids 0 to 61 and 62 to 77: the built-in functions and values, the literals and the
  // declared floats and vectors. Every float made an integer here is range-checked ("float
  // overflow" for NaN and beyond 32 bits).
  PPovVector ParseFloatFunction();
  PPovVector ParseVectorFunction();
  // Truncated toward zero; "float overflow" for NaN and outside the signed 32-bit integers.
  static int TruncateToInt(double value);

  // ---- Strings
  // Strings longer than this end the import with "string too long (maximum is 1048576
  // characters)".
  static constexpr std::size_t MaxStringLength = 1048576;
  std::string ParseStringExpression(bool fileNameEscapes);
  std::string ParseSoleStringArgument(bool fileNameEscapes);
  std::string ParseFirstStringArgument();
  std::string ParseNextStringArgument();
  std::string ParseConcat();
  void ProcessEscapeSequences(std::string &text);
  static void CollapseDoubleBackslashes(std::string &text);
  // V in fixed point, P digits after the point (6 when negative), filled to L characters: spaces
  // on the left for L > 0, zeros after the sign for L < 0. Never depends on the user's locale.
  std::string FormatFloat(double value, int length, int precision);
  void CheckStringLength(std::size_t length);
  // The twelve values of a matrix transformation; "singular matrix" when it cannot be inverted.
  void ParseMatrix(Matrix4D &m);
  PPovVector ParseSoleArgument();
  PPovVector ParseFirstVectorArgument();
  PPovVector ParseMiddleVectorArgument();
  PPovVector ParseLastArgument();
  double ParseSoleFloatArgument();
  double ParseFirstFloatArgument();
  double ParseMiddleFloatArgument();
  double ParseLastFloatArgument();
  void ToVector3D(Vector3D &out, const PPovVector &v);
  void ToColour(PColor &out, const PPovVector &v);
  // A colour expression with colour keywords; a value of dimension 5.
  PPovVector ParseColour();
  // Evaluates Text as one whole expression (or colour expression) outside an import: the parser
  // is reset before and after; errors leave as the parser's exceptions.
  PPovVector EvaluateText(const std::string &text, bool colour);
  // Nested parentheses, vector literals and conditionals deeper than this are refused with "too
  // deeply nested expression", before the stack runs out.
  static constexpr int MaxExpressionDepth = 1000;

  // ---- Scene insertion and unique names
  void MakeVisibleRecursive(PModel *model);
  void DetachSceneRecursive(PModel *model);
  void AssignSceneRecursive(PModel *model, PScene *scene, bool numbered);
  void InsertModel(PObject *parent, PModel *model, bool numbered);
  // Named from base instead of its own name when base is given: an unnamed optical is then
  // named once, not first after its kind and again when it joins.
  void InsertOpticalAttribute(POptical *parent, PCustomOpticalAttribute *attribute, bool numbered,
                              const char *base = nullptr);
  std::string MakeUniqueIdentifier(PScene *scene, const std::string &name, bool numbered,
                                   bool declared);
  void InsertDeclaredAttribute(PCustomOpticalAttribute *attribute, Pov_Token kind);
  void InsertDeclaredModel(PModel *model, Pov_Token kind);
  // Outside an import (the evaluation of one expression) no scene can take a declared kernel
  // item: such a declaration is refused as a script error.
  void RaiseUnlessSceneForDeclaration();
  void InsertArrayElements(PPovArray *array);

  // ---- Symbol tables
  void PushSymbolTable();
  void PopSymbolTable();
  void PopAllSymbolTables();
  // Resolves the current token's text through the tables, innermost first.
  void LookupSymbol();
  PPovSymbolDataHolder *LastParsedSymbolDataHolder() const;
  PPovSymbolData *LastParsedSymbolData() const;
  void AddLocalSymbol(const std::string &name);
  void AddGlobalSymbol(const std::string &name);
  void RemoveSymbol(const std::string &name);
  // Takes Holder over in every outcome.
  void BindSymbolData(PPovSymbolDataHolder *holder, const std::string &name);

  // ---- Scene statements
  // The top level of the main file, statement after statement, up to its end.
  void ParseScene();
  void ParseBackground(PScene *scene);
  // The word after charset: 0 ascii, 1 utf8, 2 sys; "charset expected" otherwise.
  int ParseCharset();

  // ---- Directives and conditional blocks
  // Runs the directive whose word follows the '#' just read.
  void ParseDirective();
  // Passes over text, tokenizing only directive words, to the #else or #end of the current
  // block; "#end directive expected" when the stream ends first.
  void SkipToElseOrEnd();
  // The same scan, ending on a #case, #range or #else of the current #switch, its #end, or the
  // end of the stream.
  void SkipToNextCase();
  bool IsDefined();
  void ParseBreak();
  void ParseCase();
  void ParseDebug();
  void ParseElse();
  void ParseEnd();
  void ParseError();
  void ParseFClose();
  void ParseFOpen();
  void ParseIf();
  void ParseIfDef();
  void ParseIfNDef();
  void ParseLocal();
  void ParseRange();
  void ParseRead();
  void ParseSwitch();
  void ParseUndef();
  void ParseVersion();
  void ParseWarning();
  void ParseWhile();
  void ParseWrite();
  // Refuses a directive of povray 3.7 that the importer does not read, naming it.
  [[noreturn]] void RaiseUnreadDirective(const std::string &word);

  // ---- Declarations and #default
  // The value categories of a right-hand side.
  enum RValue_Category : std::uint8_t {
    rcArray,
    rcCamera,
    rcColor,
    rcColorMap,
    rcDensity,
    rcDensityMap,
    rcFinish,
    rcFog,
    rcInterior,
    rcMaterial,
    rcMedia,
    rcNormal,
    rcNormalMap,
    rcNumeric,
    rcObject,
    rcPigment,
    rcPigmentMap,
    rcRainbow,
    rcSkySphere,
    rcSlopeMap,
    rcString,
    rcTexture,
    rcTextureMap,
    rcTransform
  };
  // Peeks at the next token (read and handed back); "rvalue expected" for what starts no value.
  RValue_Category ClassifyRValue();
  void ParseDeclare();
  // One right-hand side, its item named Name and handed to the scene; the caller owns the
  // result. Unless TerminatorRead, a float, vector or colour must be followed by ';'.
  PPovSymbolData *ParseDeclarationValue(const std::string &name, bool terminatorRead);
  void ParseDefault();
  // Marks the scene's declared attributes and the textures and materials its models hold as
  // made before a later #default (BeforeDefaultTexture), so that the export writes them under
  // the renderer's own default: the parts a model's texture left to the default are first given
  // from InForce, the default texture's body where they were made. Before a #default every such
  // attribute not yet marked was made under InForce; with Holding, at the end of the script,
  // only those that hold a marked texture or part (a layer laid over a texture declared before
  // a #default), which must not take the last default either.
  void KeepTheDefaultOfAttributes(const PPlainTextureBody &InForce, bool Holding);
  // Whether an attribute of the scene or the #default texture holds a marked texture or part.
  bool SceneHoldsMarks() const;
  // Makes the #default attributes start from the scene's default texture, when it has one, else
  // from StartingDefaultTexture: a script read into (or merged with) a scene comes after what
  // the scene writes, so its #defaults change what the scene gives, as the renderer's do.
  void StartFromSceneDefault();
  // Prepares a scene that an import built for a merge, which leaves the scene's default texture
  // behind while the default of the scene merged into is in force where the script begins: the
  // top-level models made after the script's last #default keep that default, and, when the
  // import started from the other scene's default (StartedFromItsDefault), those made before
  // the script's first #default take the other scene's default rather than the renderer's. The
  // textures and materials its models hold keep the script's last default likewise.
  static void KeepDefaultsOfMergedModels(PScene &Imported, bool StartedFromItsDefault);
  // Whether Token starts a value the importer does not build but lets a declaration hold:
  // quadric, poly, cubic, quartic, isosurface, parametric, julia_fractal and function.
  static bool IsUnsupportedValueToken(int token);
  // Reads such a value up to its closing brace without building it (directives in it still run)
  // and returns the data that remembers it, declared at Line of File.
  PPovSymbolData *SkipUnsupportedValue(int line, const std::string &file);
  // Passes over the rest of a block whose '{' was just read, up to its '}', building nothing:
  // its names stay names (no macro runs), its directives run as anywhere. A missing '}' is the
  // missing-brace error of Keyword.
  void SkipBlockBody(const std::string &keyword);
  // Leaves out a shape's bounded_by block: povray only speeds its render up with a bound that
  // holds the shape (one that cuts it off shows less there). The first one of an import is
  // reported in a warning naming it.
  void SkipBoundedBy();
  // Refuses the use of the unsupported identifier just read: the construct's refusal, the name
  // and the place of its declaration (the use is the place of the error).
  [[noreturn]] void RaiseUnsupportedUse();
  // Reports the message of a deprecated identifier just used, unless it is shown once and was.
  void ReportDeprecation(PDeprecation &deprecation);
  // The optional ';' after a value that needs none: the next character, or, where a directive
  // follows inside a macro body, the next token, which lies past the body's #end: the ';' of
  // #declare S = Str(); stands in the caller, after the invocation.
  void ParseDeclarationSemicolon();
  // The optional ';' that the declaration's own value left unread, if it left one.
  void ParsePendingDeclarationSemicolon();

  // ---- Arrays
  PPovArray *ParseArrayDeclaration();
  void ParseArrayInitializer(PPovArray *array, int dimension, int &nextIndex);
  // The slot named by one bracketed index per dimension. Indexes truncate toward zero; a
  // negative one or one past the size is "array index out of bounds".
  int ParseArrayIndex(PPovArray *array);
  PPovSymbolDataHolder *ParseArrayElement(PPovArray *array);
  // Walks the element path after the array identifier just read (its holder is the last parsed
  // one), into element arrays while another '[' follows: returns the element's holder (null
  // while the array has no element kind), with ArrayPin holding the last array and Index the
  // slot in it, Depth the arrays walked. Every array on the way is held while its indexes are
  // read (a macro there may undefine or redefine anything); one whose name was redefined or
  // undefined meanwhile ends the import.
  PPovSymbolDataHolder *WalkArrayElement(std::unique_ptr<PPovSymbolPin> &arrayPin, int &index,
                                         int &depth);
  // "Too deeply nested arrays (maximum is 64)" when Value, an array, would lie Depth arrays deep.
  void CheckArrayNesting(int depth, const PPovSymbolData *value);

  // ---- Macros
  static constexpr int MaxMacroDepth = 256;
  void ParseMacro();
  void InvokeMacro(PMacroSymbolData *Macro);
  void EndMacro();

  // ---- Values in use under the parser
  // Data replaced while something reads it is kept until the reader lets go (see PPovSymbolPin).
  void RetireData(PPovSymbolData *data);
  // Takes the declared attribute of data, whose name has just been declared anew, out of the scene
  // when nothing can reach it any more (see the definition).
  void DropSupersededAttribute(const PPovSymbolData *data);
  // The same of a declared object, when the import drops the unused ones (see the definition).
  void DropSupersededModel(const PPovSymbolData *data);
  // Gives back to the scene the names of the objects DropSupersededModel took out.
  void ReleaseNamesOfDroppedModels() noexcept;
  // Those names, still taken in the scene's identifiers until the end of the run.
  std::vector<std::string> FNamesOfDroppedModels;
  // Deletes the retired data that nothing reads any more.
  void ReleaseRetiredData() noexcept;
  std::vector<const PPovSymbolData *> FPinnedData;
  std::vector<PPovSymbolData *> FRetiredData;
  // The arrays and strings of the import.
  PPovMemoryBudget FMemoryBudget;
  // Macro invocations begun (arguments being read or body open) and arrays being declared inside
  // one another.
  int FMacroDepth = 0;
  int FArrayDepth = 0;
  // Directives read inside the values of other directives.
  int FDirectiveDepth = 0;

  // ---- Patterns
  // The importer's own pattern kinds, one per pattern keyword (the three fractals share one);
  // used while reading only.
  enum Custom_Pattern_Type : std::uint8_t {
    cpAgate,
    cpAverage,
    cpBoxed,
    cpBozo,
    cpBumps,
    cpCells,
    cpCrackle,
    cpCylindrical,
    cpDensityFile,
    cpDents,
    cpFractal,
    cpGradient,
    cpGranite,
    cpImage,
    cpLeopard,
    cpMarble,
    cpOnion,
    cpPlanar,
    cpQuilted,
    cpRadial,
    cpRipples,
    cpSlope,
    cpSpherical,
    cpSpiral1,
    cpSpiral2,
    cpSpotted,
    cpWaves,
    cpWood,
    cpWrinkles
  };
  // The kernel pattern type of the current token, a pattern keyword just read. Scene files store
  // these numbers: normals put facets at 10 and every later type one higher.
  PPigmentPattern::Pattern_Type PigmentPatternKind() const;
  PNormalPattern::Pattern_Type NormalPatternKind() const;
  PTexturePattern::Pattern_Type TexturePatternKind() const;
  PDensityPattern::Pattern_Type DensityPatternKind() const;
  static Custom_Pattern_Type ToPigmentPatternType(PPigmentPattern::Pattern_Type type);
  static Custom_Pattern_Type ToNormalPatternType(PNormalPattern::Pattern_Type type);
  static Custom_Pattern_Type ToTexturePatternType(PTexturePattern::Pattern_Type type);
  static Custom_Pattern_Type ToDensityPatternType(PDensityPattern::Pattern_Type type);
  // Reads the pattern keyword (put back by the caller) and the arguments that belong to it.
  void ParsePattern(PCustomPattern *pattern, Custom_Pattern_Type PatternType);
  // Reads pattern-specific keywords up to the first other token, which it puts back.
  void ParsePatternSpecificKeywords(PCustomPattern *pattern, Custom_Pattern_Type PatternType);
  // One pattern transform of the run of transformations at the next token; the caller owns it.
  PPatternTransform *ParsePatternTransform();
  // Sets a vector that the kernel keeps off zero, largest component first, so that a vector
  // not near zero as a whole is stored as given whatever the pattern held before.
  static void SetNonZeroVector(PCustomPattern *pattern, const Vector3D &v,
                               void (PCustomPattern::*setX)(float),
                               void (PCustomPattern::*setY)(float),
                               void (PCustomPattern::*setZ)(float));

  // ---- Pigments
  PPigment *ParseUnbracedPigment();
  PPigment *ParsePigmentBody(PPigment *Pigment);
  PPigmentBody *ParseSolidColorPigmentHead(PPigment *Pigment);
  PPigmentBody *ParseColorListPigmentHead(PPigment *Pigment, int kind);
  PPigmentBody *ParsePigmentListPigmentHead(PPigment *Pigment, int kind);
  PPigmentBody *ParseBlendMapPigmentHead(PPigment *Pigment);
  PPigmentBody *ParseImageMapPigmentHead(PPigment *Pigment);
  // The optional file type keyword of an image or material map, as the kernel's bitmap type
  // number; without a keyword the system-specific type (the token is put back).
  int ParseBitmapTypeKeyword();
  // ParseBitmapTypeKeyword's answer for the system-specific type: the name's extension decides.
  static constexpr int SystemBitmapType = 8;
  // Whether the current token names an image type of the renderer's later versions ("bmp",
  // "exr", "hdr", as our own exports write them): the kernel keeps such a file under the
  // system-specific type and writes its real type again.
  bool IsLaterImageTypeWord() const;
  bool ParsePigmentModifiers(PPigment *Pigment);
  // Reads one transformation, warp or turbulence into Target (a pigment or a patterned texture);
  // false, with the token put back, when the next one is none of them.
  template <class TARGET> bool ParseCommonPatternModifier(TARGET *Target);
  // Pigment maps hold at most this many entries.
  static constexpr int MaxPigmentMapEntries = 256;

  // ---- Finishes
  PFinish *ParseFinishItems(PFinish *Finish);
  PIridescence *ParseIridescence(PIridescence *present);

  // ---- Warps and turbulence
  // A warp block; the caller owns the warp. An unknown kind is "warp type expected, ...".
  PPatternModifier *ParseWarp();
  PWarpMapping *ParseMappingWarp();
  PWarpRepeat *ParseRepeatWarp();
  PWarpBlackHole *ParseBlackHoleWarp();
  PWarpTurbulence *ParseTurbulenceWarp();
  // A repeat or flip vector: "vector expected but color found" for four or five components.
  Vector3D ParseWarpAxisVector();
  // The turbulence items at the next token into Present (which stays its owner's), or into a new
  // turbulence when there is none. Octaves truncate toward zero.
  PTurbulence *ParseTurbulence(PTurbulence *present);

  // ---- Modifiers of materials: each updates Present in place, or makes a new object (owned by
  // the caller) when there is none, and returns it. Integers truncate toward zero.
  PReflection *ParseReflection(PReflection *present);
  PWaveModifier *ParseWaveModifier(PWaveModifier *present);
  PNormalModifier *ParseNormalModifier(PNormalModifier *present);
  PScattering *ParseScattering(PScattering *present);
  PQuickColor *ParseQuickColor(PQuickColor *present);

  // ---- Normals
  PNormal *ParseNormalMapEntry();
  PNormal *ParseNormalBody(PNormal *Normal);
  PBlendMapNormalBody *ParsePatternedNormal(PNormal *Normal);
  PNormalListNormalBody *ParseListNormal(PNormal *Normal);
  PBumpMapNormalBody *ParseBumpMapNormal(PNormal *Normal);
  bool ParseNormalPatternModifiers(PNormal *Normal);
  bool ParseNormalBodyModifier(PNormalBody *Body);
  template <class BODY>
  void ParseNormalBumpDepth(PNormalBody *Owner, BODY *Body, void (BODY::*Set)(float));
  // The pigment of a pigment_pattern: a new one is named for its use and inserted into the
  // scene's pigments; a declared one that stands alone is used itself.
  PPigment *ParsePatternPigment();

  // ---- Densities
  PDensity *ParseDensityMapEntry();
  PDensity *ParseDensityBody(PDensity *Density);
  PBlendMapDensityBody *ParsePatternedDensity(PDensity *Density);
  PDensityListDensityBody *ParseListDensity(PDensity *Density);
  PSolidColorDensityBody *ParseSolidColorDensity(PDensity *Density);
  bool ParseDensityModifiers(PDensity *Density);
  bool ParseDensityBodyWave(PDensityBody *Body);

  // ---- The statement builders. Those of cameras, atmosphere and global settings refuse with
  // "'<keyword>' is not supported yet" until they are built. A lone declared item is returned
  // itself when no new item is asked.
  virtual PCamera *ParseCamera(bool newItem);
  virtual PFog *ParseFog(bool newItem);
  virtual PRainbow *ParseRainbow(bool newItem);
  virtual PSkySphere *ParseSkySphere(bool newItem);
  virtual PGlobalSettings *ParseGlobalSettings(PGlobalSettings *settings);
  // What povray decides by the version in force at the script's end: the assumed gamma of a
  // script that names none, the ambient under radiosity.
  void SettleVersionSettings();
  // Whether povray renders the script by its rules from version 3.7 on: a #version ran and the
  // last one named 3.7 or later.
  bool UnderLaterVersion() const { return FVersionSet && FVersion >= 3.7 - 1e-9; }
  // Whether a #version ran and the last one named a version before 3.7.
  bool UnderOlderVersion() const { return FVersionSet && !UnderLaterVersion(); }
  virtual PObjectWrap *ParseObject(bool newItem);
  // The modifiers that may follow a declared light source.
  virtual PLight *ParseLightSourceModifiers(PLight *light);
  PObjectWrap *ParseObjectStatement();
  PColorMap *ParseColorMap(bool newItem);
  PDensity *ParseDensity(bool newItem);
  PDensityMap *ParseDensityMap(bool newItem);
  PFinish *ParseFinish(bool newItem);
  // An interior statement that names no declared interior goes on from Continued (a copy of it)
  // when there is one, as the renderer's goes on from the interior already worn.
  PInterior *ParseInterior(bool newItem, const PInterior *Continued = nullptr);
  PMaterial *ParseMaterial(bool newItem);
  virtual PMedia *ParseMedia(bool newItem);
  // A body that does not begin with a declared normal goes on from a copy of Start (the #default
  // normal when none).
  PNormal *ParseNormal(bool newItem, const PNormal *start = nullptr);
  PNormalMap *ParseNormalMap(bool newItem);
  // A body that does not begin with a declared pigment goes on from a copy of Start (the
  // #default pigment when none).
  PPigment *ParsePigment(bool newItem, bool patternForm, const PPigment *start = nullptr);
  // ParsePigment(true, false, start) that goes on from start itself, a copy made for it, which
  // the call takes over: every textured shape of an import reads a pigment, and a second copy
  // of the one its texture holds is one more pigment made and thrown away.
  PPigment *ParsePigmentFrom(PPigment *start);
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

  // ---- Textures, layering, opticals on shapes, materials, interiors, media and maps
  // The content of a texture statement that does not start with a texture identifier; the
  // caller owns the result. uv: "uv_mapping" came before it.
  PTexture *ParseTextureBody(bool uv);
  // Gives the texture a new UV mapping unless it has one; true when it added one.
  bool AddUVMapping(PTexture *texture);
  // Lays the texture statements that follow over First (taken over in every outcome).
  PTexture *ParseTextureLayers(PTexture *first, bool interiorTexture);
  PNonPatternedTexture *ParseTextureLayer(bool interiorTexture);
  bool ParseTextureTransformations(PTexture *texture);
  void ParseBlendMapTexture(PPatternedTexture *texture);
  void ParseTextureListTexture(PPatternedTexture *texture);
  void ParseTilesTexture(PPatternedTexture *texture);
  PMaterialMapTexture *ParseMaterialMapTexture(PMaterialMapTexture *texture);
  bool ParsePatternedTextureModifiers(PPatternedTexture *texture);
  // The body of a texture_map entry: a declared texture is always copied; the caller owns it.
  virtual PTexture *ParseTextureMapEntry();
  // Texture layering on free items: each takes over both arguments in every outcome and returns
  // the texture that now holds both, which takes the place of the one given.
  PTexture *LayerTextures(PTexture *base, PTexture *top);
  PTexture *AddPigmentToTexture(PTexture *texture, PPigment *pigment);
  PTexture *AddNormalToTexture(PTexture *texture, PNormal *normal);
  PTexture *AddFinishToTexture(PTexture *texture, PFinish *finish);
  // The transformations of a layered texture move each of its layers, not the layers laid on it
  // later: they go into every layer it holds (after the layer's own) before another is added.
  static void MoveTransformationsIntoLayers(PNonPatternedTexture *texture);
  // The non-patterned texture where later pigments, normals and finishes go: down through
  // layered bodies into their last layer. An empty layered body ends the search there (Empty).
  static PNonPatternedTexture *TopPlainLayer(PNonPatternedTexture *texture,
                                             PLayeredTextureBody *&empty);
  // A free copy of the finish of the texture's top plain layer, or null.
  PFinish *CopyTopLayerFinish(PTexture *texture);
  // The attach table: the seven optical keywords on a shape, the four texture items on a blob
  // component. Each Attach operation takes over the item it is given (a declared texture or
  // material is only referred to).
  void ParseShapeOptical(PShape *shape);
  void ParseBlobComponentOptical(PBlobComponent *blobComponent);
  void AttachTextureToShape(PShape *shape, PTexture *texture);
  // An entry of a mesh2's texture_list: a declared texture named alone is the declared one; any
  // other entry (written out, or a declared one changed) becomes a texture of the scene's, so that
  // the faces name it as they name a declared one.
  PTexture *ParseTextureListEntry();
  void AttachTextureToBlobComponent(PBlobComponent *blobComponent, PTexture *texture);
  void AttachMaterialToShape(PShape *shape, PMaterial *material);
  void AttachInteriorTextureToShape(PShape *shape, PTexture *texture);
  void AttachInteriorToShape(PShape *shape, PInterior *interior);
  // What povray 3.7 still reads in a finish for the interior (ior, caustics), given to the
  // interior of the shape whose statement ends: from the finish of the top plain layer of the
  // texture it wears, as the renderer takes it, over any interior value of its own.
  void MoveFinishInteriorValues(PShape *shape);
  void AttachPigmentToShape(PShape *shape, PPigment *pigment);
  void AttachNormalToShape(PShape *shape, PNormal *normal);
  void AttachFinishToShape(PShape *shape, PFinish *finish);
  void AttachPigmentToBlobComponent(PBlobComponent *blobComponent, PPigment *pigment);
  void AttachNormalToBlobComponent(PBlobComponent *blobComponent, PNormal *normal);
  void AttachFinishToBlobComponent(PBlobComponent *blobComponent, PFinish *finish);
  void MoveShapeTextureIntoMaterial(PShape *shape);
  // Sets the axis to the inverse of the model transform, so that a texture attached now is not
  // moved by the transformations read so far.
  void SetTextureAxisTransform(PTransform *axis, PTransform *model);
  // The same for the target's own texture axis. A shape not moved yet keeps the axis it reads
  // as, which it then holds no transform for.
  void SetTextureAxisTransform(PShape &target);
  void SetTextureAxisTransform(PBlobComponent &target);
  // A finish statement that changes Start (taken over; may be null) instead of the #default.
  PFinish *ParseFinishFrom(PFinish *start);
  void ParseMaterialItems(PMaterial *material);
  // Merges NewMaterial (taken over) into Material.
  void MergeMaterial(PMaterial *material, PMaterial *newMaterial);
  void ParseInteriorItems(PInterior *interior);
  // Map statements hold at most this many entries, material maps this many textures.
  static constexpr int MaxMapEntries = 256;

  // ---- Object statements, object modifiers and transformations, primitive shapes
  // Object statements, transform blocks and every other statement read inside another count
  // against one depth; one past the maximum ends the import with "Too deeply nested statements
  // (maximum is 256)", long before the stack runs out.
  static constexpr int MaxStatementDepth = 256;
  // Counts one nesting level for its lifetime.
  class PStatementNesting {
  public:
    explicit PStatementNesting(PPovParser &parser);
    ~PStatementNesting() { --FParser.FStatementDepth; }
    PStatementNesting(const PStatementNesting &) = delete;
    PStatementNesting &operator=(const PStatementNesting &) = delete;

  private:
    PPovParser &FParser;
  };
  int FStatementDepth;
  // Hands the construct that Holder owns to the run's scene when an exception leaves the
  // construct's building and SceneDiscardedOnFailure is set; declared after Holder, so that it
  // acts first. The scene is taken at the start: a cancel resets the parser before it unwinds.
  template <class T> class PAbandonedConstruct {
  public:
    PAbandonedConstruct(PPovParser &parser, PAutoPointer<T> &holder)
        : FScene(parser.SceneDiscardedOnFailure ? parser.Scene : nullptr), FHolder(holder),
          FExceptions(std::uncaught_exceptions()) {}
    ~PAbandonedConstruct() {
      if (FScene == nullptr || std::uncaught_exceptions() <= FExceptions || !FHolder.owns() ||
          FHolder.get() == nullptr)
        return;
      try {
        HandOverToScene(*FScene, FHolder.get());
        FHolder.release();
      } catch (...) {
        // No room to list it: the holder deletes it, a model at a time, as without the setting.
      }
    }
    PAbandonedConstruct(const PAbandonedConstruct &) = delete;
    PAbandonedConstruct &operator=(const PAbandonedConstruct &) = delete;

  private:
    PScene *FScene;
    PAutoPointer<T> &FHolder;
    int FExceptions;
  };
  static void HandOverToScene(PScene &scene, PModel *model);
  // The entries of the map read while it lives. An average's values are weights that count only
  // against each other: scaled so that the largest is 1, they survive the kernel's positions of
  // 0 to 1. The values as the script wrote them stay known for an average that names the map.
  class PAverageWeights {
  public:
    explicit PAverageWeights(PPovParser &parser)
        : FParser(parser), FWeights(std::exchange(parser.FAverageMapWeights, false)),
          FDeclared(std::exchange(parser.FDeclaringMap, false)) {}
    // Whether the entries are weights, which the script may leave out for a weight of 1.
    bool AreWeights() const { return FWeights; }
    // Whether a pattern looks values up in the map, so that entries beyond 0 and 1 take their
    // place within the range: not in a declared map, whose written values an average that
    // names it takes as its weights, and which each pattern naming it fits in its own copy.
    bool LooksUp() const { return !FWeights && !FDeclared; }
    void Add(POpticalAttribute *item, float value) { FEntries.emplace_back(item, value); }
    // Each entry's optical and the value the script wrote, in the order read.
    std::vector<std::pair<POpticalAttribute *, float>> &Written() { return FEntries; }
    // Scales an average's weights, sorts the map and keeps its values in the order of its
    // entries.
    void Finish(POpticalMap &map);
    // The declared map a map names: a copy when NewItem, whose weights are scaled from the
    // values of the declared one for an average.
    template <class MAP> MAP *Named(MAP *declared, bool newItem) {
      MAP *Result = newItem ? declared->Clone() : declared;
      KeepValues(*declared, *Result);
      return Result;
    }

  private:
    void KeepValues(const POpticalMap &declared, POpticalMap &result);

    PPovParser &FParser;
    bool FWeights;
    bool FDeclared;
    std::vector<std::pair<POpticalAttribute *, float>> FEntries;
  };
  // The values each map read gave its entries, in the order of the entries.
  std::map<const POpticalMap *, std::vector<float>> FMapValues;
  // Names the statement of the token (its keyword) in the messages about the values read while
  // it lives.
  class PStatementWord {
  public:
    PStatementWord(PPovParser &parser, int token);
    ~PStatementWord();
    PStatementWord(const PStatementWord &) = delete;
    PStatementWord &operator=(const PStatementWord &) = delete;

  private:
    PPovParser &FParser;
  };

  PReference *CreateReference(PCustomShape *target);
  // A light cannot be referenced: the same checks, and none.
  PReference *CreateReference(PLight *target);
  void ParseWrapModifiers(PObjectWrap *wrap);
  // The builders of object kinds that later parts bring, each refusing its keyword.
  PLightGroup *ParseLightGroup();
  PLight *ParseLightSource();
  // The start of a fog, rainbow or sky sphere statement: the opening brace, then a declared item
  // (itself or a copy) or a new one. True when a bare identifier already completed the statement.
  template <class T, int IdToken>
  bool StartAtmosphereItem(PAutoPointer<T> &Item, bool newItem, std::uint32_t classId,
                           const char *word);
  // The braced object after looks_like (or projected_through) and what the light does with it.
  void ParseLightShape(PLight *light, bool looksLike);

  // ---- CSG, height fields, text, blobs, spline shapes, prisms, polygons and meshes
  PCSG *ParseCSG();
  // Object statements while the next token starts one, each named and inserted as the parent's
  // last child.
  void ParseChildObjects(PModel *parent);
  PHeightField *ParseHeightField();
  PText *ParseText();
  PBlob *ParseBlob();
  // Thresholds and sphere, cylinder and component statements up to the first other token.
  void ParseBlobComponents(PBlob *blob);
  PSphericalBlobComponent *ParseSphericalBlobComponent();
  PCylindricalBlobComponent *ParseCylindricalBlobComponent();
  PSphericalBlobComponent *ParseComponentStatement();
  void ParseBlobComponentModifiers(PBlobComponent *component);
  PBicubicBezierPatch *ParseBicubicPatch();
  PLathe *ParseLathe();
  PSor *ParseSor();
  PSphereSweep *ParseSphereSweep();
  PPrism *ParsePrism();
  PPolygon *ParsePolygon();
  PMeshTwo *ParseMesh();
  PMeshTwo *ParseMesh2();

  // A run of translate, rotate, scale, matrix and transform, each T making M into T * M; with
  // block true (inside a transform block) also transform identifiers and inverse.
  void ParseTransformations(Matrix4D &m, bool block);
  // The value of a transform declaration: transform { ... }.
  void ParseTransform(Matrix4D &m);
  // A run of transformations on top of the transform's present matrix.
  void ApplyTransformations(PTransform *transform);
  // Hands a composed matrix to a kernel transform. A matrix with an infinite or NaN entry, or
  // one the transform cannot decompose, ends the import with "could not decode the transform -
  // nearly singular matrix?".
  void SetTransformMatrix(PTransform *transform, const Matrix4D &m);
  // The same for a pattern transformation, whose parameters nothing reads while a scene is
  // imported: a matrix whose entries are far from overflowing and underflowing is kept, to be
  // decomposed when they are first asked for; any other is decomposed at once, as above.
  void SetPatternTransformMatrix(PPatternTransform *transform, const Matrix4D &m);
  // Keeps m as the shape's texture axis, to be decomposed when it is first asked for, when its
  // entries are far from overflowing and underflowing, as above; false, and nothing done, for
  // any other matrix.
  bool SetTextureAxisMatrixWhenSafe(PShape &shape, const Matrix4D &m);
  // The value after hollow, sturm, hierarchy: an expression when one follows, else true.
  bool ParseOptionalBool();
  void ParseShapeModifiers(PShape *shape);
  void ParseShapeFlags(PShape *shape);
  // The modifier parsers of the object kinds; each returns its object.
  PSphere *ParseSphereModifiers(PSphere *sphere);
  PSphereSweep *ParseSphereSweepModifiers(PSphereSweep *sphereSweep);
  PTorus *ParseTorusModifiers(PTorus *torus);
  PHeightField *ParseHeightFieldModifiers(PHeightField *heightField);
  PText *ParseTextModifiers(PText *text);
  PCSG *ParseCSGModifiers(PCSG *csg);
  PCylinder *ParseCylinderModifiers(PCylinder *cylinder);
  PPlane *ParsePlaneModifiers(PPlane *plane);
  PDisc *ParseDiscModifiers(PDisc *disc);
  PTriangle *ParseTriangleModifiers(PTriangle *triangle);
  PSmoothTriangle *ParseSmoothTriangleModifiers(PSmoothTriangle *smoothTriangle);
  PPolygon *ParsePolygonModifiers(PPolygon *polygon);
  PBox *ParseBoxModifiers(PBox *box);
  PBlob *ParseBlobModifiers(PBlob *blob);
  PCone *ParseConeModifiers(PCone *cone);
  PLathe *ParseLatheModifiers(PLathe *lathe);
  PSor *ParseSorModifiers(PSor *sor);
  PPrism *ParsePrismModifiers(PPrism *prism);
  PBicubicBezierPatch *ParseBicubicPatchModifiers(PBicubicBezierPatch *patch);
  PSuperEllipsoid *ParseSuperellipsoidModifiers(PSuperEllipsoid *superEllipsoid);
  PMeshTwo *ParseMesh2Modifiers(PMeshTwo *meshTwo);
  PLightGroup *ParseLightGroupModifiers(PLightGroup *lightGroup);
  PReference *ParseReferenceModifiers(PReference *reference);
  PCamera *ParseCameraModifiers(PCamera *camera);
  // A run of transformations on a camera: they move its location, look-at and focal points and
  // turn the sky vector, as the renderer does. Returns whether any was read.
  // Frame, when given, holds the camera's direction, up and right, which turn with it as the sky
  // does.
  bool ParseCameraTransformations(PCamera *camera, Vector3D &sky, Vector3D *frame = nullptr);
  // Moves the camera, its sky and its frame (as above) by M.
  void MoveCamera(PCamera *camera, const Matrix4D &m, Vector3D &sky, Vector3D *frame);
  // The camera's roll angle that turns its view up onto the sky vector, and back.
  static double CameraRollFromSky(const PCamera &camera, const Vector3D &sky);
  static Vector3D CameraSkyFromRoll(const PCamera &camera);
  // What later parts read inside a shape, each refusing its keyword: the photons blocks of
  // shapes and lights.
  PShapePhotons *ParseShapePhotons(PShapePhotons *present);
  PLightPhotons *ParseLightPhotons(PLightPhotons *present);
  // The scene's photons and radiosity blocks inside global_settings, each edited in place.
  PPhotonMap *ParsePhotonMap(PPhotonMap *present);
  PRadiosity *ParseRadiosity(PRadiosity *present);
  // A boolean when an expression follows, else true.
  bool ParseSettingsOptionalBool();

  PBox *ParseBox();
  PSphere *ParseSphere();
  PCone *ParseCone();
  PCylinder *ParseCylinder();
  PDisc *ParseDisc();
  PPlane *ParsePlane();
  PTorus *ParseTorus();
  PSuperEllipsoid *ParseSuperellipsoid();
  PTriangle *ParseTriangle();
  PSmoothTriangle *ParseSmoothTriangle();
  // The matrix that carries +Y onto the direction and the origin onto the translation: the
  // shape turns about the horizontal axis (z, 0, -x) by the angle between +Y and the direction,
  // half a turn about Z for a direction straight down, not at all for +Y or a zero direction.
  static Matrix4D YAxisAlignment(const Vector3D &direction, const Vector3D &translation);
  // A cylinder's two end points and radius, checked: its radius and height, and the frame that
  // stands a cylinder around the y axis, centred at the origin, between the points.
  void ParseCylinderShape(double &Radius, double &Height, Matrix4D &Frame);

  // ---- Token stream state
  PPovTokenizer FTokenizer;
  PPovKeywordTable FKeywords;
  bool ungot;
  std::int32_t FSavedLine;
  std::int32_t FProgressCounter;
  std::int32_t FTokenCount;
  // When OnProgress was last called, and whether the next check calls it whatever the time.
  std::chrono::steady_clock::time_point FLastProgressReport = std::chrono::steady_clock::now();
  bool FReportDue = false;
  // Expressions being read inside one another.
  int FExpressionDepth;
  // Set while the operand after a comparison operator is read: a string there is a string
  // comparison, which the refusal names.
  bool FComparedOperand = false;

  // ---- Input streams
  std::map<const std::string, PAutoPointer<std::istream>> Streams;
  PStreamStack StreamStack;
  PFileStack FileStack;
  PConditionalStacks ConditionalStacks;

  // ---- Symbols
  PSymbolTables SymbolTables;
  PPovSymbolDataHolder *FLastParsedSymbolDataHolder;
  std::set<std::string> FReservedIdentifiers;
  // One entry per definition being read: a directive in a macro's parameter list may define a
  // macro of the same name before the outer definition ends.
  std::multiset<std::string> FReservedMacroIdentifiers;
  // Set while an unsupported value is skipped: its names are read as names only, none used.
  bool FSkippingValue = false;
  // Set once a bounded_by left out was reported in this import.
  bool FBoundedByReported = false;
  // Set just before the map of an average pattern is read: its entries' values are weights.
  bool FAverageMapWeights = false;
  // Set for the map that a declaration reads next.
  bool FDeclaringMap = false;

  std::vector<std::string> FSearchPaths;
  // The renderer's own language version (Debian's povray 3.7): what `version` gives until a
  // #version changes it, as in the renderer, whose include files save and restore it.
  static constexpr double RendererVersion = 3.7;
  double FVersion;
  // Whether a #version has run: a script without one renders as one older than povray 3.7.
  bool FVersionSet = false;
  PRandomStreams FRandomStreams;

  // ---- #default attributes, owned; never in a scene.
  PPigment *DefaultPigment;
  PNormal *DefaultNormal;
  PDensity *DefaultDensity; // stays none until densities exist in the kernel
  PNonPatternedTexture *DefaultTexture;
  PFinish *DefaultFinish;

  // ---- Records of created items
  // Asked about every item a run inserts, and holding every declaration it keeps: a hash set,
  // whose look-up does not deepen with the tens of thousands a loop declares.
  std::unordered_set<const PItem *> FDeclaredItems;
  // Whether an optical of the scene may be marked as made before a later #default: one was when
  // the run began, or the run's #default marked one since. Marks spread only by copies of marked
  // opticals, so while this is false no optical holds a mark and the walk at the end of the
  // script, which changes only those that hold one, is left out.
  bool FMarksPossible = false;
  std::map<PCamera *, bool> FCameras;

  // ---- Run context
  TRVLImporterOptions *FOptions;
  TRVLParserWarningMessages FWarningMessages;
  RVLTextEditorManager *FEditorFiles;
  PScene *Scene;
  // The default texture the #defaults of a run start from when its scene has none: the default
  // of a scene that the script is merged into after the run. Not owned; kept across runs.
  const PNonPatternedTexture *StartingDefaultTexture = nullptr;
  // The size the scene will be rendered at (its render settings), which image_width and
  // image_height read unless the user set the importer's own size; 0 leaves them to the
  // importer's options. Kept across runs.
  unsigned int RenderImageWidth = 0;
  unsigned int RenderImageHeight = 0;

private:
  void ParseDotSelector(PPovVector &value);
  // ParsePigment's body: from own (taken over) when given, else from a copy of start.
  PPigment *ReadPigment(bool newItem, bool patternForm, const PPigment *start, PPigment *own);
  // Pushes the return records of a text being entered and makes it the tokenizer's stream.
  void EnterStream(const std::string &name, std::istream *entered);
  // Takes a top-level model's name from its class while it is unnamed, else drops its trailing
  // digits.
  void NameTopLevelModel(PModel *model);
  // The current token as messages show it: 'float literal', 'string literal', or its text.
  std::string QuotedTokenText(bool endOfFileText) const;
  bool WarningWanted(Parser_Warning code) const;
  void DeleteDefaults();
  void ReportFailure(int line, const std::string &text, const std::string &file);
  // Deletes what the scene holds after a run that ran out of memory, reporting progress every
  // TeardownReportInterval objects, and hands the freed memory back to the system.
  void EmptyScene(PScene *scene);
  static constexpr int TeardownReportInterval = 1024;
  // Set while ParseDirective reads the word after '#': a second '#' there is refused instead of
  // starting another directive.
  bool FReadingDirectiveWord;
  // Set while a declaration reads the name it declares: a name whose declaration is still being
  // read may be declared again (by a macro that its value runs), so the name is no reference.
  bool FReadingDeclaredName = false;
  // A declaration asks its value to leave an optional ';' unread (Defer), and the value says that
  // it did (Pending): the declaration binds its name first, so that the directives which looking
  // for the ';' runs see the new value (#local S = "a" #debug S).
  bool FDeferDeclarationSemicolon = false;
  bool FDeclarationSemicolonPending = false;
  // The statements being read, innermost last, for the messages about their values; a directive
  // starts afresh.
  std::vector<std::string> FStatementWords;
};

// Holds a holder and the data it holds while the parser reads something that may run a macro:
// neither is freed meanwhile, whatever the macro undefines or redefines. Changed tells whether
// the holder was given other data since.
class PPovSymbolPin {
public:
  PPovSymbolPin(PPovParser &parser, PPovSymbolDataHolder *holder);
  ~PPovSymbolPin();
  PPovSymbolPin(const PPovSymbolPin &) = delete;
  PPovSymbolPin &operator=(const PPovSymbolPin &) = delete;
  bool Changed() const;
  PPovSymbolData *Data() const { return FData; }
  PPovSymbolDataHolder *Holder() const { return FHolder; }

private:
  PPovParser &FParser;
  PPovSymbolDataHolder *FHolder;
  PPovSymbolData *FData;
};

} // namespace RVL
