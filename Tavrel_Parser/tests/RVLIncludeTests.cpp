#include "Tavrel_Parser/tests/RVLParserTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLStuckOpenWatchdog.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace RVL {
namespace ParserTest {
namespace {

// The bytes this process has read through read(2) and its kind so far; -1 when the system does
// not say.
long long BytesRead() {
  std::ifstream In("/proc/self/io");
  std::string Key;
  long long Value = -1;
  while (In >> Key >> Value)
    if (Key == "rchar:")
      return Value;
  return -1;
}

// A file that keeps growing as it is read: each read of it, before it is carried out, first
// appends Step blank lines' worth of bytes, Times times, and then Last, as a program writing the
// file as fast as it is read would. fanotify's permission events hold each read until the file
// has grown, so the growth is there whatever the timing; they need root, Why says so otherwise.
class PGrowingFile {
public:
  PGrowingFile(const std::string &Path, std::size_t Step, int Times, std::string Last)
      : FStep(Step), FTimes(Times), FLast(std::move(Last)) {
    FWriter = ::open(Path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    FNotify = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (FWriter < 0 || FNotify < 0 || ::pipe2(FStop, O_CLOEXEC) != 0 ||
        ::fanotify_mark(FNotify, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, Path.c_str()) != 0) {
      Why = std::string("fanotify's permission events are not available here: ") +
            std::strerror(errno);
      return;
    }
    FListener = std::thread([this] { Listen(); });
  }
  ~PGrowingFile() {
    if (FListener.joinable()) {
      [[maybe_unused]] const ssize_t Written = ::write(FStop[1], "x", 1);
      FListener.join();
    }
    for (int Descriptor : {FWriter, FNotify, FStop[0], FStop[1]})
      if (Descriptor >= 0)
        ::close(Descriptor);
  }
  std::string Why;

private:
  void Listen() {
    const std::string Blank = std::string(63, ' ') + '\n';
    for (;;) {
      pollfd Waited[2] = {{FNotify, POLLIN, 0}, {FStop[0], POLLIN, 0}};
      if (::poll(Waited, 2, -1) < 0 && errno != EINTR)
        return;
      if (Waited[1].revents != 0)
        return;
      alignas(fanotify_event_metadata) char Buffer[4096];
      const ssize_t Count = ::read(FNotify, Buffer, sizeof Buffer);
      if (Count <= 0)
        continue;
      auto *Event = reinterpret_cast<fanotify_event_metadata *>(Buffer);
      for (ssize_t Left = Count; FAN_EVENT_OK(Event, Left); Event = FAN_EVENT_NEXT(Event, Left)) {
        if (FGrown < FTimes) {
          std::string Lines;
          while (Lines.size() < FStep)
            Lines += Blank;
          [[maybe_unused]] const ssize_t Written = ::write(FWriter, Lines.data(), Lines.size());
          ++FGrown;
        } else if (!FLast.empty()) {
          [[maybe_unused]] const ssize_t Written = ::write(FWriter, FLast.data(), FLast.size());
          FLast.clear();
        }
        fanotify_response Answer{Event->fd, FAN_ALLOW};
        [[maybe_unused]] const ssize_t Answered = ::write(FNotify, &Answer, sizeof Answer);
        if (Event->fd >= 0)
          ::close(Event->fd);
      }
    }
  }
  std::size_t FStep;
  int FTimes;
  int FGrown = 0;
  std::string FLast;
  int FWriter = -1;
  int FNotify = -1;
  int FStop[2] = {-1, -1};
  std::thread FListener;
};

// Included files set the background, so what was read shows in the scene.
class Include : public ParserFixture {
protected:
  void SetUp() override {
    ParserFixture::SetUp();
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "tavrel-include-XXXXXX").string();
    const char *Made = ::mkdtemp(Pattern.data());
    ASSERT_NE(Made, nullptr);
    Folder = Made;
  }
  void TearDown() override { std::system(("rm -rf '" + Folder + "'").c_str()); }

  void Write(const std::string &Name, const std::string &Text) {
    const std::string Path = Folder + "/" + Name;
    ::mkdir(Path.substr(0, Path.rfind('/')).c_str(), 0700);
    std::ofstream(Path, std::ios::binary) << Text;
  }
  static std::string Background(double Red) {
    return "background { rgb " + std::to_string(Red) + " }\n";
  }
  double Red() const { return Scene->Background().Red().Value(-1); }
  void SearchPaths(const std::vector<std::string> &Paths) {
    Options.SearchPathsOptions()->AssignSearchPaths(Paths);
    MakeParser();
  }
  std::string Main() const { return Folder + "/scene.pov"; }

  std::string Folder;
};

TEST_F(Include, TheRenderersOwnColoursFileThroughASearchPath) {
  SearchPaths({"/usr/share/povray-3.7/include"});
  Import("#include \"colors.inc\"\nbackground { Red }\n", Main());
  // The file is found and read whole, its conditionals, declarations and macros included.
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text << " at " << Errors[0].File << ":"
                              << Errors[0].Line;
  EXPECT_FLOAT_EQ(Red(), 1);
}

TEST_F(Include, TheRenderersTextureFilesImportWhole) {
  SearchPaths({"/usr/share/povray-3.7/include"});
  Import("#include \"colors.inc\"\n#include \"textures.inc\"\n#include \"metals.inc\"\n"
         "#include \"woods.inc\"\n"
         "sphere { 0, 1 texture { T_Wood1 } }\nbox { 0, 1 texture { T_Brass_3C } }\n"
         "sphere { x, 1 texture { Jade } }\nsphere { y, 1 material { M_Glass } }\n",
         Main());
  ASSERT_TRUE(Errors.empty()) << Errors[0].Text << " at " << Errors[0].File << ":"
                              << Errors[0].Line;
  EXPECT_EQ(Scene->ChildCount(), 4);
}

TEST_F(Include, EditorFilesAreMatchedByTheirExactNamePart) {
  SearchPaths({Folder + "/lib"});
  Write("lib/colors.inc", Background(0.25));
  Editor.Set("/elsewhere/colors.inc", Background(0.75));
  Import("#include \"colors.inc\"", Main());
  EXPECT_TRUE(Errors.empty());
  EXPECT_FLOAT_EQ(Red(), 0.75f);
  // Another letter case in the editor is not the file: the search path's is read.
  Editor.Files.clear();
  Editor.Set("/elsewhere/Colors.inc", Background(0.75));
  Import("#include \"colors.inc\"", Main());
  EXPECT_TRUE(Errors.empty());
  EXPECT_FLOAT_EQ(Red(), 0.25f);
}

TEST_F(Include, NamesAreResolvedInOrder) {
  Write("a/x.inc", Background(0.1));
  Write("b/x.inc", Background(0.2));
  Write("b/y.inc", Background(0.3));
  Write("b/Mixed.Inc", Background(0.4));
  Write("sub/z.inc", Background(0.5));
  Write("x.inc", Background(0.6));
  SearchPaths({Folder + "/a", Folder + "/b"});
  const std::vector<std::pair<std::string, double>> Cases = {
      {"y.inc", 0.3},              // the second search path
      {"  y.inc  ", 0.3},          // blanks around the name
      {"x.inc", 0.6},              // the main file's folder before the search paths
      {"MIXED.INC", 0.4},          // letter case ignored when the exact name is missing
      {"sub\\\\z.inc", 0.5},       // a backslash separates folders
      {"sub/z.inc", 0.5},          // relative to the main file's folder
      {Folder + "/a/x.inc", 0.1}}; // a full name as written
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Errors.clear();
    Import("#include \"" + Case.first + "\"", Main());
    EXPECT_TRUE(Errors.empty()) << Errors[0].Text;
    EXPECT_NEAR(Red(), Case.second, 1e-6);
  }
  // With the main file elsewhere the first search path wins.
  Import("#include \"x.inc\"", "/scenes/scene.pov");
  EXPECT_NEAR(Red(), 0.1, 1e-6);
  // A name with a folder is not looked up in the search paths.
  Import("#include \"b/y.inc\"", "/scenes/scene.pov");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "unable to locate file: 'b/y.inc'");
  EXPECT_EQ(Errors[0].File, "/scenes/scene.pov");
  // Nor found in them.
  Errors.clear();
  Import("#include \"none.inc\"", "/scenes/scene.pov");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "unable to locate file: 'none.inc'");
}

// povray reads an image named by a scene from the folder it renders in, the scene's; the
// imported scene renders from where it is saved, or from a temporary folder before that.
TEST_F(Include, AnImageBesideTheSceneKeepsItsFolder) {
  Write("beside.png", "");
  Write("sub/under.png", "");
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"beside.png", Folder + "/beside.png"},
      {"sub/under.png", Folder + "/sub/under.png"},
      {"bumpmap_.png", "bumpmap_.png"}, // not beside it: povray's library paths find it
      {Folder + "/beside.png", Folder + "/beside.png"},
      // Named without its extension, which povray completes with its type's.
      {"beside", Folder + "/beside"}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Import("#declare P = pigment { image_map { png \"" + Case.first + "\" } }", Main());
    ASSERT_TRUE(Errors.empty()) << Errors[0].Text;
    POptical::PInterface &Pigments = Scene->Attributes.Pigments.Interface();
    // Each import adds to the scene: the newest pigment is this one's.
    ASSERT_GE(Pigments.ChildCount(), 1);
    auto *Pigment = dynamic_cast<PPigment *>(Pigments.Children(Pigments.ChildCount() - 1));
    ASSERT_NE(Pigment, nullptr);
    auto *Body = dynamic_cast<PImageMapPigmentBody *>(Pigment->PigmentBody());
    ASSERT_NE(Body, nullptr);
    EXPECT_EQ(Body->ImageFileName(), Case.second);
  }
}

TEST_F(Include, OnlyRegularFilesAreReadAndNothingBlocks) {
  ASSERT_EQ(::mkfifo((Folder + "/fifo.inc").c_str(), 0600), 0);
  ::mkdir((Folder + "/folder.inc").c_str(), 0700);
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"fifo.inc", "unable to read file: '" + Folder + "/fifo.inc'"},
      {"folder.inc", "unable to read file: '" + Folder + "/folder.inc'"},
      // Without search paths the message says where they are set.
      {"missing.inc", "unable to locate file: 'missing.inc' (the importer has no search paths: "
                      "add the folder that holds it in the options, under Importer options, "
                      "Search paths)"},
      {"", "unable to locate file: ''"}};
  // An open that waited on the pipe is released, and said, however long a loaded machine takes.
  TestSupport::PStuckOpenWatchdog Watchdog(Folder + "/fifo.inc");
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.first);
    Errors.clear();
    Import("\n#include \"" + Case.first + "\"", Main());
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Text, Case.second);
    EXPECT_EQ(Errors[0].File, Main());
    EXPECT_EQ(Errors[0].Line, 1);
  }
  EXPECT_FALSE(Watchdog.Stop()) << "an include waited on the pipe";
  Errors.clear();
  Import("#include sky", Main());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "string expression expected, but camera keyword 'sky' found instead");
}

// An include is read within the import's budget and at most to the size it had when it was
// opened, in steps between which Cancel is heard: a file larger than what the import may hold is
// refused by name and size before anything of it is read, a file that keeps growing is read to
// where it was when it was opened, and a Cancel pressed while a large file is read ends the
// import within a step of the file.
TEST_F(Include, AnIncludeIsReadInStepsToItsOpenedSizeWithinTheBudget) {
  constexpr long long Gib = 1024LL * 1024 * 1024, Mib = 1024LL * 1024;
  enum class TKind { Sparse, Growing, Cancelled };
  const struct {
    const char *Label;
    TKind Kind;
    long long Size;
    std::string Error; // expected, with the folder in front of the name
    double Red;        // the background the import leaves, -1: none
    long long MostRead;
  } Cases[] = {
      {"a 3 GiB sparse file", TKind::Sparse, 3 * Gib,
       "unable to read file: '" + Folder +
           "/big.inc' (3221225472 bytes, more than the 536870912 bytes the import may still hold)",
       -1, Mib},
      {"Cancel while a 256 MiB file is read", TKind::Cancelled, 256 * Mib, "", -1, 16 * Mib},
      {"a file that grows as it is read", TKind::Growing, 4 * Mib, "", 0.5, 5 * Mib},
  };
  std::string Skipped;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    const std::string Path = Folder + "/big.inc";
    ::unlink(Path.c_str());
    std::unique_ptr<PGrowingFile> Growing;
    if (Case.Kind == TKind::Growing) {
      std::string Text = Background(0.5);
      while (static_cast<long long>(Text.size()) < Case.Size)
        Text += std::string(63, ' ') + '\n';
      Write("big.inc", Text);
      // Grows by 1 MiB at each read, 64 times, then sets another background.
      Growing = std::make_unique<PGrowingFile>(Path, Mib, 64, Background(0.9));
      if (!Growing->Why.empty()) {
        Skipped += Growing->Why;
        continue;
      }
    } else {
      Write("big.inc", "");
      ASSERT_EQ(::truncate(Path.c_str(), Case.Size), 0) << std::strerror(errno);
    }
    Errors.clear();
    Cancels = 0;
    Parser->OnProgress = [&](int, int, int, const char *File, bool &Cancel) {
      Cancel = Case.Kind == TKind::Cancelled && File != nullptr && File == Path;
    };
    const long long Before = BytesRead();
    Import("\n#include \"big.inc\"\n", Main());
    const long long Read = BytesRead() - Before;
    Growing.reset();
    if (Case.Error.empty()) {
      EXPECT_TRUE(Errors.empty()) << Errors[0].Text;
    } else {
      EXPECT_EQ(Errors.size(), 1u);
      Errors.push_back({}); // so that the first exists, should none have come
      EXPECT_EQ(Errors[0].Text, Case.Error);
      EXPECT_EQ(Errors[0].File, Main());
      EXPECT_EQ(Errors[0].Line, 1);
    }
    EXPECT_EQ(Cancels, Case.Kind == TKind::Cancelled ? 1 : 0);
    if (Case.Red >= 0) {
      EXPECT_NEAR(Red(), Case.Red, 1e-6);
    }
    if (Before >= 0) {
      EXPECT_LT(Read, Case.MostRead);
    } else {
      Skipped = "/proc/self/io does not tell the bytes read; ";
    }
  }
  if (!Skipped.empty())
    GTEST_SKIP() << Skipped;
}

TEST_F(Include, ReadingGoesOnAfterTheDirectiveWithTheIncludersLines) {
  Write("a.inc", "\n\n" + Background(0.5));
  Import("#include \"a.inc\"\n\n}", Main());
  EXPECT_NEAR(Red(), 0.5, 1e-6);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Line, 2);
  EXPECT_EQ(Errors[0].File, Main());
  EXPECT_EQ(Errors[0].Text, "directive or object expected, but '}' found instead");
}

TEST_F(Include, AFileIncludedTwiceIsReadFromTheStartThroughOneStream) {
  Write("a.inc", "background { rgb Red }");
  std::size_t Streams = 0;
  Parser->OnError = [&](int, const char *Text, const char *) {
    Errors.push_back({0, Text, ""});
    Streams = Parser->Streams.size();
  };
  // The second include fails where the first left off: 'Red' is not a colour.
  Write("b.inc", Background(0.5));
  Import("#include \"b.inc\" #include \"b.inc\" #include \"a.inc\"", Main());
  EXPECT_EQ(Streams, 3u);
  EXPECT_NEAR(Red(), 0.5, 1e-6);
}

TEST_F(Include, OtherExtensionsWarnWithoutALine) {
  Write("notes.txt", Background(0.5));
  Import("\n#include \"notes.txt\"", Main());
  EXPECT_TRUE(Errors.empty());
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0].Line, -1);
  EXPECT_EQ(Warnings[0].File, Folder + "/notes.txt");
  EXPECT_EQ(Warnings[0].Text, "unknown file extension - assuming POV-Ray SDL file");
  EXPECT_NEAR(Red(), 0.5, 1e-6);
}

TEST_F(Include, AFileIncludingItselfStopsAtTheThirtyFourthEntry) {
  Write("self.inc", "#include \"self.inc\"");
  std::size_t Depth = 0;
  Parser->OnError = [&](int, const char *Text, const char *) {
    Errors.push_back({0, Text, ""});
    Depth = Parser->FileStack.size();
  };
  Import("#include \"self.inc\"", Main());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].Text, "Too many nested include files");
  EXPECT_EQ(Depth, 33u);
}

} // namespace
} // namespace ParserTest
} // namespace RVL
