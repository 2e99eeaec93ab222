#pragma once

#include <functional>
#include <string>

namespace RVL {

// The undo/redo manager's interface as the managers and dialogs see it.
class TRVLCustomUndoRedoManager {
public:
  // An undoable edit: undo and redo both call Restore, which toggles it between done and undone
  // (so a fresh command is carried out by its first Restore).
  class TRVLCommand {
  public:
    explicit TRVLCommand(std::string description = std::string());
    TRVLCommand(const TRVLCommand &) = delete;
    TRVLCommand &operator=(const TRVLCommand &) = delete;
    virtual ~TRVLCommand();

    virtual void Restore() = 0;

    const std::string &Description() const { return FDescription; }
    void SetDescription(const std::string &description) { FDescription = description; }
    // Told when the command was carried out, undone or redone; receives the command.
    std::function<void(TRVLCommand *Sender)> OnCompletion;

  private:
    std::string FDescription;
  };

  TRVLCustomUndoRedoManager() = default;
  TRVLCustomUndoRedoManager(const TRVLCustomUndoRedoManager &) = delete;
  TRVLCustomUndoRedoManager &operator=(const TRVLCustomUndoRedoManager &) = delete;
  virtual ~TRVLCustomUndoRedoManager();

  // True while an undo or a redo runs: a change made then must not be recorded.
  virtual bool GetLocked() const = 0;
  // Takes ownership of an executed command.
  virtual void PushCommand(TRVLCommand *command) = 0;
};

} // namespace RVL
