#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QsciScintilla;

namespace RVL {

class TRVLTextEditorGoToLineOptions;

// "Go to Line Number": asks for a line from 1 to the editor's line count when the form was made;
// LineNumber is -1 while none is valid. OK adds the number to the history.
class TRVLTextEditorGotoLineNumberForm : public QDialog {
  Q_OBJECT

public:
  TRVLTextEditorGotoLineNumberForm(QWidget *Owner, QsciScintilla *Edit,
                                   TRVLTextEditorGoToLineOptions &Options);
  int LineNumber = -1;

  void done(int Result) override;
  void reject() override;

private:
  void ComboBox_LineNumberChange();
  void FormClose(int Result);

  TRVLTextEditorGoToLineOptions &FOptions;
  int FLineCount;
  QLabel *Label1;
  QComboBox *ComboBox_LineNumber;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;
};

} // namespace RVL
