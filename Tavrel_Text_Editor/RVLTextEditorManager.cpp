/*
 * Keeps the records of the open script files and moves text between byte strings and Scintilla
 * controls. Lookups by name go through IndexOf and end in File, which checks the range. Loading
 * and replacing text both pick the character mode with RVLIsValidUtf8 and the typed line end with
 * EolModeOf; they differ in that loading discards the undo history while replacing adds one step
 * to it. RVLEditorBytes is the way back from control to bytes.
 */
#include "Tavrel_Text_Editor/RVLTextEditorManager.h"

#include <Qsci/qsciscintilla.h>

namespace RVL {

std::string RVLEditorTextFile::EditorText() const {
  return Editor != nullptr ? RVLEditorBytes(*Editor) : std::string();
}

RVLEditorTextFile *RVLEditorFileList::File(int Index) const {
  return Index >= 0 && Index < Count() ? FFiles[static_cast<std::size_t>(Index)].get() : nullptr;
}

int RVLEditorFileList::IndexOf(const std::string &Name) const {
  for (int I = 0; I < Count(); ++I)
    if (FFiles[static_cast<std::size_t>(I)]->FileName() == Name)
      return I;
  return -1;
}

// An unknown name gives -1 from IndexOf, which File turns into null.
RVLEditorTextFile *RVLEditorFileList::FindEditorFile(const std::string &Name) const {
  return File(IndexOf(Name));
}

// The returned pointer survives later additions, since the vector moves only the unique_ptrs.
// Names are not checked for duplicates; IndexOf would find the first.
RVLEditorTextFile *RVLEditorFileList::AddFile(const std::string &Name) {
  FFiles.push_back(std::make_unique<RVLEditorTextFile>(Name));
  return FFiles.back().get();
}

// Destroys the record, so pointers to it end here, and every later file moves down by one index.
void RVLEditorFileList::RemoveFile(int Index) {
  if (Index >= 0 && Index < Count())
    FFiles.erase(FFiles.begin() + Index);
}

std::string RVLEditorFileList::UniqueFileName(const std::string &Suffix) const {
  for (int I = 1; I <= Count() + 1; ++I) {
    const std::string Candidate = "File" + std::to_string(I) + Suffix;
    bool Taken = false;
    for (const auto &F : FFiles) {
      const std::string Name = F->FileName();
      const std::size_t Slash = Name.rfind('/');
      // Compares without the folder: "/x/File1" takes "File1", so with "File3" also open the
      // result is "File2".
      if ((Slash == std::string::npos ? Name : Name.substr(Slash + 1)) == Candidate)
        Taken = true;
    }
    if (!Taken)
      return Candidate;
  }
  return "File" + std::to_string(Count() + 1) + Suffix; // not reached: Count+1 names, Count files
}

std::string RVLEditorBytes(const QsciScintilla &Editor) {
  // SendScintilla is not const, although these two messages only read.
  auto &E = const_cast<QsciScintilla &>(Editor);
  const long Length = E.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const char *Data = static_cast<const char *>(
      E.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  // Copied at once, because Scintilla's pointer holds only until the document is next changed. The
  // explicit length carries the text past any NUL.
  return Length > 0 && Data != nullptr ? std::string(Data, static_cast<std::size_t>(Length))
                                       : std::string();
}

bool RVLIsValidUtf8(const std::string &Bytes) {
  const auto *P = reinterpret_cast<const unsigned char *>(Bytes.data());
  const std::size_t N = Bytes.size();
  for (std::size_t I = 0; I < N;) {
    const unsigned char C = P[I];
    std::size_t More;
    unsigned Min;
    unsigned Code;
    if (C < 0x80) {
      ++I;
      continue;
    } else if ((C & 0xE0) == 0xC0) {
      // Min is the smallest code that needs this many bytes; the check after the loop uses it to
      // refuse overlong forms.
      More = 1, Min = 0x80, Code = C & 0x1F;
    } else if ((C & 0xF0) == 0xE0) {
      More = 2, Min = 0x800, Code = C & 0x0F;
    } else if ((C & 0xF8) == 0xF0) {
      More = 3, Min = 0x10000, Code = C & 0x07;
    } else {
      // A continuation byte with no lead before it, or a lead of F8 and above.
      return false;
    }
    // The sequence's last byte would be at I + More, so a text cut off inside a character fails
    // here.
    if (I + More >= N)
      return false;
    for (std::size_t K = 1; K <= More; ++K) {
      if ((P[I + K] & 0xC0) != 0x80)
        return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      Code = (Code << 6) | (P[I + K] & 0x3F);
    }
    // Refuses overlong forms (C0 80 gives 0, below 0x80), codes past Unicode's end and surrogates
    // (ED A0 80 gives 0xD800).
    if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
      return false;
    I += More + 1;
  }
  return true;
}

namespace {

// The line end that Enter types in a text of these bytes: their first one, LF without any.
QsciScintilla::EolMode EolModeOf(const std::string &Bytes) {
  const std::size_t End = Bytes.find_first_of("\r\n");
  if (End == std::string::npos || Bytes[End] == '\n')
    return QsciScintilla::EolUnix;
  // A CR that is the text's last byte counts as a lone CR.
  return End + 1 < Bytes.size() && Bytes[End + 1] == '\n' ? QsciScintilla::EolWindows
                                                          : QsciScintilla::EolMac;
}

} // namespace

void RVLSetEditorBytes(QsciScintilla &Editor, const std::string &Bytes) {
  const bool WasReadOnly = Editor.isReadOnly();
  // Scintilla ignores changes to a read-only document, so the flag is lifted for the load and put
  // back at the end.
  Editor.setReadOnly(false);
  Editor.setUtf8(RVLIsValidUtf8(Bytes));
  // The history is emptied below: a copy of a large file in it would only double the memory.
  Editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
  // Nobody follows the load change by change; told of it, the control would copy the whole text
  // again as UTF-16 for its accessibility interface.
  const long Events = Editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
  Editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
  Editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
  // Room for the whole text at once, rather than growing it step by step.
  Editor.SendScintilla(QsciScintillaBase::SCI_ALLOCATE,
                       static_cast<unsigned long>(Bytes.size() + 1));
  Editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(Bytes.size()),
                       Bytes.data());
  // Without the old mask back, later edits would go unreported.
  Editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(Events));
  Editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
  Editor.setEolMode(EolModeOf(Bytes));
  // Steps recorded before the load refer to text that is gone; Undo must not reach them.
  Editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  Editor.SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
  Editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
  Editor.setReadOnly(WasReadOnly);
}

void RVLReplaceEditorBytes(QsciScintilla &Editor, const std::string &Bytes) {
  const bool WasReadOnly = Editor.isReadOnly();
  Editor.setReadOnly(false);
  Editor.setUtf8(RVLIsValidUtf8(Bytes));
  // Groups the clearing and the insertion; outside a group Undo could stop between them, at an
  // empty text.
  Editor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  Editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
  Editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(Bytes.size()),
                       Bytes.data());
  Editor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
  Editor.setEolMode(EolModeOf(Bytes));
  Editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
  Editor.setReadOnly(WasReadOnly);
}

} // namespace RVL
