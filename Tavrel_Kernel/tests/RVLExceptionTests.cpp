/*
 * Pins down the exact texts and fields of the kernel's exceptions and of its check macros.
 * Exceptions are built directly or thrown through macros, caught, and compared with the expected
 * words, file and line. Where a macro supplies the line itself, the tests take it from the
 * exception or compare only the text before it, so moving code does not break them.
 */
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

namespace RVL {
namespace {

TEST(PException, TextNamesLastComponentWhileFileKeepsWholeName) {
  struct Case {
    const char *file;
    const char *unit;
  } cases[] = {
      {"RVLShapePluginFactoryCollection", "RVLShapePluginFactoryCollection"},
      {"C:\\src\\Tavrel_Plugins\\RVLShapePluginFactoryCollection.cpp",
       "RVLShapePluginFactoryCollection.cpp"},
      {"/home/dev/Tavrel_Kernel/RVLFiler.cpp", "RVLFiler.cpp"},
      {"C:RVLFiler", "RVLFiler"},
  };
  // Slash, backslash and a drive colon each end the folder part, so "C:RVLFiler" gives "RVLFiler";
  // an extension is kept.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const PException e(c.file, 42, "registration failure - already registered factory");
    EXPECT_EQ(e.File, c.file);
    EXPECT_EQ(e.Line, 42);
    EXPECT_EQ(e.Message, "registration failure - already registered factory");
    EXPECT_EQ(std::string(e.what()),
              std::string("PException: 'registration failure - already registered factory'. "
                          "File: ") +
                  c.unit + ". Line: 42");
  }
}

TEST(PException, MacroNamesTheUnitWithoutFoldersOrExtension) {
  try {
    RVL_THROW("index out of bounds");
    FAIL();
  } catch (const PException &e) {
    EXPECT_EQ(e.File, "RVLExceptionTests");
    EXPECT_EQ(std::string(e.what()), "PException: 'index out of bounds'. File: "
                                     "RVLExceptionTests. Line: " +
                                         std::to_string(e.Line));
  }
}

TEST(PFilerException, IsNotCaughtAsPExceptionAndCopiesKeepTheWords) {
  bool caughtAsFiler = false;
  try {
    try {
      // The three numbers differ, so a mix-up of the chunk read, the chunk expected and the
      // persistent id would show.
      RVL_THROW_FILER("wrong chunk", 0x30070000u, 0xE0040000u, 0x10000000u);
    } catch (const PException &) {
      FAIL() << "a filer exception must not be caught as PException";
    }
  } catch (const PFilerException &e) {
    // Without this flag the test would also pass if nothing were thrown.
    caughtAsFiler = true;
    const PFilerException copy(e);
    EXPECT_EQ(copy.ChunkRead, 0x30070000u);
    EXPECT_EQ(copy.ChunkExpected, 0xE0040000u);
    EXPECT_EQ(copy.PersistentId, 0x10000000u);
    EXPECT_EQ(copy.Message, "wrong chunk");
    EXPECT_EQ(copy.File, "RVLExceptionTests");
    // The text still begins with "PException", although the type is not caught as one.
    EXPECT_EQ(std::string(copy.what()),
              "PException: 'wrong chunk'. File: RVLExceptionTests. Line: " +
                  std::to_string(copy.Line));
  }
  EXPECT_TRUE(caughtAsFiler);
}

TEST(Checks, FailedCheckTextsAndNothingAfterRuns) {
  int reached = 0;
  int Size = 0;
  try {
    // The line is passed in here, so the whole text can be compared.
    RVL_CHECK_AT(Size > 0, "Size > 0", 120);
    ++reached;
  } catch (const EAssertionFailed &e) {
    EXPECT_EQ(std::string(e.what()),
              "Debug Assertion Failed: 'Size > 0'. File: RVLExceptionTests. Line: 120");
  }
  EXPECT_EQ(reached, 0);

  const void *FOutStream = nullptr;
  try {
    RVL_CHECK(FOutStream != nullptr);
    FAIL();
  } catch (const EAssertionFailed &e) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(std::string(e.what()).rfind("Debug Assertion Failed: 'FOutStream != nullptr'. "
                                          "File: RVLExceptionTests. Line: ",
                                          0),
              0u);
  }
  EXPECT_THROW(RVL_UNREACHABLE(), EAssertionFailed);
  try {
    RVL_PRECONDITION(Size == 1);
    FAIL();
  } catch (const EAssertionFailed &e) {
    EXPECT_EQ(std::string(e.what()).rfind("Precondition Check Failed: 'Size == 1'. File: "
                                          "RVLExceptionTests. Line: ",
                                          0),
              0u);
  }
  try {
    RVL_ALL_CASES_HANDLED();
  } catch (const EAssertionFailed &e) {
    EXPECT_EQ(std::string(e.what()).rfind("All Cases Handled Check Failed. File: "
                                          "RVLExceptionTests. Line: ",
                                          0),
              0u);
  }
  // The checks are distinct from the kernel's own exceptions.
  bool asException = false;
  // Handlers are tried in order, so if the failed check derived from PException, the first one
  // would take it and set the flag.
  try {
    RVL_UNREACHABLE();
  } catch (const PException &) {
    asException = true;
  } catch (const EAssertionFailed &) {
  }
  EXPECT_FALSE(asException);
}

} // namespace
} // namespace RVL
