#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptionsFrames.h"

#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLStringEdit.h"
#include "Tavrel3D_Options/Tavrel3D_Exporter/RVLExporterOptions.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace RVL {
namespace {

QGroupBox *ExporterFramesGroup(QWidget *Frame, const char *Caption, int Height) {
  auto *Group = new QGroupBox(QString::fromUtf8(Caption), Frame);
  Group->setGeometry(8, 0, 360, Height);
  return Group;
}

// A check box that, once the page holds a set and is not filling, hands its state to Setter.
QCheckBox *ExporterFramesCheck(QWidget *Parent, const char *Name, const char *Caption, int Top,
                               std::function<void(bool)> Setter) {
  auto *Box = new QCheckBox(QString::fromUtf8(Caption), Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setGeometry(12, Top, 330, 20);
  QObject::connect(Box, &QCheckBox::clicked, Box, [Box, Setter] { Setter(Box->isChecked()); });
  return Box;
}

} // namespace

// --- Comments

TRVLExporterCommentsOptionsDialogFrame::TRVLExporterCommentsOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ExporterFramesGroup(this, "Comments", 76);
  CheckBox_CommentClosingBrace =
      ExporterFramesCheck(Group, "CheckBox_CommentClosingBrace", "Add comment at &closing braces",
                          20, [this](bool) { CheckBox_CommentClosingBraceClick(); });
  CheckBox_CommentOpeningBrace =
      ExporterFramesCheck(Group, "CheckBox_CommentOpeningBrace", "Add comment at &opening braces",
                          46, [this](bool) { CheckBox_CommentOpeningBraceClick(); });
}

void TRVLExporterCommentsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FCommentsOptions = dynamic_cast<TRVLExporterCommentsOptions *>(Options);
  RVL_CHECK_TEXT(FCommentsOptions != nullptr, "FCommentsOptions != NULL");
  CheckBox_CommentClosingBrace->setChecked(FCommentsOptions->CommentClosingBrace());
  CheckBox_CommentOpeningBrace->setChecked(FCommentsOptions->CommentOpeningBrace());
}

void TRVLExporterCommentsOptionsDialogFrame::CheckBox_CommentClosingBraceClick() {
  if (Editing())
    return;
  RVL_CHECK_TEXT(FCommentsOptions != nullptr, "FCommentsOptions != NULL");
  FCommentsOptions->SetCommentClosingBrace(CheckBox_CommentClosingBrace->isChecked());
}

void TRVLExporterCommentsOptionsDialogFrame::CheckBox_CommentOpeningBraceClick() {
  if (Editing())
    return;
  RVL_CHECK_TEXT(FCommentsOptions != nullptr, "FCommentsOptions != NULL");
  FCommentsOptions->SetCommentOpeningBrace(CheckBox_CommentOpeningBrace->isChecked());
}

// --- Contents

TRVLExporterContentsOptionsDialogFrame::TRVLExporterContentsOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ExporterFramesGroup(this, "Contents", 76);
  CheckBox_Scene =
      ExporterFramesCheck(Group, "CheckBox_Scene", "Include &scene summary", 20, [this](bool On) {
        if (FContentsOptions != nullptr && !Editing())
          FContentsOptions->SetIncludeSceneSumary(On);
      });
  CheckBox_ExternalFiles = ExporterFramesCheck(
      Group, "CheckBox_ExternalFiles", "Include &external files sumary", 46, [this](bool On) {
        if (FContentsOptions != nullptr && !Editing())
          FContentsOptions->SetIncludeExternalFilesSumary(On);
      });
}

void TRVLExporterContentsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FContentsOptions = dynamic_cast<TRVLExporterContentsOptions *>(Options);
  RVL_CHECK_TEXT(FContentsOptions != nullptr, "FContentsOptions != NULL");
  CheckBox_Scene->setChecked(FContentsOptions->IncludeSceneSumary());
  CheckBox_ExternalFiles->setChecked(FContentsOptions->IncludeExternalFilesSumary());
}

// --- File layout

TRVLExporterFileLayoutOptionsDialogFrame::TRVLExporterFileLayoutOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ExporterFramesGroup(this, "Layout", 56);
  auto *Label1 = new QLabel(QStringLiteral("Block indentation:"), Group);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(12, 22, 130, 20);
  RVLNumEdit_BlockIndentation = new TRVLNumEdit(Group);
  RVLNumEdit_BlockIndentation->setObjectName(QStringLiteral("RVLNumEdit_BlockIndentation"));
  RVLNumEdit_BlockIndentation->SetDecimalPlaces(0);
  RVLNumEdit_BlockIndentation->SetMax(16);
  RVLNumEdit_BlockIndentation->SetMin(0);
  RVLNumEdit_BlockIndentation->setGeometry(150, 20, 80, 21);
}

void TRVLExporterFileLayoutOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FFileLayoutOptions = dynamic_cast<TRVLExporterFileLayoutOptions *>(Options);
  RVL_CHECK_TEXT(FFileLayoutOptions != nullptr, "ExporterFileLayoutOptions != NULL");
  RVLNumEdit_BlockIndentation->SetValue(FFileLayoutOptions->BlockIndent());
}

void TRVLExporterFileLayoutOptionsDialogFrame::DoCommit() {
  if (FFileLayoutOptions != nullptr)
    FFileLayoutOptions->SetBlockIndent(
        static_cast<unsigned int>(RVLNumEdit_BlockIndentation->Value()));
}

// --- File name decoration

TRVLExporterFileNameDecorationOptionsDialogFrame::TRVLExporterFileNameDecorationOptionsDialogFrame(
    QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ExporterFramesGroup(this, "File name", 50);
  CheckBox_AppendDecoration = ExporterFramesCheck(
      Group, "CheckBox_AppendDecoration", "Append \"_Tavrel3D_Generated_\" to exported file name",
      20, [this](bool On) {
        if (FFileNameDecorationOptions != nullptr && !Editing())
          FFileNameDecorationOptions->SetDecorateFileName(On);
      });
}

void TRVLExporterFileNameDecorationOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FFileNameDecorationOptions = dynamic_cast<TRVLExporterFileNameDecorationOptions *>(Options);
  RVL_CHECK_TEXT(FFileNameDecorationOptions != nullptr, "FFileNameDecorationOptions != NULL");
  CheckBox_AppendDecoration->setChecked(FFileNameDecorationOptions->DecorateFileName());
}

// --- Notes and copyright

TRVLExporterNotesOptionsDialogFrame::TRVLExporterNotesOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  auto *Group = new QGroupBox(QStringLiteral("Include these notes in all exported scenes"), this);
  auto *FrameLayout = new QVBoxLayout(this);
  FrameLayout->setContentsMargins(8, 0, 8, 8);
  FrameLayout->addWidget(Group);
  tsyst = new QTabWidget(Group);
  tsyst->setObjectName(QStringLiteral("tsyst"));
  tsyst->setDocumentMode(true);
  auto *GroupLayout = new QVBoxLayout(Group);
  GroupLayout->addWidget(tsyst);
  QFont Font(QStringLiteral("Courier New"));
  Font.setPixelSize(13);
  const struct {
    QsciScintilla **Editor;
    const char *Name;
    const char *Tab;
    const char *Caption;
  } Editors[] = {{&SynEdit_PovNotes, "SynEdit_PovNotes", "TabSheet1", ".pov"},
                 {&SynEdit_IniNotes, "SynEdit_IniNotes", "TabSheet2", ".inc"}};
  for (const auto &Row : Editors) {
    auto *Sheet = new QWidget(tsyst);
    Sheet->setObjectName(QString::fromLatin1(Row.Tab));
    auto *SheetLayout = new QVBoxLayout(Sheet);
    SheetLayout->setContentsMargins(0, 0, 0, 0);
    *Row.Editor = new QsciScintilla(Sheet);
    (*Row.Editor)->setObjectName(QString::fromLatin1(Row.Name));
    (*Row.Editor)->setFont(Font);
    (*Row.Editor)->setMarginWidth(0, 11);
    (*Row.Editor)->setEolMode(QsciScintilla::EolUnix);
    SheetLayout->addWidget(*Row.Editor);
    tsyst->addTab(Sheet, QString::fromLatin1(Row.Caption));
  }
}

void TRVLExporterNotesOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FNotesOptions = dynamic_cast<TRVLExporterNotesOptions *>(Options);
  RVL_CHECK_TEXT(FNotesOptions != nullptr, "FNotesOptions != NULL");
  SynEdit_PovNotes->setText(QString::fromStdString(FNotesOptions->PovCopyrightNote()));
  SynEdit_IniNotes->setText(QString::fromStdString(FNotesOptions->IniCopyrightNote()));
}

void TRVLExporterNotesOptionsDialogFrame::DoCommit() {
  if (FNotesOptions == nullptr)
    return;
  FNotesOptions->SetPovCopyrightNote(SynEdit_PovNotes->text().toStdString());
  FNotesOptions->SetIniCopyrightNote(SynEdit_IniNotes->text().toStdString());
}

// --- Sanity check

TRVLExporterSanityCheckOptionsDialogFrame::TRVLExporterSanityCheckOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ExporterFramesGroup(this, "Sanity", 50);
  CheckBox_RunSanityTest = ExporterFramesCheck(
      Group, "CheckBox_RunSanityTest", "Run sanity test before exporting", 20, [this](bool On) {
        if (FSanityCheckOptions != nullptr && !Editing())
          FSanityCheckOptions->SetRunSanityCheck(On);
      });
}

void TRVLExporterSanityCheckOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FSanityCheckOptions = dynamic_cast<TRVLExporterSanityCheckOptions *>(Options);
  RVL_CHECK_TEXT(FSanityCheckOptions != nullptr, "FSanityCheckOptions != NULL");
  CheckBox_RunSanityTest->setChecked(FSanityCheckOptions->RunSanityCheck());
}

// --- Spelling

TRVLExporterSpellingOptionsDialogFrame::TRVLExporterSpellingOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ExporterFramesGroup(this, "Spelling", 50);
  CheckBox_UseBritishSpelling = ExporterFramesCheck(Group, "CheckBox_UseBritishSpelling",
                                                    "Use British spelling", 20, [this](bool On) {
                                                      if (FSpellingOptions != nullptr && !Editing())
                                                        FSpellingOptions->SetUseBritishSpelling(On);
                                                    });
}

void TRVLExporterSpellingOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FSpellingOptions = dynamic_cast<TRVLExporterSpellingOptions *>(Options);
  RVL_CHECK_TEXT(FSpellingOptions != nullptr, "FSpellingOptions != NULL");
  CheckBox_UseBritishSpelling->setChecked(FSpellingOptions->UseBritishSpelling());
}

// --- Temporary identifier

TRVLExporterTemporaryIdentifiersOptionsDialogFrame::
    TRVLExporterTemporaryIdentifiersOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ExporterFramesGroup(this, "Temporary identifier", 80);
  auto *Label2 =
      new QLabel(QStringLiteral("Temporary identifier to use in exported scenes:"), Group);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(12, 20, 330, 20);
  RVLStringEdit_TemporaryIdentifier = new TRVLStringEdit(Group);
  RVLStringEdit_TemporaryIdentifier->setObjectName(
      QStringLiteral("RVLStringEdit_TemporaryIdentifier"));
  RVLStringEdit_TemporaryIdentifier->setGeometry(12, 46, 330, 21);
  RVLStringEdit_TemporaryIdentifier->OnChanged = [this](QObject *) {
    RVLStringEdit_TemporaryIdentifierChanged();
  };
}

void TRVLExporterTemporaryIdentifiersOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FTemporaryIdentifiersOptions = dynamic_cast<TRVLExporterTemporaryIdentifiersOptions *>(Options);
  RVL_CHECK_TEXT(FTemporaryIdentifiersOptions != nullptr,
                 "ExporterTemporaryIdentifiersOptions != NULL");
  RVLStringEdit_TemporaryIdentifier->SetValue(
      QString::fromStdString(FTemporaryIdentifiersOptions->GeneralTemporaryIdentifier()));
}

void TRVLExporterTemporaryIdentifiersOptionsDialogFrame::
    RVLStringEdit_TemporaryIdentifierChanged() {
  if (FTemporaryIdentifiersOptions == nullptr || Editing())
    return;
  const std::string Text = RVLStringEdit_TemporaryIdentifier->Value().toStdString();
  if (PPovSDL::PovSDL().IsValidIdentifier(Text))
    FTemporaryIdentifiersOptions->SetGeneralTemporaryIdentifier(Text);
}

} // namespace RVL
