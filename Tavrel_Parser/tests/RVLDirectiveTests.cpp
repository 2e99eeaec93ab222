#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace RVL {
namespace ParserTest {
namespace {

// Imports of whole texts, observed through the debug, warning and error sinks.
class Directives : public ParserFixture {
protected:
  // The #debug texts of an import of Text, without their prefix, joined.
  std::string Output(const std::string &Text) {
    Debugs.clear();
    Errors.clear();
    Import(Text);
    std::string Result;
    for (const Message &M : Debugs)
      Result += M.Text.substr(std::string("user defined debug message - ").size());
    if (!Errors.empty())
      Result += "<error: " + Errors[0].Text + ">";
    return Result;
  }
  // The one error of an import of Text.
  Message ErrorOfImport(const std::string &Text) {
    Errors.clear();
    Import(Text);
    EXPECT_EQ(Errors.size(), 1u) << Text.substr(0, 60);
    return Errors.empty() ? Message{-2, "<none>", ""} : Errors[0];
  }
};

TEST_F(Directives, ConditionalBlocksReadOrSkipTheirText) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      // #if rounds to single precision and wants more than 0.00001; #while only wants non-zero.
      {"#if (0.000005) #debug \"T\" #else #debug \"F\" #end", "F"},
      {"#declare X = 0.000005; #while (X) #debug \"W\" #declare X = 0; #end", "W"},
      {"#if (1) #debug \"A\" #else #debug \"B\" #end", "A"},
      {"#if (0) #debug \"A\" #else #debug \"B\" #end", "B"},
      {"#if (0) #debug \"A\" #end #debug \"C\"", "C"},
      // Skipped text runs nothing and counts the blocks nested in it.
      {"#if (0) #declare Q = 1; #include \"missing.inc\" M() \"#end\" // #end\n"
       " /* #end */ #if (1) #end #while (1) #end #switch (1) #end #macro N() #end\n"
       "#else #debug \"ok\" #end #ifdef (Q) #debug \"Q\" #end #ifdef (N) #debug \"N\" #end",
       "ok"},
      {"#switch (2) #case (1) #debug \"P\" #case (2) #debug \"Q\" #case (3) #debug \"R\" "
       "#break #case (4) #debug \"S\" #end #debug \".\"",
       "QR."},
      {"#switch (5) #case (1) #debug \"P\" #else #debug \"E\" #end", "E"},
      {"#switch (5) #case (1) #debug \"P\" #end #debug \".\"", "."},
      {"#switch (2) #range (1 3) #debug \"in\" #end", "in"},
      {"#switch (2) #range (3, 1) #debug \"in\" #else #debug \"out\" #end", "out"},
      {"#macro M() #end #declare A = array[2]; #ifdef (M) #debug \"m\" #end "
       "#ifdef (A) #debug \"a\" #end #ifdef (A[1]) #debug \"e\" #end #declare A[1] = 1; "
       "#ifdef (A[1]) #debug \"E\" #end #undef A[1] #ifndef (A[1]) #debug \"u\" #end",
       "maEu"},
      {"#macro M() 1 #end #undef M #ifndef (M) #debug \"gone\" #end", "gone"},
      {"#version 3.5; #debug str(version, 0, 1)", "3.5"},
      {"#declare I = 0; #while (I < 3) #debug str(I, 0, 0) #declare I = I + 1; #end", "012"},
      {"#declare I = 0; #while (I < 3) #declare J = 0; #while (J < I) #debug \"x\" "
       "#declare J = J + 1; #end #declare I = I + 1; #debug \"|\" #end",
       "|x|xx|"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(Output(Case.first), Case.second);
  }
}

TEST_F(Directives, ErrorsOfDirectives) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#if (0)\n A", "#end directive expected"},
      {"#if (1)\n", "#end directive expected, but end of file 'end of file' found instead"},
      {"#else", "unexpected #else directive"},
      {"#end", "unexpected #end directive"},
      {"#while (1) #else #end", "unexpected #else directive"},
      // povray: "Invalid context for #break" where no #switch or #while takes it.
      {"#if (1) #break #end", "#break directive wrapped by a conditional directive"},
      {"#while (1) #macro M() #break #end M() #end",
       "#break directive wrapped by a conditional directive"},
      {"#switch (1) #case (1) #while (1) #case (2) #end #end",
       "#case directive wrapped by a conditional directive"},
      {"#break", "#break directive outside a #switch"},
      {"#case (1)", "#case directive outside a #switch"},
      {"#range (1, 2)", "#range directive outside a #switch"},
      {"#switch (1)", "#end directive expected, but end of file 'end of file' found instead"},
      {"#ifdef (1)", "identifier expected"},
      {"#undef 1", "declared identifier to undefine expected, but float function 'float literal' "
                   "found instead"},
      // String comparisons, povray 3.7's, are refused by name, the string on either side.
      {"#declare c_file = \"\";\n#if (c_file != \"\") #end",
       "numeric expression expected, but string identifier 'c_file' found instead: string "
       "comparisons are not currently supported by Tavrel3D"},
      {"#if (1 = \"a\") #end",
       "numeric expression expected, but string function 'string literal' found instead: string "
       "comparisons are not currently supported by Tavrel3D"},
      {"#if (concat(\"a\", \"b\") <= \"b\") #end",
       "numeric expression expected, but string function 'concat' found instead: string "
       "comparisons are not currently supported by Tavrel3D"},
      {"#declare S = \"a\"; #if (S) #end",
       "numeric expression expected, but string identifier 'S' found instead"},
      {"#fopen", "#fopen directive is not currently sypported by Tavrel3D"},
      {"#fclose", "#fclose directive is not currently sypported by Tavrel3D"},
      {"#read", "#read directive is not currently sypported by Tavrel3D"},
      {"#write", "#write directive is not currently sypported by Tavrel3D"},
      {"#statistics",
       "directive keyword expected, but directive keyword 'statistics' found instead"},
      {"#error concat(\"st\", \"op\")", "user defined error - stop"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(ErrorOfImport(Case.first).Text, Case.second);
  }
}

// povray leaves the innermost #switch or #while at a #break, also from inside the #if blocks
// opened in it (the answers are povray's #debug output for the same texts).
TEST_F(Directives, BreakLeavesTheInnermostLoopOrSwitch) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#switch (1) #case (1) #if (1) #debug \"A\" #break #end #debug \"B\" "
       "#case (2) #debug \"C\" #end #debug \"|\"",
       "A|"},
      {"#declare J = 0; #while (J < 3) #switch (J) #case (1) #debug \"one\" #break "
       "#else #debug \"other\" #end #declare J = J + 1; #end",
       "otheroneother"},
      {"#declare K = 0; #while (K < 3) #declare L = 0; #while (L < 3) #if (L = 1) #break #end "
       "#debug concat(\"K\", str(K, 0, 0), \"L\", str(L, 0, 0)) #declare L = L + 1; #end "
       "#declare K = K + 1; #end",
       "K0L0K1L0K2L0"},
      {"#declare Q = 0; #while (Q < 3) #debug concat(\"Q\", str(Q, 0, 0)) #declare Q = Q + 1; "
       "#if (Q = 2) #break #else #debug \"else\" #end #end #debug \"end\"",
       "Q0elseQ1end"},
      {"#declare I = 0; #while (I < 5) #if (I = 2) #ifdef (I) #break #end #end "
       "#debug str(I, 0, 0) #declare I = I + 1; #end #debug \"|\" #debug str(I, 0, 0)",
       "01|2"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(Output(Case.first), Case.second);
  }
}

// povray 3.7's #elseif and #for are refused where they stand, in read and in skipped text alike
// (a skipped #elseif is one povray would read; a skipped #for opens a block povray counts).
TEST_F(Directives, UnreadDirectivesAreRefusedWhereTheyStand) {
  const struct {
    const char *Text;
    int Line;
    const char *Error;
  } Cases[] = {{"#declare I = 2;\n#if (I = 1) sphere { 0, 1 }\n#elseif (I = 2) sphere { x, 1 }\n"
                "#else sphere { y, 1 } #end",
                2, "#elseif directive is not currently supported by Tavrel3D"},
               {"#if (1) sphere { 0, 1 }\n#elseif (1) #end", 1,
                "#elseif directive is not currently supported by Tavrel3D"},
               {"#ifdef (Nothing)\n\n  # elseif (1) #end", 2,
                "#elseif directive is not currently supported by Tavrel3D"},
               {"#for (I, 1, 3) sphere { x * I, 0.5 } #end", 0,
                "#for directive is not currently supported by Tavrel3D"},
               {"#if (0)\n#for (I, 1, 3) #end\n#end\nsphere { 0, 1 }", 1,
                "#for directive is not currently supported by Tavrel3D"},
               // A macro's body is passed over where it is defined: refused there, called or not.
               {"#macro M()\n  #for (I, 1, 3) #end\n#end", 1,
                "#for directive is not currently supported by Tavrel3D"},
               {"#switch (2)\n#case (1)\n#elseif (1)\n#case (2)\n#end", 2,
                "#elseif directive is not currently supported by Tavrel3D"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Text);
    const Message E = ErrorOfImport(Case.Text);
    EXPECT_EQ(E.Text, Case.Error);
    EXPECT_EQ(E.Line, Case.Line);
  }
  // A word that merely begins like one is no directive of povray's: it is passed over where
  // skipped, as povray passes it.
  EXPECT_EQ(Output("#if (0) #format #forward #elsewhere #end #debug \"read\""), "read");
}

TEST_F(Directives, UserMessagesGoToTheirSinksWithTheirPlace) {
  Import("\n#debug \"one\\n\"\n\n#warning \"two\"\n");
  ASSERT_TRUE(Errors.empty());
  ASSERT_EQ(Debugs.size(), 1u);
  EXPECT_EQ(Debugs[0].Text, "user defined debug message - one\n");
  EXPECT_EQ(Debugs[0].Line, 1);
  EXPECT_EQ(Debugs[0].File, "/scenes/scene.pov");
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Text, "user defined warning - two");
  EXPECT_EQ(Warnings[0].Line, 3);
  // A user's warning has no code: only the setting that silences all warnings silences it.
  Options.WarningsOptions()->SetParserWarnings(TRVLImporterWarningsOptions::pwNone);
  Warnings.clear();
  Import("#warning \"two\"");
  EXPECT_TRUE(Warnings.empty());
}

TEST_F(Directives, NumberedWarningsOfSwitchAndUndef) {
  const std::vector<std::pair<std::string, Parser_Warning>> Cases = {
      {"#switch (1) #range (3, 1) #end", pwRangeAlwaysFalse},
      {"#declare A = array[2]; #undef A[0]", pwUndefineElementOfUninitializedArray},
      {"#undef Nope", pwUndefineUndefinedIdentifier},
      {"#declare A = array[2]; #declare A[0] = 1; #undef A[1]",
       pwUndefineUninitializedArrayElement}};
  TRVLParserWarningMessages Texts;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Warnings.clear();
    Import(Case.first);
    EXPECT_TRUE(Errors.empty());
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0].Text, Texts[Case.second]);
  }
}

TEST_F(Directives, TheLoopsLinesAreExactInEveryPass) {
  const Message E = ErrorOfImport("#declare I = 0;\n"
                                  "#while (I < 5)\n"
                                  "  #declare I = I + 1;\n"
                                  "  #if (I = 3) #error \"stop\" #end\n"
                                  "#end\n");
  EXPECT_EQ(E.Text, "user defined error - stop");
  // The fourth line, shown as line 4.
  EXPECT_EQ(E.Line, 3);
  Import("#declare I = 0;\n#while (I < 3)\n\n  #debug \"x\"\n  #declare I = I + 1;\n#end\n");
  ASSERT_EQ(Debugs.size(), 3u);
  for (const Message &M : Debugs)
    EXPECT_EQ(M.Line, 3);
}

TEST_F(Directives, AnEndlessLoopEndsAsACancel) {
  CancelAtProgress = 20;
  Import("#while (1) #end");
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Cancels, 1);
}

// ---- Declarations

TEST_F(Directives, DeclarationsOfValuesAndTheirScopes) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#declare V = <1,2,3>; #debug vstr(3, V, \",\", 0, 0)", "1,2,3"},
      {"#declare F = (2); #debug str(F * 2, 0, 0)", "4"},
      {"#declare S = \"x\" #debug S", "x"},
      {"#declare C = rgb <1, 0.5, 0>; #debug str(C.green, 0, 1)", "0.5"},
      {"#declare S = concat(\"a\", \"b\"); #declare T = S; #debug T", "ab"},
      // A float may become another kind; only macros are protected.
      {"#declare A = 1; #declare A = \"now a string\"; #debug A", "now a string"},
      {"#declare X = 1; #macro M() #local X = 2; #debug str(X, 0, 0) #end M() "
       "#debug str(X, 0, 0)",
       "21"},
      {"#macro M(X) #declare X = 2; #declare Y = 3; #debug str(X, 0, 0) #end M(1) "
       "#debug str(Y, 0, 0)",
       "23"},
      {"#local L = 4; #debug str(L, 0, 0)", "4"},
      // The name being declared is reserved; a macro in its right-hand side that declares the
      // same name again leaves the reservation to the outer declaration.
      {"#declare A = 1; #macro Re() #declare A = 2; 3 #end #declare A = Re(); "
       "#debug str(A, 0, 0)",
       "3"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(Output(Case.first), Case.second);
  }
}

TEST_F(Directives, IncludeFileScopes) {
  Editor.Set("/scenes/part.inc", "#local Gone = 1; #declare Stays = 2;\n");
  EXPECT_EQ(Output("#include \"part.inc\" #ifndef (Gone) #debug \"g\" #end "
                   "#ifdef (Stays) #debug \"s\" #end"),
            "gs");
}

TEST_F(Directives, ErrorsOfDeclarations) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#declare A = 1 #declare B = 2;",
       "declaration of vectors, floats and colors identifiers must terminate with a ';'"},
      {"#declare C = rgb 1 A",
       "declaration of vectors, floats and colors identifiers must terminate with a ';'"},
      {"#declare 1 = 2;", "identifier expected"},
      {"#declare A 1;", "'=' expected, but float function 'float literal' found instead"},
      {"#macro M() #end #declare M = 1;",
       "cannot redefine a macro identifier as a regular identifier"},
      // A function or isosurface is declared without being built; its use refuses.
      {"#declare A = function { x } #declare B = A;",
       "'function' is not currently supported by Tavrel3D - 'A' is declared as one in "
       "\"/scenes/scene.pov\" line 1"},
      {"#declare A = spline { }", "'spline' is not currently supported by Tavrel3D"},
      {"#declare A = isosurface { }\nobject { A }",
       "'isosurface' object is not currently supported by Tavrel3D - 'A' is declared as one in "
       "\"/scenes/scene.pov\" line 1"},
      {"#declare A = conic_sweep { }", "rvalue expected"},
      {"#declare A = ;", "rvalue expected"},
      {"#declare A = A + 1;", "Identifier must be fully declared before it can be referenced: 'A'"},
      // Kinds whose builders come later end the import where they stand, inserting nothing.
      {"#declare A = light_group { light_source { 0, 1 cylinder } tightness 2 }",
       "no closing brace in light_group, light source keyword 'tightness' found instead"},
      {"#declare A = normal { bump_map { \"a.png\" map_type 3 } }", "invalid map type"},
      {"#declare A = transform scale 2", "'{' expected after transform"},
      {"#macro M(X) #end M(texture { normal { hexagon mortar 1 } })",
       "mortar can only be used with brick"},
      {"#declare A = array[1] { camera { omnimax } }",
       "Currently only perspective and orthographic cameras are supported by Tavrel3D: 'omnimax'"},
      {"#default { normal { slope_map { } } }",
       "no closing brace in normal, slope map keyword 'slope_map' found instead"},
      {"#default { }", "<none>"},
      {"#default { 1 }", "no closing brace in defaut, float function 'float literal' found "
                         "instead"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Errors.clear();
    Import(Case.first);
    EXPECT_EQ(Errors.empty() ? "<none>" : Errors[0].Text, Case.second);
    EXPECT_EQ(Scene->ChildCount(), 0);
    EXPECT_EQ(Scene->Attributes.Count(), 0);
  }
}

// ---- Arrays

TEST_F(Directives, ArraysDeclaredInitialisedAndIndexed) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#declare A = array[2][3]; #debug str(dimension_size(A, 2), 0, 0)", "3"},
      {"#declare A = array[2][3] {{0,1,2},{3,4,5}}; #debug str(A[1][0], 0, 0)", "3"},
      {"#declare A = array[2][2] {{1 2}{3 4}}; #declare B = array[2][2] {{1,2},{3,4},}; "
       "#debug str(A[1][1] + B[1][1], 0, 0)",
       "8"},
      // Indexes and sizes truncate toward zero.
      {"#declare A = array[3] {10, 11, 12}; #debug str(A[1.5], 0, 0) #debug str(A[1.99], 0, 0)",
       "1111"},
      {"#declare A = array[2.7]; #debug str(dimension_size(A, 1), 0, 0)", "2"},
      {"#declare A = array[2] {1, 2}; #declare A[1] = 5; #debug str(A[1], 0, 0)", "5"},
      {"#declare A = array[2] {array[2] {1, 2}, array[2] {3, 4}}; #debug str(A[1][0], 0, 0)", "3"},
      {"#declare A = array[2] {1, 2}; #undef A[1] #debug str(A[0], 0, 0) "
       "#ifndef (A[1]) #debug \"u\" #end",
       "1u"},
      // Copies are deep.
      {"#declare A = array[2] {array[1] {1}, array[1] {2}}; #declare D = A; "
       "#declare D[1][0] = 9; #declare E = A[1]; #declare E[0] = 7; "
       "#debug str(A[1][0], 0, 0) #debug str(D[1][0], 0, 0)",
       "29"},
      {"#declare A = array[2] {\"a\", \"b\"}; #declare A[0] = concat(A[1], A[1]); #debug A[0]",
       "bb"},
      {"#declare A = array[2]; #declare A[0] = A; #ifndef (A[0][0]) #debug \"self\" #end", "self"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(Output(Case.first), Case.second);
  }
}

TEST_F(Directives, ErrorsOfArrays) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#declare A = array[0];", "Invalid dimension size for an array"},
      {"#declare A = array[-1];", "Invalid dimension size for an array"},
      {"#declare A = array[0.6];", "Invalid dimension size for an array"},
      {"#declare A = array;", "An array declaration must have at least one dimension"},
      {"#declare A = array[1][1][1][1][1][1];", "Too many array dimensions (maximum is five)"},
      {"#declare A = array[3] {1,2,3}; #declare B = A[-0.4];", "array index out of bounds"},
      {"#declare A = array[3] {1,2,3}; #declare B = A[3];", "array index out of bounds"},
      {"#declare A = array[3]; #declare B = A[0];", "attempt to access unitialized array element"},
      {"#declare A = array[2] {1, <1,2,3>};",
       "Attempt to redefine float array element as vector array element"},
      {"#declare A = array[2] {1, 2}; #declare A[0] = \"s\";",
       "Attempt to redefine float array element as string array element"},
      {"#declare A = array[2][2] {{1,2},{3}};", "rvalue expected"},
      {"#declare A = array[1] {1, 2};",
       "'}' expected, but float function 'float literal' found instead"},
      {"#declare A = array[2][2]; #declare B = A[1];", "'[' expected, but ';' found instead"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(ErrorOfImport(Case.first).Text, Case.second);
  }
}

// ---- Macros

TEST_F(Directives, MacrosDefinedCalledAndReturning) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#macro Sq(X) X*X #end #declare A = Sq(3); #declare B = Sq(3+1); "
       "#debug str(A, 0, 0) #debug str(B, 0, 0)",
       "916"},
      {"#macro Fact(N) #if (N <= 1) 1 #else N * Fact(N - 1) #end #end "
       "#debug str(Fact(5), 0, 0)",
       "120"},
      {"#macro Inc(V) #declare V = V + 1; #end #declare C = 1; Inc(C) Inc(C) Inc(C + 0) "
       "#debug str(C, 0, 0)",
       "3"},
      {"#macro Two(A, B) #debug str(A * 10 + B, 0, 0) #end Two(1 2) Two(1,,2)", "1212"},
      {"#macro M() #debug \"m\" #end M() M()", "mm"},
      // Arguments are read in the caller's scope.
      {"#declare A = 1; #declare X = 5; #macro M(A, B) #debug str(B, 0, 0) #end M(X, A)", "1"},
      // A parameter name is a name even where a macro of that name exists.
      {"#macro P() 1 #end #macro M(P) str(P, 0, 0) #end #debug M(7)", "7"},
      {"#macro M() #debug \"first\" #end #macro M() #debug \"second\" #end M()", "second"},
      {"#macro S(T) #declare T = concat(T, \"!\"); #end #declare Q = \"hi\"; S(Q) #debug Q", "hi!"},
      {"#macro Fill(A) #declare A[1] = 2; #end #declare B = array[2]; Fill(B) "
       "#debug str(B[1], 0, 0)",
       "2"},
      {"#macro C(X) #if (X > 0) #debug str(X, 0, 0) C(X - 1) #end #end C(3)", "321"},
      // The ';' after a value from a macro stands after the invocation.
      {"#macro Str() \"abc\" #end #declare S = Str(); #debug S", "abc"},
      {"#macro Arr() array[1] {1} #end #macro Wrap() Arr() #end #declare A = Wrap(); "
       "#debug str(A[0], 0, 0)",
       "1"},
      {"#macro Str() \"abc\" #debug \"in\" #end #declare S = Str(); #debug S", "inabc"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(Output(Case.first), Case.second);
  }
}

TEST_F(Directives, ErrorsOfMacros) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#macro M() #end M", "'(' expected, but end of file 'end of file' found instead"},
      // povray's words: an argument list that ends early, also at a '>' (no operator between
      // arguments), and a '<' that starts a vector there.
      {"#macro M(A, B) #end M(1)", "Expected 2 parameters but only 1 found"},
      {"#macro M(A, B) #end M()", "Expected 2 parameters but only 0 found"},
      {"#macro M(A, B) #end M(3 > 2, \"x\")", "Expected 2 parameters but only 1 found"},
      {"#macro M(A, B) #end M(3 < 2, \"x\")",
       "numeric expression expected, but string function 'string literal' found instead"},
      {"#macro M(A, B) #end M(1, 2, 3)", "')' expected, but ',' found instead"},
      {"#macro A(A) #end", "macro name coincides with parameter name"},
      {"#declare A = 1; #macro A() #end",
       "cannot redefine a regular identifier as a macro identifier"},
      {"#macro 1", "identifier expected "},
      {"#macro M(1) #end", "')' expected, but float function 'float literal' found instead"},
      // An #else standing directly in a macro body has no block to belong to.
      {"#macro M() #else #end M()", "unexpected #else directive"},
      {"#switch (1) #case (1) #macro M() #break #end M() #end",
       "#break directive wrapped by a conditional directive"},
      {"#macro M() #if (1) #end M()", "#end directive expected"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(ErrorOfImport(Case.first).Text, Case.second);
  }
}

TEST_F(Directives, ABodyFromAnEndedIncludeNamesItsFileAndLine) {
  Editor.Set("/scenes/lib.inc", "#macro Bad()\n  #debug \"in\"\n  #error \"in body\"\n#end\n");
  const Message E = ErrorOfImport("#include \"lib.inc\"\n\nBad()\n");
  EXPECT_EQ(E.Text, "user defined error - in body");
  EXPECT_EQ(E.File, "/scenes/lib.inc");
  EXPECT_EQ(E.Line, 2);
  ASSERT_EQ(Debugs.size(), 1u);
  EXPECT_EQ(Debugs[0].File, "/scenes/lib.inc");
  EXPECT_EQ(Debugs[0].Line, 1);
}

// Nothing that a macro run in the middle of an operation undefines or redefines is freed under
// the operation.
TEST_F(Directives, MacrosRunInsideOperationsFreeNothingUnderThem) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      // A by-reference argument stays held until it is bound.
      {"#macro Undef() #undef V 0 #end #macro Two(P, Q) #debug P #end "
       "#declare V = \"kept\"; Two(V, Undef())",
       "kept"},
      {"#macro Redef() #declare V = \"new\"; 0 #end #macro Two(P, Q) #debug P #end "
       "#declare V = \"old\"; Two(V, Redef())",
       "new"},
      // The macro's own record may go while its arguments are read.
      {"#macro Gone() #undef M 1 #end #macro M(X) #debug str(X, 0, 0) #end M(Gone())", "1"},
      {"#macro Gone() #macro M(Y) #debug \"other\" #end 1 #end #macro M(X) "
       "#debug str(X, 0, 0) #end M(Gone())",
       "1"},
      // An element whose inner array is redefined while the inner index is read.
      {"#macro In() #declare A[0] = array[1] {5}; 0 #end "
       "#declare A = array[1] {array[1] {4}}; #debug str(A[0][In()], 0, 0)",
       "<error: array redefined while its element was accessed>"},
      {"#macro Redef() #declare A = 1; 0 #end #declare A = array[2] {5, 6}; "
       "#declare B = A[Redef()];",
       "<error: array redefined while its element was accessed>"},
      {"#macro Undef() #undef A 0 #end #declare A = array[2] {5, 6}; #declare B = A[Undef()];",
       "<error: array redefined while its element was accessed>"},
      {"#macro Redef() #declare A = 1; 0 #end #declare A = array[2] {5, 6}; "
       "#declare A[Redef()] = 1;",
       "<error: array redefined while its element was accessed>"},
      {"#macro Redef() #declare A = 1; 7 #end #declare A = array[2] {5, 6}; "
       "#declare A[0] = Redef();",
       "<error: array redefined while its element was accessed>"},
      // The same array's own element assigned again inside the value is fine.
      {"#macro Set() #declare A[0] = 2; 3 #end #declare A = array[2] {5, 6}; "
       "#declare A[0] = Set(); #debug str(A[0], 0, 0)",
       "3"},
      {"#macro Undef() #undef A 1 #end #declare A = array[2] {5, 6}; #ifdef (A[Undef()]) #end",
       "<error: array redefined while its element was accessed>"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(Output(Case.first), Case.second);
  }
}

// ---- Hostile texts: each ends in one error, within an 8 MB stack, under the sanitizers.

// Runs Action on a thread with a stack of Size bytes.
void RunWithStack(std::size_t Size, const std::function<void()> &Action) {
  pthread_attr_t Attributes;
  ASSERT_EQ(pthread_attr_init(&Attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&Attributes, Size), 0);
  struct PRun {
    static void *Start(void *Argument) {
      (*static_cast<const std::function<void()> *>(Argument))();
      return nullptr;
    }
  };
  pthread_t Thread;
  ASSERT_EQ(pthread_create(&Thread, &Attributes, &PRun::Start,
                           const_cast<std::function<void()> *>(&Action)),
            0);
  pthread_join(Thread, nullptr);
  pthread_attr_destroy(&Attributes);
}

std::string Repeated(const std::string &Text, int Count) {
  std::string Result;
  for (int i = 0; i < Count; ++i)
    Result += Text;
  return Result;
}

TEST_F(Directives, HostileTextsEndInOneError) {
  const std::string MegaString =
      "#declare S = \"0123456789abcdef\"; #declare I = 0; "
      "#while (I < 16) #declare S = concat(S, S); #declare I = I + 1; #end\n";
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"#macro R(N) R(N + 1) #end R(0)", "Too many nested macro invocations (maximum is 256)"},
      {"#macro I(X) X #end #declare A = " + Repeated("I(", 300) + "1" + Repeated(")", 300) + ";",
       "Too many nested macro invocations (maximum is 256)"},
      {"#macro R() array[1] { R() } #end #declare A = R();",
       "Too deeply nested arrays (maximum is 64)"},
      {"#declare B = 0; #declare A = " + Repeated("#declare B = ", 3000) + "1;",
       "too deeply nested expression"},
      {"#declare A = " + Repeated("(", 3000) + "1;", "too deeply nested expression"},
      {"#declare A = array[10000][10000];", "Too many array elements (maximum is 4194304)"},
      {"#declare A = array[2147483647][2147483647][2147483647][2147483647][2147483647];",
       "Too many array elements (maximum is 4194304)"},
      {"#declare L = array[10]; #declare I = 0; "
       "#while (I < 10) #declare L[I] = array[1000000]; #declare I = I + 1; #end",
       "Too many array elements (maximum is 4194304)"},
      {"#declare A = " + Repeated("array[1] {", 70) + "1" + Repeated("}", 70),
       "Too deeply nested arrays (maximum is 64)"},
      {"#declare A = array[1]; #declare I = 0; "
       "#while (I < 70) #declare B = array[1] {A}; #declare A = B; #declare I = I + 1; #end",
       "Too deeply nested arrays (maximum is 64)"},
      {"#macro In(P) #declare P[0] = array[1]; In(P[0]) #end #declare A = array[1]; In(A)",
       "Too many nested macro invocations (maximum is 256)"},
      {MegaString + "#declare A = array[600]; #declare I = 0; "
                    "#while (I < 600) #declare A[I] = S; #declare I = I + 1; #end",
       "Memory Exhaustion"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first.substr(0, 80));
    RunWithStack(8 << 20, [&] {
      Errors.clear();
      Import(Case.first);
    });
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Text, Case.second);
    // Everything the import held is given back.
    EXPECT_EQ(Parser->FMemoryBudget.Elements(), 0);
    EXPECT_EQ(Parser->FMemoryBudget.Bytes(), 0);
  }
}

// A directive in a macro's parameter list may define a macro of the same name (found by the
// fuzzer): the import ends in one error or none, never in a failed internal check.
TEST_F(Directives, AMacroDefinedInsideItsOwnParameterListEndsCleanly) {
  for (const std::string Text :
       {"#macro Two(P, #macro Two(P, Q) #debug P #end Q) #debug P #end",
        "#macro Redef() #declare V = \"new\"; 0# end #macro Two(P,#macro Redef() #declare V = "
        "\"new\"; 0# end #macro Two(P, Q) #debug P #end #declare V = \"old\"; Two(V, Redef()) "
        "Q) #debug P #end #declare V = \"old\"; Two(V, Redef())"}) {
    SCOPED_TRACE(Text);
    Errors.clear();
    Import(Text);
    EXPECT_LE(Errors.size(), 1u);
    for (const auto &Error : Errors)
      EXPECT_EQ(Error.Text.find("Assertion"), std::string::npos) << Error.Text;
  }
}

// The byte limit fits the machine an import starts on: half the memory it has available, never
// less than 512 MiB (and so where the reading fails); a limit set for a run stays.
TEST(MemoryBudget, TheByteLimitIsHalfTheAvailableMemoryAndAtLeast512MiB) {
  const std::int64_t MiB = std::int64_t(1) << 20;
  const std::int64_t GiB = std::int64_t(1) << 30;
  const struct {
    std::int64_t Available;
    std::int64_t Limit;
  } Cases[] = {{0, 512 * MiB},       {-1, 512 * MiB},         {600 * MiB, 512 * MiB},
               {1 * GiB, 512 * MiB}, {1500 * MiB, 750 * MiB}, {20 * GiB, 10 * GiB},
               {24 * GiB, 12 * GiB}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Available);
    EXPECT_EQ(PPovMemoryBudget::ByteLimitFor(Case.Available), Case.Limit);
    PPovMemoryBudget Budget;
    Budget.ReadAvailable = [&Case] { return Case.Available; };
    Budget.FitToMachine();
    EXPECT_EQ(Budget.ByteLimit(), Case.Limit);
  }
  PPovMemoryBudget Fixed;
  Fixed.ReadAvailable = [] { return std::int64_t(24) << 30; };
  Fixed.SetByteLimit(64 * MiB);
  Fixed.FitToMachine();
  EXPECT_EQ(Fixed.ByteLimit(), 64 * MiB);
  // The machine's own reading: this one has some memory, and the limit follows it.
  EXPECT_GT(PPovMemoryBudget::AvailableMemory(), 0);
  PPovMemoryBudget Machine;
  Machine.FitToMachine();
  EXPECT_GE(Machine.ByteLimit(), PPovMemoryBudget::MaxBytes);
}

// Each import reads the machine when it starts.
TEST_F(Directives, AnImportFitsItsBudgetToTheMachineWhenItStarts) {
  const std::int64_t GiB = std::int64_t(1) << 30;
  Parser->FMemoryBudget = PPovMemoryBudget();
  std::int64_t Available = 24 * GiB;
  Parser->FMemoryBudget.ReadAvailable = [&Available] { return Available; };
  Import("sphere { 0, 1 }");
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Parser->FMemoryBudget.ByteLimit(), 12 * GiB);
  Available = 4 * GiB;
  Import("sphere { 0, 1 }");
  EXPECT_EQ(Parser->FMemoryBudget.ByteLimit(), 2 * GiB);
}

// Strings held by macro arguments and locals count as well; a lower limit spares the test
// filling the whole budget.
TEST_F(Directives, StringsOfArgumentsAndLocalsCountAgainstTheBudget) {
  Parser->FMemoryBudget.SetByteLimit(std::int64_t(64) << 20);
  Import("#declare S = \"0123456789abcdef\"; #declare I = 0; "
         "#while (I < 16) #declare S = concat(S, S); #declare I = I + 1; #end\n"
         "#macro M(X, N) #local Y = X; #if (N > 0) M(concat(Y, \"\"), N - 1) #end #end M(S, 100)");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "Memory Exhaustion");
  // Where the budget ran out: inside the macro, on the second line.
  EXPECT_EQ(Errors[0].Line, 1);
  EXPECT_EQ(Errors[0].File, "/scenes/scene.pov");
  EXPECT_EQ(Parser->FMemoryBudget.Bytes(), 0);
  // Within the limit the same text runs.
  Import("#declare S = \"0123456789abcdef\"; #declare I = 0; "
         "#while (I < 16) #declare S = concat(S, S); #declare I = I + 1; #end\n"
         "#macro M(X, N) #local Y = X; #if (N > 0) M(concat(Y, \"\"), N - 1) #end #end M(S, 10)");
  EXPECT_EQ(Errors.size(), 1u);
}

// What an import builds counts against the budget as well: a loop that builds without end stops
// by itself, naming the place where the budget ran out, and leaves an empty scene; a lower limit
// spares the test building the whole budget (and the kernel's naming and point lists, which grow
// slower the more they hold).
TEST_F(Directives, WhatAnImportBuildsCountsAgainstTheBudget) {
  struct Case {
    const char *Name;
    std::string Text;
    int Line; // from 0
  };
  const Case Cases[] = {
      {"objects", "#declare I = 0;\n#while (I < 10)\n  sphere { <I, 0, 0>, 0.2 }\n#end\n", 2},
      // A member is made when its keyword is seen ahead, still at the line before it.
      {"a union's members", "union {\n#while (1)\n  box { 0, 1 }\n#end\n}\n", 1},
      {"a mesh's triangles",
       "mesh {\n#while (1)\n  triangle { <0, 0, 0>, <1, 0, 0>, <0, 1, 0> }\n#end\n}\n", 2},
      {"declared textures", "#while (1)\n  #declare T = texture { pigment { rgb 1 } }\n#end\n", 1},
      {"texture layers", "sphere { 0, 1\n#while (1)\n  texture { pigment { rgb 1 } }\n#end\n}\n",
       2},
      {"a prism's points", "prism { 0, 1, 1000000000\n#while (1)\n  <0, 0>,\n#end\n}\n", 2},
  };
  // A loop nothing stops would end in a cancel instead.
  CancelAtProgress = 1000;
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Parser->FMemoryBudget.SetByteLimit(std::int64_t(64) << 10);
    Progress.clear();
    Errors.clear();
    Import(C.Text);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Text, "Memory Exhaustion");
    EXPECT_EQ(Errors[0].Line, C.Line);
    EXPECT_EQ(Errors[0].File, "/scenes/scene.pov");
    EXPECT_EQ(Scene->ChildCount(), 0);
    EXPECT_EQ(Scene->Attributes.Count(), 0);
    EXPECT_EQ(Parser->FMemoryBudget.Bytes(), 0);
    EXPECT_EQ(Cancels, 0);
  }
  // The next import starts with the whole budget again.
  Errors.clear();
  Import("sphere { 0, 1 }\n");
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Scene->ChildCount(), 1);
}

// The teardown after a runaway import goes on telling the progress window, so that it paints and
// hears Cancel while up to half a million objects are deleted: the reports see the scene shrink,
// and it ends empty.
TEST_F(Directives, TheTeardownOfARunawayImportReportsProgress) {
  std::vector<int> Counts;
  WhileProgress = [&] { Counts.push_back(Scene->ChildCount()); };
  Parser->FMemoryBudget.SetByteLimit(std::int64_t(4) << 20);
  Import("#declare I = 0;\n#while (I < 10)\n  sphere { <I, 0, 0>, 0.2 }\n#end\n");
  WhileProgress = nullptr;
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "Memory Exhaustion");
  EXPECT_EQ(Scene->ChildCount(), 0);
  const auto Most = std::max_element(Counts.begin(), Counts.end());
  ASSERT_NE(Most, Counts.end());
  EXPECT_GE(std::count_if(Most, Counts.end(), [&](int Count) { return Count < *Most; }), 2)
      << "most " << *Most;
}

// A loop that only computes builds nothing: it runs in flat memory until it is cancelled.
TEST_F(Directives, ALoopThatOnlyComputesRunsUntilCancelled) {
  Parser->FMemoryBudget.SetByteLimit(std::int64_t(64) << 10);
  std::int64_t MostBuilt = 0;
  std::int64_t MostBytes = 0;
  WhileProgress = [&] {
    MostBuilt = std::max(MostBuilt, Parser->FMemoryBudget.Built());
    MostBytes = std::max(MostBytes, Parser->FMemoryBudget.Bytes());
  };
  CancelAtProgress = 100;
  Import("#declare I = 0;\n#while (I < 10)\n  #declare J = I;\n"
         "  #declare S = concat(\"a\", str(J, 0, 0));\n#end\n");
  EXPECT_EQ(Cancels, 1);
  EXPECT_TRUE(Errors.empty()) << Errors[0].Text;
  EXPECT_EQ(static_cast<int>(Progress.size()), 100);
  EXPECT_EQ(MostBuilt, 0);
  EXPECT_LT(MostBytes, 1024);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
