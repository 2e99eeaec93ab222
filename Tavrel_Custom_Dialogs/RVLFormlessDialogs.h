#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomKeyDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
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

// The track painter and the key dialogs of a track kind whose editors are not written yet: they
// paint nothing, offer no verb and find no key, and their key dialogs have no form.
class TAVREL3D_CONTROLS_API TRVLFormlessTrackDialog : public TRVLCustomTrackDialog {
  Q_OBJECT

public:
  explicit TRVLFormlessTrackDialog(QObject *Owner = nullptr);
  ~TRVLFormlessTrackDialog() override;
  void Draw(QPainter *Canvas, QRect &Rect, PTrack *Track, int Frame, bool Focused,
            std::set<int> *Selected) override;
  void StartEditing(PObject *Object, PTrack *Track, int Frame, std::set<int> *Selected,
                    int StartFrame) override;
  void StartEditing(POptical *Optical, PTrack *Track, int Frame, std::set<int> *Selected,
                    int StartFrame) override;
  int DoOnEditing(const QPoint &P, const QRect &Rect) override;
  int FinishEditing(bool Cancel) override;
  bool IsEditing() override;
  bool IsEditing(PTrack *Track) override;
  int GetKeyOnPoint(PTrack *Track, const QRect &Rect, const QPoint &P, int Frame) override;
  void GetVerbs(TRVLTrackVerbs &Verbs, PTrack *Track, int Frame, std::set<int> &Selected,
                bool Focused) override;
  void ExecuteVerb(PObject *Object, PTrack *Track, std::string Name, int Frame,
                   std::set<int> &Selected) override;
  void ExecuteVerb(POptical *Optical, PTrack *Track, std::string Name, int Frame,
                   std::set<int> &Selected) override;
};

class TAVREL3D_CONTROLS_API TRVLFormlessKeyDialog : public TRVLCustomKeyDialog {
  Q_OBJECT

public:
  explicit TRVLFormlessKeyDialog(QObject *Owner = nullptr);
  ~TRVLFormlessKeyDialog() override;
  TRVLCustomKeyDialogForm *CreateDialogForm() override;
  std::string GetKeyValue(PKey *Key) override;
};

class TAVREL3D_CONTROLS_API TRVLFormlessKeysDialog : public TRVLCustomKeysDialog {
  Q_OBJECT

public:
  explicit TRVLFormlessKeysDialog(QObject *Owner = nullptr);
  ~TRVLFormlessKeysDialog() override;
  TRVLCustomKeysDialogForm *CreateDialogForm() override;
};

} // namespace RVL
