// The raw-script property: its text in either half of an object's export, its record, its copy
// and the one-per-object rule.

#include "Plugins/RVLRawScriptPlugin/RVLRawScript.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace RVL {
namespace {

// Fills Caption twice on purpose: Init has one in its base struct and one of its own, and the
// unqualified name reaches only the derived one, so the base's must be written with its qualified
// name.
PObjectPropertyPluginInterfaceInfoInitStruct RawScriptInit() {
  PObjectPropertyPluginInterfaceInfoInitStruct Init;
  Init.PObjectPropertyInterfaceInfoInitStruct::Caption = "raw script";
  Init.Name = "raw script plugin";
  Init.Caption = "raw script";
  Init.Description = "raw script inserter plugin";
  Init.PluginIdentifier = RawScriptPluginIdentifier;
  Init.Version = RawScriptPluginVersion;
  Init.OldestCompatibleVersion = RawScriptPluginOldestCompatibleVersion;
  return Init;
}

// Built on the first call and kept until the program ends, so the scripts the tests make from it
// are gone before it is.
const PRawScriptPluginFactory &Factory() {
  static const PRawScriptPluginFactory Made(RawScriptInit());
  return Made;
}

// Create() returns a more general pointer; the unchecked cast holds because this factory makes raw
// scripts. The caller owns the result, which has no parent until a test inserts it.
std::unique_ptr<PRawScript> NewRawScript(std::initializer_list<std::string> Lines = {},
                                         Export_Position Position = epAfterObject) {
  std::unique_ptr<PRawScript> Script(static_cast<PRawScript *>(Factory().Create()));
  Script->Strings().assign(Lines.begin(), Lines.end());
  Script->SetExportPosition(Position);
  return Script;
}

const PObjectInterfaceInfo &SphereInfo() {
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.DefaultName = "Sphere";
    Init.Caption = "Sphere";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

// Exports one half of the script's text: an object's export passes its properties twice, and
// AfterItem tells the script which side of the object is being written. A script answers in at
// most one of the two.
std::string Half(const PRawScript &Script, bool After, int IndentLevel = 0) {
  PPovStream S;
  S.AfterItem = After;
  S.IndentLevel = IndentLevel;
  Script.ExportPov(S);
  return S.Text();
}

std::string SaveChunk(const PPersistent &Item) {
  // Declared before Filer, so the stream outlives it even when writing throws and the reset below
  // is skipped. Binary mode keeps the bytes free of newline translation.
  std::ostringstream Out(std::ios::binary);
  PFiler Filer;
  Filer.SetOutputStream(&Out);
  Filer << Item;
  Filer.SetOutputStream(nullptr);
  return Out.str();
}

void LoadChunk(const std::string &Chunk, PPersistent &Item) {
  std::istringstream In(Chunk, std::ios::binary);
  PFiler Filer;
  Filer.SetInputStream(&In);
  Filer >> Item;
  Filer.SetInputStream(nullptr);
}

// The number's four bytes, lowest first, whatever the host's byte order: 0x50300000 gives 00 00 30
// 50.
std::string Le32(std::uint32_t Value) {
  std::string Bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    Bytes[i] = static_cast<char>((Value >> (8 * i)) & 0xFF);
  return Bytes;
}

TEST(RawScriptTest, NewPropertyIsEmptyAfterTheObjectAndFiledAsAPlugin) {
  std::unique_ptr<PRawScript> Script = NewRawScript();
  EXPECT_EQ(Script->ExportPosition(), epAfterObject);
  EXPECT_TRUE(Script->Strings().empty());
  EXPECT_EQ(Script->Identifier(), 0x50300000u);
  EXPECT_EQ(Script->Interface().Caption(), "raw script");
  EXPECT_EQ(Script->Interface().Owner(), Script.get());
  // Stops the test here on null, since the next check dereferences the pointer.
  ASSERT_NE(Script->Interface().Info().PluginInfo(), nullptr);
  EXPECT_EQ(Script->Interface().Info().PluginInfo()->PluginIdentifier(),
            "tavrelhub_raw_script_plugin");
}

TEST(RawScriptTest, TextPerPositionAndHalf) {
  PSphere Sphere(SphereInfo());
  Sphere.SetName("Ball");
  const std::string Block = "\n"
                            "//------- Ball Raw Script Begin -------\n"
                            "#declare A = 1;\n"
                            "  sphere { 0, A }\n"
                            "//------- Ball Raw Script End ---------\n"
                            "\n";
  // Before and After serve only as flags: an empty string expects no text in that half, anything
  // else expects the whole Block.
  struct Case {
    Export_Position Position;
    const char *Before;
    const char *After;
  };
  for (const Case &C : {Case{epAfterObject, "", "block"}, Case{epBeforeObject, "block", ""},
                        Case{epDoNotExport, "", ""}}) {
    SCOPED_TRACE(static_cast<int>(C.Position));
    std::unique_ptr<PRawScript> Script =
        NewRawScript({"#declare A = 1;", "  sphere { 0, A }"}, C.Position);
    Script->Interface().InsertTo(Sphere.Interface());
    EXPECT_EQ(Half(*Script, false), std::string(C.Before).empty() ? "" : Block);
    EXPECT_EQ(Half(*Script, true), std::string(C.After).empty() ? "" : Block);
    // Script dies at the end of each round while Sphere lives on, and Sphere takes one raw script
    // at a time, so it must be taken off before the next round inserts its own.
    Script->Interface().DetachFromParent();
  }
}

// Without lines even the Begin and End comments and the blank lines around them are left out.
TEST(RawScriptTest, NoLinesNoTextWhateverThePosition) {
  for (Export_Position Position : {epDoNotExport, epBeforeObject, epAfterObject}) {
    std::unique_ptr<PRawScript> Script = NewRawScript({}, Position);
    EXPECT_EQ(Half(*Script, false), "");
    EXPECT_EQ(Half(*Script, true), "");
  }
}

TEST(RawScriptTest, WithoutParentTheNameIsEmptyAndLinesFollowTheIndentation) {
  std::unique_ptr<PRawScript> Script = NewRawScript({"  box { 0, 1 }", ""});
  // The empty name leaves two spaces after the dashes. One indent level puts two spaces before the
  // comments and before each script line, on top of the line's own: "  box" comes out with four,
  // and the empty line as two spaces. The outer blank lines stay bare.
  EXPECT_EQ(Half(*Script, true, 1), "\n"
                                    "  //-------  Raw Script Begin -------\n"
                                    "    box { 0, 1 }\n"
                                    "  \n"
                                    "  //-------  Raw Script End ---------\n"
                                    "\n");
}

TEST(RawScriptTest, RecordBytes) {
  std::unique_ptr<PRawScript> Script = NewRawScript({"}"}, epBeforeObject);
  const std::string Identifier = "tavrelhub_raw_script_plugin";
  // The header chunk's size covers what follows its id and size: 4 for the length, 27 characters,
  // 1 zero byte, 8 for the two versions and 4 for the end marker, 44 in all. With id and size it
  // takes 52 bytes.
  const std::string Header = Le32(0x50200000) + Le32(4 + 27 + 1 + 8 + 4) + Le32(27) + Identifier +
                             std::string(1, '\0') + Le32(1000) + Le32(1000) + Le32(0xFFFFFFFF);
  // After the header come the position, the number of lines, then each line as its length, its
  // characters and a zero byte that the length does not count.
  const std::string Body = Header + Le32(1) + Le32(1) + Le32(1) + "}" + std::string(1, '\0');
  // A chunk's size counts its body and its end marker.
  const std::string Chunk = SaveChunk(*Script);
  // 8 for id and size, 66 for the body (52 + 12 + 2) and 4 for the end marker; the stored size is
  // therefore 70.
  EXPECT_EQ(Chunk.size(), 78u);
  EXPECT_EQ(Chunk, Le32(0x50300000) + Le32(static_cast<std::uint32_t>(Body.size() + 4)) + Body +
                       Le32(0xFFFFFFFF));
}

TEST(RawScriptTest, SaveAndLoadKeepLinesAndPosition) {
  for (Export_Position Position : {epDoNotExport, epBeforeObject, epAfterObject}) {
    SCOPED_TRACE(static_cast<int>(Position));
    std::unique_ptr<PRawScript> Script = NewRawScript({"a", "", "  b", "}"}, Position);
    std::unique_ptr<PRawScript> Read = NewRawScript();
    LoadChunk(SaveChunk(*Script), *Read);
    EXPECT_EQ(Read->Strings(), Script->Strings());
    EXPECT_EQ(Read->ExportPosition(), Position);
  }
  // A record with a line count of zero must read back as well.
  std::unique_ptr<PRawScript> Empty = NewRawScript();
  std::unique_ptr<PRawScript> Read = NewRawScript();
  LoadChunk(SaveChunk(*Empty), *Read);
  EXPECT_TRUE(Read->Strings().empty());
}

// A position the program does not know must neither fail the load nor lose text: the script is
// kept but stays out of the export.
TEST(RawScriptTest, UnknownStoredPositionReadsAsDoNotExportAndKeepsTheLines) {
  for (std::int32_t Stored : {5, -1, 3}) {
    SCOPED_TRACE(Stored);
    std::string Chunk = SaveChunk(*NewRawScript({"x"}, epAfterObject));
    // The position follows the outer chunk's id and size and the header chunk (52 bytes).
    Chunk.replace(8 + 52, 4, Le32(static_cast<std::uint32_t>(Stored)));
    std::unique_ptr<PRawScript> Read = NewRawScript();
    LoadChunk(Chunk, *Read);
    EXPECT_EQ(Read->ExportPosition(), epDoNotExport);
    EXPECT_EQ(Read->Strings(), std::vector<std::string>{"x"});
    // Joining the halves checks both at once: the sum is empty only if each one is.
    EXPECT_EQ(Half(*Read, false) + Half(*Read, true), "");
  }
}

// One character over the limit of 1024. Strings() takes such a line without complaint; the failure
// comes only when the property is written.
TEST(RawScriptTest, TooLongLineCannotBeSaved) {
  std::unique_ptr<PRawScript> Script = NewRawScript({std::string(1025, 'x')});
  EXPECT_THROW(SaveChunk(*Script), PFilerException);
}

TEST(RawScriptTest, CloneIsIndependentAndParentless) {
  PSphere Sphere(SphereInfo());
  std::unique_ptr<PRawScript> Script = NewRawScript({"one"}, epBeforeObject);
  Script->Interface().InsertTo(Sphere.Interface());
  std::unique_ptr<PRawScript> Copy(static_cast<PRawScript *>(Script->Clone()));
  EXPECT_EQ(Copy->Parent(), nullptr);
  // The copy's interface must point back to the copy; a plain memberwise copy would leave it
  // pointing at the source.
  EXPECT_EQ(Copy->Interface().Owner(), Copy.get());
  EXPECT_EQ(Copy->ExportPosition(), epBeforeObject);
  Copy->Strings().push_back("two");
  EXPECT_EQ(Script->Strings(), std::vector<std::string>{"one"});
  Script->Interface().DetachFromParent();
}

// CanInsertTo reports the occupied place as a result, while InsertTo throws for it and leaves the
// refused script without a parent.
TEST(RawScriptTest, SecondRawScriptOnOneObjectIsRefused) {
  PSphere Sphere(SphereInfo());
  std::unique_ptr<PRawScript> First = NewRawScript({"a"});
  std::unique_ptr<PRawScript> Second = NewRawScript({"b"});
  EXPECT_EQ(First->Interface().CanInsertTo(Sphere.Interface()), irOk);
  First->Interface().InsertTo(Sphere.Interface());
  EXPECT_EQ(First->Parent(), &Sphere);
  EXPECT_EQ(Second->Interface().CanInsertTo(Sphere.Interface()), irOccupied);
  EXPECT_THROW(Second->Interface().InsertTo(Sphere.Interface()), PException);
  EXPECT_EQ(Second->Parent(), nullptr);
  First->Interface().DetachFromParent();
}

} // namespace
} // namespace RVL
