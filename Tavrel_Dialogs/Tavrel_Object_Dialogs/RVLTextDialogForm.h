#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLText.h"

#include <cstdint>
#include <string>

class QFrame;
class QLabel;

namespace RVL {

class TRVLButtonEdit;
class TRVLEdit;
class TRVLParameterLabel;
class TRVLStringEdit;
class TRVLTextDialog;

// A text's font file, string, extrusion depth and offset, and whether its glyphs could be built.
class TRVLTextDialogForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  // Kind 0 the extrusion, 1 the offset's x, 2 its y. Undo and redo re-evaluate the text's parent
  // and redraw only while the text's glyphs are built.
  class TRVLFloatParameterCommand : public TRVLShapeFloatParameterCommand<PText> {
  public:
    explicit TRVLFloatParameterCommand(PText *AText);
    PFloatParameter &Parameter() override;
    void Restore() override;
    std::uint8_t Kind = 0;
  };

  // Kind 0 the font file name, 1 the string; Restore swaps Value with the text's.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    explicit TRVLCommand(PText *AText);
    void Restore() override;

    std::uint8_t Kind = 0;
    PText *Text;
    std::string Value;
  };

  explicit TRVLTextDialogForm(TRVLTextDialog *Dialog);
  ~TRVLTextDialogForm() override;

  void ReloadParameters() override;
  void Edit(PPersistent *Target) override;
  void Reload() override;

  void LoadText();
  void UpdateStatus();
  // The status label's text for a model status.
  static const char *StatusText(std::uint8_t Status);
  void RVLEdit_ExtrudeChanged(QObject *Sender);
  void RVLParameterLabel_ExtrudeMouseUp(QObject *Sender, Qt::MouseButton Button, int X, int Y);
  void RVLButtonEdit_FontChanged(QObject *Sender);
  void RVLButtonEdit_FontButtonClick(QObject *Sender);
  void RVLStringEdit_TextChanged(QObject *Sender);

  QLabel *Label2;
  TRVLButtonEdit *RVLButtonEdit_Font;
  QLabel *Label3;
  TRVLStringEdit *RVLStringEdit_Text;
  QLabel *Label1;
  QLabel *Label_StatusDescription;
  QFrame *Bevel1;
  TRVLParameterLabel *RVLParameterLabel_Extrude;
  TRVLEdit *RVLEdit_Extrude;
  TRVLParameterLabel *RVLParameterLabel_OffsetX;
  TRVLEdit *RVLEdit_OffsetX;
  TRVLParameterLabel *RVLParameterLabel_OffsetY;
  TRVLEdit *RVLEdit_OffsetY;

private:
  void LoadTextParameters(int Frame);
  // The parameter of a number field or its label, and the command kind; false for another
  // control.
  bool ParameterOfControl(QObject *Control, PFloatParameter *&Parameter, std::uint8_t &Kind);

  bool FUpdating = true;
  PText *FText = nullptr;
};

} // namespace RVL
