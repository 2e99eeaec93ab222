#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace RVL {

// A refusal of the history: a push or a clear while an undo or a redo runs. The text is the
// refusal's message alone.
class EUndoRedoManagerError : public std::runtime_error {
public:
  explicit EUndoRedoManagerError(const std::string &Message) : std::runtime_error(Message) {}
};

// The one editing history of the modeler. Done commands wait in the undo buffer and undone ones
// in the redo buffer, the most recent at the front of each; neither holds more than BufferLimit()
// commands, and a command that drops out is deleted at once. Undo and redo both call a command's
// Restore. The modified counter tells how many steps the scene is away from its saved state; a
// value beyond the limit means that state can no longer be reached.
class TRVLUndoRedoManager : public TRVLCustomUndoRedoManager {
public:
  // Several commands undone and redone as one step: undo restores the children from the last
  // to the first, redo from the first to the last.
  class TRVLGroupCommand : public TRVLCommand {
  public:
    explicit TRVLGroupCommand(const std::string &Description);
    // Deletes the children from the first to the last.
    ~TRVLGroupCommand() override;
    void Restore() override;

    // True while the children are in their done state.
    bool Done = true;
    std::deque<TRVLCommand *> Commands;
  };

  using TNotifyEvent = std::function<void(TRVLUndoRedoManager *Sender)>;

  // Empty buffers, limit 32, counter 0, nothing locked, no group.
  TRVLUndoRedoManager();
  // Fires no event: finishes an open group and deletes the whole history.
  ~TRVLUndoRedoManager() override;

  // Takes over a done command and empties the redo buffer; inside a group the command joins the
  // group. Fails the check "ACommand != NULL"; while locked throws "Cannot push commands on a
  // locked buffer" and the command stays the caller's.
  void PushCommand(TRVLCommand *ACommand) override;
  bool GetLocked() const override { return FLocked; }

  // Undo (redo) up to n commands. A Restore that throws ends the call: its command stays at the
  // front of its buffer, the buffers are still trimmed and the events still told, and then the
  // exception goes on.
  void Undo(unsigned n);
  void Redo(unsigned n);
  // Deletes the whole history; throws "Cannot clear a locked buffer" while locked. A modified
  // scene stays modified until ResetModified.
  void Clear();

  // Grouping does not nest: a second start is ignored, the first finish closes the group.
  void StartGrouping(const std::string &Description);
  void FinishGrouping();
  // Undoes the open group's commands, the last first, and deletes the group, so that the history
  // reads as if the grouped edits had never been made; nothing when no group is open.
  void CancelGrouping();
  bool Grouping() const { return FGroupCommand != nullptr; }

  bool GetCanUndo() const { return !FUndoBuffer.empty(); }
  bool GetCanRedo() const { return !FRedoBuffer.empty(); }
  bool GetModified() const { return FModifiedCount != 0; }
  void ResetModified();
  void IncCount();
  void DecCount();
  std::int32_t ModifiedCount() const { return FModifiedCount; }

  unsigned BufferLimit() const { return FBufferLimit; }
  // At least 8; trims both buffers at once, without events.
  void SetBufferLimit(unsigned Value);

  // 0: "Undo " + the next undo's description, or "Nothing to Undo"; 1: the same for redo; any
  // other index "Nothing to Redo".
  std::string GetDescription(int Index) const;
  // Replace Str's lines by the descriptions of the buffer, the next command first. A null list
  // fails the check "Str != NULL".
  void LoadUndoList(std::vector<std::string> *Str) const;
  void LoadRedoList(std::vector<std::string> *Str) const;
  // Restores a command once without touching the buffers ("MyCommand != NULL").
  void UndoRedoGroupCommand(TRVLCommand *MyCommand);

  // The commands each buffer holds now.
  int UndoCount() const { return static_cast<int>(FUndoBuffer.size()); }
  int RedoCount() const { return static_cast<int>(FRedoBuffer.size()); }

  // Told after every push, undo, redo and clear; when a buffer becomes empty or stops being
  // empty; and when the scene becomes modified or comes back to its saved state.
  TNotifyEvent OnChange;
  TNotifyEvent OnModifiedChange;
  TNotifyEvent OnCanUndoChange;
  TNotifyEvent OnCanRedoChange;

private:
  using TBuffer = std::deque<TRVLCommand *>;

  // Deletes commands from the back until the buffer holds no more than Limit.
  static void Trim(TBuffer &Buffer, unsigned Limit);
  static void DeleteAll(TBuffer &Buffer);
  // Whether the counter lies outside [-limit, +limit], compared signed.
  bool OutOfReach(unsigned Limit) const;
  void Notification();
  // One step of Undo or Redo over the two buffers.
  void Move(TBuffer &From, TBuffer &To, unsigned n, bool Forward);

  bool FLocked = false;
  bool FLastCanUndo = false;
  bool FLastCanRedo = false;
  std::int32_t FModifiedCount = 0;
  TRVLGroupCommand *FGroupCommand = nullptr;
  unsigned FBufferLimit = 0;
  TBuffer FUndoBuffer;
  TBuffer FRedoBuffer;
};

// Opens a group of commands and closes it whatever happens inside: Finish() makes the group one
// command; leaving the scope without it (an edit inside threw) cancels the group, undoing at once
// the part already made, so that the scene is as it was and no later command joins the group.
class TRVLUndoGroupGuard {
public:
  TRVLUndoGroupGuard(TRVLUndoRedoManager &Manager, const std::string &Description)
      : FManager(Manager) {
    FManager.StartGrouping(Description);
  }
  TRVLUndoGroupGuard(const TRVLUndoGroupGuard &) = delete;
  TRVLUndoGroupGuard &operator=(const TRVLUndoGroupGuard &) = delete;
  ~TRVLUndoGroupGuard() {
    if (FDone)
      return;
    try {
      FManager.CancelGrouping();
    } catch (...) {
      // Unwinding already: the first failure is the one reported.
    }
  }
  void Finish() {
    FDone = true;
    FManager.FinishGrouping();
  }

private:
  TRVLUndoRedoManager &FManager;
  bool FDone = false;
};

} // namespace RVL
