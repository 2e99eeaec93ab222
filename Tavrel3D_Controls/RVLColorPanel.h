#pragma once

#include "Tavrel3D_Controls/RVLControlEvents.h"
#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QColor>
#include <QFrame>

namespace RVL {

// A colour swatch that paints without flicker: its bevel, then the area inside the bevel filled
// with its colour; nothing is erased before it paints. The dialogs handle its click.
class TAVREL3D_CONTROLS_API TRVLColorPanel : public QFrame {
  Q_OBJECT

public:
  explicit TRVLColorPanel(QWidget *Parent = nullptr);
  ~TRVLColorPanel() override;

  QColor Color() const { return FColor; }
  void SetColor(const QColor &Value);

  TNotifyEvent OnClick;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;

private:
  QColor FColor = Qt::white;
};

} // namespace RVL
