/*
 * Places the fields and labels of the grass forms on a shared column, and finds the row behind a
 * signal's sender so that a right click on a label can open the menu of that row's parameter.
 */
#include "Plugins/RVLGrassPlugin/RVLGrassFormSupport.h"

#include "Tavrel3D_Controls/RVLParameterLabel.h"

namespace RVL {

TRVLEdit *NewGrassFormEdit(QWidget *Form, const char *Name, int Top, double Min, double Max,
                           const char *Format, const QColor &Color) {
  TRVLEdit *Edit = NewShapeFormEdit(Form, Name, 120, Top, Min, Max, Format, Color);
  Edit->resize(104, 21);
  return Edit;
}

TRVLParameterLabel *NewGrassFormLabel(QWidget *Form, const char *Name, const char *Caption,
                                      int Left, int Top) {
  // The label ends at 116, 4 pixels short of the fields at 120: one at left 16 is 100 wide.
  return NewShapeFormParameterLabel(Form, Name, Caption, Left, Top, 116 - Left);
}

const TRVLGrassFloatRow *GrassFloatRowOf(const TRVLGrassFloatRow *Rows, int Count,
                                         const QObject *Sender) {
  for (int I = 0; I < Count; ++I)
    if (Sender == Rows[I].Edit || Sender == Rows[I].Label)
      return &Rows[I];
  return nullptr;
}

void RequestGrassParameterMenu(TRVLCustomObjectDialogForm &Form, PGrassPatch *Patch,
                               const TRVLGrassFloatRow *Rows, int Count, QObject *Sender,
                               Qt::MouseButton Button, int X, int Y,
                               TGrassParameterOf ParameterOf) {
  if (Button != Qt::RightButton)
    return;
  const TRVLGrassFloatRow *Row = GrassFloatRowOf(Rows, Count, Sender);
  // GrassFloatRowOf also accepts a row's edit, so the label has to be checked separately.
  if (Row == nullptr || Sender != Row->Label)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  if (Patch == nullptr)
    return;
  // The click arrives in label coordinates, while the popup is given a screen position.
  Form.RequestParameterPopupMenu(Patch, ParameterOf(*Patch, Row->Kind),
                                 Row->Label->mapToGlobal(QPoint(X, Y)));
}

} // namespace RVL
