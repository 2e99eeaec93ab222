#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace RVL {

class TRVLModelerBackupOptions;
class TRVLModelerFrameCountOptions;
class TRVLModelerGridsOptions;
class TRVLModelerOpenGLOptions;
class TRVLModelerSelectionOptions;
class TRVLModelerStreamingOptions;
class TRVLNumEdit;

// "Backup": written when the page goes.
class TRVLModelerBackupOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerBackupOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_Backup;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerBackupOptions *FBackupOptions = nullptr;
};

// "Frame count": the count goes into the set at each confirmed change; nothing is written when
// the page goes.
class TRVLModelerFrameCountOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerFrameCountOptionsDialogFrame(QWidget *Owner);

  TRVLNumEdit *RVLNumEdit_Count;

  void RVLNumEdit_CountChanged();

protected:
  void DoEdit(TRVLCustomOptions *Options) override;

private:
  TRVLModelerFrameCountOptions *FFrameCountOptions = nullptr;
};

// "Grid": spacing, count and divisions, written when the page goes (the set's limits apply).
class TRVLModelerGridsOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerGridsOptionsDialogFrame(QWidget *Owner);

  TRVLNumEdit *RVLNumEdit_MajorsLineSpacing;
  TRVLNumEdit *RVLNumEdit_MajorLineCount;
  TRVLNumEdit *RVLNumEdit_MajorLineDivision;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerGridsOptions *FGridsOptions = nullptr;
};

// "OpenGL®": the driver's strings for information and the clipping planes, written when the
// page goes (far first; the set's limits apply).
class TRVLModelerOpenGLOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerOpenGLOptionsDialogFrame(QWidget *Owner);

  QLabel *Image1;
  QLabel *Label_VendorName;
  QLabel *Label_RendererName;
  QLabel *Label_GLVersionName;
  QLabel *Label_GLUVersionName;
  TRVLNumEdit *RVLNumEdit_Near;
  TRVLNumEdit *RVLNumEdit_Far;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerOpenGLOptions *FOpenGLOptions = nullptr;
};

// "Selection": the creation choice and the hidden auto-select choice, written when the page goes.
class TRVLModelerSelectionOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerSelectionOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_SelectNewlyCreatedObjects;
  QGroupBox *GroupBox_AutoSelect;
  QCheckBox *CheckBox_AutoSelectNodes;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerSelectionOptions *FSelectionOptions = nullptr;
};

// "Streaming": thumbnails, workspace and the hidden CSG choice, written when the page goes.
class TRVLModelerStreamingOptionsDialogFrame : public TRVLCustomOptionsDialogFrame {
  Q_OBJECT

public:
  explicit TRVLModelerStreamingOptionsDialogFrame(QWidget *Owner);

  QCheckBox *CheckBox_SaveThumbnails;
  QCheckBox *CheckBox_LoadThumbnails;
  QCheckBox *CheckBox_SaveWorkspace;
  QCheckBox *CheckBox_LoadWorkspace;
  QGroupBox *GroupBox_CSG;
  QCheckBox *CheckBox_SaveCSG;

protected:
  void DoEdit(TRVLCustomOptions *Options) override;
  void DoCommit() override;

private:
  TRVLModelerStreamingOptions *FStreamingOptions = nullptr;
};

} // namespace RVL
