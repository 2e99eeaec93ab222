#pragma once

// The link's files: the folder that holds them, the count of the damage found in them, and one
// mapped file of a fixed size, which the link repairs when another process of the user cut,
// grew, moved or locked it out. Free of Qt.

#include "Tavrel3D_POVRay_Communicator/IPCRecords.h"

#include <cstdint>
#include <string>

namespace RVL {

// The folder of the named objects: $XDG_RUNTIME_DIR/Tavrel3D, or, when the variable is unset,
// <temporary folder>/Tavrel3D-<uid>. Created with mode 0700. Where the name in the temporary
// folder is taken (another user's folder, a link, a file), another private folder of the user,
// <temporary folder>/Tavrel3D-<uid>-XXXXXX, is made and recorded as the link "link-folder" in the
// user's settings folder, where every end of the link finds it. A folder that cannot be used is
// refused (EIPCAbort) in words that name it and its owner.
std::string IPCObjectFolder();

// Damage found in the link's files (a wrong size, records that cannot be true, a message
// repeated by a scribbled event word) is counted, process wide, once it was put right; the
// modeler tells the user when the count grows.
void IPCNoteDamage();
unsigned IPCDamageCount();

// One open file of the link's folder; closes it on destruction.
class THandledObject {
public:
  THandledObject() = default;
  THandledObject(const THandledObject &) = delete;
  THandledObject &operator=(const THandledObject &) = delete;
  virtual ~THandledObject();

  int Handle() const { return FHandle; }

protected:
  int FHandle = -1;
};

// A file mapping of a fixed size, shared by every process of the user. Every process that maps
// the file holds a shared file lock on it while it does, so a process that gets the exclusive
// lock knows that nobody else uses the file: it then creates it, or recreates it (zero-filled)
// when its size is wrong. A file of a wrong size that others still map is put back to its size
// (a mapping past the end of a file faults), which is counted as damage too.
class TSharedMem : public THandledObject {
public:
  TSharedMem(const std::string &name, std::uint32_t size);
  ~TSharedMem() override;

  const std::string &Name() const { return FName; }
  std::uint32_t Size() const { return FSize; }
  void *Buffer() const { return FView; }
  // True when this object created (and zero-filled) the file.
  bool Created() const { return FCreated; }
  // True when the file had a wrong size and was recreated or resized.
  bool Recreated() const { return FRecreated; }
  // True when no other process maps the file (it was created or recreated by this object).
  bool Alone() const { return FAlone; }
  // Puts a file that was cut or grown since back to its size; true when it had to, or when an
  // access faulted on the file cut short under the mapping (a bus error, which a handler of the
  // link puts right at once: it grows the file back, or puts zero pages over the mapping when it
  // cannot, and then the file is mapped there again here).
  // The file is also made the user's alone again (its mode), and, when its path no longer names
  // it (removed, or a folder or another file put there), the path's file is mapped in its place:
  // made anew with what the link holds now, or the one another process of the link made so.
  bool RestoreSize();

private:
  void Open();
  bool RestorePlace();

  std::string FName;
  // Where the file was opened: the link's folder as it was named then.
  std::string FPath;
  std::uint32_t FSize;
  void *FView = nullptr;
  bool FCreated = false;
  bool FRecreated = false;
  bool FAlone = false;
  // The entry of the mapping in the bus error handler's table (-1: none).
  int FMapping = -1;
};

} // namespace RVL
