#include "Tavrel_Modeller/RVLRenderFiles.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Shared_Units/Form_ExportProgress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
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

bool RenderFileExists(const std::string &Path) {
  struct stat Info;
  return lstat(Path.c_str(), &Info) == 0;
}

// A folder of the name is no file to replace: writing there fails, and is told so.
bool RenderFileTaken(const std::string &Path) {
  struct stat Info;
  return lstat(Path.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode);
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
  // A regular file only: a link or a folder of that name is nobody's render file.
  struct stat Info;
  if (lstat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
    return false;
  std::ifstream In(Path, std::ios::binary);
  std::string First;
  if (!std::getline(In, First))
    return false;
  First += "\n";
  return First == MarkLine(false) || First == MarkLine(true);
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
  // A picture: the settings that named it are the program's.
  struct stat Info;
  return lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) && Written(FFolder + IniName());
}

std::vector<std::string> TRVLRenderFiles::Foreign() const {
  std::vector<std::string> Result;
  for (const std::string &Name : Names())
    if (RenderFileTaken(FFolder + Name) && !ProgramsOwn(Name))
      Result.push_back(FFolder + Name);
  return Result;
}

bool TRVLRenderFiles::Claim() {
  FReplaceable.clear();
  const std::vector<std::string> Taken = Foreign();
  if (Taken.empty())
    return true;
  // The first free name: none of the render's files exists under it.
  std::string Free;
  for (int Number = 2; Number <= RenderFilesFreeNames && Free.empty(); ++Number) {
    TRVLRenderFiles Other = *this;
    Other.FBase = FBase + "_" + std::to_string(Number);
    bool AllFree = true;
    for (const std::string &Name : Other.Names())
      AllFree = AllFree && !RenderFileExists(FFolder + Name);
    if (AllFree)
      Free = Other.FBase;
  }
  std::string Text = "Tavrel3D did not write these files, which the render would replace:\n";
  for (const std::string &Path : Taken)
    Text += Path + "\n";
  Text += "\nYes replaces them. ";
  if (!Free.empty())
    Text += "No keeps them and renders as \"" + Free + "\" instead. ";
  Text += "Cancel renders nothing.";
  TRVLPrompt Prompt;
  Prompt.Text = Text;
  Prompt.Caption = "Render Files";
  Prompt.Icon = TRVLPromptIcon::Question;
  Prompt.Buttons = TRVLPromptButtons::YesNoCancel;
  TRVLPromptService *Service = PromptService();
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
  ShowMessageBox("The file \"" + FFolder + Name + "\" could not be written.", "File Write Error",
                 TRVLPromptIcon::Error);
}

bool TRVLRenderFiles::WriteQuietly(const std::string &Name, const std::string &Text) const {
  const std::string Path = FFolder + Name;
  int File = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (File < 0 && errno == EEXIST && (FReplaceable.count(Path) != 0 || ProgramsOwn(Name)))
    File = open(Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  bool Good = File >= 0;
  const char *Data = Text.data();
  std::size_t Left = Text.size();
  while (Good && Left > 0) {
    const ssize_t Done = write(File, Data, Left);
    if (Done < 0 && errno == EINTR)
      continue;
    Good = Done > 0;
    if (Good) {
      Data += Done;
      Left -= static_cast<std::size_t>(Done);
    }
  }
  if (File >= 0 && close(File) != 0)
    Good = false;
  return Good;
}

} // namespace RVL
