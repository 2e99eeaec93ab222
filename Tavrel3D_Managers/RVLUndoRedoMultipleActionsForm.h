#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class QPainter;
class QPushButton;
class QRect;

namespace RVL {

// The small modal window behind "Undo Multiple" and "Redo Multiple": it lists the descriptions
// of the undo (or redo) buffer, the next action first, and lets the user choose how many of them
// to undo (or redo) at once. Choosing row i means the i + 1 most recent actions; every row from
// the top down to the chosen one is painted as chosen.
class TRVLUndoRedoMultipleActionsForm : public QDialog {
public:
  explicit TRVLUndoRedoMultipleActionsForm(QWidget *Owner = nullptr);
  ~TRVLUndoRedoMultipleActionsForm() override;

  // The number of actions chosen: the current row + 1 (0 before a row is chosen).
  int ActionCount() const { return FActionCount; }

  // Paints row Index of the list into Rect (the list's owner drawing).
  void ListBox_ActionDrawItem(QPainter &Painter, int Index, const QRect &Rect, bool Selected);
  // On the first activation only, the window is moved inside the work area of its screen.
  void FormActivate();
  // Hands the window's help context to OnHelpContext.
  void BitBtn3Click();

  // Told the help context when Help is pressed; there is no help file.
  std::function<void(int HelpContext)> OnHelpContext;

  QListWidget *ListBox_Action;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;

protected:
  bool event(QEvent *Event) override;

private:
  int FActionCount = 0;
  bool FFirstActivation = true;
};

} // namespace RVL
