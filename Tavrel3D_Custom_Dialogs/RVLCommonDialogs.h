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

// A shared common dialog (file, colour or font) as it is lent: either the dialog itself, or its
// owner's way to reach it, which makes it the first time it is asked for. Making a file dialog
// reads its folder, and a colour or font dialog builds a window of controls (the font dialog
// lists the system's fonts), costs a start that chooses nothing should not pay: the lenders
// pass the way and no dialog is made until one is used. Copies reach the same dialog.
template <class TDialog> class TRVLSharedDialogLink {
public:
  TRVLSharedDialogLink() = default;
  TRVLSharedDialogLink(std::nullptr_t) {}
  TRVLSharedDialogLink(TDialog *dialog) : FDialog(dialog) {}
  explicit TRVLSharedDialogLink(std::function<TDialog *()> reach) : FReach(std::move(reach)) {}

  // The dialog, made now by its owner when it is not yet; null when none is lent.
  TDialog *data() const { return FReach ? FReach() : FDialog; }
  operator TDialog *() const { return data(); }
  TDialog *operator->() const { return data(); }
  // No dialog is lent; answered without making one.
  bool isNull() const { return !FReach && FDialog == nullptr; }

private:
  TDialog *FDialog = nullptr;
  std::function<TDialog *()> FReach;
};

using TRVLFileDialogLink = TRVLSharedDialogLink<QFileDialog>;
using TRVLColorDialogLink = TRVLSharedDialogLink<QColorDialog>;
using TRVLFontDialogLink = TRVLSharedDialogLink<QFontDialog>;
} // namespace RVL
