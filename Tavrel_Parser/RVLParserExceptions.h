#pragma once

#include <string>

namespace RVL {

// The importer's three exceptions, each only a message. They share no base, and none derives
// from std::exception, so that a handler of one never catches another and the import's last
// clause (any other exception) never catches them.

// A script error: the import ends with the message at the current line and file.
class PParserException {
public:
  explicit PParserException(const std::string &AMessage) : Message(AMessage) {}
  virtual ~PParserException() {}
  std::string Message;
};

// A numeric failure of a value or function: reported like a script error.
class PParserNumericException {
public:
  explicit PParserNumericException(const std::string &AMessage) : Message(AMessage) {}
  virtual ~PParserNumericException() {}
  std::string Message;
};

// The user's cancel, raised at a progress report; the import ends without an error message.
class PParserCancelException {
public:
  explicit PParserCancelException(const std::string &AMessage) : Message(AMessage) {}
  virtual ~PParserCancelException() {}
  std::string Message;
};

} // namespace RVL
