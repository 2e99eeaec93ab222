/*
 * Provides concrete dialogs that have no window: each form factory returns null, and the track and
 * key operations give neutral answers without touching their arguments. The constructors just pass
 * the owner on to the base class.
 */
#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"

namespace RVL {

TRVLFormlessObjectDialog::TRVLFormlessObjectDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}

TRVLFormlessObjectDialog::~TRVLFormlessObjectDialog() {}

TRVLCustomDialogForm *TRVLFormlessObjectDialog::CreateDialogForm() { return nullptr; }

TRVLFormlessTransformDialog::TRVLFormlessTransformDialog(QObject *Owner)
    : TRVLCustomTransformDialog(Owner) {}

TRVLFormlessTransformDialog::~TRVLFormlessTransformDialog() {}

TRVLCustomDialogForm *TRVLFormlessTransformDialog::CreateDialogForm() { return nullptr; }

TRVLFormlessTextureAxisTransformDialog::TRVLFormlessTextureAxisTransformDialog(QObject *Owner)
    : TRVLCustomTextureAxisTransformDialog(Owner) {}

TRVLFormlessTextureAxisTransformDialog::~TRVLFormlessTextureAxisTransformDialog() {}

TRVLCustomDialogForm *TRVLFormlessTextureAxisTransformDialog::CreateDialogForm() { return nullptr; }

TRVLFormlessOpticalDialog::TRVLFormlessOpticalDialog(QObject *Owner)
    : TRVLCustomOpticalDialog(Owner) {}

TRVLFormlessOpticalDialog::~TRVLFormlessOpticalDialog() {}

TRVLCustomDialogForm *TRVLFormlessOpticalDialog::CreateDialogForm() { return nullptr; }

TRVLFormlessObjectPropertyPopupDialog::TRVLFormlessObjectPropertyPopupDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLFormlessObjectPropertyPopupDialog::~TRVLFormlessObjectPropertyPopupDialog() {}

TRVLCustomPopupDialogForm *TRVLFormlessObjectPropertyPopupDialog::CreateDialogForm() {
  // TRVLCustomPopupDialog::SetEditionTarget returns early on this null, before any placing or
  // modal run; the remembered placement stays unchanged and the target is cleared again.
  return nullptr;
}

TRVLFormlessTrackDialog::TRVLFormlessTrackDialog(QObject *Owner) : TRVLCustomTrackDialog(Owner) {}

TRVLFormlessTrackDialog::~TRVLFormlessTrackDialog() {}

void TRVLFormlessTrackDialog::Draw(QPainter *, QRect &, PTrack *, int, bool, std::set<int> *) {}

// No drag state is recorded, which is why IsEditing stays false after a start.
void TRVLFormlessTrackDialog::StartEditing(PObject *, PTrack *, int, std::set<int> *, int) {}

void TRVLFormlessTrackDialog::StartEditing(POptical *, PTrack *, int, std::set<int> *, int) {}

// Zero means that the keys moved by no frames in this step.
int TRVLFormlessTrackDialog::DoOnEditing(const QPoint &, const QRect &) { return 0; }

// The answer is the same for cancel and commit, since no step has moved a key and there is no
// shift to take back.
int TRVLFormlessTrackDialog::FinishEditing(bool) { return 0; }

bool TRVLFormlessTrackDialog::IsEditing() { return false; }

bool TRVLFormlessTrackDialog::IsEditing(PTrack *) { return false; }

int TRVLFormlessTrackDialog::GetKeyOnPoint(PTrack *, const QRect &, const QPoint &, int) {
  // Zero would name a frame, so -1 has to stand for no key.
  return -1;
}

// The list is left as passed in: nothing is appended, and verbs already in it are not cleared.
void TRVLFormlessTrackDialog::GetVerbs(TRVLTrackVerbs &, PTrack *, int, std::set<int> &, bool) {}

// As nothing is changed, neither overload calls NotifyKeyChange.
void TRVLFormlessTrackDialog::ExecuteVerb(PObject *, PTrack *, std::string, int, std::set<int> &) {}

void TRVLFormlessTrackDialog::ExecuteVerb(POptical *, PTrack *, std::string, int, std::set<int> &) {
}

TRVLFormlessKeyDialog::TRVLFormlessKeyDialog(QObject *Owner) : TRVLCustomKeyDialog(Owner) {}

TRVLFormlessKeyDialog::~TRVLFormlessKeyDialog() {}

TRVLCustomKeyDialogForm *TRVLFormlessKeyDialog::CreateDialogForm() { return nullptr; }

// The key is not read, so the text is empty for a null key as well.
std::string TRVLFormlessKeyDialog::GetKeyValue(PKey *) { return std::string(); }

TRVLFormlessKeysDialog::TRVLFormlessKeysDialog(QObject *Owner) : TRVLCustomKeysDialog(Owner) {}

TRVLFormlessKeysDialog::~TRVLFormlessKeysDialog() {}

TRVLCustomKeysDialogForm *TRVLFormlessKeysDialog::CreateDialogForm() { return nullptr; }

} // namespace RVL
