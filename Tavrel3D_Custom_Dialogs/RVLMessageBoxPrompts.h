#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"

class QWidget;

namespace RVL {

// The program's prompt service: Qt's modal message boxes, owned by the given window (the
// application's active window when none is given). A Help button is shown for a help context
// of 0 and more, which the box keeps as its "helpContext" property; with no help file to open,
// the button does nothing.
class TRVLMessageBoxPromptService : public TRVLPromptService {
public:
  explicit TRVLMessageBoxPromptService(QWidget *owner = nullptr);
  int Show(const TRVLPrompt &prompt) override;

private:
  QWidget *FOwner;
};

} // namespace RVL
