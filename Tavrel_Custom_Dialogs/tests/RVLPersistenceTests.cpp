#include "RVLDialogsTestSupport.h"

#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ftw.h>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace RVL {
namespace {

using namespace DialogsTest;

int RemoveEntry(const char *Path, const struct stat *, int, struct FTW *) {
  return std::remove(Path);
}

// Each test writes into a settings store of its own, in a folder given as HOME and XDG folders.
class PersistenceTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "tavrel-dialogs-XXXXXX").string();
    ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
    FFolder = Pattern;
    FSaved = {Get("HOME"), Get("XDG_CONFIG_HOME"), Get("XDG_DATA_HOME")};
    setenv("HOME", FFolder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (FFolder + "/data").c_str(), 1);
  }
  void TearDown() override {
    Restore("HOME", FSaved[0]);
    Restore("XDG_CONFIG_HOME", FSaved[1]);
    Restore("XDG_DATA_HOME", FSaved[2]);
    nftw(FFolder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  }

  static std::pair<bool, std::string> Get(const char *Name) {
    const char *Value = std::getenv(Name);
    return {Value != nullptr, Value != nullptr ? Value : ""};
  }
  static void Restore(const char *Name, const std::pair<bool, std::string> &Value) {
    if (Value.first)
      setenv(Name, Value.second.c_str(), 1);
    else
      unsetenv(Name);
  }

  // Runs the step in a process of its own, as another run of the program would.
  static void InAnotherProcess(const std::function<void()> &Step) {
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      int Code = 0;
      try {
        Step();
      } catch (...) {
        Code = 1;
      }
      _exit(Code);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0);
  }

  static void Host(TRVLCustomDialog &Dialog, bool AssignRemember, bool Remember,
                   const std::string &Key) {
    if (AssignRemember)
      Dialog.OnGetRememberLastSessionState = [Remember](QObject *, bool &R) { R = Remember; };
    Dialog.OnGetApplicationRegistryTopKey = [Key](QObject *, std::string &K) { K = Key; };
  }

  std::string FFolder;
  std::vector<std::pair<bool, std::string>> FSaved;
};

TEST_F(PersistenceTest, ExpansionIsWrittenByOneRunAndReadByTheNextAsTheHostAllows) {
  const std::string Key = "Software\\Tavrel3D\\v1.0";
  InAnotherProcess([&] {
    TLog Log;
    TTestDialog Sphere("Dialog_Sphere", Log), Box("Dialog_Box", Log);
    Sphere.SetExpanded(true);
    Host(Sphere, false, false, Key); // remember unassigned: still written
    Host(Box, true, true, Key);
    Sphere.SavePersistentData();
    Box.SavePersistentData();
  });
  EXPECT_TRUE(TRVLSettingsStore::KeyExists("\\" + Key + "\\Dialog_Sphere"));

  struct Case {
    const char *Name;
    bool AssignRemember, Remember;
    std::string Key;
    bool Expanded;
  };
  const std::vector<Case> Cases = {
      {"remember on", true, true, Key, true},
      {"remember off", true, false, Key, false},
      {"remember unassigned", false, false, Key, false},
      {"no key", true, true, "", false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    TLog Log;
    TTestDialog Sphere("Dialog_Sphere", Log);
    Host(Sphere, C.AssignRemember, C.Remember, C.Key);
    Sphere.LoadPersistentData();
    EXPECT_EQ(Sphere.Expanded(), C.Expanded);
  }
  TLog Log;
  TTestDialog Box("Dialog_Box", Log);
  Box.SetExpanded(true);
  Host(Box, true, true, Key);
  Box.LoadPersistentData(); // stored collapsed
  EXPECT_FALSE(Box.Expanded());
}

// The dialogs keep their state through the controls library's copy of the store's code, this
// program through its own copy: a batch opened here takes in what the dialogs save, and the file
// is written once, when it ends. (With a store of each copy's own, the dialogs waited for ever
// for the lock the batch held; they save on a thread of their own so that such a wait fails the
// test instead of hanging it, and ends when the batch does.)
TEST_F(PersistenceTest, DialogsSaveIntoABatchOpenedElsewhereInTheProcess) {
  const std::string Key = "Software\\Tavrel3D\\v1.0";
  TLog Log;
  TTestDialog Sphere("Dialog_Sphere", Log), Box("Dialog_Box", Log);
  Host(Sphere, true, true, Key);
  Host(Box, true, true, Key);
  Sphere.SetExpanded(true);
  const unsigned long Before = TRVLSettingsStore::FileWrites();
  auto Batch = std::make_unique<TRVLSettingsStore::TWriteBatch>();
  auto Saved = std::async(std::launch::async, [&] {
    Sphere.SavePersistentData();
    Box.SavePersistentData();
  });
  // A bound that only a wait for the batch's lock reaches, however loaded the machine.
  const bool InTime = Saved.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
  EXPECT_TRUE(InTime) << "the dialogs waited for the lock of the open batch";
  if (InTime) {
    EXPECT_TRUE(TRVLSettingsStore::KeyExists("\\" + Key + "\\Dialog_Box"));
    EXPECT_EQ(Before, TRVLSettingsStore::FileWrites());
  }
  EXPECT_TRUE(Batch->End());
  Saved.wait();
  EXPECT_EQ(Before + 1, TRVLSettingsStore::FileWrites());
  InAnotherProcess([&] {
    TLog Other;
    TTestDialog Read("Dialog_Sphere", Other);
    Host(Read, true, true, Key);
    Read.LoadPersistentData();
    if (!Read.Expanded())
      throw std::runtime_error("the sphere dialog's state was not stored");
  });
}

TEST_F(PersistenceTest, WithoutAKeyTheStoreIsNotTouchedAndANamelessDialogFails) {
  TLog Log;
  TTestDialog Dialog("", Log);
  Host(Dialog, true, true, "");
  Dialog.SavePersistentData();
  Dialog.LoadPersistentData();
  struct stat Info;
  EXPECT_NE(stat(TRVLSettingsStore::FilePath().c_str(), &Info), 0);
  Host(Dialog, true, true, "Software\\Tavrel3D\\v1.0");
  EXPECT_THROW(Dialog.SavePersistentData(), EAssertionFailed);
  EXPECT_THROW(Dialog.LoadPersistentData(), EAssertionFailed);
}

// A popup that only remembers a placement.
class TPlacedPopup : public TRVLCustomPopupDialog {
public:
  TRVLCustomPopupDialogForm *CreateDialogForm() override { return nullptr; }
};

TEST_F(PersistenceTest, PopupPlacementsAreWrittenAlwaysAndReadOnlyWhenRemembered) {
  const std::string Key = "Software\\Tavrel3D\\v1.0";
  const auto Wire = [&](TRVLCustomPopupDialog &Popup, bool Assign, bool Remember) {
    Popup.setObjectName("Popup_GlobalSettings");
    if (Assign)
      Popup.OnGetRememberLastSessionState = [Remember](QObject *, bool &R) { R = Remember; };
    Popup.OnGetApplicationRegistryTopKey = [Key](QObject *, std::string &K) { K = Key; };
  };
  {
    TPlacedPopup Fresh; // nothing stored: the section is missing
    Wire(Fresh, true, true);
    Fresh.LoadPersistentData();
    EXPECT_EQ(Fresh.Placement(), TRVLPopupPlacement());
  }
  InAnotherProcess([&] {
    TPlacedPopup Popup;
    Wire(Popup, false, false);
    Popup.SetPlacement({10, 20, 300, 200});
    Popup.SavePersistentData();
  });
  for (const bool Remember : {false, true}) {
    SCOPED_TRACE(Remember);
    TPlacedPopup Popup;
    Wire(Popup, true, Remember);
    Popup.LoadPersistentData();
    EXPECT_EQ(Popup.Placement(),
              (Remember ? TRVLPopupPlacement{10, 20, 300, 200} : TRVLPopupPlacement()));
  }
  {
    // Values missing in the section stay at -1: the next opening is centred.
    TRVLRegistry Registry;
    Registry.OpenKey("\\" + Key + "\\Popup_Radiosity");
    Registry.WriteInt("Left", 5);
    TPlacedPopup Popup;
    Wire(Popup, true, true);
    Popup.setObjectName("Popup_Radiosity");
    Popup.LoadPersistentData();
    EXPECT_EQ(Popup.Placement(), (TRVLPopupPlacement{5, -1, -1, -1}));
  }
}

} // namespace
} // namespace RVL
