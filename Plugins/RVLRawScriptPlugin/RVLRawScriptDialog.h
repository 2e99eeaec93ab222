#pragma once

#include "Plugins/RVLRawScriptPlugin/RVLRawScript.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QsciScintilla;

namespace RVL {

class TSynPovSyn;

// The "Raw Script" popup of a raw-script property: the lines in a POV-Ray editor and where the
// export puts them.
class TRVLRawScriptDialog : public TRVLCustomObjectPropertyPopupDialog {
  Q_OBJECT

public:
  explicit TRVLRawScriptDialog(QObject *Owner = nullptr);
  ~TRVLRawScriptDialog() override;
  TRVLCustomPopupDialogForm *CreateDialogForm() override;
};

class TRVLRawScriptDialogForm : public TRVLCustomObjectPropertyPopupDialogForm {
  Q_OBJECT

public:
  // Restore swaps the saved lines and position with the property's, for undo and redo alike.
  class TRVLCommand : public TRVLCustomObjectPropertyPopupDialogForm::TRVLCommand {
  public:
    // Saves the property's lines and position; fails "RawScript != NULL".
    explicit TRVLCommand(PRawScript *ARawScript);
    ~TRVLCommand() override;
    void Restore() override;

    std::vector<std::string> Strings;
    PRawScript *RawScript;
    std::uint8_t ExportPosition;
  };

  // The longest line the scene file can store.
  static constexpr std::size_t MaxLineLength = PFiler::MaxStringLength;

  explicit TRVLRawScriptDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog);
  ~TRVLRawScriptDialogForm() override;

  // Fails "FRawScript == NULL" on a second call.
  void Edit(PPersistent *Target) override;
  // Fails "FRawScript != NULL" without a property.
  void Reload();
  // OK, Cancel, Escape and the close box all pass here. OK refuses a line the scene file cannot
  // store, naming it, and leaves the form open; else it pushes the property as it still is and
  // writes the editor's lines and position into it.
  void done(int Result) override;
  void BitBtn2Click();

  // The editor's lines as the property stores them: in the property's own encoding (UTF-8, or
  // Latin-1 for a script that came in Latin-1 and still fits it), trailing blanks trimmed.
  std::vector<std::string> EditorLines() const;
  // The radio group's index of an export position, and back.
  static int PositionIndex(std::uint8_t Position);
  static std::uint8_t IndexPosition(int Index);

  PRawScript *RawScript() const { return FRawScript; }

  QsciScintilla *SynEdit1;
  QGroupBox *RadioGroup1;
  QButtonGroup *RadioGroup1Buttons;
  QPushButton *BitBtn1;
  QPushButton *BitBtn3;
  QPushButton *BitBtn2;
  TSynPovSyn *SynPovSyn;

protected:
  void showEvent(QShowEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  PRawScript *FRawScript = nullptr;
  // The script came in as Latin-1 (some line was not UTF-8): it goes back the same way.
  bool FLatin1 = false;
};

} // namespace RVL
