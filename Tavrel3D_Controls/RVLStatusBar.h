#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QStatusBar>

namespace RVL {

// A status bar on which other controls can be placed as its children.
class TAVREL3D_CONTROLS_API TRVLStatusBar : public QStatusBar {
  Q_OBJECT

public:
  explicit TRVLStatusBar(QWidget *Parent = nullptr);
  ~TRVLStatusBar() override;
};

} // namespace RVL
