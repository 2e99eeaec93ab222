#pragma once

#include <string>

namespace RVL {

// The hierarchical store that option sets read and write their values through. Key paths use
// backslashes; a path that begins with one is taken from the root, any other below the open key
// (or below the root when none is open). Value and key names compare without regard to case.
class TRVLCustomRegistry {
public:
  TRVLCustomRegistry() = default;
  TRVLCustomRegistry(const TRVLCustomRegistry &) = delete;
  TRVLCustomRegistry &operator=(const TRVLCustomRegistry &) = delete;
  virtual ~TRVLCustomRegistry();

  virtual std::string CurrentPath() const = 0;
  virtual bool IsKeyOpen() const = 0;
  virtual bool HasSubKeys() const = 0;
  virtual bool KeyExists(const std::string &key) const = 0;
  virtual bool ValueExists(const std::string &name) const = 0;
  virtual bool OpenKey(const std::string &key) const = 0;
  virtual void CloseKey() const = 0;
  virtual bool WriteBool(const std::string &name, bool value) const = 0;
  virtual bool WriteInt(const std::string &name, int value) const = 0;
  virtual bool WriteFloat(const std::string &name, double value) const = 0;
  virtual bool WriteString(const std::string &name, const std::string &value) const = 0;
  virtual bool ReadBool(const std::string &name, bool defaultValue) const = 0;
  virtual int ReadInt(const std::string &name, int defaultValue) const = 0;
  virtual double ReadFloat(const std::string &name, double defaultValue) const = 0;
  virtual std::string ReadString(const std::string &name, std::string defaultValue) const = 0;
  // Called by a set that finds a stored value it cannot take (a number out of the range its
  // setter accepts, a text naming no colour): the set keeps the default instead, and a store
  // that can tell the user which values those were remembers the name. The base ignores it.
  virtual void RejectValue(const std::string &name) const;
};

} // namespace RVL
