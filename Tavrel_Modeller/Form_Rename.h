#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace RVL {

class PScene;

// The rename dialog: OK is enabled while the text is the old name, or a valid POV-Ray identifier
// that the scene does not use (without a scene only validity counts). It shows no messages: a
// name that cannot be used simply cannot be confirmed.
class TForm_Rename : public QDialog {
  Q_OBJECT

public:
  explicit TForm_Rename(QWidget *Owner);

  // The scene the new name must be free in; none tests validity only.
  PScene *Scene = nullptr;
  // The item's current name, put into the edit (which runs the validation).
  void SetItemName(const std::string &Name);
  std::string GetItemName() const;
  void Edit_ItemNameChange();
  void BitBtn3Click();

  // Told the help context when Help is pressed; there is no help file.
  std::function<void(int HelpContext)> OnHelpContext;

  QLineEdit *Edit_ItemName;
  QLabel *Label1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

private:
  std::string FOldName;
};

} // namespace RVL
