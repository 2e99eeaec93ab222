/*
 * Follows a comment property from an empty object through script export, saving, loading, cloning
 * and insertion into a model. Its state is a list of lines and an export flag; the flag silences
 * the script but not the chunk, which holds both. Loading appends to the lines already there, so
 * the round trips start from a new comment.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::TestModel;

// The static local is built on the first call and lives until the program ends, so comments can be
// made from the reference at no risk of it dangling.
const PObjectPropertyInterfaceInfo &CommentInfo() {
  static const PObjectPropertyInterfaceInfo Info(
      PObjectPropertyInterfaceInfoInitStruct{13, "comment"});
  return Info;
}

std::string CommentScript(const PComment &comment, int indentLevel = 0) {
  PPovStream stream;
  stream.IndentLevel = indentLevel;
  comment.ExportPov(stream);
  return stream.Text();
}

// Builds the expected bytes of a stored string: a 32-bit length, the characters, and a zero byte
// if the length is odd. "one" takes 4 + 3 + 1 = 8 bytes, while an empty line is just its 4-byte
// length. The length does not count the padding.
std::string FilerString(const std::string &text) {
  return Le<std::uint32_t>(static_cast<std::uint32_t>(text.size())) + text +
         (text.size() % 2 ? std::string(1, '\0') : "");
}

TEST(CommentTest, NewCommentIsEmptyAndExported) {
  PComment comment(CommentInfo());
  EXPECT_EQ(comment.Identifier(), 0x30490000u);
  EXPECT_TRUE(comment.Export());
  EXPECT_TRUE(comment.Strings().empty());
  EXPECT_EQ(CommentScript(comment), "");
  EXPECT_EQ(comment.Interface().Owner(), &comment);
  EXPECT_EQ(comment.Interface().Caption(), "comment");
  EXPECT_EQ(comment.Interface().ImageIndex(), 13);
}

TEST(CommentTest, ScriptText) {
  PComment comment(CommentInfo());
  comment.Strings() = {"first", " second"};
  // No space is added after the slashes: "first" becomes "//first", and the space in the second
  // line is its own.
  EXPECT_EQ(CommentScript(comment), "//first\n// second\n");
  // An indent level is two spaces wide, so level 2 puts four in front of both lines.
  EXPECT_EQ(CommentScript(comment, 2), "    //first\n    // second\n");
  comment.SetExport(false);
  EXPECT_EQ(CommentScript(comment), "");
}

TEST(CommentTest, ChunkBytesAndRoundTrip) {
  struct Case {
    const char *Name;
    bool Export;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"cleared flag", false, {"kept", "lines"}},
      {"an empty line", true, {"one", "", "three"}},
      {"no line", true, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    PComment comment(CommentInfo());
    comment.SetExport(c.Export);
    comment.Strings() = c.Lines;
    // The flag comes first, then the number of lines; the lines follow even when the flag is
    // cleared.
    std::string body = LeBool(c.Export) + Le<std::uint32_t>(c.Lines.size());
    for (const std::string &line : c.Lines)
      body += FilerString(line);
    EXPECT_EQ(SaveBody(comment), body);
    EXPECT_EQ(SaveChunk(comment).substr(0, 4), Le<std::uint32_t>(0x30490000));

    PComment loaded(CommentInfo());
    LoadChunk(SaveChunk(comment), loaded, 10400);
    EXPECT_EQ(loaded.Export(), c.Export);
    EXPECT_EQ(loaded.Strings(), c.Lines);
  }
}

TEST(CommentTest, LoadingOldFilesAndAppending) {
  // This layout has no export flag: the count comes directly first. Reading it with file version
  // 10089 rather than 10400 is what makes the loader expect that.
  const std::string old = MakeChunk(0x30490000, [](PFiler &f) {
    f << static_cast<std::uint32_t>(2) << std::string("a") << std::string("b");
  });
  PComment comment(CommentInfo());
  // With no flag in the chunk the comment keeps the one it had, so a cleared flag must stay
  // cleared here and the default must stay set in the fresh comment below.
  comment.SetExport(false);
  comment.Strings() = {"held"};
  LoadChunk(old, comment, 10089);
  EXPECT_FALSE(comment.Export());
  EXPECT_EQ(comment.Strings(), (std::vector<std::string>{"held", "a", "b"}));

  PComment fresh(CommentInfo());
  LoadChunk(old, fresh, 10089);
  EXPECT_TRUE(fresh.Export());
  EXPECT_EQ(fresh.Strings(), (std::vector<std::string>{"a", "b"}));

  // A count beyond the chunk ends at the chunk's end, not in a huge allocation.
  const std::string damaged = MakeChunk(0x30490000, [](PFiler &f) {
    // One string follows a count of 0xFFFFFFFF, so reading the second one runs past the chunk and
    // must throw.
    f << true << static_cast<std::uint32_t>(0xFFFFFFFF) << std::string("only");
  });
  PComment victim(CommentInfo());
  EXPECT_THROW(LoadChunk(damaged, victim, 10400), PFilerException);
}

TEST(CommentTest, CloneIsIndependent) {
  PComment comment(CommentInfo());
  comment.SetExport(false);
  comment.Strings() = {"x", "y"};
  std::unique_ptr<PObjectProperty> clone(comment.Clone());
  auto *copy = dynamic_cast<PComment *>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->Export());
  EXPECT_EQ(copy->Strings(), comment.Strings());
  // The clone's interface must point at the clone; a copied owner pointer would still lead to the
  // original.
  EXPECT_EQ(copy->Interface().Owner(), copy);
  EXPECT_EQ(copy->Interface().Caption(), "comment");
  EXPECT_EQ(copy->Parent(), nullptr);
  copy->Strings().push_back("z");
  EXPECT_EQ(comment.Strings().size(), 2u);
}

TEST(CommentTest, InsertionIntoAnObject) {
  TestModel model("Crate");
  auto *comment = new PComment(CommentInfo());
  EXPECT_EQ(comment->Interface().CanInsertTo(model.Interface()), irOk);
  comment->Interface().InsertTo(model.Interface());
  ASSERT_EQ(model.Comment(), comment);
  EXPECT_EQ(comment->Parent(), &model);
  // The comment that the model already holds is still accepted, whereas a different one is refused
  // as occupied.
  EXPECT_EQ(comment->Interface().CanInsertTo(model.Interface()), irOk);

  PComment other(CommentInfo());
  EXPECT_EQ(other.Interface().CanInsertTo(model.Interface()), irOccupied);
  EXPECT_EQ(ExceptionMessage([&] { other.Interface().InsertTo(model.Interface()); }),
            "property overwrite attempt");
  // The refused insertion must leave the first comment in place.
  EXPECT_EQ(model.Comment(), comment);
}

} // namespace
} // namespace RVL
