#pragma once

#include "RVLPropertyPopupForm.h"

#include <string>
#include <vector>

class QsciScintilla;

namespace RVL {

class PComment;

// The "Comments" popup of an object's comment lines. Nothing is written while it is open: OK
// records the comment as it still is and then replaces its lines by the editor's.
class TRVLCommentDialogForm : public TRVLPropertyPopupForm {
  Q_OBJECT

public:
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Copies the lines and the export flag; fails "Comment != NULL".
    explicit TRVLCommand(PComment *AComment);
    ~TRVLCommand() override;
    // Exchanges the lines and the export flag; notifies nobody.
    void Restore() override;

    PComment *Comment;
    std::vector<std::string> Strings;
    bool Export;
  };

  explicit TRVLCommentDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLCommentDialogForm() override;

  // Fails "FComment == NULL"; makes no command.
  void Edit(PPersistent *APersistent) override;
  void FormClose(int ModalResult) override;

  // The editor's lines, trailing blanks trimmed; an empty editor has none.
  std::vector<std::string> EditorLines() const;

  PComment *Comment() const { return FComment; }

  QsciScintilla *SynEdit1;
  QCheckBox *CheckBox1;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  void SetComment();

  PComment *FComment = nullptr;
};

} // namespace RVL
