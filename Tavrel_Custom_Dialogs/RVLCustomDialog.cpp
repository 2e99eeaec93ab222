/*
 * Ties a dialog object to the item it edits, a form created on demand and the manager that shows
 * it. A form is built once the dialog has a target and is expanded, whichever comes first, and
 * clearing the target destroys it. SetEditionTarget and SetExpanded are the two ways in; both end
 * in EditAndLock, which fills the form and applies the lock. Calls into the form can come back and
 * unbind the dialog, so the form pointer is tested again after them.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"

#include "Tavrel3D_Controls/RVLTextFit.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogsManager.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QStringList>

namespace RVL {

TRVLCustomDialogsManager::TRVLCustomDialogsManager(QWidget *Owner) : QWidget(Owner) {}

TRVLCustomDialogsManager::~TRVLCustomDialogsManager() = default;

TRVLCustomDialog::TRVLCustomDialog(QObject *Owner) : QObject(Owner) {}

TRVLCustomDialog::~TRVLCustomDialog() {
  // The manager forgets the dialog (and takes its form out of the stack) before the form goes.
  if (FDialogsManager != nullptr)
    SetDialogsManager(nullptr);
  delete FDialogForm.data();
}

void TRVLCustomDialog::DoOnEditionTargetChanging() {}

void TRVLCustomDialog::Detach(PPersistent *, PPersistent *) {}

void TRVLCustomDialog::SetDialogsManager(TRVLCustomDialogsManager *Value) {
  if (Value == FDialogsManager)
    return;
  if (FDialogsManager != nullptr) {
    TRVLCustomDialogsManager *Old = FDialogsManager;
    // Cleared first: the manager calls back here, and the recursion ends on the equal value.
    FDialogsManager = nullptr;
    Old->RemoveCustomDialog(this);
  }
  if (Value != nullptr) {
    // Stored before the call, so that a call back with the same manager returns at the first test.
    FDialogsManager = Value;
    Value->AddCustomDialog(this);
  }
}

void TRVLCustomDialog::DestroyDialogForm() {
  TRVLCustomDialogForm *Form = FDialogForm;
  // Cleared before hiding, so that code which hiding sets off already finds no form here.
  FDialogForm = nullptr;
  if (Form == nullptr)
    return;
  Form->hide();
  // The form may be running one of its own handlers (a selection request that changes the
  // selection): it goes once that has returned, and no longer reaches this dialog.
  Form->FDialog = nullptr;
  Form->deleteLater();
}

void TRVLCustomDialog::EditAndLock() {
  TRVLCustomDialogForm *Form = FDialogForm;
  Form->Edit(FEditionTarget);
  // The form's code may have unbound the dialog (a selection request): then there is nothing
  // left to lock.
  if (FDialogForm == Form && FEditionTarget != nullptr)
    Form->SetLocked(GetLocked(FEditionTarget));
}

// Binds the dialog to Target, or unbinds it when null; a second null does nothing. Passing the
// current target again is allowed and fills the form anew.
void TRVLCustomDialog::SetEditionTarget(PPersistent *Target) {
  if (Target == nullptr) {
    if (FEditionTarget == nullptr)
      return;
    if (FDialogForm != nullptr) {
      if (FDialogsManager != nullptr && FDialogForm->Visible())
        FDialogsManager->HideDialogForm(FDialogForm);
      DestroyDialogForm();
    }
    FEditionTarget = nullptr;
    return;
  }
  if (FEditionTarget == nullptr) {
    RVL_CHECK_TEXT(FDialogForm == nullptr, "FDialogForm == NULL");
    if (FExpanded) {
      FDialogForm = CreateDialogForm();
      // Without a form the target is not stored either, so the dialog stays unbound and a later
      // call tries again.
      if (FDialogForm == nullptr)
        return;
      // SetExpanded prepares a new form with the same two steps in the same order; keep both
      // places alike.
      FitControlsToText(FDialogForm);
      FDialogForm->KeepDesignedLayout();
    }
  }
  if (Target != FEditionTarget) {
    // Runs before the new target is stored, so an override still finds the old one in
    // FEditionTarget. Unbinding with null does not come through here.
    DoOnEditionTargetChanging();
    FEditionTarget = Target;
  }
  if (FExpanded) {
    RVL_CHECK_TEXT(FDialogForm != nullptr, "FDialogForm != NULL");
    if (FDialogsManager != nullptr && !FDialogForm->Visible())
      FDialogsManager->ShowDialogForm(FDialogForm);
    EditAndLock();
  } else if (FDialogForm != nullptr) {
    // Removes the hidden form that collapsing left behind. Expand, collapse, then bind another
    // target: the form goes, and the next expansion builds one for the new target.
    DestroyDialogForm();
  }
}

void TRVLCustomDialog::SetExpanded(bool Value) {
  if (Value == FExpanded)
    return;
  FExpanded = Value;
  // With no target the flag alone changes; SetEditionTarget creates the form later.
  if (FEditionTarget == nullptr)
    return;
  if (!Value) {
    // The form is hidden but kept, so expanding again with the same target reuses it and runs Edit
    // once more.
    if (FDialogsManager != nullptr && FDialogForm != nullptr)
      FDialogsManager->HideDialogForm(FDialogForm);
    return;
  }
  if (FDialogForm == nullptr) {
    FDialogForm = CreateDialogForm();
    if (FDialogForm == nullptr)
      return;
    FitControlsToText(FDialogForm);
    FDialogForm->KeepDesignedLayout();
  }
  if (FDialogsManager != nullptr)
    FDialogsManager->ShowDialogForm(FDialogForm);
  EditAndLock();
}

void TRVLCustomDialog::Reload() {
  RVL_CHECK_TEXT(FEditionTarget != nullptr, "FEditionTarget != NULL");
  // A collapsed dialog may have no form, which is fine here, while a missing target fails the
  // check above.
  if (TRVLCustomDialogForm *Form = FDialogForm) {
    Form->Reload();
    if (FDialogForm == Form && FEditionTarget != nullptr)
      Form->SetLocked(GetLocked(FEditionTarget));
  }
}

void TRVLCustomDialog::ReloadParameters() {
  if (FDialogForm != nullptr)
    FDialogForm->ReloadParameters();
}

void TRVLCustomDialog::DoOnChangeNotification(ChangeTypes Types) {
  if (FDialogForm == nullptr)
    return;
  RVL_CHECK_TEXT(FEditionTarget != nullptr, "FEditionTarget != NULL");
  FDialogForm->DoOnChangeNotification(Types);
  // Asked again because the notification itself may have destroyed the form.
  if (Types.Contains(ctFlags) && FDialogForm != nullptr)
    FDialogForm->SetLocked(GetLocked(FEditionTarget));
}

// This and the four getters after it work alike: the result starts at a default, here -1, and a
// connected handler may overwrite it by reference. With no handler the default is returned.
int TRVLCustomDialog::GetFrameOnEdition() {
  int Frame = -1;
  if (OnGetFrameOnEdition)
    OnGetFrameOnEdition(this, Frame);
  return Frame;
}

bool TRVLCustomDialog::GetTextureAxisVisibility() {
  bool Visible = true;
  if (OnGetTextureAxisVisibility)
    OnGetTextureAxisVisibility(this, Visible);
  return Visible;
}

bool TRVLCustomDialog::GetLocked(PPersistent *Target) {
  bool Locked = false;
  if (OnGetLocked)
    OnGetLocked(this, Target, Locked);
  return Locked;
}

bool TRVLCustomDialog::GetRememberLastSessionState() {
  bool Remember = false;
  if (OnGetRememberLastSessionState)
    OnGetRememberLastSessionState(this, Remember);
  return Remember;
}

std::string TRVLCustomDialog::GetApplicationRegistryTopKey() {
  std::string Key;
  if (OnGetApplicationRegistryTopKey)
    OnGetApplicationRegistryTopKey(this, Key);
  return Key;
}

std::string TRVLCustomDialog::Section() const {
  // Two dialogs of one name would share their state; a nameless one would write to the key.
  RVL_CHECK_TEXT(!objectName().isEmpty(), "!Name.IsEmpty()");
  return objectName().toStdString();
}

void TRVLCustomDialog::LoadPersistentData() {
  if (!GetRememberLastSessionState())
    return;
  const std::string Key = GetApplicationRegistryTopKey();
  if (Key.empty())
    return;
  const std::string Path = "\\" + Key + "\\" + Section();
  // A dialog with nothing stored yet starts collapsed. The path is built from the top key and the
  // object name, so renaming the dialog loses its stored state.
  if (!TRVLSettingsStore::KeyExists(Path))
    return SetExpanded(false);
  TRVLRegistry Registry;
  Registry.OpenKey(Path);
  SetExpanded(Registry.ReadBool("Expanded", false));
}

// Writes whenever there is a top key; the remember setting is consulted on loading, not here.
void TRVLCustomDialog::SavePersistentData() {
  const std::string Key = GetApplicationRegistryTopKey();
  if (Key.empty())
    return;
  TRVLRegistry Registry;
  Registry.OpenKey("\\" + Key + "\\" + Section());
  Registry.WriteBool("Expanded", FExpanded);
}

QString TRVLCustomDialog::GetSupportedImagesFilter() {
  static const char *const Pairs[][2] = {
      {"All (*.png;*.gif;*.pgm;*.ppm;*.tif;*.tiff;*.tga;*.dib;*.jpeg;*.jpe;*.jpg;*.jfif;*.bmp)",
       "*.png;*.gif;*.pgm;*.ppm;*.tif;*.tiff;*.tga;*.dib;*.jpeg;*.jpe;*.jpg;*.jfif;*.bmp"},
      {"Portable network graphic images (*.png)", "*.png"},
      {"CompuServe images (*.gif)", "*.gif"},
      {"Portable gray map images (*.pgm)", "*.pgm"},
      {"Portable pixel map images (*.ppm)", "*.ppm"},
      {"PC TIF images (*.tif)", "*.tif"},
      {"Macintosh TIFF images (*.tiff)", "*.tiff"},
      {"Truevision images (*.tga)", "*.tga"},
      {"Device independant Windows bitmaps (*.dib)", "*.dib"},
      {"JPEG images (*.jpeg)", "*.jpeg"},
      {"JPE images (*.jpe)", "*.jpe"},
      {"JPG images (*.jpg)", "*.jpg"},
      {"JFIF images (*.jfif)", "*.jfif"},
      {"Windows bitmaps (*.bmp)", "*.bmp"}};
  // Labels and patterns alternate in one string, as in "JPG images (*.jpg)|*.jpg": 14 pairs give
  // 28 parts. A new format needs its own pair and an entry in both strings of the first pair.
  QStringList Parts;
  for (const auto &Pair : Pairs) {
    Parts << QString::fromLatin1(Pair[0]);
    Parts << QString::fromLatin1(Pair[1]);
  }
  return Parts.join(QLatin1Char('|'));
}

} // namespace RVL
