#pragma once

#include <string>

// The script editor's open files as the importer sees them: a scene file that is open in the
// editor is read from the editor's current text, unsaved edits included. The editor implements
// these; the importer only reads them.

// One open file.
class RVLTextFile {
public:
  virtual ~RVLTextFile() {}
  // The full file name, with its folder.
  virtual std::string FileName() const = 0;
  // The editor's current lines as one text.
  virtual std::string EditorText() const = 0;
  // True when the editor shows only part of the file (unchanged): the importer then reads the
  // file itself rather than EditorText.
  virtual bool ReadFromDisk() const { return false; }
};

// The editor's list of open files.
class RVLTextEditorManager {
public:
  virtual ~RVLTextEditorManager() {}
  virtual int Count() const = 0;
  // The open file at Index, or null when Index is out of range.
  virtual RVLTextFile *File(int Index) const = 0;
  // The first open file whose full name equals Name exactly (case-sensitive), or null.
  RVLTextFile *FindFile(const std::string &Name) const {
    for (int i = 0; i < Count(); ++i) {
      RVLTextFile *Candidate = File(i);
      if (Candidate != nullptr && Candidate->FileName() == Name)
        return Candidate;
    }
    return nullptr;
  }
};
