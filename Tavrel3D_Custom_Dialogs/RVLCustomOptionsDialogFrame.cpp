/*
 * Runs the edit and commit cycle of an options page: Edit calls DoEdit and then marks the page as
 * edited, and Commit reaches DoCommit only with that mark set and no Edit running.
 */
#include "Tavrel3D_Custom_Dialogs/RVLCustomOptionsDialogFrame.h"

#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

TRVLCustomOptionsDialogFrame::TRVLCustomOptionsDialogFrame(QWidget *Owner) : QWidget(Owner) {
  setObjectName(QStringLiteral("RVLCustomOptionsDialogFrame"));
  setFocusPolicy(Qt::TabFocus);
  resize(320, 240);
}

TRVLCustomOptionsDialogFrame::~TRVLCustomOptionsDialogFrame() = default;

void TRVLCustomOptionsDialogFrame::Edit(TRVLCustomOptions *Options) {
  if (Options == nullptr)
    FailPrecondition("Options != NULL", __FILE__, __LINE__);
  FEditing = true;
  try {
    DoEdit(Options);
  } catch (...) {
    // Left set, the flag would make later Commits do nothing. FEdited keeps the value it had
    // before the failed call.
    FEditing = false;
    throw;
  }
  FEditing = false;
  FEdited = true;
}

void TRVLCustomOptionsDialogFrame::Commit() {
  if (FEdited && !FEditing)
    DoCommit();
}

void TRVLCustomOptionsDialogFrame::DoCommit() {}

} // namespace RVL
