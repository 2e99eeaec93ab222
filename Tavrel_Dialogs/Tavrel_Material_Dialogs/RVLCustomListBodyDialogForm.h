#pragma once

#include "RVLBodyFieldEdit.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorListPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityListDensityBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalListNormalBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentListPigmentBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureListTextureBody.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <memory>
#include <type_traits>

class QFrame;
class QLabel;
class QPainter;

namespace RVL {

class TRVLComboBox;
class TRVLEdit;

// The fields of the list patterns (brick, checker, hexagon) as their commands number them:
// 0 the pattern type, 1 the mortar, 2-4 the brick size, 5 the normal list's bump depth. A field
// that the body has not fails "false".
template <class TBody> float ReadListPatternField(const TBody &Body, int Code) {
  switch (Code) {
  case 0:
    return static_cast<float>(Body.PatternType());
  case 1:
    return Body.Mortar();
  case 2:
    return Body.BrickSizeX();
  case 3:
    return Body.BrickSizeY();
  case 4:
    return Body.BrickSizeZ();
  default:
    break;
  }
  if constexpr (std::is_same_v<TBody, PNormalListNormalBody>)
    if (Code == 5)
      return Body.BumpDepth();
  RVL_CHECK_TEXT(false, "false");
  return 0;
}

template <class TBody> void WriteListPatternField(TBody &Body, int Code, float Value) {
  switch (Code) {
  case 0:
    Body.SetPatternType(static_cast<typename TBody::Pattern_Type>(static_cast<int>(Value)));
    return;
  case 1:
    Body.SetMortar(Value);
    return;
  case 2:
    Body.SetBrickSizeX(Value);
    return;
  case 3:
    Body.SetBrickSizeY(Value);
    return;
  case 4:
    Body.SetBrickSizeZ(Value);
    return;
  default:
    break;
  }
  if constexpr (std::is_same_v<TBody, PNormalListNormalBody>) {
    if (Code == 5) {
      Body.SetBumpDepth(Value);
      return;
    }
  }
  RVL_CHECK_TEXT(false, "false");
}

// The field command of the four list body forms. SavedValue holds the other value of the field:
// the pattern type as its number for code 0. Restore swaps it with the body's, announces the
// change and reloads the dialog that still shows the body.
template <class TBody> class TRVLListBodyCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
public:
  explicit TRVLListBodyCommand(TBody *ABody)
      : TRVLCustomOpticalDialogForm::TRVLCommand(Description()), Body(ABody) {}

  static const char *Description() {
    if constexpr (std::is_same_v<TBody, PNormalListNormalBody>)
      return "Edit NormalBody";
    else if constexpr (std::is_same_v<TBody, PDensityListDensityBody>)
      return "Edit DensityBody";
    else if constexpr (std::is_same_v<TBody, PTextureListTextureBody>)
      return "Edit TextureBody";
    else
      return "Edit PigmentBody";
  }

  void Restore() override {
    const float Current = ReadListPatternField(*Body, FieldCode);
    WriteListPatternField(*Body, FieldCode, SavedValue);
    SavedValue = Current;
    NotifyBodyRestored(Dialog, Body);
  }

  signed char FieldCode = 0;
  TBody *Body;
  float SavedValue = 0;
};

// What the list body forms and the colour list form share: the pattern combo with its picture
// hints, the mortar and the brick size (enabled for the brick pattern only) and, on the normal
// list, the bump depth (enabled with every pattern). Each committed value is one command of the
// member, recorded after the body has taken the value.
class TRVLCustomListBodyDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  ~TRVLCustomListBodyDialogForm() override;

  void RVLComboBox_PatternChanged(QObject *Sender);
  // Draws pattern image 4, 7 or 17 for brick, checker and hexagon when the dialog has pattern
  // images; no hint without them.
  void RVLComboBox_PatternDrawHint(QObject *Sender, QPainter *Canvas, int Index, bool &ShowHint);
  void RVLEdit_MortarChanged(QObject *Sender);
  void RVLEdit_BrickXChanged(QObject *Sender);
  void RVLEdit_BrickYChanged(QObject *Sender);
  void RVLEdit_BrickZChanged(QObject *Sender);
  void RVLEdit_BumpDepthChanged(QObject *Sender);

  // The six brick controls enabled exactly for the brick pattern.
  void SetBrickControlsEnabled(bool Enabled);

  QLabel *Label1;
  TRVLComboBox *RVLComboBox_Pattern;
  QFrame *Bevel2;
  QLabel *Label_Mortar;
  TRVLEdit *RVLEdit_Mortar;
  QLabel *Label_BrickSize;
  TRVLEdit *RVLEdit_BrickX, *RVLEdit_BrickY, *RVLEdit_BrickZ;
  QLabel *Label2 = nullptr;
  TRVLEdit *RVLEdit_BumpDepth = nullptr;
  bool Loading = false;

protected:
  TRVLCustomListBodyDialogForm(TRVLCustomOpticalDialog *Dialog, bool BumpDepth, int Height);

  virtual POptical *BodyOptical() const = 0;
  // A command of the member for the field, holding the body's present value.
  virtual TRVLCustomOpticalDialogForm::TRVLCommand *SavePatternField(int Code) = 0;
  virtual void WritePatternField(int Code, float Value) = 0;

  // Fills the pattern controls from Body (Loading must be set by the caller).
  template <class TBody> void ShowListPattern(const TBody &Body) {
    SetPatternShown(static_cast<int>(Body.PatternType()));
    SetEditShown(RVLEdit_Mortar, Body.Mortar());
    if constexpr (std::is_same_v<TBody, PNormalListNormalBody>)
      SetEditShown(RVLEdit_BumpDepth, Body.BumpDepth());
    SetEditShown(RVLEdit_BrickX, Body.BrickSizeX());
    SetEditShown(RVLEdit_BrickY, Body.BrickSizeY());
    SetEditShown(RVLEdit_BrickZ, Body.BrickSizeZ());
    SetBrickControlsEnabled(Body.PatternType() == 0);
  }
  // The member's list command for Body, holding the field's present value.
  template <class TBody> TRVLListBodyCommand<TBody> *NewListCommand(TBody *Body, int Code) {
    auto Command = std::make_unique<TRVLListBodyCommand<TBody>>(Body);
    Command->FieldCode = static_cast<signed char>(Code);
    Command->SavedValue = ReadListPatternField(*Body, Code);
    return Command.release();
  }

private:
  void PatternEdit(int Code);
  void SetPatternShown(int Index);
  static void SetEditShown(TRVLEdit *Edit, float Value);
};

} // namespace RVL
