/*
 * Keeps a registry tree in one flat map from folded key path to that key's values, so the
 * hierarchy exists just in the path strings. OpenKey creates and selects a key, and the value
 * methods then work on that key until CloseKey. The typed reads and writes convert to raw bytes
 * with a type tag and go through Find and Write. The methods are const, yet they change the
 * mutable map, current path and open flag.
 */
#include "Tavrel3D_Options/RVLMemoryRegistry.h"

#include <cstring>

namespace RVL {

// A leading backslash makes the key absolute. Otherwise it is taken below the open key, or from
// the root when none is open.
std::string TRVLMemoryRegistry::FullPath(const std::string &key) const {
  if (!key.empty() && key[0] == '\\')
    return RegistryNormalise(key);
  if (FKeyOpen)
    return RegistryNormalise(FCurrentPath + "\\" + key);
  return RegistryNormalise(key);
}

std::string TRVLMemoryRegistry::CurrentPath() const {
  return FKeyOpen ? FCurrentPath : std::string();
}

bool TRVLMemoryRegistry::HasSubKeys() const {
  if (!FKeyOpen)
    return false;
  // The closing backslash keeps a sibling such as "ab" from counting as a subkey of "a". As the
  // map is sorted, the first path not below the prefix is a subkey if there is one.
  const std::string prefix = RegistryFold(FCurrentPath) + "\\";
  const auto next = FKeys.lower_bound(prefix);
  return next != FKeys.end() && next->first.compare(0, prefix.size(), prefix) == 0;
}

bool TRVLMemoryRegistry::KeyExists(const std::string &key) const {
  return FKeys.count(RegistryFold(FullPath(key))) != 0;
}

bool TRVLMemoryRegistry::ValueExists(const std::string &name) const {
  if (!FKeyOpen)
    return false;
  const auto key = FKeys.find(RegistryFold(FCurrentPath));
  return key != FKeys.end() && key->second.Values.count(RegistryFold(name)) != 0;
}

// Fails on an empty path, leaving the key that was open before still open.
bool TRVLMemoryRegistry::OpenKey(const std::string &key) const {
  const std::string path = FullPath(key);
  if (path.empty())
    return false;
  // Creates the ancestors too: "A\B\C" adds "A", "A\B" and "A\B\C". At the last step at is npos
  // and substr returns the whole path.
  for (std::size_t at = path.find('\\');; at = path.find('\\', at + 1)) {
    FKeys[RegistryFold(path.substr(0, at))];
    if (at == std::string::npos)
      break;
  }
  FCurrentPath = path;
  FKeyOpen = true;
  return true;
}

void TRVLMemoryRegistry::CloseKey() const {
  FKeyOpen = false;
  FCurrentPath.clear();
}

bool TRVLMemoryRegistry::Write(const std::string &name, TRVLRegistryValue value) const {
  if (!FKeyOpen)
    return false;
  FKeys[RegistryFold(FCurrentPath)].Values[RegistryFold(name)] = std::move(value);
  return true;
}

// A value stored under another type counts as absent, so the readers return their default. The
// pointer leads into the map and is meant for immediate use.
const TRVLRegistryValue *TRVLMemoryRegistry::Find(const std::string &name,
                                                  TRVLRegistryValueType kind) const {
  if (!FKeyOpen)
    return nullptr;
  const auto key = FKeys.find(RegistryFold(FCurrentPath));
  if (key == FKeys.end())
    return nullptr;
  const auto value = key->second.Values.find(RegistryFold(name));
  if (value == key->second.Values.end() || value->second.Type != kind)
    return nullptr;
  return &value->second;
}

// Stored as an integer of 0 or 1, so ReadInt can read it too.
bool TRVLMemoryRegistry::WriteBool(const std::string &name, bool value) const {
  return WriteInt(name, value ? 1 : 0);
}

bool TRVLMemoryRegistry::WriteInt(const std::string &name, int number) const {
  TRVLRegistryValue value;
  value.Type = rvtDWord;
  value.Data.resize(sizeof(number));
  std::memcpy(value.Data.data(), &number, sizeof(number));
  return Write(name, std::move(value));
}

bool TRVLMemoryRegistry::WriteFloat(const std::string &name, double number) const {
  TRVLRegistryValue value;
  value.Type = rvtBinary;
  value.Data.resize(sizeof(number));
  std::memcpy(value.Data.data(), &number, sizeof(number));
  return Write(name, std::move(value));
}

bool TRVLMemoryRegistry::WriteString(const std::string &name, const std::string &text) const {
  TRVLRegistryValue value;
  value.Type = rvtString;
  value.Data.assign(text.begin(), text.end());
  return Write(name, std::move(value));
}

bool TRVLMemoryRegistry::ReadBool(const std::string &name, bool defaultValue) const {
  return ReadInt(name, defaultValue ? 1 : 0) != 0;
}

int TRVLMemoryRegistry::ReadInt(const std::string &name, int defaultValue) const {
  const TRVLRegistryValue *value = Find(name, rvtDWord);
  // The size check guards the memcpy below, which copies exactly sizeof(int) bytes.
  if (value == nullptr || value->Data.size() != sizeof(int))
    return defaultValue;
  int number;
  std::memcpy(&number, value->Data.data(), sizeof(number));
  return number;
}

double TRVLMemoryRegistry::ReadFloat(const std::string &name, double defaultValue) const {
  const TRVLRegistryValue *value = Find(name, rvtBinary);
  if (value == nullptr || value->Data.size() != sizeof(double))
    return defaultValue;
  double number;
  std::memcpy(&number, value->Data.data(), sizeof(number));
  return number;
}

std::string TRVLMemoryRegistry::ReadString(const std::string &name,
                                           std::string defaultValue) const {
  const TRVLRegistryValue *value = Find(name, rvtString);
  return value == nullptr ? defaultValue : std::string(value->Data.begin(), value->Data.end());
}

} // namespace RVL
