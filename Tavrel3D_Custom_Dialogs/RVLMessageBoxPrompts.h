#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

#include <functional>

class QWidget;

namespace RVL {

// The program's prompt service: Qt's modal message boxes, owned by the given window (the
// application's active window when none is given). A Help button is shown for a help context
// of 0 and more, which the box keeps as its "helpContext" property; the button hands the number
// to the help hook, when one is set, and leaves the box open. A box stays above other windows
// while it waits for its answer.
class TRVLMessageBoxPromptService : public TRVLPromptService {
public:
  explicit TRVLMessageBoxPromptService(QWidget *owner = nullptr);
  int Show(const TRVLPrompt &prompt) override;
  // The window itself, modally: its accepted state is OK, anything else Cancel.
  int ShowWindow(const TRVLPrompt &prompt, QDialog *window) override;
  // Qt's file dialog (the request's own when it brings one).
  bool ExecuteFileDialog(TRVLFileDialogRequest &request) override;
  // Qt's colour dialog (the request's own when it brings one).
  bool ExecuteColorDialog(TRVLColorDialogRequest &request) override;

  std::function<void(int HelpContext)> OnHelp;

private:
  QWidget *FOwner;
};

} // namespace RVL
