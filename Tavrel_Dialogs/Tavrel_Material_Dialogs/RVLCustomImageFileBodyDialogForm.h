#pragma once

#include "RVLBodyFieldEdit.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLBumpMapNormalBody.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;

namespace RVL {

class TRVLButtonEdit;
class TRVLEdit;

// The field command of the bump-map and material-map body forms: codes 0 "Once", 1 the
// interpolation, 2 the image file name, 3 the mapping and, on the bump map only, 4 the bump
// depth and 5 "Use index". Restore swaps the saved value with the body's, announces the change
// and reloads the dialog that still shows the body.
template <class TBody>
class TRVLImageFileBodyCommand : public TRVLCustomOpticalDialogForm::TRVLCommand {
public:
  static constexpr bool Bump = std::is_same_v<TBody, PBumpMapNormalBody>;

  explicit TRVLImageFileBodyCommand(TBody *ABody)
      : TRVLCustomOpticalDialogForm::TRVLCommand("edit texture body"), Body(ABody) {}

  // The body's present value of FieldCode into the saved fields.
  void SaveField() {
    switch (FieldCode) {
    case 0:
      SavedFlag = Body->Once();
      break;
    case 1:
      SavedInterpolateType = static_cast<std::uint8_t>(Body->InterpolateType());
      break;
    case 2:
      SavedText = Body->ImageFileName();
      break;
    case 3:
      SavedMapType = static_cast<std::uint8_t>(Body->MapType());
      break;
    default:
      if constexpr (Bump) {
        if (FieldCode == 4) {
          SavedAmount = Body->BumpDepth();
          break;
        }
        if (FieldCode == 5) {
          SavedFlag = Body->UseIndex();
          break;
        }
      }
      RVL_CHECK_TEXT(false, "false && \"not here\"");
    }
  }

  void Restore() override {
    RVL_CHECK_TEXT(Body != nullptr, Bump ? "NormalBody != NULL" : "TextureBody != NULL");
    using TInterpolate = decltype(Body->InterpolateType());
    using TMap = decltype(Body->MapType());
    switch (FieldCode) {
    case 0: {
      const bool Current = Body->Once();
      Body->SetOnce(SavedFlag);
      SavedFlag = Current;
      break;
    }
    case 1: {
      const auto Current = static_cast<std::uint8_t>(Body->InterpolateType());
      Body->SetInterpolateType(static_cast<TInterpolate>(SavedInterpolateType));
      SavedInterpolateType = Current;
      break;
    }
    case 2: {
      std::string Current = Body->ImageFileName();
      Body->SetImageFileName(SavedText);
      SavedText = std::move(Current);
      break;
    }
    case 3: {
      const auto Current = static_cast<std::uint8_t>(Body->MapType());
      Body->SetMapType(static_cast<TMap>(SavedMapType));
      SavedMapType = Current;
      break;
    }
    default:
      if constexpr (Bump) {
        if (FieldCode == 4) {
          const float Current = Body->BumpDepth();
          Body->SetBumpDepth(SavedAmount);
          SavedAmount = Current;
          break;
        }
        if (FieldCode == 5) {
          const bool Current = Body->UseIndex();
          Body->SetUseIndex(SavedFlag);
          SavedFlag = Current;
          break;
        }
      }
      RVL_CHECK_TEXT(false, "false && \"not here\"");
    }
    NotifyBodyRestored(Dialog, Body);
  }

  TBody *Body;
  std::uint8_t FieldCode = 0;
  std::uint8_t SavedMapType = 0;
  std::uint8_t SavedInterpolateType = 0;
  std::string SavedText;
  bool SavedFlag = false;
  float SavedAmount = 0;
};

// What the bump-map and material-map body forms share: the image file with its picker, the
// interpolation, the mapping and "Once", and on the bump map the bump depth (not clamped) and
// "Use index". The check boxes and the interpolation record their command before they set the
// body; the file name, the mapping and the bump depth set it first.
class TRVLCustomImageFileBodyDialogForm : public TRVLCustomOpticalDialogForm {
  Q_OBJECT

public:
  ~TRVLCustomImageFileBodyDialogForm() override;

  void RVLButtonEdit_ImageFileChanged(QObject *Sender);
  void RVLButtonEdit_ImageFileButtonClick(QObject *Sender);
  void ComboBox_InterpolationChange(QObject *Sender);
  void ComboBox_MappingChange(QObject *Sender);
  void CheckBox_OnceClick(QObject *Sender);
  void RVLEdit_BumpDepthChanged(QObject *Sender);
  void CheckBox_UseIndexClick(QObject *Sender);

  QLabel *Label1, *Label2, *Label3;
  QLabel *Label4 = nullptr;
  TRVLButtonEdit *RVLButtonEdit_ImageFile;
  QComboBox *ComboBox_Interpolation;
  QComboBox *ComboBox_Mapping;
  TRVLEdit *RVLEdit_BumpDepth = nullptr;
  QCheckBox *CheckBox_UseIndex = nullptr;
  QCheckBox *CheckBox_Once;
  bool Loading = false;

protected:
  TRVLCustomImageFileBodyDialogForm(TRVLCustomOpticalDialog *Dialog, bool Bump);

  // The edited body as an optical; none while the form edits nothing.
  virtual POptical *BodyOptical() const = 0;
  // A command of the member for the field, holding the body's present value.
  virtual TRVLCustomOpticalDialogForm::TRVLCommand *SaveField(std::uint8_t Code) = 0;
  // The control's value into the body.
  virtual void WriteField(std::uint8_t Code) = 0;

  // Fills the controls from Body with Loading set.
  template <class TBody> void LoadImageFileBody(TBody &Body) {
    TBodyLoadingScope Scope(Loading);
    ShowShared(static_cast<int>(Body.InterpolateType()), static_cast<int>(Body.MapType()),
               Body.ImageFileName(), Body.Once());
    if constexpr (std::is_same_v<TBody, PBumpMapNormalBody>)
      ShowBump(Body.UseIndex(), Body.BumpDepth());
  }
  // The control's value of a field into Body.
  template <class TBody> void WriteImageFileField(TBody &Body, std::uint8_t Code) {
    using TInterpolate = decltype(Body.InterpolateType());
    using TMap = decltype(Body.MapType());
    switch (Code) {
    case 0:
      Body.SetOnce(OnceShown());
      break;
    case 1:
      Body.SetInterpolateType(static_cast<TInterpolate>(InterpolationShown()));
      break;
    case 2:
      Body.SetImageFileName(FileShown());
      break;
    case 3:
      Body.SetMapType(static_cast<TMap>(MappingShown()));
      break;
    default:
      if constexpr (std::is_same_v<TBody, PBumpMapNormalBody>) {
        if (Code == 4) {
          Body.SetBumpDepth(BumpDepthShown());
          break;
        }
        if (Code == 5) {
          Body.SetUseIndex(UseIndexShown());
          break;
        }
      }
      RVL_CHECK_TEXT(false, "false && \"not here\"");
    }
  }

private:
  void FieldEdit(std::uint8_t Code, bool PushFirst);
  void ShowShared(int Interpolation, int Mapping, const std::string &File, bool Once);
  void ShowBump(bool UseIndex, float BumpDepth);
  bool OnceShown() const;
  int InterpolationShown() const;
  std::string FileShown() const;
  int MappingShown() const;
  float BumpDepthShown() const;
  bool UseIndexShown() const;
};

} // namespace RVL
