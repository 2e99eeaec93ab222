/*
 * Builds and runs the control panel that edits the body of a blend map. The constructor stacks the
 * controls row by row and binds each to a field number, and those bindings drive everything after
 * it. LoadBody copies the body into the controls through ReadField, while the change handlers find
 * the field of their sender and send the new value to RecordEdit. The Loading flag separates the
 * two directions: while it is set, the change handlers return at once, so a load records no edits.
 * Seven of the fields decide which other controls make sense, and SetEnabledControls works that
 * out again after a load or after an edit of one of them.
 */
#include "RVLCustomBlendMapBodyDialogForm.h"

#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace RVL {
namespace {

// Pixel layout: captions start at 8 and fields at 104. Fields are 22 high, so a row height of 25
// leaves a gap of 3 between them.
constexpr int BlendLabelLeft = 8;
constexpr int BlendFieldLeft = 104;
constexpr int BlendRowHeight = 25;
constexpr int BlendFormWidth = 392;

// The pattern items of the density, pigment and texture forms; the normal's add "Facets" at 10.
const char *const BlendPatternItems[] = {
    "Agate",       "Average", "Boxed",   "Bozo",     "Bumps",   "Cells",   "Crackle", "Cylindrical",
    "DensityFile", "Dents",   "Fractal", "Gradient", "Granite", "Image",   "Leopard", "Marble",
    "Onion",       "Pigment", "Planar",  "Quilted",  "Radial",  "Ripples", "Slope",   "Spherical",
    "Spiral1",     "Spiral2", "Spotted", "Waves",    "Wood ",   "Wrinkles"};
// The picture of each item of the density numbering in the pattern image list.
const int BlendPatternPictures[] = {0,  1,  2,  3,  5,  6,  8,  9,  10, 11, 13, 15, 16, 18, 19,
                                    20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
// Number 12 is skipped in the table above, because that table follows the numbering without
// "Facets"; PatternPictureOf puts it back for the normal form.
constexpr int BlendFacetsPicture = 12;

// Digit colours for the x, y and z components. The Julia constant borrows the first two for its
// real and imaginary parts.
const QColor BlendVectorColours[] = {Qt::red, RVLAxisYGreen, Qt::blue};

// These are exactly the fields that SetEnabledControls reads into its switches. A new switch there
// needs its field added here as well, or an edit of it leaves the other controls in their old
// enabled state until the next load.
bool BlendFieldSetsEnabled(int Field) {
  return Field == bfPattern || Field == bfFractalType || Field == bfMagnet ||
         Field == bfUseAltitude || Field == bfUseHiLoSlope || Field == bfUseHiLoAltitude ||
         Field == bfUseCoords;
}

// Tests ranges of field numbers, so the X, Y and Z of each vector must stay consecutive, with no
// foreign field numbered between them. RVLEdit_GradientXChanged ignores a field that fails this
// test.
bool BlendFieldReadsBack(int Field) {
  return (Field >= bfGradientX && Field <= bfGradientZ) || (Field >= bfFormX && Field <= bfFormZ) ||
         (Field >= bfDirectionX && Field <= bfDirectionZ);
}

// Interior, exterior and the exponent round half up; the other whole numbers are truncated.
int BlendSpinWhole(int Field, double Value) {
  // An exponent typed as 2.5 becomes 3, while 20.9 iterations become 20. Adding a half and cutting
  // rounds correctly only from zero up, which the minimums of these three spin edits (0, 0 and 2)
  // guarantee.
  if (Field == bfInterior || Field == bfExterior || Field == bfExponent)
    return static_cast<int>(Value + 0.5);
  return static_cast<int>(Value);
}

// Restores Flag when the scope ends, also by an exception.
class TBlendLoadingScope {
public:
  // Remembers the earlier value instead of assuming false, because scopes nest: LoadBody holds one
  // while PrepareLists opens another. When the inner one ends, Loading must stay true for the rest
  // of the load.
  explicit TBlendLoadingScope(bool &Flag) : FFlag(Flag), FBefore(Flag) { FFlag = true; }
  ~TBlendLoadingScope() { FFlag = FBefore; }
  // A copy would write the remembered value back a second time, at the end of its own life, so
  // copying is ruled out.
  TBlendLoadingScope(const TBlendLoadingScope &) = delete;
  TBlendLoadingScope &operator=(const TBlendLoadingScope &) = delete;

private:
  // Refers to the form's own flag, which therefore has to outlive the scope.
  bool &FFlag;
  bool FBefore;
};

} // namespace

// The order matters here. The helper lambdas come first, then the rows from top to bottom, then
// the binding tables, which copy the control pointers and so need every control to exist. Limits
// and items are set before the matching handler is attached, so that filling a control is not
// taken for an edit.
TRVLCustomBlendMapBodyDialogForm::TRVLCustomBlendMapBodyDialogForm(TRVLCustomOpticalDialog *Dialog,
                                                                   const TMember &Member)
    : TRVLCustomOpticalDialogForm(Dialog), FMember(Member) {
  // Running y coordinate of the next row, advanced by 25 per row and 7 per rule. Rows that exist
  // only for a normal push down all that follows: the agate row lands at 56 without the bump depth
  // row and at 81 with it.
  int Top = 24;
  // The offset of 3 centres a caption 16 high on a field 22 high. The default width is 104 - 8 - 4
  // = 92, which ends a caption 4 pixels before the field column.
  const auto Label = [this](QLabel *&Made, const char *Name, const char *Caption, int X, int Y,
                            int W = BlendFieldLeft - BlendLabelLeft - 4) {
    Made = new QLabel(QString::fromLatin1(Caption), this);
    Made->setObjectName(QString::fromLatin1(Name));
    Made->setGeometry(X, Y + 3, W, 16);
  };
  // Min and Max count only when Limited is true; unlimited edits pass zeros as fillers. Black as
  // the digit colour means that the palette is left alone.
  const auto Edit = [this](TRVLEdit *&Made, const char *Name, int X, int Y, int W, bool Limited,
                           double Min, double Max, const QColor &Digits = Qt::black) {
    Made = new TRVLEdit(this);
    Made->setObjectName(QString::fromLatin1(Name));
    Made->SetFormatStr("0.0##");
    Made->SetLimited(Limited);
    // The first argument of SetValue picks the slot: 1 is the maximum, 2 the minimum, and 0, used
    // by RVLEdit_GradientXChanged, the current value.
    if (Limited) {
      // A minimum above the present maximum is refused, so the maximum goes first.
      Made->SetValue(1, Max);
      Made->SetValue(2, Min);
    }
    Made->setGeometry(X, Y, W, 22);
    if (Digits != Qt::black) {
      // Only the enabled look: a disabled field greys its digits like any other.
      QPalette Palette = Made->palette();
      Palette.setColor(QPalette::Active, QPalette::Text, Digits);
      Palette.setColor(QPalette::Inactive, QPalette::Text, Digits);
      Made->setPalette(Palette);
    }
    // This is the default for a float field; Vector replaces it with the read-back handler on the
    // components it makes.
    Made->OnChanged = [this](QObject *Sender) { RVLEdit_Control0Changed(Sender); };
  };
  // Takes the three pointers and names as arrays of exactly three, so a wrong count does not
  // compile. The edits are 62 wide at a pitch of 66, which puts them at x = 104, 170 and 236.
  const auto Vector = [&](TRVLEdit *(&Made)[3], const char *const(&Names)[3], int Y) {
    for (int I = 0; I < 3; ++I) {
      Edit(Made[I], Names[I], BlendFieldLeft + 66 * I, Y, 62, false, 0, 0, BlendVectorColours[I]);
      Made[I]->OnChanged = [this](QObject *Sender) { RVLEdit_GradientXChanged(Sender); };
    }
  };
  // One handler serves all spin edits and tells them apart by FieldOf, so a spin edit that is not
  // bound below changes nothing.
  const auto Spin = [this](TRVLSpinEdit *&Made, const char *Name, double Min, double Max,
                           bool Whole, int Y) {
    Made = new TRVLSpinEdit(this);
    Made->setObjectName(QString::fromLatin1(Name));
    // Whole numbers step by one but keep a decimal as typed: the handler rounds or truncates.
    Made->SetDecimalPlaces(Whole ? 0 : 3);
    Made->SetEditDecimalPlaces(Whole ? 1 : 3);
    Made->SetMax(Max);
    Made->SetMin(Min);
    Made->move(BlendFieldLeft, Y);
    Made->OnChanged = [this](QObject *Sender) { RVLSpinEdit_InteriorChanged(Sender); };
  };
  const auto Check = [this](QCheckBox *&Made, const char *Name, const char *Caption, int X, int Y,
                            int W) {
    Made = new QCheckBox(QString::fromLatin1(Caption), this);
    Made->setObjectName(QString::fromLatin1(Name));
    Made->setGeometry(X, Y, W, 22);
    // The toggled signal also fires when LoadBody calls setChecked, so only the Loading test in
    // the handler keeps a load from recording edits.
    connect(Made, &QCheckBox::toggled, this, [this, Made] { CheckBox_SolidClick(Made); });
  };
  // The order of Items is part of the data: the index of the chosen item is what gets stored and
  // what LoadBody selects again. Items may be reworded, but not reordered or inserted in the
  // middle.
  const auto Combo = [this](QComboBox *&Made, const char *Name,
                            std::initializer_list<const char *> Items, int X, int Y, int W) {
    Made = new QComboBox(this);
    Made->setObjectName(QString::fromLatin1(Name));
    for (const char *Item : Items)
      Made->addItem(QString::fromLatin1(Item));
    Made->setGeometry(X, Y, W, 22);
    // Connected after the items are in, because Qt makes the first item of an empty combo box
    // current and signals that as a change.
    connect(Made, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, Made] { ComboBox_FractalChange(Made); });
  };
  // Attaches no handlers; both file edits get theirs near the end of the constructor. The width is
  // 392 - 104 - 8 = 280, which leaves a right margin of 8.
  const auto FileEdit = [this](TRVLButtonEdit *&Made, const char *Name, int Y) {
    Made = new TRVLButtonEdit(this);
    Made->setObjectName(QString::fromLatin1(Name));
    Made->setGeometry(BlendFieldLeft, Y, BlendFormWidth - BlendFieldLeft - 8, 22);
    Made->Button()->setText(QStringLiteral("..."));
  };
  // Captures Top by reference and advances it itself, so a caller adds nothing for the rule.
  const auto Rule = [this, &Top] {
    auto *Line = new QFrame(this);
    Line->setFrameShape(QFrame::HLine);
    Line->setFrameShadow(QFrame::Sunken);
    Line->setGeometry(4, Top + 1, BlendFormWidth - 8, 4);
    Top += 7;
  };

  Label(Label2, "Label2", "Pattern:", BlendLabelLeft, Top);
  RVLComboBox_Pattern = new TRVLComboBox(this);
  RVLComboBox_Pattern->setObjectName(QStringLiteral("RVLComboBox_Pattern"));
  // The row number is the stored pattern number, so the list must keep the order of the pattern
  // kinds. "Dents" is row 9, hence "Facets" lands on row 10 for a normal and moves "Fractal" and
  // all later items up by one.
  for (const char *Item : BlendPatternItems) {
    RVLComboBox_Pattern->addItem(QString::fromLatin1(Item));
    if (FMember.Normal && std::string(Item) == "Dents")
      RVLComboBox_Pattern->addItem(QStringLiteral("Facets"));
  }
  RVLComboBox_Pattern->SetDropDownCount(30);
  RVLComboBox_Pattern->SetHintWidth(120);
  RVLComboBox_Pattern->SetHintHeight(48);
  RVLComboBox_Pattern->setGeometry(BlendFieldLeft, Top, 160, 22);
  Top += BlendRowHeight;
  // The bump depth, coord and size factor controls exist only for a normal. Code that touches them
  // has to repeat this test, as the binding and SetEnabledControls do below.
  if (FMember.Normal) {
    Label(Label_BumpDepth, "Label_BumpDepth", "Bump Depth:", BlendLabelLeft, Top);
    Edit(RVLEdit_BumpDepth, "RVLEdit_BumpDepth", BlendFieldLeft, Top, 80, true, -100000, 100000);
    Top += BlendRowHeight;
  }
  Rule();
  Label(Label_AgateTurb, "Label_AgateTurb", "Agate Turb.:", BlendLabelLeft, Top);
  Spin(RVLSpinEdit_AgateTurb, "RVLSpinEdit_AgateTurb", 0, 100, false, Top);
  Top += BlendRowHeight;
  Rule();
  Label(Label_NumberOfArms, "Label_NumberOfArms", "Num. of Arms:", BlendLabelLeft, Top);
  Spin(RVLSpinEdit_NumberOfArms, "RVLSpinEdit_NumberOfArms", 1, 10000, true, Top);
  Top += BlendRowHeight;
  if (FMember.Normal) {
    Rule();
    Check(CheckBox_Coord, "CheckBox_Coord", "Coord:", BlendLabelLeft, Top, 90);
    Edit(RVLEdit_Coord, "RVLEdit_Coord", BlendFieldLeft, Top, 80, true, 0, 100000);
    Top += BlendRowHeight;
    Label(Label_SizeFactor, "Label_SizeFactor", "Size Factor:", BlendLabelLeft, Top);
    Edit(RVLEdit_SizeFactor, "RVLEdit_SizeFactor", BlendFieldLeft, Top, 80, true, 0, 100000);
    Top += BlendRowHeight;
  }
  Rule();
  Label(Label_Gradient, "Label_Gradient", "Gradient:", BlendLabelLeft, Top);
  {
    // Vector fills an array, and the members are then copied out of it, so one lambda can build
    // any of the vectors.
    TRVLEdit *Made[3];
    Vector(Made, {"RVLEdit_GradientX", "RVLEdit_GradientY", "RVLEdit_GradientZ"}, Top);
    RVLEdit_GradientX = Made[0], RVLEdit_GradientY = Made[1], RVLEdit_GradientZ = Made[2];
  }
  Top += BlendRowHeight;
  Rule();
  Label(Label_Control0, "Label_Control0", "Control 0:", BlendLabelLeft, Top);
  Edit(RVLEdit_Control0, "RVLEdit_Control0", BlendFieldLeft, Top, 80, false, 0, 0);
  Top += BlendRowHeight;
  Label(Label_Control1, "Label_Control1", "Control 1:", BlendLabelLeft, Top);
  Edit(RVLEdit_Control1, "RVLEdit_Control1", BlendFieldLeft, Top, 80, false, 0, 0);
  Top += BlendRowHeight;
  Rule();
  Label(Label_Form, "Label_Form", "Form:", BlendLabelLeft, Top);
  {
    TRVLEdit *Made[3];
    Vector(Made, {"RVLEdit_FormX", "RVLEdit_FormY", "RVLEdit_FormZ"}, Top);
    RVLEdit_FormX = Made[0], RVLEdit_FormY = Made[1], RVLEdit_FormZ = Made[2];
  }
  Top += BlendRowHeight;
  Label(Label_Metric, "Label_Metric", "Metric:", BlendLabelLeft, Top);
  Edit(RVLEdit_Metric, "RVLEdit_Metric", BlendFieldLeft, Top, 80, true, 0, 64);
  Top += BlendRowHeight;
  Label(Label_Offset, "Label_Offset", "Offset:", BlendLabelLeft, Top);
  Edit(RVLEdit_Offset, "RVLEdit_Offset", BlendFieldLeft, Top, 80, true, 0, 1);
  Top += BlendRowHeight;
  Check(CheckBox_Solid, "CheckBox_Solid", "Solid", BlendFieldLeft, Top, 120);
  Top += BlendRowHeight;
  Rule();
  Label(Label_Fractal, "Label_Fractal", "Fractal:", BlendLabelLeft, Top);
  Combo(ComboBox_Fractal, "ComboBox_Fractal", {"Mandel", "Julia"}, BlendFieldLeft, Top, 100);
  Top += BlendRowHeight;
  Check(CheckBox_Magnet, "CheckBox_Magnet", "Magnet:", BlendLabelLeft, Top, 90);
  // The captions equal their indexes, and this combo box alone stores a plain int; LoadBody and
  // ComboBox_FractalChange both treat it apart from the others.
  Combo(ComboBox_MagnetType, "ComboBox_MagnetType", {"0", "1", "2", "3", "4", "5", "6"},
        BlendFieldLeft, Top, 60);
  Top += BlendRowHeight;
  Label(Label_Exterior, "Label_Exterior", "Exterior:", BlendLabelLeft, Top);
  Spin(RVLSpinEdit_Exterior, "RVLSpinEdit_Exterior", 0, 6, true, Top);
  Label(Label_ExteriorFactor, "Label_ExteriorFactor", "Factor:", 220, Top, 50);
  Edit(RVLEdit_ExteriorFactor, "RVLEdit_ExteriorFactor", 274, Top, 70, true, 0, 1);
  Top += BlendRowHeight;
  Label(Label_Interior, "Label_Interior", "Interior:", BlendLabelLeft, Top);
  Spin(RVLSpinEdit_Interior, "RVLSpinEdit_Interior", 0, 6, true, Top);
  Label(Label_InteriorFactor, "Label_InteriorFactor", "Factor:", 220, Top, 50);
  Edit(RVLEdit_InteriorFactor, "RVLEdit_InteriorFactor", 274, Top, 70, true, 0, 1);
  Top += BlendRowHeight;
  Label(Label_Iterations, "Label_Iterations", "Iterations:", BlendLabelLeft, Top);
  // The lower limit comes from the member description, unlike the limits of the other spin edits,
  // which are fixed here.
  Spin(RVLSpinEdit_Iterations, "RVLSpinEdit_Iterations", FMember.IterationsMin, 512, true, Top);
  Top += BlendRowHeight;
  Label(Label_Exponent, "Label_Exponent", "Exponent:", BlendLabelLeft, Top);
  Spin(RVLSpinEdit_Exponent, "RVLSpinEdit_Exponent", 2, 33, true, Top);
  Top += BlendRowHeight;
  Label(Label_JuliaComplex, "Label_JuliaComplex", "Julia Complex:", BlendLabelLeft, Top);
  // Real and imaginary part are two separate limited edits rather than a Vector, so they keep the
  // default handler and are recorded as typed, without the read-back.
  Edit(RVLEdit_JuliaComplex_Re, "RVLEdit_JuliaComplex_Re", BlendFieldLeft, Top, 80, true, -10000,
       10000, BlendVectorColours[0]);
  Edit(RVLEdit_JuliaComplex_Im, "RVLEdit_JuliaComplex_Im", BlendFieldLeft + 86, Top, 80, true,
       -10000, 10000, BlendVectorColours[1]);
  Top += BlendRowHeight;
  Rule();
  Label(Label_DensityFile, "Label_DensityFile", "Density File:", BlendLabelLeft, Top);
  FileEdit(RVLButtonEdit_DensityFile, "RVLButtonEdit_DensityFile", Top);
  Top += BlendRowHeight;
  Label(Label_Interpolation, "Label_Interpolation", "Interpolation:", BlendLabelLeft, Top);
  Combo(ComboBox_DensityInterpolation, "ComboBox_DensityInterpolation",
        {"none", "TriLinear", "TriCubic"}, BlendFieldLeft, Top, 100);
  Top += BlendRowHeight;
  Rule();
  Label(Label_Pigment, "Label_Pigment", "Pigment:", BlendLabelLeft, Top);
  // Stays empty here, since its rows depend on the scene of the edited body; PrepareLists fills
  // it.
  RVLComboBox_Pigment = new TRVLComboBox(this);
  RVLComboBox_Pigment->setObjectName(QStringLiteral("RVLComboBox_Pigment"));
  RVLComboBox_Pigment->setGeometry(BlendFieldLeft, Top, 200, 22);
  Top += BlendRowHeight;
  Rule();
  Label(Label_Image, "Label_Image", "Image File:", BlendLabelLeft, Top);
  FileEdit(RVLButtonEdit_ImageFile, "RVLButtonEdit_ImageFile", Top);
  Top += BlendRowHeight;
  Label(Label_ImageInterpolation, "Label_ImageInterpolation", "Interpolation:", BlendLabelLeft,
        Top);
  Combo(ComboBox_ImageInterpolation, "ComboBox_ImageInterpolation",
        {"None", "Bilinear", "Normalized"}, BlendFieldLeft, Top, 100);
  Check(CheckBox_Once, "CheckBox_Once", "Once", 220, Top, 80);
  Top += BlendRowHeight;
  Label(Label_MapType, "Label_MapType", "Map Type:", BlendLabelLeft, Top);
  Combo(ComboBox_MapType, "ComboBox_MapType",
        {"Planar", "Spherical", "Cylindrical", "Toroidal", "Parametric"}, BlendFieldLeft, Top, 100);
  Check(CheckBox_UseAlpha, "CheckBox_UseAlpha", "Use Alpha", 220, Top, 100);
  Top += BlendRowHeight;
  Rule();
  Label(Label_Direction, "Label_Direction", "Direction:", BlendLabelLeft, Top);
  {
    TRVLEdit *Made[3];
    Vector(Made, {"RVLEdit_DirectionX", "RVLEdit_DirectionY", "RVLEdit_DirectionZ"}, Top);
    RVLEdit_DirectionX = Made[0], RVLEdit_DirectionY = Made[1], RVLEdit_DirectionZ = Made[2];
  }
  Top += BlendRowHeight;
  Check(CheckBox_HiLoSlope, "CheckBox_HiLoSlope", FMember.SlopeCaption, BlendLabelLeft, Top, 130);
  Edit(RVLEdit_LoSlope, "RVLEdit_LoSlope", 150, Top, 70, false, 0, 0);
  Edit(RVLEdit_HiSlope, "RVLEdit_HiSlope", 226, Top, 70, false, 0, 0);
  Top += BlendRowHeight;
  Check(CheckBox_Altitude, "CheckBox_Altitude", "Altitude:", BlendLabelLeft, Top, 90);
  {
    // Vector is used for its placement and colours only. The handler it attaches drops fields
    // outside the read-back ranges, so without the loop below an altitude typed by the user would
    // be lost.
    TRVLEdit *Made[3];
    Vector(Made, {"RVLEdit_AltitudeX", "RVLEdit_AltitudeY", "RVLEdit_AltitudeZ"}, Top);
    RVLEdit_AltitudeX = Made[0], RVLEdit_AltitudeY = Made[1], RVLEdit_AltitudeZ = Made[2];
    // The altitude is no read-back field: its components are taken as typed.
    for (TRVLEdit *Component : Made)
      Component->OnChanged = [this](QObject *Sender) { RVLEdit_Control0Changed(Sender); };
  }
  Top += BlendRowHeight;
  Check(CheckBox_HiLoAltitude, "CheckBox_HiLoAltitude", "Low/High Altitude:", BlendLabelLeft, Top,
        140);
  Edit(RVLEdit_LoAltitude, "RVLEdit_LoAltitude", 150, Top, 70, false, 0, 0);
  Edit(RVLEdit_HiAltitude, "RVLEdit_HiAltitude", 226, Top, 70, false, 0, 0);

  // The field of every control, and the field each label names.
  const std::pair<QObject *, int> Fields[] = {
      {RVLComboBox_Pattern, bfPattern},
      {ComboBox_MagnetType, bfMagnetType},
      {RVLSpinEdit_NumberOfArms, bfNumberOfArms},
      {RVLSpinEdit_AgateTurb, bfAgateTurb},
      {RVLEdit_GradientX, bfGradientX},
      {RVLEdit_GradientY, bfGradientY},
      {RVLEdit_GradientZ, bfGradientZ},
      {RVLEdit_Control0, bfControl0},
      {RVLEdit_Control1, bfControl1},
      {RVLEdit_FormX, bfFormX},
      {RVLEdit_FormY, bfFormY},
      {RVLEdit_FormZ, bfFormZ},
      {RVLEdit_Metric, bfMetric},
      {CheckBox_Solid, bfSolid},
      {RVLEdit_Offset, bfOffset},
      {ComboBox_Fractal, bfFractalType},
      {RVLSpinEdit_Interior, bfInterior},
      {RVLSpinEdit_Exterior, bfExterior},
      {RVLEdit_InteriorFactor, bfInteriorFactor},
      {RVLEdit_ExteriorFactor, bfExteriorFactor},
      {RVLSpinEdit_Iterations, bfIterations},
      {RVLSpinEdit_Exponent, bfExponent},
      {RVLEdit_JuliaComplex_Im, bfJuliaImg},
      {RVLEdit_JuliaComplex_Re, bfJuliaRe},
      {RVLButtonEdit_DensityFile, bfDensityFile},
      {ComboBox_DensityInterpolation, bfDensityInterpolation},
      {RVLComboBox_Pigment, bfPigment},
      {RVLButtonEdit_ImageFile, bfImageFile},
      {ComboBox_ImageInterpolation, bfImageInterpolation},
      {ComboBox_MapType, bfMapType},
      {CheckBox_UseAlpha, bfUseAlpha},
      {CheckBox_Once, bfOnce},
      {RVLEdit_DirectionX, bfDirectionX},
      {RVLEdit_DirectionY, bfDirectionY},
      {RVLEdit_DirectionZ, bfDirectionZ},
      {RVLEdit_AltitudeX, bfAltitudeX},
      {RVLEdit_AltitudeY, bfAltitudeY},
      {RVLEdit_AltitudeZ, bfAltitudeZ},
      {CheckBox_HiLoAltitude, bfUseHiLoAltitude},
      {CheckBox_HiLoSlope, bfUseHiLoSlope},
      {CheckBox_Altitude, bfUseAltitude},
      {RVLEdit_LoSlope, bfLoSlope},
      {RVLEdit_HiSlope, bfHiSlope},
      {RVLEdit_LoAltitude, bfLoAltitude},
      {RVLEdit_HiAltitude, bfHiAltitude},
      {CheckBox_Magnet, bfMagnet}};
  // From here on a control is known by its field number. LoadBody walks this list to fill the
  // controls, and the shared handlers search it for their sender.
  for (const auto &Field : Fields)
    Bind(Field.first, Field.second);
  // Binding these only for a normal also means that LoadBody does not ask ReadField for them in
  // the other forms.
  if (FMember.Normal) {
    Bind(RVLEdit_BumpDepth, bfBumpDepth);
    Bind(CheckBox_Coord, bfUseCoords);
    Bind(RVLEdit_Coord, bfCoords);
    Bind(RVLEdit_SizeFactor, bfSize);
    FLabels.emplace_back(Label_SizeFactor, RVLEdit_SizeFactor);
  }
  // Each label takes its enabled state from one control. For a vector that is the X edit, and for
  // the Julia constant the real part.
  FLabels.insert(FLabels.end(), {{Label_AgateTurb, RVLSpinEdit_AgateTurb},
                                 {Label_NumberOfArms, RVLSpinEdit_NumberOfArms},
                                 {Label_Gradient, RVLEdit_GradientX},
                                 {Label_Control0, RVLEdit_Control0},
                                 {Label_Control1, RVLEdit_Control1},
                                 {Label_Form, RVLEdit_FormX},
                                 {Label_Metric, RVLEdit_Metric},
                                 {Label_Offset, RVLEdit_Offset},
                                 {Label_Fractal, ComboBox_Fractal},
                                 {Label_Exterior, RVLSpinEdit_Exterior},
                                 {Label_ExteriorFactor, RVLEdit_ExteriorFactor},
                                 {Label_Interior, RVLSpinEdit_Interior},
                                 {Label_InteriorFactor, RVLEdit_InteriorFactor},
                                 {Label_Iterations, RVLSpinEdit_Iterations},
                                 {Label_Exponent, RVLSpinEdit_Exponent},
                                 {Label_JuliaComplex, RVLEdit_JuliaComplex_Re},
                                 {Label_DensityFile, RVLButtonEdit_DensityFile},
                                 {Label_Interpolation, ComboBox_DensityInterpolation},
                                 {Label_Pigment, RVLComboBox_Pigment},
                                 {Label_Image, RVLButtonEdit_ImageFile},
                                 {Label_ImageInterpolation, ComboBox_ImageInterpolation},
                                 {Label_MapType, ComboBox_MapType},
                                 {Label_Direction, RVLEdit_DirectionX}});

  RVLComboBox_Pattern->OnChanged = [this](QObject *Sender) { RVLComboBox_PatternChanged(Sender); };
  // Without AverageTest the callback stays unset, so this form puts no restriction on any pattern
  // row.
  if (FMember.AverageTest)
    RVLComboBox_Pattern->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
      RVLComboBox_PatternGetEnabledItem(Sender, Index, Enabled);
    };
  RVLComboBox_Pattern->OnDrawHint = [this](QObject *Sender, QPainter *Canvas, int Index,
                                           bool &Show) {
    RVLComboBox_PatternDrawHint(Sender, Canvas, Index, Show);
  };
  RVLComboBox_Pigment->OnChanged = [this](QObject *Sender) { RVLComboBox_PigmentChanged(Sender); };
  RVLComboBox_Pigment->OnGetImageIndex = [this](QObject *Sender, int Index, int &Image) {
    RVLComboBox_PigmentGetImageIndex(Sender, Index, Image);
  };
  RVLComboBox_Pigment->OnGetEnabledItem = [this](QObject *Sender, int Index, bool &Enabled) {
    RVLComboBox_PigmentGetEnabledItem(Sender, Index, Enabled);
  };
  // The dialog or its image list may be absent; the pigment rows then get no image list from here.
  if (TRVLCustomOpticalDialog *Owner = this->Dialog())
    if (Owner->ImageList != nullptr)
      RVLComboBox_Pigment->SetImageList(
          Owner->ImageList->Images, QSize(Owner->ImageList->Width(), Owner->ImageList->Height()));
  RVLButtonEdit_DensityFile->OnChanged = [this](QObject *Sender) {
    RVLButtonEdit_DensityFileChanged(Sender);
  };
  RVLButtonEdit_ImageFile->OnChanged = [this](QObject *Sender) {
    RVLButtonEdit_ImageFileChanged(Sender);
  };
  RVLButtonEdit_DensityFile->OnButtonClick = [this](QObject *Sender) {
    RVLButtonEdit_DensityFileButtonClick(Sender);
  };
  RVLButtonEdit_ImageFile->OnButtonClick = [this](QObject *Sender) {
    RVLButtonEdit_ImageFileButtonClick(Sender);
  };
  // The height comes from the member description and is not derived from Top, so adding a row also
  // calls for a larger Height there.
  resize(BlendFormWidth, FMember.Height);
}

TRVLCustomBlendMapBodyDialogForm::~TRVLCustomBlendMapBodyDialogForm() = default;

// Neither checks for duplicates nor takes ownership. The controls are children of the form, and
// FieldOf returns the first match.
void TRVLCustomBlendMapBodyDialogForm::Bind(QObject *Control, int Field) {
  FFields.emplace_back(Control, Field);
}

// A plain search in binding order. The result -1 marks an unbound control, and the handlers treat
// it as a reason to do nothing.
int TRVLCustomBlendMapBodyDialogForm::FieldOf(QObject *Control) const {
  for (const auto &Field : FFields)
    if (Field.first == Control)
      return Field.second;
  return -1;
}

// Turns a row of the pattern list into a picture number, or -1 where there is none. For a normal,
// row 10 gives 12, and row 11 ("Fractal") steps back to entry 10 and gives 13, the same picture
// that row 10 gives in the other forms. Row 30 gives 35 for a normal and -1 otherwise.
int TRVLCustomBlendMapBodyDialogForm::PatternPictureOf(int Index, bool Normal) {
  if (Index < 0)
    return -1;
  if (Normal) {
    if (Index == 10)
      return BlendFacetsPicture;
    if (Index > 10)
      --Index;
  }
  return Index < static_cast<int>(std::size(BlendPatternPictures)) ? BlendPatternPictures[Index]
                                                                   : -1;
}

// Needs a body and fails the check without one. The pigment list is rebuilt first, then each bound
// control is set from its field, and the enabled states come last. Loading stays set throughout,
// also when a read throws.
void TRVLCustomBlendMapBodyDialogForm::LoadBody() {
  RVL_CHECK_TEXT(BodyOptical() != nullptr, BodyCheck());
  TBlendLoadingScope Scope(Loading);
  PrepareLists();
  // These helpers each fetch one alternative of the field value. std::get throws if the field
  // holds another type, so the kind of control and the type of its field have to agree.
  const auto Float = [this](int Field) {
    return static_cast<double>(std::get<float>(ReadField(Field)));
  };
  const auto Whole = [this](int Field) { return std::get<int>(ReadField(Field)); };
  const auto Flag = [this](int Field) { return std::get<bool>(ReadField(Field)); };
  const auto Ordinal = [this](int Field) {
    return static_cast<int>(std::get<std::uint8_t>(ReadField(Field)));
  };
  for (const auto &[Control, Field] : FFields) {
    // PrepareLists has already selected the current pigment, by name.
    if (Field == bfPigment)
      continue;
    // The file names are strings and come straight from the pattern instead of through ReadField.
    if (Field == bfDensityFile || Field == bfImageFile) {
      const PCustomPattern &Pattern = BodyPattern();
      static_cast<TRVLButtonEdit *>(Control)->SetCaption(QString::fromStdString(
          Field == bfDensityFile ? Pattern.DensityFileName() : Pattern.ImageFileName()));
      continue;
    }
    // The branch order carries meaning. The pattern and magnet type boxes are picked out by
    // pointer before the general QComboBox branch, because the first is set through SetItemIndex
    // and the second holds an int instead of a byte. Among the spin edits only the agate
    // turbulence is a float.
    if (auto *Edit = qobject_cast<TRVLEdit *>(Control))
      Edit->SetValue(Float(Field));
    else if (auto *Spin = qobject_cast<TRVLSpinEdit *>(Control))
      Spin->SetValue(Field == bfAgateTurb ? Float(Field) : Whole(Field));
    else if (auto *Box = qobject_cast<QCheckBox *>(Control))
      Box->setChecked(Flag(Field));
    else if (Control == RVLComboBox_Pattern)
      RVLComboBox_Pattern->SetItemIndex(Ordinal(Field));
    else if (Control == ComboBox_MagnetType)
      ComboBox_MagnetType->setCurrentIndex(Whole(Field));
    else if (auto *Combo = qobject_cast<QComboBox *>(Control))
      Combo->setCurrentIndex(Ordinal(Field));
  }
  // Has to be called explicitly, since the handlers that would otherwise refresh the states
  // returned early while Loading was set.
  SetEnabledControls();
}

void TRVLCustomBlendMapBodyDialogForm::PrepareLists() {
  POpticalAttributeModifier *Body = BodyOptical();
  RVL_CHECK_TEXT(Body != nullptr, BodyCheck());
  // Clearing and refilling moves the current row, which must not reach RVLComboBox_PigmentChanged
  // as a choice by the user.
  TBlendLoadingScope Scope(Loading);
  RVLComboBox_Pigment->setCurrentIndex(-1);
  RVLComboBox_Pigment->clear();
  RVLComboBox_Pigment->addItem(QStringLiteral("<<none>>"));
  FPigmentsVector.Clear();
  POpticalAttribute *Owner = Body->GetOpticalAttribute();
  PPigment *Current = std::get<PPigment *>(ReadField(bfPigment));
  int Selected = 0;
  if (Owner != nullptr && Owner->Scene() != nullptr) {
    const PPigmentCollection &Pigments = Owner->Scene()->Attributes.Pigments;
    // Leaves out the attribute that owns the body, so a pigment is not offered as a reference to
    // itself.
    for (int I = 0; I < Pigments.Count(); ++I)
      if (Pigments[I] != Owner)
        FPigmentsVector.Add(Pigments[I]);
    // Sorting has to come before the rows are added, or the rows and the vector would no longer
    // match by position.
    FPigmentsVector.Sort();
    for (int I = 0; I < FPigmentsVector.Count(); ++I)
      RVLComboBox_Pigment->addItem(QString::fromStdString(FPigmentsVector[I]->Name()));
    if (Current != nullptr) {
      Selected = RVLComboBox_Pigment->findText(QString::fromStdString(Current->Name()),
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
  }
  // Adding the first row has made it current, so the box goes back to no selection first; choosing
  // row 0 is then a real change too.
  RVLComboBox_Pigment->setCurrentIndex(-1);
  RVLComboBox_Pigment->SetItemIndex(Selected);
}

// Collects the switch fields from the body, not from the controls, and lets
// BlendMapEnabledControls name what is to be on. A name among the switched controls but not in
// that list is turned off; a control outside the switched names is left as it is.
void TRVLCustomBlendMapBodyDialogForm::SetEnabledControls() {
  if (BodyOptical() == nullptr)
    return;
  TBlendMapSwitches Switches;
  Switches.Normal = FMember.Normal;
  Switches.Kind = std::get<std::uint8_t>(ReadField(bfPattern));
  Switches.Magnet = std::get<bool>(ReadField(bfMagnet));
  Switches.Julia = std::get<std::uint8_t>(ReadField(bfFractalType)) == PCustomPattern::ftJulia;
  Switches.HiLoSlope = std::get<bool>(ReadField(bfUseHiLoSlope));
  Switches.Altitude = std::get<bool>(ReadField(bfUseAltitude));
  Switches.HiLoAltitude = std::get<bool>(ReadField(bfUseHiLoAltitude));
  if (FMember.Normal)
    Switches.UseCoords = std::get<bool>(ReadField(bfUseCoords));
  const std::vector<std::string> On = BlendMapEnabledControls(Switches);
  for (const std::string &Name : BlendMapSwitchedControls(FMember.Normal)) {
    // Controls are found by object name, so the names given in the constructor must match those
    // lists letter for letter. A name with no control in this form is passed over.
    auto *Control = findChild<QWidget *>(QString::fromStdString(Name));
    if (Control == nullptr)
      continue;
    const bool Enabled = std::find(On.begin(), On.end(), Name) != On.end();
    // Spin edits are switched through their own SetEnabled, and a file edit needs its button
    // switched in a separate call.
    if (auto *Spin = qobject_cast<TRVLSpinEdit *>(Control))
      Spin->SetEnabled(Enabled);
    else
      Control->setEnabled(Enabled);
    if (auto *File = qobject_cast<TRVLButtonEdit *>(Control))
      File->SetButtonEnabled(Enabled);
  }
  // Copies the state just given to the controls, so it has to follow the loop above.
  for (const auto &[Caption, Control] : FLabels)
    Caption->setEnabled(Control->isEnabled());
}

// Rebuilds the pigment list for every kind of change without looking at Kinds, since pigments may
// have been added, removed or renamed. This happens before the base class handles the
// notification.
void TRVLCustomBlendMapBodyDialogForm::DoOnChangeNotification(ChangeTypes Kinds) {
  if (BodyOptical() != nullptr)
    PrepareLists();
  TRVLCustomOpticalDialogForm::DoOnChangeNotification(Kinds);
}

// Row 1 is "Average" in both numberings, because "Facets" is inserted further down. Every other
// row stays enabled, and so does row 1 while there is no body.
void TRVLCustomBlendMapBodyDialogForm::RVLComboBox_PatternGetEnabledItem(QObject *, int Index,
                                                                         bool &ItemEnabled) {
  ItemEnabled = !(Index == 1 && BodyOptical() != nullptr && AverageRefused());
}

// The limit of 30 is the last row of the normal's longer list; in the other forms row 30 has no
// picture, and the final test rejects it. Nothing is drawn unless ShowHint ends up true.
void TRVLCustomBlendMapBodyDialogForm::RVLComboBox_PatternDrawHint(QObject *, QPainter *Canvas,
                                                                   int Index, bool &ShowHint) {
  TRVLCustomOpticalDialog *Owner = Dialog();
  ShowHint = BodyOptical() != nullptr && Owner != nullptr && Owner->PatternImageList != nullptr &&
             Index >= 0 && Index <= 30 && PatternPictureOf(Index, FMember.Normal) >= 0;
  if (ShowHint)
    Owner->PatternImageList->Draw(*Canvas, 0, 0, PatternPictureOf(Index, FMember.Normal));
}

// Row 0 and negative rows get -1, for no picture. Any other row must have its pigment in the
// vector, or the check fails.
void TRVLCustomBlendMapBodyDialogForm::RVLComboBox_PigmentGetImageIndex(QObject *, int Index,
                                                                        int &ImageIndex) {
  ImageIndex = -1;
  if (Index < 1)
    return;
  RVL_CHECK_TEXT(Index - 1 < FPigmentsVector.Count(), "Index < FPigmentsVector.Count()");
  ImageIndex = FPigmentsVector[Index - 1]->Interface().Info().ImageIndex;
}

void TRVLCustomBlendMapBodyDialogForm::RVLComboBox_PigmentGetEnabledItem(QObject *, int Index,
                                                                         bool &ItemEnabled) {
  POpticalAttributeModifier *Body = BodyOptical();
  if (Body == nullptr || Index < 0) {
    ItemEnabled = false;
    return;
  }
  if (Index == 0) {
    ItemEnabled = true;
    return;
  }
  RVL_CHECK_TEXT(Index - 1 < FPigmentsVector.Count(), "Index < FPigmentsVector.Count()");
  ItemEnabled = Body->OkToReferTo(FPigmentsVector[Index - 1]);
}

// Called only after RecordEdit has reported success. For a field that switches nothing it does no
// work, so handlers can call it without a test of their own.
void TRVLCustomBlendMapBodyDialogForm::AfterEdit(int Field) {
  if (BlendFieldSetsEnabled(Field))
    SetEnabledControls();
}

// The row number is recorded as a byte, the same type that LoadBody reads for this field. The
// empty last argument is the text, which only the two file fields use.
void TRVLCustomBlendMapBodyDialogForm::RVLComboBox_PatternChanged(QObject *) {
  if (BodyOptical() == nullptr || Loading)
    return;
  if (RecordEdit(bfPattern, static_cast<std::uint8_t>(RVLComboBox_Pattern->ItemIndex()), {}))
    AfterEdit(bfPattern);
}

// Looks the pigment up in the scene by the text of the row, not through FPigmentsVector. Choosing
// the pigment that is already set records nothing.
void TRVLCustomBlendMapBodyDialogForm::RVLComboBox_PigmentChanged(QObject *) {
  POpticalAttributeModifier *Body = BodyOptical();
  if (Body == nullptr || Loading)
    return;
  PPigment *Current = std::get<PPigment *>(ReadField(bfPigment));
  POpticalAttribute *Owner = Body->GetOpticalAttribute();
  const int Index = RVLComboBox_Pigment->ItemIndex();
  if (Index > 0 && Owner != nullptr && Owner->Scene() != nullptr) {
    PPigment *Found =
        Owner->Scene()->Attributes.Pigments[RVLComboBox_Pigment->itemText(Index).toStdString()];
    if (Found == Current)
      return;
    RecordEdit(bfPigment, Found, {});
    return;
  }
  if (Current != nullptr)
    RecordEdit(bfPigment, static_cast<PPigment *>(nullptr), {});
}

// Serves the gradient, form and direction components. The pattern may keep something other than
// the typed number, so the handler writes the value on trial, reads back what was kept, and
// decides from that whether a command is due.
void TRVLCustomBlendMapBodyDialogForm::RVLEdit_GradientXChanged(QObject *Sender) {
  if (BodyOptical() == nullptr || Loading)
    return;
  auto *Edit = qobject_cast<TRVLEdit *>(Sender);
  const int Field = FieldOf(Sender);
  if (Edit == nullptr || !BlendFieldReadsBack(Field))
    return;
  const float Old = std::get<float>(ReadField(Field));
  const float Typed = static_cast<float>(Edit->Value());
  WriteField(Field, Typed);
  const float Kept = std::get<float>(ReadField(Field));
  // Going from 1.0 to 1.0005 is a change of about 0.0005 and is dropped; going from 1.0 to 1.5 is
  // recorded. Comparing with Kept instead of Typed also drops an input that the pattern turned
  // back into its old value.
  if (std::fabs(Old - Kept) <= 0.001f) {
    // Within the threshold the change is not worth an undo entry, so it must not stay in the
    // body either: the old component goes back and the edit shows it.
    WriteField(Field, Old);
    Edit->SetValue(0, Old);
    return;
  }
  // The body gets the old component back for a moment, so that the command saves it and sets
  // the typed one again the one way every field edit does; the edit shows what the pattern kept.
  WriteField(Field, Old);
  RecordEdit(Field, Typed, {});
  Edit->SetValue(0, std::get<float>(ReadField(Field)));
}

// Shared by the float edits outside the read-back vectors. Each reported change is recorded, with
// no threshold, and AfterEdit is not needed because no float field switches other controls.
void TRVLCustomBlendMapBodyDialogForm::RVLEdit_Control0Changed(QObject *Sender) {
  if (BodyOptical() == nullptr || Loading)
    return;
  auto *Edit = qobject_cast<TRVLEdit *>(Sender);
  const int Field = FieldOf(Sender);
  if (Edit == nullptr || Field < 0)
    return;
  RecordEdit(Field, static_cast<float>(Edit->Value()), {});
}

void TRVLCustomBlendMapBodyDialogForm::RVLSpinEdit_InteriorChanged(QObject *Sender) {
  if (BodyOptical() == nullptr || Loading)
    return;
  auto *Spin = qobject_cast<TRVLSpinEdit *>(Sender);
  const int Field = FieldOf(Sender);
  if (Spin == nullptr || Field < 0)
    return;
  // The recorded type has to match the one LoadBody reads: float for the agate turbulence and int
  // for the other spin fields.
  if (Field == bfAgateTurb)
    RecordEdit(Field, static_cast<float>(Spin->GetValue()), {});
  else
    RecordEdit(Field, BlendSpinWhole(Field, Spin->GetValue()), {});
}

// AfterEdit matters for the magnet, coord, altitude, slope and height range boxes; for "Solid",
// "Once" and "Use Alpha" it does nothing.
void TRVLCustomBlendMapBodyDialogForm::CheckBox_SolidClick(QObject *Sender) {
  if (BodyOptical() == nullptr || Loading)
    return;
  auto *Box = qobject_cast<QCheckBox *>(Sender);
  const int Field = FieldOf(Sender);
  if (Box == nullptr || Field < 0)
    return;
  if (RecordEdit(Field, Box->isChecked(), {}))
    AfterEdit(Field);
}

// An index below zero means that no item is selected, and there is then no value to record.
void TRVLCustomBlendMapBodyDialogForm::ComboBox_FractalChange(QObject *Sender) {
  if (BodyOptical() == nullptr || Loading)
    return;
  auto *Combo = qobject_cast<QComboBox *>(Sender);
  const int Field = FieldOf(Sender);
  if (Combo == nullptr || Field < 0 || Combo->currentIndex() < 0)
    return;
  // The magnet type is stored as an int and the other boxes as a byte. LoadBody reads them back
  // with the same split, so both places have to change together.
  const bool Done = Field == bfMagnetType
                        ? RecordEdit(Field, Combo->currentIndex(), {})
                        : RecordEdit(Field, static_cast<std::uint8_t>(Combo->currentIndex()), {});
  // Of the boxes that share this handler only the fractal type switches other controls, namely
  // those that depend on Julia.
  if (Done)
    AfterEdit(Field);
}

void TRVLCustomBlendMapBodyDialogForm::RVLButtonEdit_DensityFileChanged(QObject *) {
  if (BodyOptical() == nullptr || Loading)
    return;
  // For a file field the new value travels in the text argument, and 0.0f merely fills the place
  // of the number. The same holds for the image file below.
  RecordEdit(bfDensityFile, 0.0f, RVLButtonEdit_DensityFile->Caption().toStdString());
}

void TRVLCustomBlendMapBodyDialogForm::RVLButtonEdit_ImageFileChanged(QObject *) {
  if (BodyOptical() == nullptr || Loading)
    return;
  RecordEdit(bfImageFile, 0.0f, RVLButtonEdit_ImageFile->Caption().toStdString());
}

void TRVLCustomBlendMapBodyDialogForm::RVLButtonEdit_ImageFileButtonClick(QObject *) {
  PickFile(RVLButtonEdit_ImageFile, true);
}

void TRVLCustomBlendMapBodyDialogForm::RVLButtonEdit_DensityFileButtonClick(QObject *) {
  PickFile(RVLButtonEdit_DensityFile, false);
}

// Both file buttons end up here, and Picture tells the image file from the density file. No
// command is recorded at this point; that is the work of the OnChanged handlers of the two edits.
void TRVLCustomBlendMapBodyDialogForm::PickFile(TRVLButtonEdit *Edit, bool Picture) {
  PickBodyFile(Dialog(), Edit, Picture);
}

} // namespace RVL
