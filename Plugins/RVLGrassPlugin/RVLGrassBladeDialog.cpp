/*
 * Builds and drives the form that edits a grass patch: its colour, blade counts and shape, and for
 * the first and last blade the sizes, curvature and texture. Edit stores the patch and loads every
 * control from it, with FUpdating set so that control callbacks during the load are not taken for
 * user edits. A user edit then runs the other way: the handler saves the old value in a command,
 * writes the new one to the patch, pushes the command and sends a change notification. The
 * commands shown in full swap their saved value with the patch's value in Restore, so one object
 * serves both undo and redo. Curvature is the exception during a drag, when the new point lives
 * only in the pending command and reaches the patch on mouse release.
 */
#include "Plugins/RVLGrassPlugin/RVLGrassBladeDialog.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeFormSupport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTexture.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

// Being noreturn lets GrassBladeParameter end its switch here without a return value, so FailCheck
// must not come back to the caller.
[[noreturn]] void GrassBladeNotHere() { FailCheck("false && \"not here\"", __FILE__, __LINE__); }

// The curvature pictures are square; both use the first one's width.
constexpr int GrassCurvatureSize = 150;

// The change handlers and the Restore methods compare this level with the same thresholds: above 0
// for colour, curvature and the float parameters, above 1 for cross-section, segments and blade
// count. UV mapping and textures ignore it and pass false. Keep a handler and its Restore in step,
// or undo would ask for a redraw under other conditions than the edit did.
int GrassBladeLevelOfDetail(const PGrassPatch &Patch) { return Patch.LevelOfDetail(); }

QLabel *NewGrassBladeCaption(QWidget *Form, const char *Name, const char *Caption, int Left,
                             int Top) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Form);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->move(Left, Top);
  // Gives the label its natural height, which NewGrassBladeFieldCaption reads back when it sets
  // its own geometry.
  Label->adjustSize();
  return Label;
}

// The caption of the control that starts at ControlLeft: right-aligned, ending a few pixels
// before it, so that its text stays clear of the control whatever the font (a text longer than
// the room makes FitControlsToText widen the form there).
QLabel *NewGrassBladeFieldCaption(QWidget *Form, const char *Name, const char *Caption,
                                  int ControlLeft, int Top) {
  QLabel *Label = NewGrassBladeCaption(Form, Name, Caption, 4, Top);
  Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // For a control at 88 the label starts at 4 and is 80 wide, so it ends at 84, four pixels short
  // of the control.
  Label->setGeometry(4, Top, ControlLeft - 8, Label->height());
  return Label;
}

// The line runs from 8 to 224, the same right edge as the colour panel, the curvature pictures and
// the edit buttons.
QFrame *NewGrassBladeBevel(QWidget *Form, const char *Name, int Top) {
  auto *Bevel = new QFrame(Form);
  Bevel->setObjectName(QString::fromLatin1(Name));
  Bevel->setFrameShape(QFrame::HLine);
  Bevel->setFrameShadow(QFrame::Sunken);
  Bevel->setGeometry(8, Top, 216, 9);
  return Bevel;
}

QToolButton *NewGrassBladeEditButton(QWidget *Form, const char *Name, int Top) {
  auto *Button = new QToolButton(Form);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setGeometry(201, Top, 23, 22);
  Button->setToolTip(QStringLiteral("Edit Texture"));
  Button->setText(QStringLiteral("..."));
  // Stays disabled until LoadGrassBlades or ChooseBladeTexture finds that the blade has a texture
  // to edit.
  Button->setEnabled(false);
  return Button;
}

} // namespace

// Maps a kind number to the patch's own parameter, returned by reference so that callers change
// the patch directly. Kinds 0 to 2 are height, base width and tip width of the first blade, 3 to 5
// the same for the last. The FloatRows table and the float command use the same numbers, so a
// change in this order must be made there too.
PFloatParameter &GrassBladeParameter(PGrassPatch &Patch, std::uint8_t Kind) {
  switch (Kind) {
  case 0:
    return Patch.FirstBladeHeight();
  case 1:
    return Patch.FirstBladeBaseWidth();
  case 2:
    return Patch.FirstBladeTipWidth();
  case 3:
    return Patch.LastBladeHeight();
  case 4:
    return Patch.LastBladeBaseWidth();
  case 5:
    return Patch.LastBladeTipWidth();
  default:
    GrassBladeNotHere();
  }
}

// Maps a curvature point, with both coordinates from 0 to 1, to a pixel, leaving a margin of 2 on
// each side and turning the height upside down because pixel rows grow downwards. With W = 150, S
// is 146: (0, 0) lands on (2, 148), (0.5, 0.5) on (75, 75) and (1, 1) on (148, 2). The mouse move
// handler holds the inverse of this formula, so the two must change together.
QPoint GrassCurvaturePixel(const PCurvaturePoint &P, int W) {
  const double S = W - 4;
  return QPoint(static_cast<int>(std::trunc(S * P.Bend + 2)),
                static_cast<int>(std::trunc(W - (S * P.Height + 2))));
}

// --- the dialog --------------------------------------------------------------------------

TRVLGrassBladeDialog::TRVLGrassBladeDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}

TRVLGrassBladeDialog::~TRVLGrassBladeDialog() = default;

TRVLCustomDialogForm *TRVLGrassBladeDialog::CreateDialogForm() {
  return new TRVLGrassBladeDialogForm(this);
}

// Clears a texture from the blades that use it when that object is being removed. A target that is
// not a grass patch, or one with neither blade using the object, is left alone without a command
// or a notification.
void TRVLGrassBladeDialog::Detach(PPersistent *Removed, PPersistent *Target) {
  auto *Patch = dynamic_cast<PGrassPatch *>(Target);
  if (Removed == nullptr || Patch == nullptr)
    return;
  PTexture *Blades[2] = {Patch->FirstBladeTexture(), Patch->LastBladeTexture()};
  if (Blades[0] != Removed && Blades[1] != Removed)
    return;
  // Each affected blade gets its own command, so a texture shared by both blades pushes two. The
  // comparison uses the pointers read before the loop, which clearing the first blade does not
  // alter.
  for (std::uint8_t Blade = 0; Blade < 2; ++Blade) {
    if (Blades[Blade] != Removed)
      continue;
    auto *Command = new TRVLGrassBladeDialogForm::TRVLTextureCommand(Patch);
    Command->Blade = Blade;
    Command->Texture = Blades[Blade];
    if (Blade == 0)
      Patch->SetFirstBladeTexture(nullptr);
    else
      Patch->SetLastBladeTexture(nullptr);
    PushCommand(Command);
  }
  // One notification covers both blades, sent after the last of them has been cleared, so
  // listeners do not see a half-detached patch.
  NotifyChange(Patch, ChangeTypes{ctReferences}, false);
  if (EditionTarget() == Patch)
    Reload();
}

// --- the curvature picture ----------------------------------------------------------------

TRVLGrassCurvatureImage::TRVLGrassCurvatureImage(QWidget *Parent)
    : QWidget(Parent), FPicture(GrassCurvatureSize, GrassCurvatureSize, QImage::Format_RGB888) {
  // A QImage built from a size has uninitialised pixels, so it must be filled before the first
  // paint.
  FPicture.fill(Qt::white);
}

// Only copies the stored picture at its original size; the drawing itself is done beforehand by
// DrawCurvature.
void TRVLGrassCurvatureImage::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  Painter.drawImage(0, 0, FPicture);
}

// The three mouse events go to optional callbacks in widget coordinates, and an event whose
// callback is unset is dropped. The widget knows nothing of curves or patches; the form decides
// what a press means.
void TRVLGrassCurvatureImage::mousePressEvent(QMouseEvent *Event) {
  if (OnMouseDown)
    OnMouseDown(this, Event->button(), Event->buttons(), Event->position().toPoint().x(),
                Event->position().toPoint().y());
}

void TRVLGrassCurvatureImage::mouseMoveEvent(QMouseEvent *Event) {
  // Qt reports no single button for a move, so NoButton is passed and the receiver has to look at
  // the held buttons instead.
  if (OnMouseMove)
    OnMouseMove(this, Qt::NoButton, Event->buttons(), Event->position().toPoint().x(),
                Event->position().toPoint().y());
}

void TRVLGrassCurvatureImage::mouseReleaseEvent(QMouseEvent *Event) {
  if (OnMouseUp)
    OnMouseUp(this, Event->button(), Event->buttons(), Event->position().toPoint().x(),
              Event->position().toPoint().y());
}

// --- the commands ------------------------------------------------------------------------

TRVLGrassBladeDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PGrassPatch *AGrassPatch)
    : TRVLShapeFloatParameterCommand<PGrassPatch>(AGrassPatch, "AGrassPatch != NULL") {}

// Looks the parameter up by Kind on each call, so Kind must be set before Restore runs; a value
// above 5 ends in the failed check.
PFloatParameter &TRVLGrassBladeDialogForm::TRVLFloatParameterCommand::Parameter() {
  return GrassBladeParameter(*EditedShape(), Kind);
}

// The value is put back first, and only then is the form told, so that whatever it reloads is the
// restored state. The redraw condition is the one SetParameterValue uses for a fresh edit.
void TRVLGrassBladeDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = Parameter();
  DoRestore(P);
  FinishFloatParameterRestore(Dialog, EditedShape(), P, Key != nullptr,
                              GrassBladeLevelOfDetail(*EditedShape()) > 0);
}

// The comma expression checks the pointer before EditObjectCaption dereferences it. It has to sit
// in the base initialiser, because the base class is built before the GrassPatch member and before
// the constructor body.
TRVLGrassBladeDialogForm::TRVLCommand::TRVLCommand(PGrassPatch *AGrassPatch)
    : TRVLCustomObjectDialogForm::TRVLCommand(
          (CheckShapeGiven(AGrassPatch, "GrassPatch != NULL"), EditObjectCaption(*AGrassPatch))),
      GrassPatch(AGrassPatch) {}

// Exchanges the saved setting with the patch's current one. Kind selects the setting and must
// match the numbering in PushPlainSetting: 0 cross-section, 1 segments, 2 colour, 3 blade count, 4
// UV mapping.
void TRVLGrassBladeDialogForm::TRVLCommand::Restore() {
  PGrassPatch *P = GrassPatch;
  const int Lod = GrassBladeLevelOfDetail(*P);
  bool RedrawNeeded = Lod > 1;
  switch (Kind) {
  case 0:
    SwapSavedValue(
        IntValue, [P] { return P->BladeType(); }, [P](int V) { P->SetBladeType(V); });
    break;
  case 1:
    SwapSavedValue(
        IntValue, [P] { return P->BladeSegments(); }, [P](int V) { P->SetBladeSegments(V); });
    break;
  case 2: {
    PModelColor &Color = P->ModelColor();
    // The colour has three parts, so the swap is written out: the current parts are copied first,
    // since the setters below overwrite them. If the patch is red (1, 0, 0) and the command holds
    // (0, 1, 0), the patch turns green and the command keeps red for the next call.
    const float Current[3] = {Color.Red(), Color.Green(), Color.Blue()};
    Color.SetRed(Red);
    Color.SetGreen(Green);
    Color.SetBlue(Blue);
    Red = Current[0];
    Green = Current[1];
    Blue = Current[2];
    // A colour change asks for a redraw from level 1 on, not from level 2 as the geometry settings
    // do.
    RedrawNeeded = Lod > 0;
    break;
  }
  case 3:
    SwapSavedValue(
        IntValue, [P] { return P->IntermediatedBlades(); },
        [P](int V) { P->SetIntermediatedBlades(V); });
    break;
  case 4:
    SwapSavedValue(
        BoolValue, [P] { return P->UVMapped(); }, [P](bool V) { P->SetUVMapped(V); });
    // UV mapping never asks for a redraw, as in CheckBox_UVMappedClick.
    RedrawNeeded = false;
    break;
  default:
    FailCheck("false", __FILE__, __LINE__);
  }
  FinishShapeCommandRestore(Dialog, P, RedrawNeeded);
}

// The caller has to fill in Blade (0 first, 1 last) and Texture, the texture to put back, before
// pushing the command. A null Texture is valid and stands for a blade without one.
TRVLGrassBladeDialogForm::TRVLTextureCommand::TRVLTextureCommand(PGrassPatch *AGrassPatch)
    : TRVLCustomObjectDialogForm::TRVLCommand("edit texture for grass blade"),
      GrassPatch(AGrassPatch) {}

void TRVLGrassBladeDialogForm::TRVLTextureCommand::Restore() {
  PGrassPatch *P = GrassPatch;
  if (Blade == 0)
    SwapSavedValue(
        Texture, [P] { return P->FirstBladeTexture(); },
        [P](PTexture *T) { P->SetFirstBladeTexture(T); });
  else if (Blade == 1)
    SwapSavedValue(
        Texture, [P] { return P->LastBladeTexture(); },
        [P](PTexture *T) { P->SetLastBladeTexture(T); });
  else
    GrassBladeNotHere();
  // The swap is already complete at this point; without a dialog there is simply nobody to notify
  // or reload.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(P, ChangeTypes{ctReferences}, false);
  // The patch may no longer be the one on show, and then the form must keep displaying its current
  // target.
  if (Dialog->EditionTarget() == P)
    Dialog->Reload();
}

TRVLGrassBladeDialogForm::TRVLCurvatureCommand::TRVLCurvatureCommand(PGrassPatch *AGrassPatch)
    : TRVLCustomObjectDialogForm::TRVLCommand("edit curvature for grass blade"),
      GrassPatch(AGrassPatch) {}

// Exchanges the stored point with the patch's point at the same Curve and Index. For a command on
// the undo list Point is the value to write next; during a drag the same field holds the live
// position, and the mouse release handler replaces it with the old point before pushing.
void TRVLGrassBladeDialogForm::TRVLCurvatureCommand::Restore() {
  const PCurvaturePoint Current = GrassPatch->CurvaturePoint(Curve, Index);
  GrassPatch->SetCurvaturePoint(Point, Curve, Index);
  Point = Current;
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(GrassPatch, ChangeTypes(), GrassBladeLevelOfDetail(*GrassPatch) > 0);
  if (Dialog->EditionTarget() == GrassPatch)
    Dialog->Reload();
}

// --- the form ----------------------------------------------------------------------------

TRVLGrassBladeDialogForm::TRVLGrassBladeDialogForm(TRVLGrassBladeDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog),
      FFirstTextures(this, Dialog, "RVLComboBox_FirstBladeTexture", "<<default>>", 30, __FILE__),
      FLastTextures(this, Dialog, "RVLComboBox_LastBladeTexture", "<<default>>", 30, __FILE__) {
  resize(232, 746);
  Label6 = NewGrassBladeFieldCaption(this, "Label6", "Model Color:", 88, 24);
  Panel1 = new TRVLColorPanel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setGeometry(88, 22, 136, 17);
  Panel1->OnClick = [this](QObject *Sender) { Panel1Click(Sender); };

  RVLParameterLabel1 =
      NewShapeFormParameterLabel(this, "RVLParameterLabel1", "Intermediated blades:", 4, 48, 110);
  RVLEdit_IntermediatedBlades =
      NewGrassFormEdit(this, "RVLEdit_IntermediatedBlades", 45, 0, 30, "0");
  // Starting values are set before the OnChanged callbacks are attached further down, so they
  // cannot reach the edit handlers.
  RVLEdit_IntermediatedBlades->SetValue(0, 1);
  RVLParameterLabel_BladeSegments =
      NewGrassFormLabel(this, "RVLParameterLabel_BladeSegments", "Mesh segments:", 20, 75);
  RVLEdit_BladeSegments = NewGrassFormEdit(this, "RVLEdit_BladeSegments", 72, 3, 20, "0");
  RVLEdit_BladeSegments->SetValue(0, 3);
  Label5 = NewGrassBladeFieldCaption(this, "Label5", "Blade cross-section:", 120, 102);
  RVLComboBox_BladeType = new TRVLComboBox(this);
  RVLComboBox_BladeType->setObjectName(QStringLiteral("RVLComboBox_BladeType"));
  RVLComboBox_BladeType->setGeometry(120, 99, 104, 22);
  RVLComboBox_BladeType->addItems({QStringLiteral("Flat"), QStringLiteral("V-Shaped")});
  RVLComboBox_BladeType->SetDropDownCount(2);
  CheckBox_UVMapped = NewShapeFormCheckBox(this, "CheckBox_UVMapped", "Uv mapped", 120, 127, 89);

  // Holds what differs between the two blade blocks, so that a single loop can lay out both. A
  // block needs 287 pixels from its top to the end of the texture row: the first runs from 150 to
  // 437, clear of the second at 448, which ends at 735 within the form's 746.
  struct TBladeRows {
    const char *HeightLabel, *Height, *BaseLabel, *Base, *TipLabel, *Tip, *TextureLabel;
    int Top;
  };
  const TBladeRows Blades[2] = {
      {"RVLParameterLabel_FirstBladeHeight", "RVLEdit_FirstBladeHeight",
       "RVLParameterLabel_FirstBladeBaseWidth", "RVLEdit_FirstBladeBaseWidth",
       "RVLParameterLabel_FirstBladeTipWidth", "RVLEdit_FirstBladeTipWidth",
       "Label_FirstBladeTexture", 150},
      {"RVLParameterLabel_LastBladeHeight", "RVLEdit_LastBladeHeight",
       "RVLParameterLabel_LastBladeBaseWidth", "RVLEdit_LastBladeBaseWidth",
       "RVLParameterLabel_LastBladeTipWidth", "RVLEdit_LastBladeTipWidth", "Label_LastBladeTexture",
       448}};
  for (int B = 0; B < 2; ++B) {
    const TBladeRows &Row = Blades[B];
    const int T = Row.Top; // the bevel's top; every row of the blade sits below it
    QFrame *Bevel = NewGrassBladeBevel(this, B == 0 ? "Bevel1" : "Bevel2", T);
    QLabel *Title = NewGrassBladeCaption(this, B == 0 ? "Label1" : "Label2",
                                         B == 0 ? "Blade 1:" : "Blade 2:", 8, T + 10);
    TRVLParameterLabel *HeightLabel =
        NewGrassFormLabel(this, Row.HeightLabel, "Height:", 63, T + 27);
    TRVLEdit *Height = NewGrassFormEdit(this, Row.Height, T + 24, 0, 10000000, "0.0#####");
    TRVLParameterLabel *BaseLabel =
        NewGrassFormLabel(this, Row.BaseLabel, "Base width:", 42, T + 54);
    TRVLEdit *Base = NewGrassFormEdit(this, Row.Base, T + 51, 0, 10000000, "0.0#####");
    TRVLParameterLabel *TipLabel = NewGrassFormLabel(this, Row.TipLabel, "Tip width:", 51, T + 80);
    TRVLEdit *Tip = NewGrassFormEdit(this, Row.Tip, T + 78, 0, 10000000, "0.0#####");
    QLabel *CurvatureLabel =
        NewGrassBladeFieldCaption(this, B == 0 ? "Label3" : "Label4", "Curvature:", 74, T + 109);
    auto *Image = new TRVLGrassCurvatureImage(this);
    Image->setObjectName(B == 0 ? QStringLiteral("Image_FirstBladeCurvature")
                                : QStringLiteral("Image_LastBladeCurvature"));
    Image->setGeometry(74, T + 109, GrassCurvatureSize, GrassCurvatureSize);
    // Both pictures share one set of handlers. The press handler finds the curve from the sender,
    // while the move and release handlers take it from the pending command.
    Image->OnMouseDown = [this](QObject *Sender, Qt::MouseButton Button, Qt::MouseButtons, int X,
                                int Y) {
      Image_FirstBladeCurvatureMouseDown(Sender, Button, X, Y);
    };
    Image->OnMouseMove = [this](QObject *Sender, Qt::MouseButton, Qt::MouseButtons Held, int X,
                                int Y) { Image_FirstBladeCurvatureMouseMove(Sender, Held, X, Y); };
    Image->OnMouseUp = [this](QObject *Sender, Qt::MouseButton Button, Qt::MouseButtons, int X,
                              int Y) { Image_LastBladeCurvatureMouseUp(Sender, Button, X, Y); };
    QLabel *TextureLabel =
        NewGrassBladeFieldCaption(this, Row.TextureLabel, "Texture:", 74, T + 268);
    // The texture combos were already created by the two list members in the initialiser list;
    // here they are only placed and connected.
    TRVLAttributeCombo &List = B == 0 ? FFirstTextures : FLastTextures;
    List.Combo()->setGeometry(74, T + 265, 121, 22);
    List.Combo()->OnGetImageIndex = [this](QObject *Sender, int Index, int &ImageIndex) {
      RVLComboBox_FirstBladeTextureGetImageIndex(Sender, Index, ImageIndex);
    };
    List.Combo()->OnDrawHint = [this](QObject *Sender, QPainter *Canvas, int Index,
                                      bool &ShowHint) {
      RVLComboBox_FirstBladeTextureDrawHint(Sender, Canvas, Index, ShowHint);
    };
    QToolButton *Button = NewGrassBladeEditButton(
        this, B == 0 ? "SpeedButton_EditFirstBladeTexture" : "SpeedButton_EditLastBladeTexture",
        T + 265);
    // The widgets made in this pass are stored in the named members, which the rest of the form
    // uses to reach them.
    if (B == 0) {
      Bevel1 = Bevel;
      Label1 = Title;
      RVLParameterLabel_FirstBladeHeight = HeightLabel;
      RVLEdit_FirstBladeHeight = Height;
      RVLParameterLabel_FirstBladeBaseWidth = BaseLabel;
      RVLEdit_FirstBladeBaseWidth = Base;
      RVLParameterLabel_FirstBladeTipWidth = TipLabel;
      RVLEdit_FirstBladeTipWidth = Tip;
      Label3 = CurvatureLabel;
      Image_FirstBladeCurvature = Image;
      Label_FirstBladeTexture = TextureLabel;
      RVLComboBox_FirstBladeTexture = List.Combo();
      SpeedButton_EditFirstBladeTexture = Button;
    } else {
      Bevel2 = Bevel;
      Label2 = Title;
      RVLParameterLabel_LastBladeHeight = HeightLabel;
      RVLEdit_LastBladeHeight = Height;
      RVLParameterLabel_LastBladeBaseWidth = BaseLabel;
      RVLEdit_LastBladeBaseWidth = Base;
      RVLParameterLabel_LastBladeTipWidth = TipLabel;
      RVLEdit_LastBladeTipWidth = Tip;
      Label4 = CurvatureLabel;
      Image_LastBladeCurvature = Image;
      Label_LastBladeTexture = TextureLabel;
      RVLComboBox_LastBladeTexture = List.Combo();
      SpeedButton_EditLastBladeTexture = Button;
    }
  }

  // The table copies the edit and label pointers, so it must be filled after the loop above has
  // set the members. The leading number is the kind that GrassBladeParameter expects.
  FloatRows[0] = {0, RVLEdit_FirstBladeHeight, RVLParameterLabel_FirstBladeHeight};
  FloatRows[1] = {1, RVLEdit_FirstBladeBaseWidth, RVLParameterLabel_FirstBladeBaseWidth};
  FloatRows[2] = {2, RVLEdit_FirstBladeTipWidth, RVLParameterLabel_FirstBladeTipWidth};
  FloatRows[3] = {3, RVLEdit_LastBladeHeight, RVLParameterLabel_LastBladeHeight};
  FloatRows[4] = {4, RVLEdit_LastBladeBaseWidth, RVLParameterLabel_LastBladeBaseWidth};
  FloatRows[5] = {5, RVLEdit_LastBladeTipWidth, RVLParameterLabel_LastBladeTipWidth};
  for (const TRVLGrassFloatRow &Row : FloatRows) {
    Row.Edit->SetValue(0, 0.001);
    Row.Edit->OnChanged = [this](QObject *Sender) { RVLEdit_RotationChanged(Sender); };
    OnShapeFormLabelMouseUp(Row.Label,
                            [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
                              RVLParameterLabel_RotationMouseUp(Sender, Button, X, Y);
                            });
  }
  RVLEdit_IntermediatedBlades->OnChanged = [this](QObject *Sender) {
    RVLEdit_IntermediatedBladesChanged(Sender);
  };
  RVLEdit_BladeSegments->OnChanged = [this](QObject *Sender) {
    RVLEdit_BladeSegmentsChanged(Sender);
  };
  RVLComboBox_BladeType->OnChanged = [this](QObject *Sender) {
    RVLComboBox_BladeTypeChanged(Sender);
  };
  // QCheckBox emits clicked for user clicks but not for setChecked, so loading a patch does not
  // trigger the handler.
  connect(CheckBox_UVMapped, &QCheckBox::clicked, this,
          [this] { CheckBox_UVMappedClick(CheckBox_UVMapped); });
  RVLComboBox_FirstBladeTexture->OnChanged = [this](QObject *Sender) {
    RVLComboBox_FirstBladeTextureChanged(Sender);
  };
  RVLComboBox_LastBladeTexture->OnChanged = [this](QObject *Sender) {
    RVLComboBox_LastBladeTextureChanged(Sender);
  };
  connect(SpeedButton_EditFirstBladeTexture, &QToolButton::clicked, this,
          [this] { SpeedButton_EditFirstBladeTextureClick(); });
  connect(SpeedButton_EditLastBladeTexture, &QToolButton::clicked, this,
          [this] { SpeedButton_EditLastBladeTextureClick(); });

  QWidget *TabOrder[] = {RVLEdit_IntermediatedBlades,
                         RVLEdit_BladeSegments,
                         RVLComboBox_BladeType,
                         RVLEdit_FirstBladeHeight,
                         RVLEdit_FirstBladeBaseWidth,
                         RVLEdit_FirstBladeTipWidth,
                         RVLComboBox_FirstBladeTexture,
                         RVLEdit_LastBladeHeight,
                         RVLEdit_LastBladeBaseWidth,
                         RVLEdit_LastBladeTipWidth,
                         RVLComboBox_LastBladeTexture,
                         Panel1,
                         CheckBox_UVMapped};
  // Links each widget to the one before it, hence the start at 1. The order of the array is the
  // order in which Tab visits the fields.
  for (std::size_t I = 1; I < std::size(TabOrder); ++I)
    setTabOrder(TabOrder[I - 1], TabOrder[I]);
  // Both image members must exist by now, because DrawCurvature takes the width from the first
  // picture even when it draws the second.
  DrawCurvature(0);
  DrawCurvature(1);
}

TRVLGrassBladeDialogForm::~TRVLGrassBladeDialogForm() = default;

// Changed references or flags can alter which textures exist or how they are listed, so both
// combos are refilled and their selection set again. FUpdating keeps that from being recorded as a
// texture choice, and a patch without a scene skips the refill.
void TRVLGrassBladeDialogForm::DoOnChangeNotification(ChangeTypes Types) {
  if (FGrassPatch != nullptr && FGrassPatch->Scene() != nullptr &&
      (Types.Contains(ctReferences) || Types.Contains(ctFlags))) {
    FUpdating = true;
    PrepareLists();
    FUpdating = false;
  }
  TRVLCustomObjectDialogForm::DoOnChangeNotification(Types);
}

void TRVLGrassBladeDialogForm::ReloadParameters() { Reload(); }

// Makes Target the edited patch and shows its values. Anything that is not a grass patch fails the
// check, so the loading code below can rely on a non-null FGrassPatch.
void TRVLGrassBladeDialogForm::Edit(PPersistent *Target) {
  FGrassPatch = dynamic_cast<PGrassPatch *>(Target);
  RVL_CHECK_TEXT(FGrassPatch != nullptr, "FGrassPatch != NULL");
  FUpdating = true;
  PrepareLists();
  LoadGrassBlades();
  FUpdating = false;
}

// Runs Edit again on the same patch, which rebuilds the texture lists as well as the values.
void TRVLGrassBladeDialogForm::Reload() {
  RVL_CHECK_TEXT(FGrassPatch != nullptr, "FGrassPatch!=NULL");
  Edit(FGrassPatch);
}

void TRVLGrassBladeDialogForm::PrepareLists() {
  PScene *Scene = FGrassPatch != nullptr ? FGrassPatch->Scene() : nullptr;
  FFirstTextures.Fill(Scene, false);
  FLastTextures.Fill(Scene, false);
  // Without a scene there are no textures to offer, so both combos fall back to item 0, the entry
  // that ChooseBladeTexture reads as no texture.
  if (Scene == nullptr) {
    RVLComboBox_FirstBladeTexture->SetItemIndex(0);
    RVLComboBox_LastBladeTexture->SetItemIndex(0);
    return;
  }
  // Items map to textures by position: two textures may differ in letter case only.
  RVLComboBox_FirstBladeTexture->SetItemIndex(
      FFirstTextures.ItemOf(FGrassPatch->FirstBladeTexture()));
  RVLComboBox_LastBladeTexture->SetItemIndex(FLastTextures.ItemOf(FGrassPatch->LastBladeTexture()));
}

// Copies the patch's values into the controls. It relies on Edit for a non-null patch and for
// FUpdating being set, since the edits and combos written here have change handlers attached.
void TRVLGrassBladeDialogForm::LoadGrassBlades() {
  const PModelColor &Color = FGrassPatch->ModelColor();
  // Turns a colour component into a byte by cutting off the fraction: 1.0 gives 255 and 0.5 gives
  // 127. The mask keeps the low eight bits, so the result stays within the range QColor accepts
  // even for a component above 1.
  const auto Byte = [](float Component) {
    return static_cast<int>(static_cast<long>(std::trunc(Component * 255.0f)) & 0xFF);
  };
  Panel1->SetColor(QColor(Byte(Color.Red()), Byte(Color.Green()), Byte(Color.Blue())));
  RVLEdit_BladeSegments->SetValue(0, FGrassPatch->BladeSegments());
  // A patch with 7 blades shows 5 here; RVLEdit_IntermediatedBladesChanged adds the 2 back.
  RVLEdit_IntermediatedBlades->SetValue(0, FGrassPatch->IntermediatedBlades() - 2);
  CheckBox_UVMapped->setChecked(FGrassPatch->UVMapped());
  const int Frame = GetFrameOnEdition();
  for (const TRVLGrassFloatRow &Row : FloatRows)
    ShowShapeFormParameter(Row.Edit, Row.Label, GrassBladeParameter(*FGrassPatch, Row.Kind), Frame);
  SpeedButton_EditFirstBladeTexture->setEnabled(FGrassPatch->FirstBladeTexture() != nullptr);
  SpeedButton_EditLastBladeTexture->setEnabled(FGrassPatch->LastBladeTexture() != nullptr);
  RVLComboBox_BladeType->SetItemIndex(FGrassPatch->BladeType());
  DrawCurvature(0);
  DrawCurvature(1);
}

TRVLGrassCurvatureImage *TRVLGrassBladeDialogForm::ImageOfCurve(int Curve) const {
  return Curve == 0 ? Image_FirstBladeCurvature : Image_LastBladeCurvature;
}

// Gives 0 or 1 for the two pictures and -1 for any other sender, which the press handler takes as
// a reason to do nothing.
int TRVLGrassBladeDialogForm::CurveOfImage(QObject *Sender) const {
  if (Sender == Image_FirstBladeCurvature)
    return 0;
  if (Sender == Image_LastBladeCurvature)
    return 1;
  return -1;
}

// Repaints the picture of one curve from the patch, or leaves it white when there is no patch yet.
// A point being dragged is taken from the pending command, which gives a live preview while the
// patch still holds the old point.
void TRVLGrassBladeDialogForm::DrawCurvature(int Index) {
  RVL_CHECK_TEXT(Index >= 0, "index >= 0");
  RVL_CHECK_TEXT(Index <= 1, "index <= 1");
  TRVLGrassCurvatureImage *Image = ImageOfCurve(Index);
  RVL_CHECK_TEXT(!Image->Picture().isNull(), Index == 0
                                                 ? "Image_FirstBladeCurvature->Picture->Bitmap"
                                                 : "Image_LastBladeCurvature->Picture->Bitmap");
  const int W = Image_FirstBladeCurvature->width();
  const double S = W - 4;
  QPainter Canvas(&Image->Picture());
  Canvas.fillRect(Image->Picture().rect(), Qt::white);
  if (FGrassPatch != nullptr) {
    PCurvaturePoint P[2] = {FGrassPatch->CurvaturePoint(Index, 0),
                            FGrassPatch->CurvaturePoint(Index, 1)};
    // The pending command belongs to one curve only, so the other picture keeps showing stored
    // points.
    const bool Pending = FCurvatureCommand != nullptr && FCurvatureCommand->Curve == Index;
    if (Pending)
      P[FCurvatureCommand->Index] = FCurvatureCommand->Point;
    // A GDI box from (X1, Y1) to (X2, Y2) leaves out its right and bottom edges.
    const auto Ellipse = [&Canvas](int X1, int Y1, int X2, int Y2) {
      // Callers may pass the larger Y first, as the root marker does, so the corners are put in
      // order before the size is reduced.
      const QRect Box = QRect(QPoint(X1, Y1), QPoint(X2, Y2)).normalized();
      Canvas.drawEllipse(QRect(Box.left(), Box.top(), Box.width() - 2, Box.height() - 2));
    };
    // The control polygon: from the root through the middle point to the end.
    Canvas.setBrush(Qt::white);
    Canvas.setPen(QPen(QColor(192, 192, 192), 0, Qt::DotLine));
    const QPoint P0 = GrassCurvaturePixel(P[0], W), P1 = GrassCurvaturePixel(P[1], W);
    Canvas.drawPolyline(QPolygon({QPoint(2, W - 2), P0, P1}));
    // The quadratic Bezier curve from the root through P0 to P1, in ten steps.
    Canvas.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    QPolygon Curve({QPoint(2, W - 2)});
    for (int I = 1; I <= 10; ++I) {
      const double T = 0.1 * I;
      // The root is the zero point of both coordinates, so its Bezier term drops out and two terms
      // remain. With P[0] = (0, 0.5) and P[1] = (0.5, 1), T = 0.5 gives Bend 0.125 and Height 0.5,
      // which is pixel (20, 75) at W = 150. The 2.5 below is the margin of 2 plus a half that
      // rounds to the nearest pixel.
      const double Bend = 2 * (1 - T) * T * P[0].Bend + T * T * P[1].Bend;
      const double Height = 2 * (1 - T) * T * P[0].Height + T * T * P[1].Height;
      Curve << QPoint(static_cast<int>(std::trunc(S * Bend + 2.5)),
                      W - static_cast<int>(std::trunc(S * Height + 2.5)));
    }
    Canvas.drawPolyline(Curve);
    Canvas.setBrush(Qt::red);
    // The red marker sits around (2, W - 2), the pixel where the polygon and the curve start. It
    // is not a control point and cannot be dragged.
    Ellipse(0, W, 4, W - 4);
    for (int I = 0; I < 2; ++I) {
      // The dragged point is green and a resting one grey. Each box runs from S times the
      // coordinate to 4 beyond it, so its centre matches GrassCurvaturePixel.
      Canvas.setBrush(Pending && FCurvatureCommand->Index == I ? QColor(0, 128, 0)
                                                               : QColor(128, 128, 128));
      Ellipse(static_cast<int>(std::trunc(S * P[I].Bend)),
              static_cast<int>(std::trunc(W - S * P[I].Height)),
              static_cast<int>(std::trunc(S * P[I].Bend + 4)),
              static_cast<int>(std::trunc(W - (S * P[I].Height + 4))));
    }
  }
  // The painter is finished with the picture before the widget is asked to show it; update only
  // schedules a paintEvent.
  Canvas.end();
  Image->update();
}

void TRVLGrassBladeDialogForm::SetParameterValue(PFloatParameter &Parameter,
                                                 TRVLFloatParameterCommand *Command, double Value) {
  EditFloatParameter(*this, FGrassPatch, Parameter, Command, Value,
                     GrassBladeLevelOfDetail(*FGrassPatch) > 0);
}

// Serves all six float edits; the sender is looked up in FloatRows to find which parameter to
// change, so an edit missing from that table has no parameter here.
void TRVLGrassBladeDialogForm::RVLEdit_RotationChanged(QObject *Sender) {
  EditGrassFloatField(*this, FGrassPatch, FloatRows, 6, Sender, GrassBladeParameter);
}

void TRVLGrassBladeDialogForm::RVLParameterLabel_RotationMouseUp(QObject *Sender,
                                                                 Qt::MouseButton Button, int X,
                                                                 int Y) {
  RequestGrassParameterMenu(*this, FGrassPatch, FloatRows, 6, Sender, Button, X, Y,
                            GrassBladeParameter);
}

// Saves the current value of one setting for undo. It must be called before the setter, otherwise
// the command would record the new value and undo would change nothing. Kind 4 is handled by the
// default branch.
void TRVLGrassBladeDialogForm::PushPlainSetting(std::uint8_t Kind) {
  auto *Command = new TRVLCommand(FGrassPatch);
  Command->Kind = Kind;
  switch (Kind) {
  case 0:
    Command->IntValue = FGrassPatch->BladeType();
    break;
  case 1:
    Command->IntValue = FGrassPatch->BladeSegments();
    break;
  case 2:
    Command->Red = FGrassPatch->ModelColor().Red();
    Command->Green = FGrassPatch->ModelColor().Green();
    Command->Blue = FGrassPatch->ModelColor().Blue();
    break;
  case 3:
    // The patch's own count is saved, without the offset of 2 used by the field, because Restore
    // writes it straight back to the patch.
    Command->IntValue = FGrassPatch->IntermediatedBlades();
    break;
  default:
    Command->BoolValue = FGrassPatch->UVMapped();
    break;
  }
  PushCommand(Command);
}

void TRVLGrassBladeDialogForm::RVLComboBox_BladeTypeChanged(QObject *) {
  // Loading the form also sets this combo, and FUpdating keeps that from becoming a command. The
  // other setting handlers start with the same test.
  if (FGrassPatch == nullptr || FUpdating)
    return;
  PushPlainSetting(0);
  FGrassPatch->SetBladeType(RVLComboBox_BladeType->ItemIndex());
  NotifyChange(FGrassPatch, ChangeTypes(), GrassBladeLevelOfDetail(*FGrassPatch) > 1);
}

void TRVLGrassBladeDialogForm::RVLEdit_BladeSegmentsChanged(QObject *) {
  if (FGrassPatch == nullptr || FUpdating)
    return;
  PushPlainSetting(1);
  // The edit holds a floating-point value, so it is cut to a whole number for the patch.
  FGrassPatch->SetBladeSegments(static_cast<int>(std::trunc(RVLEdit_BladeSegments->Value())));
  NotifyChange(FGrassPatch, ChangeTypes(), GrassBladeLevelOfDetail(*FGrassPatch) > 1);
}

void TRVLGrassBladeDialogForm::RVLEdit_IntermediatedBladesChanged(QObject *) {
  if (FGrassPatch == nullptr || FUpdating)
    return;
  PushPlainSetting(3);
  // The field counts the blades between the first and the last; the patch counts them all.
  FGrassPatch->SetIntermediatedBlades(
      static_cast<int>(std::trunc(RVLEdit_IntermediatedBlades->Value() + 2)));
  NotifyChange(FGrassPatch, ChangeTypes(), GrassBladeLevelOfDetail(*FGrassPatch) > 1);
}

void TRVLGrassBladeDialogForm::CheckBox_UVMappedClick(QObject *) {
  if (FGrassPatch == nullptr || FUpdating)
    return;
  PushPlainSetting(4);
  FGrassPatch->SetUVMapped(CheckBox_UVMapped->isChecked());
  NotifyChange(FGrassPatch, ChangeTypes(), false);
}

// Lets the user pick a new model colour. Without a patch or an attached colour dialog the click
// has no effect.
void TRVLGrassBladeDialogForm::Panel1Click(QObject *) {
  if (FGrassPatch == nullptr || Dialog() == nullptr || Dialog()->ColorDialog == nullptr)
    return;
  const QColor Shown = Panel1->Color();
  TRVLColorDialogRequest Request;
  // Packs the colour as red, green and blue from the high byte down: (255, 128, 0) becomes
  // 0xFF8000. The shifts further down take it apart in the same order.
  Request.Rgb = static_cast<unsigned>(Shown.red() << 16 | Shown.green() << 8 | Shown.blue());
  Request.Dialog = Dialog()->ColorDialog.data();
  const unsigned Before = Request.Rgb;
  // A cancelled dialog or an unchanged colour returns here, so neither puts an empty step on the
  // undo list. The comparison is with the colour on the panel, already reduced to bytes.
  if (!ExecuteColorDialog(Request) || Request.Rgb == Before)
    return;
  const int Chosen[3] = {static_cast<int>(Request.Rgb >> 16 & 0xFF),
                         static_cast<int>(Request.Rgb >> 8 & 0xFF),
                         static_cast<int>(Request.Rgb & 0xFF)};
  Panel1->SetColor(QColor(Chosen[0], Chosen[1], Chosen[2]));
  PushPlainSetting(2);
  PModelColor &Color = FGrassPatch->ModelColor();
  // The factor is 1/255, which brings a byte back to the range 0 to 1: 255 gives 1.0 and 51 gives
  // 0.2.
  Color.SetRed(static_cast<float>(Chosen[0] * 0.00392156862745098));
  Color.SetGreen(static_cast<float>(Chosen[1] * 0.00392156862745098));
  Color.SetBlue(static_cast<float>(Chosen[2] * 0.00392156862745098));
  NotifyChange(FGrassPatch, ChangeTypes(), GrassBladeLevelOfDetail(*FGrassPatch) > 0);
}

// Shared by both texture combos; Blade selects the patch property, while List and Button must
// belong to the same blade.
void TRVLGrassBladeDialogForm::ChooseBladeTexture(int Blade, TRVLAttributeCombo &List,
                                                  QToolButton *Button) {
  if (FGrassPatch == nullptr || FUpdating)
    return;
  PGrassPatch *P = FGrassPatch;
  PTexture *Current = Blade == 0 ? P->FirstBladeTexture() : P->LastBladeTexture();
  const auto Set = [P, Blade](PTexture *Texture) {
    if (Blade == 0)
      P->SetFirstBladeTexture(Texture);
    else
      P->SetLastBladeTexture(Texture);
  };
  const int Item = List.Combo()->ItemIndex();
  PTexture *Chosen = nullptr;
  // Item 0 leaves Chosen null, which clears the blade's texture. An entry that is not a PTexture
  // ends up null in the same way through the cast.
  if (Item != 0 && P->Scene() != nullptr)
    Chosen = dynamic_cast<PTexture *>(List.AttributeOf(Item));
  if (Chosen != Current) {
    auto *Command = new TRVLTextureCommand(P);
    Command->Blade = static_cast<std::uint8_t>(Blade);
    // Current was read before Set, so the command holds the texture that undo has to bring back.
    // Choosing the same texture again pushes no command.
    Command->Texture = Current;
    Set(Chosen);
    PushCommand(Command);
  }
  // Read back from the patch, so the button follows what is really stored. This and the
  // notification also run when the choice did not change.
  PTexture *Now = Blade == 0 ? P->FirstBladeTexture() : P->LastBladeTexture();
  Button->setEnabled(Now != nullptr);
  NotifyChange(P, ChangeTypes{ctReferences}, false);
}

void TRVLGrassBladeDialogForm::RVLComboBox_FirstBladeTextureChanged(QObject *) {
  ChooseBladeTexture(0, FFirstTextures, SpeedButton_EditFirstBladeTexture);
}

void TRVLGrassBladeDialogForm::RVLComboBox_LastBladeTextureChanged(QObject *) {
  ChooseBladeTexture(1, FLastTextures, SpeedButton_EditLastBladeTexture);
}

// Attached to both combos despite its name: the sender picks the list, and anything other than the
// last blade's combo uses the first list.
void TRVLGrassBladeDialogForm::RVLComboBox_FirstBladeTextureGetImageIndex(QObject *Sender,
                                                                          int Index,
                                                                          int &ImageIndex) {
  (Sender == RVLComboBox_LastBladeTexture ? FLastTextures : FFirstTextures)
      .GetImageIndex(Index, ImageIndex);
}

void TRVLGrassBladeDialogForm::RVLComboBox_FirstBladeTextureDrawHint(QObject *Sender,
                                                                     QPainter *Canvas, int Index,
                                                                     bool &ShowHint) {
  (Sender == RVLComboBox_LastBladeTexture ? FLastTextures : FFirstTextures)
      .DrawHint(Canvas, Index, ShowHint);
}

void TRVLGrassBladeDialogForm::SpeedButton_EditFirstBladeTextureClick() {
  // The same conditions that enable the button are tested again here, so a null texture is not
  // passed on.
  if (FGrassPatch != nullptr && !FUpdating && FGrassPatch->FirstBladeTexture() != nullptr)
    RequestOpticalSelection(FGrassPatch->FirstBladeTexture());
}

void TRVLGrassBladeDialogForm::SpeedButton_EditLastBladeTextureClick() {
  if (FGrassPatch != nullptr && !FUpdating && FGrassPatch->LastBladeTexture() != nullptr)
    RequestOpticalSelection(FGrassPatch->LastBladeTexture());
}

// Starts a drag when the left button goes down near a control point. It creates the pending
// command with a copy of the point and leaves the patch as it is.
void TRVLGrassBladeDialogForm::Image_FirstBladeCurvatureMouseDown(QObject *Sender,
                                                                  Qt::MouseButton Button, int X,
                                                                  int Y) {
  if (Button != Qt::LeftButton || FGrassPatch == nullptr)
    return;
  const int Curve = CurveOfImage(Sender);
  // Only one point can be dragged at a time across both pictures; a further press while a command
  // is pending must not replace it.
  if (Curve < 0 || FCurvatureCommand != nullptr)
    return;
  const int W = Image_FirstBladeCurvature->width();
  // The middle point wins where both are within reach.
  for (int Index = 0; Index < 2; ++Index) {
    const PCurvaturePoint Point = FGrassPatch->CurvaturePoint(Curve, Index);
    const QPoint Pixel = GrassCurvaturePixel(Point, W);
    // The reach is 5 pixels along each axis, a square rather than a circle: a point drawn at (75,
    // 75) is caught from 70 to 80 in X and in Y.
    if (std::abs(X - Pixel.x()) > 5 || std::abs(Y - Pixel.y()) > 5)
      continue;
    FCurvatureCommand = std::make_unique<TRVLCurvatureCommand>(FGrassPatch);
    FCurvatureCommand->Curve = Curve;
    FCurvatureCommand->Index = Index;
    FCurvatureCommand->Point = Point;
    // Stays false until the mouse moves, which is how the release handler tells a plain click from
    // an edit.
    FCurvatureDragged = false;
    DrawCurvature(Curve);
    return;
  }
}

void TRVLGrassBladeDialogForm::Image_FirstBladeCurvatureMouseMove(QObject *, Qt::MouseButtons Held,
                                                                  int X, int Y) {
  if (!(Held & Qt::LeftButton) || FCurvatureCommand == nullptr)
    return;
  const int W = Image_FirstBladeCurvature->width();
  const double S = W - 4;
  PCurvaturePoint &Point = FCurvatureCommand->Point;
  // Inverts GrassCurvaturePixel: at W = 150, X = 75 and Y = 75 both give 73 / 146 = 0.5. Qt keeps
  // sending moves to the pressed widget after the mouse has left it, so the clamp is needed: X =
  // -20 becomes Bend 0.
  Point.Bend = std::clamp((X - 2) / S, 0.0, 1.0);
  Point.Height = std::clamp((W - Y - 2) / S, 0.0, 1.0);
  // The middle point never sits on the root.
  if (FCurvatureCommand->Index == 0) {
    Point.Bend = std::max(Point.Bend, 0.001);
    Point.Height = std::max(Point.Height, 0.001);
  }
  DrawCurvature(FCurvatureCommand->Curve);
  FCurvatureDragged = true;
}

// Ends a drag on either picture. If the mouse moved, the point is written to the patch and becomes
// one undo step, however many moves there were; otherwise the command is simply dropped.
void TRVLGrassBladeDialogForm::Image_LastBladeCurvatureMouseUp(QObject *, Qt::MouseButton Button,
                                                               int, int) {
  if (Button != Qt::LeftButton)
    return;
  if (FCurvatureCommand == nullptr) {
    FCurvatureDragged = false;
    return;
  }
  // The member is emptied before the notification below, so that any redraw it causes shows the
  // stored points instead of a pending one. It also lets the next press start a new drag.
  std::unique_ptr<TRVLCurvatureCommand> Done = std::move(FCurvatureCommand);
  // Copied now because Done is empty once release has handed the command over, and the final
  // DrawCurvature still needs the curve.
  const int Curve = Done->Curve;
  if (FCurvatureDragged && FGrassPatch != nullptr) {
    FCurvatureDragged = false;
    PGrassPatch *P = Done->GrassPatch;
    const PCurvaturePoint Before = P->CurvaturePoint(Curve, Done->Index);
    P->SetCurvaturePoint(Done->Point, Curve, Done->Index);
    // Up to here the command held the new point; now that the patch has it, the command takes the
    // old one, which is what Restore must write.
    Done->Point = Before;
    PushCommand(Done.release());
    NotifyChange(P, ChangeTypes(), GrassBladeLevelOfDetail(*P) > 0);
  }
  FCurvatureDragged = false;
  // Needed after a plain click too, to turn the green marker grey again.
  DrawCurvature(Curve);
}

} // namespace RVL
