#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdint>
#include <exception>
#include <string>

namespace RVL {

// A failure a caller may meet in ordinary use: an unregistered factory, an index out of bounds,
// an operation the class forbids. The text reads
// "PException: '<Message>'. File: <last component of File>. Line: <Line>".
class TAVREL3D_KERNEL_API PException : public std::exception {
public:
  PException(const char *file, int line, const char *message);
  PException(const char *file, int line, const std::string &message);
  PException(const PException &rhs);
  ~PException() override;

  const char *what() const noexcept override;

  std::string File;    // the source name as the thrower passed it (may hold folders)
  std::string Message; // the description
  int Line;

private:
  std::string FText;
};

// A damaged or incompatible scene file. Not derived from PException, so a handler of
// PException alone does not catch it. The three words locate the fault: the id or word read,
// the value expected instead, and the class id of the outermost item being read.
class TAVREL3D_KERNEL_API PFilerException : public std::exception {
public:
  PFilerException(const char *file, int line, const char *message, std::uint32_t chunkRead,
                  std::uint32_t chunkExpected, std::uint32_t persistentId);
  PFilerException(const char *file, int line, const std::string &message, std::uint32_t chunkRead,
                  std::uint32_t chunkExpected, std::uint32_t persistentId);
  PFilerException(const PFilerException &rhs);
  ~PFilerException() override;

  const char *what() const noexcept override;

  std::string File;
  std::string Message;
  int Line;
  std::uint32_t ChunkRead;
  std::uint32_t ChunkExpected;
  std::uint32_t PersistentId;

private:
  std::string FText;
};

// A scene file or clipboard content whose models nest deeper than the kernel reads
// (PScene::MaxNestingDepth): a PFilerException, so that every reader refuses it as a damaged
// file, of a type of its own, so that the readers can tell the user what is wrong.
class TAVREL3D_KERNEL_API PNestingTooDeep : public PFilerException {
public:
  PNestingTooDeep(const char *file, int line, const std::string &message,
                  std::uint32_t persistentId);
  PNestingTooDeep(const PNestingTooDeep &rhs);
  ~PNestingTooDeep() override;
};

// The text both exceptions show: only the last component of `file` (after the last '/', '\\'
// or ':') is named.
TAVREL3D_KERNEL_API std::string ExceptionText(const std::string &file, int line,
                                              const std::string &message);

} // namespace RVL

// Throw PException naming this unit (the source file without folders and extension).
#define RVL_THROW(message)                                                                         \
  throw ::RVL::PException(::RVL::UnitName(__FILE__).c_str(), __LINE__, message)
// Throw PFilerException naming this unit with the three words of the fault.
#define RVL_THROW_FILER(message, chunkRead, chunkExpected, persistentId)                           \
  throw ::RVL::PFilerException(::RVL::UnitName(__FILE__).c_str(), __LINE__, message, chunkRead,    \
                               chunkExpected, persistentId)
