#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerSnapOptions.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace RVL {

class TRVLComboBox;
class TRVLModelerColorsOptions;
class TRVLModelerToolsShortcutsOptions;
class TRVLNumEdit;
class TRVLOptionsColorBox;

// "Colors": five colour lists, written when the page goes.
class TRVLModelerColorsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerColorsOptionsDialogFrame(QWidget *Owner);

  TRVLOptionsColorBox *ColorBox_DefaultModelColor;
  TRVLOptionsColorBox *ColorBox_Background;
  TRVLOptionsColorBox *ColorBox_MajorGridLines;
  TRVLOptionsColorBox *ColorBox_MinorGridLines;
  TRVLOptionsColorBox *ColorBox_PolygonOverlay;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerColorsOptions *FColorsOptions = nullptr;
};

// "Snap": the master switch, written when the page goes, and one row per kind of edit whose
// values go into the set as they are changed. Leaving a row writes its three numbers.
class TRVLModelerSnapOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerSnapOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_Enabled;
  QListWidget *ListBox_Tools;
  QCheckBox *CheckBox_Snap;
  TRVLNumEdit *RVLNumEdit_GridSize;
  TRVLNumEdit *RVLNumEdit_Radius;
  QCheckBox *CheckBox_Quantize;
  QLabel *Label_Step;
  TRVLNumEdit *RVLNumEdit_Step;
  QPushButton *SpeedButton_Reset;

  void ListBox_ToolsClick();
  void CheckBox_SnapClick();
  void CheckBox_QuantizeClick();
  // Every tool back to its reset values: the numbers shown are not written back first.
  void SpeedButton_ResetClick();

  // The data of the row shown, or null.
  TRVLModelerSnapOptions::TRVLSnapperData *ShownData() const { return FShownData; }

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerSnapOptions::TRVLSnapperData *RowData(int Row) const;

  TRVLModelerSnapOptions *FSnapOptions = nullptr;
  TRVLModelerSnapOptions::TRVLSnapperData *FShownData = nullptr;
};

// "Tools shortcuts": one row per tool and the list of keys, in which the keys of the other tools
// are grey. A chosen key goes into the set at once.
class TRVLModelerToolsShortcutsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerToolsShortcutsOptionsDialogFrame(QWidget *Owner);

  QListWidget *ListBox_Tools;
  TRVLComboBox *RVLComboBox_Shortcuts;
  QPushButton *SpeedButton_Defaults;

  void ListBox_ToolsClick();
  void RVLComboBox_ShortcutsGetEnabledItem(int Index, bool &ItemEnabled) const;
  void RVLComboBox_ShortcutsChanged();
  void SpeedButton_DefaultsClick();

  // The key of entry Index of the list: the space for 0, else the letter 64 + Index.
  static char EntryKey(int Index);

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  char RowKey(int Row) const;

  TRVLModelerToolsShortcutsOptions *FShortcutsOptions = nullptr;
  char FSelectedShortcut = 0;
};

} // namespace RVL
