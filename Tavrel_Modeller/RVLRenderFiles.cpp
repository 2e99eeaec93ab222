#include "Tavrel_Modeller/RVLRenderFiles.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"
#include "Tavrel_Shared_Units/Form_ExportProgress.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace RVL {

namespace {

const char *const RenderFilesMark = "Tavrel3D render file: each render of its scene writes it anew";

// The most free names looked at before the render gives up.
constexpr int RenderFilesFreeNames = 1000;

std::string FrameDigits(int Frame) {
  std::string Number = std::to_string(Frame);
  if (Number.size() < 4)
    Number.insert(0, 4 - Number.size(), '0');
  return Number;
}

// What a name the render writes holds where it is no regular file: a link, a named pipe, ...
// (UserFileSpecialKind), which nothing is written through or in place of.
std::string RefusalText(const std::string &Path, const std::string &Kind) {
  return Path + " is " + Kind + ": Tavrel3D does not write through it.";
}

} // namespace

TRVLRenderFiles::TRVLRenderFiles(std::string Folder, std::string Base)
    : FFolder(std::move(Folder)), FBase(std::move(Base)) {}

void TRVLRenderFiles::SetFrameScripts(int First, int Last) {
  FFirstFrameScript = First;
  FLastFrameScript = Last;
}

void TRVLRenderFiles::SetPictures(const std::string &Suffix, bool Numbered, int First, int Last,
                                  char Type) {
  FSuffix = Suffix;
  FNumbered = Numbered;
  FFirstPicture = First;
  FLastPicture = Numbered ? Last : First;
  FType = Type;
}

std::string TRVLRenderFiles::MarkLine(bool ForIni) {
  return std::string(ForIni ? "; " : "// ") + RenderFilesMark + "\n";
}

bool TRVLRenderFiles::Written(const std::string &Path) {
  // A regular file of this user's only: a link, a folder or a pipe of that name is nobody's
  // render file, and another user's mark makes no file of his this user's to replace.
  struct stat Info;
  if (lstat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_uid != geteuid())
    return false;
  TUserFileFault Fault;
  int Error;
  const int File = OpenUserFileForReading(Path, Fault, Error);
  if (File < 0)
    return false;
  // The file looked at is the one read, not one put under the name between.
  struct stat Opened;
  std::string First(MarkLine(false).size() + 1, '\0');
  ssize_t Got = -1;
  if (fstat(File, &Opened) == 0 && Opened.st_dev == Info.st_dev && Opened.st_ino == Info.st_ino)
    do
      Got = read(File, First.data(), First.size());
    while (Got < 0 && errno == EINTR);
  close(File);
  if (Got <= 0)
    return false;
  First.resize(static_cast<std::size_t>(Got));
  return First.compare(0, MarkLine(false).size(), MarkLine(false)) == 0 ||
         First.compare(0, MarkLine(true).size(), MarkLine(true)) == 0;
}

std::string TRVLRenderFiles::PictureExtension(char Type) {
  switch (Type) {
  case 'C':
  case 'c':
  case 'T':
  case 't':
    return ".tga";
  case 'N':
  case 'n':
    return ".png";
  case 'P':
  case 'p':
    return ".ppm";
  case 'E':
  case 'e':
    return ".exr";
  case 'H':
  case 'h':
    return ".hdr";
  case 'J':
  case 'j':
    return ".jpg";
  default:
    return ".bmp";
  }
}

std::vector<std::string> TRVLRenderFiles::Names() const {
  std::vector<std::string> Result = {PovName(), IniName()};
  for (int Frame = FFirstFrameScript; Frame <= FLastFrameScript; ++Frame)
    Result.push_back(TForm_ExportProgress::FrameScriptName(PovName(), Frame));
  if (FType != 0)
    for (int Frame = FFirstPicture; Frame <= FLastPicture; ++Frame)
      Result.push_back(OutputName() + (FNumbered ? FrameDigits(Frame) : std::string()) +
                       PictureExtension(FType));
  return Result;
}

bool TRVLRenderFiles::ProgramsOwn(const std::string &Name) const {
  const std::string Path = FFolder + Name;
  if (Name.size() > 4 && (Name.compare(Name.size() - 4, 4, ".pov") == 0 ||
                          Name.compare(Name.size() - 4, 4, ".ini") == 0))
    return Written(Path);
  // A picture of this user's: the settings that named it are the program's.
  struct stat Info;
  return lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_uid == geteuid() &&
         Written(FFolder + IniName());
}

std::vector<std::string> TRVLRenderFiles::Foreign() const {
  std::vector<std::string> Result;
  for (const std::string &Name : Names()) {
    struct stat Info;
    const std::string Path = FFolder + Name;
    if (lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) && !ProgramsOwn(Name))
      Result.push_back(Path);
  }
  return Result;
}

std::vector<std::string> TRVLRenderFiles::Refused() const {
  std::vector<std::string> Result;
  for (const std::string &Name : Names()) {
    const std::string Kind = UserFileSpecialKind(FFolder + Name);
    if (!Kind.empty())
      Result.push_back(RefusalText(FFolder + Name, Kind));
  }
  return Result;
}

bool TRVLRenderFiles::Claim() {
  FReplaceable.clear();
  const std::vector<std::string> Taken = Foreign();
  const std::vector<std::string> Refusals = Refused();
  if (Taken.empty() && Refusals.empty())
    return true;
  // The first other set of names that holds nothing, or only the program's own files: a set
  // rendered under before is rendered under again. The number is followed by "_", so that the
  // frame numbers of its pictures and scripts read apart from it ("scene_2_0001.png").
  std::string Free;
  for (int Number = 2; Number <= RenderFilesFreeNames && Free.empty(); ++Number) {
    TRVLRenderFiles Other = *this;
    Other.FBase = FBase + "_" + std::to_string(Number) + "_";
    if (Other.Foreign().empty() && Other.Refused().empty())
      Free = Other.FBase;
  }
  std::string Text;
  for (const std::string &Refusal : Refusals)
    Text += Refusal + "\n";
  if (!Taken.empty()) {
    Text += std::string(Refusals.empty() ? "" : "\n") +
            "Tavrel3D did not write these files, which the render would replace:\n";
    for (const std::string &Path : Taken)
      Text += Path + "\n";
  }
  TRVLPrompt Prompt;
  Prompt.Caption = "Render Files";
  Prompt.Icon = TRVLPromptIcon::Question;
  TRVLPromptService *Service = PromptService();
  if (!Refusals.empty()) {
    // Nothing may replace a name such a file holds: the render goes under another name or not
    // at all.
    if (Free.empty()) {
      ShowMessageBox(Text + "\nNo other name is free: nothing is rendered.", "Render Files",
                     TRVLPromptIcon::Warning);
      return false;
    }
    Prompt.Text = Text + "\nRender as \"" + Free + "\" instead?";
    Prompt.Buttons = TRVLPromptButtons::YesNo;
    // Nobody to ask: nothing is rendered.
    if (Service == nullptr || Service->Show(Prompt) != mrYes)
      return false;
    FBase = Free;
    return true;
  }
  Text += "\nYes replaces them. ";
  if (!Free.empty())
    Text += "No keeps them and renders as \"" + Free + "\" instead. ";
  Text += "Cancel renders nothing.";
  Prompt.Text = Text;
  Prompt.Buttons = TRVLPromptButtons::YesNoCancel;
  // Nobody to ask: nothing is replaced.
  const int Answer = Service != nullptr ? Service->Show(Prompt) : mrCancel;
  if (Answer == mrYes) {
    for (const std::string &Path : Taken)
      FReplaceable.insert(Path);
    return true;
  }
  if (Answer == mrNo && !Free.empty()) {
    FBase = Free;
    return true;
  }
  return false;
}

bool TRVLRenderFiles::Write(const std::string &Name, const std::string &Text) const {
  const bool Good = WriteQuietly(Name, Text);
  if (!Good)
    TellWriteFailed(Name);
  return Good;
}

void TRVLRenderFiles::TellWriteFailed(const std::string &Name) const {
  const auto Kind = FRefusedKinds.find(Name);
  ShowMessageBox(Kind != FRefusedKinds.end()
                     ? RefusalText(FFolder + Name, Kind->second)
                     : "The file \"" + FFolder + Name + "\" could not be written.",
                 "File Write Error", TRVLPromptIcon::Error);
}

bool TRVLRenderFiles::WriteQuietly(const std::string &Name, const std::string &Text) const {
  const std::string Path = FFolder + Name;
  // A regular file under the name is replaced where it is the program's own or the user agreed;
  // a name that was free must still be, and any other file is never written through.
  struct stat Info;
  const bool Replace = lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) &&
                       (FReplaceable.count(Path) != 0 || ProgramsOwn(Name));
  std::string Kind;
  int Error = 0;
  const bool Good = PutUserFile(
      Path, Replace ? TUserFilePut::Replace : TUserFilePut::New,
      [&Text](int File) {
        const char *Data = Text.data();
        std::size_t Left = Text.size();
        while (Left > 0) {
          const ssize_t Done = write(File, Data, Left);
          if (Done < 0 && errno == EINTR)
            continue;
          if (Done <= 0)
            return false;
          Data += Done;
          Left -= static_cast<std::size_t>(Done);
        }
        return true;
      },
      Kind, Error);
  if (Kind.empty())
    FRefusedKinds.erase(Name);
  else
    FRefusedKinds[Name] = Kind;
  return Good;
}

} // namespace RVL
