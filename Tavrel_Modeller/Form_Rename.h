#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace RVL {

class PScene;

// The "Rename" dialog: OK is enabled while the text is the old name, or a valid POV-Ray
// identifier that the scene does not use (without a scene only validity counts). It shows no
// messages: a name that cannot be used simply cannot be confirmed.
class TForm_Rename : public QDialog {
  Q_OBJECT

public:
  explicit TForm_Rename(QWidget *Owner);

  // The scene the new name must be free in; none tests validity only.
  PScene *Scene = nullptr;
  void SetItemName(const std::string &Name);
  std::string GetItemName() const;

  QLineEdit *Edit_Name;
  QPushButton *Button_OK;

private:
  void EditChange();
  std::string FOldName;
};

} // namespace RVL
