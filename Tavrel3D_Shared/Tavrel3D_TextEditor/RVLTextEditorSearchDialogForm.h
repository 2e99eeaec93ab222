#pragma once

#include "Tavrel3D_Shared/Tavrel3D_TextEditor/RVLTextEditorSearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QsciScintilla;

namespace RVL {

class TRVLTextEditorOptions;
class TRVLTextEditorSearchChoices;

// What the find and the replace forms share: the search text with its history, the options,
// direction, scope and origin groups, and the closing rules (a form closed with Cancel, Escape or
// the system menu changes no option). The modal result is the program's (mrOk, mrCancel, mrAll).
class TRVLTextEditorSearchChoicesForm : public QDialog {
  Q_OBJECT

public:
  QString GetSearchFor() const;
  // Bits 0 to 4 of the search options from the controls.
  virtual TSynSearchOptions GetSearchOptions() const;

  void done(int Result) override;
  void reject() override;

protected:
  // Checks "Edit != NULL" against the unit's name, then fills the controls from the choices.
  TRVLTextEditorSearchChoicesForm(QWidget *Owner, QsciScintilla *Edit,
                                  TRVLTextEditorOptions &Options,
                                  TRVLTextEditorSearchChoices &Choices, const char *Unit);
  void FillChoices(QsciScintilla *Edit);
  void showEvent(QShowEvent *Event) override;
  // Called before the form closes with its modal result.
  virtual void FormClose(int Result) = 0;
  // Writes the six choices and the search text into the choices.
  void StoreChoices();
  virtual void ComboBox_SearchForChange() = 0;
  void FormActivate();

  TRVLTextEditorOptions &FOptions;
  TRVLTextEditorSearchChoices &FChoices;
  QLabel *Label1;
  QComboBox *ComboBox_SearchFor;
  QGroupBox *GroupBox1;
  QCheckBox *CheckBox_WholeWords;
  QCheckBox *CheckBox_RegularExpressions;
  QCheckBox *CheckBox_CaseSensitive;
  QGroupBox *GroupBox_Direction;
  QRadioButton *RadioButton_Forward;
  QRadioButton *RadioButton_Backward;
  QGroupBox *GroupBox_Scope;
  QRadioButton *RadioButton_Global;
  QRadioButton *RadioButton_SelectedText;
  QGroupBox *GroupBox_Origin;
  QRadioButton *RadioButton_FromCursor;
  QRadioButton *RadioButton_EntireScope;
  QPushButton *BitBtn_Cancel;
  QPushButton *BitBtn1;
  QVBoxLayout *FOptionsColumn;
  QHBoxLayout *FButtonRow;
  QVBoxLayout *FMain;
};

// "Find Text": asks what to find. Help context none: its Help button does nothing.
class TRVLTextEditorSearchDialogForm : public TRVLTextEditorSearchChoicesForm {
  Q_OBJECT

public:
  TRVLTextEditorSearchDialogForm(QWidget *Owner, QsciScintilla *Edit,
                                 TRVLTextEditorOptions &Options);

protected:
  void FormClose(int Result) override;
  void ComboBox_SearchForChange() override;

private:
  QPushButton *BitBtn_Search;
};

} // namespace RVL
