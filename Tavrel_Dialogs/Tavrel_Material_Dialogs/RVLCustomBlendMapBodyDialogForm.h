#pragma once

#include "RVLBlendMapBodyFields.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLTemplateSortVector.h"

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;

namespace RVL {

class POpticalAttribute;
class POpticalAttributeModifier;
class TRVLButtonEdit;
class TRVLComboBox;
class TRVLEdit;
class TRVLSpinEdit;

// What the four blend-map body forms (density, normal, pigment, texture) share: the column of
// controls of every pattern kind with the pigment reference, the loader, the pigment list, the
// enabled-control rules, the combos' item tests, glyphs and hints, and the field handlers, each
// of which turns a committed change into one command through the body field edit protocol. A
// member form holds its body and says what differs: its command class and its "Average" test.
class TRVLCustomBlendMapBodyDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  ~TRVLCustomBlendMapBodyDialogForm() override;

  // Rebuilds the pigment list (then the base's, which does nothing) while the form has a body.
  void DoOnChangeNotification(ChangeTypes Kinds) override;
  // Refills the pigment combo: "<<none>>", then the scene's pigments sorted by name without the
  // body's own attribute; selects the body's pigment (none selected when its item is refused).
  void PrepareLists();
  // Enables the controls of the pattern kind and the switches; nothing without a body.
  void SetEnabledControls();

  // Item tests, glyphs and the hint of the two combos.
  void RVLComboBox_PatternGetEnabledItem(QObject *Sender, int Index, bool &ItemEnabled);
  void RVLComboBox_PatternDrawHint(QObject *Sender, QPainter *Canvas, int Index, bool &ShowHint);
  void RVLComboBox_PigmentGetImageIndex(QObject *Sender, int Index, int &ImageIndex);
  void RVLComboBox_PigmentGetEnabledItem(QObject *Sender, int Index, bool &ItemEnabled);

  // The field handlers. One handler serves every control of a kind, as the controls of a kind
  // share it: the read-back vector components, the plain number fields, the spin edits, the
  // check boxes and the enumeration combos.
  void RVLComboBox_PatternChanged(QObject *Sender);
  void RVLComboBox_PigmentChanged(QObject *Sender);
  void RVLEdit_GradientXChanged(QObject *Sender);
  void RVLEdit_Control0Changed(QObject *Sender);
  void RVLSpinEdit_InteriorChanged(QObject *Sender);
  void CheckBox_SolidClick(QObject *Sender);
  void ComboBox_FractalChange(QObject *Sender);
  void RVLButtonEdit_DensityFileChanged(QObject *Sender);
  void RVLButtonEdit_ImageFileChanged(QObject *Sender);
  void RVLButtonEdit_ImageFileButtonClick(QObject *Sender);
  void RVLButtonEdit_DensityFileButtonClick(QObject *Sender);

  // The pattern image of a pattern item, -1 past the items.
  static int PatternPictureOf(int Index, bool Normal);

  QLabel *Label2;
  TRVLComboBox *RVLComboBox_Pattern;
  QLabel *Label_BumpDepth = nullptr;
  TRVLEdit *RVLEdit_BumpDepth = nullptr;
  QLabel *Label_AgateTurb;
  TRVLSpinEdit *RVLSpinEdit_AgateTurb;
  QLabel *Label_NumberOfArms;
  TRVLSpinEdit *RVLSpinEdit_NumberOfArms;
  QCheckBox *CheckBox_Coord = nullptr;
  TRVLEdit *RVLEdit_Coord = nullptr;
  QLabel *Label_SizeFactor = nullptr;
  TRVLEdit *RVLEdit_SizeFactor = nullptr;
  QLabel *Label_Gradient;
  TRVLEdit *RVLEdit_GradientX, *RVLEdit_GradientY, *RVLEdit_GradientZ;
  QLabel *Label_Control0;
  TRVLEdit *RVLEdit_Control0;
  QLabel *Label_Control1;
  TRVLEdit *RVLEdit_Control1;
  QLabel *Label_Form;
  TRVLEdit *RVLEdit_FormX, *RVLEdit_FormY, *RVLEdit_FormZ;
  QLabel *Label_Metric;
  TRVLEdit *RVLEdit_Metric;
  QLabel *Label_Offset;
  TRVLEdit *RVLEdit_Offset;
  QCheckBox *CheckBox_Solid;
  QLabel *Label_Fractal;
  QComboBox *ComboBox_Fractal;
  QCheckBox *CheckBox_Magnet;
  QComboBox *ComboBox_MagnetType;
  QLabel *Label_Exterior;
  TRVLSpinEdit *RVLSpinEdit_Exterior;
  QLabel *Label_ExteriorFactor;
  TRVLEdit *RVLEdit_ExteriorFactor;
  QLabel *Label_Interior;
  TRVLSpinEdit *RVLSpinEdit_Interior;
  QLabel *Label_InteriorFactor;
  TRVLEdit *RVLEdit_InteriorFactor;
  QLabel *Label_Iterations;
  TRVLSpinEdit *RVLSpinEdit_Iterations;
  QLabel *Label_Exponent;
  TRVLSpinEdit *RVLSpinEdit_Exponent;
  QLabel *Label_JuliaComplex;
  TRVLEdit *RVLEdit_JuliaComplex_Re, *RVLEdit_JuliaComplex_Im;
  QLabel *Label_DensityFile;
  TRVLButtonEdit *RVLButtonEdit_DensityFile;
  QLabel *Label_Interpolation;
  QComboBox *ComboBox_DensityInterpolation;
  QLabel *Label_Pigment;
  TRVLComboBox *RVLComboBox_Pigment;
  QLabel *Label_Image;
  TRVLButtonEdit *RVLButtonEdit_ImageFile;
  QLabel *Label_ImageInterpolation;
  QComboBox *ComboBox_ImageInterpolation;
  QCheckBox *CheckBox_Once;
  QLabel *Label_MapType;
  QComboBox *ComboBox_MapType;
  QCheckBox *CheckBox_UseAlpha;
  QLabel *Label_Direction;
  TRVLEdit *RVLEdit_DirectionX, *RVLEdit_DirectionY, *RVLEdit_DirectionZ;
  QCheckBox *CheckBox_HiLoSlope;
  TRVLEdit *RVLEdit_LoSlope, *RVLEdit_HiSlope;
  QCheckBox *CheckBox_Altitude;
  TRVLEdit *RVLEdit_AltitudeX, *RVLEdit_AltitudeY, *RVLEdit_AltitudeZ;
  QCheckBox *CheckBox_HiLoAltitude;
  TRVLEdit *RVLEdit_LoAltitude, *RVLEdit_HiAltitude;

  bool Loading = false;
  // The pigments of the pigment combo: item i + 1 is element i.
  PTemplateSortVector<POpticalAttribute> FPigmentsVector;

protected:
  // Normal adds the bump depth, facets and "Facets" item; the slope caption differs on the
  // texture form; AverageTest binds the pattern item test.
  struct TMember {
    bool Normal;
    bool AverageTest;
    int IterationsMin;
    const char *SlopeCaption;
    int Height;
  };
  TRVLCustomBlendMapBodyDialogForm(TRVLCustomOpticalDialog *Dialog, const TMember &Member);

  // The body as an optical, none while the form edits nothing.
  virtual POpticalAttributeModifier *BodyOptical() const = 0;
  // The check that fails without a body ("DensityBody != NULL" and its siblings).
  virtual const char *BodyCheck() const = 0;
  // Whether the body's map keeps "Average" from being chosen.
  virtual bool AverageRefused() const = 0;
  // The body's pattern; only while the form has a body.
  virtual const PCustomPattern &BodyPattern() const = 0;
  virtual TBlendMapFieldValue ReadField(int Field) const = 0;
  // The body field edit protocol with the member's command: the new value, or the file name.
  virtual bool RecordEdit(int Field, const TBlendMapFieldValue &Value, const std::string &Text) = 0;
  // Sets a field with no command (the read-back of a vector component).
  virtual void WriteField(int Field, const TBlendMapFieldValue &Value) = 0;

  // The protocol for a member whose body is Body, shared by the member forms' RecordEdit.
  template <class TBody>
  bool RecordBlendMapEdit(TBody *Body, int Field, const TBlendMapFieldValue &Value,
                          const std::string &Text) {
    using TCommand = TRVLBlendMapBodyCommand<TBody>;
    const int Code = BlendMapCodeOfField(Field, TCommand::Normal);
    return RecordBodyFieldEdit<TCommand>(
        *this, Body, Loading, static_cast<signed char>(Code),
        [](TCommand &Command) { Command.SaveField(); },
        [&] {
          if (Field == bfDensityFile)
            Body->Pattern().SetDensityFileName(Text);
          else if (Field == bfImageFile)
            Body->Pattern().SetImageFileName(Text);
          else
            WriteBlendMapField(*Body, Field, Value);
        });
  }

  // Fills every control from the body with Loading set, then the enabled rules.
  void LoadBody();

private:
  int FieldOf(QObject *Control) const;
  void Bind(QObject *Control, int Field);
  void AfterEdit(int Field);
  // Runs one of the two file pickers on Edit.
  void PickFile(TRVLButtonEdit *Edit, bool Picture);

  TMember FMember;
  std::vector<std::pair<QObject *, int>> FFields;
  // Each label with the control whose enabled state it takes.
  std::vector<std::pair<QWidget *, QWidget *>> FLabels;
};

} // namespace RVL
