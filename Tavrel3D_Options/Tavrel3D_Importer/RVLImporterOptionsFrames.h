#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"
#include "Tavrel_Parser/RVLParserWarnings.h"

#include <QDialog>

#include <functional>
#include <map>
#include <set>
#include <string>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace RVL {

class TRVLImporterConditionalDefinesOptions;
class TRVLImporterDeclarationsOptions;
class TRVLImporterFileNameOptions;
class TRVLImporterModelColorOptions;
class TRVLImporterPovRayPresetsOptions;
class TRVLImporterSearchPathsOptions;
class TRVLImporterWarningsOptions;
class TRVLNumEdit;

// "Model color": written at each click.
class TRVLImporterModelColorOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLImporterModelColorOptionsDialogFrame(QWidget *Owner);

  QRadioButton *RadioButton_Default;
  QRadioButton *RadioButton_Texture;

  void RadioButton_DefaultClick();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLImporterModelColorOptions *FModelColorOptions = nullptr;
};

// "File name": written at each click.
class TRVLImporterFileNameOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLImporterFileNameOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_OriginalFileName;

  void CheckBox_OriginalFileNameClick();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLImporterFileNameOptions *FFileNameOptions = nullptr;
};

// "Contents": written when the page goes.
class TRVLImporterDeclarationsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLImporterDeclarationsOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_Objects;
  QCheckBox *CheckBox_Textures;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLImporterDeclarationsOptions *FDeclarationsOptions = nullptr;
};

// "POV-Ray presets": written when the page goes, the image size through the set's clamp.
class TRVLImporterPovRayPresetsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLImporterPovRayPresetsOptionsDialogFrame(QWidget *Owner);

  TRVLNumEdit *RVLNumEdit_ImageWidth;
  TRVLNumEdit *RVLNumEdit_ImageHeight;
  QCheckBox *CheckBox_ClockOn;
  TRVLNumEdit *RVLNumEdit_Clock;
  TRVLNumEdit *RVLNumEdit_ClockDelta;
  TRVLNumEdit *RVLNumEdit_InitialClock;
  TRVLNumEdit *RVLNumEdit_FinalClock;
  TRVLNumEdit *RVLNumEdit_InitialFrame;
  TRVLNumEdit *RVLNumEdit_FinalFrame;
  TRVLNumEdit *RVLNumEdit_FrameNumber;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLImporterPovRayPresetsOptions *FPovRayPresetsOptions = nullptr;
};

// The parser warnings the user sees, ticked in a list sorted by the byte order of their texts.
// Closing with OK replaces the set's disabled warnings by the unticked ones; any other close
// changes nothing. The mode is not touched.
class TRVLParserWarningsForm : public QDialog {
  Q_OBJECT

public:
  TRVLParserWarningsForm(QWidget *Owner, TRVLImporterWarningsOptions &Options);

  QListWidget *CheckListBox_Warnings;
  QPushButton *BitBtn2; // OK
  QPushButton *BitBtn1; // Cancel
  QPushButton *BitBtn3; // Help

  void BitBtn3Click();
  // Asked for the help topic (87878); there is no help file.
  std::function<void(int)> OnHelp;

  void done(int Result) override;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  void FormClose(int Result);

  TRVLImporterWarningsOptions &FOptions;
  std::set<Parser_Warning> FDisabledWarnings;
  std::map<std::string, Parser_Warning> FWarningsMap;
  bool FFirstActivation = true;
};

// "Warnings": the mode at each click; the list of shown warnings in the form above, reached
// only in the mode "Selected".
class TRVLImporterWarningsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLImporterWarningsOptionsDialogFrame(QWidget *Owner);

  QGroupBox *GroupBox1;
  QRadioButton *RadioButton_None;
  QRadioButton *RadioButton_All;
  QRadioButton *RadioButton_Selected;
  QPushButton *BitBtn_SelectWarnings;

  void RadioButton_NoneClick();
  void RadioButton_AllClick();
  void RadioButton_SelectedClick();
  void BitBtn_SelectWarningsClick();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLImporterWarningsOptions *FWarningsOptions = nullptr;
};

// The list pages: a list, an edit under it, Add, Replace, Delete, Up and Down. Every change
// stays in the page's list until the page goes; then the whole list replaces the set's.
class TRVLImporterListOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  QListWidget *List() const { return FList; }
  QLineEdit *LineEdit() const { return FEdit; }
  QToolButton *SpeedButton_Add;
  QToolButton *SpeedButton_Replace;
  QToolButton *SpeedButton_Delete;
  QToolButton *PngSpeedButton_Up;
  QToolButton *PngSpeedButton_Down;

  void SpeedButton_AddClick();
  void SpeedButton_ReplaceClick();
  void SpeedButton_DeleteClick();
  void PngSpeedButton_UpClick();
  void PngSpeedButton_DownClick();
  void EditChange();

protected:
  struct TListChecks {
    const char *Replace;
    const char *Delete;
    const char *Up;
    const char *Down;
  };
  TRVLImporterListOptionsDialogFrame(QWidget *Owner, const char *Caption, const char *ListName,
                                     const char *EditName, TListChecks Checks);
  // Whether the edit's text may be added (Replace also needs a selected row).
  virtual bool CanTake(const QString &Text) const;
  // The edit's text as a new entry: less one trailing separator.
  virtual QString Taken(const QString &Text) const;
  void Fill(const std::vector<std::string> &Entries);
  std::vector<std::string> Entries() const;
  bool Listed(const QString &Text) const;
  // Notices a change of the selected row: the edit and the buttons follow it.
  void SyncSelection();

  QGroupBox *FGroup;
  QListWidget *FList;
  QLineEdit *FEdit;
  // The selected row last noticed; -1 for none.
  int FSelected = -1;

private:
  TListChecks FChecks;
};

// "Conditional defines".
class TRVLImporterConditionalDefinesOptionsDialogFrame : public TRVLImporterListOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLImporterConditionalDefinesOptionsDialogFrame(QWidget *Owner);

  QListWidget *ListBox_Defines;
  QLineEdit *Edit_Define;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLImporterConditionalDefinesOptions *FConditionalDefinesOptions = nullptr;
};

// "Search paths": rows of folders that do not exist are grey; Add takes existing folders only.
class TRVLImporterSearchPathsOptionsDialogFrame : public TRVLImporterListOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLImporterSearchPathsOptionsDialogFrame(QWidget *Owner);

  QListWidget *ListBox_Paths;
  QLineEdit *Edit_Path;
  QToolButton *SpeedButton_Import;
  QToolButton *SpeedButton_Search;
  QToolButton *SpeedButton_DeleteInvalidPaths;

  void SpeedButton_SearchClick();
  void SpeedButton_ImportClick();
  void SpeedButton_DeleteInvalidPathsClick();
  // Whether the row's folder is missing (drawn grey).
  bool RowMissing(int Row) const;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;
  bool CanTake(const QString &Text) const override;
  QString Taken(const QString &Text) const override;

private:
  TRVLImporterSearchPathsOptions *FSearchPathsOptions = nullptr;
};

} // namespace RVL
