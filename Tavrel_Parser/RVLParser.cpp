#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <strings.h>
#include <fcntl.h>
#include <istream>
#include <iterator>
#include <malloc.h>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace RVL {

namespace {

// A stream over a text that it keeps, taken over without a copy: std::istringstream copies the
// text it is given, and a script of megabytes would then be held twice while it is read in, each
// copy's pages taken anew. Reads, puts back and seeks as std::istringstream does. A text read from
// a file is charged to the import's budget for as long as the stream keeps it.
class PTextStream : public std::istream {
public:
  explicit PTextStream(std::string Text, PPovMemoryBudget *Budget = nullptr)
      : std::istream(nullptr), FBuffer(std::move(Text)) {
    FCharge.Charge(Budget, static_cast<std::int64_t>(FBuffer.Size()));
    rdbuf(&FBuffer);
  }

private:
  class PBuffer : public std::streambuf {
  public:
    explicit PBuffer(std::string Text) : FText(std::move(Text)) {
      char *Start = &FText[0];
      setg(Start, Start, Start + FText.size());
    }
    std::size_t Size() const { return FText.size(); }

  protected:
    pos_type seekoff(off_type Offset, std::ios::seekdir Way, std::ios::openmode Which) override {
      const off_type Size = egptr() - eback();
      const off_type Base = Way == std::ios::beg   ? 0
                            : Way == std::ios::cur ? gptr() - eback()
                                                   : Size;
      if ((Which & std::ios::in) == 0 || Offset < -Base || Offset > Size - Base)
        return pos_type(off_type(-1));
      setg(eback(), eback() + Base + Offset, egptr());
      return pos_type(Base + Offset);
    }
    pos_type seekpos(pos_type Position, std::ios::openmode Which) override {
      return seekoff(off_type(Position), std::ios::beg, Which);
    }

  private:
    std::string FText;
  };
  PBuffer FBuffer;
  PPovMemoryCharge FCharge;
};

// "unable to locate file" when nothing exists under the name, "unable to read file" when it is
// not a regular file, cannot be read or is larger than what the import may still hold (its size
// named). Opened without waiting: a FIFO or a device never blocks the import, it is refused
// before any read. The file is read whole, up to the size it had when it was opened (a file that
// keeps growing ends there), in steps between which the progress is reported, so that Cancel is
// answered while a large file is read; it is then served from memory, charged to the import's
// budget: a #while loop or a macro seeks back in its file on every pass, which then costs no
// system call and no reading of the file again.
std::istream *OpenFileStream(const std::string &Name, PPovParser &Parser) {
  PPovMemoryBudget &Budget = Parser.FMemoryBudget;
  PUserFileReading How;
  How.Limit = std::max<std::int64_t>(Budget.ByteLimit() - Budget.Bytes() - Budget.Built(), 0);
  How.OnStep = [&Parser, &Name](std::int64_t, std::int64_t) {
    Parser.ReportProgressWhenDue(Name.c_str());
  };
  std::string Text;
  std::int64_t Size = 0;
  int Error = 0;
  switch (ReadUserFile(Name, Text, Size, Error, How)) {
  case TUserFileFault::None:
    break;
  case TUserFileFault::Missing:
    Parser.RaiseError("unable to locate file: '" + Name + "'");
  case TUserFileFault::TooLarge:
    Parser.RaiseError("unable to read file: '" + Name + "' (" + std::to_string(Size) +
                      " bytes, more than the " + std::to_string(How.Limit) +
                      " bytes the import may still hold)");
  case TUserFileFault::Folder:
  case TUserFileFault::NotRegular:
  case TUserFileFault::Unreadable:
    Parser.RaiseError("unable to read file: '" + Name + "'");
  }
  return new PTextStream(std::move(Text), &Budget);
}

std::string StripBlanks(const std::string &Name) {
  const std::string::size_type First = Name.find_first_not_of(' ');
  if (First == std::string::npos)
    return std::string();
  return Name.substr(First, Name.find_last_not_of(' ') - First + 1);
}

// The lower-case extension of the name part, from its last dot; empty without one.
std::string LowerCaseExtension(const std::string &Name) {
  const std::string::size_type Slash = Name.find_last_of("/\\:");
  const std::string Part = Slash == std::string::npos ? Name : Name.substr(Slash + 1);
  const std::string::size_type Dot = Part.rfind('.');
  if (Dot == std::string::npos)
    return std::string();
  std::string Extension = Part.substr(Dot);
  for (char &c : Extension)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return Extension;
}

template <class T> T *Created(std::uint32_t Id) {
  PPersistent *Made = PFactories::Factories().OpticalFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

} // namespace

PPovParser::PPovParser(TRVLImporterOptions *options)
    : FStatementDepth(0), ungot(false), FSavedLine(0), FProgressCounter(0), FTokenCount(0),
      FExpressionDepth(0), FLastParsedSymbolDataHolder(nullptr), FVersion(RendererVersion),
      DefaultPigment(nullptr), DefaultNormal(nullptr), DefaultDensity(nullptr),
      DefaultTexture(nullptr), DefaultFinish(nullptr), FOptions(options), FEditorFiles(nullptr),
      Scene(nullptr), FReadingDirectiveWord(false) {
  RVL_CHECK_TEXT(options != nullptr, "options != NULL");
  BuildKeywordTable();
  // Folders are joined to include names with the separator, which is added even when a path
  // already ends in one; the root, the one entry kept with its separator, is taken as it is.
  const TRVLImporterSearchPathsOptions &Paths = *FOptions->SearchPathsOptions();
  for (unsigned int i = 0; i < Paths.Count(); ++i) {
    const std::string Path = Paths.Paths(static_cast<int>(i));
    FSearchPaths.push_back(Path == "/" ? Path : Path + "/");
  }
}

PPovParser::~PPovParser() {
  PopAllSymbolTables();
  DeleteDefaults();
  FPinnedData.clear();
  ReleaseRetiredData();
}

void PPovParser::DeleteDefaults() {
  delete DefaultPigment;
  DefaultPigment = nullptr;
  delete DefaultNormal;
  DefaultNormal = nullptr;
  delete DefaultDensity;
  DefaultDensity = nullptr;
  delete DefaultTexture;
  DefaultTexture = nullptr;
  delete DefaultFinish;
  DefaultFinish = nullptr;
}

void PPovParser::Reset() {
  // The tokenizer must not keep a stream that goes with Streams.
  FTokenizer.SetStream(nullptr);
  StreamStack.clear();
  FileStack.clear();
  ConditionalStacks.clear();
  Streams.clear();
  FDeclaredItems.clear();
  FCameras.clear();
  FReservedIdentifiers.clear();
  FReservedMacroIdentifiers.clear();
  FSkippingValue = false;
  FBoundedByReported = false;
  PopAllSymbolTables();
  FRandomStreams.Clear();

  FLastParsedSymbolDataHolder = nullptr;
  ReleaseNamesOfDroppedModels();
  Scene = nullptr;
  FEditorFiles = nullptr;
  ungot = false;
  FReadingDirectiveWord = false;
  FReadingDeclaredName = false;
  FDeferDeclarationSemicolon = false;
  FDeclarationSemicolonPending = false;
  FStatementWords.clear();
  FTokenizer.FTotalLines = 0;
  FTokenCount = 0;
  FReportDue = false;
  FLastProgressReport = std::chrono::steady_clock::now();
  FExpressionDepth = 0;
  FComparedOperand = false;
  FStatementDepth = 0;
  FMacroDepth = 0;
  FArrayDepth = 0;
  FDirectiveDepth = 0;
  ReleaseRetiredData();
  FSavedLine = 0;
  // The renderer's own version until a #version names one.
  FVersion = RendererVersion;
  FVersionSet = false;
  FMapValues.clear();
  FMemoryBudget.ResetBuilt();

  CreateDefaults();
}

void PPovParser::CreateDefaults() {
  DeleteDefaults();

  DefaultPigment = Created<PPigment>(0x70020000);
  RVL_CHECK_TEXT(DefaultPigment != nullptr, "DefaultPigment != NULL");
  PSolidColorPigmentBody *MyPigmentBody = Created<PSolidColorPigmentBody>(0x70130000);
  RVL_CHECK_TEXT(MyPigmentBody != nullptr, "MyPigmentBody != NULL");
  DefaultPigment->SetPigmentBody(MyPigmentBody);

  DefaultFinish = Created<PFinish>(0x70120000);
  RVL_CHECK_TEXT(DefaultFinish != nullptr, "DefaultFinish != NULL");

  DefaultNormal = Created<PNormal>(0x70270000);
  RVL_CHECK_TEXT(DefaultNormal != nullptr, "DefaultNormal != NULL");
  PNormalListNormalBody *MyNormalBody = Created<PNormalListNormalBody>(0x70360000);
  RVL_CHECK_TEXT(MyNormalBody != nullptr, "MyNormalBody != NULL");
  // The renderer's bumps are half as deep as the kernel's unless the script names a depth.
  MyNormalBody->SetBumpDepth(0.5f);
  DefaultNormal->SetNormalBody(MyNormalBody);

  DefaultDensity = Created<PDensity>(0x70250000);
  RVL_CHECK_TEXT(DefaultDensity != nullptr, "DefaultDensity != NULL");
  PBlendMapDensityBody *MyDensityBody = Created<PBlendMapDensityBody>(0x70400000);
  RVL_CHECK_TEXT(MyDensityBody != nullptr, "MyDensityBody != NULL");
  DefaultDensity->SetDensityBody(MyDensityBody);

  DefaultTexture = Created<PNonPatternedTexture>(0x70220000);
  RVL_CHECK_TEXT(DefaultTexture != nullptr, "DefaultTexture != NULL");
  PPlainTextureBody *MyTextureBody = Created<PPlainTextureBody>(0x70010000);
  RVL_CHECK_TEXT(MyTextureBody != nullptr, "MyTextureBody != NULL");
  DefaultTexture->SetTextureBody(MyTextureBody);
}

void PPovParser::AddDeclaredItem(PItem *rhs) {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  RVL_CHECK_TEXT(FDeclaredItems.find(rhs) == FDeclaredItems.end(),
                 "FDeclaredItems.find( rhs ) == FDeclaredItems.end()");
  FDeclaredItems.insert(rhs);
}

bool PPovParser::IsDeclaredItem(PItem *rhs) const {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  return FDeclaredItems.find(rhs) != FDeclaredItems.end();
}

bool PPovParser::CameraHandedness(PCamera *rhs) const {
  RVL_CHECK_TEXT(rhs != nullptr, "rhs != NULL");
  const auto It = FCameras.find(rhs);
  RVL_CHECK_TEXT(It != FCameras.end(), "It != FCameras.end()");
  return It->second;
}

void PPovParser::ResetAfterFailure() noexcept {
  try {
    Reset();
  } catch (...) {
    // The run is over and is being reported; the next Parse resets again.
  }
}

void PPovParser::ReportFailure(int line, const std::string &text, const std::string &file) {
  if (OnError)
    OnError(line, text.c_str(), file.c_str());
}

void PPovParser::EmptyScene(PScene *scene) {
  if (scene == nullptr)
    return;
  // A runaway import leaves up to half a million objects here. The scene lets go of them in one
  // pass, and the progress window is told every so many of them, so that it paints and hears
  // Cancel, which the run reports when it ends; the teardown itself goes on to the end.
  PProgressReporter Reporter;
  Reporter.OnProgress = [this](PProgressReporter &Teardown) {
    if (!OnProgress || Teardown.Done() % TeardownReportInterval != 0)
      return;
    bool Cancel = false;
    OnProgress(CurrentLine(), FTokenizer.FTotalLines, 0, CurrentFile(), Cancel);
  };
  scene->Clear(Reporter);
  // The allocator keeps the freed pages unless asked: the program would stay at the size the
  // runaway import reached.
  Platform::ReturnFreedMemory();
}

namespace {

// Resets the parser when the report of a failed run is done, also when the report throws.
class PResetOnExit {
public:
  explicit PResetOnExit(PPovParser &AParser) : Parser(AParser) {}
  ~PResetOnExit() { Parser.ResetAfterFailure(); }

private:
  PPovParser &Parser;
};

} // namespace

void PPovParser::Parse(PScene *scene, const char *fileName, RVLTextEditorManager *editorFiles) {
  // A failure before any file is open (the main file missing, a folder, a pipe) is at the first
  // line: the line an earlier run left is not taken.
  auto Place = [this](int &Line, std::string &File) {
    const char *Current = CurrentFile();
    Line = Current != nullptr ? CurrentLine() : 0;
    File = Current != nullptr ? Current : "";
  };
  int Line = -1;
  std::string File;
  // What the run builds is charged to the import's budget.
  PPovBuildCharge Charging(FMemoryBudget);
  try {
    Reset();
    FMemoryBudget.FitToMachine();
    FEditorFiles = editorFiles;
    Scene = scene;
    RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
    const int firstChild = Scene->ChildCount();
    StartFromSceneDefault();
    FMarksPossible = SceneHoldsMarks();
    // The scene's references, counted here, get their colour override in step 10 once the
    // kernel keeps a collection of them.
    IncludeFile(fileName != nullptr ? fileName : "");
    DeclareConditionalDefines();
    ParseScene();
    SettleVersionSettings();
    // What the script made after its last #default over what it made before one keeps the
    // default that was in force there as well.
    const auto *InForce =
        DefaultTexture != nullptr
            ? ParserOpticals::BodyAs<const PPlainTextureBody>(DefaultTexture->TextureBody())
            : nullptr;
    if (InForce != nullptr && FMarksPossible)
      KeepTheDefaultOfAttributes(*InForce, true);
    // Only what a declaration put into the scene may be dropped: a second camera or a hidden fog
    // that the script made directly stays.
    const std::unordered_set<const PItem *> Declared = std::move(FDeclaredItems);
    Reset();

    if (!FOptions->DeclarationsOptions()->ImportObjectDeclarations()) {
      // Declared objects that nothing exported uses. Taking one away changes no answer of the
      // others: it was not exported, so it made none of them exported.
      // All of them leave the child list in one pass: tens of thousands taken one by one from
      // the middle would move the rest of the list each time.
      PExportAnswers Answers(-1);
      std::vector<PModel *> Dropped;
      for (int i = firstChild; i < scene->ChildCount(); ++i) {
        PModel *Model = scene->Children(i);
        if (Declared.count(Model) != 0 && !Model->MustBeExported(Answers))
          Dropped.push_back(Model);
      }
      scene->RemoveChildren(Dropped);
      // Detached, they are the importer's until deleted, in the order they stood.
      std::size_t Next = 0;
      try {
        for (; Next < Dropped.size(); ++Next) {
          PModel *Model = Dropped[Next];
          DetachSceneRecursive(Model);
          delete Model;
        }
      } catch (...) {
        for (++Next; Next < Dropped.size(); ++Next) {
          try {
            DetachSceneRecursive(Dropped[Next]);
            delete Dropped[Next];
          } catch (...) {
            // The first failure is the one reported; what cannot go is left.
          }
        }
        throw;
      }
    }
    if (!FOptions->DeclarationsOptions()->ImportNonUsedTextures()) {
      // From the last to the first: an attribute taken out moves only those after it in its
      // collection, which are the ones kept; from the first, each moved all the others, and tens
      // of thousands of unused ones took the square of their number. Taking an unused one away
      // changes no answer of the others, so the order changes nothing that stays.
      PExportAnswers Answers(-1);
      for (int i = scene->Attributes.Count() - 1; i >= 0; --i) {
        POpticalAttribute *Attribute = scene->Attributes[i];
        if (Attribute->MustBeExported(Answers))
          continue;
        Attribute->Interface().DetachFromParent();
        delete Attribute;
      }
    }
    if (!FOptions->ModelColorOptions()->UseDefault())
      for (int i = firstChild; i < scene->ChildCount(); ++i)
        scene->Children(i)->Interface().SetModelColorFromAttribute(true);
  } catch (PParserException &E) {
    Place(Line, File);
    PResetOnExit Guard(*this);
    ReportFailure(Line, E.Message, File);
  } catch (PParserNumericException &E) {
    Place(Line, File);
    PResetOnExit Guard(*this);
    ReportFailure(Line, E.Message, File);
  } catch (PParserCancelException &) {
    PResetOnExit Guard(*this);
    if (OnCancel)
      OnCancel();
  } catch (std::bad_alloc &) {
    try {
      EmptyScene(scene);
    } catch (...) {
      // What could not be taken out stays; the run still ends with its one message.
    }
    // The place where the budget (or the system) ran out: the scene is empty again, so there is
    // room to name it.
    try {
      Place(Line, File);
    } catch (...) {
      Line = -1;
      File.clear();
    }
    ResetAfterFailure();
    ReportFailure(Line, "Memory Exhaustion", File);
  } catch (EAssertionFailed &E) {
    PResetOnExit Guard(*this);
    ReportFailure(-1, "Internal Parser Error - " + E.Message(), "");
  } catch (...) {
    Place(Line, File);
    PResetOnExit Guard(*this);
    ReportFailure(Line, "Uncategorized Parser Error", File);
  }
}

void PPovParser::DeclareConditionalDefines() {
  const TRVLImporterConditionalDefinesOptions &Defines = *FOptions->ConditionalDefinesOptions();
  for (unsigned int i = 0; i < Defines.Count(); ++i) {
    const std::string Name = Defines.Defines(i);
    if (!PPovSDL::PovSDL().IsValidIdentifier(Name))
      continue;
    AddGlobalSymbol(Name);
    PFloatSymbolData *Data = new PFloatSymbolData();
    Data->Value = 1.0;
    PPovSymbolDataHolder *Holder;
    try {
      Holder = new PPovSymbolDataHolder(Data);
    } catch (...) {
      delete Data;
      throw;
    }
    BindSymbolData(Holder, Name);
  }
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasSeparator(const std::string &Name) {
  return std::find_if(Name.begin(), Name.end(), IsSeparator) != Name.end();
}

// The name part: the text after the last folder separator.
std::string NamePart(const std::string &Name) {
  const std::string::size_type Slash = Name.find_last_of("/\\");
  return Slash == std::string::npos ? Name : Name.substr(Slash + 1);
}

// The folder of a name with its separator, or empty.
std::string FolderOf(const std::string &Name) {
  const std::string::size_type Slash = Name.find_last_of('/');
  return Slash == std::string::npos ? std::string() : Name.substr(0, Slash + 1);
}

bool Exists(const std::string &Name) {
  struct stat Status;
  return !Name.empty() && ::stat(Name.c_str(), &Status) == 0;
}

// Whether Found(Name) holds, or, for an image named without an extension, which povray completes
// with its type's, Found for the name with one of the image types' extensions.
template <class FOUND> bool FoundAsImage(const std::string &Name, FOUND Found) {
  static const char *const ImageExtensions[] = {".png", ".gif", ".tga", ".jpg",  ".jpeg",
                                                ".ppm", ".pgm", ".tif", ".tiff", ".iff",
                                                ".bmp", ".hdr", ".exr"};
  if (Found(Name))
    return true;
  if (NamePart(Name).find('.') != std::string::npos)
    return false;
  return std::any_of(std::begin(ImageExtensions), std::end(ImageExtensions),
                     [&](const char *Extension) { return Found(Name + Extension); });
}

// The name itself when something exists under it, else the first entry of its folder whose name
// matches the name part without regard to letter case (the scene files come from a platform whose
// file names ignore case), else empty.
std::string FindCaseInsensitive(const std::string &Name) {
  if (Exists(Name))
    return Name;
  const std::string Folder = FolderOf(Name);
  const std::string Part = NamePart(Name);
  if (Part.empty())
    return std::string();
  DIR *Directory = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (Directory == nullptr)
    return std::string();
  std::string Found;
  while (const dirent *Entry = ::readdir(Directory))
    if (::strcasecmp(Entry->d_name, Part.c_str()) == 0) {
      Found = Folder + Entry->d_name;
      break;
    }
  ::closedir(Directory);
  return Found;
}

} // namespace

void PPovParser::IncludeFile(const std::string &name) {
  if (FileStack.size() > 32u)
    RaiseError("Too many nested include files");
  std::string Name = StripBlanks(name);
  std::replace(Name.begin(), Name.end(), '\\', '/');

  RVLTextFile *OpenedFile = nullptr;
  if (!HasSeparator(Name) && FEditorFiles != nullptr)
    for (int i = 0; i < FEditorFiles->Count() && OpenedFile == nullptr; ++i) {
      RVLTextFile *Candidate = FEditorFiles->File(i);
      if (Candidate != nullptr && NamePart(Candidate->FileName()) == Name)
        OpenedFile = Candidate;
    }
  if (OpenedFile != nullptr) {
    Name = OpenedFile->FileName();
  } else {
    // The main file's folder stands in for the working folder, which the scene's folder is
    // while a scene is edited; the main file itself is given with its full name.
    std::vector<std::string> Candidates;
    if (!Name.empty() && Name[0] != '/') {
      if (!FileStack.empty() && !FolderOf(FileStack.front()).empty())
        Candidates.push_back(FolderOf(FileStack.front()) + Name);
      if (!HasSeparator(Name))
        for (const std::string &Path : FSearchPaths)
          Candidates.push_back(Path + Name);
    }
    Candidates.push_back(Name);
    std::string Resolved;
    for (const std::string &Candidate : Candidates) {
      if (FEditorFiles != nullptr && (OpenedFile = FEditorFiles->FindFile(Candidate)) != nullptr) {
        Resolved = Candidate;
        break;
      }
      Resolved = FindCaseInsensitive(Candidate);
      if (!Resolved.empty())
        break;
    }
    if (Resolved.empty()) {
      // A new user's first import of a scene that includes the renderer's own files ends here:
      // say where the folders to look in are set.
      const bool Searchable = !Name.empty() && !HasSeparator(Name) && !FileStack.empty();
      RaiseError("unable to locate file: '" + Name + "'" +
                 (Searchable && FSearchPaths.empty()
                      ? " (the importer has no search paths: add the folder that holds it in "
                        "the options, under Importer options, Search paths)"
                      : ""));
    }
    Name = Resolved;
    if (OpenedFile == nullptr && FEditorFiles != nullptr)
      OpenedFile = FEditorFiles->FindFile(Name);
  }
  const std::string Extension = LowerCaseExtension(Name);
  if (Extension != ".pov" && Extension != ".inc")
    WarningAt(-1, Name.c_str(), pwUnknownFileExtension);

  auto It = Streams.find(Name);
  if (It == Streams.end()) {
    std::istream *S = OpenedFile != nullptr && !OpenedFile->ReadFromDisk()
                          ? new PTextStream(OpenedFile->EditorText())
                          : OpenFileStream(Name, *this);
    It = Streams.emplace(Name, PAutoPointer<std::istream>(S)).first;
  }
  EnterStream(Name, It->second.get());
}

std::string PPovParser::ParseDataFileName() {
  const std::string Name = ParseStringExpression(true);
  WarnUnlessFileFound(Name, false);
  if (Name.empty() || Name[0] == '/' || Name.find('\\') != std::string::npos || FileStack.empty())
    return Name;
  const std::string Folder = FolderOf(FileStack.front());
  return !Folder.empty() && FoundAsImage(Folder + Name, Exists) ? Folder + Name : Name;
}

std::string PPovParser::ParseImageFileName() {
  const std::string Name = ParseDataFileName();
  WarnUnlessImageLoads(Name);
  return Name;
}

void PPovParser::WarnUnlessImageLoads(const std::string &name) {
  const PBitmapConverter &Converter = PBitmapConverter::BitmapConverter();
  if (!Converter.OnCheckBitmap || name.empty() || name.find('\\') != std::string::npos)
    return;
  // The file the renderer reads: from the root, or the first of the scene's folder, the search
  // paths and the folder the import runs in that holds it.
  std::vector<std::string> Candidates;
  if (name[0] == '/') {
    Candidates.push_back(name);
  } else {
    if (!FileStack.empty() && !FolderOf(FileStack.front()).empty())
      Candidates.push_back(FolderOf(FileStack.front()) + name);
    for (const std::string &Folder : FSearchPaths)
      Candidates.push_back(Folder + name);
    Candidates.push_back(name);
  }
  for (const std::string &Candidate : Candidates) {
    std::string Found;
    FoundAsImage(Candidate, [&Found](const std::string &Name) {
      Found = FindCaseInsensitive(Name);
      return !Found.empty();
    });
    if (Found.empty())
      continue;
    const std::string Why = Converter.WhyNotLoadable(Found);
    if (!Why.empty())
      TextWarning("cannot read image '" + name + "': " + Why);
    return;
  }
}

void PPovParser::WarnUnlessFileFound(const std::string &name, bool font) {
  if (name.empty() || name.find('\\') != std::string::npos)
    return;
  // Where the renderer looks: the scene's folder, then its library paths, which the search
  // paths stand for; a name from the root in its own folder.
  std::vector<std::string> Folders;
  if (name[0] == '/') {
    Folders.push_back(FolderOf(name));
  } else {
    if (!FileStack.empty() && !FolderOf(FileStack.front()).empty())
      Folders.push_back(FolderOf(FileStack.front()));
    Folders.insert(Folders.end(), FSearchPaths.begin(), FSearchPaths.end());
  }
  const std::string Part = NamePart(name);
  const auto Found = [&](const std::string &Candidate) {
    const auto Finds = [](const std::string &Name) { return !FindCaseInsensitive(Name).empty(); };
    return font ? Finds(Candidate) : FoundAsImage(Candidate, Finds);
  };
  if (name[0] == '/' ? Found(name)
                     : Found(name) || std::any_of(Folders.begin(), Folders.end(),
                                                  [&](const std::string &Folder) {
                                                    return Found(Folder + name);
                                                  }))
    return;
  // A font the system has installed reaches the renderer through its own library path.
  if (font) {
    std::string Lower = Part, Face, Path;
    for (char &C : Lower)
      C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    if (InstalledFonts::FindFontFile(Lower, Face, Path))
      return;
  }
  std::string Text = "unable to locate file: '" + name + "' - looked in";
  if (Folders.empty())
    Text += " no folder: the importer has no search paths";
  for (std::size_t i = 0; i < Folders.size(); ++i)
    Text += (i == 0 ? " '" : ", '") + Folders[i] + "'";
  TextWarning(Text);
}

void PPovParser::EnterStream(const std::string &name, std::istream *entered) {
  PStreamStackEntry Entry;
  Entry.ReturnStream = FTokenizer.Stream();
  Entry.EnteredStream = entered;
  Entry.ReturnPosition =
      Entry.ReturnStream != nullptr ? Entry.ReturnStream->tellg() : std::streampos(0);
  Entry.ReturnLine = FTokenizer.FLine;
  FileStack.push_back(name);
  ConditionalStacks.emplace_back();
  StreamStack.push_back(Entry);

  entered->clear();
  entered->seekg(0);
  FTokenizer.SetStream(entered);
  FTokenizer.FLine = 0;
  FSavedLine = 0;
  PushSymbolTable();
}

void PPovParser::ParseInclude() {
  // Any string expression names the file (#include concat(Folder, "x.inc")); in file-name mode a
  // doubled backslash of a literal stands for one and nothing else is an escape.
  GetToken();
  const int Token = FTokenizer.FToken;
  UngetToken();
  if (Token < tkChr || Token > tkVstr)
    RaiseExpected("string expression");
  IncludeFile(ParseStringExpression(true));
}

} // namespace RVL
