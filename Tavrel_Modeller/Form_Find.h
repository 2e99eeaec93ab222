#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace RVL {

class PScene;

// The search dialog: a combo box of the names of the scene's objects (and, unless "Filter"
// restricts the list to the chosen kind, its optical attributes). OK is enabled only while the
// text is a valid identifier in use in the scene.
class TForm_Find : public QDialog {
  Q_OBJECT

public:
  explicit TForm_Find(QWidget *Owner);

  // false: objects, true: optical attributes.
  void SetItemKind(bool Opticals);
  void SetRoot(PScene *Root);
  std::string GetItemName() const;

  QComboBox *ComboBox_Name;
  QCheckBox *CheckBox_Filter;
  QPushButton *Button_OK;

private:
  void Fill();
  void TextChange();
  PScene *FRoot = nullptr;
  bool FOpticals = false;
};

} // namespace RVL
