#pragma once

#include <QWidget>

namespace RVL {

class PItem;
class TRVLCustomOpticalDialog;

// The material editor window. Only what the program's start-up needs exists so far: the window,
// created hidden at start-up, and its optical dialogs, one named component per dialog that the
// optical factories and the scene's collections name (each keeps its persistent state), which the
// factory registration looks up by name.
class TForm_MaterialEditor : public QWidget {
  Q_OBJECT

public:
  explicit TForm_MaterialEditor(QWidget *Owner = nullptr);
  ~TForm_MaterialEditor() override;

  // The optical dialog of that name, or null.
  TRVLCustomOpticalDialog *Dialog(const char *Name) const;
  // The names of the optical dialogs the window owns, in creation order.
  static const char *const *DialogNames(int &Count);

  // Clears the window's selection and rebuilds it for the current scene.
  void ResetForScene();
  // Removes the node of the item from the optical tree (no tree yet: nothing to do).
  void DeleteItemNode(PItem *Item);
  // Adds the node of AParent's child at Index; asserts "AParent != NULL" and "Index >= 0".
  void InsertItemNode(PItem *AParent, int Index, bool Focus);

  // How often the window was reset for a scene.
  int ResetCount() const { return FResetCount; }

private:
  int FResetCount = 0;
};

// The material editor of the running program, created by the start-up sequence.
extern TForm_MaterialEditor *Form_MaterialEditor;

} // namespace RVL
