#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"

#include <QColor>

#include <functional>

class QCheckBox;
class QLabel;
class QObject;
class QWidget;

namespace RVL {

class PFloatParameter;
class TRVLEdit;
class TRVLSpinEdit;

// How the parameter forms of the shape dialogs build and fill their controls. Every control gets
// its name as objectName and the geometry that the form gives; labels are 13 pixels high,
// number fields 83 x 21, spin edits 83 x 25 with a 65-pixel box, check boxes 17 high.

TAVREL3D_CONTROLS_API TRVLParameterLabel *NewShapeFormParameterLabel(QWidget *Form,
                                                                     const char *Name,
                                                                     const char *Caption, int Left,
                                                                     int Top, int Width);
TAVREL3D_CONTROLS_API QLabel *NewShapeFormLabel(QWidget *Form, const char *Name,
                                                const char *Caption, int Left, int Top, int Width);
// A number field limited to Min .. Max, shown in Format, its text in TextColor when valid.
TAVREL3D_CONTROLS_API TRVLEdit *NewShapeFormEdit(QWidget *Form, const char *Name, int Left, int Top,
                                                 double Min, double Max, const char *Format,
                                                 const QColor &TextColor = QColor());
// A spin edit limited to Min .. Max, showing Decimals (EditDecimals while typing), its spin navy
// when off and blue when on.
TAVREL3D_CONTROLS_API TRVLSpinEdit *NewShapeFormSpinEdit(QWidget *Form, const char *Name, int Left,
                                                         int Top, double Min, double Max,
                                                         int Decimals, int EditDecimals);
TAVREL3D_CONTROLS_API QCheckBox *NewShapeFormCheckBox(QWidget *Form, const char *Name,
                                                      const char *Caption, int Left, int Top,
                                                      int Width);

// Raises Handler(Sender, Button, X, Y) when a mouse button is released over the label, X and Y
// in the label's client coordinates.
TAVREL3D_CONTROLS_API void OnShapeFormLabelMouseUp(
    QLabel *Label,
    std::function<void(QObject *Sender, Qt::MouseButton Button, int X, int Y)> Handler);

// A field and its label show a parameter at a frame: its value and whether it has a key there.
TAVREL3D_CONTROLS_API void ShowShapeFormParameter(TRVLEdit *Field, TRVLParameterLabel *Label,
                                                  PFloatParameter &Parameter, int Frame);
TAVREL3D_CONTROLS_API void ShowShapeFormParameter(TRVLSpinEdit *Field, TRVLParameterLabel *Label,
                                                  PFloatParameter &Parameter, int Frame);

} // namespace RVL
