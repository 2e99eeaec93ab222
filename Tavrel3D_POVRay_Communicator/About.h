#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace RVL {

// The extension's About box: the product picture, the web link, whether the modeler runs, the
// version and an OK button.
class TAboutBox : public QDialog {
public:
  explicit TAboutBox(QWidget *parent = nullptr);

  void Label3Click();
  void Label3MouseEnter();
  void Label3MouseLeave();

  QLabel *Image1;
  QLabel *Label3;
  QLabel *Label_Running;
  QLabel *Label_NotRunning;
  QLabel *Label4;
  QPushButton *BitBtn1;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace RVL
