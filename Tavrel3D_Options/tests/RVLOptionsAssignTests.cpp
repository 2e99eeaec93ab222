#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"

#include <gtest/gtest.h>

#include <string>

namespace RVL {
namespace {

// A block as the scene writers compose one: the brace comments only when the stream asks for
// them, members indented by the stream.
std::string AssignTestBlock(PPovStream &Stream) {
  Stream.Indent() << "sphere {";
  if (Stream.CommentOpeningBrace())
    Stream << "  // Ball";
  Stream << '\n';
  ++Stream.IndentLevel;
  Stream.Indent() << "radius 1" << '\n';
  --Stream.IndentLevel;
  Stream.Indent() << '}';
  if (Stream.CommentClosingBrace())
    Stream << "  // end Ball";
  Stream << '\n';
  return Stream.Text();
}

// The exporter's layout settings reach a new script writer through its four setters, whatever
// they are.
TEST(OptionsAssign, ExporterLayoutReachesTheScriptWriter) {
  struct TCase {
    unsigned int Indent;
    bool Comments;
    const char *Identifier;
    const char *Script;
  };
  const TCase Cases[] = {{0, false, "tmp", "sphere {\nradius 1\n}\n"},
                         {4, true, "_t1", "sphere {  // Ball\n    radius 1\n}  // end Ball\n"},
                         {16, false, "temp", "sphere {\n                radius 1\n}\n"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Script);
    TRVLExporterOptions Options;
    Options.FileLayoutOptions()->SetBlockIndent(C.Indent);
    Options.CommentsOptions()->SetCommentClosingBrace(C.Comments);
    Options.CommentsOptions()->SetCommentOpeningBrace(C.Comments);
    Options.TemporaryIdentifiersOptions()->SetGeneralTemporaryIdentifier(C.Identifier);
    PPovStream Stream;
    RVLAssign(Options, Stream);
    EXPECT_EQ(Stream.BlockIndent(), C.Indent);
    EXPECT_EQ(Stream.CommentClosingBrace(), C.Comments);
    EXPECT_EQ(Stream.CommentOpeningBrace(), C.Comments);
    EXPECT_EQ(Stream.GeneralTemporaryIdentifier(), C.Identifier);
    EXPECT_EQ(AssignTestBlock(Stream), C.Script);
  }
}

} // namespace
} // namespace RVL
