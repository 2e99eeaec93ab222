#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomRegistry.h"
#include "Tavrel3D_Options/RVLRegistry.h"

#include <map>
#include <string>

namespace RVL {

// A registry held in memory, with the settings store's key and value semantics: the copy of the
// options tree that the options dialog restores on Cancel, and a store with nothing in it from
// which a tree reads its defaults.
class TRVLMemoryRegistry : public TRVLCustomRegistry {
public:
  TRVLMemoryRegistry() = default;

  std::string CurrentPath() const override;
  bool IsKeyOpen() const override { return FKeyOpen; }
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
  struct TMemoryKey {
    std::map<std::string, TRVLRegistryValue> Values; // by folded name
  };
  std::string FullPath(const std::string &key) const;
  const TRVLRegistryValue *Find(const std::string &name, TRVLRegistryValueType kind) const;
  bool Write(const std::string &name, TRVLRegistryValue value) const;

  mutable std::map<std::string, TMemoryKey> FKeys; // by folded path
  mutable std::string FCurrentPath;
  mutable bool FKeyOpen = false;
};

} // namespace RVL
