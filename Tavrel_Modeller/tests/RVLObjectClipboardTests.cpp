/*
 * Checks which items the two clipboards hold, when they delete them and in what order. Kernel
 * items are wrapped in a template that writes a name to a shared log on destruction, so a test
 * hands items over, calls the clipboard and compares the log. The log is static and outlives a
 * test, so it has to be cleared before each one. Members are set directly where a test needs
 * several kinds held at once, since the setters replace what is there.
 */
#include "RVLModellerTestSupport.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLUVMapping.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ModellerTest;

// The names of the held items in the order they were deleted.
std::vector<std::string> &Deleted() {
  // A function-local static is built on first use and shared by all tests of the process.
  static std::vector<std::string> Log;
  return Log;
}

// An item of the kernel class Base that logs its deletion under a name.
template <class Base> class TLogged : public Base {
public:
  // The first argument is the log name; the rest are forwarded to the constructor of Base.
  template <class... Args>
  explicit TLogged(std::string Name, Args &&...Arguments)
      : Base(std::forward<Args>(Arguments)...), FName(std::move(Name)) {}
  // Base needs a virtual destructor that may throw, or this override would not compile. Being
  // virtual, it also logs items that the clipboard deletes through a base pointer.
  ~TLogged() noexcept(false) override { Deleted().push_back(FName); }

private:
  std::string FName;
};

using TKey = TLogged<PFloatKey>;

// These helpers return the kernel's base type and a raw pointer; the item is freed when the
// clipboard it was given to deletes it.
PObject *NewObject(const std::string &Name) { return new TLogged<PCamera>(Name, CameraInfo()); }
PObjectProperty *NewProperty(const std::string &Name) {
  return new TLogged<TestDoubles::TestProperty>(Name);
}
PTrack *NewTrack(const std::string &Name) { return new TLogged<PFloatTrack>(Name, TrackInfo()); }
PSequence *NewSequence(const std::string &Name) { return new TLogged<PFloatSequence>(Name); }

class ObjectClipboardTest : public testing::Test {
protected:
  // Removes names left by an earlier test, so each comparison starts from an empty log.
  ObjectClipboardTest() { Deleted().clear(); }
  PObjectClipboard Clipboard;
};

TEST_F(ObjectClipboardTest, EachSetterReplacesWhateverIsHeld) {
  Clipboard.SetObject(NewObject("object"));
  Clipboard.Special = true;
  Clipboard.SetProperty(NewProperty("property"));
  EXPECT_EQ(Deleted(), std::vector<std::string>({"object"}));
  EXPECT_EQ(Clipboard.Object, nullptr);
  EXPECT_FALSE(Clipboard.Special);
  Clipboard.SetTrack(NewTrack("track"));
  Clipboard.TrackCaption = "roll";
  Clipboard.SetSequence(NewSequence("sequence"));
  // Without keeping, adding a key replaces the held item just as a setter does, so "sequence"
  // joins the log.
  Clipboard.AddKey(0, new TKey("key"), false);
  EXPECT_EQ(Deleted(), std::vector<std::string>({"object", "property", "track", "sequence"}));
  // A null object is accepted and works as a clear: the key is deleted and nothing takes its
  // place.
  Clipboard.SetObject(nullptr);
  EXPECT_EQ(Deleted().back(), "key");
  EXPECT_EQ(Clipboard.KeyCount(), 0);
  EXPECT_EQ(Clipboard.TrackCaption, "roll") << "clearing keeps the track's caption";
  for (const void *Held :
       {static_cast<const void *>(Clipboard.Object), static_cast<const void *>(Clipboard.Property),
        static_cast<const void *>(Clipboard.Track), static_cast<const void *>(Clipboard.Sequence)})
    EXPECT_EQ(Held, nullptr);
}

// Clear deletes in a fixed order: the property, the object, the keys, the sequence, the track. Only
// one kind is held through the setters, so the order shows with the members set directly.
TEST_F(ObjectClipboardTest, ClearDeletesInOrderAndResetsSpecial) {
  // The keys go in first, because AddKey drops items of every other kind, even when it keeps the
  // keys. Frame 3 is added before frame 1 to show that the keys are deleted by frame, not by order
  // of adding.
  Clipboard.AddKey(3, new TKey("key 3"), false);
  Clipboard.AddKey(1, new TKey("key 1"), true);
  Clipboard.Track = NewTrack("track");
  Clipboard.Sequence = NewSequence("sequence");
  Clipboard.Object = NewObject("object");
  Clipboard.Property = NewProperty("property");
  Clipboard.Special = true;
  Clipboard.TrackCaption = "fov";
  Clipboard.Clear();
  EXPECT_EQ(Deleted(), std::vector<std::string>(
                           {"property", "object", "key 1", "key 3", "sequence", "track"}));
  EXPECT_FALSE(Clipboard.Special);
  EXPECT_EQ(Clipboard.TrackCaption, "fov");
  EXPECT_EQ(Clipboard.KeyCount(), 0);
}

TEST_F(ObjectClipboardTest, KeysAreHeldByFrameWithTheirDistances) {
  PKey *K1 = new TKey("k1");
  PKey *K2 = new TKey("k2");
  PKey *K3 = new TKey("k3");
  Clipboard.AddKey(5, K1, false);
  Clipboard.AddKey(10, K2, true);
  Clipboard.AddKey(2, K3, true);
  ASSERT_EQ(Clipboard.KeyCount(), 3);
  // The argument is a position in frame order, not a frame: the keys were added at 5, 10 and 2,
  // and position 0 gives frame 2.
  EXPECT_EQ(Clipboard.KeyPairs(0), std::make_pair(2, K3));
  EXPECT_EQ(Clipboard.KeyPairs(1), std::make_pair(5, K1));
  EXPECT_EQ(Clipboard.KeyPairs(2), std::make_pair(10, K2));
  EXPECT_TRUE(Deleted().empty()) << "reading a pair leaves the key held";
  // With three keys the valid positions are 0 to 2, so these are the nearest values outside on
  // either side.
  for (int Index : {-1, 3})
    EXPECT_EQ(ExceptionMessage([&] { Clipboard.KeyPairs(Index); }), "index out of bounds");

  // A key without keeping starts a new set.
  Clipboard.AddKey(0, new TKey("k4"), false);
  EXPECT_EQ(Clipboard.KeyCount(), 1);
  EXPECT_EQ(Deleted().size(), 3u);
}

TEST_F(ObjectClipboardTest, KeepingKeysDropsEveryOtherItem) {
  Clipboard.AddKey(0, new TKey("k0"), false);
  // Set directly, because SetObject would delete the key that has to be held beside it.
  Clipboard.Object = NewObject("object");
  Clipboard.Special = true;
  Clipboard.AddKey(12, new TKey("k12"), true);
  EXPECT_EQ(Deleted(), std::vector<std::string>({"object"}));
  EXPECT_EQ(Clipboard.Object, nullptr);
  EXPECT_FALSE(Clipboard.Special);
  EXPECT_EQ(Clipboard.KeyCount(), 2);
}

// A refused key is not stored and stays the caller's; the clipboard was cleared (or stripped to
// its keys) before the checks.
TEST_F(ObjectClipboardTest, RefusedKeysStayTheCallers) {
  struct Case {
    int Frame;
    bool Keep;
    bool GiveKey;
    const char *Condition;
    int KeysLeft;
  };
  // In the first row Keep is false, so the held key is already gone when the frame is refused and
  // 0 keys are left. The other two keep it: a null key at frame 4, and a second key at the
  // occupied frame 10, both leave 1.
  const std::vector<Case> Cases = {{-1, false, true, "index >= 0", 0},
                                   {4, true, false, "AKey != NULL", 1},
                                   {10, true, true, "FKeys.find( index ) == FKeys.end()", 1}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Condition);
    // Not keeping gives every row the same start: one key at frame 10, whatever the row before
    // left.
    Clipboard.AddKey(10, new TKey("held"), false);
    // A local object, so the clipboard must not take it over: deleting it there would free memory
    // that is not on the heap.
    TKey Refused("refused");
    EXPECT_TRUE(
        FailsCheck([&] { Clipboard.AddKey(C.Frame, C.GiveKey ? &Refused : nullptr, C.Keep); },
                   C.Condition, "RVLObjectClipboard"));
    EXPECT_EQ(Clipboard.KeyCount(), C.KeysLeft);
  }
}

TEST(OpticalClipboardTest, HoldsOneOpticalOrOneProperty) {
  // Static, so it outlives the mapping and the clipboard that use it.
  static const POpticalPropertyInterfaceInfo MappingInfo(
      POpticalPropertyInterfaceInfoInitStruct{3, "UV Mapping", nullptr});
  // This test has no fixture to clear the log for it.
  Deleted().clear();
  POpticalClipboard Clipboard;
  EXPECT_EQ(Clipboard.Optical, nullptr);
  EXPECT_EQ(Clipboard.Property, nullptr);
  POptical *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, "Red");
  Clipboard.SetOptical(Pigment);
  EXPECT_EQ(Clipboard.Optical, Pigment);
  auto *Mapping = new TLogged<PUVMapping>("mapping", MappingInfo);
  Clipboard.SetProperty(Mapping);
  EXPECT_EQ(Clipboard.Optical, nullptr);
  EXPECT_EQ(Clipboard.Property, Mapping);
  Clipboard.SetOptical(TestSupport::CreateOptical<PPigment>(idPigment, "Blue"));
  // The pigments come from a factory without the logging wrapper, so replacing the first one left
  // no entry and the mapping is the only name here.
  EXPECT_EQ(Deleted(), std::vector<std::string>({"mapping"}));
  EXPECT_EQ(Clipboard.Property, nullptr);
  Clipboard.Clear();
  EXPECT_EQ(Clipboard.Optical, nullptr);
}

} // namespace
} // namespace RVL
