// Declarations of constructs the importer does not build (quadrics, polys, isosurfaces,
// functions, ...) and deprecated declarations: what stands, what refuses and where.
#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

namespace RVL {
namespace ParserTest {
namespace {

class UnsupportedDeclarations : public ParserFixture {
protected:
  // The error of an import of Text as "line: message", or "<none>".
  std::string ImportError(const std::string &Text) {
    Errors.clear();
    Debugs.clear();
    Warnings.clear();
    Scene.reset(PFactories::Factories().SceneFactory()->Create());
    Import(Text);
    return Errors.empty() ? std::string("<none>")
                          : std::to_string(Errors[0].Line) + ": " + Errors[0].Text;
  }
  // The #debug texts of the last import, without their prefix, joined.
  std::string DebugText() const {
    std::string Result;
    for (const Message &M : Debugs)
      Result += M.Text.substr(std::string("user defined debug message - ").size());
    return Result;
  }
};

// Each construct, declared and never used, costs the scene nothing; the name is a name like any.
TEST_F(UnsupportedDeclarations, UnusedDeclarationsImport) {
  const std::vector<std::string> Cases = {
      "#declare Q = quadric { <1, 1, 0>, <0, 0, 0>, <0, 0, 0>, -1 }",
      "#declare P = poly { 5, <1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0> "
      "sturm }",
      "#declare C = cubic { <1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1> }",
      "#local Q = quartic { <1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
      "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1> };",
      "#declare I = isosurface { function { x*x + y*y + z*z - 1 } contained_by { box { -2, 2 } "
      "} }",
      "#declare P = parametric { function { u } function { v } function { 0 } <0, 0>, <1, 1> }",
      "#declare J = julia_fractal { <-0.08, 0.7, 0, 0> quaternion sqr max_iteration 8 }",
      "#declare F = function { x + y }",
      "#declare F = function(a, b) { a * b + F2(a) }",
      "#declare F = function { pigment { checker rgb 1 rgb 0 } };",
      // Names inside a skipped value are only names, even those of other such values and
      // macros; its directives still run.
      "#declare G = function { x } #macro M() } #end\n"
      "#declare F = function { G(x, y, z) + M() #if (1) + 1 #else } #end }",
  };
  for (const std::string &Case : Cases) {
    SCOPED_TRACE(Case);
    EXPECT_EQ(ImportError(Case + "\nsphere { 0, 1 }\n#debug \"done\""), "<none>");
    EXPECT_EQ(DebugText(), "done");
    EXPECT_EQ(Scene->ChildCount(), 1);
  }
}

// Naming such a name is no use of it: testing, undefining and declaring it again stand.
TEST_F(UnsupportedDeclarations, NamingIsNoUse) {
  EXPECT_EQ(ImportError("#declare Q = quadric { <1, 1, 0>, 0, 0, -1 }\n"
                        "#ifdef (Q) #debug \"a\" #end #if (defined(Q)) #debug \"b\" #end\n"
                        "#macro M(Q) #debug str(Q, 0, 0) #end M(1)\n"
                        "#undef Q #ifndef (Q) #debug \"c\" #end\n"
                        "#declare F = function { x }\n"
                        "#declare F = 2; #debug str(F, 0, 0)\n"
                        "#declare G = function { x } #local G = sphere { 0, 1 } object { G }"),
            "<none>");
  EXPECT_EQ(DebugText(), "ab1c2");
}

// A use refuses with the construct's refusal, the name and the place of the declaration; the
// error stands where the name is used.
TEST_F(UnsupportedDeclarations, UsesRefuseNamingTheDeclaration) {
  const std::string Quadric = "#declare Q = \n quadric { <1, 1, 0>, 0, 0, -1 }\n";
  const std::string Refused = "'quadric' object is not currently supported by Tavrel3D - 'Q' "
                              "is declared as one in \"/scenes/scene.pov\" line 1";
  const std::string Function = "#declare F = function(a) { a * 2 }\n";
  const std::string FunctionRefused = "'function' is not currently supported by Tavrel3D - 'F' "
                                      "is declared as one in \"/scenes/scene.pov\" line 1";
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {Quadric + "object { Q }", "2: " + Refused},
      {Quadric + "union { sphere { 0, 1 } object { Q translate x } }", "2: " + Refused},
      {Quadric + "#declare R = Q;", "2: " + Refused},
      {Quadric + "#declare R = object { Q }", "2: " + Refused},
      {Quadric + "#macro M(A) #end\nM(Q)", "3: " + Refused},
      {Quadric + "#declare A = array[1] { Q }", "2: " + Refused},
      {Quadric + "sphere { 0, 1 pigment { Q } }", "2: " + Refused},
      {Quadric + "#macro M() object { Q } #end\n\nM()", "2: " + Refused},
      {Function + "#declare V = F(2);", "1: " + FunctionRefused},
      {Function + "#declare G = function { F(x) }\n#declare V = G(1);",
       "2: 'function' is not currently supported by Tavrel3D - 'G' is declared as one in "
       "\"/scenes/scene.pov\" line 2"},
      // Declared with #local in a macro and used by the next directive, as transforms.inc's
      // vtransform does: the ';' after the function is read once its name stands.
      {"#macro VT(V)\n  #local fn = function { x * 2 }\n  #local R = fn(V.x, V.y, V.z);\n  R\n"
       "#end\n#declare P = VT(<1, 2, 3>);",
       "2: 'function' is not currently supported by Tavrel3D - 'fn' is declared as one in "
       "\"/scenes/scene.pov\" line 2"},
      {"#macro VT(V)\n  #local fn = function { x * 2 }\n  #declare P = fn(V.x, 0, 0);\n#end\n"
       "VT(<1, 2, 3>)",
       "2: 'function' is not currently supported by Tavrel3D - 'fn' is declared as one in "
       "\"/scenes/scene.pov\" line 2"},
      // A construct made directly refuses at once, declared or not.
      {"#declare U = object { quadric { <1, 1, 0>, 0, 0, -1 } }",
       "0: 'quadric' object is not currently supported by Tavrel3D"},
      {"#declare A = array[1] { poly { 2, <1, 0, 0, 0, 0, 0, 0, 0, 0, -1> } }",
       "0: 'poly' object is not currently supported by Tavrel3D"},
      {"#macro M(A) #end M(function { x })", "0: 'function' is not currently supported by "
                                             "Tavrel3D"},
      {"#declare F = function { x ",
       "0: no closing brace in function, end of file '' found instead"},
      {"#declare F = function(a, b { x }", "0: ')' expected, but '{' found instead"},
      {"#declare Q = quadric <1, 1, 0>", "0: '{' expected after quadric"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    EXPECT_EQ(ImportError(Case.first), Case.second);
    EXPECT_EQ(Scene->ChildCount(), 0);
  }
}

// Declared in an include file, used in the scene: both places are named.
TEST_F(UnsupportedDeclarations, UseOfAnIncludedDeclarationNamesBothFiles) {
  Editor.Set("/scenes/shapes.inc", "// quadrics\n\n#declare Cylinder_Z =\n quadric {\n"
                                   " <1, 1, 0>, <0, 0, 0>, <0, 0, 0>, -1\n }\n");
  EXPECT_EQ(ImportError("#include \"shapes.inc\"\nsphere { 0, 1 }\n"
                        "object { Cylinder_Z pigment { rgb 1 } }"),
            "2: 'quadric' object is not currently supported by Tavrel3D - 'Cylinder_Z' is "
            "declared as one in \"/scenes/shapes.inc\" line 3");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].File, "/scenes/scene.pov");
}

// A deprecated declaration stands; its message is reported where the name is used: at the
// first use only with once.
TEST_F(UnsupportedDeclarations, DeprecatedDeclarationsWarnAtTheirUse) {
  EXPECT_EQ(ImportError("#declare deprecated once \"use B\" A = 1;\n"
                        "#declare deprecated concat(\"no \", \"C\") C = pigment { rgb 1 }\n"
                        "#ifdef (A) #declare D = A + A; #end\n"
                        "#declare E = A;\n"
                        "sphere { 0, 1 pigment { C } } sphere { 0, 1 pigment { C } }\n"
                        "#declare deprecated = 3; #debug str(D + deprecated, 0, 0)"),
            "<none>");
  EXPECT_EQ(DebugText(), "5");
  ASSERT_EQ(Warnings.size(), 3u);
  EXPECT_EQ(Warnings[0].Text, "use B");
  EXPECT_EQ(Warnings[0].Line, 2);
  EXPECT_EQ(Warnings[1].Text, "no C");
  EXPECT_EQ(Warnings[1].Line, 4);
  EXPECT_EQ(Warnings[2].Text, "no C");
  EXPECT_EQ(Scene->ChildCount(), 2);

  Options.WarningsOptions()->SetParserWarnings(TRVLImporterWarningsOptions::pwNone);
  EXPECT_EQ(ImportError("#declare deprecated \"m\" A = 1; #declare B = A;"), "<none>");
  EXPECT_TRUE(Warnings.empty());
}

} // namespace
} // namespace ParserTest
} // namespace RVL
