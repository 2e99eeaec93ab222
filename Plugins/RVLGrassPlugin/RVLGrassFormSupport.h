#pragma once

#include "Plugins/RVLGrassPlugin/RVLGrassPatch.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QColor>

#include <cstdint>

class QObject;
class QWidget;

namespace RVL {

class TRVLParameterLabel;

// What the two grass forms share: their fields in the column at left 120, and the steps of a
// float field and of its label's parameter menu.

// The parameter of a patch that a form's float command kind names.
using TGrassParameterOf = PFloatParameter &(*)(PGrassPatch &Patch, std::uint8_t Kind);

// A float field of a grass form: its command kind, the field and its label.
struct TRVLGrassFloatRow {
  std::uint8_t Kind;
  TRVLEdit *Edit;
  TRVLParameterLabel *Label;
};

// A field 104 x 21 at left 120, its text drawn in Color.
TRVLEdit *NewGrassFormEdit(QWidget *Form, const char *Name, int Top, double Min, double Max,
                           const char *Format, const QColor &Color = Qt::black);
// A parameter label ending just before the fields' column.
TRVLParameterLabel *NewGrassFormLabel(QWidget *Form, const char *Name, const char *Caption,
                                      int Left, int Top);

// The row whose field or label Sender is; null for another sender.
const TRVLGrassFloatRow *GrassFloatRowOf(const TRVLGrassFloatRow *Rows, int Count,
                                         const QObject *Sender);

// The right button over a float label asks the host's menu for the label's parameter; a sender
// that is no float label fails 'false && "not here"'.
void RequestGrassParameterMenu(TRVLCustomObjectDialogForm &Form, PGrassPatch *Patch,
                               const TRVLGrassFloatRow *Rows, int Count, QObject *Sender,
                               Qt::MouseButton Button, int X, int Y, TGrassParameterOf ParameterOf);

// A float field's edit: a command of the form's kind for the field's parameter, the value written
// at the frame on edition through the form's SetParameterValue, then the field shows what the
// parameter kept and the patch's parent and observers are evaluated anew. A sender that is no
// float field fails "false"; nothing happens without a patch.
template <class Form>
void EditGrassFloatField(Form &F, PGrassPatch *Patch, const TRVLGrassFloatRow *Rows, int Count,
                         QObject *Sender, TGrassParameterOf ParameterOf) {
  if (Patch == nullptr)
    return;
  auto *Command = new typename Form::TRVLFloatParameterCommand(Patch);
  const int Frame = F.GetFrameOnEdition();
  const TRVLGrassFloatRow *Row = GrassFloatRowOf(Rows, Count, Sender);
  if (Row == nullptr || Sender != Row->Edit) {
    delete Command;
    FailCheck("false", __FILE__, __LINE__);
  }
  Command->Kind = Row->Kind;
  PFloatParameter &Parameter = ParameterOf(*Patch, Row->Kind);
  F.SetParameterValue(Parameter, Command, Row->Edit->Value());
  ShowShapeFormParameter(Row->Edit, Row->Label, Parameter, Frame);
  Patch->Interface().UnevaluateParentAndObservers();
}

} // namespace RVL
