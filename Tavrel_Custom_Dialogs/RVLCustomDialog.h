#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Custom_Dialogs/RVLCommonDialogs.h"
#include "Tavrel_Custom_Dialogs/RVLChangeTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QColorDialog;
class QFileDialog;
class QFontDialog;

namespace RVL {

class PPersistent;
class TRVLCustomDialogForm;
class TRVLCustomDialogsManager;
class TRVLCustomUndoRedoManager;

// The controller of a roll-up dialog: bound to one kernel item at a time (its edition target), it
// remembers whether it is expanded and creates its form only when it is expanded and bound. The
// form is shown inside the dialogs manager's pane; the dialog owns it (held by QPointer, since the
// pane is its Qt parent) and frees it with deleteLater(), so that a form may unbind its own
// dialog from inside one of its handlers. Everything that depends on the application comes from
// the host through the OnGet... events, each filling a result over its default.
//
// The dialog and its manager each unregister from the other when destroyed, so either may go
// first.
class TAVREL3D_CONTROLS_API TRVLCustomDialog : public QObject {
  Q_OBJECT

public:
  explicit TRVLCustomDialog(QObject *Owner = nullptr);
  ~TRVLCustomDialog() override;

  // Creates this dialog's form, with the dialog as the form's dialog; null leaves it without.
  virtual TRVLCustomDialogForm *CreateDialogForm() = 0;
  // Called before the edition target changes to another item; empty here.
  virtual void DoOnEditionTargetChanging();
  // Passes the change of a sibling dialog to the form; re-reads the lock on ctFlags. Without a
  // form nothing happens; without a target fails "FEditionTarget != NULL".
  virtual void DoOnChangeNotification(ChangeTypes Types);
  // Reads "Expanded" from the settings store (section: the dialog's objectName) when the host
  // asks to remember the last session and gives a key.
  virtual void LoadPersistentData();
  // Writes "Expanded" whenever the host gives a key.
  virtual void SavePersistentData();
  virtual void ReloadParameters();
  // Clears, as an undoable command, a reference that Holder keeps to Item; empty here.
  virtual void Detach(PPersistent *Item, PPersistent *Holder);

  PPersistent *EditionTarget() const { return FEditionTarget; }
  void SetEditionTarget(PPersistent *Target);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  // Reloads the form from the target and re-applies the lock; fails "FEditionTarget != NULL"
  // without a target.
  void Reload();

  TRVLCustomDialogForm *DialogForm() const { return FDialogForm; }
  TRVLCustomDialogsManager *DialogsManager() const { return FDialogsManager; }
  void SetDialogsManager(TRVLCustomDialogsManager *Value);

  int GetFrameOnEdition();
  bool GetTextureAxisVisibility();
  bool GetLocked(PPersistent *Target);
  bool GetRememberLastSessionState();
  std::string GetApplicationRegistryTopKey();
  // The open-dialog filter of the picture-loading forms.
  static QString GetSupportedImagesFilter();

  QString Caption;
  // Lent by the host, not owned.
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
  TRVLColorDialogLink ColorDialog;
  TRVLFileDialogLink OpenDialog;
  TRVLFileDialogLink SaveDialog;
  TRVLFileDialogLink OpenPictureDialog;
  TRVLFileDialogLink SavePictureDialog;
  TRVLFontDialogLink FontDialog;
  QPointer<TRVLImageList> ImageList;

  std::function<void(TRVLCustomDialog *Sender, int &Frame)> OnGetFrameOnEdition;
  std::function<void(TRVLCustomDialog *Sender, bool &Visible)> OnGetTextureAxisVisibility;
  std::function<void(TRVLCustomDialog *Sender, PPersistent *Target, bool &Locked)> OnGetLocked;
  std::function<void(QObject *Sender, bool &Remember)> OnGetRememberLastSessionState;
  std::function<void(QObject *Sender, std::string &Key)> OnGetApplicationRegistryTopKey;

private:
  // Hides the form at once and frees it when control is back in the event loop.
  void DestroyDialogForm();
  // Edit and lock of a form that exists.
  void EditAndLock();
  // The settings-store section of the dialog: its objectName, which must not be empty.
  std::string Section() const;

  bool FExpanded = false;
  QPointer<TRVLCustomDialogForm> FDialogForm;
  TRVLCustomDialogsManager *FDialogsManager = nullptr;
  PPersistent *FEditionTarget = nullptr;
};

} // namespace RVL
