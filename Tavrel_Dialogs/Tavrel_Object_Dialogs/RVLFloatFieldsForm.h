#pragma once

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <vector>

namespace RVL {

class PFloatParameter;

// A form of animatable numbers, each a field with its parameter label (the fog and the rainbow):
// one handler commits any field as one float command keyed at the frame on edition, shows back
// what the kernel kept and refreshes the label; a right click on a label asks for the
// parameter's menu. Fields are known by their command's code.
class TRVLFloatFieldsForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  explicit TRVLFloatFieldsForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLFloatFieldsForm() override;

  // The OnChanged of every field; fails "false" for a control that is none of them.
  void FloatFieldChanged(QObject *Sender);

  // The value a near-zero vector component is written as: when, with Typed in place, all three
  // components lie within 0.001 of zero, 0.001 with the sign of Typed (0.001 for zero), since
  // the renderer draws a ground fog with a zero up black and refuses such a rainbow; else Typed.
  static double NonZeroComponent(double Typed, double Other1, double Other2);

protected:
  // The edited object, null before Edit.
  virtual PObject *Target() const = 0;
  virtual PFloatParameter &Parameter(int Code) = 0;
  virtual TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *NewFloatCommand(int Code) = 0;
  // The codes of the other two components of a non-zero vector that Code belongs to.
  virtual bool NonZeroPartners(int Code, int &Other1, int &Other2) const;

  // Adds a field (a TRVLEdit or a TRVLSpinEdit) and its label under Code.
  void AddField(int Code, QWidget *Field, TRVLParameterLabel *Label);
  // Every field at the frame on edition, with its label's key state.
  void ShowFields();
  bool eventFilter(QObject *Watched, QEvent *Event) override;

  // Builders of the form's rows.
  TRVLParameterLabel *MakeParameterLabel(const char *Name, const char *Caption, int Left, int Top,
                                         int Width);
  TRVLEdit *MakeEdit(const char *Name, double Min, double Max, int Left, int Top, int Width);
  TRVLSpinEdit *MakeSpin(const char *Name, double Min, double Max, int Decimals, int Left, int Top);

private:
  struct TField {
    int Code;
    QWidget *Field;
    TRVLParameterLabel *Label;
  };
  const TField *FieldOf(QObject *Control) const;
  double FieldValue(const TField &Field) const;
  void ShowField(const TField &Field, int Frame);

  std::vector<TField> FFields;
};

} // namespace RVL
