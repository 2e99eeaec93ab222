#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace RVL {

// "Confirm": whether to replace one occurrence. Results mrNo, mrYes (default), mrAll and mrCancel;
// the caller sets the question's text.
class TRVLTextEditorPromptReplaceForm : public QDialog {
  Q_OBJECT

public:
  explicit TRVLTextEditorPromptReplaceForm(QWidget *Owner);
  void reject() override;

  QLabel *Image1;
  QLabel *Label_Question;

private:
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;
  QPushButton *BitBtn4;
};

} // namespace RVL
