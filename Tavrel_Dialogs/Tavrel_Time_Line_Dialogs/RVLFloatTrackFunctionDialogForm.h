#pragma once

#include "Tavrel3D_Controls/RVLExpressionEvaluator.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <QDialog>
#include <QMetaObject>

#include <cstdint>
#include <map>
#include <set>
#include <string>

class QColor;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QWidget;
class QsciScintilla;

namespace RVL {

class PKey;
class PObject;
class PTrack;
class TRVLEdit;
class TRVLFloatTrackDialog;
class TSynPovNumExpressionSyn;

// The window that fills a range of frames of an object's float track with keys computed from an
// expression of `frame_number`: the expression in a small code editor, the first and last frame,
// the number of keys and their interpolation kind. OK evaluates the expression at that many frames
// spread evenly over the range and replaces every key of the range by the new ones, as one
// undoable command; an evaluation error is listed under the editor and the window stays open. The
// expression and the settings are remembered in the settings store after a successful OK.
class TRVLFloatTrackFunctionDialogForm : public QDialog {
  Q_OBJECT

public:
  enum Interpolation_Kind : std::uint8_t { fiCatmullRom = 1, fiClamp = 2, fiLinear = 3 };

  // Replaces the keys of a range. While Applied the new keys are in the track and the command
  // owns the old ones; otherwise the other way round. Each Restore toggles and notifies.
  class TRVLCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    TRVLCommand();
    ~TRVLCommand() override;
    void Restore() override;

    TRVLFloatTrackDialog *Dialog = nullptr; // not owned
    PObject *Object = nullptr;              // not owned
    PTrack *Track = nullptr;                // not owned
    bool Applied = false;
    std::map<int, PKey *> OldKeys;
    std::map<int, PKey *> NewKeys;
  };

  // Fails "ADialog != NULL".
  explicit TRVLFloatTrackFunctionDialogForm(TRVLFloatTrackDialog *ADialog,
                                            QWidget *Parent = nullptr);
  ~TRVLFloatTrackFunctionDialogForm() override;

  // The verb's whole run: a new form on the dialog's settings key, bound to the track, shown
  // modally and freed.
  static void ExecuteOn(TRVLFloatTrackDialog *ADialog, PObject *AObject, PTrack *ATrack,
                        int FocusedKey, std::set<int> &SelectedKeys);

  // Reads the remembered settings; only the first call does anything.
  void SetApplicationRegistryTopKey(const std::string &Key);
  // Binds the form to an object's float track; FocusedKey must be -1 and SelectedKeys empty.
  void Execute(PObject *AObject, PTrack *ATrack, int FocusedKey, std::set<int> &SelectedKeys);

  // The clamping setters: afterwards 0 <= first < last <= frame count - 1 and
  // 2 <= key count <= last - first + 1, with the fields showing the values.
  void SetFrameCount(int Value);
  void SetFirstFrame(int Value);
  void SetLastFrame(int Value);
  void SetKeyCount(int Value);
  void SetInterpolationKind(int Value);

  int FrameCount() const { return FFrameCount; }
  int FirstFrame() const { return FFirstFrame; }
  int LastFrame() const { return FLastFrame; }
  int KeyCount() const { return FKeyCount; }
  Interpolation_Kind InterpolationKind() const { return FInterpolationKind; }
  int ErrorLine() const { return FErrorLine; }
  TRVLCommand *Command() const { return FCommand; }
  // The line marked by a double click on the error (counted from 1), or 0 when none is.
  int MarkedLine() const { return FMarkedLine; }

  void BitBtn1Click();
  void BitBtn3Click();
  void RVLEdit_FirstFrameChanged();
  void RVLEdit_LastFrameChanged();
  void RVLEdit_KeyCountChanged();
  void ComboBox_InterpolationChange();
  void MyEvaluatorError(int Line, const std::string &Description);
  void ListBox1DblClick();
  // The colours of a line of the editor: the marked line gets a yellow background.
  void SynEdit1SpecialLineColors(int Line, bool &Special, QColor &Background) const;
  void SynEdit1Change();
  void FormClose();

  // Cancel, Esc and the close box end the window with the modal result Cancel.
  void reject() override;
  void done(int Result) override;

  QWidget *Panel1;
  QLabel *Label1;
  TRVLEdit *RVLEdit_FirstFrame;
  QLabel *Label3;
  TRVLEdit *RVLEdit_LastFrame;
  QLabel *Label4;
  TRVLEdit *RVLEdit_KeyCount;
  QLabel *Label5;
  QComboBox *ComboBox_Interpolation;
  QFrame *Bevel1;
  QLabel *Label2;
  QWidget *Panel2;
  QSplitter *Splitter1;
  QsciScintilla *SynEdit1;
  QListWidget *ListBox1;
  QPushButton *BitBtn1;
  QPushButton *BitBtn2;
  QPushButton *BitBtn3;
  TSynPovNumExpressionSyn *SynPovNumExpressionSyn1;
  TRVLExpressionEvaluator MyEvaluator;

protected:
  void resizeEvent(QResizeEvent *Event) override;

private:
  // The line to mark, counted from 1: the error's, or the last line when the error lies beyond.
  int ErrorLineToMark() const;
  void PaintMarkedLine(int Line);

  TRVLCommand *FCommand = nullptr;
  Interpolation_Kind FInterpolationKind = fiCatmullRom;
  std::string FApplicationRegistryTopKey;
  int FErrorLine = -1;
  int FFrameCount = 101;
  int FLastFrame = 100;
  int FFirstFrame = 0;
  int FKeyCount = 20;
  int FMarkedLine = 0;
  QMetaObject::Connection FChangeConnection;
};

} // namespace RVL
