#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace RVL {

class PException;
class PFilerException;

// The report of a kernel exception met while a scene file was read: the caption names the
// exception's class, the memo Memo_Description holds its description line by line, two fixed
// texts ask the user to report it, and an OK button closes it.
class TForm_Exception : public QDialog {
  Q_OBJECT

public:
  explicit TForm_Exception(QWidget *Owner = nullptr);

  void SetCaption(const std::string &Caption);
  // Appends one line to the memo.
  void AddLine(const std::string &Line);
  std::vector<std::string> Lines() const;
  // Caption "PException" and the lines "File: ", "Line: " and "Description: ".
  void Describe(const PException &Error);
  // Caption "PFilerException", the same three lines, then "ChunkRead: " and "PPersistent Id: "
  // with their words as 8 upper-case hexadecimal digits.
  void Describe(const PFilerException &Error);
  // Shows the window modally through the prompt service: the caption, and the memo's lines as
  // the text.
  int ShowModal();

  QPushButton *BitBtn1;
  QPlainTextEdit *Memo_Description;
  QLabel *Label3;
  QLabel *Label4;
};

} // namespace RVL
