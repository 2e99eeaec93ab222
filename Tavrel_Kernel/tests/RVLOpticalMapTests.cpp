// The pigment, normal, density and texture maps: one set of tests run on each kind (entries,
// positions, limits, script, chunks, children and reports), then the texture map's own forms.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLDensityMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormalMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigmentMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureMap.h"

#include "Tavrel_Kernel/tests/RVLBodyTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;
using TestDoubles::TestScene;

// What each map kind needs in the tests: its entry optical with a recognisable inside, and the
// map's own names.
struct PigmentKind {
  using Map = PPigmentMap;
  using Optical = PPigment;
  // The four constants are what the shared tests expect of a kind: the id that frames its chunk,
  // the word that opens its script, a verb its interface knows, and the report's text for an empty
  // map.
  static constexpr std::uint32_t MapId = idPigmentMap;
  static constexpr const char *Keyword = "pigment_map";
  static constexpr const char *Verb = "pigment";
  static constexpr const char *Message = "Pigment Map must have at least one entry";
  // Only the red channel varies, so entries made with different values can be told apart in script
  // and chunk, and a colour read back reveals which entry it came from.
  static Optical *New(float Red) {
    auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
    Body->Color = PColor(Red, 0, 0, 0, 0);
    auto *Pigment = Make<PPigment>(idPigment, "P");
    Pigment->SetPigmentBody(Body);
    return Pigment;
  }
  // The maps name their methods after their entries. These forwards give all kinds one spelling,
  // without which the typed tests could not be written once.
  static void Add(Map &M, Optical *O) { M.AddPigment(O); }
  static void Insert(Map &M, int Index, Optical *O) { M.InsertPigment(Index, O); }
  static void Remove(Map &M, Optical *O) { M.RemovePigment(O); }
  static Optical *Item(const Map &M, int Index) { return M.Pigment(Index); }
  static int Count(const Map &M) { return M.PigmentCount(); }
  static InsertResult CanInsert(Map &M, int Index, Optical &O) {
    return M.Interface().CanInsertPigment(Index, O);
  }
  // Exports the entry alone at indent level 2, the depth it has inside a map, so the text can be
  // pasted unchanged into the expected map script.
  static std::string Body(const Optical &O) {
    PPovStream S;
    S.IndentLevel = 2;
    O.ExportPovPigmentBody(S);
    return S.Text();
  }
};

struct NormalKind {
  using Map = PNormalMap;
  using Optical = PNormal;
  static constexpr std::uint32_t MapId = idNormalMap;
  static constexpr const char *Keyword = "normal_map";
  static constexpr const char *Verb = "normal";
  static constexpr const char *Message = "Normal Map must have at least one entry";
  // A normal has no colour to mark it, so the value goes into the X translation of a pattern
  // transform.
  static Optical *New(float Scale) {
    auto *Normal = Make<PNormal>(idNormal, "N");
    auto *Transform = Make<PPatternTransform>(idPatternTransform, "T");
    Transform->Transform().Translation().X()->SetValue(Scale, -1);
    Normal->AddPatternModifier(Transform);
    return Normal;
  }
  static void Add(Map &M, Optical *O) { M.AddNormal(O); }
  static void Insert(Map &M, int Index, Optical *O) { M.InsertNormal(Index, O); }
  static void Remove(Map &M, Optical *O) { M.RemoveNormal(O); }
  static Optical *Item(const Map &M, int Index) { return M.Normal(Index); }
  static int Count(const Map &M) { return M.NormalCount(); }
  static InsertResult CanInsert(Map &M, int Index, Optical &O) {
    return M.Interface().CanInsertNormal(Index, O);
  }
  static std::string Body(const Optical &O) {
    PPovStream S;
    S.IndentLevel = 2;
    O.ExportPovNormalBody(S);
    return S.Text();
  }
};

struct DensityKind {
  using Map = PDensityMap;
  using Optical = PDensity;
  static constexpr std::uint32_t MapId = idDensityMap;
  static constexpr const char *Keyword = "density_map";
  static constexpr const char *Verb = "density";
  static constexpr const char *Message = "Density Map must have at least one entry";
  // The single value makes the whole colour, unlike the pigment, where only red is set.
  static Optical *New(float Scale) {
    auto *Density = Make<PDensity>(idDensity, "D");
    PSolidColorDensityBody *Body = NewDensityBody();
    Body->Color = PColor(Scale);
    Density->SetDensityBody(Body);
    return Density;
  }
  static void Add(Map &M, Optical *O) { M.AddDensity(O); }
  static void Insert(Map &M, int Index, Optical *O) { M.InsertDensity(Index, O); }
  static void Remove(Map &M, Optical *O) { M.RemoveDensity(O); }
  static Optical *Item(const Map &M, int Index) { return M.Density(Index); }
  static int Count(const Map &M) { return M.DensityCount(); }
  static InsertResult CanInsert(Map &M, int Index, Optical &O) {
    return M.Interface().CanInsertDensity(Index, O);
  }
  static std::string Body(const Optical &O) {
    PPovStream S;
    S.IndentLevel = 2;
    O.ExportPovDensityBody(S);
    return S.Text();
  }
};

struct TextureKind {
  using Map = PTextureMap;
  using Optical = PTexture;
  static constexpr std::uint32_t MapId = idTextureMap;
  static constexpr const char *Keyword = "texture_map";
  // New() builds a non patterned texture, but this verb serves just as well: the shared tests only
  // need one verb that the map knows, and its status depends on the free room, not on the kind.
  static constexpr const char *Verb = "patterned texture";
  static constexpr const char *Message = "Texture Map must have at least one entry";
  // Nests a pigment in a plain body in a texture. The red value therefore sits two levels down,
  // and a colour read from the map has to be passed up through all of them.
  static Optical *New(float Red) {
    auto *Texture = Make<PNonPatternedTexture>(idNonPatternedTexture, "T");
    auto *Plain = Make<PPlainTextureBody>(idPlainTextureBody, "B");
    Plain->SetPigment(PigmentKind::New(Red));
    Texture->SetTextureBody(Plain);
    return Texture;
  }
  static void Add(Map &M, Optical *O) { M.AddTexture(O); }
  static void Insert(Map &M, int Index, Optical *O) { M.InsertTexture(Index, O); }
  static void Remove(Map &M, Optical *O) { M.RemoveTexture(O); }
  static Optical *Item(const Map &M, int Index) { return M.Texture(Index); }
  static int Count(const Map &M) { return M.TextureCount(); }
  static InsertResult CanInsert(Map &M, int Index, Optical &O) {
    return M.Interface().CanInsertTexture(Index, O);
  }
  static std::string Body(const Optical &O) {
    PPovStream S;
    S.IndentLevel = 2;
    O.ExportPovTextureBody(S);
    return S.Text();
  }
};

template <class K> class OpticalMapTest : public ::testing::Test {
protected:
  using Map = typename K::Map;
  // The unique_ptr takes over the map that Make() returns; entries added later belong to the map
  // and go with it.
  std::unique_ptr<Map> NewMap(const std::string &Name = "Map") {
    return std::unique_ptr<Map>(Make<Map>(K::MapId, Name));
  }
  // A map with entries of these positions, appended in this order.
  std::unique_ptr<Map> MapAt(std::initializer_list<float> Positions) {
    std::unique_ptr<Map> M = NewMap();
    // Each entry gets its own shade (0.1, 0.3, 0.5 and so on), so a mix-up of two entries would
    // show in their content too.
    float Shade = 0.1f;
    for (float Position : Positions) {
      typename K::Optical *O = K::New(Shade);
      Shade += 0.2f;
      // The entry must be added before its position is set, since SetPosition() throws for an
      // optical that the map does not hold. Setting it does not move the entry, so the list keeps
      // the given order even when that is unsorted.
      K::Add(*M, O);
      M->SetPosition(Position, O);
    }
    return M;
  }
};

using OpticalMapKinds = ::testing::Types<PigmentKind, NormalKind, DensityKind, TextureKind>;
// Every TYPED_TEST below runs once for each kind. The fixture is a dependent base there, so its
// helpers need this-> in front.
TYPED_TEST_SUITE(OpticalMapTest, OpticalMapKinds);

TYPED_TEST(OpticalMapTest, EmptyMap) {
  using K = TypeParam;
  auto M = this->NewMap("Empty");
  EXPECT_EQ(K::Count(*M), 0);
  EXPECT_EQ(Script(*M), std::string(K::Keyword) + " {\n}\n\n");
  // An empty map is still a full chunk: the name and an entry count of 0.
  EXPECT_EQ(Chunk(*M), Framed(K::MapId, Text("Empty") + Int(0)));
  auto Loaded = this->NewMap("X");
  Load(*Loaded, Chunk(*M));
  EXPECT_EQ(K::Count(*Loaded), 0);
  PScriptSanityCheckReport Report;
  M->Interface().LoadScriptReport(Report, false);
  // Script and chunk work for an empty map; it is the report that marks it as an error.
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, K::Message);
  EXPECT_TRUE(Report.Entries()[0].IsError);
  EXPECT_EQ(Report.Entries()[0].Item, M.get());
  EXPECT_TRUE(M->Sorted());
  EXPECT_TRUE(Mentions(ThrownText([&] { K::Item(*M, 0); }), "index out of bounds"));
}

TYPED_TEST(OpticalMapTest, InsertionPositions) {
  using K = TypeParam;
  auto M = this->NewMap();
  typename K::Optical *P = K::New(0.1f), *Q = K::New(0.2f), *R = K::New(0.3f);
  // The first entry of an empty map goes to 0, one inserted behind it to 1, and one between the
  // two to the middle, (0 + 1) / 2 = 0.5.
  K::Insert(*M, 0, P);
  EXPECT_EQ(M->GetPosition(P), 0.0f);
  K::Insert(*M, 1, Q);
  EXPECT_EQ(M->GetPosition(Q), 1.0f);
  K::Insert(*M, 1, R);
  EXPECT_FLOAT_EQ(M->GetPosition(R), 0.5f);
  EXPECT_EQ(K::Item(*M, 1), R);
  EXPECT_TRUE(M->Sorted());

  // The midpoint, rounded to a thousandth; neighbours at one position give that position.
  const struct {
    // Between 0.001 and 0.002 lies 0.0015, which is stored as 0.002. Neighbours a thousandth apart
    // leave no free step, so the new entry shares a position with the upper one.
    float Low, High, Middle;
  } Cases[] = {{0.3f, 0.5f, 0.4f},
               {0.7f, 0.7f, 0.7f},
               {0.001f, 0.002f, 0.002f},
               {0.0f, 0.001f, 0.001f},
               {0.25f, 0.5f, 0.375f}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Low);
    auto Pair = this->MapAt({Case.Low, Case.High});
    typename K::Optical *Between = K::New(0.5f);
    K::Insert(*Pair, 1, Between);
    EXPECT_FLOAT_EQ(Pair->GetPosition(Between), Case.Middle);
    EXPECT_EQ(Pair->Interface().Children(1), Between);
  }
  std::unique_ptr<typename K::Optical> Outside(K::New(0));
  // The map holds three entries, so 3 would still append and 4 is the first index refused.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { K::Insert(*M, 4, Outside.get()); }),
                       "index >=0 && index <= (int)FEntries.size()"));
  // The check runs before the entry is taken in, so the caller still owns it.
  EXPECT_EQ(Outside->Parent(), nullptr);
}

TYPED_TEST(OpticalMapTest, PositionsAreQuantised) {
  using K = TypeParam;
  auto M = this->MapAt({0.5f});
  typename K::Optical *O = K::Item(*M, 0);
  const struct {
    // Values outside 0..1 are clamped, NaN becomes 0 and the rest is rounded to thousandths. The
    // two halves go different ways because neither is exact as a float: the one nearest 0.0005
    // lies just above it and rounds up, the one nearest 0.1235 just below it and rounds down.
    float Given, Stored;
  } Cases[] = {{1.7f, 1.0f},
               {-0.2f, 0.0f},
               {0.1234f, 0.123f},
               {0.1236f, 0.124f},
               {0.0005f, 0.001f},
               {0.1235f, 0.123f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Given);
    M->SetPosition(Case.Given, O);
    EXPECT_FLOAT_EQ(M->GetPosition(O), Case.Stored);
    // Access by entry and access by index have to give the same stored value.
    EXPECT_FLOAT_EQ(M->GetPositionOfEntry(0), Case.Stored);
  }
  // Through the interface only 0..1 is taken.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { M->Interface().SetEntryPosition(1.5f, O); }),
                       "APosition >=0 && APosition <= 1"));
  M->Interface().SetEntryPosition(0.25f, O);
  EXPECT_FLOAT_EQ(M->Interface().GetEntryPosition(O), 0.25f);
  // The map has one entry, so index 1 is the first one outside.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { M->GetPositionOfEntry(1); }),
                       "index >=0 && index < (int) FEntries.size()"));
  // An optical that is not in the map makes the setter throw and the interface's getter fail a
  // check. IsChildMapEntry() simply answers false, so it is the question to ask first.
  std::unique_ptr<typename K::Optical> Stranger(K::New(0));
  EXPECT_TRUE(Mentions(ThrownText([&] { M->SetPosition(0.5f, Stranger.get()); }), "bad modifier"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { M->Interface().GetEntryPosition(Stranger.get()); }), "false"));
  EXPECT_FALSE(M->Interface().IsChildMapEntry(Stranger.get()));
  EXPECT_TRUE(M->Interface().IsChildMapEntry(O));
}

TYPED_TEST(OpticalMapTest, SortingAndOrderOfChildren) {
  using K = TypeParam;
  // B at 0.6 stands before C at 0.4, which leaves the list unsorted.
  auto M = this->MapAt({0.2f, 0.6f, 0.4f});
  typename K::Optical *A = K::Item(*M, 0), *B = K::Item(*M, 1), *C = K::Item(*M, 2);
  EXPECT_FALSE(M->Sorted());
  // CompareChild() goes by place in the list and not by position: B comes before C here although
  // 0.6 is greater than 0.4. After the sort the same question gives 1.
  EXPECT_EQ(M->Interface().CompareChild(B, C), -1);
  M->Sort();
  EXPECT_TRUE(M->Sorted());
  EXPECT_EQ(K::Item(*M, 1), C);
  EXPECT_EQ(M->Interface().Children(2), B);
  EXPECT_EQ(M->Interface().CompareChild(B, C), 1);
  EXPECT_EQ(M->Interface().CompareChild(A, A), 0);
  M->SetPosition(0.4f, A);
  // The positions now read 0.4, 0.4, 0.6 and never decrease, yet Sorted() answers false, so it
  // must not be taken for a plain test of rising positions.
  EXPECT_FALSE(M->Sorted());
  M->Sort();
  EXPECT_EQ(K::Count(*M), 3);
  // Entries on one position keep their order through a sort.
  M->SetPosition(0.4f, B);
  // All three entries now stand at 0.4, so the expected order A, C, B can only come from the order
  // before the sort.
  M->Sort();
  EXPECT_EQ(K::Item(*M, 0), A);
  EXPECT_EQ(K::Item(*M, 1), C);
  EXPECT_EQ(K::Item(*M, 2), B);
  // The map holds three entries, so an index equal to the count is already out of bounds.
  EXPECT_TRUE(Mentions(ThrownText([&] { M->Interface().Children(3); }), "index out of bounds"));
}

TYPED_TEST(OpticalMapTest, LimitsAndInsertionAnswers) {
  using K = TypeParam;
  auto M = this->MapAt({0.0f, 0.5f, 1.0f});
  std::unique_ptr<typename K::Optical> O(K::New(0));
  // The question pulls a wild index into range and reports the one to use: -5 becomes 0, and 99
  // becomes 3, the place behind the last of three entries.
  EXPECT_EQ(K::CanInsert(*M, -5, *O).Result, irOk);
  EXPECT_EQ(K::CanInsert(*M, -5, *O).Index, 0);
  EXPECT_EQ(K::CanInsert(*M, 99, *O).Index, 3);
  EXPECT_EQ(O->Interface().CanInsertTo(2, M->Interface()).Index, 2);
  O->Interface().InsertTo(2, M->Interface());
  // Index 2 lies between the entries at 0.5 and 1.0, which gives 0.75.
  EXPECT_FLOAT_EQ(M->GetPosition(O.get()), 0.75f);
  // The map owns the entry since InsertTo(), so the unique_ptr has to let go of it or it would be
  // deleted twice.
  typename K::Optical *Held = O.release();

  // A child of another kind is not taken.
  std::unique_ptr<PFinish> Finish(Make<PFinish>(idFinish, "F"));
  EXPECT_EQ(M->Interface().CanInsertFinish(0, *Finish).Result, irNotAccepted);
  EXPECT_TRUE(Mentions(ThrownText([&] { M->Interface().InsertFinish(0, *Finish); }),
                       "unknown rhs attribute"));

  // Removing leaves the optical alive and free for another map.
  K::Remove(*M, Held);
  EXPECT_EQ(Held->Parent(), nullptr);
  EXPECT_TRUE(Mentions(ThrownText([&] { K::Remove(*M, Held); }), "bad modifier"));
  auto Other = this->NewMap();
  // Other takes over the freed entry and deletes it in the end.
  K::Add(*Other, Held);
  EXPECT_EQ(Held->Parent(), Other.get());
  // Entry 0 is about to leave the map, and from then on this pointer has to delete it.
  std::unique_ptr<typename K::Optical> First(K::Item(*M, 0));
  // The general removal, which takes any attribute, must reach the same list as the kind's own
  // method.
  M->RemoveCustomAttribute(First.get());
  EXPECT_EQ(K::Count(*M), 2);
  EXPECT_EQ(First->Parent(), nullptr);

  // 256 entries at most.
  while (K::Count(*M) < 255)
    K::Add(*M, K::New(0));
  // With 255 entries one place is left, so the verb is still available and the question below
  // still gets irOk.
  EXPECT_TRUE(M->Interface().GetVerbStatus(K::Verb));
  std::unique_ptr<typename K::Optical> Extra(K::New(0));
  EXPECT_EQ(K::CanInsert(*M, 0, *Extra).Result, irOk);
  // This is entry 256. From here the question answers irForbidden with index -1, and the verb is
  // switched off.
  K::Add(*M, K::New(0));
  EXPECT_EQ(K::CanInsert(*M, 0, *Extra).Result, irForbidden);
  EXPECT_EQ(K::CanInsert(*M, 0, *Extra).Index, -1);
  EXPECT_FALSE(M->Interface().GetVerbStatus(K::Verb));
  // Asking gives a polite refusal, but adding to a full map anyway fails a check. Callers are
  // expected to ask first.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { K::Add(*M, Extra.get()); }), "FEntries.size() < 256"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { K::Insert(*M, 0, Extra.get()); }), "FEntries.size() < 256"));
  // Neither failed call took the entry, so Extra still deletes it.
  EXPECT_EQ(Extra->Parent(), nullptr);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { M->Interface().GetVerbStatus("finish"); }), "unknown verb finish"));
}

TYPED_TEST(OpticalMapTest, ScriptChunksAndCopies) {
  using K = TypeParam;
  auto M = this->MapAt({0.0f, 0.25f});
  M->SetName("Blend");
  // A position is written with three decimals, and each entry's body stands between its brackets
  // at the depth that K::Body() uses.
  const std::string Expected = std::string(K::Keyword) + " {\n  [0.000,\n" +
                               K::Body(*K::Item(*M, 0)) + "  ]\n  [0.250,\n" +
                               K::Body(*K::Item(*M, 1)) + "  ]\n}\n\n";
  EXPECT_EQ(Script(*M), Expected);

  // Positions are stored unsorted and read back as they were.
  M->SetPosition(0.999f, K::Item(*M, 0));
  // Behind the name and the count come pairs of position and nested entry chunk. The first
  // position is now 0.999 and the second 0.25, so a reader or writer that sorted would change
  // these bytes.
  const std::string Bytes =
      Framed(K::MapId, Text("Blend") + Int(2) + Float(0.999f) + Chunk(*K::Item(*M, 0)) +
                           Float(0.25f) + Chunk(*K::Item(*M, 1)));
  EXPECT_EQ(Chunk(*M), Bytes);
  auto Loaded = this->NewMap("X");
  Load(*Loaded, Bytes);
  EXPECT_EQ(Chunk(*Loaded), Bytes);
  EXPECT_FALSE(Loaded->Sorted());
  // Loading has to make the new map the parent of its entries, just as adding them does.
  EXPECT_EQ(K::Item(*Loaded, 1)->Parent(), Loaded.get());

  // An entry of another kind is refused as a damaged file, and nothing of it stays.
  std::unique_ptr<PFinish> Finish(Make<PFinish>(idFinish, "F"));
  // The count promises two entries: a valid one and then a finish, which no map kind here accepts.
  const std::string Foreign =
      Framed(K::MapId, Text("Blend") + Int(2) + Float(0.5f) + Chunk(*K::Item(*M, 1)) + Float(0.7f) +
                           Chunk(*Finish));
  auto Damaged = this->NewMap("X");
  bool Refused = false;
  // Only a PFilerException counts as a refusal; an exception of another type would leave the test
  // and fail it.
  try {
    Load(*Damaged, Foreign);
  } catch (const PFilerException &) {
    Refused = true;
  }
  EXPECT_TRUE(Refused);
  // The good entry read before the damage stays in the map. A caller that catches the exception
  // therefore holds a partly filled map.
  EXPECT_EQ(K::Count(*Damaged), 1);

  // Copies share nothing.
  std::unique_ptr<typename K::Map> Copy(M->Clone());
  EXPECT_EQ(Chunk(*Copy), Chunk(*M));
  EXPECT_NE(K::Item(*Copy, 0), K::Item(*M, 0));
  EXPECT_EQ(K::Item(*Copy, 0)->Parent(), Copy.get());
  // Destroying the source first shows that the copy owns its entries; its chunk must still match
  // byte for byte, name included.
  M.reset();
  EXPECT_EQ(K::Count(*Copy), 2);
  EXPECT_EQ(Chunk(*Copy), Bytes);

  // Verbs name the entry kinds.
  POpticalVerbs Verbs;
  Copy->Interface().LoadVerbs(Verbs);
  EXPECT_NE(Verbs.GetCustomAttributeId(K::Verb), POpticalVerbs::NoVerb);
}

// A damaged file that holds more entries than a map takes.
TEST(PigmentMapTest, MoreEntriesThanAMapHoldsAreRefused) {
  std::unique_ptr<PPigmentMap> Full(Make<PPigmentMap>(idPigmentMap, "F"));
  std::unique_ptr<PPigment> One(PigmentKind::New(0.5f));
  // The count and the entries agree at 257, one more than a map takes, so the limit is the only
  // thing wrong with the data.
  std::string Many = Text("F") + Int(257);
  for (int i = 0; i < 257; ++i)
    Many += Float(0.5f) + Chunk(*One);
  bool Refused = false;
  try {
    Load(*Full, Framed(idPigmentMap, Many));
  } catch (const PFilerException &e) {
    // The text matters here: other damage raises the same exception type, and only this message
    // shows that the limit was what stopped the load.
    Refused = Mentions(e.what(), "too many map entries");
  }
  EXPECT_TRUE(Refused);
  // The 256 entries read before the limit remain in the map.
  EXPECT_EQ(Full->PigmentCount(), 256);
}

TEST(PigmentMapTest, ColourOfTheFirstEntryThatHasOne) {
  std::unique_ptr<PPigmentMap> M(Make<PPigmentMap>(idPigmentMap, "M"));
  PModelColor Color(0.0f);
  EXPECT_FALSE(M->Interface().GetColor(Color));
  // A pigment without a body has no colour to give, so GetColor() has to move on to the second
  // entry and return its 0.75.
  M->AddPigment(Make<PPigment>(idPigment, "Empty"));
  M->AddPigment(PigmentKind::New(0.75f));
  EXPECT_TRUE(M->Interface().GetColor(Color));
  EXPECT_FLOAT_EQ(Color.Red(), 0.75f);
  std::unique_ptr<PTextureMap> T(Make<PTextureMap>(idTextureMap, "T"));
  T->AddTexture(TextureKind::New(0.25f));
  // The texture map gets its answer through the entry's plain body and pigment, and 0.25 replaces
  // the 0.75 still in Color.
  EXPECT_TRUE(T->Interface().GetColor(Color));
  EXPECT_FLOAT_EQ(Color.Red(), 0.25f);
  // The entries' own findings come first.
  PScriptSanityCheckReport Report;
  M->Interface().LoadScriptReport(Report, false);
  // One finding, from the pigment without a body. The map has entries, so its own message about
  // needing at least one is absent.
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no pigment given");
}

TEST(TextureMapTest, EveryTextureKindAndTheLayeredForm) {
  std::unique_ptr<PTextureMap> M(Make<PTextureMap>(idTextureMap, "TM"));
  PTextureMap::PInterface &I = M->Interface();
  std::unique_ptr<PPatternedTexture> Patterned(Make<PPatternedTexture>(idPatternedTexture, "P"));
  std::unique_ptr<PMaterialMapTexture> Mapped(
      Make<PMaterialMapTexture>(idMaterialMapTexture, "MM"));
  std::unique_ptr<PTexture> Plain(TextureKind::New(1));
  // The map is empty, so the wish for index 5 is cut down to 0.
  EXPECT_EQ(Patterned->Interface().CanInsertTo(5, I).Index, 0);
  Patterned->Interface().InsertTo(0, I);
  Mapped->Interface().InsertTo(1, I);
  // Inserted at the place Mapped holds, which pushes Mapped on to index 2.
  Plain->Interface().InsertTo(1, I);
  // Ownership is given up while comparing: the map has held the textures since InsertTo(), and
  // release() keeps the unique_ptr from deleting them as well.
  EXPECT_EQ(M->Texture(0), Patterned.release());
  EXPECT_EQ(M->Texture(1), Plain.release());
  EXPECT_EQ(M->Texture(2), Mapped.release());
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  // Asserted, because the next checks index all three verbs.
  ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 3u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "non patterned texture");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Id, 0x70210000u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[2].Name, "material map texture");
  EXPECT_TRUE(I.GetVerbStatus("material map texture"));
  EXPECT_TRUE(I.GetVerbStatus("non patterned texture"));

  // A layered texture is declared under a temporary name that its entry then uses.
  std::unique_ptr<PTextureMap> Layered(Make<PTextureMap>(idTextureMap, "L"));
  auto *Texture = Make<PNonPatternedTexture>(idNonPatternedTexture, "Stack");
  auto *Body = Make<PLayeredTextureBody>(idLayeredTextureBody, "Layers");
  // New() returns the general texture type but builds a non patterned one, so the cast down is
  // valid.
  Body->AddNonPatternedTexture(static_cast<PNonPatternedTexture *>(TextureKind::New(0.5f)));
  Texture->SetTextureBody(Body);
  Layered->AddTexture(Texture);
  PPovStream Alone;
  // Exported alone at indent level 1, the depth at which the declaration stands inside the map.
  Alone.IndentLevel = 1;
  Texture->ExportPov(Alone);
  PPovStream S;
  // Set before the export to show that the map hands the flag back as it found it, although it
  // writes a declaration of its own in between.
  S.Declaring = true;
  Layered->DoExportPov(S);
  // A sole entry that was added stands at 1.000, while one inserted at index 0 of an empty map
  // gets 0. The body is written once in the declaration, and the entry holds only the name.
  EXPECT_EQ(S.Text(), "texture_map {\n  #declare temp =\n" + Alone.Text() + "  [1.000, temp]\n}\n");
  EXPECT_TRUE(S.Declaring);

  // In a scene the temporary name is one that the scene does not use.
  TestScene Scene;
  // The scene's collection owns the map from here on, hence release().
  Scene.Attributes.TextureMaps.Add(Layered.release());
  // A pigment has the name, not a texture map: a name used by another kind of attribute must be
  // avoided too.
  auto *Taken = Make<PPigment>(idPigment, "temp");
  Scene.Attributes.Pigments.Add(Taken);
  const std::string InScene = Script(*Scene.Attributes.TextureMaps[0]);
  // Since "temp" is taken, a number is appended, and declaration and entry must agree on the new
  // name.
  EXPECT_TRUE(Mentions(InScene, "#declare temp0 =\n")) << InScene;
  EXPECT_TRUE(Mentions(InScene, "[1.000, temp0]\n")) << InScene;
}

} // namespace
} // namespace RVL
