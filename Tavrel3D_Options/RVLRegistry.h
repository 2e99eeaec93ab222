#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

// The kinds of stored values, numbered as the platform registry numbers them.
enum TRVLRegistryValueType : std::uint32_t {
  rvtString = 1,       // the characters and a terminating zero
  rvtExpandString = 2, // read as stored
  rvtBinary = 3,
  rvtDWord = 4 // 32 bits, little-endian
};

struct TRVLRegistryValue {
  TRVLRegistryValueType Type = rvtBinary;
  std::vector<std::uint8_t> Data;
};

// How every store of settings compares and joins key paths: names fold ASCII letters to lower
// case, paths lose leading, trailing and doubled backslashes.
std::string RegistryFold(const std::string &text);
std::string RegistryNormalise(const std::string &path);
// A stored float: eight bytes, least significant first. False for data of another length.
bool DecodeRegistryFloat(const std::vector<std::uint8_t> &data, double &number);

// The user's settings store, the stand-in for the current user's registry hive: one file,
// $XDG_CONFIG_HOME/Tavrel3D/registry ($HOME/.config when unset), shared by the program and the
// GUI extension. Every change reads the file, changes it and writes it back under an exclusive
// lock, through a temporary file renamed over the old one, so that two processes writing lose
// nothing and a crash leaves the old file whole. Key paths are taken from the root, with or
// without a leading backslash; names compare without regard to case.
// Each process keeps the parsed file and parses it again only when the file on disk is another
// one (device, inode, size or times differ), that is when some writer replaced it.
class TRVLSettingsStore {
public:
  // Groups many changes into one write. While a batch is open in this process the store holds
  // the exclusive lock, changes only its parsed copy (reads see the pending changes) and writes
  // the file once, when the outermost batch ends. Batches nest.
  class TWriteBatch {
  public:
    TWriteBatch();
    // Ends the batch when End was not called; a failure is then reported on standard error.
    ~TWriteBatch();
    TWriteBatch(const TWriteBatch &) = delete;
    TWriteBatch &operator=(const TWriteBatch &) = delete;
    // Ends the batch. False when its changes are not stored: the lock could not be taken or,
    // for the outermost batch, writing the file failed. An inner batch reports what is known
    // when it ends; the outermost one has the last word. Later calls repeat the answer.
    bool End();
    // Why the batch's changes are not stored (the file and the system's reason); empty when
    // they are or the batch is still open.
    const std::string &Error() const { return FError; }

  private:
    std::string FError;
    bool FOpen = true;
    bool FResult = true;
  };

  static std::string FilePath();
  // How many times this process has replaced the file: one per change outside a batch, at most
  // one per outermost batch.
  static unsigned long FileWrites();
  // The names of the key's values, in the store's order.
  static std::vector<std::string> ValueNames(const std::string &key);
  // A file holding lines that cannot be read is copied whole, once, to this name beside it
  // before anything can replace it; the readable lines are used.
  static std::string UnreadableCopyPath();
  // True once this process has set a file aside that way (and the copy was made).
  static bool UnreadableFileKept();
  // Why the file under FilePath could not be read the last time it was asked for ("it is not a
  // regular file", "it is too large", the system's words); empty when it was read or is missing.
  // The file is opened without waiting, so a named pipe or a device there never holds a start;
  // while it cannot be read the store reads as empty and leaves it as it is: every change fails
  // with this reason instead of replacing what could not be read.
  static std::string UnusableFileReason();

  static bool KeyExists(const std::string &key);
  static bool HasSubKeys(const std::string &key);
  // Creates the key and every missing key on the way; false when the file cannot be written.
  static bool CreateKey(const std::string &key);
  // Removes the key with its values and sub-keys; true when it is gone (or was never there).
  static bool DeleteKey(const std::string &key);
  static bool ValueExists(const std::string &key, const std::string &name);
  static bool ReadValue(const std::string &key, const std::string &name, TRVLRegistryValue &value);
  // Creates the key when missing and replaces a value of that name of any type.
  static bool WriteValue(const std::string &key, const std::string &name,
                         const TRVLRegistryValue &value);

  // A string value (either string kind, up to its first zero), or the default.
  static std::string ReadString(const std::string &key, const std::string &name,
                                const std::string &defaultValue);
  static bool WriteString(const std::string &key, const std::string &name,
                          const std::string &value);
};

// The program's registry store, opened on the user's "Software\Tavrel3D\v1.0". Values that
// cannot be used (of another kind than asked for, or refused by the set that reads them) are
// remembered by path.
class TRVLRegistry : public TRVLCustomRegistry {
public:
  enum TBatched { Batched };

  // Each change is written at once.
  TRVLRegistry();
  // The store object is one write batch: whatever it changes reaches the file in one
  // replacement when it is committed or destroyed, and reads see the pending changes. It holds
  // the store's lock meanwhile: the walks of the options tree use it, for one walk at a time.
  explicit TRVLRegistry(TBatched);
  ~TRVLRegistry() override;

  // Ends the batch: true when the changes are stored (or there were none); otherwise Error
  // names the file and the reason. Later changes through this object are written one by one.
  bool Commit();
  const std::string &Error() const { return FError; }
  // "<key path>\<value name>" of each value read as its default because it could not be used,
  // once each, in the order found.
  const std::vector<std::string> &RejectedValues() const { return FRejected; }
  void RejectValue(const std::string &name) const override;

  std::string CurrentPath() const override;
  bool IsKeyOpen() const override;
  bool HasSubKeys() const override;
  bool KeyExists(const std::string &key) const override;
  bool ValueExists(const std::string &name) const override;
  bool OpenKey(const std::string &key) const override;
  void CloseKey() const override;
  bool WriteBool(const std::string &name, bool value) const override;
  bool WriteInt(const std::string &name, int value) const override;
  bool WriteFloat(const std::string &name, double value) const override;
  bool WriteString(const std::string &name, const std::string &value) const override;
  bool ReadBool(const std::string &name, bool defaultValue) const override;
  int ReadInt(const std::string &name, int defaultValue) const override;
  double ReadFloat(const std::string &name, double defaultValue) const override;
  std::string ReadString(const std::string &name, std::string defaultValue) const override;

private:
  std::string FullPath(const std::string &key) const;
  bool ReadDWord(const std::string &name, std::uint32_t &value) const;
  // The stored value, if any; a value of another kind than the wanted ones is rejected.
  bool ReadTyped(const std::string &name, TRVLRegistryValueType kind1, TRVLRegistryValueType kind2,
                 TRVLRegistryValue &value) const;

  std::unique_ptr<TRVLSettingsStore::TWriteBatch> FBatch;
  std::string FError;
  mutable std::vector<std::string> FRejected;
  mutable std::string FCurrentPath;
  mutable bool FKeyOpen = false;
};

} // namespace RVL
