#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace RVL {

// The report of an unexpected failure: a caption naming the kind of failure, the lines of the
// description in the memo Memo_Description, two fixed texts asking the user to report it, and
// an OK button.
class TForm_Exception : public QDialog {
  Q_OBJECT

public:
  explicit TForm_Exception(QWidget *Owner = nullptr);

  void SetCaption(const std::string &Caption);
  // Appends one line to the memo.
  void AddLine(const std::string &Line);
  std::vector<std::string> Lines() const;
  // Shows the window modally through the prompt service: the caption, and the memo's lines as
  // the text.
  int ShowModal();

  QPlainTextEdit *Memo_Description;
};

} // namespace RVL
