/*
 * Declares four dialog and form pairs of the same shape, each fixing which kind of object owns the
 * reference and which kind of item fills it. A dialog makes its form through CreateDialogForm, and
 * the form adds a typed accessor for the object under edit, a combo box for the choice and a
 * button beside it. Each nested command takes the owner and the item as concrete classes and
 * builds on the shared selector command. Detach is the route by which an item is taken off its
 * object without a choice in the form.
 */
#pragma once

#include "RVLItemSelectorForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

namespace RVL {

// Forward declarations are enough here because these classes appear only as pointers. A source
// file that converts one to PPersistent or calls into it needs the full definition.
class PCamera;
class PColorMap;
class PNonPatternedTexture;
class POpticalAttribute;
class PRainbow;
class PScene;

// The four roll-ups that attach one named item of the scene, or none: the normal that perturbs a
// camera's rays ("Camera Perturbation"), a rainbow's colour map ("Color Map"), the scene's
// default texture ("Default Texture") and the camera the scene renders through ("Render
// Camera"). Each is the one selector form over its kind's traits.

const TRVLItemSelectorTraits &CameraNormalSelectorTraits();
// Returned by const reference, so the caller neither owns the traits nor may change them.
const TRVLItemSelectorTraits &RainbowColorMapSelectorTraits();
const TRVLItemSelectorTraits &DefaultTextureSelectorTraits();
const TRVLItemSelectorTraits &RenderCameraSelectorTraits();

class TRVLCameraNormalDialog : public TRVLCustomObjectDialog {
  Q_OBJECT
public:
  explicit TRVLCameraNormalDialog(QObject *Owner = nullptr);
  ~TRVLCameraNormalDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  // Both parameters have the same type, so swapped arguments would compile: the item comes first,
  // the object that refers to it second.
  void Detach(PPersistent *Item, PPersistent *Object) override;
};

class TRVLCameraNormalDialogForm : public TRVLItemSelectorForm {
  Q_OBJECT
public:
  class TRVLCommand : public TRVLItemSelectorCommand {
  public:
    // The camera is the object being changed here; in the render camera command below it is the
    // item being chosen.
    TRVLCommand(PCamera *Camera, POpticalAttribute *Normal);
  };
  explicit TRVLCameraNormalDialogForm(TRVLCustomObjectDialog *Dialog);
  PCamera *Camera() const;
  TRVLComboBox *RVLComboBox_Normal;
  QToolButton *SpeedButton_EditAttribute;
};

class TRVLRainbowColorMapDialog : public TRVLCustomObjectDialog {
  Q_OBJECT
public:
  explicit TRVLRainbowColorMapDialog(QObject *Owner = nullptr);
  ~TRVLRainbowColorMapDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  void Detach(PPersistent *Item, PPersistent *Object) override;
};

class TRVLRainbowColorMapDialogForm : public TRVLItemSelectorForm {
  Q_OBJECT
public:
  class TRVLCommand : public TRVLItemSelectorCommand {
  public:
    TRVLCommand(PRainbow *Rainbow, PColorMap *ColorMap);
  };
  explicit TRVLRainbowColorMapDialogForm(TRVLCustomObjectDialog *Dialog);
  PRainbow *Rainbow() const;
  TRVLComboBox *RVLComboBox_ColorMap;
  QToolButton *SpeedButton_EditAttribute;
};

class TRVLDefaultTextureDialog : public TRVLCustomObjectDialog {
  Q_OBJECT
public:
  explicit TRVLDefaultTextureDialog(QObject *Owner = nullptr);
  ~TRVLDefaultTextureDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  void Detach(PPersistent *Item, PPersistent *Object) override;
};

class TRVLDefaultTextureDialogForm : public TRVLItemSelectorForm {
  Q_OBJECT
public:
  class TRVLCommand : public TRVLItemSelectorCommand {
  public:
    // Narrower than the camera's command: a plain POpticalAttribute pointer does not convert to
    // this parameter without a cast.
    TRVLCommand(PScene *Scene, PNonPatternedTexture *Texture);
  };
  explicit TRVLDefaultTextureDialogForm(TRVLCustomObjectDialog *Dialog);
  PScene *Scene() const;
  TRVLComboBox *RVLComboBox_Texture;
  QToolButton *SpeedButton_EditAttribute;
};

class TRVLRenderCameraDialog : public TRVLCustomObjectDialog {
  Q_OBJECT
public:
  explicit TRVLRenderCameraDialog(QObject *Owner = nullptr);
  ~TRVLRenderCameraDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
  void Detach(PPersistent *Item, PPersistent *Object) override;
};

// Shares its owner type, PScene, with the default texture form, so the two differ by the reference
// they edit and not by the object.
class TRVLRenderCameraDialogForm : public TRVLItemSelectorForm {
  Q_OBJECT
public:
  class TRVLCommand : public TRVLItemSelectorCommand {
  public:
    TRVLCommand(PScene *Scene, PCamera *Camera);
  };
  explicit TRVLRenderCameraDialogForm(TRVLCustomObjectDialog *Dialog);
  PScene *Scene() const;
  TRVLComboBox *RVLComboBox_Camera;
  QToolButton *SpeedButton_EditRenderCamera;
};

} // namespace RVL
