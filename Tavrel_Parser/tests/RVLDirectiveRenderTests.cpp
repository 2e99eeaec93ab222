#include "Tavrel_Parser/tests/RVLParserTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// Probes of directives, declarations, arrays and macros; each prints one line "P<n>|<answer>"
// through #debug. The same scene is read by us and by povray 3.7.
const char *const Probes[] = {
    "#if (0.000005) #debug \"P1|T\\n\" #else #debug \"P1|F\\n\" #end\n",
    "#declare X = 0.000005; #while (X) #debug \"P2|W\\n\" #declare X = 0; #end\n",
    "#debug \"P3|\" #switch (2) #case (1) #debug \"P\" #case (2) #debug \"Q\" #case (3) "
    "#debug \"R\" #break #case (4) #debug \"S\" #end #debug \"\\n\"\n",
    "#debug \"P4|\" #switch (5) #case (1) #debug \"P\" #else #debug \"E\" #end #debug \"\\n\"\n",
    "#debug \"P5|\" #switch (2) #range (1 3) #debug \"in\" #end #debug \"\\n\"\n",
    "#macro Probe6() #end #declare Arr6 = array[2]; #debug \"P6|\" "
    "#ifdef (Probe6) #debug \"m\" #end #ifdef (Arr6) #debug \"a\" #end "
    "#ifdef (Arr6[1]) #debug \"e\" #end #declare Arr6[1] = 1; #ifdef (Arr6[1]) #debug \"E\" #end "
    "#undef Arr6[1] #ifndef (Arr6[1]) #debug \"u\" #end #debug \"\\n\"\n",
    "#macro Probe7() 1 #end #undef Probe7 #ifndef (Probe7) #debug \"P7|gone\\n\" #end\n",
    "#macro Sq(X) X*X #end #debug concat(\"P8|\", str(Sq(3), 0, 0), \",\", str(Sq(3+1), 0, 0), "
    "\"\\n\")\n",
    "#macro Fact(N) #if (N <= 1) 1 #else N * Fact(N - 1) #end #end "
    "#debug concat(\"P9|\", str(Fact(5), 0, 0), \"\\n\")\n",
    "#macro Inc(V) #declare V = V + 1; #end #declare C10 = 1; Inc(C10) Inc(C10) Inc(C10 + 0) "
    "#debug concat(\"P10|\", str(C10, 0, 0), \"\\n\")\n",
    "#macro Two(A, B) str(A * 10 + B, 0, 0) #end "
    "#debug concat(\"P11|\", Two(1, 2), \"\\n\")\n",
    "#declare A12 = 1; #declare X12 = 5; #macro M12(A12, B) str(B, 0, 0) #end "
    "#debug concat(\"P12|\", M12(X12, A12), \"\\n\")\n",
    "#declare A13 = array[3] {10, 11, 12}; "
    "#debug concat(\"P13|\", str(A13[1.5], 0, 0), \",\", str(A13[1.99], 0, 0), \"\\n\")\n",
    "#declare A14 = array[2.7]; #debug concat(\"P14|\", str(dimension_size(A14, 1), 0, 0), "
    "\"\\n\")\n",
    "#declare A15 = array[2] {array[2] {1, 2}, array[2] {3, 4}}; "
    "#debug concat(\"P15|\", str(A15[1][0], 0, 0), \"\\n\")\n",
    "#declare A16 = array[2] {array[1] {1}, array[1] {2}}; #declare D16 = A16; "
    "#declare D16[1][0] = 9; #debug concat(\"P16|\", str(A16[1][0], 0, 0), \",\", "
    "str(D16[1][0], 0, 0), \"\\n\")\n",
    "#declare X17 = 1; #macro M17() #local X17 = 2; str(X17, 0, 0) #end "
    "#debug concat(\"P17|\", M17(), \",\", str(X17, 0, 0), \"\\n\")\n",
    "#macro S18(T) #declare T = concat(T, \"!\"); #end #declare Q18 = \"hi\"; S18(Q18) "
    "#debug concat(\"P18|\", Q18, \"\\n\")\n",
    "#debug \"P19|\" #declare I = 0; #while (I < 3) #declare J = 0; #while (J < I) #debug \"x\" "
    "#declare J = J + 1; #end #declare I = I + 1; #debug \"/\" #end #debug \"\\n\"\n",
    "#declare A20 = array[2][2] {{1 2}{3 4}}; #declare B20 = array[2][2] {{1,2},{3,4},}; "
    "#debug concat(\"P20|\", str(A20[1][1] + B20[1][1], 0, 0), \"\\n\")\n",
    "#declare A21 = 1; #macro Re21() #declare A21 = 2; 3 #end #declare A21 = Re21(); "
    "#debug concat(\"P21|\", str(A21, 0, 0), \"\\n\")\n",
    "#macro C22(X) #if (X > 0) #debug str(X, 0, 0) C22(X - 1) #end #end "
    "#debug \"P22|\" C22(3) #debug \"\\n\"\n",
    "#declare A23 = array[2] {\"a\", \"b\"}; #declare A23[0] = concat(A23[1], A23[1]); "
    "#debug concat(\"P23|\", A23[0], \"\\n\")\n",
    "#macro Fill24(A) #declare A[1] = 2; #end #declare B24 = array[2]; Fill24(B24) "
    "#debug concat(\"P24|\", str(B24[1], 0, 0), \"\\n\")\n",
    "#version 3.5; #debug concat(\"P25|\", str(version, 0, 1), \"\\n\") #version 3.7;\n",
    "#declare V26 = <1, 2, 3>; #declare F26 = (2); #declare C26 = rgb <1, 0.5, 0>; "
    "#debug concat(\"P26|\", vstr(3, V26, \",\", 0, 0), \",\", str(F26, 0, 0), \",\", "
    "str(C26.green, 0, 1), \"\\n\")\n",
    "#macro Str27() \"abc\" #end #declare S27 = Str27(); "
    "#debug concat(\"P27|\", S27, \"\\n\")\n",
    "#macro Arr28() array[1] {1} #end #macro Wrap28() Arr28() #end #declare A28 = Wrap28(); "
    "#debug concat(\"P28|\", str(A28[0], 0, 0), \"\\n\")\n",
};

// Intended divergences: the probes whose answer differs from povray's, each with the reason.
// Others that one run cannot show, because povray stops at them:
// - arguments without commas (M(1 2)) and empty ones (M(1,,2)) are accepted; povray 3.7 counts
//   too few parameters;
// - nested macro invocations stop at 256 with a message; povray 3.7 stops near 98;
// - arrays hold at most 4,194,304 elements in one import and nest at most 64 deep, and arrays
//   and strings together at most 512 MiB; povray 3.7 allocates until the system refuses;
// - a macro run inside an array index that redefines the array ends the import; povray 3.7
//   crashes there;
// - the ';' after a string, array or object that a macro body gave is found past any directives
//   that end the body (#macro S() "a" #debug "" #end #declare X = S();); povray 3.7 finds it
//   only right after the body's #end.
const std::map<int, std::string> &Divergences() {
  static const std::map<int, std::string> List = {
      {1, "#if rounds its value to single precision and takes only magnitudes above 0.00001 as "
          "true; povray 3.7 takes 0.000005 as true"}};
  return List;
}

std::map<int, std::string> ProbeLines(const std::string &Text) {
  std::map<int, std::string> Lines;
  std::istringstream In(Text);
  std::string Line;
  while (std::getline(In, Line)) {
    const std::string::size_type P = Line.find("P");
    const std::string::size_type Bar = Line.find('|', P == std::string::npos ? 0 : P);
    if (P == std::string::npos || Bar == std::string::npos || Bar == P + 1 ||
        Line.find_first_not_of("0123456789", P + 1) != Bar)
      continue;
    Lines[std::stoi(Line.substr(P + 1, Bar - P - 1))] = Line.substr(Bar + 1);
  }
  return Lines;
}

} // namespace

TEST(Render, DirectivesAndMacrosAgreeWithPovRay) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed (Debian package povray): render skipped";
  std::string Scene = "#version 3.7;\n";
  for (const char *Probe : Probes)
    Scene += Probe;

  Support::RegisterKernelFactories();
  TRVLImporterOptions Options;
  PPovParser Parser(&Options);
  std::unique_ptr<PScene> Target(PFactories::Factories().SceneFactory()->Create());
  FakeEditorFiles Editor;
  Editor.Set("/scenes/probes.pov", Scene);
  std::string Ours;
  std::string Error;
  Parser.OnDebug = [&](int, const char *Text, const char *) {
    Ours += std::string(Text).substr(std::string("user defined debug message - ").size());
  };
  Parser.OnError = [&](int Line, const char *Text, const char *) {
    Error = std::to_string(Line) + ": " + Text;
  };
  Parser.Parse(Target.get(), "/scenes/probes.pov", &Editor);
  ASSERT_EQ(Error, "");

  namespace fs = std::filesystem;
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_directive_render_" + std::to_string(::getpid()));
  fs::remove_all(Folder);
  fs::create_directories(Folder / "home");
  std::ofstream(Folder / "scene.pov") << Scene;
  const std::string Command = "cd '" + Folder.string() + "' && HOME='" +
                              (Folder / "home").string() +
                              "' timeout 120 povray +Iscene.pov -O/dev/null +W1 +H1 -D -V "
                              "> povray.log 2>&1";
  const int Status = std::system(Command.c_str());
  std::ifstream Log(Folder / "povray.log");
  const std::string Text((std::istreambuf_iterator<char>(Log)), std::istreambuf_iterator<char>());
  fs::remove_all(Folder);
  ASSERT_EQ(Status, 0) << Text;

  const std::map<int, std::string> Mine = ProbeLines(Ours);
  const std::map<int, std::string> Theirs = ProbeLines(Text);
  const int Count = static_cast<int>(sizeof Probes / sizeof Probes[0]);
  for (int i = 1; i <= Count; ++i) {
    SCOPED_TRACE("P" + std::to_string(i));
    ASSERT_EQ(Mine.count(i), 1u) << Ours;
    ASSERT_EQ(Theirs.count(i), 1u) << Text;
    if (Divergences().count(i) != 0) {
      EXPECT_NE(Mine.at(i), Theirs.at(i)) << "no longer diverges: " << Divergences().at(i);
    } else {
      EXPECT_EQ(Mine.at(i), Theirs.at(i));
    }
  }
}

} // namespace ParserTest
} // namespace RVL
