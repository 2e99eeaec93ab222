#pragma once

#include "Plugins/RVLGrassPlugin/RVLGrassFormSupport.h"
#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLAttributeCombo.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLFloatParameterEdit.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;

namespace RVL {

class TRVLColorPanel;
class TRVLComboBox;
class TRVLEdit;
class TRVLParameterLabel;

// The blade settings of a grass patch: how many blade shapes lie between the first and the last,
// their mesh and cross-section, UV mapping, the preview colour, and for each of the two blades
// its height, widths, curvature curve and texture.
class TRVLGrassBladeDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLGrassBladeDialog(QObject *Owner = nullptr);
  ~TRVLGrassBladeDialog() override;

  TRVLCustomDialogForm *CreateDialogForm() override;
  // Before a texture goes: each blade of Target wearing Removed loses it in a command of its own.
  void Detach(PPersistent *Removed, PPersistent *Target) override;
};

// A 150 x 150 picture that the form paints into, reporting presses, moves and releases with the
// button and the point in its own coordinates.
class TRVLGrassCurvatureImage : public QWidget {
  Q_OBJECT

public:
  using TMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button,
                                         Qt::MouseButtons Held, int X, int Y)>;

  explicit TRVLGrassCurvatureImage(QWidget *Parent);

  QImage &Picture() { return FPicture; }

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseMove;
  TMouseEvent OnMouseUp;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;

private:
  QImage FPicture;
};

class TRVLGrassBladeDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kinds: 0 first height, 1 first base width, 2 first tip width, 3 last height, 4 last base
  // width, 5 last tip width.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PGrassPatch> {
  public:
    explicit TRVLFloatParameterCommand(PGrassPatch *AGrassPatch);
    PFloatParameter &Parameter() override;
    void Restore() override;
    std::uint8_t Kind = 0;
  };

  // Kinds: 0 cross-section, 1 mesh segments, 2 colour, 3 blade count, 4 UV mapping. Pushed
  // before the patch changes; Restore exchanges the stored value with the patch's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PGrassPatch *AGrassPatch);
    void Restore() override;
    std::uint8_t Kind = 0;
    int IntValue = 0;
    float Red = 0.0f, Green = 0.0f, Blue = 0.0f;
    bool BoolValue = false;
    PGrassPatch *GrassPatch;
  };

  // The texture of blade 0 (first) or 1 (last), exchanged with the blade's on Restore.
  class TRVLTextureCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLTextureCommand(PGrassPatch *AGrassPatch);
    void Restore() override;
    std::uint8_t Blade = 0;
    PTexture *Texture = nullptr;
    PGrassPatch *GrassPatch;
  };

  // One curvature point of one curve, exchanged with the patch's on Restore.
  class TRVLCurvatureCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCurvatureCommand(PGrassPatch *AGrassPatch);
    void Restore() override;
    int Curve = -1;
    int Index = -1;
    PGrassPatch *GrassPatch;
    PCurvaturePoint Point;
  };

  explicit TRVLGrassBladeDialogForm(TRVLGrassBladeDialog *Dialog);
  ~TRVLGrassBladeDialogForm() override;

  void DoOnChangeNotification(ChangeTypes Types) override;
  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void PrepareLists();
  void LoadGrassBlades();
  void DrawCurvature(int Index);
  void SetParameterValue(PFloatParameter &Parameter, TRVLFloatParameterCommand *Command,
                         double Value);

  void RVLEdit_RotationChanged(QObject *Sender);
  void RVLParameterLabel_RotationMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void RVLComboBox_BladeTypeChanged(QObject *Sender);
  void RVLEdit_BladeSegmentsChanged(QObject *Sender);
  void RVLEdit_IntermediatedBladesChanged(QObject *Sender);
  void CheckBox_UVMappedClick(QObject *Sender);
  void Panel1Click(QObject *Sender);
  void RVLComboBox_FirstBladeTextureChanged(QObject *Sender);
  void RVLComboBox_LastBladeTextureChanged(QObject *Sender);
  void RVLComboBox_FirstBladeTextureGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void RVLComboBox_FirstBladeTextureDrawHint(QObject *Sender, QPainter *Canvas, int Index,
                                             bool &ShowHint);
  void SpeedButton_EditFirstBladeTextureClick();
  void SpeedButton_EditLastBladeTextureClick();
  void Image_FirstBladeCurvatureMouseDown(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void Image_FirstBladeCurvatureMouseMove(QObject *Sender, Qt::MouseButtons Held, int X, int Y);
  void Image_LastBladeCurvatureMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);

  PGrassPatch *GrassPatch() const { return FGrassPatch; }
  TRVLCurvatureCommand *CurvatureCommand() const { return FCurvatureCommand.get(); }

  QLabel *Label6;
  TRVLColorPanel *Panel1;
  TRVLParameterLabel *RVLParameterLabel1;
  TRVLEdit *RVLEdit_IntermediatedBlades;
  TRVLParameterLabel *RVLParameterLabel_BladeSegments;
  TRVLEdit *RVLEdit_BladeSegments;
  QLabel *Label5;
  TRVLComboBox *RVLComboBox_BladeType;
  QCheckBox *CheckBox_UVMapped;
  QFrame *Bevel1;
  QLabel *Label1;
  TRVLParameterLabel *RVLParameterLabel_FirstBladeHeight;
  TRVLEdit *RVLEdit_FirstBladeHeight;
  TRVLParameterLabel *RVLParameterLabel_FirstBladeBaseWidth;
  TRVLEdit *RVLEdit_FirstBladeBaseWidth;
  TRVLParameterLabel *RVLParameterLabel_FirstBladeTipWidth;
  TRVLEdit *RVLEdit_FirstBladeTipWidth;
  QLabel *Label3;
  TRVLGrassCurvatureImage *Image_FirstBladeCurvature;
  QLabel *Label_FirstBladeTexture;
  TRVLComboBox *RVLComboBox_FirstBladeTexture;
  QToolButton *SpeedButton_EditFirstBladeTexture;
  QFrame *Bevel2;
  QLabel *Label2;
  TRVLParameterLabel *RVLParameterLabel_LastBladeHeight;
  TRVLEdit *RVLEdit_LastBladeHeight;
  TRVLParameterLabel *RVLParameterLabel_LastBladeBaseWidth;
  TRVLEdit *RVLEdit_LastBladeBaseWidth;
  TRVLParameterLabel *RVLParameterLabel_LastBladeTipWidth;
  TRVLEdit *RVLEdit_LastBladeTipWidth;
  QLabel *Label4;
  TRVLGrassCurvatureImage *Image_LastBladeCurvature;
  QLabel *Label_LastBladeTexture;
  TRVLComboBox *RVLComboBox_LastBladeTexture;
  QToolButton *SpeedButton_EditLastBladeTexture;

private:
  TRVLGrassFloatRow FloatRows[6];
  // The curve an image shows: 0 for the first blade's, 1 for the last blade's, -1 otherwise.
  int CurveOfImage(QObject *Sender) const;
  TRVLGrassCurvatureImage *ImageOfCurve(int Curve) const;
  // Sets a blade's texture through one command when it changes, then the button and the notice.
  void ChooseBladeTexture(int Blade, TRVLAttributeCombo &List, QToolButton *Button);
  // Pushes a plain setting's command holding the value before the change.
  void PushPlainSetting(std::uint8_t Kind);

  bool FUpdating = true;
  PGrassPatch *FGrassPatch = nullptr;
  // The two texture lists; item i + 1 is attribute i of either, in the same order.
  TRVLAttributeCombo FFirstTextures;
  TRVLAttributeCombo FLastTextures;
  std::unique_ptr<TRVLCurvatureCommand> FCurvatureCommand;
  bool FCurvatureDragged = false;
};

// The parameter of a patch that a blade float command's kind names; fails 'false && "not here"'
// for a kind the blade dialog does not define.
PFloatParameter &GrassBladeParameter(PGrassPatch &Patch, std::uint8_t Kind);

// The pixel of a curvature point in a W x W picture (W - 4 pixels per unit), as the curve draws
// and the mouse picks it.
QPoint GrassCurvaturePixel(const PCurvaturePoint &P, int W);

} // namespace RVL
