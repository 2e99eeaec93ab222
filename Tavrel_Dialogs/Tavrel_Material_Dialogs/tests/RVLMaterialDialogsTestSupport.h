#pragma once

// A host playing the material editor's part for the material dialogs: it owns a real undo/redo
// manager, lends a colour dialog, records every change notice and sort request, and shows one
// controller's form at a time. A scripted prompt service answers the colour dialog.

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include "RVLMapListDialog.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace MaterialDialogsTest {

// Answers the colour dialog with Rgb (0xRRGGBB) or as cancelled, and counts the calls.
class TColorPrompts : public TRVLPromptService {
public:
  TColorPrompts() : FPrevious(SetPromptService(this)) {}
  ~TColorPrompts() override { SetPromptService(FPrevious); }
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteColorDialog(TRVLColorDialogRequest &Request) override {
    ++Calls;
    Offered = Request.Rgb;
    if (!Confirm)
      return false;
    Request.Rgb = Rgb;
    return true;
  }

  bool Confirm = true;
  unsigned Rgb = 0;
  unsigned Offered = 0;
  int Calls = 0;

private:
  TRVLPromptService *FPrevious;
};

// The program's undo/redo manager, remembering the last command pushed so that tests can read
// its stored fields while the buffer holds it.
class TRecordingUndoRedoManager : public TRVLUndoRedoManager {
public:
  void PushCommand(TRVLCommand *ACommand) override {
    LastPushed = ACommand;
    TRVLUndoRedoManager::PushCommand(ACommand);
  }
  template <class Command> Command *Last() const { return dynamic_cast<Command *>(LastPushed); }

  TRVLCommand *LastPushed = nullptr;
};

// The host double: binds controllers as the material editor's form resource does and records
// what they report.
class THost {
public:
  THost() : ColorDialog(new QColorDialog()) {}
  ~THost() {
    for (const QPointer<TRVLCustomOpticalDialog> &Dialog : FDialogs)
      if (!Dialog.isNull())
        Dialog->SetEditionTarget(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void Bind(TRVLCustomOpticalDialog &Dialog) {
    Dialog.UndoRedoManager = &Undo;
    Dialog.ColorDialog = ColorDialog.get();
    Dialog.OnChange = [this](TRVLCustomDialog *, POptical *Optical, ChangeTypes Types,
                             bool RedrawNeeded) {
      Notices.push_back(Optical->Interface().Caption() + (Types.Empty() ? "" : " types") +
                        (RedrawNeeded ? " redraw" : ""));
    };
    if (auto *MapList = dynamic_cast<TRVLMapListDialog *>(&Dialog))
      MapList->OnSortChildrenRequest = [this](POptical *Requester) {
        SortRequests.push_back(Requester->Interface().Caption());
      };
    Dialog.SetExpanded(true);
    FDialogs.push_back(&Dialog);
  }

  // The description of the next undo, or "" when there is none.
  std::string NextUndo() const {
    std::vector<std::string> List;
    Undo.LoadUndoList(&List);
    return List.empty() ? std::string() : List.front();
  }
  std::vector<std::string> TakeNotices() {
    std::vector<std::string> Taken;
    Taken.swap(Notices);
    return Taken;
  }

  TRecordingUndoRedoManager Undo;
  std::unique_ptr<QColorDialog> ColorDialog;
  std::vector<std::string> Notices;
  std::vector<std::string> SortRequests;

private:
  std::vector<QPointer<TRVLCustomOpticalDialog>> FDialogs;
};

// An optical made by its registered factory and owned by the test.
template <class T> std::unique_ptr<T> NewOptical(std::uint32_t Id, const std::string &Name) {
  return std::unique_ptr<T>(TestSupport::CreateOptical<T>(Id, Name));
}

// The text of the check that Action fails, or "" when it fails none.
template <class F> std::string FailedCheck(F &&Action) {
  try {
    Action();
  } catch (const std::exception &Error) {
    return Error.what();
  }
  return std::string();
}

} // namespace MaterialDialogsTest
} // namespace RVL
