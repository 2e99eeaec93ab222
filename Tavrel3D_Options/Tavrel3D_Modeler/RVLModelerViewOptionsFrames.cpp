/*
 * Builds the option pages for the modeler's view settings and moves values between their controls
 * and the option sets. Each constructor lays out its controls at fixed pixel positions with the
 * small helpers below. DoEdit then casts the given set to the page's own type, keeps the pointer
 * and fills the controls; DoCommit copies the controls back through the set's setters. The frame
 * count page differs: it has no DoCommit and writes from its edit's change handler instead. DoEdit
 * has to come before any write, since the kept pointer is null until then.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptionsFrames.h"

#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerViewOptions.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace RVL {
namespace {

// The group belongs to the frame through Qt's parent rule, so nothing here deletes it. Callers
// stack groups by hand with a gap of 4 pixels: a group at 0 with height 48 is followed by one at
// 52, so a changed height means moving the groups below it.
QGroupBox *ViewFramesGroup(QWidget *Frame, const char *Caption, int Top, int Height) {
  auto *Group = new QGroupBox(QString::fromUtf8(Caption), Frame);
  Group->setGeometry(8, Top, 360, Height);
  return Group;
}

// The default width ends a label at 12 + 140 = 152, just short of the number edits, which start at
// 160.
QLabel *ViewFramesLabel(QWidget *Parent, const char *Caption, int Left, int Top, int Width = 140) {
  auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
  Label->setGeometry(Left, Top, Width, 20);
  return Label;
}

// Name becomes the Qt object name, by which findChild can reach the box; Caption is only the
// visible text.
QCheckBox *ViewFramesCheck(QWidget *Parent, const char *Name, const char *Caption, int Top) {
  auto *Box = new QCheckBox(QString::fromUtf8(Caption), Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setGeometry(12, Top, 340, 20);
  return Box;
}

// Decimals and limits are in place before the initial value, so SetValue meets the edit's final
// settings. The initial value is a placeholder that the page's DoEdit replaces with the one from
// its set.
TRVLNumEdit *ViewFramesNumber(QWidget *Parent, const char *Name, int Top, int Decimals, double Min,
                              double Max, double Initial) {
  auto *Edit = new TRVLNumEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->setGeometry(160, Top, 100, 21);
  Edit->SetDecimalPlaces(Decimals);
  Edit->SetMax(Max);
  Edit->SetMin(Min);
  Edit->SetValue(Initial);
  return Edit;
}

// The information group's picture: a small sign of three overlapping planes.
QPixmap ViewFramesPicture() {
  QPixmap Picture(63, 30);
  Picture.fill(Qt::white);
  QPainter Painter(&Picture);
  Painter.setPen(Qt::black);
  const QColor Colours[] = {QColor(200, 40, 40), QColor(40, 160, 40), QColor(40, 40, 200)};
  // Each step moves 16 right and 4 down, less than the 22 by 14 size, so every rectangle covers a
  // corner of the one before. The last starts at 38, 12 and ends near 60, 26, still inside the 63
  // by 30 picture.
  for (int I = 0; I < 3; ++I) {
    Painter.setBrush(Colours[I]);
    Painter.drawRect(6 + I * 16, 4 + I * 4, 22, 14);
  }
  return Picture;
}

} // namespace

// --- Backup

TRVLModelerBackupOptionsDialogFrame::TRVLModelerBackupOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ViewFramesGroup(this, "Backup", 0, 48);
  CheckBox_Backup = ViewFramesCheck(Group, "CheckBox_Backup", "Create backup files", 20);
}

// The cast yields null both for a null argument and for a set of another type, and either one
// reaches FailCheck before the pointer is used. The DoEdit methods of the other pages follow the
// same pattern.
void TRVLModelerBackupOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FBackupOptions = dynamic_cast<TRVLModelerBackupOptions *>(Options);
  if (FBackupOptions == nullptr)
    FailCheck("FBackupOptions != NULL", __FILE__, __LINE__);
  CheckBox_Backup->setChecked(FBackupOptions->CreateBackup());
}

void TRVLModelerBackupOptionsDialogFrame::DoCommit() {
  // Before the first DoEdit there is no set to write to, so the commit does nothing.
  if (FBackupOptions != nullptr)
    FBackupOptions->SetCreateBackup(CheckBox_Backup->isChecked());
}

// --- Frame count

TRVLModelerFrameCountOptionsDialogFrame::TRVLModelerFrameCountOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ViewFramesGroup(this, "Initial frame count for new scenes", 0, 52);
  ViewFramesLabel(Group, "Frame count:", 12, 22);
  RVLNumEdit_Count = ViewFramesNumber(Group, "RVLNumEdit_Count", 20, 0, 10, 10000, 10);
  // The handler is attached after the edit has its initial value, so the placeholder 10 set during
  // construction cannot reach it.
  RVLNumEdit_Count->OnChanged = [this](QObject *) { RVLNumEdit_CountChanged(); };
}

void TRVLModelerFrameCountOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FFrameCountOptions = dynamic_cast<TRVLModelerFrameCountOptions *>(Options);
  if (FFrameCountOptions == nullptr)
    FailCheck("FFrameCountOptions != NULL", __FILE__, __LINE__);
  // The set is already remembered at this point, so if filling the edit raises OnChanged, only the
  // Editing() test in the handler can hold back a write.
  RVLNumEdit_Count->SetValue(FFrameCountOptions->FrameCount());
}

// Writes straight to the set, as this page has no commit step. The cast to int drops any fraction.
void TRVLModelerFrameCountOptionsDialogFrame::RVLNumEdit_CountChanged() {
  if (FFrameCountOptions != nullptr && !Editing())
    FFrameCountOptions->SetFrameCount(static_cast<int>(RVLNumEdit_Count->Value()));
}

// --- Grid

TRVLModelerGridsOptionsDialogFrame::TRVLModelerGridsOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ViewFramesGroup(this, "Grids", 0, 108);
  ViewFramesLabel(Group, "Major Lines Spacing:", 12, 22);
  // Three decimals are what the lower limit of 0.001 needs; with fewer, that spacing could not be
  // shown.
  RVLNumEdit_MajorsLineSpacing =
      ViewFramesNumber(Group, "RVLNumEdit_MajorsLineSpacing", 20, 3, 0.001, 10000, 10);
  ViewFramesLabel(Group, "Major Lines Count:", 12, 50);
  RVLNumEdit_MajorLineCount =
      ViewFramesNumber(Group, "RVLNumEdit_MajorLineCount", 48, 0, 0, 100, 11);
  ViewFramesLabel(Group, "Major Lines Division:", 12, 78);
  RVLNumEdit_MajorLineDivision =
      ViewFramesNumber(Group, "RVLNumEdit_MajorLineDivision", 76, 0, 1, 100, 10);
}

void TRVLModelerGridsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FGridsOptions = dynamic_cast<TRVLModelerGridsOptions *>(Options);
  if (FGridsOptions == nullptr)
    FailCheck("FGridsOptions != NULL", __FILE__, __LINE__);
  RVLNumEdit_MajorsLineSpacing->SetValue(FGridsOptions->MajorLinesSpacing());
  RVLNumEdit_MajorLineCount->SetValue(FGridsOptions->MajorLinesCount());
  RVLNumEdit_MajorLineDivision->SetValue(FGridsOptions->MajorLinesDivisions());
}

void TRVLModelerGridsOptionsDialogFrame::DoCommit() {
  if (FGridsOptions == nullptr)
    return;
  // The edit works in double and the set in float, so a spacing such as 0.1 is rounded to the
  // nearest float here.
  FGridsOptions->SetMajorLinesSpacing(static_cast<float>(RVLNumEdit_MajorsLineSpacing->Value()));
  // Converting a negative double to unsigned int is undefined in C++, so the lower limits of 0 and
  // 1 given to these two edits in the constructor matter here.
  FGridsOptions->SetMajorLinesCount(static_cast<unsigned int>(RVLNumEdit_MajorLineCount->Value()));
  FGridsOptions->SetMajorLinesDivisions(
      static_cast<unsigned int>(RVLNumEdit_MajorLineDivision->Value()));
}

// --- OpenGL

TRVLModelerOpenGLOptionsDialogFrame::TRVLModelerOpenGLOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Information = ViewFramesGroup(this, "Information", 0, 150);
  Image1 = new QLabel(Information);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(12, 20, 63, 30);
  Image1->setPixmap(ViewFramesPicture());
  // Each row holds the address of a label member, so the loop below can create the label and store
  // it in that member. A further driver string needs a row here, a member and a line in DoEdit.
  const struct {
    QLabel **Value;
    const char *Name;
    const char *Caption;
  } Rows[] = {{&Label_VendorName, "Label_VendorName", "Vendor:"},
              {&Label_RendererName, "Label_RendererName", "Renderer:"},
              {&Label_GLVersionName, "Label_GLVersionName", "GL Version:"},
              {&Label_GLUVersionName, "Label_GLUVersionName", "GLU Version:"}};
  // The rows start at 56, below the picture that ends at 50, and lie 22 apart: 56, 78, 100 and
  // 122. The last ends at 142, within the group's height of 150; a fifth row would not fit without
  // a taller group.
  int Top = 56;
  for (const auto &Row : Rows) {
    ViewFramesLabel(Information, Row.Caption, 12, Top, 90);
    *Row.Value = new QLabel(Information);
    (*Row.Value)->setObjectName(QString::fromLatin1(Row.Name));
    (*Row.Value)->setGeometry(104, Top, 250, 20);
    Top += 22;
  }
  QGroupBox *Planes = ViewFramesGroup(this, "Clipping Planes", 154, 80);
  ViewFramesLabel(Planes, "Near:", 12, 22);
  RVLNumEdit_Near = ViewFramesNumber(Planes, "RVLNumEdit_Near", 20, 3, 0.1, 1.0, 0.1);
  ViewFramesLabel(Planes, "Far:", 12, 50);
  // This edit's range starts at 0, while the set's starts at 100, so an entered 50 is stored as
  // 100 at the commit.
  RVLNumEdit_Far = ViewFramesNumber(Planes, "RVLNumEdit_Far", 48, 3, 0, 1000000, 1.0);
}

void TRVLModelerOpenGLOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FOpenGLOptions = dynamic_cast<TRVLModelerOpenGLOptions *>(Options);
  if (FOpenGLOptions == nullptr)
    FailCheck("FOpenGLOptions != NULL", __FILE__, __LINE__);
  // The four strings are for display only and DoCommit leaves them alone. One that has not been
  // set is empty and gives a blank label.
  Label_VendorName->setText(QString::fromStdString(FOpenGLOptions->Vendor()));
  Label_RendererName->setText(QString::fromStdString(FOpenGLOptions->Renderer()));
  Label_GLVersionName->setText(QString::fromStdString(FOpenGLOptions->GLVersion()));
  Label_GLUVersionName->setText(QString::fromStdString(FOpenGLOptions->GLUVersion()));
  RVLNumEdit_Near->SetValue(FOpenGLOptions->Near());
  RVLNumEdit_Far->SetValue(FOpenGLOptions->Far());
}

void TRVLModelerOpenGLOptionsDialogFrame::DoCommit() {
  if (FOpenGLOptions == nullptr)
    return;
  FOpenGLOptions->SetFar(RVLNumEdit_Far->Value());
  FOpenGLOptions->SetNear(RVLNumEdit_Near->Value());
}

// --- Selection

TRVLModelerSelectionOptionsDialogFrame::TRVLModelerSelectionOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Creation = ViewFramesGroup(this, "Creation", 0, 48);
  CheckBox_SelectNewlyCreatedObjects = ViewFramesCheck(
      Creation, "CheckBox_SelectNewlyCreatedObjects", "Select newly created objects", 20);
  GroupBox_AutoSelect = ViewFramesGroup(this, "Auto select", 52, 48);
  CheckBox_AutoSelectNodes =
      ViewFramesCheck(GroupBox_AutoSelect, "CheckBox_AutoSelectNodes",
                      "Automaticaly select the node when one of its elements is selected", 20);
  // An explicit hide in Qt lasts when the page itself is shown, so the group stays out of sight,
  // though its check box still holds a state.
  GroupBox_AutoSelect->hide();
}

void TRVLModelerSelectionOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FSelectionOptions = dynamic_cast<TRVLModelerSelectionOptions *>(Options);
  if (FSelectionOptions == nullptr)
    FailCheck("FSelectionOptions != NULL", __FILE__, __LINE__);
  CheckBox_SelectNewlyCreatedObjects->setChecked(FSelectionOptions->SelectNewlyCreatedObjects());
  // The hidden box has to be filled too: DoCommit writes it back, and a new QCheckBox is
  // unchecked, so without this line a stored true would turn into false.
  CheckBox_AutoSelectNodes->setChecked(FSelectionOptions->AutoSelectNodes());
}

void TRVLModelerSelectionOptionsDialogFrame::DoCommit() {
  if (FSelectionOptions == nullptr)
    return;
  FSelectionOptions->SetSelectNewlyCreatedObjects(CheckBox_SelectNewlyCreatedObjects->isChecked());
  FSelectionOptions->SetAutoSelectNodes(CheckBox_AutoSelectNodes->isChecked());
}

// --- Streaming

TRVLModelerStreamingOptionsDialogFrame::TRVLModelerStreamingOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Thumbnails = ViewFramesGroup(this, "Thumbnails", 0, 70);
  CheckBox_SaveThumbnails =
      ViewFramesCheck(Thumbnails, "CheckBox_SaveThumbnails", "Save with the scenes", 20);
  CheckBox_LoadThumbnails =
      ViewFramesCheck(Thumbnails, "CheckBox_LoadThumbnails", "Load with the scenes", 42);
  QGroupBox *Workspace = ViewFramesGroup(this, "Workspace configuration", 74, 70);
  CheckBox_SaveWorkspace =
      ViewFramesCheck(Workspace, "CheckBox_SaveWorkspace", "Save with the scenes", 20);
  CheckBox_LoadWorkspace =
      ViewFramesCheck(Workspace, "CheckBox_LoadWorkspace", "Load with the scenes", 42);
  // The top follows from the group above: 74 + 70 + 4 = 148.
  GroupBox_CSG = ViewFramesGroup(this, "CSG", 148, 48);
  CheckBox_SaveCSG =
      ViewFramesCheck(GroupBox_CSG, "CheckBox_SaveCSG", "Save evaluated CSG meshes", 20);
  GroupBox_CSG->hide();
}

void TRVLModelerStreamingOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FStreamingOptions = dynamic_cast<TRVLModelerStreamingOptions *>(Options);
  if (FStreamingOptions == nullptr)
    FailCheck("FStreamingOptions != NULL", __FILE__, __LINE__);
  CheckBox_SaveThumbnails->setChecked(FStreamingOptions->SaveThumbnails());
  CheckBox_LoadThumbnails->setChecked(FStreamingOptions->LoadThumbnails());
  CheckBox_SaveWorkspace->setChecked(FStreamingOptions->SaveWorkspace());
  CheckBox_LoadWorkspace->setChecked(FStreamingOptions->LoadWorkspace());
  // As with the hidden box of the selection page, this carries the stored value unchanged through
  // to DoCommit.
  CheckBox_SaveCSG->setChecked(FStreamingOptions->SaveEvaluatedCSGs());
}

void TRVLModelerStreamingOptionsDialogFrame::DoCommit() {
  if (FStreamingOptions == nullptr)
    return;
  FStreamingOptions->SetSaveThumbnails(CheckBox_SaveThumbnails->isChecked());
  FStreamingOptions->SetLoadThumbnails(CheckBox_LoadThumbnails->isChecked());
  FStreamingOptions->SetSaveWorkspace(CheckBox_SaveWorkspace->isChecked());
  FStreamingOptions->SetLoadWorkspace(CheckBox_LoadWorkspace->isChecked());
  FStreamingOptions->SetSaveEvaluatedCSGs(CheckBox_SaveCSG->isChecked());
}

} // namespace RVL
