#pragma once

#include <QDialog>

#include <string>

class QsciScintilla;

namespace RVL {

class TRVLOptionsManager;

// The script editor opened on one file with the program's options tree. It shows the file's
// text, read-only, in its editor SynEdit1.
class TForm_TextEditor : public QDialog {
  Q_OBJECT

public:
  TForm_TextEditor(const std::string &FileName, TRVLOptionsManager &OptionsManager,
                   QWidget *Owner = nullptr);

  const std::string &FileName() const { return FFileName; }
  TRVLOptionsManager &OptionsManager() const { return FOptionsManager; }
  // Shows the window modally through the prompt service (caption and file name).
  int ShowModal();

  QsciScintilla *SynEdit1;

private:
  std::string FFileName;
  TRVLOptionsManager &FOptionsManager;
};

} // namespace RVL
