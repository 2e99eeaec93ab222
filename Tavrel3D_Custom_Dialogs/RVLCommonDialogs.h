#pragma once

// The shared windows that the main window lends to managers and dialogs, named without pulling
// in Qt: the managers stay free of it and only pass the pointers on.
#include <cstddef>
#include <functional>
#include <utility>

class QColorDialog;
class QFontDialog;
class QFileDialog;

namespace RVL {
class TRVLImageList;

// A shared file dialog as it is lent: either the dialog itself, or its owner's way to reach it,
// which makes it the first time it is asked for. Making a file dialog reads its folder, a cost a
// start that opens no file should not pay, so the lenders pass the way and no dialog is made
// until a file is chosen. Copies reach the same dialog.
class TRVLFileDialogLink {
public:
  TRVLFileDialogLink() = default;
  TRVLFileDialogLink(std::nullptr_t) {}
  TRVLFileDialogLink(QFileDialog *dialog) : FDialog(dialog) {}
  explicit TRVLFileDialogLink(std::function<QFileDialog *()> reach) : FReach(std::move(reach)) {}

  // The dialog, made now by its owner when it is not yet; null when none is lent.
  QFileDialog *data() const { return FReach ? FReach() : FDialog; }
  operator QFileDialog *() const { return data(); }
  QFileDialog *operator->() const { return data(); }

private:
  QFileDialog *FDialog = nullptr;
  std::function<QFileDialog *()> FReach;
};
} // namespace RVL
