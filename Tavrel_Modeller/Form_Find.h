#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace RVL {

class PScene;

// The scene items' names a Find window offers: with the filter, only the names of the chosen kind
// (0 objects, 1 optical attributes); without it, both; byte-wise sorted, each name once.
std::vector<std::string> FindItemNames(const PScene *Root, int ItemKind, bool Filter);
// Whether OK may close a Find window on Text: a valid identifier that the scene uses.
bool FindNameAccepted(PScene *Root, const std::string &Text);

// "Find": an editable list of the names of the scene's objects or optical attributes. OK is
// enabled only while the text is a valid identifier in use in the scene; the opener looks the
// name up. The filter choice is kept in the settings store.
class TForm_Find : public QDialog {
  Q_OBJECT

public:
  explicit TForm_Find(QWidget *Owner);
  // Stores the filter choice.
  ~TForm_Find() override;

  // 0: objects, 1: optical attributes.
  void SetItemKind(int Kind);
  void SetRoot(PScene *Root);
  std::string GetItemName() const;
  bool Filter() const { return FFilter; }

  void ComboBox_ItemNameChange();
  void CheckBox_FilterClick();
  void BitBtn3Click();

  // Told the help context when Help is pressed; there is no help file.
  std::function<void(int HelpContext)> OnHelpContext;

  QLabel *Label1;
  QComboBox *ComboBox_ItemName;
  QCheckBox *CheckBox_Filter;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

private:
  void FillItemNames();
  PScene *FRoot = nullptr;
  int FItemKind = 0;
  bool FFilter = false;
};

} // namespace RVL
