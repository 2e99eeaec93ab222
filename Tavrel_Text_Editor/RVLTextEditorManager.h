#pragma once

#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"
#include "Tavrel_Parser/RVLTextEditorFiles.h"

#include <memory>
#include <string>
#include <vector>

class QsciScintilla;

namespace RVL {

class TSynCustomHighlighter;

// One file open in the script editor: the parser's open file with its editor. The editor's
// document holds the file's bytes unchanged (UTF-8 when they are valid UTF-8, else one character
// per byte), so EditorText hands the importer exactly what a save would write.
class RVLEditorTextFile : public ::RVLTextFile {
public:
  explicit RVLEditorTextFile(std::string Name) : FName(std::move(Name)) {}
  std::string FileName() const override { return FName; }
  void SetFileName(const std::string &Name) { FName = Name; }
  std::string EditorText() const override;

  // Created with the window as its parent, deleted by the window when the file closes.
  QsciScintilla *Editor = nullptr;
  // A file made by New, until it is saved under a chosen name.
  bool AutoNamed = false;
  // The highlighter chosen for the file's extension, or null.
  TSynCustomHighlighter *Highlighter = nullptr;
  // The editor shows the file cut short (a line or the whole past what it shows at once): the
  // text stays read-only and unsaved, and the importer reads the file itself.
  bool ShownCut = false;
  // Shown without colours whatever its extension: too large to style.
  bool Plain = false;
  bool ReadFromDisk() const override { return ShownCut; }
  // The file the name led to when it was opened or last saved, and that name: a save under the
  // same name asks before it replaces another file, or a version another program saved.
  PFileIdentity Identity;
  std::string IdentityName;

private:
  std::string FName;
};

// The ordered list of open files; index i is tab i of the window. Owns the records, not their
// editors.
class RVLEditorFileList : public ::RVLTextEditorManager {
public:
  int Count() const override { return static_cast<int>(FFiles.size()); }
  RVLEditorTextFile *File(int Index) const override;
  // The first record whose name equals Name exactly, or -1.
  int IndexOf(const std::string &Name) const;
  RVLEditorTextFile *FindEditorFile(const std::string &Name) const;
  RVLEditorTextFile *AddFile(const std::string &Name);
  // Out of range does nothing.
  void RemoveFile(int Index);
  // "File" and the first number from 1 up whose name (with Suffix) no open file has without its
  // folder.
  std::string UniqueFileName(const std::string &Suffix) const;

private:
  std::vector<std::unique_ptr<RVLEditorTextFile>> FFiles;
};

// The bytes of an editor's document, NULs included.
std::string RVLEditorBytes(const QsciScintilla &Editor);
// Loads bytes into the editor unchanged: UTF-8 mode when they are valid UTF-8, else one character
// per byte; the line end typed by Enter becomes the first one in the bytes (LF without any). The
// undo history is emptied and the text counts as not modified.
void RVLSetEditorBytes(QsciScintilla &Editor, const std::string &Bytes);
// Replaces the editor's text by Bytes, in the modes RVLSetEditorBytes gives them, as one edit:
// the text counts as modified, and Undo takes it back to what it was.
void RVLReplaceEditorBytes(QsciScintilla &Editor, const std::string &Bytes);
bool RVLIsValidUtf8(const std::string &Bytes);

} // namespace RVL
