/*
 * Presents sections and names over the shared settings store: each call joins the section to FKey
 * and goes on to the static functions of TRVLSettingsStore. The object holds nothing but that key,
 * so no value is cached here and every read asks the store again. Integers and floats are checked
 * for kind and length here before they are decoded.
 */
#include "Tavrel3D_Options/RVLRegistryIniFile.h"

#include "Tavrel3D_Options/RVLRegistry.h"

#include <cstring>

namespace RVL {

TRVLRegistryIniFile::TRVLRegistryIniFile(std::string key) : FKey(std::move(key)) {}

// An empty section leaves a trailing backslash, which the store's path rules drop, so it names
// FKey itself.
std::string TRVLRegistryIniFile::Path(const std::string &section) const {
  return FKey + "\\" + section;
}

bool TRVLRegistryIniFile::SectionExists(const std::string &section) const {
  return TRVLSettingsStore::KeyExists(Path(section));
}

bool TRVLRegistryIniFile::ValueExists(const std::string &section, const std::string &name) const {
  return TRVLSettingsStore::ValueExists(Path(section), name);
}

int TRVLRegistryIniFile::ReadInteger(const std::string &section, const std::string &name,
                                     int defaultValue) const {
  TRVLRegistryValue value;
  if (!TRVLSettingsStore::ReadValue(Path(section), name, value) || value.Type != rvtDWord ||
      value.Data.size() != 4)
    return defaultValue;
  // Least significant byte first, whatever the byte order of the machine: 2C 01 00 00 gives 44 +
  // 256 = 300, and FF FF FF FF gives -1.
  std::uint32_t number = 0;
  for (int i = 0; i < 4; ++i)
    number |= static_cast<std::uint32_t>(value.Data[static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<int>(number);
}

bool TRVLRegistryIniFile::ReadBool(const std::string &section, const std::string &name,
                                   bool defaultValue) const {
  // The default goes through as 1 or 0, so a missing value or one of another kind comes back as
  // the caller's default.
  return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

double TRVLRegistryIniFile::ReadFloat(const std::string &section, const std::string &name,
                                      double defaultValue) const {
  TRVLRegistryValue value;
  double number;
  // The order matters: number has no value until DecodeRegistryFloat succeeds, and a failure of
  // any test returns before it is read.
  if (!TRVLSettingsStore::ReadValue(Path(section), name, value) || value.Type != rvtBinary ||
      !DecodeRegistryFloat(value.Data, number))
    return defaultValue;
  return number;
}

std::string TRVLRegistryIniFile::ReadString(const std::string &section, const std::string &name,
                                            const std::string &defaultValue) const {
  return TRVLSettingsStore::ReadString(Path(section), name, defaultValue);
}

std::vector<std::string> TRVLRegistryIniFile::ReadSection(const std::string &section) const {
  return TRVLSettingsStore::ValueNames(Path(section));
}

bool TRVLRegistryIniFile::ReadBinary(const std::string &section, const std::string &name,
                                     std::string &bytes) const {
  TRVLRegistryValue value;
  if (!TRVLSettingsStore::ReadValue(Path(section), name, value))
    return false;
  // The kind is not looked at, so a string value brings its stored terminating zero along. On
  // failure bytes keeps its former content.
  bytes.assign(value.Data.begin(), value.Data.end());
  return true;
}

bool TRVLRegistryIniFile::WriteInteger(const std::string &section, const std::string &name,
                                       int value) const {
  TRVLRegistryValue data;
  data.Type = rvtDWord;
  // Shifting the unsigned form keeps the bit pattern of negative numbers: -2 is stored as FE FF FF
  // FF, which ReadInteger turns back into -2.
  const auto number = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    data.Data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
  return TRVLSettingsStore::WriteValue(Path(section), name, data);
}

bool TRVLRegistryIniFile::WriteString(const std::string &section, const std::string &name,
                                      const std::string &value) const {
  return TRVLSettingsStore::WriteString(Path(section), name, value);
}

bool TRVLRegistryIniFile::EraseSection(const std::string &section) const {
  return TRVLSettingsStore::DeleteKey(Path(section));
}

} // namespace RVL
