#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTextureAxisTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"

namespace RVL {

// Editing dialogs whose form is not built yet. The windows own one, under the dialog's name,
// for every dialog that a registered class names, so that the class lists it, its state is kept
// between sessions and the dialogs manager can stack it; each gets a class of its own, with its
// form, when its editor is written. Until then a roll-up dialog stays a bare caption.
class TAVREL3D_CONTROLS_API TRVLFormlessObjectDialog : public TRVLCustomObjectDialog {
  Q_OBJECT

public:
  explicit TRVLFormlessObjectDialog(QObject *Owner = nullptr);
  ~TRVLFormlessObjectDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
};

class TAVREL3D_CONTROLS_API TRVLFormlessTransformDialog : public TRVLCustomTransformDialog {
  Q_OBJECT

public:
  explicit TRVLFormlessTransformDialog(QObject *Owner = nullptr);
  ~TRVLFormlessTransformDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
};

class TAVREL3D_CONTROLS_API TRVLFormlessTextureAxisTransformDialog
    : public TRVLCustomTextureAxisTransformDialog {
  Q_OBJECT

public:
  explicit TRVLFormlessTextureAxisTransformDialog(QObject *Owner = nullptr);
  ~TRVLFormlessTextureAxisTransformDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
};

class TAVREL3D_CONTROLS_API TRVLFormlessOpticalDialog : public TRVLCustomOpticalDialog {
  Q_OBJECT

public:
  explicit TRVLFormlessOpticalDialog(QObject *Owner = nullptr);
  ~TRVLFormlessOpticalDialog() override;
  TRVLCustomDialogForm *CreateDialogForm() override;
};

// A popup dialog without form: opening it on a target shows nothing.
class TAVREL3D_CONTROLS_API TRVLFormlessObjectPropertyPopupDialog
    : public TRVLCustomObjectPropertyPopupDialog {
  Q_OBJECT

public:
  explicit TRVLFormlessObjectPropertyPopupDialog(QObject *Owner = nullptr);
  ~TRVLFormlessObjectPropertyPopupDialog() override;
  TRVLCustomPopupDialogForm *CreateDialogForm() override;
};

} // namespace RVL
