#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace RVL {

// The files one render writes in its folder: the script and the settings povray reads, the
// scripts of a range's frames, and the pictures povray writes (which the renderer host puts
// beside the scene the same way). A render writes only files it made: a file of one of these
// names that the program did not write is replaced only when the user says so (Claim asks; the
// other answer renders under a free name); a link, pipe, socket, device or folder under one is
// never written through or replaced; and each file is put as a new file renamed to its name,
// so that nothing made meanwhile is written over.
//
// How the program recognises its own files: every script and settings file a render writes
// starts with the mark line (MarkLine), which no user file has; a picture counts as the
// program's when the settings file of the same names does, since it is povray's picture of an
// earlier render of them.
class TRVLRenderFiles {
public:
  // Folder: where the render's files go, ending in '/' (or empty: the working folder); Base:
  // the name of the script and settings without their extension.
  TRVLRenderFiles(std::string Folder, std::string Base);

  // A range writes a script of each frame, First to Last (Base followed by the frame in four
  // digits at least, ".pov").
  void SetFrameScripts(int First, int Last);
  // The pictures povray writes: Base followed by Suffix (the settings' Output_File_Name), then
  // for a numbered render (the settings give the range of frames povray renders, up to 9999)
  // the frame in four digits, then the extension of the type (povray's Output_File_Type
  // letter). None when the settings turn the output file off.
  void SetPictures(const std::string &Suffix, bool Numbered, int First, int Last, char Type);

  const std::string &Folder() const { return FFolder; }
  const std::string &Base() const { return FBase; }
  std::string PovName() const { return FBase + ".pov"; }
  std::string IniName() const { return FBase + ".ini"; }
  // The settings' Output_File_Name.
  std::string OutputName() const { return FBase + FSuffix; }
  // Every name the render writes, in its folder.
  std::vector<std::string> Names() const;
  // Those names that are taken by a regular file the program did not write (full paths).
  std::vector<std::string> Foreign() const;
  // Those names that a link, a named pipe, a socket, a device or a folder holds, each as the
  // sentence that refuses it ("<path> is a link: Tavrel3D does not write through it.").
  std::vector<std::string> Refused() const;

  // Where names are taken by files the program did not write, asks the user (through the
  // program's prompt service) whether to replace them (Yes), to keep them and render under a
  // free name (No), or to render nothing (Cancel: false). A name that a link, a pipe, a socket,
  // a device or a folder holds is never replaced: the user is told so by name and asked only
  // whether to render under the free name (Yes) or not at all. The free name is the first of
  // "<Base>_2_", "<Base>_3_", ... whose names hold nothing or only the program's own files, so
  // that a set rendered under before is reused.
  bool Claim();
  // Writes a file of the render (a name of Names()) as a new file put in place of the name
  // (PutUserFile): a name that was free must still be, so a file that appeared there meanwhile
  // stays; a regular file there is replaced only when it is the program's or the user agreed;
  // a link, a pipe, a socket, a device or a folder there is never written through. Nothing it
  // opens can block. False, with the user told which file failed and why, when it could not be
  // written.
  bool Write(const std::string &Name, const std::string &Text) const;
  // Write without telling the user: for any thread; the caller tells (TellWriteFailed).
  bool WriteQuietly(const std::string &Name, const std::string &Text) const;
  // Tells the user that the file of the name could not be written.
  void TellWriteFailed(const std::string &Name) const;

  // The first line of each script (ForIni false: "// " before the mark) and settings file
  // (";" before it) a render writes, with its line end.
  static std::string MarkLine(bool ForIni);
  // Whether the file at Path starts with the mark line: one the program wrote.
  static bool Written(const std::string &Path);
  // The extension of povray's pictures of an Output_File_Type letter, with its dot.
  static std::string PictureExtension(char Type);

private:
  bool ProgramsOwn(const std::string &Name) const;

  std::string FFolder;
  std::string FBase;
  int FFirstFrameScript = 0, FLastFrameScript = -1;
  std::string FSuffix;
  bool FNumbered = false;
  int FFirstPicture = 0, FLastPicture = -1;
  char FType = 0;
  // Names the user agreed to replace.
  std::set<std::string> FReplaceable;
  // What held each name whose last write was refused for it (a link, a named pipe, ...), for
  // TellWriteFailed. A render's writes come one at a time, from whichever thread does them.
  mutable std::map<std::string, std::string> FRefusedKinds;
};

} // namespace RVL
