/*
 * Builds and runs the controls that the list pattern forms share: a pattern combo, the mortar,
 * three brick sizes and an optional bump depth. Each control's handler passes a field code to
 * PatternEdit, which asks the derived class for a command holding the old value, has it write the
 * new one, then pushes the command and announces the change. The body is reached through virtual
 * methods, so nothing here depends on its type. Loading must be set while the controls are filled
 * from the body, or PatternEdit would take the fill for edits.
 */
#include "RVLCustomListBodyDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLImageList.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPalette>

#include <memory>

namespace RVL {
namespace {

// The pictures of brick, checker and hexagon in the pattern images.
constexpr int ListPatternPictures[] = {4, 7, 17};

// The label is 16 high and starts 3 below Top, which centres it on the 22 high fields of its row
// (3 + 16 + 3).
QLabel *ListPatternLabel(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top,
                         int Width) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->setGeometry(Left, Top + 3, Width, 16);
  return Label;
}

TRVLEdit *ListPatternEdit(QWidget *Parent, const char *Name, double Min, int Left, int Top,
                          const QColor &Digits) {
  auto *Edit = new TRVLEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetFormatStr("0.0##");
  // A minimum above the present maximum is refused, so the maximum goes first.
  Edit->SetValue(1, 1000000);
  Edit->SetValue(2, Min);
  // The constructor assigns OnChanged only later, so this starting value records no command.
  Edit->SetValue(0.001);
  Edit->setGeometry(Left, Top, 60, 22);
  if (Digits != Qt::black) {
    // Only the enabled look: a disabled field greys its digits like any other.
    QPalette Palette = Edit->palette();
    Palette.setColor(QPalette::Active, QPalette::Text, Digits);
    Palette.setColor(QPalette::Inactive, QPalette::Text, Digits);
    Edit->setPalette(Palette);
  }
  return Edit;
}

} // namespace

// Without BumpDepth, Label2 and RVLEdit_BumpDepth keep the null of their declaration; only the
// normal list may touch them.
TRVLCustomListBodyDialogForm::TRVLCustomListBodyDialogForm(TRVLCustomOpticalDialog *Dialog,
                                                           bool BumpDepth, int Height)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, Height);
  int Top = 24;
  Label1 = ListPatternLabel(this, "Label1", "Pattern:", 8, Top, 60);
  RVLComboBox_Pattern = new TRVLComboBox(this);
  RVLComboBox_Pattern->setObjectName(QStringLiteral("RVLComboBox_Pattern"));
  for (const char *Item : {"Brick", "Checker", "Hexagon"})
    RVLComboBox_Pattern->addItem(QString::fromLatin1(Item));
  RVLComboBox_Pattern->SetHintWidth(120);
  RVLComboBox_Pattern->SetHintHeight(48);
  RVLComboBox_Pattern->setGeometry(72, Top, 120, 22);
  if (BumpDepth) {
    Label2 = ListPatternLabel(this, "Label2", "Bump Depth:", 208, Top, 76);
    RVLEdit_BumpDepth = ListPatternEdit(this, "RVLEdit_BumpDepth", -100000, 288, Top, Qt::black);
  }
  Top += 27;
  Bevel2 = new QFrame(this);
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  Bevel2->setFrameShape(QFrame::HLine);
  Bevel2->setFrameShadow(QFrame::Sunken);
  Bevel2->setGeometry(4, Top, 384, 4);
  // With the first row at 24, the bevel lands at 51 and the mortar row at 59.
  Top += 8;
  Label_Mortar = ListPatternLabel(this, "Label_Mortar", "Mortar Size:", 8, Top, 70);
  RVLEdit_Mortar = ListPatternEdit(this, "RVLEdit_Mortar", 0.001, 80, Top, Qt::black);
  Label_BrickSize = ListPatternLabel(this, "Label_BrickSize", "Brick Size:", 148, Top, 62);
  // Red, blue and green, in that order.
  RVLEdit_BrickX = ListPatternEdit(this, "RVLEdit_BrickX", 0.001, 212, Top, Qt::red);
  // The fields are 60 wide, so steps of 60 make them touch; the last one ends at 332 + 60 = 392,
  // the form's width.
  RVLEdit_BrickY = ListPatternEdit(this, "RVLEdit_BrickY", 0.001, 272, Top, Qt::blue);
  RVLEdit_BrickZ = ListPatternEdit(this, "RVLEdit_BrickZ", 0.001, 332, Top, RVLAxisYGreen);

  RVLComboBox_Pattern->OnChanged = [this](QObject *S) { RVLComboBox_PatternChanged(S); };
  RVLComboBox_Pattern->OnDrawHint = [this](QObject *S, QPainter *Canvas, int Index, bool &Show) {
    RVLComboBox_PatternDrawHint(S, Canvas, Index, Show);
  };
  RVLEdit_Mortar->OnChanged = [this](QObject *S) { RVLEdit_MortarChanged(S); };
  RVLEdit_BrickX->OnChanged = [this](QObject *S) { RVLEdit_BrickXChanged(S); };
  RVLEdit_BrickY->OnChanged = [this](QObject *S) { RVLEdit_BrickYChanged(S); };
  RVLEdit_BrickZ->OnChanged = [this](QObject *S) { RVLEdit_BrickZChanged(S); };
  if (BumpDepth)
    RVLEdit_BumpDepth->OnChanged = [this](QObject *S) { RVLEdit_BumpDepthChanged(S); };
}

TRVLCustomListBodyDialogForm::~TRVLCustomListBodyDialogForm() = default;

// Called on loading by ShowListPattern and on a pattern change by PatternEdit, so the state
// follows the pattern both ways.
void TRVLCustomListBodyDialogForm::SetBrickControlsEnabled(bool Enabled) {
  // The casts give the braced list a single element type; labels and edits together would not
  // deduce one.
  for (QWidget *Control :
       {static_cast<QWidget *>(Label_Mortar), static_cast<QWidget *>(Label_BrickSize),
        static_cast<QWidget *>(RVLEdit_BrickX), static_cast<QWidget *>(RVLEdit_BrickY),
        static_cast<QWidget *>(RVLEdit_BrickZ), static_cast<QWidget *>(RVLEdit_Mortar)})
    Control->setEnabled(Enabled);
}

void TRVLCustomListBodyDialogForm::PatternEdit(int Code) {
  POptical *Body = BodyOptical();
  if (Body == nullptr || Loading)
    return;
  // Taken before the write, because the command reads the value to bring back from the body
  // itself. The unique_ptr frees it should the write throw.
  std::unique_ptr<TRVLCustomOpticalDialogForm::TRVLCommand> Command(SavePatternField(Code));
  if (Code == 0) {
    // The pattern's number travels as a float like the other fields; 0, 1 and 2 pass through that
    // exactly.
    const int Pattern = RVLComboBox_Pattern->ItemIndex();
    WritePatternField(0, static_cast<float>(Pattern));
    SetBrickControlsEnabled(Pattern == 0);
  } else {
    // Codes 1 to 5 index this array as Code - 1, so its order must match ReadListPatternField:
    // code 3 picks Edits[2], the Y size. The last entry is null on a form without bump depth,
    // where the constructor attaches no handler that sends code 5.
    const TRVLEdit *Edits[] = {RVLEdit_Mortar, RVLEdit_BrickX, RVLEdit_BrickY, RVLEdit_BrickZ,
                               RVLEdit_BumpDepth};
    WritePatternField(Code, static_cast<float>(Edits[Code - 1]->Value()));
  }
  // PushCommand gets the raw pointer; from here on this method no longer frees the command.
  PushCommand(Command.release());
  NotifyChange(Body, ChangeTypes(), true);
}

void TRVLCustomListBodyDialogForm::RVLComboBox_PatternChanged(QObject *) { PatternEdit(0); }

void TRVLCustomListBodyDialogForm::RVLEdit_MortarChanged(QObject *) { PatternEdit(1); }

void TRVLCustomListBodyDialogForm::RVLEdit_BrickXChanged(QObject *) { PatternEdit(2); }

void TRVLCustomListBodyDialogForm::RVLEdit_BrickYChanged(QObject *) { PatternEdit(3); }

void TRVLCustomListBodyDialogForm::RVLEdit_BrickZChanged(QObject *) { PatternEdit(4); }

void TRVLCustomListBodyDialogForm::RVLEdit_BumpDepthChanged(QObject *) { PatternEdit(5); }

void TRVLCustomListBodyDialogForm::RVLComboBox_PatternDrawHint(QObject *, QPainter *Canvas,
                                                               int Index, bool &ShowHint) {
  TRVLCustomOpticalDialog *Owner = Dialog();
  // Index subscripts the three entries of ListPatternPictures, hence the range test; index 1 draws
  // picture 7.
  ShowHint = Owner != nullptr && Owner->PatternImageList != nullptr && Index >= 0 && Index <= 2;
  if (ShowHint)
    Owner->PatternImageList->Draw(*Canvas, 0, 0, ListPatternPictures[Index]);
}

// Kept out of the header, as is SetEditShown, because the template ShowListPattern sees the
// control classes only as forward declarations there.
void TRVLCustomListBodyDialogForm::SetPatternShown(int Index) {
  RVLComboBox_Pattern->SetItemIndex(Index);
}

void TRVLCustomListBodyDialogForm::SetEditShown(TRVLEdit *Edit, float Value) {
  Edit->SetValue(Value);
}

} // namespace RVL
