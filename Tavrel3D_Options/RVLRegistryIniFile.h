#pragma once

#include <string>
#include <vector>

namespace RVL {

// The settings store seen as an INI file: a section is a sub-key of one key (by default the
// program's "Software\Tavrel3D\v1.0"), an identifier a value in it. It only reads: a missing
// section or value, or one of another kind than asked for, gives the default. The writers change
// the store at once (inside a write batch, when the batch ends).
class TRVLRegistryIniFile {
public:
  explicit TRVLRegistryIniFile(std::string key = "Software\\Tavrel3D\\v1.0");

  bool SectionExists(const std::string &section) const;
  bool ValueExists(const std::string &section, const std::string &name) const;
  int ReadInteger(const std::string &section, const std::string &name, int defaultValue) const;
  // An integer, true when not zero.
  bool ReadBool(const std::string &section, const std::string &name, bool defaultValue) const;
  double ReadFloat(const std::string &section, const std::string &name, double defaultValue) const;
  std::string ReadString(const std::string &section, const std::string &name,
                         const std::string &defaultValue) const;
  // The names of the section's values in the store's order; empty for a missing section.
  std::vector<std::string> ReadSection(const std::string &section) const;
  // The bytes of a value of any kind; false when it does not exist.
  bool ReadBinary(const std::string &section, const std::string &name, std::string &bytes) const;

  bool WriteInteger(const std::string &section, const std::string &name, int value) const;
  bool WriteString(const std::string &section, const std::string &name,
                   const std::string &value) const;
  // Removes the section with all its values.
  bool EraseSection(const std::string &section) const;

private:
  std::string Path(const std::string &section) const;

  std::string FKey;
};

} // namespace RVL
